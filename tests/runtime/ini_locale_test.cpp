/*
 * Checks settings files, Polish text rules and stored window places. Outside a burst, put reaches
 * the disk before it returns; inside a Burst values are held until the outermost one ends or a
 * flush comes; putBehind leaves the writing to a writer. Readers going through rt::ini see waiting
 * values at once, on other threads too, so the tests read the raw file when they ask what is on
 * the disk. The death tests end a child process in different ways and expect the waiting values in
 * the file afterwards.
 */
#include "runtime/ini.h"
#include "runtime/locale.h"
#include "runtime/threads.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

// Replaces whatever probe.ini held. The file is closed when f goes out of scope, so the content is
// there for whoever gets the path.
QString write(const QTemporaryDir &dir, const QByteArray &content)
{
    const QString path = dir.filePath("probe.ini");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}

// Goes past rt::ini and without text mode, so line ends can be compared byte by byte and values
// still waiting do not show.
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
    // The spaces around key and value are not part of them, and neither the line without "=" nor
    // the one with no key may disturb the reading.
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
    // The key's line is replaced where it stands and takes the caller's spelling, FIRMA, while the
    // section header keeps its own.
    ASSERT_TRUE(rt::ini::put(f, "Uzytkownik", "FIRMA", "Nowa sp. z o.o."));
    ASSERT_TRUE(rt::ini::put(f, "Inna", "drugi", "2"));
    // A section not yet there goes to the end, after an empty line; a new key goes to the end of
    // its own section.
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
    // The cases share one file and run in order. y is quoted in the file for its leading spaces,
    // so storing "  20" makes the same line again and nothing is written.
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
    // Values that clash with the format: quotes, outer spaces, and text that looks like a key, a
    // comment or a section.
    const char *values[] = {
        "\"Społem\"",                 // a company named with its quotes
        "\"", "\"\"", "\"\"\"\"", "\"a\" i \"b\"", "\"pół", "pół\"",
        "  wcięta", "z odstępem  ", " ", "\t", "", "a=b", "; nie komentarz", "[Inna]",
    };
    for (const char *v : values) {
        const QString value = QString::fromUtf8(v);
        ASSERT_TRUE(rt::ini::put(f, "uzytkownik", "firma", value)) << v;
        // The default "brak" tells a stored empty value, which must read back empty, from a key
        // that is missing.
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
    // 37 and 256 share no factor, so each 256 steps give every byte value once, and the 4096 bytes
    // hold each of them 16 times, among them zero bytes, line breaks, "[" and "=".
    for (int i = 0; i < 4096; ++i)
        junk += char((i * 37) % 256);
    // With junk on both sides, the section has to be found after broken lines, and Height has to
    // be added to a section that is followed by more of them.
    const QString f = write(dir, junk + "\n[Main]\nWidth=528\n" + junk);
    EXPECT_EQ(rt::ini::get(f, "Main", "Width"), "528");
    EXPECT_TRUE(rt::ini::put(f, "Main", "Height", "234"));
    EXPECT_EQ(rt::ini::get(f, "Main", "Height"), "234");
}

TEST(Locale, PolishCollationOrder)
{
    // In each pair a sorts before b. Polish letters follow their base letter, and Ź comes before
    // Ż. Case decides only when nothing else does: "Anna" precedes "anna", yet both come before
    // "Ąbc".
    struct { const char *a, *b; } less[] = {
        {"Cebula", "Ćma"}, {"Ćma", "Dąb"}, {"Lublin", "Łódź"}, {"Zebra", "Źdźbło"}, {"Źdźbło", "Żaba"},
        {"Anna", "anna"}, {"anna", "Ąbc"}, {"Firma 1", "FirmaA"}, {"Ab", "Abc"},
    };
    for (auto &c : less) {
        EXPECT_LT(rt::locale::compare(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), 0) << c.a << " < " << c.b;
        // The same pair the other way round, so that an order which calls everything smaller
        // cannot pass.
        EXPECT_GT(rt::locale::compare(QString::fromUtf8(c.b), QString::fromUtf8(c.a)), 0);
    }
    EXPECT_EQ(rt::locale::compare("Łódź", "Łódź"), 0);
    EXPECT_EQ(rt::locale::upper(QString::fromUtf8("zażółć gęślą jaźń")), QString::fromUtf8("ZAŻÓŁĆ GĘŚLĄ JAŹŃ"));
    EXPECT_EQ(rt::locale::lower(QString::fromUtf8("ĄĆĘŁŃÓŚŹŻ")), QString::fromUtf8("ąćęłńóśźż"));
    // Joined into one text, so that the captions, their number and their order are checked
    // together; "&" marks the shortcut letter.
    EXPECT_EQ(rt::locale::buttonCaptions().join(","), QString::fromUtf8("OK,&Tak,&Nie,&Wyjdź,&Powtórz,&Ignoruj,&Anuluj,&Pomoc"));
}

