#include <QCoreApplication>
#include <QGuiApplication>

#include <gtest/gtest.h>

// Tests run on the process's first thread; a Qt application object exists so
// that Qt's services (SQL drivers, timers, the offscreen platform) work.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
#ifdef ZORDI_TEST_GUI
    QGuiApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
