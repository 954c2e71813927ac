#include "procedures.h"
#include "server.h"

// Wyloguj_uzytkownika(identifier): ends this instance's log-in of the user.
// Other instances' log-ins of the same user stay. Logging out a user who is
// not logged in is not an error. Answers code 0.

namespace server::Internal {

db::Result Wyloguj_uzytkownika(const db::Params &args)
{
    const db::Result r = db::executeNative(
        QStringLiteral("delete from ZALOGOWANI where identyfikator = ? and host = ? and hostprocess = ?"),
        {textArg(args, 0), hostName(), qlonglong(hostProcess())});
    return r.ok ? code(0) : r;
}

} // namespace server::Internal
