// A dialog placed again by its window's model: by its procedure, which puts
// it elsewhere, or by a change of something else while the model has yet to
// take a move the view reported.
#include "window_walk.h"
#include "runtime/toolkit.h"

#include <gtest/gtest.h>

namespace {

/** A dialog on the frame whose title is wider than its declared size. */
class DialogPlacedAgain : public ::testing::Test {
protected:
    void SetUp() override
    {
        rt::WindowDecl d = rt::dialogDecl(QStringLiteral("Pierwszy administrator systemu"), 220, 120);
        d.controls = {rt::control("?INFO", rt::Ctl::Prompt, "Krótko."), rt::control("?IDENTYFIKATOR", rt::Ctl::Entry),
                      rt::control("?OK", rt::Ctl::Button, "&OK")};
        w = rt::Window::create(d, QStringLiteral("Pierwszy"));
        w->open();
        v = walk::shownView(QStringLiteral("Pierwszy"));
        ASSERT_NE(v, nullptr);
        host = v->host();
    }
    void TearDown() override
    {
        if (w)
            w->close();
    }

    walk::OnScreen screen;
    rt::WindowPtr w;
    ui::WindowView *v = nullptr;
    QWidget *host = nullptr;
};

} // namespace

TEST_F(DialogPlacedAgain, ADialogWidenedForItsTitleKeepsTheWidthWhenItsProcedureMovesIt)
{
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
}

// The view tells the model of a move, which the window's thread takes a
// moment later. Meanwhile the model still shows the place before; the dialog
// is not put back there by a change of something else.
TEST_F(DialogPlacedAgain, AMovedDialogStaysWhereItWasPutWhileItsModelHasYetToTakeTheMove)
{
    auto modelPlace = [&] {
        const QSize units = v->toUnits(QSize(host->x(), host->y()));
        return QPoint(units.width(), units.height());
    };
    // the procedure puts it somewhere of its own
    const QPoint shown = host->pos();
    w->setGeometry(QRect(QPoint(20, 16), w->geometry().size()));
    ASSERT_TRUE(walk::pump([&] { return host->pos() != shown; }, 5000)) << "the dialog did not go where its procedure put it";

    // the user moves it; the window's thread (this one, in the test) has
    // not yet taken the move when the procedure changes the title
    const QPoint put = host->pos() + QPoint(90, 60);
    host->move(put);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    ASSERT_EQ(w->geometry().topLeft(), QPoint(20, 16)) << "the model took the move already: the case shows nothing";
    w->setTitle(QStringLiteral("Pierwszy administrator"));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(host->pos(), put) << "the dialog went back to where its model had it before the move";

    ASSERT_TRUE(walk::pump([&] { return w->geometry().topLeft() == modelPlace(); }, 5000)) << "the model took the move";
    EXPECT_EQ(host->pos(), put);
}

// A report of a move that the window's thread drops untaken (a loop that
// waits for one event only drops the others) does not keep the dialog from
// going where its procedure puts it afterwards.
TEST_F(DialogPlacedAgain, AMoveReportDroppedUntakenLeavesTheDialogToItsProcedure)
{
    const QPoint shown = host->pos();
    w->setGeometry(QRect(QPoint(20, 16), w->geometry().size()));
    ASSERT_TRUE(walk::pump([&] { return host->pos() != shown; }, 5000)) << "the dialog did not go where its procedure put it";

    host->move(host->pos() + QPoint(90, 60));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const size_t dropped = rt::takeEvents([](const rt::EventMsg &m) { return bool(m.apply); }).size();
    ASSERT_GT(dropped, 0u) << "the view reported no move: the case shows nothing";

    const QPoint before = host->pos();
    w->setGeometry(QRect(QPoint(40, 30), w->geometry().size()));
    EXPECT_TRUE(walk::pump([&] { return host->pos() != before; }, 3000))
        << "the dialog stays put for good once a report of its move was lost";
}
