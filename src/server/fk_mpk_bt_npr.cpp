#include "procedures.h"
#include "server.h"

#include <db/transaction.h>

// FK_MPK_NPR(company, fiscal year) and FK_BT_NPR(company, fiscal year): the
// allocation records of the year's document lines that stand twice. A
// record is a copy of another when it is equal to it in all it holds: a
// cost-centre record (MPK_DANE) in its line, side, cost centre and amount, a
// budget-classification record (BT_DANE) in its line, side, classification
// and amount. Records that differ only in their cost centre or their
// classification split a line's amount and stay. Of each set of copies the
// record with the lowest id stays. One statement, one transaction; answers
// code 0.

namespace server::Internal {
namespace {

db::Result usunZdublowane(const db::Params &args, const QString &tabela, const QString &id, const QString &klucz)
{
    const QString usun = QStringLiteral(
        "delete from %1 where id_poz_dok in (select p.id_poz_dok from NAG_DOK n join POZ_DOK p on p.id_nag_dok = n.id_nag_dok "
        "where n.id_firmy = ? and n.id_lata_obrot = ?) "
        "and exists (select 1 from %1 w where w.id_poz_dok = %1.id_poz_dok and w.strona = %1.strona%3 "
        "and dec_cmp(w.kwota, %1.kwota) = 0 and w.%2 < %1.%2)")
                             .arg(tabela, id, klucz);
    return wTransakcji([&] { return db::executeNative(usun, {qlonglong(longArg(args, 0)), qlonglong(longArg(args, 1))}); });
}

} // namespace

db::Result FK_MPK_NPR(const db::Params &args)
{
    return usunZdublowane(args, QStringLiteral("MPK_DANE"), QStringLiteral("id_mpk_dane"), QStringLiteral(" and w.mpk = MPK_DANE.mpk"));
}

db::Result FK_BT_NPR(const db::Params &args)
{
    return usunZdublowane(args, QStringLiteral("BT_DANE"), QStringLiteral("id_bt_dane"),
                          QStringLiteral(" and w.bt_klasyfikacja = BT_DANE.bt_klasyfikacja"));
}

} // namespace server::Internal
