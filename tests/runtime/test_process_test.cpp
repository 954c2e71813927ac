#include "runtime/threads.h"

#include "support/childprocess.h"

#include <QCoreApplication>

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
    const testsupport::ChildRun p = testsupport::runChild(QCoreApplication::applicationFilePath(),
                                                          {QStringLiteral("--gtest_filter=HaltProbe.*")},
                                                          {QString::fromLatin1(kProbe) + QStringLiteral("=1")});
    ASSERT_TRUE(p.finished);
    const QString out = QString::fromUtf8(p.output);
    EXPECT_TRUE(p.normalExit);
    EXPECT_NE(p.exitCode, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("after-the-halt"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("[  FAILED  ] HaltProbe.Halts"))) << out.toStdString();
}
