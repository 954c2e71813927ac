#include "obroty.h"
#include "procedures.h"
#include "server.h"

#include <db/transaction.h>

// TG_ODTWORZ_OBROTY(): the turnovers of every fiscal year of every company
// made again from the documents, in one transaction, the progress running
// over the years. Answers code 0.

namespace server::Internal {

db::Result TG_ODTWORZ_OBROTY(const db::Params &)
{
    return wTransakcji([&]() -> db::Result {
        const db::Result lata = db::executeNative(
            QStringLiteral("select id_firmy, id_lata_obrot from LATA_OBROTOWE order by id_firmy, poczatek_roku, id_lata_obrot"));
        if (!lata.ok)
            return lata;
        const int n = int(lata.rows.size());
        for (int i = 0; i < n; ++i) {
            const db::ResultRow &rok = lata.rows[size_t(i)];
            const db::Result r = odtworzObroty(long(rok.value(0).toLongLong()), long(rok.value(1).toLongLong()), 0,
                                               100 * i / n, 100 * (i + 1) / n);
            if (!r.ok)
                return r;
        }
        // turnovers of years that no longer exist are no one's
        const db::Result r = db::executeNative(QStringLiteral(
            "delete from OBROTY_KONT where not exists (select 1 from LATA_OBROTOWE l "
            "where l.id_lata_obrot = OBROTY_KONT.id_lata_obrot and l.id_firmy = OBROTY_KONT.id_firmy)"));
        return r;
    });
}

} // namespace server::Internal
