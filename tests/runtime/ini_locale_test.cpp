#include "runtime/ini.h"
#include "runtime/locale.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString write(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.filePath("probe.ini");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}

QByteArray read(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

TEST(Ini, ReadsLikeWindowsProfiles)
{
    QTemporaryDir dir;
    const QString f = write(dir, "; komentarz\r\n[Uzytkownik]\r\n  Firma =  Kowalski  \r\nśmieci bez znaku\r\n"
                                 "=bez klucza\r\n[Inna]\r\nfirma=inna\r\n");
    struct { const char *section, *key, *expected; } cases[] = {
        {"uzytkownik", "firma", "Kowalski"},     // sections and keys without regard to case
        {"UZYTKOWNIK", "FIRMA", "Kowalski"},
        {"Inna", "firma", "inna"},
        {"Brak", "firma", "domyślna"},           // missing section
        {"Uzytkownik", "brak", "domyślna"},      // missing key
    };
    for (auto &c : cases)
        EXPECT_EQ(rt::ini::get(f, c.section, c.key, "domyślna"), QString::fromUtf8(c.expected)) << c.section << "/" << c.key;
}

TEST(Ini, WritingKeepsEveryOtherLine)
{
    QTemporaryDir dir;
    const QString f = write(dir, "; komentarz\r\n[uzytkownik]\r\nfirma=Stara\r\nśmieci\r\n[Inna]\r\nklucz=1\r\n");
    ASSERT_TRUE(rt::ini::put(f, "Uzytkownik", "FIRMA", "Nowa sp. z o.o."));
    ASSERT_TRUE(rt::ini::put(f, "Inna", "drugi", "2"));
    ASSERT_TRUE(rt::ini::put(f, "Trzecia", "k", "v"));
    EXPECT_EQ(read(f), QByteArray("; komentarz\r\n[uzytkownik]\r\nFIRMA=Nowa sp. z o.o.\r\nśmieci\r\n[Inna]\r\nklucz=1\r\n"
                                  "drugi=2\r\n\r\n[Trzecia]\r\nk=v\r\n"));
}

TEST(Ini, AValueStoredAgainAsItStandsLeavesTheFileAlone)
{
    QTemporaryDir dir;
    // bare line ends, which a write of the file would make "\r\n"
    const QString f = write(dir, "[Okno]\nx=10\ny=\"  20\"\n");
    struct Case {
        const char *key, *value;
        bool written;
    };
    const Case cases[] = {
        {"x", "10", false},    {"y", "  20", false},   // the very line the value makes
        {"X", "10", true},     // the key as the caller names it
        {"x", "11", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key + std::string("=") + c.value);
        const QByteArray before = read(f);
        ASSERT_TRUE(rt::ini::put(f, "Okno", c.key, QString::fromUtf8(c.value)));
        EXPECT_EQ(read(f) != before, c.written);
        EXPECT_EQ(rt::ini::get(f, "Okno", c.key), QString::fromUtf8(c.value));
    }
}

TEST(Ini, MissingFolderIsCreatedAndMissingFileReadsEmpty)
{
    QTemporaryDir dir;
    const QString f = dir.filePath("nie/ma/takiego/folderu/zodivar.ini");
    EXPECT_EQ(rt::ini::get(f, "uzytkownik", "firma"), "");
    EXPECT_TRUE(rt::ini::put(f, "uzytkownik", "firma", "Łódź"));
    EXPECT_EQ(rt::ini::get(f, "uzytkownik", "firma"), QString::fromUtf8("Łódź"));
}

TEST(Ini, EveryValueReadsBackAsItWasWritten)
{
    QTemporaryDir dir;
    const QString f = dir.filePath("zodivar.ini");
    const char *values[] = {
        "\"Społem\"",                 // a company named with its quotes
        "\"", "\"\"", "\"\"\"\"", "\"a\" i \"b\"", "\"pół", "pół\"",
        "  wcięta", "z odstępem  ", " ", "\t", "", "a=b", "; nie komentarz", "[Inna]",
    };
    for (const char *v : values) {
        const QString value = QString::fromUtf8(v);
        ASSERT_TRUE(rt::ini::put(f, "uzytkownik", "firma", value)) << v;
        EXPECT_EQ(rt::ini::get(f, "uzytkownik", "firma", "brak"), value) << v;
        EXPECT_EQ(rt::ini::sections(f), QStringList{"uzytkownik"}) << v;
    }
    // a line break would make a line of its own: refused, the file unchanged
    ASSERT_TRUE(rt::ini::put(f, "uzytkownik", "firma", "Alfa"));
    EXPECT_FALSE(rt::ini::put(f, "uzytkownik", "firma", "Alfa\r\n[Main]\r\nWidth=1"));
    EXPECT_EQ(rt::ini::get(f, "uzytkownik", "firma"), "Alfa");
    EXPECT_EQ(rt::ini::sections(f), QStringList{"uzytkownik"});
}

TEST(Ini, GarbageFileNeverBreaksReading)
{
    QTemporaryDir dir;
    QByteArray junk;
    for (int i = 0; i < 4096; ++i)
        junk += char((i * 37) % 256);
    const QString f = write(dir, junk + "\n[Main]\nWidth=528\n" + junk);
    EXPECT_EQ(rt::ini::get(f, "Main", "Width"), "528");
    EXPECT_TRUE(rt::ini::put(f, "Main", "Height", "234"));
    EXPECT_EQ(rt::ini::get(f, "Main", "Height"), "234");
}

TEST(Locale, PolishCollationOrder)
{
    struct { const char *a, *b; } less[] = {
        {"Cebula", "Ćma"}, {"Ćma", "Dąb"}, {"Lublin", "Łódź"}, {"Zebra", "Źdźbło"}, {"Źdźbło", "Żaba"},
        {"Anna", "anna"}, {"anna", "Ąbc"}, {"Firma 1", "FirmaA"}, {"Ab", "Abc"},
    };
    for (auto &c : less) {
        EXPECT_LT(rt::locale::compare(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), 0) << c.a << " < " << c.b;
        EXPECT_GT(rt::locale::compare(QString::fromUtf8(c.b), QString::fromUtf8(c.a)), 0);
    }
    EXPECT_EQ(rt::locale::compare("Łódź", "Łódź"), 0);
    EXPECT_EQ(rt::locale::upper(QString::fromUtf8("zażółć gęślą jaźń")), QString::fromUtf8("ZAŻÓŁĆ GĘŚLĄ JAŹŃ"));
    EXPECT_EQ(rt::locale::lower(QString::fromUtf8("ĄĆĘŁŃÓŚŹŻ")), QString::fromUtf8("ąćęłńóśźż"));
    EXPECT_EQ(rt::locale::buttonCaptions().join(","), QString::fromUtf8("OK,&Tak,&Nie,&Wyjdź,&Powtórz,&Ignoruj,&Anuluj,&Pomoc"));
}
