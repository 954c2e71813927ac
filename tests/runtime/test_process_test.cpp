#include "runtime/threads.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

// The test executable run again on two probe tests: the first halts the
// program as the start-up road or a failed re-log-in does, the second must
// run all the same, and the process must not end with status 0.

namespace {
const char *kProbe = "ZORDI_HALT_PROBE";
}

TEST(HaltProbe, Halts)
{
    if (!qEnvironmentVariableIsSet(kProbe))
        GTEST_SKIP() << "run only by TestProcess";
    rt::halt(0);
}

TEST(HaltProbe, RunsAfterTheHalt)
{
    if (!qEnvironmentVariableIsSet(kProbe))
        GTEST_SKIP() << "run only by TestProcess";
    std::puts("after-the-halt");
}

TEST(TestProcess, AHaltFailsItsTestAndTheOthersStillRun)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kProbe), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=HaltProbe.*")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(p.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("after-the-halt"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("[  FAILED  ] HaltProbe.Halts"))) << out.toStdString();
}
