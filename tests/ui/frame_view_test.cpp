// The frame and its child windows as the user handles them with the mouse
// and the keyboard.
#include "window_walk.h"

#include "runtime/maximizing.h"
#include "runtime/toolkit.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A tool window of its own thread with a drop list.
class Tool : public rt::WindowManager {
public:
    // The title also serves as the name given to Open, and the tests find the window by it.
    explicit Tool(QString title) : m_title(std::move(title)) {}
    rt::Level Init() override
    {
        // The base class initialises first and its level is returned unchanged; the window is
        // opened last, once its declaration is complete.
        const rt::Level level = rt::WindowManager::Init();
        rt::WindowDecl d;
        d.title = m_title;
        d.width = 200;
        d.height = 80;
        d.resizable = true;
        auto drop = rt::control("?D", rt::Ctl::DropList);
        drop.from = QStringList{"Jeden", "Dwa", "Trzy"};
        d.controls = {rt::control("?P", rt::Ctl::Prompt, "&Rodzaj:"), drop};
        Open(d, m_title);
        return level;
    }

private:
    QString m_title;
};

// The tool is built and run inside the new thread, so its window belongs to that thread, which
// ends when Run returns. The title is captured by value because the lambda may outlive this call.
// The number returned is what the tests use to post events and to ask whether the thread still
// lives.
int startTool(const QString &title)
{
    return rt::start([title](const QString &, const QString &, const QString &) {
        Tool t(title);
        t.Run();
    }, 30000);
}

QMenu *menuTitled(QMenuBar *bar, const QString &title)
{
    // text() returns a copy, so removing the ampersand leaves the menu's own letter in place:
    // "&Pomoc" compares as "Pomoc". Entries without a menu are passed over, and no match gives
    // null.
    for (QAction *a : bar->actions())
        if (a->menu() && a->text().remove(QLatin1Char('&')) == title)
            return a->menu();
    return nullptr;
}

ui::WindowView *viewTitled(ui::QtView &view, const QString &title)
{
    // The first child window with the title decides. The result is null when none has it, or when
    // that window holds something other than a WindowView.
    for (QMdiSubWindow *sub : view.mdiArea()->subWindowList())
        if (sub->windowTitle() == title)
            return qobject_cast<ui::WindowView *>(sub->widget());
    return nullptr;
}

/** The frame with its menu alone, 1000 by 700 pixels. */
rt::WindowPtr openBareFrame(ui::QtView &view)
{
    rt::WindowPtr frame = rt::Window::create(shell::mainFrameDecl(), QStringLiteral("Main"));
    frame->open();
    // The window is returned even when the frame did not show in time, so each test asserts
    // view.frame() itself before using it.
    if (walk::pump([&] { return view.frame() && view.frame()->isVisible(); }, 5000))
        view.frame()->resize(1000, 700);
    return frame;
}

} // namespace

