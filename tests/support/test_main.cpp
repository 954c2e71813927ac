#include "runtime/threads.h"

#include <server/server.h>

#ifdef ZORDI_TEST_WIDGETS
#include <QApplication>
using App = QApplication;
#elif defined(ZORDI_TEST_GUI)
#include <QGuiApplication>
using App = QGuiApplication;
#else
#include <QCoreApplication>
using App = QCoreApplication;
#endif

#include "support/embedded.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

std::atomic<bool> g_allRan{false};

// A halt that no test asked for fails the test it happens in; it never ends
// the process, which would end with the halt's status before the remaining
// tests ran and before any summary.
void unexpectedHalt(int exitCode)
{
    ADD_FAILURE() << "the program halted (status " << exitCode << ") in a test that does not expect it";
}

// Every test starts and ends with the guarding handler, whatever handler an
// earlier test left behind (one that points into its fixture, or none).
class HaltGuard : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override { rt::setHaltHandler(unexpectedHalt); }
    void OnTestEnd(const ::testing::TestInfo &) override { rt::setHaltHandler(unexpectedHalt); }
};

// An exit before the last test ran is a failure, whatever status was asked.
void earlyExit()
{
    if (!g_allRan) {
        std::fputs("the test process ended before all its tests ran\n", stderr);
        std::_Exit(3);
    }
}

} // namespace

// The test's own thread is the frame's thread 1, as the program main's is; a
// Qt application object exists so that Qt's services (SQL drivers, timers, the
// offscreen platform) work; the stand-in server is installed once, as the
// program main installs it.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // ctest lists the cases before it runs them, from any environment: the
    // list needs no application, and a GUI one would need a display
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    App app(argc, argv);
    rt::adoptCurrentThread();
    server::install();
    rt::setHaltHandler(unexpectedHalt);
    ::testing::UnitTest::GetInstance()->listeners().Append(new HaltGuard);
    std::atexit(earlyExit);
    std::at_quick_exit(earlyExit);
    const int result = RUN_ALL_TESTS();
    g_allRan = true;
    return result;
}
