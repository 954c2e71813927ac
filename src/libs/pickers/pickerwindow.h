#pragma once

// The list window the pickers of the sibling libraries share: rows of one
// table, a select button when the caller asks for a choice, and the answer
// written to the picker's global when the user chooses a row.

#include "runtime/stdwindow.h"

#include <db/statement.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace pickers {

struct PickerSpec {
    QString procedure;
    QString title;
    QStringList columns;
    /** Column 1 is the row's key; the other columns are shown. */
    QString statement;
    db::Params params;
    bool choosing = false;          // the select button is offered
    QString preselectKey;           // the row shown first; empty = the first row
    QString locate;                 // else the first row whose first shown column starts with it
    std::function<void(const QString &key)> answer;   // the user chose a row
    std::function<void()> cancelled;                   // left without a choice
    /** Marking mode: the user marks rows; each mark is kept (by the row's
     *  key) for the user and this browser, so the caller reads them back. */
    bool marking = false;
    long markBrowser = 0;
};

/** The pickers that take a mode: "1" chooses. The row of the id `current`
 *  (0: none) is shown first, else the first whose code begins with `text`.
 *  Returns that id. */
long chooseByMode(PickerSpec &definition, const QString &text, const QString &mode, const QString &current);
/** The pickers the caller asks through `FLAGA_POKAZ_B_WYBIERZ` (cleared on
 *  opening); the row of `key` is shown first. */
void chooseByFlag(PickerSpec &definition, const QString &key);

/** Runs the picker on the calling thread until it closes. */
void runPicker(PickerSpec definition);

} // namespace pickers
