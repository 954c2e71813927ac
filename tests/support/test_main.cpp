#include "runtime/threads.h"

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

#include <gtest/gtest.h>

// The test's own thread is the frame's thread 1, as the program main's is; a
// Qt application object exists so that Qt's services (SQL drivers, timers, the
// offscreen platform) work.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    App app(argc, argv);
    rt::adoptCurrentThread();
    return RUN_ALL_TESTS();
}
