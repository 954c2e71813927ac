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
    db::Transaction t;
    const db::Result r = przeliczSalda(QStringLiteral("r.id_firmy = ?"), {qlonglong(longArg(args, 0))});
    if (!r.ok)
        return r;
    if (!t.commit())
        return db::Result::failure(t.error());
    return code(0);
}

} // namespace server::Internal
