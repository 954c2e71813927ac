// The ribbon face of the frame as the user sees it: every stop of the Tab key
// shows where it is, however the focus came; the groups of a tab fit a wide
// screen without a scroll bar; a tab the rights left nothing on is greyed.
#include "window_walk.h"

#include "shell/maincommandbars.h"
#include "ui/qt/ribbon/ribbonwidget.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Puts the program's main frame with its ribbon on the screen for each test and checks the live
// widgets. SetUp opens the frame's window, builds the command bars, waits for the ribbon to appear
// and only then looks up the tab bar that the tests share. After a change the tests pump the event
// loop, because layout, painting and greying reach the widgets through it. They judge what a user
// sees: grabbed pictures for the focus, positions for the fit, the enabled state for the rights.
class RibbonView : public ::testing::Test {
protected:
    void SetUp() override
    {
        rt::adoptCurrentThread();
        view.install();
        frame.Open(shell::mainFrameDecl(), QStringLiteral("Main"));
        if (!frame.window->isOpen())
            frame.window->open();
        ASSERT_TRUE(frame.CommandBars->InitPrepare(frame, 0));
        ASSERT_TRUE(walk::pump([&] { return view.frame() && view.frame()->isVisible() && ribbon(); }, 5000));
        frame.MimicRuns = 0;
        frame.CommandBars->ProcessMimics(frame);
        // Whether the groups fit depends on the width, so the frame gets a fixed size instead of
        // the one it opened with.
        view.frame()->resize(1440, 860);
        // hasFocus() is true only in the active window, and the focus test relies on it.
        QApplication::setActiveWindow(view.frame());
        // A condition that never holds makes pump run events for the whole time given.
        walk::pump([] { return false; }, 300);
        tabs = ribbon()->findChild<QTabBar *>();
        ASSERT_NE(tabs, nullptr);
    }
    void TearDown() override
    {
        frame.CommandBars->Kill();
        frame.window->close();
        // Waits until the view has let go of its frame, before the members are destroyed.
        walk::pump([&] { return view.frame() == nullptr; }, 3000);
    }
    ui::RibbonWidget *ribbon() const { return view.frame() ? view.frame()->findChild<ui::RibbonWidget *>() : nullptr; }
    int tabIndex(const QString &caption) const
    {
        // A caption may carry an & for its shortcut letter, so "&Start" is found as "Start"; a
        // caption that is not there gives -1.
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i).remove(QLatin1Char('&')) == caption)
                return i;
        return -1;
    }
    QScrollArea *currentPage() const
    {
        for (QScrollArea *s : ribbon()->findChildren<QScrollArea *>())
            if (s->isVisible())
                return s;
        return nullptr;
    }
    /** The ribbon's stops of the Tab key on the tab shown, in the order Tab takes them. */
    std::vector<QWidget *> tabStops() const
    {
        std::vector<QWidget *> out;
        QWidget *w = ribbon();
        // The focus chain is a ring through the whole window, so coming back to the ribbon ends
        // the walk; guard ends it if that never happens.
        for (int guard = 0; guard < 2000; ++guard) {
            w = w->nextInFocusChain();
            if (w == ribbon())
                break;
            if (ribbon()->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                out.push_back(w);
        }
        return out;
    }

    walk::Workplace workplace;
    ui::QtView view;
    shell::MainFrame frame;
    QTabBar *tabs = nullptr;
};

QString nameOf(QWidget *w)
{
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName());
}

} // namespace

