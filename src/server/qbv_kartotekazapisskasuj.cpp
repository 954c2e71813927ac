#include "procedures.h"
#include "server.h"

#include <db/transaction.h>

#include "wiersze_wlasciciela.h"

// QBV_KartotekaZapisSkasuj(kind, record, user number): deletes a record with
// everything that belongs to it. For the kind 'firma' that is the company's
// row of FIRMA and its rows in every table that holds an id_firmy (years,
// parameters, options, addresses, accounts, offices, groups, rights,
// documents, settlements), together with the rows that hang on those
// (document lines, their allocations, settlement links, sets of statements).
// The tables are found in the schema itself, so a table added later goes
// with the company without a change here. The activity log is an audit
// trail and keeps its rows. All of it in one transaction: the company is
// gone whole or stays whole.
//
// Refusals: the system row (id 0) and an unknown kind; a company held by
// another user's or program instance's lock fails with a text containing
// "Lock", which the callers recognise. The caller's own lock goes with the
// company. Answers code 0.

namespace server::Internal {

db::Result QBV_KartotekaZapisSkasuj(const db::Params &args)
{
    const QString kind = textArg(args, 0);
    const long record = longArg(args, 1);
    const long user = longArg(args, 2);
    if (kind.compare(QLatin1String("firma"), Qt::CaseInsensitive) != 0)
        return db::Result::failure(QStringLiteral("QBV_KartotekaZapisSkasuj: nieznany rodzaj kartoteki \"%1\".").arg(kind));
    if (record == 0)
        return db::Result::failure(QStringLiteral("Nie można usunąć firmy systemowej."));

    return wTransakcji([&]() -> db::Result {

        const db::Result held = db::executeNative(
            QStringLiteral("select id_uzytkownika, host, hostprocess from BLOKADY where rodzaj = ? and id_rekordu = ?"),
            {kind, qlonglong(record)});
        if (!held.ok)
            return held;
        for (const auto &row : held.rows) {
            const bool mine = row.value(0).toLongLong() == user &&
                              row.value(1).toString().compare(hostName(), Qt::CaseInsensitive) == 0 &&
                              row.value(2).toLongLong() == hostProcess();
            if (!mine && instanceMayRun(row.value(1).toString(), long(row.value(2).toLongLong())))
                return db::Result::failure(QStringLiteral("Lock: firma %1 jest zablokowana przez innego użytkownika.").arg(record));
        }

        // the activity log is an audit trail and keeps its rows
        const db::Result owned = usunWierszeWlasciciela({QStringLiteral("id_firmy"), QStringLiteral("t_id_firmy")}, record,
                                                        {QStringLiteral("UZYTKOWNIK_FK_LOG"), QStringLiteral("FIRMA")});
        if (!owned.ok)
            return owned;
        const db::Result unlocked =
            db::executeNative(QStringLiteral("delete from BLOKADY where rodzaj = ? and id_rekordu = ?"), {kind, qlonglong(record)});
        if (!unlocked.ok)
            return unlocked;
        const db::Result gone = db::executeNative(QStringLiteral("delete from FIRMA where id_firmy = ?"), {qlonglong(record)});
        return gone;
    });
}

} // namespace server::Internal
