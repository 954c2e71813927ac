#include "procedures.h"
#include "server.h"

// TG_SERWIS_QX2(): SERWIS_QX2 emptied and filled with the warehouse program's
// settlement items that agree with this program's: an item of ours under the
// same number, of the same company and for the same amount. One row per such
// item, its company in t_id_firmy. In one transaction; answers code 0.

namespace server::Internal {

db::Result TG_SERWIS_QX2(const db::Params &)
{
    return wTransakcji([&]() -> db::Result {
        db::Result r = db::executeNative(QStringLiteral("delete from SERWIS_QX2"));
        if (r.ok)
            r = db::executeNative(QStringLiteral(
                "insert into SERWIS_QX2 (t_id_firmy, t_id_rozrachunku) "
                "select k.id_firmy, k.id_rozrachunku from ROZRACHUNEK_KESA_V k "
                "where exists (select 1 from ROZRACHUNEK r where r.id_rozrachunku = k.id_rozrachunku "
                "and r.id_firmy = k.id_firmy and r.kwota = k.kwota)"));
        return r;
    });
}

} // namespace server::Internal