TEST(FrameView, MenusWindowListDropListsAndPlacesOfChildWindows)
{
    rt::adoptCurrentThread();
    ui::QtView view;
    // The view is installed before the frame is created and opened, so that there is a view to
    // show it.
    view.install();
    rt::WindowPtr frame = openBareFrame(view);
    ASSERT_TRUE(view.frame());
    // Qt matches menu letters only in the active window, so the Alt+P below needs the frame
    // active.
    QApplication::setActiveWindow(view.frame());
    QMenuBar *bar = view.frame()->menuBar();

    // the help menu opens with its Alt-letter, and with a click, like the others
    QMenu *help = menuTitled(bar, QStringLiteral("Pomoc"));
    ASSERT_NE(help, nullptr);
    QTest::keyClick(view.frame(), Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(walk::pump([&] { return help->isVisible(); }, 2000)) << "Alt+P opens the help menu";
    help->hide();
    // The menu must be closed again before the click, or the second check would see the first
    // opening.
    walk::pump([] { return false; }, 50);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(help->menuAction()).center());
    EXPECT_TRUE(walk::pump([&] { return help->isVisible(); }, 2000)) << "a click opens the help menu";
    help->hide();

    // the window menu lists the open windows and brings the chosen one forward
    const int a = startTool(QStringLiteral("Pierwsze okno"));
    const int b = startTool(QStringLiteral("Drugie okno"));
    // Each tool opens its window from its own thread, so both are waited for before the list is
    // read.
    ASSERT_TRUE(walk::pump([&] { return view.mdiArea()->subWindowList().size() == 2; }, 5000));
    QMenu *okno = menuTitled(bar, QStringLiteral("Okno"));
    ASSERT_NE(okno, nullptr);
    // Emitting the menu's signal has the list brought up to date without popping the menu up,
    // which would take the keyboard.
    QMetaObject::invokeMethod(okno, "aboutToShow");
    QAction *first = nullptr;
    QStringList listed;
    // Separators may carry the openWindow mark too, so they are left out of the count.
    for (QAction *act : okno->actions())
        if (act->property("openWindow").toBool() && !act->isSeparator()) {
            listed << act->text();
            if (act->text().contains(QStringLiteral("Pierwsze okno")))
                first = act;
        }
    EXPECT_EQ(listed.size(), 2) << listed.join(QLatin1Char(',')).toStdString();
    ASSERT_NE(first, nullptr);
    first->trigger();
    EXPECT_EQ(view.mdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("Pierwsze okno"));

    // a drop list opens with Alt+Down and F4 and closes with Esc; the window stays
    ui::WindowView *tool = viewTitled(view, QStringLiteral("Pierwsze okno"));
    ASSERT_NE(tool, nullptr);
    auto *drop = qobject_cast<QComboBox *>(tool->widgetOf(tool->window()->ctl(QStringLiteral("?D"))));
    ASSERT_NE(drop, nullptr);
    drop->setFocus();
    for (auto [key, mods] : {std::pair{Qt::Key_F4, Qt::NoModifier}, std::pair{Qt::Key_Down, Qt::AltModifier}}) {
        QTest::keyClick(drop, key, mods);
        EXPECT_TRUE(walk::pump([&] { return drop->view()->isVisible(); }, 2000)) << "the list opens";
        // Esc goes to the open list, not to the box, as it would when the user has the list before
        // him.
        QTest::keyClick(drop->view(), Qt::Key_Escape);
        EXPECT_TRUE(walk::pump([&] { return !drop->view()->isVisible(); }, 2000)) << "Esc closes the list";
    }
    // An Esc that leaked to the window would close it only after its thread took the event; this
    // pause gives that time to happen.
    walk::pump([] { return false; }, 100);
    EXPECT_TRUE(tool->window()->isOpen()) << "Esc in the list does not close the window";

    // a child window moved keeps its place in the model; maximised, it stays so
    QWidget *host = tool->host();
    host->move(120, 90);
    ASSERT_TRUE(walk::pump([&] { return tool->window()->geometry().x() > 0 && tool->window()->geometry().y() > 0; }, 2000))
        << "the model knows where the window stands";
    host->showMaximized();
    ASSERT_TRUE(walk::pump([&] { return tool->window()->isMaximized(); }, 2000));
    // A change of the status text makes the window's model differ while it is maximized, and the
    // event wakes its thread. Bringing the view up to date must not put the window back to its
    // normal size.
    tool->window()->setStatusText(1, QStringLiteral("x"));
    rt::post(rt::Event::None, tool->window()->thread());
    walk::pump([] { return false; }, 100);
    EXPECT_TRUE(host->isMaximized()) << "a maximised window stays maximised";

    rt::post(rt::Event::CloseWindow, a);
    rt::post(rt::Event::CloseWindow, b);
    EXPECT_TRUE(walk::pump([&] { return !rt::isAlive(a) && !rt::isAlive(b); }, 5000));
    frame->close();
    // The view is a local of this test, so it must have let go of the frame before it is
    // destroyed.
    walk::pump([&] { return view.frame() == nullptr; }, 3000);
}

