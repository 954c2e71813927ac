// A window opened from another opens inside the frame's client area, centred
// on the window it came from as far as the area allows: never half over the
// frame's edge or off the screen, whatever corner its caller stands in.
#include "window_walk.h"

#include "runtime/toolkit.h"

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
        expected.moveCenter(host->frameGeometry().center());
        expected.moveLeft(std::max(area.left(), std::min(expected.left(), area.right() + 1 - expected.width())));
        expected.moveTop(std::max(area.top(), std::min(expected.top(), area.bottom() + 1 - expected.height())));
        EXPECT_LE((placed.topLeft() - expected.topLeft()).manhattanLength(), 8)
            << c.child << " at " << placed.x() << "," << placed.y() << " rather than " << expected.x() << "," << expected.y();
        walk::closeEverything();
    }
    frame->close();
    walk::pump([&] { return view.frame() == nullptr; }, 3000);
}

namespace {
QPoint centreOfFrameArea(walk::OnScreen &s)
{
    QWidget *viewport = s.view.mdiArea()->viewport();
    return QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size()).center();
}

/** A dialog of a prompt, an entry and "OK" opened on the frame, which stands
 *  at the screen's corner in the size given; its host is null where it did
 *  not show. */
struct FrameDialog {
    rt::WindowPtr window;
    QWidget *host = nullptr;
};
FrameDialog openOnFrame(QWidget *main, QSize frame, const QString &title, const QString &procedure, rt::ControlDecl first)
{
    main->move(0, 0);
    main->resize(frame);
    walk::pump([] { return false; }, 50);
    rt::WindowDecl d = rt::dialogDecl(title, 220, 120);
    d.controls = {std::move(first), rt::control("?IDENTYFIKATOR", rt::Ctl::Entry), rt::control("?OK", rt::Ctl::Button, "&OK")};
    FrameDialog out;
    out.window = rt::Window::create(d, procedure);
    out.window->open();
    if (ui::WindowView *v = walk::shownView(procedure))
        out.host = v->host();
    return out;
}
} // namespace

// The log-in opens while the frame still finds its place on the screen: the
// dialog keeps to the frame's centre until the user moves it himself.
TEST(WindowPlace, ADialogOfTheFrameStaysCentredWhileTheFrameFindsItsPlace)
{
    walk::OnScreen s;
    QWidget *main = s.view.frame();
    ASSERT_NE(main, nullptr);
    const FrameDialog opened = openOnFrame(main, QSize(600, 420), QStringLiteral("Logowanie do systemu KV-Zordi"), QStringLiteral("LoginApp"),
                                           rt::control("?PROMPT_ID", rt::Ctl::Prompt, "&Identyfikator:"));
    ASSERT_NE(opened.host, nullptr);
    const rt::WindowPtr login = opened.window;
    QWidget *host = opened.host;
    auto centreOfArea = [&] { return centreOfFrameArea(s); };
    // the dialog with its own frame, as the window system draws it (which
    // the offscreen system reports a little late)
    auto centred = [&] { return (host->frameGeometry().center() - centreOfArea()).manhattanLength() <= 20; };
    EXPECT_TRUE(walk::pump(centred, 2000)) << "centred on the frame as it opens " << host->frameGeometry().center().x() << ","
                                           << host->frameGeometry().center().y() << " vs " << centreOfArea().x() << "," << centreOfArea().y()
                                           << " parent " << (host->parentWidget() == main);

    // the window manager frames it, which moves it by its title bar: that is
    // not the user's move
    host->move(host->pos() + QPoint(-1, -20));
    walk::pump([] { return false; }, 50);

    // the frame moves and grows to its stored place
    main->move(160, 110);
    main->resize(1100, 760);
    EXPECT_TRUE(walk::pump(centred, 2000)) << "the dialog's centre is at " << host->frameGeometry().center().x() << ","
                                           << host->frameGeometry().center().y() << " rather than " << centreOfArea().x() << ","
                                           << centreOfArea().y();

    // moved by the user, it stays where he put it
    host->move(host->pos() + QPoint(60, 40));
    walk::pump([] { return false; }, 50);
    const QPoint put = host->pos();
    main->resize(1000, 700);
    walk::pump([] { return false; }, 200);
    EXPECT_EQ(host->pos(), put);
    login->close();
    walk::pump([] { return false; }, 50);
}

// A dialog whose procedure writes a longer text into it grows for it, and
// while it stands where it was centred, it grows about its centre rather
// than to the right of where it was.
TEST(WindowPlace, ADialogGrownForItsTextStaysCentred)
{
    walk::OnScreen s;
    QWidget *main = s.view.frame();
    ASSERT_NE(main, nullptr);
    const FrameDialog opened = openOnFrame(main, QSize(1100, 700), QStringLiteral("Pierwszy administrator systemu"), QStringLiteral("Pierwszy"),
                                           rt::control("?INFO", rt::Ctl::Prompt, "Krótko."));
    ASSERT_NE(opened.host, nullptr);
    const rt::WindowPtr w = opened.window;
    QWidget *host = opened.host;
    auto centreOfArea = [&] { return centreOfFrameArea(s); };
    auto centred = [&] { return std::abs(host->frameGeometry().center().x() - centreOfArea().x()) <= 10; };
    ASSERT_TRUE(walk::pump(centred, 2000));
    const int before = host->width();
    w->setText(w->ctl(QStringLiteral("?INFO")),
               QStringLiteral("Baza danych nie ma jeszcze użytkowników. Podaj identyfikator i hasło administratora, "
                              "a potem powtórz hasło."));
    ASSERT_TRUE(walk::pump([&] { return host->width() > before + 100; }, 2000)) << "the dialog did not grow for its text";
    // centred as it grows, not stepped there afterwards
    EXPECT_TRUE(centred()) << "the grown dialog's centre is at " << host->frameGeometry().center().x() << " rather than "
                           << centreOfArea().x();
    const QPoint grownAt = host->pos();
    walk::pump([] { return false; }, 300);
    EXPECT_EQ(host->pos(), grownAt) << "the grown dialog moved after it grew";
    w->close();
    walk::pump([] { return false; }, 50);
}
