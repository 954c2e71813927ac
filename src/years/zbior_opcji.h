#pragma once

// The account sets of the set-valued options while a parameter editor is
// open: one program-wide queue of the working company's and year's sets,
// loaded once per opening of an editor by the account-set window, edited
// there and written back whole by the editor's save. Both parameter editors
// (the company's and the user's) use it.

#include <libs/coredata/shared.h>

#include <QString>

#include <vector>

namespace years {

/** One account of a set (`OKG:`). */
struct ZbiorOpcjiRow {
    QString NUMER;       // OPCJE_ZBIOR.element, up to 60
    QString NAZWA;       // the account's name, up to 200
    long ID_OPCJE = 0;
};

/** `ZBIOR_OPCJI` and its loaded-once flag. */
inline coredata::SharedList<ZbiorOpcjiRow> ZBIOR_OPCJI;
inline coredata::Shared<bool> ZBIOR_OPCJI_WCZYTANY;

/** An editor opens: the queue is emptied and its flag cleared. */
void Wyczysc_zbior_opcji();
/** The whole year's sets of the working company into the queue, with the
 *  names of the accounts, unless the flag says they are there already. */
void Wczytaj_zbior_opcji();
/** The display text of an option's set: its account numbers in queue order
 *  joined by ", ", and "..." where the next one would pass 45 characters. */
QString tekstZbioruOpcji(long option);
/** The rows of `OPCJE_ZBIOR` of a company and year replaced by the queue.
 *  Run inside the caller's transaction; false with the server's text. */
bool Zapisz_zbior_opcji(long company, long year, QString &error);
/** The account's name as the server's `USTAL_NAZWE_KONTA` gives it for the
 *  working company and year; empty when it has none. */
QString nazwaKonta(const QString &number);

} // namespace years
