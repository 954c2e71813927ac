/*
 * Turns what the user does to a window into an Action, a list of event messages. The builders read
 * the window's state, settle what they can at once and leave the model change to a closure, which
 * `event` wraps into the message; `post` then hands the list to the window's thread, where the
 * closures run. `accepted` and `spinRange` decide which value an entry keeps, and typing and
 * stepping share those limits. The last two functions translate between characters and key codes
 * through a pair of parallel tables.
 */
#include "input.h"

#include "firstfield.h"

#include "events.h"
#include "picture.h"

#include <algorithm>

namespace rt::input {

namespace {

// The closure keeps its own copy of the window pointer and asks isOpen only when it runs, since
// the window may close while the message waits. A closed window skips the change, but the message
// itself is not withdrawn.
EventMsg event(const WindowPtr &w, int e, int control, std::function<void(Window &)> change = {})
{
    EventMsg m;
    m.event = e;
    m.control = control;
    m.window = w->serial();
    if (change) {
        // the model is changed only by its own thread, just before the event
        m.apply = [w, change = std::move(change)] {
            if (w->isOpen())
                change(*w);
        };
    }
    return m;
}

// The types whose choice is also their value: for these `choose` stores the item and adds an
// Accepted event, while a plain list gets the selection alone.
bool isDrop(Ctl t) { return t == Ctl::DropList || t == Ctl::DropCombo || t == Ctl::Combo || t == Ctl::Option; }

} // namespace

Action press(const WindowPtr &w, int c)
{
    const Ctl t = w->typeOf(c);
    // The old value is read inside the change, not here, so two presses queued together turn the
    // box over twice: 0 to 1 and back to 0.
    if (t == Ctl::Check)
        return {event(w, Event::Accepted, c, [c](Window &win) { win.setValue(c, win.value(c).toInt() ? 0 : 1); })};
    if (t == Ctl::Radio)
        return {event(w, Event::Accepted, c, [c](Window &win) {
            win.setFocus(c);
            win.setValue(c, 1);
        })};
    // The focus moves before Accepted is handled. A control that cannot take it leaves the focus
    // where it is and only sends the event.
    if (c > 0 && w->canFocus(c))
        return {event(w, Event::Accepted, c, [c](Window &win) { win.setFocus(c); })};
    return {event(w, Event::Accepted, c)};
}

Action tick(const WindowPtr &w, int c, bool on)
{
    // Sets the given state instead of turning the box over as `press` does, so the same tick sent
    // twice leaves the same value.
    return {event(w, Event::Accepted, c, [c, on](Window &win) { win.setValue(c, on ? 1 : 0); })};
}

QVariant accepted(const ControlState &st, const QVariant &typed)
{
    const Picture pic = Picture::parse(st.decl.picture);
    // Only text is read through the picture; a value of another type is kept as it came.
    if (typed.typeId() != QMetaType::QString)
        return typed;
    const QString text = typed.toString();
    switch (pic.kind) {
    case Picture::Text:
        return pic.fitted(text);
    case Picture::Date: {
        const QDate d = pic.parseDate(text);
        // Text that is no valid date stays as typed, so the user's entry is not lost.
        if (!d.isValid())
            return text;
        // a procedure that keeps its dates as day numbers gets one back
        const int kept = st.value.typeId();
        if (kept == QMetaType::Int || kept == QMetaType::LongLong || kept == QMetaType::Long)
            return qlonglong(toDayNumber(d));
        return pic.dateText(d);
    }
    case Picture::Number: {
        // only a number typed in its shown form is turned into the model's form
        const QVariant number = text.contains(QChar(0x00A0)) || text.contains(QLatin1Char(' ')) || text.contains(QLatin1Char(','))
                                    ? pic.parseNumber(text)
                                    : QVariant(text);
        // Other controls get no range check: "1 234,50" has gone through parseNumber, while "12"
        // or "abc" is still the text that was typed.
        if (st.decl.type != Ctl::Spin)
            return number;
        bool ok = false;
        const double v = number.toString().trimmed().toDouble(&ok);
        const auto [low, high] = spinRange(st);
        // Both ends belong to the range. With a picture two digits wide, no minus and no other
        // bounds, "99" is kept, while "100" or unreadable text gives back the old value.
        return ok && v >= double(low) && v <= double(high) ? number : st.value;
    }
    case Picture::None:
        break;
    }
    return text;
}

std::pair<qlonglong, qlonglong> spinRange(const ControlState &st)
{
    const Picture pic = Picture::parse(st.decl.picture);
    qlonglong top = 999999999;
    // Builds the greatest number of that many digits: width 3 goes 9, 99, 999. A width of 0, or of
    // 10 and more, keeps the nine-digit default.
    if (pic.width > 0 && pic.width < 10) {
        top = 9;
        for (int i = 1; i < pic.width; ++i)
            top = top * 10 + 9;
    }
    qlonglong low = pic.negative ? -top : 0, high = top;
    // A bound can only narrow what the picture allows: with three digits a high of 50 stops at 50,
    // but a high of 5000 still stops at 999. A null bound counts as not set.
    if (!st.low.isNull())
        low = std::max(low, st.low.toLongLong());
    if (!st.high.isNull())
        high = std::min(high, st.high.toLongLong());
    return {low, high};
}

Action type(const WindowPtr &w, int c, const QVariant &value)
{
    // The value is settled now, from the state at the time of the call; the change later only
    // moves the focus and stores it.
    const QVariant kept = accepted(w->state(c), value);
    return {event(w, Event::Accepted, c, [c, kept](Window &win) {
        win.setFocus(c);
        win.setValue(c, kept);
    })};
}

namespace {
// only a box of numbers steps (one of a date or a time is an entry), and
// only while the user may change it
bool stepped(const ControlState &st)
{
    // An empty picture counts as a number here, so a spin box declared without one steps too.
    const bool number = st.decl.picture.isEmpty() || Picture::parse(st.decl.picture).kind == Picture::Number;
    return st.decl.type == Ctl::Spin && !st.readOnly && number;
}
} // namespace

bool stepSpin(Window &win, int c, int steps)
{
    // The state is read afresh when the change runs, so queued steps add up: from 5, two steps of
    // 1 give 7.
    const ControlState st = win.state(c);
    if (!stepped(st))
        return false;
    // A step past an end stops there and does not wrap: in a range of 0 to 99, 98 stepped by 5
    // becomes 99.
    const auto [low, high] = spinRange(st);
    bool ok = false;
    const qlonglong now = st.value.toString().trimmed().toLongLong(&ok);
    // a box that holds nothing readable starts from its first number
    const qlonglong next = ok ? std::clamp(now + steps, low, high) : low;
    win.setFocus(c);
    win.setValue(c, next);
    return true;
}

Action step(const WindowPtr &w, int c, int steps)
{
    // Tested here so that no event goes out for a box that cannot step. `stepSpin` tests again,
    // because the box may have become read-only before the change runs.
    if (!stepped(w->state(c)))
        return {};
    return {event(w, Event::Accepted, c, [c, steps](Window &win) { stepSpin(win, c, steps); })};
}

QString item(const ControlState &st, int row)
{
    if (row < 1)
        return {};
    // Rows take precedence over the list of values, and a row's first cell stands for it. Row 3 is
    // index 2; a row past the end gives an empty text.
    if (!st.rows.empty())
        return row <= int(st.rows.size()) ? st.rows[size_t(row - 1)].cells.value(0) : QString();
    return st.from.value(row - 1);
}

int items(const Window &w, const ControlState &st)
{
    if (!st.rows.empty())
        return int(st.rows.size());
    // Matches `choose`, which for such an option stores the number of the radio.
    if (st.decl.type == Ctl::Option && st.from.isEmpty())
        return int(w.radiosOf(st.number).size());
    return int(st.from.size());
}

Action choose(const WindowPtr &w, int c, int row)
{
    const ControlState st = w->state(c);
    const bool drop = isDrop(st.decl.type);
    QVariant value;
    if (drop) {
        // an option without a list of values holds the number of its radio
        if (st.decl.type == Ctl::Option && st.from.isEmpty() && st.rows.empty())
            value = row;
        else
            value = item(st, row);
    }
    // Selection and value change together before NewSelection, so its handler already sees the new
    // value; the Accepted that may follow needs no change of its own.
    Action a{event(w, Event::NewSelection, c, [c, row, drop, value](Window &win) {
        win.setFocus(c);
        win.setSelected(c, row);
        if (drop)
            win.setValue(c, value);
    })};
    if (drop)
        a.push_back(event(w, Event::Accepted, c));
    return a;
}

Action typing(const WindowPtr &w, int c, const QString &text)
{
    // The text does not pass through `accepted`, so a half-typed date or number is not reshaped
    // under the user's hands.
    return {event(w, Event::NewSelection, c, [c, text](Window &win) { win.setValue(c, text); })};
}

Action showTab(const WindowPtr &w, int sheet, int tab)
{
    return {event(w, Event::NewSelection, sheet, [sheet, tab](Window &win) {
        win.setValue(sheet, tab);
        // the page that comes forward takes the keyboard when its field had it
        const QString sheetId = win.idOf(sheet);
        // Counts the pages of this sheet in the order of win.controls(). The increment stands last
        // in the condition, so other controls do not count: tab 2 stops at the second page whose
        // parent matches.
        int n = 0;
        for (int c : win.controls())
            if (win.typeOf(c) == Ctl::Tab && win.state(c).decl.parent.compare(sheetId, Qt::CaseInsensitive) == 0 && ++n == tab) {
                focusFirstFieldIfLost(win, win.idOf(c));
                break;
            }
    })};
}

Action focus(const WindowPtr &w, int c)
{
    // made before the procedure sent the user to another field, the move is
    // not made (and not told: see WindowManager::dispatch)
    return {event(w, Event::Selected, c, [c, choices = w->focusChoices()](Window &win) {
        if (win.focusChoices() == choices)
            win.setFocus(c);
    })};
}

Action key(const WindowPtr &w, int keyCode)
{
    EventMsg m = event(w, Event::Key, 0);
    m.keyCode = keyCode;
    return {m};
}

Action close(const WindowPtr &w) { return {event(w, Event::CloseWindow, 0)}; }

Action resize(const WindowPtr &w, const QRect &geometry)
{
    return {event(w, Event::Sized, 0, [geometry](Window &win) { win.setGeometry(geometry); })};
}

Action move(const WindowPtr &w, const QRect &geometry)
{
    // no event: a move changes nothing a procedure reacts to, only what it saves
    return {event(w, Event::None, 0, [geometry](Window &win) { win.setGeometry(geometry); })};
}

Action maximize(const WindowPtr &w, bool on)
{
    return {event(w, on ? Event::Maximized : Event::Restored, 0, [on](Window &win) { win.setMaximized(on); })};
}

Action maximize(const WindowPtr &w, const QRect &normal)
{
    return {event(w, Event::Maximized, 0, [normal](Window &win) {
        win.setNormalGeometry(normal);
        win.setMaximized(true);
    })};
}

EventMsg eventOf(const WindowPtr &w, int e, int control, std::function<void(Window &)> change)
{
    return event(w, e, control, std::move(change));
}

bool post(const WindowPtr &w, Action action)
{
    // Nothing to deliver counts as success, so callers can post an empty action, such as that of a
    // refused step, without a test.
    if (action.empty())
        return true;
    return rt::post(std::move(action), w->thread());
}

namespace {
// The Polish letters and the key that types each with AltGr.
const char16_t kPolskie[] = u"ĄĆĘŁŃÓŚŹŻ";
// Runs parallel to kPolskie, so both must keep the same order: the eighth letter, Ź, is typed with
// X and the ninth, Ż, with Z. The closing null ends the loops below.
const char kKlawisze[] = "ACELNOSXZ";
constexpr int kAltGr = Key::Ctrl | Key::Alt;
} // namespace

int keyOfCharacter(QChar c)
{
    // Both cases are looked up by their capital: 'ł' gives L with Ctrl and Alt, 'Ł' the same with
    // Shift added.
    const QChar u = c.toUpper();
    const int shift = c.isUpper() ? Key::Shift : 0;
    if ((u >= QLatin1Char('A') && u <= QLatin1Char('Z')) || (u >= QLatin1Char('0') && u <= QLatin1Char('9')))
        return u.unicode() | (c.isLetter() ? shift : 0);
    for (int i = 0; kKlawisze[i]; ++i)
        if (u == QChar(kPolskie[i]))
            return kKlawisze[i] | kAltGr | shift;
    return 0;
}

QChar characterOfKey(int keyCode)
{
    // Shift is left out of the test, so the keys of 'a' and 'A' both give A. Ctrl or Alt alone
    // types nothing; only both together lead to the Polish table.
    const int vk = keyCode & 0xFF;
    const int mods = keyCode & (Key::Ctrl | Key::Alt);
    if (mods == 0 && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')))
        return QChar(vk);
    if (mods == kAltGr)
        for (int i = 0; kKlawisze[i]; ++i)
            if (vk == kKlawisze[i])
                return QChar(kPolskie[i]);
    return {};
}

} // namespace rt::input
