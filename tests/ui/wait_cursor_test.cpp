// The wait pointer as the screen shows it: over the whole program while any
// thread works, the arrow again once every one of them is done.
#include "window_walk.h"

#include "runtime/cursor.h"

#include <QCursor>

#include <gtest/gtest.h>

#include <atomic>

namespace {

bool waitShown()
{
    const QCursor *c = QApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

} // namespace

TEST(WaitCursor, TheViewShowsItWhileAnyThreadWorksAndRestoresIt)
{
    rt::adoptCurrentThread();
    ui::QtView view;
    view.install();
    ASSERT_FALSE(waitShown());

    // the frame's own work turns no loop: the pointer changes at once
    {
        rt::WaitCursor wait;
        EXPECT_TRUE(waitShown()) << "the frame's thread waits";
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the arrow again";

    // a window's thread: shown while it works, and still while the frame works after it
    std::atomic<int> stage{0};
    const int worker = rt::start([&stage](const QString &, const QString &, const QString &) {
        rt::WaitCursor wait;
        stage = 1;
        while (stage.load() == 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }, 30000);
    ASSERT_TRUE(walk::pump([&] { return stage.load() == 1 && waitShown(); }, 5000)) << "the worker waits";
    {
        rt::WaitCursor wait;
        stage = 2;
        ASSERT_TRUE(walk::pump([&] { return !rt::isAlive(worker); }, 5000));
        walk::pump([] { return false; }, 50);
        EXPECT_TRUE(waitShown()) << "the frame still works";
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "nobody works: the arrow";
}
