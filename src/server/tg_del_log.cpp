#include "clock.h"
#include "procedures.h"
#include "server.h"

#include <db/transaction.h>

#include <QDateTime>

// TG_DEL_LOG(user number, moment "dd-mm-yyyy HH:mm:ss"): removes the
// activity-log rows strictly older than the moment and records the purge as
// one row of kind "X" (module SYS, source P) naming the user and the moment,
// so that a purge never goes unseen. Both stand or fall together. A moment
// that is no date and time removes nothing and fails with a text for the
// user. Answers one row: the number of rows removed.

namespace server::Internal {
namespace {

QDateTime chwila(const QString &text)
{
    for (const char *format : {"dd-MM-yyyy HH:mm:ss", "d-M-yyyy H:mm:ss", "dd-MM-yyyy HH:mm"}) {
        const QDateTime d = QDateTime::fromString(text.trimmed(), QLatin1String(format));
        if (d.isValid())
            return d;
    }
    return {};
}

} // namespace

db::Result TG_DEL_LOG(const db::Params &args)
{
    const long user = longArg(args, 0);
    const QString moment = textArg(args, 1);
    const QDateTime bound = chwila(moment);
    if (!bound.isValid())
        return db::Result::failure(QStringLiteral("Nieprawidłowa data i godzina usuwania logu: \"%1\".").arg(moment));

    db::Result removed;
    const db::Result done = db::inTransaction([&]() -> db::Result {
        removed = db::executeNative(QStringLiteral("delete from UZYTKOWNIK_FK_LOG where DATACZAS < ?"),
                                    {bound.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
        if (!removed.ok)
            return removed;
        const db::Result who =
            db::executeNative(QStringLiteral("select identyfikator from UZYTKOWNIK_FK where id_uzytkownika = ?"), {qlonglong(user)});
        const QString identifier = who.ok && !who.rows.empty() ? who.rows.front().value(0).toString().trimmed() : QString::number(user);
        const QString details = QStringLiteral("Usunięcie logu: użytkownik %1 usunął zapisy starsze od %2")
                                    .arg(identifier, bound.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")));
        return db::executeNative(
            QStringLiteral("insert into UZYTKOWNIK_FK_LOG (ID_UZYTKOWNIKA, ID_FIRMY, ID_LATA_OBROT, ID_REKORDU, MODUL_OPERACJI, "
                           "RODZAJ_OPERACJI, SZCZEGOLY_OPERACJI, ZRODLO, DATACZAS) values (?, 0, 0, 0, 'SYS', 'X', ?, 'P', ?)"),
            {qlonglong(user), details.left(250), now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
    });
    if (!done.ok)
        return done;
    return code(removed.affected < 0 ? 0 : removed.affected);
}

} // namespace server::Internal
