// A window is shown as the kind its declaration gives: a ribbon at the top of
// the frame, a pop-up menu at the pointer, any other as a window; the name of
// its procedure has no say in it.
#include "window_walk.h"

#include "ui/qt/ribbon/ribbonwidget.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each case declares a small window with one button, opens it on the real frame and asks three
// questions: does a ribbon show it, is a pop-up menu active, does the view hold a window for it.
// Exactly one answer must be yes, so a window shown in two ways fails as surely as one shown in
// the wrong way.
enum class Shown { AsWindow, AsRibbon, AsMenu };

// Compares the ribbon's model with this very window, so another ribbon in the frame does not
// count.
bool ribbonOf(ui::QtView &view, const rt::WindowPtr &w)
{
    for (auto *r : view.frame()->findChildren<ui::RibbonWidget *>())
        if (r->model() == w)
            return true;
    return false;
}

} // namespace

TEST(WindowKind, TheViewShowsAWindowAsTheKindItDeclaresWhateverItsProcedureIsCalled)
{
    walk::OnScreen screen;
    struct Case { rt::WindowKind kind; const char *procedure; Shown shown; };
    const Case cases[] = {
        {rt::WindowKind::Ribbon, "Wstazka_testowa", Shown::AsRibbon},
        {rt::WindowKind::PopupMenu, "Menu_testowe", Shown::AsMenu},
        {rt::WindowKind::Window, "MainCommandBars", Shown::AsWindow},
        {rt::WindowKind::Window, "POPUP", Shown::AsWindow},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.procedure);
        rt::WindowDecl d;
        d.kind = c.kind;
        d.title = QStringLiteral("Okno testowe");
        d.width = 120;
        d.height = 40;
        rt::ControlDecl b;
        b.id = QStringLiteral("?POPUP1");
        b.type = rt::Ctl::Button;
        b.text = QStringLiteral("Pierwsza pozycja");
        d.controls.push_back(b);
        rt::WindowPtr w = rt::Window::create(d, QString::fromLatin1(c.procedure));
        w->open();
        // Waits for whichever kind comes first, not for the expected one: a wrong kind then ends
        // the wait at once and is named by the expectations below.
        walk::pump([&] {
            return screen.view.viewOf(w) || ribbonOf(screen.view, w) || QApplication::activePopupWidget();
        }, 3000);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        EXPECT_EQ(c.shown == Shown::AsRibbon, ribbonOf(screen.view, w)) << "as a ribbon";
        EXPECT_EQ(c.shown == Shown::AsMenu, menu != nullptr) << "as a pop-up menu";
        EXPECT_EQ(c.shown == Shown::AsWindow, screen.view.viewOf(w) != nullptr) << "as a window";
        if (menu) {
            ASSERT_EQ(menu->actions().size(), 1);
            EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("Pierwsza pozycja"));
            QTest::keyClick(menu, Qt::Key_Escape);
        }
        w->close();
        // The active pop-up belongs to the whole application, so a menu still open here would
        // count as shown for the next case.
        walk::pump([&] { return !screen.view.viewOf(w) && !ribbonOf(screen.view, w) && !QApplication::activePopupWidget(); }, 3000);
    }
}
