#include "procedures.h"
#include "server.h"

// OBSLUGA_KONFIG_BROW(company, user identifier, browse id, operation, name):
// the saved filter trees of the log browses. Operation 2 deletes the named
// configuration of that company, user and browse; any other operation
// changes nothing (saving is CommonFuncs's own statement). Answers one row:
// the number of tree rows removed.

namespace server::Internal {

db::Result OBSLUGA_KONFIG_BROW(const db::Params &args)
{
    if (longArg(args, 3) != 2)
        return code(0);
    const db::Result r = db::executeNative(
        QStringLiteral("delete from KONFIGURACJE_DRZEWA_FILTROW where id_firmy = ? and identyfikator = ? "
                       "and id_przegladarki = ? and nazwa = ?"),
        {qlonglong(longArg(args, 0)), textArg(args, 1), qlonglong(longArg(args, 2)), textArg(args, 4)});
    if (!r.ok)
        return r;
    return code(r.affected < 0 ? 0 : r.affected);
}

} // namespace server::Internal
