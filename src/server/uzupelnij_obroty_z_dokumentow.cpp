#include "obroty.h"
#include "procedures.h"
#include "server.h"

#include <db/transaction.h>

// UZUPELNIJ_OBROTY_Z_DOKUMENTOW(company, year, period code): the turnovers of
// one period (BO, a month or BZ) made again from its documents, in one
// transaction. The reopening of a period calls it too. Answers code 0.

namespace server::Internal {

db::Result UZUPELNIJ_OBROTY_Z_DOKUMENTOW(const db::Params &args)
{
    const long period = longArg(args, 2);
    if (period == 0)
        return db::Result::failure(QStringLiteral("UZUPELNIJ_OBROTY_Z_DOKUMENTOW: nie podano okresu."));
    return wTransakcji([&] { return odtworzObroty(longArg(args, 0), longArg(args, 1), period); });
}

} // namespace server::Internal
