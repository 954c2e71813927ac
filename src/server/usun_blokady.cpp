#include "procedures.h"
#include "server.h"

// USUN_BLOKADY(identifier): removes the user's record locks (BLOKADY) that
// were taken by program instances which no longer run: a lock of this host
// whose process is gone. A lock of a running instance, this one included,
// and a lock taken on another host (whose processes we cannot see) stay.
// Answers one row: the number of locks removed.

namespace server::Internal {

db::Result USUN_BLOKADY(const db::Params &args)
{
    const QString user = textArg(args, 0);
    const db::Result locks = db::executeNative(
        QStringLiteral("select b.rodzaj, b.id_rekordu, b.host, b.hostprocess from BLOKADY b "
                       "join UZYTKOWNIK_FK u on u.id_uzytkownika = b.id_uzytkownika where u.identyfikator = ?"),
        {user});
    if (!locks.ok)
        return locks;
    long removed = 0;
    for (const auto &row : locks.rows) {
        if (instanceMayRun(row.value(2).toString(), row.value(3).toLongLong()))
            continue;
        const db::Result d = db::executeNative(
            QStringLiteral("delete from BLOKADY where rodzaj = ? and id_rekordu = ? and host = ? and hostprocess = ?"),
            {row.value(0), row.value(1), row.value(2), row.value(3)});
        if (!d.ok)
            return d;
        ++removed;
    }
    return code(removed);
}

} // namespace server::Internal