TEST_F(RibbonView, EveryTabStopShowsItsFocusHoweverTheFocusCame)
{
    QWidget *elsewhere = view.mdiArea();
    int stops = 0;
    for (int tab = 0; tab < tabs->count(); ++tab) {
        if (!tabs->isTabVisible(tab) || !tabs->isTabEnabled(tab))
            continue;
        tabs->setCurrentIndex(tab);
        walk::pump([] { return false; }, 50);
        for (QWidget *w : tabStops()) {
            ++stops;
            // Each picture needs a known start: the focus is parked on the MDI area, the widget is
            // grabbed without it, then with it after a mouse reason and after a Tab reason.
            elsewhere->setFocus(Qt::MouseFocusReason);
            walk::pump([] { return false; }, 10);
            const QImage unfocused = w->grab().toImage();
            w->setFocus(Qt::MouseFocusReason);
            walk::pump([] { return false; }, 10);
            ASSERT_TRUE(w->hasFocus()) << nameOf(w).toStdString();
            const QImage byMouse = w->grab().toImage();
            elsewhere->setFocus(Qt::MouseFocusReason);
            w->setFocus(Qt::TabFocusReason);
            walk::pump([] { return false; }, 10);
            const QImage byKey = w->grab().toImage();
            EXPECT_NE(byMouse, unfocused) << nameOf(w).toStdString() << " shows no focus after a click";
            EXPECT_EQ(byKey, byMouse) << nameOf(w).toStdString() << " shows its focus by how it came";
        }
    }
    // Shows that the loops really met stops and did not pass on empty tabs.
    EXPECT_GT(stops, 40) << "the tab bar, the application button and the buttons of every tab";
}

TEST_F(RibbonView, EveryGroupFitsAWideScreenWithoutAScrollBar)
{
    for (int tab = 0; tab < tabs->count(); ++tab) {
        if (!tabs->isTabVisible(tab))
            continue;
        tabs->setCurrentIndex(tab);
        walk::pump([] { return false; }, 100);
        QScrollArea *page = currentPage();
        ASSERT_NE(page, nullptr);
        const QString caption = tabs->tabText(tab);
        EXPECT_FALSE(page->horizontalScrollBar()->isVisible()) << caption.toStdString();
        for (QWidget *group : page->widget()->findChildren<QFrame *>(Qt::FindDirectChildrenOnly)) {
            if (!group->isVisible())
                continue;
            // right() is the last pixel inside, left + width - 1: a group that starts at 0 and is
            // 100 wide ends at 99.
            EXPECT_LE(group->geometry().right(), page->viewport()->width()) << caption.toStdString();
            // no caption cut: every button as wide as it asks to be
            for (QToolButton *b : group->findChildren<QToolButton *>()) {
                if (b->isVisible())
                    EXPECT_GE(b->width(), b->sizeHint().width()) << caption.toStdString() << " " << b->objectName().toStdString();
            }
        }
    }
    // the ledger's tab, which did not fit before, reduces groups rather than scrolling
    tabs->setCurrentIndex(tabIndex(QStringLiteral("Księga główna")));
    walk::pump([] { return false; }, 100);
    ASSERT_NE(currentPage(), nullptr);
    EXPECT_FALSE(currentPage()->horizontalScrollBar()->isVisible());
}

TEST_F(RibbonView, ATabWithoutRightsIsGreyed)
{
    const int ledger = tabIndex(QStringLiteral("Księga główna"));
    ASSERT_GE(ledger, 0);
    EXPECT_TRUE(tabs->isTabEnabled(ledger));
    // The window's control is disabled, not the tab itself; MirrorAfterRights then carries that
    // state over to the ribbon.
    frame.window->setDisabled(frame.ctl(QStringLiteral("?4")), true);
    frame.CommandBars->MirrorAfterRights(frame);
    EXPECT_TRUE(walk::pump([&] { return !tabs->isTabEnabled(ledger); }, 2000)) << "the ledger's tab is greyed";
    // Another tab still enabled shows that the greying did not take the whole ribbon.
    EXPECT_TRUE(tabs->isTabEnabled(tabIndex(QStringLiteral("Start"))));
    frame.window->setDisabled(frame.ctl(QStringLiteral("?4")), false);
    frame.CommandBars->MirrorAfterRights(frame);
    EXPECT_TRUE(walk::pump([&] { return tabs->isTabEnabled(ledger); }, 2000)) << "given back with the rights";
}
