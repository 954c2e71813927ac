/*
 * Lets Enter and the arrow keys walk the focus through a window's controls, with exceptions and
 * custom tab steps held in two lists. Init is to run once both lists are filled, since it
 * registers key alerts from what they hold at that moment. The keys then come back as alert events
 * to TakeEvent, which passes a substitute key to the window or selects a control directly, and
 * returns false for what it leaves alone.
 */
#include "fieldnavigator.h"

#include "events.h"
#include "windowmanager.h"

#include <algorithm>

namespace rt {

void FieldNavigatorClass::AddExcludedControl(int control)
{
    if (control <= 0 || isExcluded(control))
        return;
    // The insertion point keeps the list ascending: 5 added to 3 and 8 goes in before 8.
    auto pos = std::lower_bound(EXCLUDEDCONTROL.begin(), EXCLUDEDCONTROL.end(), control,
                                [](const CT &a, int b) { return a.CT < b; });
    EXCLUDEDCONTROL.insert(pos, CT{static_cast<unsigned short>(control)});
}

bool FieldNavigatorClass::isExcluded(int control) const
{
    return std::any_of(EXCLUDEDCONTROL.begin(), EXCLUDEDCONTROL.end(), [&](const CT &c) { return c.CT == control; });
}

void FieldNavigatorClass::Init(WindowManager &wm, bool flag)
{
    auto &w = wm.window;
    if (!w)
        return;
    // A first control of 0 ends the loop before it starts.
    for (int c = w->firstControl(); c && c <= w->lastControl(); ++c) {
        if (isExcluded(c))
            continue;
        switch (w->typeOf(c)) {
        case Ctl::Text: case Ctl::Rtf: case Ctl::Spin:
            w->alert(c, 254, Key::Enter);
            break;
        case Ctl::Entry:
            w->alert(c, 253, Key::Down);
            w->alert(c, 254, Key::Enter);
            w->alert(c, 255, Key::Up);
            break;
        case Ctl::Combo: case Ctl::DropCombo:
            w->alert(c, 255, Key::Enter);
            break;
        case Ctl::List: case Ctl::DropList:
            w->alert(c, 253, Key::Enter);
            // With flag set, a list gets no alert for Left and Right here, so they do not become
            // focus moves.
            if (!flag) {
                w->alert(c, 254, Key::Right);
                w->alert(c, 255, Key::Left);
            }
            break;
        case Ctl::Button:
            w->alert(c, 252, Key::Up);
            w->alert(c, 253, Key::Down);
            w->alert(c, 254, Key::Right);
            w->alert(c, 255, Key::Left);
            break;
        case Ctl::Radio:
            w->alert(c, 251, Key::Enter);
            break;
        case Ctl::Check:
            w->alert(c, 251, Key::Enter);
            w->alert(c, 252, Key::Up);
            w->alert(c, 253, Key::Down);
            w->alert(c, 254, Key::Right);
            w->alert(c, 255, Key::Left);
            break;
        default:
            break;
        }
    }
    // A pair needs an alert at both ends: for 4 to 9, Tab is caught on 4 and Shift+Tab on 9.
    for (int c = w->firstControl(); c && c <= w->lastControl(); ++c)
        for (const auto &p : NEXTTABSTOPCONTROLQ)
            if (p.CT == c) {
                w->alert(c, 249, Key::Tab);
                w->alert(int(p.NEXTCT), 250, Key::ShiftTab);
            }
    // Stays false if there was no window, and TakeEvent then declines every event.
    INITED = true;
}

bool FieldNavigatorClass::TakeEvent(WindowManager &wm)
{
    auto &w = wm.window;
    if (!INITED || !w)
        return false;
    const int focus = w->focus();
    if (focus == 0 || wm.event() != Event::AlertKey || isExcluded(focus))
        return false;
    switch (wm.keyCode()) {
    case Key::Enter: {
        const Ctl t = w->typeOf(focus);
        if (t == Ctl::Text || t == Ctl::Rtf) {
            PressKey(wm, Key::ShiftEnter);
            PressKey(wm, Key::ShiftShift);
        } else {
            PressKey(wm, Key::Tab);
        }
        return true;
    }
    case Key::Up:
    case Key::Left:
        PressKey(wm, Key::ShiftTab);
        return true;
    case Key::Down:
    case Key::Right:
        PressKey(wm, Key::Tab);
        return true;
    case Key::ShiftTab: {
        // The pairs are read backwards here: with 4 to 9, focus on 9 goes to 4. If several pairs
        // lead to the same control, the first in the list wins; without one, the window's own
        // previous tab stop is taken.
        for (const auto &p : NEXTTABSTOPCONTROLQ)
            if (p.NEXTCT == focus) {
                wm.select(int(p.CT));
                return true;
            }
        wm.select(w->nextTabStop(focus, false));
        return true;
    }
    case Key::Tab: {
        for (const auto &p : NEXTTABSTOPCONTROLQ)
            if (p.CT == focus) {
                wm.select(int(p.NEXTCT));
                return true;
            }
        wm.select(w->nextTabStop(focus, true));
        return true;
    }
    default:
        return false;
    }
}

void FieldNavigatorClass::PressKey(WindowManager &wm, int keyCode)
{
    // Shift+Tab reaches the window as one key here; the original synthesised
    // it as four system key events.
    wm.pressKey(keyCode);
}

} // namespace rt
