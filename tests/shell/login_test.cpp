#include "road_fixture.h"

#include "shell/program.h"

// Cancelling the log-in at start ends the program: no exit dialog, nothing
// asked of the server, and the shut-down runs in full.
TEST_F(ShellTest, CancelledLogInEndsTheProgramQuietly)
{
    administrator();
    LoginSettings cancel;
    cancel.cancelled = true;
    setLoginAnswer(cancel);

    shell::runProgram({QStringLiteral("zodivar")}, [] { shell::Main(); });

    EXPECT_TRUE(d.messages().empty()) << "no exit dialog and no message";
    const QStringList calls = rt::calllog::lines();
    EXPECT_TRUE(calls.contains(QStringLiteral("IniManager.Kill"))) << calls.join('\n').toStdString();
    EXPECT_TRUE(calls.contains(QStringLiteral("ExtrasLibKILL")));
    EXPECT_FALSE(calls.contains(QStringLiteral("NuveloInit")));
    EXPECT_EQ(one(QStringLiteral("select count(*) from ZALOGOWANI")).toInt(), 0);
    EXPECT_TRUE(DANE_ID_UZYT.get().isEmpty());
    EXPECT_EQ(shell::MainFrame::running(), nullptr);
}

TEST(VersionText, MadeFromTheDatabaseVersion)
{
    DANE_WERSJA_BAZY = QStringLiteral("20,8106");
    EXPECT_EQ(shell::versionText(), "8.10.6");
}
