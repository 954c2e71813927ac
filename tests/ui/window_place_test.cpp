// A window opened from another opens inside the frame's client area, centred
// on the window it came from as far as the area allows: never half over the
// frame's edge or off the screen, whatever corner its caller stands in.
#include "window_walk.h"

#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace {

QRect globalRect(QWidget *w)
{
    return w->isWindow() ? QRect(w->pos(), w->size()) : QRect(w->parentWidget()->mapToGlobal(w->pos()), w->size());
}

struct PlaceCase {
    const char *caller;
    const char *button;
    const char *child;
};

} // namespace

TEST(WindowPlace, AChildWindowOpensInsideTheFrameCentredOnItsCaller)
{
    rt::adoptCurrentThread();
    ui::QtView view;
    view.install();
    walk::Workplace workplace;
    rt::WindowPtr frame = walk::openFrame(view);
    const PlaceCase cases[] = {{"ParamSys", "?B_HISTORIA", "Param_sys_log"},
                               {"Grupy", "?B_UPRAWNIENIA", "Uprawnienia"},
                               {"Grupy", "?B_DEFINICJE", "Def_GR_UZ"}};
    QWidget *viewport = view.mdiArea()->viewport();
    const QRect area(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
    for (const PlaceCase &c : cases) {
        workplace.restore();
        rt::procedures::start(QString::fromLatin1(c.caller), 30000, c.caller == QLatin1String("ParamSys") ? QStringLiteral("0") : QString());
        ui::WindowView *caller = walk::shownView(QString::fromLatin1(c.caller));
        ASSERT_NE(caller, nullptr) << c.caller;
        walk::pump([] { return false; }, 100);
        // the caller stands in the area's bottom right corner
        QWidget *host = caller->host();
        host->move(host->parentWidget()->mapFromGlobal(area.bottomRight() - QPoint(host->width() / 2, host->height() / 2)));
        walk::pump([] { return false; }, 50);
        walk::press(caller, c.button);
        ui::WindowView *child = walk::shownView(QString::fromLatin1(c.child));
        ASSERT_NE(child, nullptr) << c.child;
        walk::pump([] { return false; }, 100);
        const QRect placed = globalRect(child->host());
        EXPECT_TRUE(area.contains(placed)) << c.child << " stands outside the frame's client area";
        QRect expected(QPoint(), placed.size());
        expected.moveCenter(globalRect(host).center());
        expected.moveLeft(std::max(area.left(), std::min(expected.left(), area.right() + 1 - expected.width())));
        expected.moveTop(std::max(area.top(), std::min(expected.top(), area.bottom() + 1 - expected.height())));
        EXPECT_LE((placed.topLeft() - expected.topLeft()).manhattanLength(), 8)
            << c.child << " at " << placed.x() << "," << placed.y() << " rather than " << expected.x() << "," << expected.y();
        walk::closeEverything();
    }
    frame->close();
    walk::pump([&] { return view.frame() == nullptr; }, 3000);
}
