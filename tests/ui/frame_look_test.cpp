// What the frame and its small windows show: the wallpaper behind the
// windows, the icon toolbar's groups and its news button, the version
// window's links, and the top bar of the tool windows.
#include "window_walk.h"

#include <admin/admin.h>

#include "runtime/look.h"
#include "runtime/message.h"
#include "runtime/toolkit.h"

#include <QAbstractButton>
#include <QEnterEvent>
#include <QLabel>
#include <QMdiArea>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// The toolbar is found by its object name among the frame's descendants; with no such toolbar the
// result is null, which callers check before they measure anything.
QToolBar *iconToolbar(ui::QtView &view) { return view.frame()->findChild<QToolBar *>(QStringLiteral("iconToolbar")); }

// Actions are matched by the control number in their rtControl property. An action without that
// property reads as 0, so pass only the number of a control that exists.
QAction *actionOf(QToolBar *bar, int control)
{
    for (QAction *a : bar->actions())
        if (a->property("rtControl").toInt() == control)
            return a;
    return nullptr;
}

// Goes from the control's name to its number, then to the action and the widget the toolbar made
// for it. The rectangle is in the toolbar's coordinates. A missing action or widget gives a null
// rectangle, so callers check isValid() before they compare edges.
QRect buttonAt(QToolBar *bar, const rt::WindowPtr &frame, const char *id)
{
    QAction *a = actionOf(bar, frame->ctl(QString::fromLatin1(id)));
    QWidget *w = a ? bar->widgetForAction(a) : nullptr;
    return w ? w->geometry() : QRect();
}

QColor textColour(QWidget *w) { return w->palette().color(QPalette::WindowText); }

} // namespace

TEST(FrameLook, TheWallpaperStandsBehindTheWindowsTiledOrDrawnToTheArea)
{
    walk::OnScreen s;
    QMdiArea *area = s.view.mdiArea();
    ASSERT_NE(area, nullptr);
    // the frame's options chose the program's background for a 1280 screen
    ASSERT_TRUE(walk::pump([&] { return area->property("wallpaper").toString() == QStringLiteral("~1280_bg_belvo.jpg"); }, 3000));
    EXPECT_FALSE(area->background().texture().isNull());
    // A textured brush repeats over the area, so the picture is seen once only when its texture
    // has exactly the viewport's size.
    EXPECT_EQ(area->background().texture().size(), area->viewport()->size()) << "drawn once, to the area's size";

    s.frame->setWallpaper({QStringLiteral("~1600_bg_belvo.jpg"), true});
    // The wallpaper is set on the window and the view takes it later, so the property is waited
    // for before the brush is read.
    ASSERT_TRUE(walk::pump([&] { return area->property("wallpaperTiled").toBool(); }, 3000));
    EXPECT_EQ(area->background().texture().size(), QSize(1600, 1200)) << "tiled at the picture's own size";

    s.frame->setWallpaper({});
    // Waiting for an empty name tells something because the first step saw a name in this same
    // property.
    ASSERT_TRUE(walk::pump([&] { return area->property("wallpaper").toString().isEmpty(); }, 3000));
    EXPECT_TRUE(area->background().texture().isNull()) << "no wallpaper: the plain back";
}

TEST(FrameLook, TheToolbarShowsItsGroupsAndTheNewsButtonAtTheRightEdge)
{
    walk::OnScreen s;
    QToolBar *bar = iconToolbar(s.view);
    ASSERT_NE(bar, nullptr);
    // A condition that never holds lets events run for the whole time given, so the layout has
    // settled before positions are read.
    walk::pump([] { return false; }, 100);
    // the buttons of one group stand a pitch apart; between groups the room is larger
    const QRect documents = buttonAt(bar, s.frame, "?2_2_B"), settlements = buttonAt(bar, s.frame, "?3_1_B");
    const QRect byAccounts = buttonAt(bar, s.frame, "?4_1_1_B"), byPeriods = buttonAt(bar, s.frame, "?4_1_2_B");
    ASSERT_TRUE(documents.isValid() && settlements.isValid() && byAccounts.isValid() && byPeriods.isValid());
    // QRect::right() is the last pixel inside, so buttons that touch differ by 1: one at 100, 24
    // wide, ends at 123 and the next starts at 124. The other gaps are measured the same way and
    // compare directly.
    const int inGroup = byPeriods.left() - byAccounts.right();
    // With a distance of 1 inside a group, the gap between groups must be at least 6 pixels.
    EXPECT_GT(settlements.left() - documents.right(), inGroup + 4) << "a group's gap";
    EXPECT_GT(byAccounts.left() - settlements.right(), inGroup + 4) << "a group's gap";
    const QRect help = buttonAt(bar, s.frame, "?8_2_B"), offices = buttonAt(bar, s.frame, "?B_DLABIUR");
    // Both buttons belong to one group, so their distance must equal the pitch exactly.
    EXPECT_EQ(offices.left() - help.right(), inGroup);

    const QRect news = buttonAt(bar, s.frame, "?NUVELOB");
    ASSERT_TRUE(news.isValid());
    EXPECT_GT(news.left() - offices.right(), bar->width() / 3) << "not after the globe";
    // A button flush with the edge gives 1 here, as right() is its last pixel; 16 leaves at most
    // 15 free pixels beside it.
    EXPECT_LE(bar->width() - news.right(), 16) << "at the frame's right edge";

    // the window changes the button's tip and icon
    const int control = s.frame->ctl(QStringLiteral("?NUVELOB"));
    s.frame->setTip(control, QStringLiteral("Nuvelo Belvo"));
    rt::swapIcon(*s.frame, control, QStringLiteral("~mail2.ico"));
    QAction *a = actionOf(bar, control);
    ASSERT_NE(a, nullptr);
    // The tip was changed on the window, not on the action, so the action shows it only after the
    // view has handled the change.
    EXPECT_TRUE(walk::pump([&] { return a->toolTip() == QStringLiteral("Nuvelo Belvo"); }, 3000));
    EXPECT_FALSE(a->icon().isNull());
}

