#include "salda_rozrachunkow.h"
#include "clock.h"
#include "server.h"

#include <QDate>
#include <QStringList>

#include <utility>

// The settled amount of an item is what its entries took off it: entries on
// the other side settle, entries on its own side give back. An item of an RK
// document counts all its entries alike, a correction settles by the size of
// its entries with its own sign. Every sum is one exact aggregate (the
// stand-in's `sum`), never a difference of two sums in floating point, and
// every stored amount is rounded to its two places.

namespace server::Internal {
namespace {

// Every item in scope with its new settled amounts, computed in one grouped
// pass over the item and its entries (the items in key order, so the
// grouping needs no sort): the sums of the other side minus its own side and
// of all entries, taken in the order of the server's statements: by side,
// then the items of RK documents (all entries), then corrections (their size
// with the item's sign; in the currency only when it has an amount there); a
// side that is neither keeps what it had. The states follow from these
// amounts in two further steps, each reading the step before from the work
// table, so that no expression is computed again for every place it is used.
const char *kRozliczono =
    "insert into temp.SALDA_NOWE (id, kwota, kwota_w, sym_waluty, rodzaj, termin_platnosci, rozliczono, rozliczono_w) "
    "select id, kwota, kwota_w, sym_waluty, rodzaj, termin_platnosci, "
    "  round(case when czy_korekta = 1 and kwota <> 0 then (case when kwota < 0 then -abs(wszystkie) else abs(wszystkie) end) "
    "    when czy_rk = 1 then wszystkie when strona in ('WN', 'MA') then inna else stare end, 2), "
    "  round(case when czy_korekta = 1 and kwota_w <> 0 then (case when kwota_w < 0 then -abs(wszystkie_w) else abs(wszystkie_w) end) "
    "    when czy_korekta = 1 and kwota <> 0 then 0 "
    "    when czy_rk = 1 then wszystkie_w when strona in ('WN', 'MA') then inna_w else stare_w end, 2) "
    "from (select r.id_rozrachunku as id, r.kwota, r.kwota_w, r.sym_waluty, r.rodzaj, r.termin_platnosci, r.czy_korekta, r.czy_rk, "
    "    r.strona, r.rozliczono as stare, r.rozliczono_w as stare_w, "
    "    ifnull(sum(case when z.strona <> r.strona then z.kwota else -z.kwota end), 0) as inna, "
    "    ifnull(sum(case when z.strona <> r.strona then z.kwota_w else -z.kwota_w end), 0) as inna_w, "
    "    ifnull(sum(z.kwota), 0) as wszystkie, ifnull(sum(z.kwota_w), 0) as wszystkie_w "
    "  from ROZRACHUNEK r left join %1 z on z.id_rozrachunku = r.id_rozrachunku where %2 group by r.id_rozrachunku) s";

// settled: the home currency by its amounts, the others by theirs
const char *kRozliczony =
    "update temp.SALDA_NOWE set czy_rozliczony = case "
    "when sym_waluty = 'PLN' then (case when dec_cmp(rozliczono, 0) = 0 then 0 when dec_cmp(rozliczono, kwota) <> 0 then 1 else 2 end) "
    "else (case when dec_cmp(rozliczono_w, 0) = 0 then 0 when dec_cmp(rozliczono_w, kwota_w) <> 0 then 1 else 2 end) end";

const char *kZapisz =
    "update ROZRACHUNEK set rozliczono = s.rozliczono, rozliczono_w = s.rozliczono_w, "
    "pozostalo = round(s.kwota - ifnull(s.rozliczono, 0), 2), pozostalo_w = round(s.kwota_w - ifnull(s.rozliczono_w, 0), 2), "
    "data_systemowa_p = ?, czy_rozliczony = s.czy_rozliczony, "
    "czy_przeterminowany = case when s.rodzaj = 'P' then 0 "
    "  when exists (select 1 from ROZLICZENIE z where z.id_rozrachunku = s.id and z.data_rozliczenia > s.termin_platnosci) then 1 "
    "  when s.czy_rozliczony = 2 then 0 else 2 end "
    "from temp.SALDA_NOWE s where s.id = ROZRACHUNEK.id_rozrachunku";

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
    const std::pair<QString, db::Params> statements[] = {
        {QStringLiteral("create temp table if not exists SALDA_NOWE (id integer primary key, kwota, kwota_w, sym_waluty, "
                        "rodzaj, termin_platnosci, rozliczono, rozliczono_w, czy_rozliczony)"), {}},
        {QStringLiteral("delete from temp.SALDA_NOWE"), {}},
        {QString::fromLatin1(kRozliczono).arg(src, scope), scopeParams},
        {QString::fromLatin1(kRozliczony), {}},
        {QString::fromLatin1(kZapisz), {qlonglong(dzisiajDN())}},
    };
    db::Result res;
    for (const auto &[st, params] : statements) {
        res = db::executeNative(st, params);
        if (!res.ok)
            return res;
    }
    return res;
}

} // namespace server::Internal
