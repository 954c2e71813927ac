#include "procedures.h"
#include "salda_rozrachunkow.h"
#include "server.h"

// FK_ROZRACHUNKI_SPR(company, fiscal year, user number): the settlement items
// of the company's year against the document positions they come from. An
// item linked to a position (id_poz_dok) takes its amount and account from
// the position's side that the item stands on (WN: kwota_wn / konto_wn,
// otherwise kwota_ma / konto_ma); an item whose amount or account differs is
// one finding. The finding's id is the position's id, so that the items of
// one position are marked and repaired together. An item whose position no
// longer exists is not compared: there is nothing to take from it.
//
// The user's earlier findings of this check are replaced: KOMUNIKAT, context
// "FK ROZRACHUNKI", t1 position id, t2 "record number!position number",
// t3 amount of the position, t4 amount of the item (decimal texts), t5
// "currency!side", t6 account of the position, t7 account of the item.
// Answers code 0.

namespace server::Internal {

const char *const kRozbieznosciPozycji =
    "from ROZRACHUNEK r join POZ_DOK p on p.id_poz_dok = r.id_poz_dok join NAG_DOK n on n.id_nag_dok = p.id_nag_dok "
    "where r.id_firmy = ? and r.id_lata_obrot = ? and ifnull(r.id_poz_dok, 0) > 0 "
    "and (dec_cmp(r.kwota, case when upper(trim(r.strona)) = 'WN' then p.kwota_wn else p.kwota_ma end) <> 0 "
    "  or r.nr_konta <> case when upper(trim(r.strona)) = 'WN' then p.konto_wn else p.konto_ma end)";

db::Result FK_ROZRACHUNKI_SPR(const db::Params &args)
{
    const qlonglong company = longArg(args, 0), year = longArg(args, 1), user = longArg(args, 2);
    return zastapUstalenia(
        user, QStringLiteral("FK ROZRACHUNKI"),
        QStringLiteral("insert into KOMUNIKAT (id_uzytkownika, kontekst, tekst1, tekst2, tekst3, tekst4, tekst5, tekst6, tekst7) "
                       "select ?, 'FK ROZRACHUNKI', p.id_poz_dok, n.nr_ewid_dok || '!' || p.nr_poz_dok, "
                       "printf('%.2f', case when upper(trim(r.strona)) = 'WN' then p.kwota_wn else p.kwota_ma end), "
                       "printf('%.2f', r.kwota), r.sym_waluty || '!' || r.strona, "
                       "case when upper(trim(r.strona)) = 'WN' then p.konto_wn else p.konto_ma end, r.nr_konta ")
            + QLatin1String(kRozbieznosciPozycji)
            + QStringLiteral(" order by n.nr_ewid_dok, p.nr_poz_dok, r.id_rozrachunku"),
        {user, company, year});
}

} // namespace server::Internal