TEST(FrameLook, TheVersionWindowsLinksAreUnderlinedBulletedAndAnswerThePointer)
{
    walk::OnScreen s;
    ui::WindowView *v = s.open(QStringLiteral("InfoWersja"), QStringLiteral("0"));
    ASSERT_NE(v, nullptr);
    walk::pump([] { return false; }, 100);
    const QColor blue(0, 0, 255), red(255, 0, 0);
    const char *links[] = {"?STR_ZMIANY", "?STR_WERSJE", "?STR_ZASADY", "?STR_PORADY"};
    const char *lines[] = {"?LINIA1", "?LINIA2", "?LINIA3", "?LINIA4"};
    const char *bullets[] = {"?PUNKT1", "?PUNKT2", "?PUNKT3", "?PUNKT4"};
    // The three arrays run in parallel: index i names a link, its line and its bullet, so an entry
    // added to one needs its partner in the others.
    for (int i = 0; i < 4; ++i) {
        QWidget *link = v->widgetOf(v->window()->ctl(QString::fromLatin1(links[i])));
        ASSERT_NE(link, nullptr) << links[i];
        EXPECT_TRUE(link->font().underline()) << links[i];
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor) << links[i];
        EXPECT_EQ(textColour(link), blue) << links[i];

        // The event is sent straight to the link, so the test doesn't depend on where the real
        // pointer is. It takes the same point three times: in the link, in its window and on the
        // screen.
        QEnterEvent enter(QPointF(2, 2), link->mapTo(link->window(), QPointF(2, 2)), link->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(link, &enter);
        // The colour may change only after further events, so it is waited for. Blue was checked
        // before the pointer came, which makes red a change and not the starting state.
        EXPECT_TRUE(walk::pump([&] { return textColour(link) == red; }, 3000)) << links[i] << " red under the pointer";
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &leave);
        EXPECT_TRUE(walk::pump([&] { return textColour(link) == blue; }, 3000)) << links[i] << " blue again";

        // The cast gives null for a missing widget as well as for one that is no label, and the
        // assertion below stops both before pixmap() is called.
        auto *bullet = qobject_cast<QLabel *>(v->widgetOf(v->window()->ctl(QString::fromLatin1(bullets[i]))));
        QWidget *line = v->widgetOf(v->window()->ctl(QString::fromLatin1(lines[i])));
        ASSERT_TRUE(bullet && line) << bullets[i];
        EXPECT_TRUE(bullet->isVisible()) << bullets[i];
        EXPECT_FALSE(bullet->pixmap().isNull()) << bullets[i];
        // Both corners are mapped into the view, so they compare even if the two widgets have
        // different parents.
        const QPoint b = bullet->mapTo(v, QPoint(0, 0)), l = line->mapTo(v, QPoint(0, 0));
        // The bullet may touch its line but not overlap it: at 10 and 16 wide, it allows a line
        // from 26 on, not from 25.
        EXPECT_LT(b.x() + bullet->width(), l.x() + 1) << bullets[i] << " stands before its line";
        EXPECT_LT(std::abs(b.y() - l.y()), line->height()) << bullets[i] << " on its line";
    }
}

