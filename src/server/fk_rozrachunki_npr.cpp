#include "procedures.h"
#include "salda_rozrachunkow.h"
#include "server.h"

#include <db/transaction.h>

// FK_ROZRACHUNKI_NPR(company, fiscal year, user number): the repair of the
// positions the user marked after FK_ROZRACHUNKI_SPR. The marks are the
// user's KOMUNIKAT rows of the context "FK ROZRACHUNKI NPR" (t1 a position
// id, as the check wrote it). Every item of the company's year on a marked
// position that still differs from its position is rebuilt: it takes the
// amount and the account of the position's side, and every entry that
// settles it or that it settles is cancelled (both halves of each pair), so
// the item and its former partners are recomputed from what remains. Items
// that agree with their position keep their entries.
//
// An item locked by another user (BLOKADY, kind "ROZRACHUNEK") is left as it
// is. The repair is one transaction. Answers 1 when some marked item was left
// because of such a lock, 0 when every one was repaired.

namespace server::Internal {
namespace {

const char *kZakres = "id_rozrachunku in (select id from temp.NPR_ROZRACHUNKI)";

db::Result wypelnijZakres(const db::Params &p, long &zablokowane)
{
    db::Result r = db::executeNative(QStringLiteral("create temp table if not exists NPR_ROZRACHUNKI (id integer primary key)"));
    if (r.ok)
        r = db::executeNative(QStringLiteral("delete from temp.NPR_ROZRACHUNKI"));
    if (!r.ok)
        return r;
    const QString marked = QStringLiteral(
        " and p.id_poz_dok in (select cast(trim(k.tekst1) as integer) from KOMUNIKAT k "
        "where k.id_uzytkownika = ? and k.kontekst = 'FK ROZRACHUNKI NPR')");
    const QString lockedByOther = QStringLiteral(
        "exists (select 1 from BLOKADY b where b.rodzaj = '%1' and b.id_rekordu = r.id_rozrachunku and b.id_uzytkownika <> ?)")
                                      .arg(QLatin1String(kRodzajBlokadyRozrachunku));
    r = db::executeNative(QStringLiteral("select count(*) ") + QLatin1String(kRozbieznosciPozycji) + marked
                              + QStringLiteral(" and ") + lockedByOther,
                          p + db::Params{p.value(2)});
    if (!r.ok)
        return r;
    zablokowane = r.rows.empty() ? 0 : r.rows.front().value(0).toLongLong();
    return db::executeNative(QStringLiteral("insert or ignore into temp.NPR_ROZRACHUNKI (id) select r.id_rozrachunku ")
                                 + QLatin1String(kRozbieznosciPozycji) + marked + QStringLiteral(" and not ")
                                 + lockedByOther,
                             p + db::Params{p.value(2)});
}

} // namespace

db::Result FK_ROZRACHUNKI_NPR(const db::Params &args)
{
    const qlonglong company = longArg(args, 0), year = longArg(args, 1), user = longArg(args, 2);
    long zablokowane = 0;
    return db::inTransaction([&]() -> db::Result {
        db::Result r = wypelnijZakres({company, year, user}, zablokowane);
        if (!r.ok)
            return r;
        const QString zakres = QLatin1String(kZakres);
        const QString rebuilt = QStringLiteral("(select id from temp.NPR_ROZRACHUNKI)");
        const QStringList steps = {
            // the partners lose their halves of the cancelled pairs: recompute them too
            QStringLiteral("create temp table if not exists NPR_PRZELICZ (id integer primary key)"),
            QStringLiteral("delete from temp.NPR_PRZELICZ"),
            QStringLiteral("insert or ignore into temp.NPR_PRZELICZ (id) select id from temp.NPR_ROZRACHUNKI "
                           "union select id_rozrachunku_zwiazek from ROZLICZENIE where id_rozrachunku in %1 "
                           "union select id_rozrachunku from ROZLICZENIE where id_rozrachunku_zwiazek in %1")
                .arg(rebuilt),
            QStringLiteral("update ROZRACHUNEK set "
                           "kwota = (select case when upper(trim(ROZRACHUNEK.strona)) = 'WN' then p.kwota_wn else p.kwota_ma end "
                           "         from POZ_DOK p where p.id_poz_dok = ROZRACHUNEK.id_poz_dok), "
                           "nr_konta = (select case when upper(trim(ROZRACHUNEK.strona)) = 'WN' then p.konto_wn else p.konto_ma end "
                           "         from POZ_DOK p where p.id_poz_dok = ROZRACHUNEK.id_poz_dok) where %1")
                .arg(zakres),
            QStringLiteral("delete from ROZLICZENIE where id_rozrachunku in %1 or id_rozrachunku_zwiazek in %1").arg(rebuilt),
        };
        for (const QString &s : steps) {
            r = db::executeNative(s);
            if (!r.ok)
                return r;
        }
        r = przeliczSalda(QStringLiteral("r.id_rozrachunku in (select id from temp.NPR_PRZELICZ)"), {});
        if (!r.ok)
            return r;
        return code(zablokowane > 0 ? 1 : 0);
    });
}

} // namespace server::Internal
