#include "ui/qt/qtview.h"

#include "runtime/events.h"
#include "runtime/message.h"
#include "runtime/threads.h"
#include "runtime/windowmanager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace {

bool pumpUntil(const std::function<bool()> &pred)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > 10000)
            return false;
        if (auto m = rt::waitEventFor(20))
            if (m->apply)
                m->apply();
        // what the view let go of goes now, as it would in the program's loop
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

bool boxShown()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox *>(w) && w->isVisible())
            return true;
    return false;
}

} // namespace

// The frame goes while a window of another thread waits for its box: the
// box goes with the frame, and the waiting thread gets the box's default
// answer instead of taking the process down.
TEST(MessageBoxLifetime, ABoxDestroyedUnansweredGivesItsDefault)
{
    ui::QtView view;
    view.install();
    rt::WindowDecl decl;
    decl.title = QStringLiteral("KV-Zordi dla Windows");
    decl.width = 400;
    decl.height = 200;
    decl.frame = true;
    rt::WindowPtr frame = rt::Window::create(decl, QStringLiteral("Main"));
    frame->open();
    ASSERT_TRUE(pumpUntil([&] { return view.frame() && view.frame()->isVisible(); }));

    std::atomic<int> answer{0};
    const int asking = rt::start([&answer](const QString &, const QString &, const QString &) {
        answer = rt::Message(QStringLiteral("Czy zapisać zmiany?"), QStringLiteral("KV-Zordi: Pytanie"), rt::Icon::Question,
                             QStringLiteral("&Tak|&Nie|&Anuluj"), 2);
    }, 30000);
    ASSERT_TRUE(pumpUntil(boxShown));

    QPointer<QMainWindow> mainWindow = view.frame();
    QPointer<QMessageBox> box;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<QMessageBox *>(w))
            box = b;
    ASSERT_TRUE(box);
    frame->close();
    ASSERT_TRUE(pumpUntil([&] { return view.frame() == nullptr; }));
    EXPECT_TRUE(pumpUntil([&] { return mainWindow.isNull(); })) << "the frame's window is gone";
    EXPECT_TRUE(pumpUntil([&] { return box.isNull(); })) << "the box is gone";
    ASSERT_TRUE(pumpUntil([&] { return !rt::isAlive(asking); }));
    EXPECT_EQ(answer.load(), 2);
    EXPECT_TRUE(rt::joinAll(5000));
}
