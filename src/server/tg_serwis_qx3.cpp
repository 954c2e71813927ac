#include "integracja_rozrachunkow.h"
#include "procedures.h"
#include "server.h"

// TG_SERWIS_QX3(): the warehouse program's settlement items of every company
// become items of ROZRACHUNEK, and its view ROZRACHUNEK_KESA_V reads that
// table from then on, so that both programs see one set of settlements.
// An item that agrees with one of ours (same number, company and amount) is
// that item already; an item whose number is free keeps it; an item whose
// number one of ours holds for something else is added under a new number,
// so that nothing of either program is lost. Everything in one transaction:
// a failure leaves the database as it was. Answers code 0.

namespace server::Internal {

db::Result TG_SERWIS_QX3(const db::Params &)
{
    return wTransakcji([&]() -> db::Result {
        QStringList steps{
            // the numbers that are free first: the new numbers come after them all
            QStringLiteral("insert into ROZRACHUNEK (id_rozrachunku, id_firmy, kwota, pozostalo) "
                           "select k.id_rozrachunku, k.id_firmy, k.kwota, k.kwota from ROZRACHUNEK_KESA_V k "
                           "where not exists (select 1 from ROZRACHUNEK r where r.id_rozrachunku = k.id_rozrachunku)"),
            QStringLiteral("insert into ROZRACHUNEK (id_firmy, kwota, pozostalo) "
                           "select k.id_firmy, k.kwota, k.kwota from ROZRACHUNEK_KESA_V k "
                           "where not exists (select 1 from ROZRACHUNEK r where r.id_rozrachunku = k.id_rozrachunku "
                           "and r.id_firmy = k.id_firmy and r.kwota = k.kwota) "
                           "order by k.id_rozrachunku"),
        };
        steps << widokKesaNaWspolnejTabeli();
        db::Result r;
        for (const QString &step : steps) {
            r = db::executeNative(step);
            if (!r.ok)
                return r;
        }
        return r;
    });
}

} // namespace server::Internal
