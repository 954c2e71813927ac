#include "procedures.h"
#include "salda_rozrachunkow.h"
#include "server.h"

// FK_ROZRACHUNKI_SPR_BO(company, fiscal year, user number): the settlement
// items of the year's opening balance against the opening-balance positions
// of the ledger, per account and side. The opening balance is made of the
// year's documents of the period that starts the year (data_okresu =
// poczatek_roku); its settlement items are the year's items of those
// documents and the year's items entered without a document (id_nag_dok 0 or
// a header that does not exist). Only accounts that carry settlement items in
// the company are compared, since other accounts are not settled; for each of
// them and each side, the sum of the positions' amounts is compared with the
// sum of the items' amounts, and a difference is one finding.
//
// The user's earlier findings of this check are replaced: KOMUNIKAT, context
// "FK_ROZRACH_BO", t1 a running number, t2 the account, t3 the positions'
// sum, t4 the items' sum (decimal texts), t5 "currency!side" (the items'
// currency, PLN when there is no item), t6 and t7 the account. Answers code 0.

namespace server::Internal {

db::Result FK_ROZRACHUNKI_SPR_BO(const db::Params &args)
{
    const qlonglong company = longArg(args, 0), year = longArg(args, 1), user = longArg(args, 2);
    return zastapUstalenia(user, QStringLiteral("FK_ROZRACH_BO"), QStringLiteral(
        "with bo as (select n.id_nag_dok from NAG_DOK n join LATA_OBROTOWE l on l.id_lata_obrot = n.id_lata_obrot "
        "            where n.id_firmy = ?1 and n.id_lata_obrot = ?2 and n.data_okresu = l.poczatek_roku), "
        "konta as (select distinct nr_konta from ROZRACHUNEK where id_firmy = ?1), "
        "pozycje as (select konto, strona, sum(kwota) kwota from ("
        "              select p.konto_wn konto, 'WN' strona, p.kwota_wn kwota from POZ_DOK p where p.id_nag_dok in (select id_nag_dok from bo) and p.konto_wn <> '' "
        "              union all "
        "              select p.konto_ma, 'MA', p.kwota_ma from POZ_DOK p where p.id_nag_dok in (select id_nag_dok from bo) and p.konto_ma <> '') "
        "            where konto in (select nr_konta from konta) group by konto, strona), "
        "pozycje_rozr as (select r.nr_konta konto, upper(trim(r.strona)) strona, sum(r.kwota) kwota, max(r.sym_waluty) waluta "
        "            from ROZRACHUNEK r where r.id_firmy = ?1 and r.id_lata_obrot = ?2 "
        "            and (r.id_nag_dok in (select id_nag_dok from bo) "
        "                 or not exists (select 1 from NAG_DOK x where x.id_nag_dok = r.id_nag_dok)) "
        "            group by r.nr_konta, upper(trim(r.strona))), "
        "klucze as (select konto, strona from pozycje union select konto, strona from pozycje_rozr), "
        "roznice as (select k.konto, k.strona, ifnull(p.kwota, 0) kp, ifnull(z.kwota, 0) kr, ifnull(z.waluta, 'PLN') waluta "
        "            from klucze k left join pozycje p on p.konto = k.konto and p.strona = k.strona "
        "            left join pozycje_rozr z on z.konto = k.konto and z.strona = k.strona "
        "            where dec_cmp(ifnull(p.kwota, 0), ifnull(z.kwota, 0)) <> 0) "
        "insert into KOMUNIKAT (id_uzytkownika, kontekst, tekst1, tekst2, tekst3, tekst4, tekst5, tekst6, tekst7) "
        "select ?3, 'FK_ROZRACH_BO', row_number() over (order by konto, strona), konto, printf('%.2f', kp), "
        "printf('%.2f', kr), waluta || '!' || strona, konto, konto from roznice order by konto, strona"),
        {company, year, user});
}

} // namespace server::Internal
