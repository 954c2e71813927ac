#include "obroty.h"
#include "procedures.h"
#include "server.h"

#include <db/transaction.h>

// ODTWORZ_OBROTY_Z_DOKUMENTOW(company, year): the turnovers of the whole
// fiscal year made again from its documents, period by period, in one
// transaction: a failure or the user's stop leaves the turnovers as they
// were. Answers code 0.

namespace server::Internal {

db::Result ODTWORZ_OBROTY_Z_DOKUMENTOW(const db::Params &args)
{
    return wTransakcji([&] { return odtworzObroty(longArg(args, 0), longArg(args, 1), 0); });
}

} // namespace server::Internal
