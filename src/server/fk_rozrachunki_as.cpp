#include "procedures.h"
#include "salda_rozrachunkow.h"
#include "server.h"

#include <db/transaction.h>

// FK_ROZRACHUNKI_AS(company, user number): the balances of every settlement
// item of the company, in every fiscal year, recomputed from their entries
// (settled amounts, remainders, settlement and overdue states), in one
// transaction. Answers code 0.

namespace server::Internal {

db::Result FK_ROZRACHUNKI_AS(const db::Params &args)
{
    return wTransakcji([&] { return przeliczSalda(QStringLiteral("r.id_firmy = ?"), {qlonglong(longArg(args, 0))}); });
}

} // namespace server::Internal
