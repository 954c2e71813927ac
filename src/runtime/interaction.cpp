/*
 * Builds the compound mouse actions out of the basic ones, `choose`, `focus`, `press` and `key`,
 * by joining their events in the order the window must handle them. Beside them stand two helpers
 * that work on a window directly. The history keeps field values in one process-wide store under a
 * mutex, filled by `remember` and read back by `recall`. The locator alerts character keys on a
 * list, then finds a row by the typed character or passes it on to a search entry.
 */
#include "interaction.h"

#include "events.h"
#include "locale.h"

#include <QHash>

#include <mutex>

namespace rt {

namespace input {

Action contextMenu(const WindowPtr &w, int c, int row)
{
    Action a;
    const Ctl t = w->typeOf(c);
    // A row that is already selected is not chosen again, so no second NewSelection goes out; the
    // control then only takes the focus.
    if ((t == Ctl::List || t == Ctl::DropList) && row > 0 && row != w->selected(c))
        a = choose(w, c, row);
    else
        a = focus(w, c);
    // The button comes last, so the row is already selected when the window handles it as a key.
    a.push_back(key(w, Key::MouseRight).front());
    return a;
}

bool canDrop(const Window &w, int from, int to)
{
    if (from == to || !w.has(from) || !w.has(to))
        return false;
    const ControlState src = w.state(from);
    const ControlState dst = w.state(to);
    // Without a drag id nothing can be dragged, and an empty name in dropIds can never match.
    if (src.decl.dragId.isEmpty())
        return false;
    for (const QString &id : dst.decl.dropIds)
        if (id.compare(src.decl.dragId, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

Action drop(const WindowPtr &w, int from, int row, int to)
{
    if (!canDrop(*w, from, to) || row < 1 || row > int(w->rows(from).size()))
        return {};
    // The source's selection changes first, so a handler of Drop can read the dragged row from
    // `from`.
    Action a = choose(w, from, row);
    a.push_back(eventOf(w, Event::Drop, to));
    return a;
}

Action mark(const WindowPtr &w, int c, int row, bool on)
{
    // Selection and mark are set in one change, so Marked finds both in place.
    return {eventOf(w, Event::Marked, c, [c, row, on](Window &win) {
        win.setFocus(c);
        win.setSelected(c, row);
        win.setMarked(c, row, on);
    })};
}

Action clickMark(const WindowPtr &w, int c, int row)
{
    Action a = row == w->selected(c) ? focus(w, c) : choose(w, c, row);
    a.push_back(key(w, Key::Space).front());
    return a;
}

Action pressColumn(const WindowPtr &w, int c, int column)
{
    // no event: which column was pressed is read when the list is acted on
    return {eventOf(w, Event::None, c, [c, column](Window &win) { win.setPressedColumn(c, column); })};
}

Action doubleClick(const WindowPtr &w, int c, int row, int column)
{
    // The column goes first, because it is read when the list is acted on. For a list that can
    // take the focus, a double click on an unselected row sends None, NewSelection, Accepted; on
    // the selected row the middle event is Selected.
    Action a = pressColumn(w, c, column);
    Action chosen = row == w->selected(c) ? focus(w, c) : choose(w, c, row);
    a.insert(a.end(), chosen.begin(), chosen.end());
    Action pressed = press(w, c);
    a.insert(a.end(), pressed.begin(), pressed.end());
    return a;
}

Action hover(const WindowPtr &w, int c, bool entered) { return {eventOf(w, entered ? Event::MouseIn : Event::MouseOut, c)}; }

Action dropDown(const WindowPtr &w, int c) { return {eventOf(w, Event::DroppingDown, c)}; }

Action moveSplit(const WindowPtr &w, int c, int perMille)
{
    // no event: a splitter's place is the view's business and what the window saves
    return {eventOf(w, Event::None, c, [c, perMille](Window &win) { win.setSplit(c, perMille); })};
}

} // namespace input

namespace history {
namespace {

// Shared by the windows of the whole process, which may run on different threads, so `values` is
// touched only with `mutex` held.
struct Store {
    std::mutex mutex;
    QHash<QString, QVariant> values;   // "PROCEDURE\nID" -> value
};

Store &store()
{
    static Store s;
    return s;
}

// The line break keeps the two names apart: without it "AB" with "C" and "A" with "BC" would share
// one key. Capitals make the lookup ignore case.
QString keyOf(const Window &w, int c) { return w.procedure().toUpper() + QLatin1Char('\n') + w.idOf(c).toUpper(); }

} // namespace

int key() { return Key::letter('H', Key::Ctrl | Key::Shift); }

void enable(Window &w, const QStringList &ids)
{
    // the first free slot: the top ones belong to the field navigator
    for (const QString &id : ids)
        if (const int c = w.ctl(id))
            for (int slot = 1; slot <= 255; ++slot)
                if (w.alertSlot(c, slot) == 0 || w.alertSlot(c, slot) == key()) {
                    w.alert(c, slot, key());
                    break;
                }
}

void remember(const Window &w, const QStringList &ids)
{
    std::lock_guard lock(store().mutex);
    for (const QString &id : ids)
        if (const int c = w.ctl(id))
            store().values.insert(keyOf(w, c), w.value(c));
}

bool recall(Window &w, int c)
{
    // The value is copied out under the lock and set after its release, so whatever setValue sets
    // off does not run with the store locked.
    QVariant v;
    {
        std::lock_guard lock(store().mutex);
        auto it = store().values.constFind(keyOf(w, c));
        if (it == store().values.constEnd())
            return false;
        v = *it;
    }
    w.setValue(c, v);
    return true;
}

} // namespace history

namespace locator {

// Takes consecutive slots without looking whether they are in use: 35 letters in two cases and 10
// digits make 80, and Backspace one more. Starting from slot 1 it returns 81, or 82 with
// Backspace.
int alertCharacters(Window &w, int list, int slot, bool backspace)
{
    if (backspace)
        w.alert(list, slot++, Key::Backspace);
    for (const QChar c : QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZĄĆĘŁŃÓŚŹŻ")) {
        w.alert(list, slot++, input::keyOfCharacter(c));
        w.alert(list, slot++, input::keyOfCharacter(c.toLower()));
    }
    for (char c = '0'; c <= '9'; ++c)
        w.alert(list, slot++, c);
    return slot;
}

int step(const std::vector<Row> &rows, int column, int keyCode)
{
    // The key gives a capital and the cell's first letter is raised too, so L with AltGr finds
    // "łódź" but not "lody". The search starts at the top, so the same key leads to the same row
    // again.
    const QChar c = input::characterOfKey(keyCode);
    if (c.isNull())
        return 0;
    const QString wanted = locale::upper(QString(c));
    for (size_t i = 0; i < rows.size(); ++i)
        if (locale::upper(rows[i].cells.value(column).trimmed().left(1)) == wanted)
            return int(i) + 1;
    return 0;
}

QChar typed(int keyCode)
{
    const QChar c = input::characterOfKey(keyCode);
    return c.isLetter() && !(keyCode & Key::Shift) ? c.toLower() : c;
}

bool typeAhead(Window &w, int entry, int keyCode)
{
    QString text = w.valueText(entry);
    if (keyCode == Key::Backspace) {
        if (text.isEmpty())
            return false;
        text.chop(1);
    } else {
        const QChar c = typed(keyCode);
        if (c.isNull())
            return false;
        // The lengthened text goes through the entry's picture, just as typed text does. True
        // therefore means that the key was taken, not that the text grew.
        text = input::accepted(w.state(entry), text + c).toString();
    }
    w.setValue(entry, text);
    return true;
}

} // namespace locator

} // namespace rt
