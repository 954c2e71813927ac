/*
 * Checks which control has the keyboard when a window opens and after another sheet page comes
 * forward, and also the F10 key, a window run twice and a control state kept past its window. The
 * fixture tests register a procedure that runs a window, start it, wait for the window by name and
 * let it settle before they look at it. They then close it and wait for its end, so that no window
 * is left for the next step. The last test starts no procedure and works on a window it creates
 * itself.
 */
#include "fixture.h"

#include "runtime/toolkit.h"

using namespace testsupport;

// Every window opens with a control that has the keyboard, and a page that
// comes forward takes it when the focus stood on a page now behind.
namespace {

struct OpeningCase {
    const char *name;
    std::vector<rt::ControlDecl> controls;
    const char *focused;
};

// Takes the declaration by value and hands back the changed copy, so that a call can stand inside
// the brace list of a window's controls.
rt::ControlDecl on(rt::ControlDecl c, const char *parent)
{
    c.parent = QString::fromLatin1(parent);
    return c;
}

rt::ControlDecl hiddenOne(rt::ControlDecl c)
{
    c.hidden = true;
    return c;
}

// The procedure runs after this function has returned, so it holds its own copies of the name and
// the controls. "?Cancel" is added behind the given controls because a button can take the focus
// too: put first, it would win in a window that has only buttons.
void registerWindow(const QString &name, std::vector<rt::ControlDecl> controls)
{
    rt::procedures::add(name, [name, controls](const QString &, const QString &, const QString &) {
        rt::WindowDecl d = rt::windowDecl(name, 200, 100);
        d.controls = controls;
        d.controls.push_back(rt::control(QStringLiteral("?Cancel"), rt::Ctl::Button, QStringLiteral("Anuluj")));
        rt::StandardWindow w(rt::frameOptions(name, QStringLiteral("?Cancel")), d);
        w.Run();
    });
}

} // namespace

TEST_F(RuntimeTest, AWindowOpensWithItsFirstFieldFocused)
{
    using rt::control;
    using rt::Ctl;
    // Texts, prompts, the sheet and its tabs are passed over, and so is a hidden entry: "?LISTA"
    // gets the focus although "?UKRYTE" is declared before it. A button takes it when there is no
    // field, and on a sheet the field of the front page does.
    const OpeningCase cases[] = {
        {"NaglowekPierwszy",
         {control("?NAGLOWEK", Ctl::String, "Nagłówek"), control("?P1", Ctl::Prompt, "&Nazwa"), control("?NAZWA", Ctl::Entry)},
         "?NAZWA"},
        {"UkryteWejscie", {hiddenOne(control("?UKRYTE", Ctl::Entry)), control("?LISTA", Ctl::List)}, "?LISTA"},
        {"TylkoPrzyciski", {control("?OPIS", Ctl::String, "Opis"), control("?WYKONAJ", Ctl::Button, "Wykonaj")}, "?WYKONAJ"},
        {"StronyArkusza",
         {control("?SHEET", Ctl::Sheet), control("?TAB1", Ctl::Tab, "Jeden", "?SHEET"),
          on(control("?OPIS1", Ctl::String, "Opis"), "?TAB1"), on(control("?POLE1", Ctl::Entry), "?TAB1"),
          control("?TAB2", Ctl::Tab, "Dwa", "?SHEET"), on(control("?POLE2", Ctl::Entry), "?TAB2")},
         "?POLE1"},
    };
    for (const OpeningCase &c : cases) {
        registerWindow(QString::fromLatin1(c.name), c.controls);
        const int t = d.start(c.name);
        auto w = d.waitWindow(c.name);
        ASSERT_TRUE(w) << c.name;
        d.settle(w);
        EXPECT_EQ(w->idOf(w->focus()), QString::fromLatin1(c.focused)) << c.name;
        // The event ends the window's run and with it the thread; waiting for that end keeps one
        // case's window out of the next.
        rt::post(rt::Event::CloseWindow, t);
        ASSERT_TRUE(d.waitThreadEnded(t));
    }
}

