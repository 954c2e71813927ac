#include "shell/program.h"
#include "shell/shell.h"

#include <libs/coredata/coredata.h>
#include <libs/siblings/siblings.h>

#include "runtime/calllog.h"
#include "runtime/standins.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("ZORDI_HOME", home.path().toUtf8());
        rt::calllog::clear();
    }
    // The log is cleared just before the start, so the lines returned belong to this run alone
    // even when a test runs the program several times.
    QStringList run(QStringList args, bool dragging = true)
    {
        rt::dragging::preset(dragging);
        rt::calllog::clear();
        shell::runProgram(args, [] { rt::calllog::record("Main"); });
        return rt::calllog::lines();
    }
    QTemporaryDir home;
};

} // namespace

// The libraries stop in the order they started, not in reverse. Only names ending in capital INIT
// or KILL are gathered; "IniManager.Kill" and "Fuzzy.Kill" differ in case and are checked
// separately as the last two lines.
TEST_F(ProgramTest, LibrariesStartInTheirOrderAroundTheFrameAndStopInTheSameOrder)
{
    const QStringList lines = run({"C:\\KV-Zordi\\zodivar.exe"});
    QStringList seen;
    for (const QString &l : lines)
        if (l.endsWith("INIT") || l.endsWith("KILL") || l == "Main")
            seen << l;
    QStringList expected;
    for (const QString &lib : siblings::initOrder())
        expected << lib + "INIT";
    expected << "Main";
    for (const QString &lib : siblings::initOrder())
        expected << lib + "KILL";
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(siblings::initOrder().first(), "AccountsLib");
    EXPECT_EQ(siblings::initOrder().last(), "ExtrasLib");
    EXPECT_EQ(siblings::initOrder().size(), 20);

    // the settings are flushed before the libraries stop, the managers released last
    EXPECT_LT(lines.indexOf("IniManager.Update"), lines.indexOf("AccountsLibKILL"));
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{"IniManager.Kill", "Fuzzy.Kill"}));
}

TEST_F(ProgramTest, FoldersComeFromTheAdministrationLibrary)
{
    run({"C:\\KV-Zordi\\zodivar.exe"});
    EXPECT_EQ(GGG::PROGRAMPATH.get(), "C:\\KV-Zordi");
    EXPECT_EQ(GLO::LOCALPATH.get(), "C:\\KV-Zordi");
    EXPECT_FALSE(GGG::CUINSTANCE.get().isEmpty());
    EXPECT_EQ(GLO::CUINSTANCE.get(), GGG::CUINSTANCE.get());
    EXPECT_EQ(GLO::CUDOCUMENTS.get(), GGG::CUDOCUMENTS.get());
    EXPECT_EQ(GGG::PATH.get(), GGG::CUDOCUMENTS.get());
    EXPECT_EQ(GGG::SCIEZKA_SET.get(), GGG::CUINSTANCE.get().trimmed() + QDir::separator() + "daruvoziro.ini");
    EXPECT_EQ(rt::IniManager().file(), GGG::SCIEZKA_SET.get());
    EXPECT_TRUE(GGG::CUINSTANCE.get().startsWith(home.path())) << "tests keep their folders in their own root";
}

// The cut is made at the first occurrence: a folder itself named zodivar.exe ends the path at
// "C:\a". The separator goes too, so a program in the root of a drive gives "D:", and the name is
// found without an extension as well.
TEST(ProgramFolder, CutBeforeTheFirstProgramName)
{
    struct { const char *path, *folder; } cases[] = {
        {"C:\\Program Files\\Belvo\\zodivar.exe", "C:\\Program Files\\Belvo"},
        {"C:\\a\\zodivar.exe\\b\\zodivar.exe", "C:\\a"},
        {"D:\\zodivar.exe", "D:"},
        {"/opt/kv-zordi/bin/zodivar", "/opt/kv-zordi/bin"},
    };
    for (auto &c : cases)
        EXPECT_EQ(shell::programFolder(c.path), QString(c.folder)) << c.path;
}

// The switches ignore case, and /netnolog wins whether it stands before or after /netall. A traced
// run writes two groups of three lines whose first two lines match; the third ends with the
// program's path in lower case but is worded differently in each group.
TEST_F(ProgramTest, TraceSwitches)
{
    struct { QStringList args; bool traced; } cases[] = {
        {{}, false},
        {{"/netall"}, true},
        {{"/NETTALKLOG"}, true},
        {{"/nettalklogerrors"}, true},
        {{"/neterrors"}, true},
        {{"/netnolog", "/netall"}, false},
        {{"/netall", "/netnolog"}, false},
        {{"/inny"}, false},
    };
    for (auto &c : cases) {
        QStringList args = QStringList{"C:\\KV\\ZODIVAR.exe"} + c.args;
        const QStringList trace = run(args).filter(QRegularExpression("^NetDebugTrace "));
        if (!c.traced) {
            EXPECT_TRUE(trace.isEmpty()) << c.args.join(' ').toStdString();
            continue;
        }
        ASSERT_EQ(trace.size(), 6) << c.args.join(' ').toStdString();
        EXPECT_TRUE(trace[2].endsWith("in application c:\\kv\\zodivar.exe")) << trace[2].toStdString();
        EXPECT_EQ(trace[0], trace[3]);
        EXPECT_EQ(trace[1], trace[4]);
        EXPECT_TRUE(trace[5].endsWith("c:\\kv\\zodivar.exe"));
        EXPECT_NE(trace[5], trace[2]);
    }
}

// When dragging is on, the program reads the setting, turns it off and turns it on again at the
// end. When it is off, only the read may appear: a restoring call would switch on something the
// user had off.
TEST_F(ProgramTest, DraggingSettingIsRestoredOnlyWhenItWasOn)
{
    QStringList on = run({"zodivar"}, true).filter("SystemParametersInfo");
    EXPECT_EQ(on, (QStringList{"SystemParametersInfo 26h", "SystemParametersInfo 25h 0 3", "SystemParametersInfo 25h 1 3"}));
    EXPECT_TRUE(rt::dragging::get());

    QStringList off = run({"zodivar"}, false).filter("SystemParametersInfo");
    EXPECT_EQ(off, (QStringList{"SystemParametersInfo 26h"}));
}
