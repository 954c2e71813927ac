#pragma once

// What the user does with the mouse and the keyboard beyond typing, pressing
// and choosing: the context menu, dragging a row to another list, marking
// rows, the pointer entering and leaving a control, a drop list about to
// drop down, a splitter moved, the field history key and the step locator.
// Like input.h, each action is decided once here; the Qt view and the test
// driver both go through it.

#include "input.h"
#include "window.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <vector>

namespace rt {

namespace input {

/** The right mouse button on a control: a list's row under the pointer
 *  (`row` > 0) becomes its selection, the control takes the focus and the
 *  window gets the button as a key; a control that alerts it asks its
 *  context menu (a POPUP). */
Action contextMenu(const WindowPtr &w, int control, int row = 0);
/** A row (1-based) of list `from` dragged and dropped on list `to`: the row
 *  becomes the selection of `from` and `to` gets the drop. Empty when `to`
 *  takes no drag of that name, or a list would take its own rows. */
Action drop(const WindowPtr &w, int from, int row, int to);
/** Whether a drag from `from` may end on `to`. */
bool canDrop(const Window &w, int from, int to);
/** A row of a list in marking mode marked or unmarked by the user. */
Action mark(const WindowPtr &w, int control, int row, bool on);
/** A click in a list's mark column: the row becomes the selection and gets
 *  what Space gives it. */
Action clickMark(const WindowPtr &w, int control, int row);
/** The mouse pressed on a cell of a list: the list learns the column
 *  (1-based); the row's choice is the list's own action. */
Action pressColumn(const WindowPtr &w, int control, int column);
/** A double click on a cell of a list: the row (1-based) becomes the
 *  selection, the column is the one pressed last, and the list is accepted. */
Action doubleClick(const WindowPtr &w, int control, int row, int column);
/** The pointer entered (or left) a control that reports it. */
Action hover(const WindowPtr &w, int control, bool entered);
/** A drop list or combo is about to drop down its items. */
Action dropDown(const WindowPtr &w, int control);
/** A splitter moved by the user: its first side's share, per mille. */
Action moveSplit(const WindowPtr &w, int control, int perMille);

} // namespace input

/** The field history of a form: the values its history fields held in the
 *  last record saved through it (per procedure, for the whole process). */
namespace history {

/** The key that refills a history field with its remembered value. */
int key();
/** Makes the fields answer the history key. */
void enable(Window &w, const QStringList &ids);
/** Remembers the fields' current values (a record was saved). */
void remember(const Window &w, const QStringList &ids);
/** Refills a field with its remembered value; false when it has none. */
bool recall(Window &w, int control);

} // namespace history

/** A step locator on a list: a letter or digit typed on it moves to the
 *  first row whose locator column begins with that character. */
namespace locator {

/** Every key that types a letter (Polish ones too, small or capital) or a
 *  digit, alerted on the list from slot `firstSlot` on; the next free slot.
 *  With `backspace` Backspace as well (a list that feeds a search entry). */
int alertCharacters(Window &w, int list, int firstSlot = 1, bool backspace = false);
/** The row (1-based) to move to: the first whose text in `column`
 *  (0-based) begins with the character the key types, small and capital
 *  letters alike; 0 when none does or the key types no character. */
int step(const std::vector<Row> &rows, int column, int keyCode);
/** The character a key types as the user typed it (a small letter without
 *  Shift); null for a key that types none. */
QChar typed(int keyCode);
/** A key typed on a list that feeds a search entry: its character is added
 *  to the entry's text (as far as the entry's picture holds), Backspace
 *  takes the last one off. False when the key does neither. */
bool typeAhead(Window &w, int entry, int keyCode);

} // namespace locator

} // namespace rt
