#include "obroty.h"
#include "server.h"

#include "runtime/progress.h"

namespace server::Internal {
namespace {

// The documents' postings of one period by account and kind of document:
// the debit side of each line on its debit account, the credit side on its
// credit account. Any status but approved counts as registered.
const QString kWstawOkres = QStringLiteral(
    "insert into OBROTY_KONT (id_firmy, id_lata_obrot, nr_konta, data_okresu, status, obroty_wn, obroty_ma) "
    "select ?, ?, konto, ?, stat, total(wn), total(ma) from ("
    "  select p.konto_wn as konto, case when n.status = 2 then 2 else 1 end as stat, p.kwota_wn as wn, null as ma "
    "  from NAG_DOK n join POZ_DOK p on p.id_nag_dok = n.id_nag_dok "
    "  where n.id_firmy = ? and n.id_lata_obrot = ? and n.data_okresu = ? and p.konto_wn <> '' "
    "  union all "
    "  select p.konto_ma, case when n.status = 2 then 2 else 1 end, null, p.kwota_ma "
    "  from NAG_DOK n join POZ_DOK p on p.id_nag_dok = n.id_nag_dok "
    "  where n.id_firmy = ? and n.id_lata_obrot = ? and n.data_okresu = ? and p.konto_ma <> '') "
    "group by konto, stat");

db::Result wstawOkres(long company, long year, long period)
{
    const qlonglong f = company, r = year, o = period;
    return db::executeNative(kWstawOkres, {f, r, o, f, r, o, f, r, o});
}

} // namespace

const QString kPrzerwanoPrzezUzytkownika = QStringLiteral("Operacja została przerwana przez użytkownika.");

db::Result odtworzObroty(long company, long year, long period, int from, int to)
{
    const qlonglong f = company, r = year;
    if (period != 0) {
        db::Result d = db::executeNative(
            QStringLiteral("delete from OBROTY_KONT where id_firmy = ? and id_lata_obrot = ? and data_okresu = ?"),
            {f, r, qlonglong(period)});
        if (!d.ok)
            return d;
        d = wstawOkres(company, year, period);
        if (d.ok && !rt::progress::report(to))
            return db::Result::failure(kPrzerwanoPrzezUzytkownika);
        return d;
    }
    db::Result d = db::executeNative(QStringLiteral("delete from OBROTY_KONT where id_firmy = ? and id_lata_obrot = ?"), {f, r});
    if (!d.ok)
        return d;
    const db::Result okresy = db::executeNative(
        QStringLiteral("select distinct data_okresu from NAG_DOK where id_firmy = ? and id_lata_obrot = ? order by data_okresu"),
        {f, r});
    if (!okresy.ok)
        return okresy;
    const int n = int(okresy.rows.size());
    for (int i = 0; i < n; ++i) {
        d = wstawOkres(company, year, long(okresy.rows[size_t(i)].value(0).toLongLong()));
        if (!d.ok)
            return d;
        if (!rt::progress::report(from + (to - from) * (i + 1) / n))
            return db::Result::failure(kPrzerwanoPrzezUzytkownika);
    }
    return d;
}

} // namespace server::Internal
