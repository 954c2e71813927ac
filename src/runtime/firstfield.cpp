/*
 * Picks the control that should receive a window's focus, and moves the focus there only when it
 * is lost. One pass over the controls skips what cannot be focused, reached or found under the
 * given parent, and ends at the first editable one.
 */
#include "firstfield.h"

namespace rt {
namespace {

bool lies(const Window &w, int control, const QString &within)
{
    if (within.isEmpty())
        return true;
    QString parent = w.state(control).decl.parent;
    // The climb stops at a parent name that resolves to no control, and after 32 levels, so
    // parents that form a loop cannot hang it.
    for (int guard = 0; !parent.isEmpty() && guard < 32; ++guard) {
        if (parent.compare(within, Qt::CaseInsensitive) == 0)
            return true;
        const int p = w.ctl(parent);
        if (!p)
            break;
        parent = w.state(p).decl.parent;
    }
    return false;
}

bool typedInto(Ctl t)
{
    switch (t) {
    case Ctl::Entry: case Ctl::Text: case Ctl::Rtf: case Ctl::Spin: case Ctl::Combo: case Ctl::DropCombo:
    case Ctl::DropList: case Ctl::List: case Ctl::Check: case Ctl::Radio:
        return true;
    default:
        return false;
    }
}

// The keyboard comes into an option on the radio chosen, never on another
// one that an arrow would then leave without choosing anything.
int chosenOfItsOption(const Window &w, int radio)
{
    const int option = w.optionOf(radio);
    const int chosen = option ? w.chosenRadioControl(option) : 0;
    return chosen && w.canFocus(chosen) && w.reachable(chosen) ? chosen : radio;
}

} // namespace

int firstField(const Window &w, const QString &within)
{
    int fallback = 0;
    for (int c : w.controls()) {
        if (c <= 0 || !w.canFocus(c) || !w.reachable(c) || !lies(w, c, within))
            continue;
        const ControlState st = w.state(c);
        // With radios 5, 6 and 7 in one option and 6 chosen, meeting 5 yields 6, unless 6 cannot
        // take the focus.
        if (st.decl.type == Ctl::Radio)
            c = chosenOfItsOption(w, c);
        if (typedInto(st.decl.type) && !st.readOnly)
            return c;
        if (!fallback)
            fallback = c;
    }
    return fallback;
}

void focusFirstFieldIfLost(Window &w, const QString &within)
{
    const int f = w.focus();
    if (f && w.canFocus(f) && w.reachable(f))
        return;
    if (const int first = firstField(w, within))
        w.setFocus(first);
}

} // namespace rt