namespace {

const QByteArray kBefore = "; ręcznie\r\n[Okno]\r\nXPos=1\r\n";
// What the four values make of kBefore: XPos changed in place, YPos and Width added to [Okno],
// [Inna] set after an empty line. The different ways of writing are all compared with these bytes.
const QByteArray kAfter = "; ręcznie\r\n[Okno]\r\nXPos=10\r\nYPos=20\r\nWidth=300\r\n\r\n[Inna]\r\nk=v\r\n";

void putAll(const QString &f)
{
    ASSERT_TRUE(rt::ini::put(f, "Okno", "XPos", "10"));
    ASSERT_TRUE(rt::ini::put(f, "Okno", "YPos", "20"));
    // "okno" has to find [Okno] and not begin a second section.
    ASSERT_TRUE(rt::ini::put(f, "okno", "Width", "300"));
    ASSERT_TRUE(rt::ini::put(f, "Inna", "k", "v"));
}

// a settings file as another program left it
class IniBurst : public testing::Test {
protected:
    // Declared before f, since members are initialised in this order and write needs the folder.
    QTemporaryDir dir;
    const QString f = write(dir, kBefore);
};

} // namespace

TEST_F(IniBurst, ManyValuesMakeOneWriteWhenTheBurstEnds)
{
    {
        const rt::ini::Burst burst;
        putAll(f);
        {
            const rt::ini::Burst inner;   // a burst inside a burst is part of it
            // Stores the value Width already has, so kAfter still fits; what matters is that the
            // end of the inner burst writes nothing.
            ASSERT_TRUE(rt::ini::put(f, "Okno", "Width", "300"));
        }
        EXPECT_EQ(read(f), kBefore);
    }
    EXPECT_EQ(read(f), kAfter);
}

TEST_F(IniBurst, EveryReaderSeesTheValuesBeforeTheWrite)
{
    const rt::ini::Burst burst;
    putAll(f);
    // A removal waits like a value does: k already reads as missing, while m keeps [Inna] in use.
    ASSERT_TRUE(rt::ini::removeKey(f, "Inna", "k"));
    ASSERT_TRUE(rt::ini::put(f, "Inna", "m", "w"));
    EXPECT_EQ(rt::ini::get(f, "okno", "width"), "300");
    EXPECT_EQ(rt::ini::get(f, "Inna", "k", "brak"), "brak");
    EXPECT_TRUE(rt::ini::hasSection(f, "Inna"));
    EXPECT_EQ(rt::ini::sections(f), (QStringList{"Okno", "Inna"}));
    QString onAnother;
    // The thread is joined at once, so onAnother is complete before it is compared.
    std::thread([&] { onAnother = rt::ini::get(f, "Okno", "YPos"); }).join();
    EXPECT_EQ(onAnother, "20");
    EXPECT_EQ(read(f), kBefore);
}

TEST_F(IniBurst, AWriteOutsideABurstTakesWhatIsPending)
{
    const rt::ini::Burst burst;
    putAll(f);
    // another thread, in no burst of its own, writes through at once
    std::thread([&] { EXPECT_TRUE(rt::ini::put(f, "Inna", "k", "v2")); }).join();
    // The file takes v2 over the waiting v, together with the other values, although this thread's
    // burst is still open.
    QByteArray expected = kAfter;
    expected.replace("k=v\r\n", "k=v2\r\n");
    EXPECT_EQ(read(f), expected);
}

