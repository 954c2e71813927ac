#include "salda_rozrachunkow.h"
#include "clock.h"
#include "server.h"

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// The settled amount of an item is what its entries took off it: entries on
// the other side settle, entries on its own side give back. An item of an RK
// document counts all its entries alike, a correction settles by the size of
// its entries with its own sign. The sums are exact, in whole grosze, never
// a difference of two sums in floating point, and every stored amount is
// rounded to its two places.

namespace server::Internal {
namespace {

// The statements' way, for the items the pass below leaves to them: every
// item with its new settled amounts, computed in one grouped pass over the
// item and its entries (the items in key order, so the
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
    "  from ROZRACHUNEK r left join %1 z on z.id_rozrachunku = r.id_rozrachunku "
    "  where (%2) and r.id_rozrachunku in (select id from temp.SALDA_W_SQL) group by r.id_rozrachunku) s";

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


// --- the pass in C++ -----------------------------------------------------------------
//
// Every item in scope and every entry are read once; the entries are added
// up per item in whole grosze (with the mirror halves that ROZLICZENIE_VIEW
// adds, when that is the source), and only the items whose stored figures
// change are written, by key. The statements above stay for what the pass
// does not take exactly as they would: an item or entry with a value that is
// no plain amount in grosze (a text, a third decimal place, an empty kind, a
// side that is no text) goes their way, so that such data ends up as before.

constexpr qint64 kGranica = 10000000000000;   // grosze: 10^11 złotych, far inside a double's exact range

/** A stored amount in whole grosze, when it is one exactly. */
bool grosze(const db::Row &row, int c, qint64 &g)
{
    if (row.type(c) == db::Row::Integer) {
        const qint64 v = row.toInt(c);
        if (v <= -kGranica / 100 || v >= kGranica / 100)
            return false;
        g = v * 100;
        return true;
    }
    if (row.type(c) == db::Row::Float) {
        const double d = row.toDouble(c);
        if (!(d > -1e11 && d < 1e11))
            return false;
        const double n = std::nearbyint(d * 100.0);
        if (n / 100.0 != d)
            return false;
        g = qint64(n);
        return true;
    }
    return false;
}

/** A short text as one number that compares as its bytes do; false for any
 *  other value, which the pass leaves to the statements. */
bool tekst(const db::Row &row, int c, quint64 &out)
{
    if (row.type(c) != db::Row::Text)
        return false;
    const QByteArrayView b = row.utf8(c);
    if (b.size() > 7)
        return false;
    out = quint64(b.size());
    for (qsizetype i = 0; i < b.size(); ++i)
        out |= quint64(static_cast<unsigned char>(b[i])) << (8 + 8 * i);
    return true;
}

constexpr quint64 klucz(const char (&s)[3]) { return 2 | quint64(static_cast<unsigned char>(s[0])) << 8 | quint64(static_cast<unsigned char>(s[1])) << 16; }

/** A whole number, or empty (-1 in `pusta`). */
bool calkowita(const db::Row &row, int c, qint64 &v, bool *pusta = nullptr)
{
    if (pusta && row.type(c) == db::Row::Null) {
        *pusta = true;
        return true;
    }
    if (pusta)
        *pusta = false;
    if (row.type(c) != db::Row::Integer)
        return false;
    v = row.toInt(c);
    return true;
}

/** An amount as the statements' round(x, 2) leaves it in a decimal column:
 *  a whole number as such, otherwise the double SQLite reads the two places as. */
QVariant wartosc(qint64 g)
{
    if (g % 100 == 0)
        return qlonglong(g / 100);
    return double(static_cast<long double>(g) / 100.0L);
}

const char *kZapiszWyliczone =
    "update ROZRACHUNEK set rozliczono = ?, rozliczono_w = ?, pozostalo = ?, pozostalo_w = ?, data_systemowa_p = ?, "
    "czy_rozliczony = ?, czy_przeterminowany = ? where id_rozrachunku = ?";

/** What the update writes of an item. */
struct Wyliczone {
    qint64 rozliczono[2], pozostalo[2];
    int rozliczony, przeterminowany;
};

struct Rozrachunek {
    qint64 id = 0;
    quint64 strona = 0;
    qint64 kwota[2] = {0, 0}, stare[2] = {0, 0}, pozostaloStare[2] = {0, 0};
    qint64 termin = 0;
    qint64 inna[2] = {0, 0}, wszystkie[2] = {0, 0};
    signed char stanStary[2] = {0, 0};
    bool wSql = false;                    // left to the statements
    bool pln = false, platnosc = false;   // sym_waluty 'PLN', rodzaj 'P'
    bool korekta = false, rk = false;     // czy_korekta 1, czy_rk 1
    bool aktualny = false;                // stored figures all known, computed today
    bool poTerminie = false;

