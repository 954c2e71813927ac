// A window taller or wider than the frame's client area still shows its
// buttons inside the frame: what does not fit scrolls, the buttons stay.
#include "window_walk.h"

#include <QAbstractButton>
#include <QScrollArea>

#include <gtest/gtest.h>

namespace {

// Opens windows of the program in frames of chosen sizes and compares the rectangles of windows,
// buttons and lists. Both rectangles of a comparison must be in one coordinate system: the
// screen's in the first test, the view's in the second and the viewport's in the third. Sizes are
// read only after the loop has turned for a while, so that layouts and moves have been carried
// out.
QRect globalRect(QWidget *w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

} // namespace

TEST(WindowFit, AWindowInASmallFrameKeepsItsButtonsInside)
{
    struct Case {
        const char *procedure;
        const char *parameter;
        std::vector<const char *> buttons;
    };
    const Case cases[] = {{"Up_Firma", "1", {"?OK", "?CANCEL"}}, {"InfoWersja", "", {"?DALEJ"}}};
    walk::OnScreen screen;
    // The frame is made small before anything opens, so this tests the fitting at opening;
    // shrinking it round an open window is tested separately.
    screen.view.frame()->resize(720, 420);
    walk::pump([] { return false; }, 50);
    QWidget *viewport = screen.view.mdiArea()->viewport();
    for (const Case &c : cases) {
        ui::WindowView *form = screen.open(QString::fromLatin1(c.procedure), QString::fromLatin1(c.parameter));
        ASSERT_NE(form, nullptr) << c.procedure;
        walk::pump([] { return false; }, 100);
        const QRect area = globalRect(viewport);
        QWidget *host = form->host();
        // A top-level host's pos() is already in screen coordinates, while a child's is relative
        // to its parent and has to be mapped.
        const QRect placed = host->isWindow() ? QRect(host->pos(), host->size()) : globalRect(host);
        EXPECT_TRUE(area.contains(placed)) << c.procedure << " stands inside the frame";
        for (const char *id : c.buttons) {
            auto *button = qobject_cast<QAbstractButton *>(form->widgetOf(form->window()->ctl(QString::fromLatin1(id))));
            ASSERT_NE(button, nullptr) << c.procedure << " " << id;
            EXPECT_TRUE(button->isVisible()) << c.procedure << " " << id;
            EXPECT_TRUE(area.contains(globalRect(button))) << c.procedure << " " << id << " is cut off by the frame";
        }
        EXPECT_NE(form->findChild<QScrollArea *>(), nullptr) << c.procedure << ": what does not fit scrolls";
        walk::closeEverything();
    }
}

// A window given more room than it was drawn for gives it to its lists: the
// parameter editors' option list shows more rows, not the same six.
TEST(WindowFit, ListsTakeTheRoomAWindowHasToSpare)
{
    walk::OnScreen screen;
    screen.view.frame()->resize(1200, 900);
    struct Case {
        const char *procedure;
        const char *list;
        const char *button;
    };
    const Case cases[] = {{"ParamSys", "?LIST2", "?B_ZASTOSUJ"}, {"ParamNoSys", "?LIST2", "?B_ZASTOSUJ"}};
    for (const Case &c : cases) {
        ui::WindowView *v = screen.open(QString::fromLatin1(c.procedure), QStringLiteral("0"));
        ASSERT_NE(v, nullptr) << c.procedure;
        walk::pump([] { return false; }, 100);
        QWidget *list = v->widgetOf(v->window()->ctl(QString::fromLatin1(c.list)));
        QWidget *button = v->widgetOf(v->window()->ctl(QString::fromLatin1(c.button)));
        ASSERT_NE(list, nullptr) << c.procedure;
        ASSERT_NE(button, nullptr) << c.procedure;
        const int before = list->height();
        v->host()->resize(v->host()->size() + QSize(120, 200));
        walk::pump([] { return false; }, 100);
        // Of the 200 px added to the height at least 150 must reach the list: one of 100 px has to
        // grow to 250 or more.
        EXPECT_GE(list->height(), before + 150) << c.procedure << ": the list keeps " << before << " px in a taller window";
        const QRect inside = QRect(QPoint(0, 0), v->size());
        EXPECT_TRUE(inside.contains(QRect(button->mapTo(v, QPoint(0, 0)), button->size())))
            << c.procedure << ": its buttons stay inside the window";
        walk::closeEverything();
    }
}

// A frame made smaller keeps the windows open in it inside its client area.
TEST(WindowFit, AWindowStaysInsideAFrameMadeSmaller)
{
    walk::OnScreen screen;
    ui::WindowView *v = screen.open(QStringLiteral("Grupy"));
    ASSERT_NE(v, nullptr);
    walk::pump([] { return false; }, 100);
    QWidget *viewport = screen.view.mdiArea()->viewport();
    QWidget *host = v->host();
    // The bottom right corner is the place that any shrinking cuts off. In a viewport of 1000 by
    // 600 a window of 400 by 300 stands at 600,300; once the viewport is 750 by 450 it must have
    // moved to 350,150 or nearer the origin.
    host->move(viewport->width() - host->width(), viewport->height() - host->height());
    walk::pump([] { return false; }, 50);
    screen.view.frame()->resize(screen.view.frame()->width() - 250, screen.view.frame()->height() - 150);
    walk::pump([] { return false; }, 150);
    EXPECT_TRUE(viewport->rect().contains(host->geometry()))
        << "the window stands at " << host->x() << "," << host->y() << " " << host->width() << "x" << host->height() << " in a client area of "
        << viewport->width() << "x" << viewport->height();
}