TEST_F(RuntimeTest, APageThatComesForwardTakesTheFocusFromThePageBehind)
{
    using rt::control;
    using rt::Ctl;
    registerWindow(QStringLiteral("Arkusz"),
                   {control("?SHEET", Ctl::Sheet), control("?TAB1", Ctl::Tab, "Jeden", "?SHEET"),
                    on(control("?POLE1", Ctl::Entry), "?TAB1"), control("?TAB2", Ctl::Tab, "Dwa", "?SHEET"),
                    on(control("?OPIS2", Ctl::String, "Opis"), "?TAB2"), on(control("?POLE2", Ctl::Entry), "?TAB2")});
    const int t = d.start("Arkusz");
    auto w = d.waitWindow("Arkusz");
    d.settle(w);
    ASSERT_EQ(w->idOf(w->focus()), QStringLiteral("?POLE1"));
    d.showTab(w, "?SHEET", 2);
    d.settle(w);
    // "?OPIS2" is the first control of the second page but only a text, so the focus goes on to
    // the entry behind it.
    EXPECT_EQ(w->idOf(w->focus()), QStringLiteral("?POLE2"));
    rt::post(rt::Event::CloseWindow, t);
    ASSERT_TRUE(d.waitThreadEnded(t));
}

TEST_F(RuntimeTest, FTenInAWindowOfItsOwnThreadLeavesTheFramesMenuShut)
{
    registerTool("Okno", {});
    d.start("Okno");
    auto w = d.waitWindow("Okno");
    d.key(w, rt::Key::F10);
    d.settle(w);
    EXPECT_EQ(view.menuOpened(), 0);
    d.press(w, "?Cancel");
    d.waitClosed(w);
}

// The window takes its declaration over when it opens: the same window run
// once more still opens with every control it declares.
TEST_F(RuntimeTest, AWindowRunAgainOpensWithAllItsControls)
{
    using rt::control;
    using rt::Ctl;
    const QString name = QStringLiteral("DwaRazy");
    rt::procedures::add(name, [name](const QString &, const QString &, const QString &) {
        rt::WindowDecl d = rt::windowDecl(name, 200, 100);
        d.controls = {control("?NAZWA", Ctl::Entry), control("?Cancel", Ctl::Button, "Anuluj")};
        rt::StandardWindow w(rt::frameOptions(name, QStringLiteral("?Cancel")), d);
        w.Run();
        w.Run();
    });
    const int t = d.start(name);
    quint64 first = 0;
    for (int run = 1; run <= 2; ++run) {
        auto w = d.waitWindow(name);
        ASSERT_TRUE(w) << run;
        // Both runs open a window of the same name, so the serial is what proves that the wait
        // found the second one and not the one just closed.
        if (run == 2)
            ASSERT_NE(w->serial(), first);
        first = w->serial();
        d.settle(w);
        EXPECT_EQ(w->decl().controls.size(), 2u) << run;
        EXPECT_NE(w->ctl("?NAZWA"), 0) << run;
        EXPECT_EQ(w->idOf(w->focus()), QStringLiteral("?NAZWA")) << run;
        d.press(w, "?Cancel");
        d.settle(w);
    }
    ASSERT_TRUE(d.waitThreadEnded(t));
}

// A state handed out (to a view, to a test) keeps reading its control's
// declaration after its window has gone: the declaration is shared with it.
TEST(WindowState, AStateCopiedOutlivesItsWindow)
{
    rt::WindowDecl d = rt::windowDecl(QStringLiteral("Kopia"), 100, 50);
    d.controls = {rt::control("?NAZWA", rt::Ctl::Entry), rt::control("?OK", rt::Ctl::Button, "&OK")};
    auto w = rt::Window::create(d, QStringLiteral("Kopia"));
    const rt::ControlState kept = w->state(w->ctl("?OK"));
    // The window has two controls and none numbered 99; asking for it gives a state with an empty
    // id.
    const rt::ControlState none = w->state(99);
    // Drops the test's hold on the window before the copies are read; a state that merely pointed
    // into the window would be left dangling here.
    w.reset();
    EXPECT_EQ(kept.decl.id, QStringLiteral("?OK"));
    EXPECT_EQ(kept.decl.type, rt::Ctl::Button);
    EXPECT_EQ(kept.decl.text, QStringLiteral("&OK"));
    EXPECT_TRUE(none.decl.id.isEmpty());
}