TEST_F(IniBurst, FlushWritesWhatABurstHolds)
{
    const QString other = dir.filePath("druga.ini");
    const rt::ini::Burst burst;
    putAll(f);
    // One burst can hold values for several files; the new file does not exist until the flush.
    ASSERT_TRUE(rt::ini::put(other, "S", "a", "1"));
    EXPECT_FALSE(QFile::exists(other));
    EXPECT_TRUE(rt::ini::flush());
    EXPECT_EQ(read(f), kAfter);
    EXPECT_EQ(read(other), QByteArray("[S]\r\na=1\r\n"));
}

namespace {

// A child process writes the values and ends at once, with `std::exit`:
// the file holds every value once it has ended.
void expectEveryValueAfterTheProcessEnds(const char *folderVariable, void (*writes)(const QString &))
{
    // In this style the child starts the test program anew instead of going on from a fork, so it
    // does not depend on what other threads were doing at that moment.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // the child runs this test again from its start: it takes the folder
    // of the parent, which reads the file once the child has ended
    QTemporaryDir own;
    // The child inherits the variable from its parent, so finding it set is how the code knows
    // where it runs.
    const bool child = qEnvironmentVariableIsSet(folderVariable);
    if (!child)
        qputenv(folderVariable, own.path().toUtf8());
    const QString f = QString::fromUtf8(qgetenv(folderVariable)) + "/probe.ini";
    // Only the parent lays down the first content; the child changes the file it finds.
    if (!child) {
        QFile out(f);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(kBefore);
    }
    EXPECT_EXIT(
        {
            writes(f);
            std::exit(0);
        },
        // the test main gives an end before all tests ran a status of its own
        [](int status) { return WIFEXITED(status); }, "");
    // Only the parent gets here, since the child ends inside EXPECT_EXIT. Without this, a repeated
    // run would take itself for a child.
    qunsetenv(folderVariable);
    EXPECT_EQ(read(f), kAfter);
}

} // namespace

TEST(IniBurstDeathTest, TheFileHoldsEveryValueWhenTheProcessEnds)
{
    expectEveryValueAfterTheProcessEnds("ZORDI_INI_BURST_FOLDER", [](const QString &f) {
        const rt::ini::Burst burst;   // never ended: the process ends first
        putAll(f);
        // std::exit does not destroy local objects, so the burst's own end never comes and the
        // values have to be written as the process ends.
        std::exit(0);
    });
}

namespace {

// The same four values as putAll, so the result can be compared with kAfter as well.
void putAllBehind(const QString &f)
{
    ASSERT_TRUE(rt::ini::putBehind(f, "Okno", "XPos", "10"));
    ASSERT_TRUE(rt::ini::putBehind(f, "Okno", "YPos", "20"));
    ASSERT_TRUE(rt::ini::putBehind(f, "okno", "Width", "300"));
    ASSERT_TRUE(rt::ini::putBehind(f, "Inna", "k", "v"));
}

} // namespace

TEST_F(IniBurst, AValueWrittenBehindIsSeenAtOnceAndIsOnTheDiskAfterAFlush)
{
    putAllBehind(f);
    EXPECT_FALSE(rt::ini::putBehind(f, "Inna", "k", "a\nb")) << "a value that cannot be kept is refused at once";
    EXPECT_EQ(rt::ini::get(f, "okno", "width"), "300");
    QString onAnother;
    std::thread([&] { onAnother = rt::ini::get(f, "Okno", "XPos"); }).join();
    EXPECT_EQ(onAnother, "10");
    EXPECT_EQ(rt::ini::sections(f), (QStringList{"Okno", "Inna"}));
    EXPECT_TRUE(rt::ini::flush());
    // kAfter still has k=v, so the refused value left no trace.
    EXPECT_EQ(read(f), kAfter);
}

