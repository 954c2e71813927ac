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

// The entries of the item being updated.
const char *kEntries = "from ROZLICZENIE z where z.id_rozrachunku = ROZRACHUNEK.id_rozrachunku";

QString sumOf(const QString &expr)
{
    return QStringLiteral("ifnull((select sum(%1) %2), 0)").arg(expr, QLatin1String(kEntries));
}

// other side minus own side, in one sum
QString settledBySide(const char *column)
{
    return sumOf(QStringLiteral("case when z.strona <> ROZRACHUNEK.strona then z.%1 else -z.%1 end")
                     .arg(QLatin1String(column)));
}

QString withSignOf(const QString &value, const char *column)
{
    return QStringLiteral("(case when ROZRACHUNEK.%1 < 0 then -abs(%2) else abs(%2) end)")
        .arg(QLatin1String(column), value);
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

db::Result przeliczSalda(const QString &scope, const db::Params &scopeParams)
{
    const QString late = QLatin1String(kLateEntry);
    const QStringList statements = {
        QStringLiteral("update ROZRACHUNEK set rozliczono = round(%1, 2), rozliczono_w = round(%2, 2) "
                       "where strona in ('WN', 'MA')")
            .arg(settledBySide("kwota"), settledBySide("kwota_w")),
        QStringLiteral("update ROZRACHUNEK set rozliczono = round(%1, 2), rozliczono_w = round(%2, 2) where czy_rk = 1")
            .arg(sumOf(QStringLiteral("z.kwota")), sumOf(QStringLiteral("z.kwota_w"))),
        QStringLiteral("update ROZRACHUNEK set rozliczono = round(%1, 2), rozliczono_w = 0 where czy_korekta = 1 and kwota <> 0")
            .arg(withSignOf(sumOf(QStringLiteral("z.kwota")), "kwota")),
        QStringLiteral("update ROZRACHUNEK set rozliczono_w = round(%1, 2) where czy_korekta = 1 and kwota_w <> 0")
            .arg(withSignOf(sumOf(QStringLiteral("z.kwota_w")), "kwota_w")),
        QStringLiteral("update ROZRACHUNEK set pozostalo = round(kwota - ifnull(rozliczono, 0), 2), "
                       "pozostalo_w = round(kwota_w - ifnull(rozliczono_w, 0), 2), data_systemowa_p = %1 where 1 = 1")
            .arg(dzisiajDN()),
        QStringLiteral("update ROZRACHUNEK set czy_rozliczony = case when dec_cmp(rozliczono, 0) = 0 then 0 "
                       "when dec_cmp(rozliczono, kwota) <> 0 then 1 else 2 end where sym_waluty = 'PLN'"),
        QStringLiteral("update ROZRACHUNEK set czy_rozliczony = case when dec_cmp(rozliczono_w, 0) = 0 then 0 "
                       "when dec_cmp(rozliczono_w, kwota_w) <> 0 then 1 else 2 end where sym_waluty <> 'PLN'"),
        QStringLiteral("update ROZRACHUNEK set czy_przeterminowany = case when %1 then 1 else 2 end where rodzaj <> 'P'")
            .arg(late),
        QStringLiteral("update ROZRACHUNEK set czy_przeterminowany = 0 where (rodzaj = 'P' or (czy_rozliczony = 2 and not %1))")
            .arg(late),
    };
    db::Result r;
    for (const QString &s : statements) {
        r = db::executeNative(s + QStringLiteral(" and (") + scope + QLatin1Char(')'), scopeParams);
        if (!r.ok)
            return r;
    }
    return r;
}

} // namespace server::Internal
