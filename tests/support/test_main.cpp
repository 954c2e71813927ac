#include "runtime/threads.h"

#include <server/server.h>

#ifdef ZORDI_TEST_WIDGETS
#include <QApplication>
using App = QApplication;
#else
#include <QCoreApplication>
using App = QCoreApplication;
#endif

#include "support/embedded.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

// The test's own thread is the frame's thread 1, as the program main's is; a
// Qt application object exists so that Qt's services (SQL drivers, timers, the
// offscreen platform) work; the stand-in server is installed once, as the
// program main installs it.
// A process that ends before its tests have all run (an exit from deep in the
// program) never reports success.
namespace {
std::atomic<bool> g_allRan{false};
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    std::atexit([] {
        if (!g_allRan) {
            std::fputs("the test process ended before all its tests ran\n", stderr);
            std::_Exit(3);
        }
    });
    App app(argc, argv);
    rt::adoptCurrentThread();
    testsupport::haltFailsTheTest();
    server::install();
    const int rc = RUN_ALL_TESTS();
    g_allRan = true;
    return rc;
}
