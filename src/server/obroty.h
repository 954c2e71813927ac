#pragma once

#include <db/statement.h>

#include <QString>

// The account turnovers (OBROTY_KONT) as the documents make them: one row per
// company, year, period, kind of document (1 registered, 2 approved) and
// account, with the sums of the debit and of the credit postings. Balances
// are not stored: the balance of an account at a period is the sum of its
// turnovers up to that period, so a right turnover is a right balance.

namespace server::Internal {

/** The server's answer when the user stopped a rebuild: nothing was changed. */
extern const QString kPrzerwanoPrzezUzytkownika;

/** Rebuilds the turnovers of one company's year from its documents: of one
 *  period, or of every period when `period` is 0 (the year's turnovers that
 *  no document backs any more go too). Between periods it reports progress
 *  from `from` to `to` per cent and stops when the user asked to. Runs in
 *  the caller's transaction: a failure or a stop leaves the caller to roll
 *  everything back. */
db::Result odtworzObroty(long company, long year, long period, int from = 0, int to = 100);

} // namespace server::Internal