TEST(FrameView, AMaximizedChildKeepsTheUsersMargins)
{
    rt::adoptCurrentThread();
    ui::QtView view;
    view.install();
    rt::WindowPtr frame = openBareFrame(view);
    ASSERT_TRUE(view.frame());
    const int t = startTool(QStringLiteral("Okno z marginesami"));
    ASSERT_TRUE(walk::pump([&] { return viewTitled(view, QStringLiteral("Okno z marginesami")) != nullptr; }, 5000));
    ui::WindowView *tool = viewTitled(view, QStringLiteral("Okno z marginesami"));
    QWidget *host = tool->host();
    QWidget *area = view.mdiArea()->viewport();

    // In the margins, own comes first, then width, used left and right, and height, used top and
    // bottom. The expected QMargins list left, top, right and bottom.
    struct Case { rt::MaximizeMargins margins; QMargins expected; };
    const Case cases[] = {
        {{false, 30, 30}, {}},                       // the system's maximizing fills the frame
        {{true, 12, 20}, {12, 20, 12, 20}},
        {{true, 0, 0}, {}},
        {{true, -4, -3}, {-4, -3, -4, -3}},          // reaching past the frame hides the window's borders
    };
    for (const Case &c : cases) {
        rt::setMaximizeMargins(c.margins);
        // Each case starts from the normal state, since the margins are to be applied when the
        // window is maximized.
        host->showNormal();
        walk::pump([&] { return !tool->window()->isMaximized(); }, 2000);
        // Taken afresh in each case, before maximizing, for the comparison at the end of the
        // round.
        const QRect normal = host->geometry();
        host->showMaximized();
        ASSERT_TRUE(walk::pump([&] { return tool->window()->isMaximized(); }, 2000));
        walk::pump([] { return false; }, 50);
        const QString what = QStringLiteral("margins %1,%2 own %3").arg(c.margins.width).arg(c.margins.height).arg(c.margins.own);
        // Own margins give an exact rectangle: in an area of 1000 by 600, 12 and 20 leave 976 by
        // 560 at (12, 20), while -4 and -3 give 1008 by 606 at (-4, -3). The system's maximizing
        // need only cover the area, as its borders may reach outside.
        if (c.margins.own)
            EXPECT_EQ(host->geometry(), area->rect() - c.expected) << what.toStdString();
        else
            EXPECT_TRUE(host->geometry().contains(area->rect())) << what.toStdString();
        EXPECT_TRUE(host->isMaximized()) << what.toStdString();

        // a larger frame: the margins stay
        view.frame()->resize(1100, 760);
        walk::pump([] { return false; }, 50);
        if (c.margins.own) {
            // area->rect() is read again here, so the expected rectangle follows the frame's new
            // size.
            EXPECT_EQ(host->geometry(), area->rect() - c.expected) << what.toStdString() << " after the frame grew";
        }
        // The frame gets its first size back before the window does, so the place is compared in
        // the same area it was recorded in.
        view.frame()->resize(1000, 700);
        walk::pump([] { return false; }, 50);

        // given back its size, the window stands where it stood
        host->showNormal();
        ASSERT_TRUE(walk::pump([&] { return !tool->window()->isMaximized(); }, 2000));
        walk::pump([] { return false; }, 50);
        EXPECT_EQ(host->geometry(), normal) << what.toStdString();
    }
    // maximized by the model (a saved layout, the procedure), it keeps them too
    rt::setMaximizeMargins({true, 15, 9});
    // Here the order comes from the model and the view follows, the reverse of showMaximized(), so
    // the wait is on the host.
    tool->window()->setMaximized(true);
    ASSERT_TRUE(walk::pump([&] { return host->isMaximized(); }, 2000));
    walk::pump([] { return false; }, 50);
    EXPECT_EQ(host->geometry(), area->rect() - QMargins(15, 9, 15, 9));

    // The margins are set for no particular window and would outlast this test, so the default is
    // put back for those that follow.
    rt::setMaximizeMargins({});
    rt::post(rt::Event::CloseWindow, t);
    EXPECT_TRUE(walk::pump([&] { return !rt::isAlive(t); }, 5000));
    frame->close();
    walk::pump([&] { return view.frame() == nullptr; }, 3000);
}