// A deleted file takes with it what the process had yet to write of it,
// whether handed to the writer or held by a burst; the next value makes a
// new file of its own.
TEST_F(IniBurst, ADeletedFileTakesWithItWhatWasOnItsWayToTheDisk)
{
    putAllBehind(f);
    // No flush comes before this, so some of the four values may be on the disk and others still
    // waiting.
    EXPECT_EQ(rt::ini::removeFile(f), rt::ini::Removal::Removed);
    {
        const rt::ini::Burst burst;
        ASSERT_TRUE(rt::ini::put(f, "Okno", "XPos", "10"));
        EXPECT_EQ(rt::ini::removeFile(f), rt::ini::Removal::Removed) << "held only by the process";
    }
    // If anything for f were still waiting, this flush would bring the deleted file back.
    EXPECT_TRUE(rt::ini::flush());
    EXPECT_FALSE(QFile::exists(f));
    EXPECT_TRUE(rt::ini::sections(f).isEmpty());
    EXPECT_EQ(rt::ini::removeFile(f), rt::ini::Removal::Missing);
    ASSERT_TRUE(rt::ini::putBehind(f, "Nowa", "k", "1"));
    EXPECT_TRUE(rt::ini::flush());
    EXPECT_EQ(read(f), QByteArray("[Nowa]\r\nk=1\r\n"));
}

TEST_F(IniBurst, AWriteThatWaitsForTheDiskFindsWhatWasWrittenBehindThere)
{
    ASSERT_TRUE(rt::ini::putBehind(f, "Okno", "XPos", "10"));
    ASSERT_TRUE(rt::ini::putBehind(f, "Okno", "YPos", "20"));
    ASSERT_TRUE(rt::ini::putBehind(f, "okno", "Width", "300"));
    // Outside a burst put waits for the disk, and it may not overtake the three values handed over
    // before it; hence no flush before the file is read.
    ASSERT_TRUE(rt::ini::put(f, "Inna", "k", "v"));
    EXPECT_EQ(read(f), kAfter);
}

TEST_F(IniBurst, ValuesWrittenBehindOnManyThreadsAllReachTheDiskInTheirLastState)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t)
        threads.emplace_back([&, t] {
            // Each thread has its own key, so only the order within a thread counts: 40 comes last
            // and must win over the values before it.
            for (int v = 0; v <= 40; ++v)
                rt::ini::putBehind(f, "S", QStringLiteral("k%1").arg(t), QString::number(v));
        });
    for (std::thread &t : threads)
        t.join();
    ASSERT_TRUE(rt::ini::flush());
    const QByteArray disk = read(f);
    EXPECT_TRUE(disk.startsWith(kBefore)) << disk.toStdString();
    // The threads may add their keys in any order, so each line is looked for by itself, with line
    // breaks on both sides so that only a whole line matches.
    for (int t = 0; t < 6; ++t)
        EXPECT_TRUE(disk.contains(QStringLiteral("\r\nk%1=40\r\n").arg(t).toUtf8())) << disk.toStdString();
}

TEST(IniBehindDeathTest, TheFileHoldsEveryValueWrittenBehindWhenTheProcessEnds)
{
    // the process ends at once: the writer may not have begun
    expectEveryValueAfterTheProcessEnds("ZORDI_INI_BEHIND_FOLDER", [](const QString &f) { putAllBehind(f); });
}

TEST(IniBehindDeathTest, TheFileHoldsEveryValueWrittenBehindWhenTheProgramHalts)
{
    // a halt with no handler ends the process without its end handlers
    expectEveryValueAfterTheProcessEnds("ZORDI_INI_HALT_FOLDER", [](const QString &f) {
        putAllBehind(f);
        // Without the tests' handler halt really ends the process, so the four values handed over
        // just before must reach the file during the halt.
        rt::setHaltHandler({});   // the tests' own handler stands for a program's end
        rt::halt(0);
    });
}