TEST(FrameLook, AToolWindowsTopBarIsItsHeaderNotTwoPictureBoxes)
{
    walk::OnScreen s;
    for (const char *procedure : {"Maksymalizacja_marginesy", "UsunIniOkienWindow"}) {
        ui::WindowView *v = s.open(QString::fromLatin1(procedure));
        ASSERT_NE(v, nullptr) << procedure;
        walk::pump([] { return false; }, 50);
        for (const char *picture : {"?IMAGE1", "?IMAGE2"}) {
            // A picture passes when the view has no widget for it or when its widget is hidden;
            // only a visible one fails.
            QWidget *w = v->widgetOf(v->window()->ctl(QString::fromLatin1(picture)));
            EXPECT_TRUE(!w || !w->isVisible()) << procedure << " " << picture;
        }
        walk::closeEverything();
    }
}

TEST(FrameLook, TitlesAndCaptionsStandWholeInNarrowWindowsAndBoxes)
{
    walk::OnScreen s;
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QString title = QStringLiteral("Grupa użytkowników / Dodaj");
    // Both rounds declare the same size and controls, so only the kind of window differs between
    // them.
    for (const bool modal : {false, true}) {
        rt::WindowDecl d = modal ? rt::dialogDecl(title, 90, 40) : rt::windowDecl(title, 90, 40);
        d.controls = {rt::control("?NAZWA", rt::Ctl::Entry), rt::control("?OK", rt::Ctl::Button, "&Zapisz")};
        rt::WindowPtr w = rt::Window::create(d, QStringLiteral("Grupy_Up"));
        w->open();
        ui::WindowView *v = walk::shownView(QStringLiteral("Grupy_Up"));
        ASSERT_NE(v, nullptr);
        // The declared width is too small for the title, so the window has to grow: a title 200
        // pixels wide in bold asks for at least 261.
        EXPECT_TRUE(walk::pump([&] { return v->host()->width() > QFontMetrics(bold).horizontalAdvance(title) + 60; }, 2000))
            << (modal ? "dialog " : "window ") << v->host()->width();
        // Both rounds use the name Grupy_Up, so the first window is closed and its events handled
        // before the second is looked up by that name.
        w->close();
        walk::pump([] { return false; }, 50);
    }

    const QString caption = QStringLiteral("KV-Zordi: Informacja");
    // The box waits for its answer in a thread of its own, which leaves this one free to find it
    // and press its button. The caption is captured by value because the lambda runs in that other
    // thread.
    const int t = rt::start([caption](const QString &, const QString &, const QString &) {
        rt::Message(QStringLiteral("Tak."), caption, rt::Icon::Information, QStringLiteral("OK"), 1);
    }, 25000);
    QMessageBox *box = nullptr;
    // The condition stores the box it finds, so the one that ended the wait is the one measured
    // and clicked below.
    ASSERT_TRUE(walk::pump([&] { return (box = walk::shownBox()) != nullptr; }, 3000));
    EXPECT_GT(box->width(), QFontMetrics(bold).horizontalAdvance(caption) + 60) << box->width();
    box->buttons().first()->click();
    // The click answers the box and lets its thread end; that is waited for before the screen is
    // torn down at the end of the test.
    walk::pump([&] { return !rt::isAlive(t); }, 3000);
}

// "do [I II III IV] kwartału [rok] włącznie" reads as one sentence on one line.
TEST(FrameLook, TheSmallTaxpayerPeriodReadsAsOneLine)
{
    walk::OnScreen s;
    const int t = rt::start([](const QString &, const QString &, const QString &) { admin::Up_Historia_MP(0, 0); }, 25000);
    ui::WindowView *v = walk::shownView(QStringLiteral("Up_Historia_MP"));
    ASSERT_NE(v, nullptr);
    walk::pump([] { return false; }, 100);
    // The names stand in reading order, and the loop relies on it: each control must start to the
    // right of the one before.
    const char *sentence[] = {"?PROMPT_DO", "?RADIO_KW_I", "?RADIO_KW_II", "?RADIO_KW_III", "?RADIO_KW_IV",
                              "?PROMPT_KWARTALU", "?L_ROK", "?PROMPT_WLACZNIE"};
    // Minus one stands for no word yet: the first word sets the middle, and may itself start at 0.
    int right = -1, middle = -1;
    for (const char *id : sentence) {
        QWidget *w = v->widgetOf(v->window()->ctl(QString::fromLatin1(id)));
        ASSERT_NE(w, nullptr) << id;
        const QRect r(w->mapTo(v, QPoint(0, 0)), w->size());
        EXPECT_TRUE(w->isVisible()) << id;
        // Every word is held to the first one's middle, not to its neighbour's, so small steps
        // can't add up: with each word 2 pixels lower, the fifth is 8 off and fails.
        if (middle >= 0)
            EXPECT_LE(std::abs(r.center().y() - middle), 6) << id << " on the sentence's line";
        else
            middle = r.center().y();
        EXPECT_GT(r.left(), right) << id << " after the word before it";
        right = r.right();
    }
    walk::press(v, "?B_ZAMKNIJ");
    walk::pump([&] { return !rt::isAlive(t); }, 3000);
}
