#include "procedures.h"
#include "server.h"

#include <db/transaction.h>

// FK_OBROTY_I_SALDA(company, year, period code (0 = the whole year), include
// registered documents (0/1), include approved documents (0/1)): compares the
// turnovers kept in OBROTY_KONT with the sums of the documents' postings, by
// account, period, kind of document and side, exactly, and writes one
// KOMUNIKAT row per disagreement under the context "FK_OBROTY" and user 0:
// tekst1 the account, tekst2 the period code, tekst3 the amount by the
// documents, tekst4 the amount by the turnovers (both as "1234.50"), tekst5
// the side ("WN" or "MA"), tekst6 the kind of documents ("Zaksięgowane" or
// "Zatwierdzone"). A turnover row that no document backs and a posting that
// no turnover holds are disagreements with the other amount 0.
//
// The procedure is given no user, so its rows stand under user 0 for
// everyone; tekst7 carries "company!year", and a run replaces only the rows
// of its own company and year, so that checks of different companies never
// take each other's findings. Answers code 0.

namespace server::Internal {
namespace {

const QString kZapisz = QStringLiteral(
    "with poz as ("
    "  select p.konto_wn as konto, n.data_okresu as okres, case when n.status = 2 then 2 else 1 end as stat, "
    "         p.kwota_wn as dwn, null as own, null as dma, null as oma "
    "  from NAG_DOK n join POZ_DOK p on p.id_nag_dok = n.id_nag_dok "
    "  where n.id_firmy = ?1 and n.id_lata_obrot = ?2 and (?3 = 0 or n.data_okresu = ?3) and p.konto_wn <> '' "
    "  union all "
    "  select p.konto_ma, n.data_okresu, case when n.status = 2 then 2 else 1 end, null, null, p.kwota_ma, null "
    "  from NAG_DOK n join POZ_DOK p on p.id_nag_dok = n.id_nag_dok "
    "  where n.id_firmy = ?1 and n.id_lata_obrot = ?2 and (?3 = 0 or n.data_okresu = ?3) and p.konto_ma <> '' "
    "  union all "
    "  select nr_konta, data_okresu, status, null, obroty_wn, null, obroty_ma from OBROTY_KONT "
    "  where id_firmy = ?1 and id_lata_obrot = ?2 and (?3 = 0 or data_okresu = ?3)), "
    "r as (select konto, okres, stat, total(dwn) as dwn, total(own) as own, total(dma) as dma, total(oma) as oma "
    "      from poz where (stat = 1 and ?4 = 1) or (stat = 2 and ?5 = 1) group by konto, okres, stat) "
    "insert into KOMUNIKAT (id_uzytkownika, kontekst, tekst1, tekst2, tekst3, tekst4, tekst5, tekst6, tekst7) "
    "select 0, 'FK_OBROTY', konto, cast(okres as text), printf('%.2f', d), printf('%.2f', o), strona, "
    "       case stat when 2 then 'Zatwierdzone' else 'Zaksięgowane' end, ?6 "
    "from (select konto, okres, stat, dwn as d, own as o, 'WN' as strona from r where dec_cmp(dwn, own) <> 0 "
    "      union all "
    "      select konto, okres, stat, dma, oma, 'MA' from r where dec_cmp(dma, oma) <> 0)");

} // namespace

db::Result FK_OBROTY_I_SALDA(const db::Params &args)
{
    const qlonglong company = longArg(args, 0), year = longArg(args, 1), period = longArg(args, 2);
    const QString key = QStringLiteral("%1!%2").arg(company).arg(year);
    db::Transaction tx;
    db::Result r = db::executeNative(
        QStringLiteral("delete from KOMUNIKAT where id_uzytkownika = 0 and kontekst = 'FK_OBROTY' and tekst7 = ?"), {key});
    if (r.ok)
        r = db::executeNative(kZapisz, {company, year, period, qlonglong(longArg(args, 3) == 1), qlonglong(longArg(args, 4) == 1), key});
    return commitOrFail(tx, r);
}

} // namespace server::Internal
