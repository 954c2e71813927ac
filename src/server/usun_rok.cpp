#include "procedures.h"
#include "server.h"

#include <db/transaction.h>

#include "wiersze_wlasciciela.h"

// USUN_ROK(company, year): deletes a fiscal year with everything that belongs
// to it: its row of LATA_OBROTOWE and its rows in every table that holds an
// id_lata_obrot (documents, turnovers, parameters and their sets, the chart
// of accounts, journals, settlements, report definitions, rights of the
// year), together with the rows that hang on those (document lines, their
// allocations, settlement entries, the parts of report definitions). The
// tables are found in the schema itself, so a table added later goes with
// the year without a change here. The activity log is an audit trail and
// keeps its rows. All of it in one transaction: the year is gone whole or
// stays whole.
//
// A year id is never given again after this (LATA_OBROTOWE's key counts
// on), so nothing written for a deleted year can come back with a new one.
// Refusals: a year that is not the company's. Answers code 0.

namespace server::Internal {

db::Result USUN_ROK(const db::Params &args)
{
    const long company = longArg(args, 0);
    const long year = longArg(args, 1);
    if (year <= 0)
        return db::Result::failure(QStringLiteral("Nie wskazano roku obrotowego do usunięcia."));

    return wTransakcji([&]() -> db::Result {
        const db::Result row = db::executeNative(
            QStringLiteral("select 1 from LATA_OBROTOWE where id_lata_obrot = ? and id_firmy = ?"), {qlonglong(year), qlonglong(company)});
        if (!row.ok)
            return row;
        if (row.rows.empty())
            return db::Result::failure(QStringLiteral("Rok obrotowy nie istnieje w bieżącej firmie (mógł go usunąć inny użytkownik)."));
        // the activity log is an audit trail and keeps its rows
        db::Result r = usunWierszeWlasciciela({QStringLiteral("id_lata_obrot")}, year,
                                              {QStringLiteral("UZYTKOWNIK_FK_LOG"), QStringLiteral("LATA_OBROTOWE")});
        if (r.ok)
            r = db::executeNative(QStringLiteral("delete from LATA_OBROTOWE where id_lata_obrot = ?"), {qlonglong(year)});
        return r;
    });
}

} // namespace server::Internal
