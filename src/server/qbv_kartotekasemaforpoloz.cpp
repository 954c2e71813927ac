#include "procedures.h"
#include "server.h"

// QBV_KartotekaSemaforPoloz(kind, record, user number): releases the lock
// that this user took from this program instance; someone else's lock stays.
// Answers code 0, also when there was nothing to release.

namespace server::Internal {

db::Result QBV_KartotekaSemaforPoloz(const db::Params &args)
{
    const db::Result r = db::executeNative(
        QStringLiteral("delete from BLOKADY where rodzaj = ? and id_rekordu = ? and id_uzytkownika = ? and host = ? and hostprocess = ?"),
        {textArg(args, 0), qlonglong(longArg(args, 1)), qlonglong(longArg(args, 2)), hostName(), qlonglong(hostProcess())});
    return r.ok ? code(0) : r;
}

} // namespace server::Internal
