#include "procedures.h"
#include "clock.h"
#include "server.h"

// Zaloguj_uzytkownika(identifier, ''): the user's log-in from this program
// instance. The stand-in keeps one row per (user, host, process) in
// ZALOGOWANI and stores the process in UZYTKOWNIK_FK.hostprocess, which the
// program reads back and hands to the log-in on a re-log-in. An unknown or
// inactive user is refused with the server's text. Answers code 0.

namespace server::Internal {

db::Result Zaloguj_uzytkownika(const db::Params &args)
{
    const QString id = textArg(args, 0);
    const db::Result user = db::executeNative(
        QStringLiteral("select czy_aktywny from UZYTKOWNIK_FK where identyfikator = ?"), {id});
    if (!user.ok)
        return user;
    if (user.rows.empty())
        return db::Result::failure(QStringLiteral("Użytkownik %1 nie istnieje.").arg(id));
    if (user.rows.front().value(0).toInt() == 0)
        return db::Result::failure(QStringLiteral("Użytkownik %1 jest nieaktywny.").arg(id));
    const QString moment = now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // the log-in's row and the process it names stand together, and the
    // file is made safe on the disk once for both
    return wTransakcji([&] {
        const db::Result r = db::executeNative(
            QStringLiteral("insert or replace into ZALOGOWANI (identyfikator, host, hostprocess, czas_logowania) values (?, ?, ?, ?)"),
            {id, hostName(), qlonglong(hostProcess()), moment});
        if (!r.ok)
            return r;
        return db::executeNative(QStringLiteral("update UZYTKOWNIK_FK set hostprocess = ? where identyfikator = ?"),
                                 {qlonglong(hostProcess()), id});
    });
}

} // namespace server::Internal
