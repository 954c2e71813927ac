#pragma once

#include <db/statement.h>

#include <QString>

// What the settlement procedures share: the recomputation of the items'
// settled amounts, remainders and states from their entries, and the record
// kind under which another user's lock keeps an item from being rebuilt.

namespace server::Internal {

/** The kind of a settlement item's record lock in BLOKADY. */
inline constexpr const char *kRodzajBlokadyRozrachunku = "ROZRACHUNEK";

/** Where the settled amounts are summed from: the entries as stored (both
 *  halves of every pair, as before the conversion), or as the checks see
 *  them, each pair from both of its items even when one half is stored. */
enum class Rozliczenia { Zapisane, Widok };

/** Recomputes `rozliczono(_w)`, `pozostalo(_w)`, `data_systemowa_p`,
 *  `czy_rozliczony` and `czy_przeterminowany` of the ROZRACHUNEK rows that
 *  satisfy `scope` (a condition over the table's columns under the alias r,
 *  written by the caller from our own fragments, its values in `scopeParams`), writing
 *  only the rows whose figures change. Runs inside the caller's transaction;
 *  stops at the first failure with its text. */
db::Result przeliczSalda(const QString &scope, const db::Params &scopeParams, Rozliczenia zrodlo = Rozliczenia::Widok);

/** The items of a company's year (two `?`: company, year; alias r, with
 *  their position p and its header n) whose amount or account differs from
 *  the position's side they stand on: "from ... where ...". */
extern const char *const kRozbieznosciPozycji;

/** A check's findings for a user: the user's earlier rows of `context` in
 *  KOMUNIKAT give way to what `insert` (an insert-select into KOMUNIKAT,
 *  values in `params`) writes. Answers code 0. */
db::Result zastapUstalenia(qlonglong user, const QString &context, const QString &insert, const db::Params &params);

/** The server's day number of today (1 January 1900 is 36163). */
long dzisiajDN();

} // namespace server::Internal
