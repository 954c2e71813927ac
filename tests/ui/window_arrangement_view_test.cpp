// Tile, cascade and arrange as the frame's child windows show them.
#include "window_walk.h"

#include "runtime/toolkit.h"
#include "support/testwindow.h"
#include "ui/qt/mdiarrange.h"

#include <gtest/gtest.h>

namespace {

// Lays three MDI child windows out in a 1000 by 700 frame and checks their geometry after each
// kind of arrangement. The windows are started on threads of their own and found again by title,
// because the order of the area's window list is not relied on. Tile and cascade go through
// rt::view() and a pump, while the icon arrangement is called straight on the MDI area, with no
// turn of the loop before the check. The thread ids are kept to close the windows at the end,
// ahead of the frame.
QMdiSubWindow *subTitled(ui::QtView &view, const QString &title)
{
    for (QMdiSubWindow *sub : view.mdiArea()->subWindowList())
        if (sub->windowTitle() == title)
            return sub;
    return nullptr;
}

} // namespace

TEST(WindowArrangementView, TileCascadeAndArrangeLayOutTheFramesWindows)
{
    rt::adoptCurrentThread();
    ui::QtView view;
    view.install();
    rt::WindowPtr frame = rt::Window::create(shell::mainFrameDecl(), QStringLiteral("Main"));
    frame->open();
    // view.frame() can be null until the loop has turned, so the resize has to wait for it.
    ASSERT_TRUE(walk::pump([&] { return view.frame() && view.frame()->isVisible(); }, 5000));
    view.frame()->resize(1000, 700);
    const QStringList titles{QStringLiteral("Pierwsze"), QStringLiteral("Drugie"), QStringLiteral("Trzecie")};
    std::vector<int> threads;
    for (const QString &t : titles) {
        testsupport::registerTool(t, rt::FrameOptions{});
        threads.push_back(rt::procedures::start(t, 30000));
    }
    ASSERT_TRUE(walk::pump([&] { return view.mdiArea()->subWindowList().size() == 3; }, 5000));
    // A condition that is never true keeps the loop turning for the whole 100 ms, which lets the
    // new windows settle.
    walk::pump([] { return false; }, 100);
    QMdiSubWindow *a = subTitled(view, titles[0]);
    QMdiSubWindow *b = subTitled(view, titles[1]);
    QMdiSubWindow *c = subTitled(view, titles[2]);
    ASSERT_TRUE(a && b && c);
    const QRect area = view.mdiArea()->viewport()->rect();
    auto arrange = [&](rt::WindowArrangement how) {
        rt::view()->arrangeWindows(how);
        walk::pump([] { return false; }, 100);
    };

    // tiled: side by side, none over another, the area filled
    for (QMdiSubWindow *w : {a, b, c})
        w->setGeometry(40, 40, 200, 120);
    arrange(rt::WindowArrangement::Tile);
    EXPECT_FALSE(a->geometry().intersects(b->geometry()));
    EXPECT_FALSE(b->geometry().intersects(c->geometry()));
    EXPECT_FALSE(a->geometry().intersects(c->geometry()));
    const QRect tiled = a->geometry() | b->geometry() | c->geometry();
    // The | of two QRects is their bounding rectangle, so this measures how far the tiles spread:
    // in an area of 1000 by 600 they must span at least 540000 of 600000 square pixels.
    EXPECT_GE(tiled.width() * tiled.height(), area.width() * area.height() * 9 / 10)
        << "the tiles fill the frame's area";

    // cascaded: one over another, each a step further right and down
    arrange(rt::WindowArrangement::Cascade);
    std::vector<QRect> steps;
    // StackingOrder lists the lowest window first, so each later entry must lie further right and
    // down.
    for (QMdiSubWindow *w : view.mdiArea()->subWindowList(QMdiArea::StackingOrder))
        steps.push_back(w->geometry());
    ASSERT_EQ(steps.size(), 3u);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        EXPECT_GT(steps[i].left(), steps[i - 1].left());
        EXPECT_GT(steps[i].top(), steps[i - 1].top());
        EXPECT_TRUE(steps[i].intersects(steps[i - 1])) << "cascaded windows overlap";
    }

    // arranged: a minimized window dragged away goes back to the bottom edge
    // (looked at before the loop turns: the view may give the keyboard to a
    // window and restore it)
    b->showMinimized();
    ASSERT_TRUE(walk::pump([&] { return b->isMinimized(); }, 2000));
    b->move(300, 200);
    ui::arrangeSubWindows(view.mdiArea(), rt::WindowArrangement::ArrangeIcons);
    ASSERT_TRUE(b->isMinimized());
    // b is the only minimized window, so it takes the first place, x = 0; 30 px high in a parent
    // of 600, it would stand at y = 570.
    EXPECT_EQ(b->pos(), QPoint(0, b->parentWidget()->height() - b->height())) << "at the area's bottom left";
    EXPECT_FALSE(a->isMinimized());

    for (int t : threads)
        rt::post(rt::Event::CloseWindow, t);
    EXPECT_TRUE(walk::pump([&] { return view.mdiArea()->subWindowList().isEmpty(); }, 5000));
    frame->close();
    walk::pump([&] { return view.frame() == nullptr; }, 3000);
}