    /** The new figures, by the statements' rules; false when they are all
     *  what is stored. */
    bool ustal(Wyliczone &nowe) const
    {
        const bool strony = strona == klucz("WN") || strona == klucz("MA");
        for (int i = 0; i < 2; ++i) {
            qint64 &r = nowe.rozliczono[i];
            if (korekta && kwota[i] != 0)
                r = kwota[i] < 0 ? -std::llabs(wszystkie[i]) : std::llabs(wszystkie[i]);
            else if (i == 1 && korekta && kwota[0] != 0)
                r = 0;
            else if (rk)
                r = wszystkie[i];
            else
                r = strony ? inna[i] : stare[i];
            nowe.pozostalo[i] = kwota[i] - r;
        }
        const int w = pln ? 0 : 1;
        nowe.rozliczony = nowe.rozliczono[w] == 0 ? 0 : nowe.rozliczono[w] != kwota[w] ? 1 : 2;
        nowe.przeterminowany = platnosc ? 0 : poTerminie ? 1 : nowe.rozliczony == 2 ? 0 : 2;
        return !aktualny || nowe.rozliczono[0] != stare[0] || nowe.rozliczono[1] != stare[1] || nowe.pozostalo[0] != pozostaloStare[0]
               || nowe.pozostalo[1] != pozostaloStare[1] || stanStary[0] != nowe.rozliczony || stanStary[1] != nowe.przeterminowany;
    }
};

/** Where an item of the list (in key order) stands: a table by the key's
 *  offset where the keys lie close together, as one company's do, else a
 *  search of the sorted keys. */
class Klucze {
public:
    static constexpr size_t kBrak = size_t(-1);
    explicit Klucze(const std::vector<Rozrachunek> &items)
    {
        for (const Rozrachunek &f : items)
            m_klucze.push_back(f.id);
        if (m_klucze.empty() || quint64(m_klucze.back() - m_klucze.front()) > 4 * quint64(m_klucze.size()) + 1024)
            return;
        m_tablica.assign(size_t(m_klucze.back() - m_klucze.front() + 1), kBrak);
        for (size_t i = 0; i < m_klucze.size(); ++i)
            m_tablica[size_t(m_klucze[i] - m_klucze.front())] = i;
    }
    size_t at(qint64 id) const
    {
        if (m_klucze.empty())
            return kBrak;
        if (!m_tablica.empty()) {
            const quint64 o = quint64(id) - quint64(m_klucze.front());
            return o < m_tablica.size() ? m_tablica[size_t(o)] : kBrak;
        }
        const auto it = std::lower_bound(m_klucze.begin(), m_klucze.end(), id);
        return it != m_klucze.end() && *it == id ? size_t(it - m_klucze.begin()) : kBrak;
    }

private:
    std::vector<qint64> m_klucze;
    std::vector<size_t> m_tablica;
};

/** The items in scope with their entries added up; `wSql` names those the
 *  pass leaves to the statements. */
db::Result policz(const QString &scope, const db::Params &scopeParams, Rozliczenia zrodlo, qint64 dzisiaj,
                  std::vector<Rozrachunek> &items, std::vector<qint64> &wSql)
{
    // as many as there are, at once: the items are large and many
    db::Result r = db::executeNative(QStringLiteral("select count(*) from ROZRACHUNEK r where %1").arg(scope), scopeParams);
    if (!r.ok)
        return r;
    items.reserve(size_t(r.rows.empty() ? 0 : r.rows.front().value(0).toLongLong()));
    r = db::streamNative(
        QStringLiteral("select r.id_rozrachunku, r.strona, r.sym_waluty, r.rodzaj, r.kwota, r.kwota_w, r.rozliczono, r.rozliczono_w, "
                       "r.czy_korekta, r.czy_rk, r.termin_platnosci, r.pozostalo, r.pozostalo_w, r.data_systemowa_p, "
                       "r.czy_rozliczony, r.czy_przeterminowany from ROZRACHUNEK r where %1")
            .arg(scope),
        scopeParams, [&](const db::Row &row) {
            if (row.type(0) != db::Row::Integer)
                return true;   // no entry can name it, and the statements found none either
            Rozrachunek &f = items.emplace_back();
            f.id = row.toInt(0);
            quint64 waluta = 0, rodzaj = 0;
            bool czyste = tekst(row, 1, f.strona) && tekst(row, 2, waluta) && tekst(row, 3, rodzaj);
            f.pln = waluta == (3 | quint64('P') << 8 | quint64('L') << 16 | quint64('N') << 24);
            f.platnosc = rodzaj == (1 | quint64('P') << 8);
            for (int i = 0; i < 2; ++i)
                czyste = czyste && grosze(row, 4 + i, f.kwota[i]) && grosze(row, 6 + i, f.stare[i]);
            qint64 korekta = 0, rk = 0, data = 0, stan[2] = {0, 0};
            bool korektaPusta = false, rkPuste = false;
            czyste = czyste && calkowita(row, 8, korekta, &korektaPusta) && calkowita(row, 9, rk, &rkPuste)
                     && calkowita(row, 10, f.termin);
            f.korekta = !korektaPusta && korekta == 1;
            f.rk = !rkPuste && rk == 1;
            f.wSql = !czyste;
            f.aktualny = grosze(row, 11, f.pozostaloStare[0]) && grosze(row, 12, f.pozostaloStare[1]) && calkowita(row, 13, data)
                         && data == dzisiaj && calkowita(row, 14, stan[0]) && calkowita(row, 15, stan[1]) && stan[0] >= 0
                         && stan[0] <= 2 && stan[1] >= 0 && stan[1] <= 2;
            f.stanStary[0] = static_cast<signed char>(stan[0]);
            f.stanStary[1] = static_cast<signed char>(stan[1]);
            return true;
        });
    if (!r.ok)
        return r;
    std::sort(items.begin(), items.end(), [](const Rozrachunek &a, const Rozrachunek &b) { return a.id < b.id; });
    const Klucze indeks(items);

    const bool widok = zrodlo == Rozliczenia::Widok;
    std::vector<std::pair<qint64, qint64>> pary;
    struct Zwiazek {
        size_t item;
        qint64 wlasny;
        qint64 g[2];
        bool czyste;
    };
    std::vector<Zwiazek> zwiazki;
    quint64 strona = 0;
    auto dodaj = [](Rozrachunek &f, quint64 s, const qint64 g[2]) {
        for (int i = 0; i < 2; ++i) {
            f.wszystkie[i] += g[i];
            f.inna[i] += s != f.strona ? g[i] : -g[i];
        }
    };
    r = db::streamNative(
        QStringLiteral("select id_rozrachunku, id_rozrachunku_zwiazek, strona, kwota, kwota_w, data_rozliczenia from ROZLICZENIE"), {},
        [&](const db::Row &row) {
            if (row.type(0) != db::Row::Integer)
                return true;
            const qint64 wlasny = row.toInt(0);
            const size_t own = indeks.at(wlasny);
            const bool zwiazany = widok && row.type(1) == db::Row::Integer;
            const size_t para = zwiazany ? indeks.at(row.toInt(1)) : Klucze::kBrak;
            if (own == Klucze::kBrak && para == Klucze::kBrak)
                return true;
            qint64 g[2] = {0, 0}, data = 0;
            const bool kwoty = grosze(row, 3, g[0]) && grosze(row, 4, g[1]);
            if (own != Klucze::kBrak) {
                Rozrachunek &f = items[own];
                if (kwoty && tekst(row, 2, strona) && calkowita(row, 5, data)) {
                    dodaj(f, strona, g);
                    f.poTerminie = f.poTerminie || data > f.termin;
                } else {
                    f.wSql = true;
                }
                if (zwiazany)
                    pary.emplace_back(wlasny, row.toInt(1));
            }
            if (para != Klucze::kBrak)
                zwiazki.push_back({para, wlasny, {g[0], g[1]}, kwoty});
            return true;
        });
    if (!r.ok)
        return r;
    if (widok) {
        std::sort(pary.begin(), pary.end());
        // the sides of the entries' own items out of scope; one that is no
        // text leaves the item it counts for to the statements
        std::unordered_map<qint64, quint64> obce;
        std::unordered_set<qint64> szukane, nieTekst;
        for (const Zwiazek &z : zwiazki)
            if (indeks.at(z.wlasny) == Klucze::kBrak)
                szukane.insert(z.wlasny);
        // few, if any: items are paired within their company
        for (const qint64 id : szukane) {
            r = db::streamNative(QStringLiteral("select strona from ROZRACHUNEK where id_rozrachunku = ?"), {qlonglong(id)},
                                 [&](const db::Row &row) {
                                     if (!tekst(row, 0, obce[id]))
                                         nieTekst.insert(id);
                                     return true;
                                 });
            if (!r.ok)
                return r;
        }
        for (const Zwiazek &z : zwiazki) {
            Rozrachunek &f = items[z.item];
            if (std::binary_search(pary.begin(), pary.end(), std::make_pair(f.id, z.wlasny)))
                continue;   // the other half is stored
            const size_t own = indeks.at(z.wlasny);
            const auto o = obce.find(z.wlasny);
            if (own == Klucze::kBrak && o == obce.end())
                continue;   // no such item: the view has no half for it
            if (!z.czyste || (own != Klucze::kBrak ? items[own].wSql : nieTekst.count(z.wlasny) > 0))
                f.wSql = true;
            else
                dodaj(f, own != Klucze::kBrak ? items[own].strona : o->second, z.g);
        }
    }
    for (Rozrachunek &f : items)
        for (int i = 0; i < 2 && !f.wSql; ++i)
            f.wSql = std::llabs(f.wszystkie[i]) >= kGranica || std::llabs(f.inna[i]) >= kGranica;
    for (const Rozrachunek &f : items)
        if (f.wSql)
            wSql.push_back(f.id);
    return r;
}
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
    const qint64 dzisiaj = dzisiajDN();
    std::vector<Rozrachunek> items;
    std::vector<qint64> wSql;
    db::Result res = policz(scope, scopeParams, zrodlo, dzisiaj, items, wSql);
    if (!res.ok)
        return res;
    std::vector<db::Params> zmiany;
    Wyliczone nowe{};
    for (const Rozrachunek &f : items)
        if (!f.wSql && f.ustal(nowe))
            zmiany.push_back({wartosc(nowe.rozliczono[0]), wartosc(nowe.rozliczono[1]), wartosc(nowe.pozostalo[0]),
                              wartosc(nowe.pozostalo[1]), qlonglong(dzisiaj), nowe.rozliczony, nowe.przeterminowany, qlonglong(f.id)});
    items.clear();
    if (!zmiany.empty()) {
        res = db::executeMany(QString::fromLatin1(kZapiszWyliczone), zmiany);
        if (!res.ok)
            return res;
    }
    if (wSql.empty())
        return res;
    // what the pass does not take exactly goes the way of the statements
    const QString src = zrodlo == Rozliczenia::Zapisane ? QStringLiteral("ROZLICZENIE") : QStringLiteral("ROZLICZENIE_VIEW");
    std::vector<db::Params> ids;
    ids.reserve(wSql.size());
    for (const qint64 id : wSql)
        ids.push_back({qlonglong(id)});
    const std::pair<QString, db::Params> statements[] = {
        {QStringLiteral("create temp table if not exists SALDA_NOWE (id integer primary key, kwota, kwota_w, sym_waluty, "
                        "rodzaj, termin_platnosci, rozliczono, rozliczono_w, czy_rozliczony)"), {}},
        {QStringLiteral("create temp table if not exists SALDA_W_SQL (id integer primary key)"), {}},
        {QStringLiteral("delete from temp.SALDA_NOWE"), {}},
        {QStringLiteral("delete from temp.SALDA_W_SQL"), {}},
    };
    for (const auto &[st, params] : statements) {
        res = db::executeNative(st, params);
        if (!res.ok)
            return res;
    }
    res = db::executeMany(QStringLiteral("insert or ignore into temp.SALDA_W_SQL (id) values (?)"), ids);
    if (!res.ok)
        return res;
    const std::pair<QString, db::Params> rest[] = {
        {QString::fromLatin1(kRozliczono).arg(src, scope), scopeParams},
        {QString::fromLatin1(kRozliczony), {}},
        {QString::fromLatin1(kZapisz), {qlonglong(dzisiaj)}},
    };
    for (const auto &[st, params] : rest) {
        res = db::executeNative(st, params);
        if (!res.ok)
            return res;
    }
    return res;
}

} // namespace server::Internal
