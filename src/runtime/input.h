#pragma once

#include "threads.h"
#include "window.h"

#include <QRect>
#include <QVariant>

#include <utility>
#include <vector>

namespace rt {

/** What a user's action on a control does: the events it posts to the
 *  window's thread, in order, each carrying the model change that runs on
 *  that thread just before the event is handled. The Qt view and the test
 *  driver both turn what the user does into one of these, so the tests drive
 *  exactly what the screen does. */
namespace input {

using Action = std::vector<EventMsg>;

/** A button, a menu item or a toolbar button pressed; a check box pressed
 *  turns over, a radio of its own is ticked. */
Action press(const WindowPtr &w, int control);
/** A check box clicked into a state. */
Action tick(const WindowPtr &w, int control, bool on);
/** An entry's text accepted (the user leaves it or presses a button). The
 *  entry keeps what its picture allows: a text picture refuses what goes past
 *  its length, a date is stored in its picture's form, a number typed in the
 *  shown form ("1 234,50") in the model's ("1234.50"). */
Action type(const WindowPtr &w, int control, const QVariant &value);
/** A number spin box stepped by its arrows, by a key or a click (`steps`
 *  up, or down when negative): the box takes the next number at once, as a
 *  value typed and left; see `stepSpin`. Empty for a box of another picture. */
Action step(const WindowPtr &w, int control, int steps);
/** The change a step makes, on the window's thread: the box takes the focus
 *  and the number `steps` away from what it holds, kept within its range
 *  (`spinRange`). False, and nothing changed, when the box is read-only or
 *  holds no number picture. */
bool stepSpin(Window &w, int control, int steps);
/** A keystroke in an entry that reports each one: the text as it stands
 *  now, told as a new selection; the entry is accepted only when left. */
Action typing(const WindowPtr &w, int control, const QString &text);
/** A row (1-based) chosen in a list or tree, an item in a drop list or combo,
 *  a radio (1-based) of an option. A drop list, combo or option also takes the
 *  item as its value and is accepted after its new selection. */
Action choose(const WindowPtr &w, int control, int row);
/** A tab (1-based) of a sheet brought to the front. */
Action showTab(const WindowPtr &w, int sheet, int tab);
/** The focus moved to a control. */
Action focus(const WindowPtr &w, int control);
/** A key typed into the window; the window routes it on its own thread. */
Action key(const WindowPtr &w, int keyCode);
/** The close box of the window. */
Action close(const WindowPtr &w);
/** The user resized or moved the window (window units). */
Action resize(const WindowPtr &w, const QRect &geometry);

/** The value an entry keeps of what was typed (see `type`). A number spin
 *  box keeps only a number of its range (see `spinRange`): anything else
 *  leaves the value it had, as the box on the screen does. */
QVariant accepted(const ControlState &st, const QVariant &typed);
/** The least and greatest number a spin box of a number picture holds: as
 *  many digits as its picture has (negative ones only with its minus),
 *  narrowed by the bounds the procedure set (`Window::setRange`). */
std::pair<qlonglong, qlonglong> spinRange(const ControlState &st);
/** The text of the item `row` of a drop list, combo or option; empty when it has none. */
QString item(const ControlState &st, int row);
/** How many items a list, drop list, combo or option offers. */
int items(const Window &w, const ControlState &st);

/** The user moved the window (window units): the model learns its place. */
Action move(const WindowPtr &w, const QRect &geometry);
/** The user maximized the window or gave it back its size. */
Action maximize(const WindowPtr &w, bool on);
/** The user maximized the window; `normal` (window units) is where it stood before. */
Action maximize(const WindowPtr &w, const QRect &normal);

/** A typed character as the runtime's key code: a letter or digit as its
 *  key (with Shift for a capital), a Polish letter as AltGr (Ctrl+Alt) with
 *  its base key, as the Polish programmer's keyboard types it; 0 for any
 *  other character. */
int keyOfCharacter(QChar c);
/** The character a key code types, in capitals; a null character for a key
 *  that types none of the above. */
QChar characterOfKey(int keyCode);

/** One event of an action: `change` runs on the window's thread just before
 *  the event is handled, while the window is open. */
EventMsg eventOf(const WindowPtr &w, int event, int control, std::function<void(Window &)> change = {});

/** Posts the action's events to the window's thread; false when it has ended. */
bool post(const WindowPtr &w, Action action);

} // namespace input
} // namespace rt
