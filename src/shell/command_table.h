#pragma once

// The frame's commands as data: every menu, item and separator of the classic
// menu and every button of the icon toolbar, in the order the frame shows
// them, with what the plain ones start. The dispatcher runs one generic start
// for every row that names a procedure; the few commands that do more have
// handlers of their own (dispatch.cpp).

#include "runtime/window.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace shell {

/** The argument that stands for the current company's number as text. */
inline const QString kArgFirma = QStringLiteral("%FIRMA%");
inline const QString kToolbarId = QStringLiteral("?TOOLBAR_IKONY");

struct CommandRow {
    QString id;              // "?4_5", "?2_2_B"
    rt::Ctl type = rt::Ctl::Item;   // Menu, Item, Separator, Button (toolbar)
    QString caption;         // menu text; toolbar buttons have none
    QString parent;          // menu or toolbar; "?MENUBAR" for the top menus
    int key = 0;

    // The window the command starts: a sibling library's entry (library set)
    // or a window of the program (library empty). No procedure: a handler of
    // its own or nothing.
    QString library;
    QString procedure;
    QStringList args;        // literal texts in parameter order; kArgFirma = company
    int stack = 25000;
    bool frameThread = false;   // called on the frame's thread, which waits for it

    // toolbar buttons
    QString tip;
    QString icon;
    int x = 0;               // left edge in dialog units
    QString twin;            // the menu item whose command the button repeats

    bool budget = false;     // offered only under budget-unit accounting

    /** The runtime's standard window action the item carries instead of a
     *  command of its own: 2 tile, 3 cascade, 4 arrange (0 none). */
    int stdAction = 0;

    bool startsWindow() const { return !procedure.isEmpty(); }
};

/** Every row, menus and toolbar, in declaration order. */
const std::vector<CommandRow> &commandTable();
/** A row by its control id; null when there is none. */
const CommandRow *commandRow(const QString &id);

/** The ids of the budget items (`?2A` with everything under it included). */
QStringList budgetItems();

/** Carries out a standard window action (2 tile, 3 cascade, 4 arrange) on
 *  the frame's open windows, whichever face asked for it: the classic menu's
 *  items and the ribbon's buttons both come here. False for any other number. */
bool runStandardAction(int action);

/** The arguments a row's window gets, the company filled in. */
QStringList commandArgs(const CommandRow &row);

} // namespace shell