namespace {

// The window is never opened. Its place is set before it is maximized, and the declared 200 by 100
// is the design size.
rt::WindowPtr placedWindow(const QRect &place, bool maximized)
{
    rt::WindowDecl d;
    d.title = QStringLiteral("Okno");
    d.width = 200;
    d.height = 100;
    rt::WindowPtr w = rt::Window::create(d, QStringLiteral("Okno"));
    w->setGeometry(place);
    w->setMaximized(maximized);
    return w;
}

} // namespace

TEST(IniWindowPlace, APlaceStoredReadsBackWholeAndOnlyAChangeWritesTheFile)
{
    QTemporaryDir dir;
    const QString f = write(dir, "; ręcznie\r\n[Inna]\r\nk=v\r\n");
    rt::INIClass ini;
    ini.Init(f);
    struct Case {
        QRect place;
        bool maximized, written;
    };
    // The cases run in order on one file: the third changes only the maximized state, and the last
    // has a negative x that must survive as text.
    const Case cases[] = {
        {QRect(10, 20, 300, 150), false, true},
        {QRect(10, 20, 300, 150), false, false},   // the same place again: the file is left alone
        {QRect(10, 20, 300, 150), true, true},
        {QRect(-5, 0, 640, 480), true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1,%2 %3x%4 %5").arg(c.place.x()).arg(c.place.y()).arg(c.place.width())
                         .arg(c.place.height()).arg(c.maximized).toStdString());
        const QByteArray before = read(f);
        ini.Update(QStringLiteral("Okno"), placedWindow(c.place, c.maximized));
        ASSERT_TRUE(rt::ini::flush());   // the closing window did not wait for the disk
        EXPECT_EQ(read(f) != before, c.written);
        // Begins at another place and not maximized, so whatever matches the case afterwards was
        // read from the file.
        const rt::WindowPtr back = placedWindow(QRect(0, 0, 200, 100), false);
        ASSERT_TRUE(ini.Fetch(QStringLiteral("okno"), back));
        EXPECT_EQ(back->geometry(), c.place);
        EXPECT_EQ(back->isMaximized(), c.maximized);
    }
    EXPECT_TRUE(read(f).startsWith("; ręcznie\r\n[Inna]\r\nk=v\r\n")) << "every other line stays";
}

TEST(IniWindowPlace, ADamagedValueKeepsTheDesignValueAndNoSectionKeepsTheDesign)
{
    QTemporaryDir dir;
    const QString f = write(dir, "[Okno]\r\nXPos=abc\r\nYPos=7\r\nWidth=0\r\nHeight=90\r\n");
    rt::INIClass ini;
    ini.Init(f);
    const rt::WindowPtr w = placedWindow(QRect(1, 2, 200, 100), false);
    ASSERT_TRUE(ini.Fetch(QStringLiteral("Okno"), w));
    // "abc" is no number, so x stays 1; y becomes 7; a width of 0 is refused and stays 200; the
    // height becomes 90.
    EXPECT_EQ(w->geometry(), QRect(1, 7, 200, 90));
    EXPECT_FALSE(w->isMaximized());
    const rt::WindowPtr other = placedWindow(QRect(1, 2, 200, 100), false);
    // Without a section Fetch reports false and leaves the window's place as it was.
    EXPECT_FALSE(ini.Fetch(QStringLiteral("Brak"), other));
    EXPECT_EQ(other->geometry(), QRect(1, 2, 200, 100));
}

TEST_F(IniBurst, AWindowPlaceStoredInABurstWaitsForItsEnd)
{
    rt::INIClass ini;
    ini.Init(f);
    {
        const rt::ini::Burst burst;
        ini.Update(QStringLiteral("Okno"), placedWindow(QRect(3, 4, 250, 120), false));
        EXPECT_EQ(read(f), kBefore);
        EXPECT_EQ(rt::ini::get(f, "Okno", "Width"), "250");
    }
    // XPos=1 of the first content is replaced in place, and the other four values follow it in
    // [Okno].
    EXPECT_EQ(read(f), QByteArray("; ręcznie\r\n[Okno]\r\nXPos=3\r\nYPos=4\r\nWidth=250\r\nHeight=120\r\nMaximize=0\r\n"));
}
