// Where the keyboard goes when the window that had it goes, and a dialog that
// a window manager maps late: the one that takes it is the one the user
// expects, not the one that happened to have it last.
#include "window_walk.h"
#include "keyboard_checks.h"

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

// Qt's window-system interface, through which a window manager's choice of
// who has the keyboard reaches the program. Its header is not installed with
// Qt's public ones; the one entry is declared here as Qt's platform plugins
// call it.
class QWindowSystemInterface {
public:
    struct SynchronousDelivery {};
    template <typename Delivery>
    static void handleWindowActivated(QWindow *window, Qt::FocusReason reason);
};

// A opens B; the user goes to C and back to B; B closes: A takes the keyboard.
// C had it last before B, but it was not C that B was opened for.
TEST(KeyboardHandover, AClosingWindowGivesTheKeyboardToItsOpenerNotToTheWindowUsedInBetween)
{
    walk::OnScreen screen;
    ui::WindowView *groups = screen.open(QStringLiteral("Grupy"));
    ASSERT_NE(groups, nullptr);
    ASSERT_TRUE(walk::pump([&] { return hasKeyboard(groups); }, 3000)) << where();
    walk::press(groups, "?B_DEFINICJE");
    ui::WindowView *opened = walk::shownView(QStringLiteral("Def_GR_UZ"));
    ASSERT_NE(opened, nullptr);
    ASSERT_TRUE(walk::pump([&] { return hasKeyboard(opened); }, 3000)) << "Def_GR_UZ opens without the keyboard; " << where();
    auto *openedSub = qobject_cast<QMdiSubWindow *>(opened->host());
    ASSERT_NE(openedSub, nullptr) << "the case is about a child of the frame, which has no dialog owner to go back to";

    ui::WindowView *other = screen.open(QStringLiteral("Firma"));
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(qobject_cast<QMdiSubWindow *>(other->host()));
    ASSERT_TRUE(walk::pump([&] { return hasKeyboard(other); }, 3000)) << "Firma opens without the keyboard; " << where();

    // the user comes back to the definitions (a click on the child) and leaves them with Esc
    screen.view.mdiArea()->setActiveSubWindow(openedSub);
    ASSERT_TRUE(walk::pump([&] { return hasKeyboard(opened); }, 3000)) << where();
    const rt::WindowPtr w = opened->window();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(walk::pump([&] { return !w->isOpen(); }, 3000)) << "Def_GR_UZ is not closed by Esc";
    EXPECT_TRUE(walk::pump([&] { return hasKeyboard(groups); }, 2000))
        << "the groups tree that opened the definitions does not have the keyboard; " << where();
    EXPECT_FALSE(hasKeyboard(other)) << "the keyboard went to the window used in between";
}

// A window manager that maps a dialog anew leaves the keyboard nowhere; the
// dialog takes it when it is exposed again, without the user's click.
TEST(KeyboardHandover, ADialogMappedLateTakesTheKeyboardWhenItIsExposed)
{
    walk::OnScreen screen;
    ui::WindowView *v = screen.open(QStringLiteral("Up_Firma"), QStringLiteral("1"));
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(qobject_cast<QDialog *>(v->host())) << "the case is about a dialog, a window of its own on the desktop";
    ASSERT_TRUE(walk::pump([&] { return hasKeyboard(v); }, 3000)) << where();
    QWidget *had = QApplication::focusWidget();
    QWindow *window = v->host()->windowHandle();
    ASSERT_NE(window, nullptr);

    // the window manager takes the dialog off the screen and maps it anew; as
    // it maps it, it gives the keyboard to no one. It does so once, as it maps
    // it: the window placed afterwards is exposed again, and a desktop that
    // took the keyboard away at each of those would leave it nowhere for good
    struct MapsWithoutKeyboard : QObject {
        int exposes = 0;
        bool eventFilter(QObject *watched, QEvent *e) override
        {
            if (e->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed() && exposes++ == 0)
                QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(nullptr, Qt::OtherFocusReason);
            return false;
        }
    } desktop;
    window->installEventFilter(&desktop);
    v->host()->hide();
    walk::pump([] { return false; }, 100);
    v->host()->show();
    walk::pump([&] { return desktop.exposes > 0; }, 2000);
    window->removeEventFilter(&desktop);
    EXPECT_TRUE(walk::pump([&] { return hasKeyboard(v) && QApplication::focusWidget() == had; }, 2000))
        << "the dialog exposed again does not take the keyboard; " << where();
}
