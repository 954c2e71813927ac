#include "numeracja.h"
#include "procedures.h"
#include "server.h"

#include <db/transaction.h>

// TG_POMINIETE_NR_EWIDENCYJNE(company, year, period code, user number, type
// or journal id (0 = all)): the record numbers missing in the numbering,
// within each journal or document type as the company numbers them (or the
// one given): in the chosen period when numbering runs anew in every period,
// else in the periods up to the chosen one. A number is missing when it lies
// between 1 and the highest number used there and no document has it. One
// KOMUNIKAT row per missing number under "PNE" and the user, in the order of
// the groups and the numbers: tekst1 the number. The user's earlier rows of
// the context go first. Answers code 0.

namespace server::Internal {

db::Result TG_POMINIETE_NR_EWIDENCYJNE(const db::Params &args)
{
    const qlonglong company = longArg(args, 0), year = longArg(args, 1), period = longArg(args, 2);
    const qlonglong user = longArg(args, 3), grupa = longArg(args, 4);
    const Numeracja n = numeracja(long(company), long(year));
    return wTransakcji([&]() -> db::Result {
        const db::Result r = db::executeNative(QStringLiteral("delete from KOMUNIKAT where id_uzytkownika = ? and kontekst = 'PNE'"), {user});
        if (!r.ok)
            return r;
        // the used numbers, then the runs between two of them, each run spelled out
        return db::executeNative(
            QStringLiteral("with recursive nr as (select distinct %1 as grp, nr_ewid_dok as nr from NAG_DOK "
                           "  where id_firmy = ? and id_lata_obrot = ? and data_okresu %2 ? and (? = 0 or %1 = ?) and nr_ewid_dok > 0), "
                           "luki as (select grp, od, do from (select grp, coalesce(lag(nr) over (partition by grp order by nr), 0) + 1 as od, "
                           "  nr - 1 as do from nr) where od <= do), "
                           "brak(grp, n, do) as (select grp, od, do from luki union all select grp, n + 1, do from brak where n < do) "
                           "insert into KOMUNIKAT (id_uzytkownika, kontekst, tekst1) "
                           "select ?, 'PNE', cast(n as text) from brak order by grp, n")
                .arg(n.grupa, n.wOkresie ? QStringLiteral("=") : QStringLiteral("<=")),
            {company, year, period, grupa, grupa, user});
    });
}

} // namespace server::Internal
