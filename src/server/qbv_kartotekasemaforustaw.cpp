#include "clock.h"
#include "procedures.h"
#include "server.h"

// QBV_KartotekaSemaforUstaw(kind, record, user number, 1): the record lock,
// one row of BLOKADY per (kind, record), owned by the user and the program
// instance (host and process) that took it. A lock of a program instance
// that no longer runs is taken over. Any other owner refuses with a text
// containing "Lock", which the callers recognise. Answers code 0 when the
// lock was set by this call, code 1 when this user and instance held it
// already: a window that got 1 did not set the lock and must leave its
// release to the one that did.

namespace server::Internal {

db::Result QBV_KartotekaSemaforUstaw(const db::Params &args)
{
    const QString kind = textArg(args, 0);
    const long record = longArg(args, 1);
    const long user = longArg(args, 2);
    auto refused = [&](const QString &holder) {
        return db::Result::failure(QStringLiteral("Lock: rekord %1 %2 jest zablokowany przez użytkownika %3.")
                                       .arg(kind)
                                       .arg(record)
                                       .arg(holder));
    };

    const db::Result held = db::executeNative(
        QStringLiteral("select b.id_uzytkownika, b.host, b.hostprocess, ifnull(u.identyfikator, '') from BLOKADY b "
                       "left join UZYTKOWNIK_FK u on u.id_uzytkownika = b.id_uzytkownika "
                       "where b.rodzaj = ? and b.id_rekordu = ?"),
        {kind, qlonglong(record)});
    if (!held.ok)
        return held;
    if (!held.rows.empty()) {
        const auto &row = held.rows.front();
        const QString host = row.value(1).toString();
        const long process = long(row.value(2).toLongLong());
        const bool mine = row.value(0).toLongLong() == user && host.compare(hostName(), Qt::CaseInsensitive) == 0 &&
                          process == hostProcess();
        if (mine)
            return code(1);
        if (instanceMayRun(host, process))
            return refused(row.value(3).toString().trimmed());
        const db::Result gone = db::executeNative(
            QStringLiteral("delete from BLOKADY where rodzaj = ? and id_rekordu = ? and host = ? and hostprocess = ?"),
            {kind, qlonglong(record), host, qlonglong(process)});
        if (!gone.ok)
            return gone;
    }
    const db::Result taken = db::executeNative(
        QStringLiteral("insert into BLOKADY (rodzaj, id_rekordu, id_uzytkownika, host, hostprocess, czas) values (?, ?, ?, ?, ?, ?)"),
        {kind, qlonglong(record), qlonglong(user), hostName(), qlonglong(hostProcess()),
         now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    if (!taken.ok)
        return refused(QString());   // another instance took it in between
    return code(0);
}

} // namespace server::Internal
