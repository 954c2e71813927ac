#include "salda_rozrachunkow.h"
#include "clock.h"
#include "server.h"

#include <QDate>
#include <QStringList>

// The settled amount of an item is what its entries took off it: entries on
// the other side settle, entries on its own side give back. An item of an RK
// document counts all its entries alike, a correction settles by the size of
// its entries with its own sign. Every sum is one exact aggregate (the
// stand-in's `sum`), never a difference of two sums in floating point, and
// every stored amount is rounded to its two places.

namespace server::Internal {
namespace {

// The sums of every item in scope, in one pass over its entries: the other
// side minus its own side, and all of them, in both currencies. The updates
// then look each item up by its key.
const char *kSumy =
    "insert into temp.SALDA_SUMY (id, inna, inna_w, wszystkie, wszystkie_w) "
    "select r.id_rozrachunku, "
    "ifnull(sum(case when z.strona <> r.strona then z.kwota else -z.kwota end), 0), "
    "ifnull(sum(case when z.strona <> r.strona then z.kwota_w else -z.kwota_w end), 0), "
    "ifnull(sum(z.kwota), 0), ifnull(sum(z.kwota_w), 0) "
    "from ROZRACHUNEK r left join %1 z on z.id_rozrachunku = r.id_rozrachunku where %2 group by r.id_rozrachunku";

QString suma(const char *column)
{
    return QStringLiteral("(select s.%1 from temp.SALDA_SUMY s where s.id = ROZRACHUNEK.id_rozrachunku)").arg(QLatin1String(column));
}

QString zeZnakiem(const QString &value, const char *column)
{
    return QStringLiteral("(case when %1 < 0 then -abs(%2) else abs(%2) end)").arg(QLatin1String(column), value);
}

const char *kLateEntry = "exists (select 1 from ROZLICZENIE z where z.id_rozrachunku = ROZRACHUNEK.id_rozrachunku "
                         "and z.data_rozliczenia > ROZRACHUNEK.termin_platnosci)";

} // namespace

db::Result zastapUstalenia(qlonglong user, const QString &context, const QString &insert, const db::Params &params)
{
    db::Result r = db::executeNative(QStringLiteral("delete from KOMUNIKAT where id_uzytkownika = ? and kontekst = ?"),
                                     {user, context});
    if (r.ok)
        r = db::executeNative(insert, params);
    return r.ok ? code(0) : r;
}

long dzisiajDN()
{
    const QDateTime t = now();
    // the server's conversion of a date and time to days rounds after noon up
    return QDate(1800, 12, 28).daysTo(t.date()) + (t.time().hour() >= 12 ? 1 : 0);
}

db::Result przeliczSalda(const QString &scope, const db::Params &scopeParams, Rozliczenia zrodlo)
{
    const QString src = zrodlo == Rozliczenia::Zapisane ? QStringLiteral("ROZLICZENIE") : QStringLiteral("ROZLICZENIE_VIEW");
    const QString late = QLatin1String(kLateEntry);
    db::Result res = db::executeNative(QStringLiteral("create temp table if not exists SALDA_SUMY (id integer primary key, "
                                                      "inna, inna_w, wszystkie, wszystkie_w)"));
    if (res.ok)
        res = db::executeNative(QStringLiteral("delete from temp.SALDA_SUMY"));
    if (res.ok)
        res = db::executeNative(QString::fromLatin1(kSumy).arg(src, scope), scopeParams);
    if (!res.ok)
        return res;
    // The order of the server's statements, in one pass: by side, then the
    // items of RK documents (all entries), then corrections (their size with
    // the item's sign; in the currency only when it has an amount there).
    const QString inItems = QStringLiteral(" where id_rozrachunku in (select id from temp.SALDA_SUMY)");
    const QStringList statements = {
        QStringLiteral("update ROZRACHUNEK set "
                       "rozliczono = round(case when czy_korekta = 1 and kwota <> 0 then %1 when czy_rk = 1 then %2 "
                       "  when strona in ('WN', 'MA') then %3 else rozliczono end, 2), "
                       "rozliczono_w = round(case when czy_korekta = 1 and kwota_w <> 0 then %4 when czy_korekta = 1 and kwota <> 0 then 0 "
                       "  when czy_rk = 1 then %5 when strona in ('WN', 'MA') then %6 else rozliczono_w end, 2)")
                .arg(zeZnakiem(suma("wszystkie"), "kwota"), suma("wszystkie"), suma("inna"),
                     zeZnakiem(suma("wszystkie_w"), "kwota_w"), suma("wszystkie_w"), suma("inna_w"))
            + inItems,
        QStringLiteral("update ROZRACHUNEK set pozostalo = round(kwota - ifnull(rozliczono, 0), 2), "
                       "pozostalo_w = round(kwota_w - ifnull(rozliczono_w, 0), 2), data_systemowa_p = %1")
                .arg(dzisiajDN())
            + inItems,
        QStringLiteral("update ROZRACHUNEK set czy_rozliczony = case "
                       "when sym_waluty = 'PLN' then (case when dec_cmp(rozliczono, 0) = 0 then 0 when dec_cmp(rozliczono, kwota) <> 0 then 1 else 2 end) "
                       "else (case when dec_cmp(rozliczono_w, 0) = 0 then 0 when dec_cmp(rozliczono_w, kwota_w) <> 0 then 1 else 2 end) end")
            + inItems,
        QStringLiteral("update ROZRACHUNEK set czy_przeterminowany = case when rodzaj = 'P' then 0 when %1 then 1 "
                       "when czy_rozliczony = 2 then 0 else 2 end")
                .arg(late)
            + inItems,
    };
    for (const QString &st : statements) {
        res = db::executeNative(st);
        if (!res.ok)
            return res;
    }
    return res;
}

} // namespace server::Internal
