#pragma once

#include "kwoty.h"

#include <db/statement.h>

#include <QByteArray>

#include <QString>

#include <functional>
#include <vector>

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
/** The postings of one account in one period and kind of document. */
struct ObrotDokumentow {
    QByteArray konto;
    int status = 1;
    kwoty::Sum wn, ma;
};

/** Takes the sums of one period (its code, its accounts in account then kind
 *  order); answering false stops the pass. */
using OkresSum = std::function<bool(qint64 okres, std::vector<ObrotDokumentow> &sumy)>;

/** Adds up the documents' postings of one company's year, of one period or
 *  of every period when `period` is 0, in one pass over the lines, period
 *  after period: the debit side of each line on its debit account, the
 *  credit side on its credit account, any status but approved counted as
 *  registered, the sums exact as the database's total() makes them. */
db::Result sumujDokumenty(long company, long year, long period, const OkresSum &okres);

db::Result odtworzObroty(long company, long year, long period, int from = 0, int to = 100);

} // namespace server::Internal
