// A dialog placed again by its window's model: by its procedure, which puts
// it elsewhere, or by a change of something else while the model has yet to
// take a move the view reported.
#include "window_walk.h"
#include "runtime/toolkit.h"

#include <gtest/gtest.h>

namespace {

/** A dialog on the frame whose title is wider than its declared size. */
ui::WindowView *openDialogWithALongTitle(rt::WindowPtr &w)
{
    rt::WindowDecl d = rt::dialogDecl(QStringLiteral("Pierwszy administrator systemu"), 220, 120);
    d.controls = {rt::control("?INFO", rt::Ctl::Prompt, "Krótko."), rt::control("?IDENTYFIKATOR", rt::Ctl::Entry),
                  rt::control("?OK", rt::Ctl::Button, "&OK")};
    w = rt::Window::create(d, QStringLiteral("Pierwszy"));
    w->open();
    return walk::shownView(QStringLiteral("Pierwszy"));
}

} // namespace

TEST(DialogPlacedAgain, ADialogWidenedForItsTitleKeepsTheWidthWhenItsProcedureMovesIt)
{
    walk::OnScreen s;
    rt::WindowPtr w;
    ui::WindowView *v = openDialogWithALongTitle(w);
    ASSERT_NE(v, nullptr);
    QWidget *host = v->host();
    const int declared = v->toPixels(QSize(220, 120)).width();
    ASSERT_TRUE(walk::pump([&] { return host->isVisible() && host->width() > declared; }, 5000))
        << "the title is wider than the declared size, and the dialog as wide as its title: " << host->width();
    const int wide = host->width();

    // the procedure puts the dialog elsewhere; its model still holds the
    // declared size
    const QPoint before = host->pos();
    w->setGeometry(QRect(QPoint(20, 16), w->geometry().size()));
    ASSERT_TRUE(walk::pump([&] { return host->pos() != before; }, 5000)) << "the dialog did not move";
    EXPECT_EQ(host->width(), wide) << "placed again, the dialog cuts its title";
    w->close();
}
