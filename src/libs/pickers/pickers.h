#pragma once

// The pickers of PartnersLib and AccountsLib: small list windows over their
// tables, called on the caller's thread, that answer through the data
// library's globals. Started from the menu on a thread of their own they are
// plain lists (no select button).

#include <QString>

namespace pickers {

/** Contractors of the current company. Mode "1" chooses: the answer is
 *  `DANE_ID_KARTOTEKI` (the given `value` when left without a choice); `text`
 *  finds the first contractor whose code begins with it. */
void KONTRAH(const QString &text, const QString &mode, const QString &value);

/** Currencies. With `FLAGA_POKAZ_B_WYBIERZ` 1 (cleared on opening) it chooses
 *  into `DANE_SYMBOL_WALUTY`, which stays as it was without a choice. */
void WALUTY();

/** The chart of accounts of the current company and fiscal year, starting on
 *  `DANE_NUMER_KONTA`. `DANE_STATUS_WYBORU` 0 offers every account, 1 only
 *  synthetic accounts, 2 the accounts that can be posted to (those without
 *  sub-accounts, synthetic or analytic). With `FLAGA_POKAZ_B_WYBIERZ` 1
 *  (cleared on opening) it chooses into `DANE_NUMER_KONTA`. */
void PLANKONT();

/** Tax offices, starting on the office whose id is `current`. Mode "1"
 *  chooses into `ID_URZEDU`, 0 when left without a choice. */
void URZEDY(const QString &text, const QString &mode, const QString &current);

/** Registers the four by name (rt::procedures). */
void registerPickerProcedures();

} // namespace pickers
