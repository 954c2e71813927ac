/*
 * Runs the launcher of e-Deklaracje against test builds of the document library and compares the
 * messages shown with the calls the library wrote down. The environment steers the library: one
 * variable names its log file, the two others set its answers for the context and the start. The
 * fixture supplies server, database, user and password before the launch, and a test installs the
 * library it wants, so without that step the launcher finds none.
 */
#include "menu_fixture.h"

#include "shell/uruchom_edeklaracje.h"

#include "runtime/ini.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

class LauncherTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        view.setAutoAnswer(true);
        GGG::SERWER = QStringLiteral("SRV01");
        GGG::BAZA = QStringLiteral("ZORDI");
        DANE_ID_UZYTKOWNIKA_NR = 12;
        rt::ini::put(dir.filePath("admin_init.ini"), QStringLiteral("e-Deklaracje"), QStringLiteral("haslo"), QStringLiteral("Sekret-9"));
        qputenv("DMSLIB_ZAPIS", dir.filePath("dms.log").toUtf8());
        qunsetenv("DMSLIB_KONTEKST");
        qunsetenv("DMSLIB_START");
    }
    void TearDown() override
    {
        qunsetenv("DMSLIB_ZAPIS");
        qunsetenv("DMSLIB_KONTEKST");
        qunsetenv("DMSLIB_START");
        MenuTest::TearDown();
    }
    // Puts the chosen build where the launcher looks for it. QFile::copy does not overwrite, so
    // the library of the previous case has to be removed first.
    void install(const QString &built)
    {
        const QString source = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../dmslib/") + built);
        ASSERT_TRUE(QFile::exists(source)) << source.toStdString();
        QDir(dir.path()).mkpath(QStringLiteral("e-Dokumenty"));
        QFile::remove(shell::dmsLibraryPath());
        ASSERT_TRUE(QFile::copy(source, shell::dmsLibraryPath()));
    }
    QStringList texts() const
    {
        QStringList out;
        for (const auto &m : view.messageHistory())
            out << m.request.text;
        return out;
    }
    // A log that cannot be opened gives an empty list, which is how the test without a library
    // sees that nothing was called.
    QStringList calls() const
    {
        QFile f(dir.filePath("dms.log"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
};

const QString kStart = QStringLiteral("Wystąpił błąd podczas uruchamiania programu e-Deklaracja.");
const QString kContext = QStringLiteral("Wystąpił błąd podczas próby ustanowienia połączenia z programem e-Deklaracja.");

} // namespace

TEST_F(LauncherTest, AnswersOfTheDocumentLibrary)
{
    // A failed context brings its own message but does not stop the start, which then goes on
    // without context. The build lacking the context call behaves the same, only with no context
    // line in the log. A failed start after a good context gives the start message alone.
    struct Case {
        const char *library, *context, *start;
        QStringList messages;
        QStringList calls;
    } cases[] = {
        {"DmsLib.dll", "1", "1", {}, {"context SRV01|ZORDI|belvoking|12|1|0|password given", "start with context"}},
        {"DmsLib.dll", "0", "1", {kContext}, {"context SRV01|ZORDI|belvoking|12|1|0|password given", "start without context"}},
        {"DmsLib.dll", "1", "0", {kStart}, {"context SRV01|ZORDI|belvoking|12|1|0|password given", "start with context"}},
        {"DmsLibBezKontekstu.dll", "1", "1", {kContext}, {"start without context"}},
    };
    for (const Case &c : cases) {
        install(QString::fromLatin1(c.library));
        qputenv("DMSLIB_KONTEKST", c.context);
        qputenv("DMSLIB_START", c.start);
        // The log is removed for each case so that only its own calls are compared. The message
        // history cannot be emptied in the same way, so its length is kept and the earlier
        // messages are skipped.
        QFile::remove(dir.filePath("dms.log"));
        const auto before = view.messageHistory().size();
        shell::Uruchom_eDeklaracje();
        QStringList shown = texts().mid(int(before));
        EXPECT_EQ(shown, c.messages) << c.library << c.context << c.start;
        EXPECT_EQ(calls(), c.calls) << c.library << c.context << c.start;
        for (const auto &m : view.messageHistory())
            EXPECT_TRUE(m.request.caption.isEmpty() && m.request.buttons.size() <= 1);
    }
    EXPECT_FALSE(calls().join(' ').contains("Sekret-9")) << "the password is never written down";
}

TEST_F(LauncherTest, MissingLibraryGivesOneMessage)
{
    shell::Uruchom_eDeklaracje();
    EXPECT_EQ(texts(), QStringList{kStart});
    EXPECT_TRUE(calls().isEmpty());
}
