// What a window tells its views when a procedure sets a control's state.
#include "runtime/toolkit.h"
#include "support/changerecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

TEST(ChangeNotice, AStateSetAsItStandsTellsTheViewsNothingAndAChangedOneTellsThem)
{
    rt::WindowDecl d = rt::windowDecl(QStringLiteral("Okno"), 100, 50);
    d.controls = {rt::control("?Pole", rt::Ctl::Entry, QStringLiteral("Nazwa"))};
    auto w = rt::Window::create(d, QStringLiteral("Okno"));
    const int c = w->ctl(QStringLiteral("?Pole"));
    ChangeRecorder recorder;
    // The observer is set for the class and not for one window, so the one found here is put back
    // at the end; otherwise later windows would report to a recorder that no longer exists.
    rt::WindowObserver *before = rt::Window::observer();
    rt::Window::setObserver(&recorder);
    w->open();
    struct Case {
        const char *what;
        std::function<void(bool anew)> set;   // sets the state anew, or as it stands
    };
    // Each setter reads the present value when it is called, so a new state differs every time:
    // the flags flip, and the text goes from "Nazwa" to "Nazwax" and then "Nazwaxx".
    const Case cases[] = {
        {"disabled", [&](bool anew) { w->setDisabled(c, anew ? !w->disabled(c) : w->disabled(c)); }},
        {"hidden", [&](bool anew) { w->setHidden(c, anew ? !w->hidden(c) : w->hidden(c)); }},
        {"text", [&](bool anew) { w->setText(c, anew ? w->text(c) + QLatin1Char('x') : w->text(c)); }},
        {"status", [&](bool anew) { w->setStatusText(1, anew ? w->statusText(1) + QLatin1Char('x') : w->statusText(1)); }},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // Emptied for each case, so that the counts 0, 1 and 2 leave out what open() or the case
        // before reported.
        recorder.changes.clear();
        k.set(false);
        EXPECT_TRUE(recorder.changes.empty());
        k.set(true);
        EXPECT_EQ(recorder.changes.size(), 1u);
        k.set(true);   // set back: a change again
        EXPECT_EQ(recorder.changes.size(), 2u);
    }
    // the state itself is what was set last
    w->setDisabled(c, true);
    w->setDisabled(c, true);
    EXPECT_TRUE(w->disabled(c));
    w->close();
    rt::Window::setObserver(before);
}

TEST(AlertSlots, ASlotHoldsTheKeySetLastAndAnEmptiedOneAlertsNothing)
{
    rt::WindowDecl d = rt::windowDecl(QStringLiteral("Okno"), 100, 50);
    d.controls = {rt::control("?Pole", rt::Ctl::Entry)};
    auto w = rt::Window::create(d, QStringLiteral("Okno"));
    const int c = w->ctl(QStringLiteral("?Pole"));
    w->alert(c, 3, rt::Key::F2);
    w->alert(c, 255, rt::Key::F4);
    // Slot 256 is dropped and not wrapped round to a valid one, so F5 alerts nowhere.
    w->alert(c, 256, rt::Key::F5);   // no such slot
    EXPECT_EQ(w->alertSlot(c, 3), rt::Key::F2);
    EXPECT_EQ(w->alertSlot(c, 255), rt::Key::F4);
    EXPECT_EQ(w->alertSlot(c, 256), 0);
    EXPECT_FALSE(w->alerts(c, rt::Key::F5));
    // A slot holds one key, and no other slot holds F2, so F2 stops alerting as soon as F3 takes
    // slot 3.
    w->alert(c, 3, rt::Key::F3);   // the slot's key replaced
    EXPECT_FALSE(w->alerts(c, rt::Key::F2));
    EXPECT_TRUE(w->alerts(c, rt::Key::F3));
    w->alert(c, 3, 0);   // emptied
    EXPECT_EQ(w->alertSlot(c, 3), 0);
    EXPECT_FALSE(w->alerts(c, rt::Key::F3));
    // 0 is what an empty slot reads as, yet asking for key 0 must not match the empty slots.
    EXPECT_FALSE(w->alerts(c, 0));
    EXPECT_TRUE(w->alerts(c, rt::Key::F4));
}
