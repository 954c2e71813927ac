#include "rozrachunki_kontrole.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include <db/connection.h>
#include <db/statement.h>
#include <db/transaction.h>

#include "runtime/message.h"

#include <algorithm>
#include <functional>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>

namespace checks::rozrachunki {
namespace {

const QString kOstrzezenieBezSpacji = QStringLiteral("KV-Zordi:Ostrzeżenie");

void ostrzez(const QString &caption, const QString &text)
{
    rt::Message(text, caption, rt::Icon::Exclamation, rt::Buttons::Ok);
}

qlonglong firma() { return qlonglong(DANE_ID_FIRMY.get()); }
qlonglong rok() { return qlonglong(DANE_LATA_OBROTOWE.get()); }
qlonglong uzytkownik() { return qlonglong(DANE_ID_UZYTKOWNIKA_NR.get()); }

/** A result row as the buffer VAX_FK holds it: every column as text. */
using Kolumny = decltype(VAX_FK.KOL);

// --- amounts compared in whole grosze -------------------------------------------
//
// An amount times 100, rounded to a whole number, is exact on both databases
// (SQLite keeps non-whole decimals as binary fractions): sums and differences
// of such values never drift, so a balance that is right compares equal.

QString grosze(const QString &expr) { return QStringLiteral("round((%1) * 100, 0)").arg(expr); }

// The sums the conversion's balance check tests in HAVING: other side minus
// same side, and all rows, a missing sum as 0.
QString innaMinusTa(const char *column)
{
    return QStringLiteral("isnull(sum(%1), 0)")
        .arg(grosze(QStringLiteral("case when v.strona <> f.strona then v.%1 when v.strona = f.strona then -v.%1 end")
                        .arg(QLatin1String(column))));
}
QString wszystkie(const char *column) { return QStringLiteral("isnull(sum(%1), 0)").arg(grosze(QStringLiteral("v.%1").arg(QLatin1String(column)))); }

/** The conversion's balance check of a company's items f (linked or not, an
 *  empty amount in the currency as 0) with their rows v of ROZLICZENIE_VIEW
 *  (a left join, grouped by the item), not corrections and corrections. */
QStringList zapytaniaSald()
{
    const QString kolumny = QStringLiteral("f.symbol, f.nr_dok_org, f.data_dok_org, f.nr_konta, f.strona, f.kwota, f.pozostalo, "
                                           "f.sym_waluty, f.kwota_w, f.pozostalo_w");
    auto zapytanie = [&](const char *warunek, const QString &having) {
        return QStringLiteral("select %1 from ROZRACHUNEK f left join ROZLICZENIE_VIEW v on v.id_rozrachunku = f.id_rozrachunku "
                              "where f.id_firmy = ? and %2 group by f.id_rozrachunku, f.czy_korekta, %1 having %3")
            .arg(kolumny, QLatin1String(warunek), having);
    };
    auto kolumna = [](const char *c) {
        const QString n = QStringLiteral("f.%1").arg(QLatin1String(c));
        return QByteArray(c).endsWith("_w") ? QStringLiteral("isnull(%1, 0)").arg(n) : n;
    };
    auto rozne = [&](const char *stored, const char *amount, const QString &settled) {
        return QStringLiteral("%1 <> %2 - %3").arg(grosze(kolumna(stored)), grosze(kolumna(amount)), settled);
    };
    return {
        zapytanie("f.czy_korekta <> 1", QStringLiteral("%1 or %2").arg(rozne("pozostalo", "kwota", innaMinusTa("kwota")),
                                                                      rozne("pozostalo_w", "kwota_w", innaMinusTa("kwota_w")))),
        zapytanie("f.czy_korekta = 1", QStringLiteral("%1 or %2").arg(rozne("pozostalo", "kwota", wszystkie("kwota")),
                                                                     rozne("pozostalo_w", "kwota_w", wszystkie("kwota_w")))),
    };
}

// --- checks 15 and 16 in one pass over the items and their entries ----------------
//
// Both checks ask of every item of the company its entries as ROZLICZENIE_VIEW
// shows them: each stored entry for its own item, and for its paired item too
// while the pair's other half is missing (with the side of the entry's own
// item). The pass reads the company's items once and every entry once and
// applies that rule in memory, instead of probing for the missing half of
// every pair. Each amount counts as round(x * 100, 0), SQLite's own rounding
// of its whole grosze, and the comparisons keep SQL's rules for empty values,
// texts and other kinds, so that the findings are the grouped queries' own.

// SQL's three answers of a condition: an empty value makes it unknown, which
// no WHERE or HAVING takes.
enum class Logika : unsigned char { Nie, Tak, Nieznane };
Logika logika(bool b) { return b ? Logika::Tak : Logika::Nie; }
Logika lub(Logika a, Logika b)
{
    if (a == Logika::Tak || b == Logika::Tak)
        return Logika::Tak;
    return a == Logika::Nieznane || b == Logika::Nieznane ? Logika::Nieznane : Logika::Nie;
}

/** A text that is a plain number ("-12", "1230.10"), as a number. SQLite
 *  keeps no such text in a numeric column (it stores the number), but a
 *  server's driver may hand decimals over as texts. */
std::optional<double> liczba(const db::Row &row, int c)
{
    const QByteArrayView b = row.utf8(c);
    qsizetype i = b.startsWith('-') || b.startsWith('+') ? 1 : 0;
    bool cyfry = false, kropka = false;
    for (; i < b.size(); ++i) {
        if (b[i] >= '0' && b[i] <= '9')
            cyfry = true;
        else if (b[i] == '.' && !kropka)
            kropka = true;
        else
            return std::nullopt;
    }
    if (!cyfry)
        return std::nullopt;
    bool ok = false;
    const double d = QByteArray(b.data(), b.size()).toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

/** A stored value (not empty) against a number written in the statement: a
 *  text that is no number, or a blob, stands above every number. */
int porownaj(const db::Row &row, int c, int n)
{
    double v = 0;
    switch (row.type(c)) {
    case db::Row::Integer: {
        const qint64 i = row.toInt(c);
        return i < n ? -1 : i > n ? 1 : 0;
    }
    case db::Row::Float:
        v = row.toDouble(c);
        break;
    case db::Row::Text:
        if (const std::optional<double> d = liczba(row, c)) {
            v = *d;
            break;
        }
        return 1;
    default:
        return 1;
    }
    return v < n ? -1 : v > n ? 1 : 0;
}

/** What the rules ask of a kind of item: empty, 0, 1 or another value. */
enum class Rodzaj : unsigned char { Pusty, Zero, Jeden, Inny };
Rodzaj rodzaj(const db::Row &row, int c)
{
    if (row.isNull(c))
        return Rodzaj::Pusty;
    const int v = porownaj(row, c, 0) == 0 ? 0 : porownaj(row, c, 1) == 0 ? 1 : 2;
    return v == 0 ? Rodzaj::Zero : v == 1 ? Rodzaj::Jeden : Rodzaj::Inny;
}

/** Sides as keys that compare as SQL compares the texts: byte by byte, a
 *  value of another kind apart from every text, an empty one with none (0).
 *  A short text is its own key; a longer one gets a number. */
class Strony {
public:
    quint64 klucz(const db::Row &row, int c)
    {
        const db::Row::Type typ = row.type(c);
        if (typ == db::Row::Null)
            return 0;
        const QByteArrayView b = row.utf8(c);
        if (typ == db::Row::Text && b.size() <= 6) {
            quint64 k = 1 | quint64(b.size()) << 8;
            for (qsizetype i = 0; i < b.size(); ++i)
                k |= quint64(static_cast<unsigned char>(b[i])) << (16 + 8 * i);
            return k;
        }
        std::string tekst(1, char(typ));
        tekst.append(b.data(), size_t(b.size()));
        return m_inne.emplace(std::move(tekst), quint64(m_inne.size() + 1) << 8 | 2).first->second;
    }

private:
    std::unordered_map<std::string, quint64> m_inne;
};

constexpr double kBrak = std::numeric_limits<double>::quiet_NaN();
bool jest(double g) { return !std::isnan(g); }

/** round((x) * 100, 0) of one stored value; NaN for an empty one. The
 *  database works out a text that is no plain number, or a blob, by its own
 *  conversion, so it is asked for those. */
double grosze(const db::Row &row, int c)
{
    switch (row.type(c)) {
    case db::Row::Null:
        return kBrak;
    case db::Row::Integer: {
        const qint64 v = row.toInt(c);
        if (v > -(INT64_MAX / 100) && v < INT64_MAX / 100)
            return double(v * 100);
        break;
    }
    case db::Row::Float:
    case db::Row::Text: {
        const std::optional<double> d = row.type(c) == db::Row::Float ? std::optional<double>(row.toDouble(c)) : liczba(row, c);
        if (!d)
            break;
        const double r = *d * 100.0;
        if (r < -4503599627370496.0 || r > 4503599627370496.0)
            return r;   // no fraction left to round
        return double(qint64(r + (r < 0 ? -0.5 : 0.5)));
    }
    default:
        break;
    }
    const db::Result r = db::execute(QStringLiteral("select round((?) * 100, 0)"), {row.value(c)});
    if (!r.ok || r.rows.empty() || r.rows.front().value(0).isNull())
        return kBrak;
    return r.rows.front().value(0).toDouble();
}

/** One item with its entries summed in grosze: the other side minus its own
 *  side, and all of them, for `kwota` [0] and `kwota_w` [1]. */
struct Rozrachunek {
    qint64 id = 0;
    quint64 strona = 0;
    Rodzaj korekta = Rodzaj::Pusty;
    bool zPozycja = false;          // isnull(id_poz_dok_f, 0) > 0
    Logika krajowa = Logika::Nieznane;   // sym_waluty = 'PLN'
    signed char znak[2] = {0, 0};   // the sign of the amount as stored
    double grosze[2] = {kBrak, kBrak}, pozostalo[2] = {kBrak, kBrak};
    long double inna[2] = {0, 0}, wszystkie[2] = {0, 0};

    /** An entry's amounts, on `side`: the same side gives back, the other
     *  settles, and with an empty side on either it is neither. */
    void dodaj(quint64 side, const double g[2])
    {
        const bool znana = side != 0 && strona != 0;
        for (int i = 0; i < 2; ++i) {
            if (!jest(g[i]))
                continue;
            wszystkie[i] += g[i];
            if (znana)
                inna[i] += side == strona ? -g[i] : g[i];
        }
    }
};

/** Positions of keys in a list of them in ascending order: by their offset
 *  where they lie close together, as a company's keys do, else by a hash. */
class Indeks {
public:
    static constexpr size_t npos = size_t(-1);
    template <class T, class Key>
    Indeks(const std::vector<T> &items, Key key)
    {
        if (items.empty())
            return;
        m_od = key(items.front());
        const quint64 zakres = quint64(key(items.back())) - quint64(m_od) + 1;
        if (zakres <= 4 * quint64(items.size()) + 1024) {
            m_gesty.assign(size_t(zakres), npos);
            for (size_t i = 0; i < items.size(); ++i)
                m_gesty[size_t(key(items[i]) - m_od)] = i;
        } else {
            m_hash.reserve(items.size());
            for (size_t i = 0; i < items.size(); ++i)
                m_hash.emplace(key(items[i]), i);
        }
    }
    size_t find(qint64 id) const
    {
        if (!m_gesty.empty()) {
            const quint64 o = quint64(id) - quint64(m_od);
            return o < m_gesty.size() ? m_gesty[size_t(o)] : npos;
        }
        const auto it = m_hash.find(id);
        return it == m_hash.end() ? npos : it->second;
    }

private:
    qint64 m_od = 0;
    std::vector<size_t> m_gesty;
    std::unordered_map<qint64, size_t> m_hash;
};

/** The rows of `select` ("... where id_rozrachunku in (%1)") for the items
 *  `ids`, asked a group of keys at a time. */
db::Result wedlugKluczy(const QString &select, const std::vector<qint64> &ids, const db::RowHandler &each)
{
    constexpr size_t kGrupa = 200;
    for (size_t od = 0; od < ids.size(); od += kGrupa) {
        db::Params p;
        QStringList znaki;
        for (size_t i = od; i < od + kGrupa; ++i) {
            p << qlonglong(ids[std::min(i, ids.size() - 1)]);   // the last key again fills the group
            znaki << QStringLiteral("?");
        }
        const db::Result r = db::stream(select.arg(znaki.join(u',')), p, each);
        if (!r.ok)
            return r;
    }
    return {};
}

/** The company's items in key order, each with its entries as the view shows
 *  them summed; `bezBlokad`: the entries read without waiting for locks. */
db::Result rozrachunkiZRozliczeniami(qlonglong firma, bool bezBlokad, std::vector<Rozrachunek> &out)
{
    out.clear();
    Strony strony;
    db::Result r = db::stream(
        QStringLiteral("select id_rozrachunku, strona, czy_korekta, id_poz_dok_f, sym_waluty, kwota, kwota_w, pozostalo, pozostalo_w "
                       "from ROZRACHUNEK_ZORDI_V where id_firmy = ?"),
        {firma}, [&](const db::Row &row) {
            if (row.type(0) != db::Row::Integer)
                return true;
            Rozrachunek &f = out.emplace_back();
            f.id = row.toInt(0);
            f.strona = strony.klucz(row, 1);
            f.korekta = rodzaj(row, 2);
            f.zPozycja = !row.isNull(3) && porownaj(row, 3, 0) > 0;
            if (!row.isNull(4)) {
                const QByteArrayView w = row.utf8(4);
                f.krajowa = logika(row.type(4) == db::Row::Text && w == QByteArrayView("PLN"));
            }
            for (int i = 0; i < 2; ++i) {
                f.znak[i] = row.isNull(5 + i) ? 0 : static_cast<signed char>(porownaj(row, 5 + i, 0));
                f.grosze[i] = grosze(row, 5 + i);
                f.pozostalo[i] = grosze(row, 7 + i);
            }
            return true;
        });
    if (!r.ok)
        return r;
    if (!std::is_sorted(out.begin(), out.end(), [](const Rozrachunek &a, const Rozrachunek &b) { return a.id < b.id; }))
        std::sort(out.begin(), out.end(), [](const Rozrachunek &a, const Rozrachunek &b) { return a.id < b.id; });
    const Indeks indeks(out, [](const Rozrachunek &f) { return f.id; });

    // an entry of an item here (its pair kept, to tell which halves are
    // missing), and an entry paired with an item here, that may stand for it
    std::vector<std::pair<qint64, qint64>> pary;
    struct Zwiazek {
        size_t item;
        qint64 wlasny;
        double g[2];
    };
    std::vector<Zwiazek> zwiazki;
    const QString nolock = bezBlokad ? QStringLiteral(" with (NOLOCK)") : QString();
    r = db::stream(QStringLiteral("select id_rozrachunku, id_rozrachunku_zwiazek, strona, kwota, kwota_w from ROZLICZENIE%1").arg(nolock), {},
                   [&](const db::Row &row) {
                       if (row.type(0) != db::Row::Integer)
                           return true;   // such an entry belongs to no item
                       const qint64 wlasny = row.toInt(0);
                       const size_t own = indeks.find(wlasny);
                       const bool zwiazany = row.type(1) == db::Row::Integer;
                       const size_t para = zwiazany ? indeks.find(row.toInt(1)) : Indeks::npos;
                       if (own == Indeks::npos && para == Indeks::npos)
                           return true;
                       const double g[2] = {grosze(row, 3), grosze(row, 4)};
                       if (own != Indeks::npos) {
                           out[own].dodaj(strony.klucz(row, 2), g);
                           if (zwiazany)
                               pary.emplace_back(wlasny, row.toInt(1));
                       }
                       if (para != Indeks::npos)
                           zwiazki.push_back({para, wlasny, {g[0], g[1]}});
                       return true;
                   });
    if (!r.ok)
        return r;
    std::sort(pary.begin(), pary.end());

    // the sides of the entries' own items that are not the company's
    std::unordered_map<qint64, quint64> obce;
    std::vector<qint64> szukane;
    for (const Zwiazek &z : zwiazki)
        if (indeks.find(z.wlasny) == Indeks::npos && obce.emplace(z.wlasny, 0).second)
            szukane.push_back(z.wlasny);
    obce.clear();
    r = wedlugKluczy(QStringLiteral("select id_rozrachunku, strona from ROZRACHUNEK%1 where id_rozrachunku in (%2)").arg(nolock), szukane,
                     [&](const db::Row &row) {
                         obce[row.toInt(0)] = strony.klucz(row, 1);
                         return true;
                     });
    if (!r.ok)
        return r;
    for (const Zwiazek &z : zwiazki) {
        Rozrachunek &f = out[z.item];
        if (std::binary_search(pary.begin(), pary.end(), std::make_pair(f.id, z.wlasny)))
            continue;   // the pair's other half is stored
        if (const size_t own = indeks.find(z.wlasny); own != Indeks::npos)
            f.dodaj(out[own].strona, z.g);
        else if (const auto o = obce.find(z.wlasny); o != obce.end())
            f.dodaj(o->second, z.g);
    }
    return r;
}

// --- checks 13 and 14 in one pass over the items and the entries ---------------------

/** An item's key with what check 13 asks of it. */
struct Klucz {
    qint64 id = 0;
    Rodzaj rk = Rodzaj::Pusty;     // czy_rk
    bool wRoku = false;            // of the company's working year
    qint64 naglowek = 0;           // id_nag_dok
    bool zNaglowkiem = false;
};

/** Every item's key with what check 13 asks of it. */
db::Result klucze(std::vector<Klucz> &out, qlonglong firma, qlonglong rok)
{
    out.clear();
    const db::Result r = db::stream(
        QStringLiteral("select id_rozrachunku, czy_rk, id_firmy, id_lata_obrot, id_nag_dok from ROZRACHUNEK_ZORDI_V"), {},
        [&](const db::Row &row) {
            if (row.type(0) != db::Row::Integer)
                return true;   // a key no entry can name
            Klucz &k = out.emplace_back();
            k.id = row.toInt(0);
            k.rk = rodzaj(row, 1);
            k.wRoku = row.type(2) == db::Row::Integer && row.toInt(2) == firma && row.type(3) == db::Row::Integer && row.toInt(3) == rok;
            k.zNaglowkiem = row.type(4) == db::Row::Integer;
            k.naglowek = k.zNaglowkiem ? row.toInt(4) : 0;
            return true;
        });
    if (r.ok && !std::is_sorted(out.begin(), out.end(), [](const Klucz &a, const Klucz &b) { return a.id < b.id; }))
        std::sort(out.begin(), out.end(), [](const Klucz &a, const Klucz &b) { return a.id < b.id; });
    return r;
}

/** Check 13: the entries paired with an RK item of the items of the
 *  company's year whose entries paired with RK items and with primary items
 *  differ in number, each with its item's header and amounts, in the order
 *  of the items and of their entries. */
db::Result ustaleniaRk(qlonglong firma, qlonglong rok, std::vector<Kolumny> &out)
{
    out.clear();
    std::vector<Klucz> items;
    db::Result r = klucze(items, firma, rok);
    if (!r.ok)
        return r;
    const Indeks indeks(items, [](const Klucz &k) { return k.id; });
    struct Liczby {
        long rk = 0, pierwotne = 0;
        std::vector<qint64> zRk;   // the paired RK items, entry by entry
    };
    std::unordered_map<size_t, Liczby> liczby;
    r = db::stream(QStringLiteral("select id_rozrachunku, id_rozrachunku_zwiazek from ROZLICZENIE_ZORDI_V"), {}, [&](const db::Row &row) {
        if (row.type(0) != db::Row::Integer || row.type(1) != db::Row::Integer)
            return true;
        const size_t own = indeks.find(row.toInt(0));
        if (own == Indeks::npos || !items[own].wRoku)
            return true;
        const size_t para = indeks.find(row.toInt(1));
        if (para == Indeks::npos)
            return true;   // its paired item is gone: it counts for neither
        Liczby &l = liczby[own];
        if (items[para].rk == Rodzaj::Jeden) {
            ++l.rk;
            l.zRk.push_back(items[para].id);
        } else if (items[para].rk == Rodzaj::Zero) {
            ++l.pierwotne;
        }
        return true;
    });
    if (!r.ok)
        return r;
    std::vector<size_t> znalezione;
    for (const auto &[i, l] : liczby)
        if (l.rk != l.pierwotne && !l.zRk.empty() && items[i].zNaglowkiem)
            znalezione.push_back(i);
    std::sort(znalezione.begin(), znalezione.end());
    std::vector<qint64> ids, naglowki;
    for (const size_t i : znalezione) {
        ids.push_back(items[i].id);
        naglowki.push_back(items[i].naglowek);
    }
    auto teksty = [](const db::Row &row, Kolumny &k, int od) {
        for (int c = 1; c < row.columns(); ++c)
            k[size_t(od + c - 1)] = coredata::cellText(row.value(c)).left(255);
    };
    std::unordered_map<qint64, Kolumny> n, f;
    r = wedlugKluczy(QStringLiteral("select id_nag_dok, nr_ewid_dok, data_biezaca, nr_dok_org, data_dok_org from NAG_DOK "
                                    "where id_nag_dok in (%1)"),
                     naglowki, [&](const db::Row &row) {
                         teksty(row, n[row.toInt(0)], 0);
                         return true;
                     });
    if (r.ok)
        r = wedlugKluczy(QStringLiteral("select id_rozrachunku, symbol, kwota, kwota_w, sym_waluty, id_rozrachunku from ROZRACHUNEK_ZORDI_V "
                                        "where id_rozrachunku in (%1)"),
                         ids, [&](const db::Row &row) {
                             teksty(row, f[row.toInt(0)], 4);
                             return true;
                         });
    if (!r.ok)
        return r;
    for (const size_t i : znalezione) {
        const auto h = n.find(items[i].naglowek);
        const auto it = f.find(items[i].id);
        if (h == n.end() || it == f.end())
            continue;   // no header: the item stands in no row
        Kolumny k = it->second;
        std::copy_n(h->second.begin(), 4, k.begin());
        for (const qint64 z : liczby[i].zRk) {
            k[9] = QString::number(z);
            out.push_back(k);
        }
    }
    return r;
}

/** Check 14: the entries, of every company, whose item or paired item does
 *  not exist, in their stored order, with their shown columns. */
db::Result ustaleniaNiepowiazanych(std::vector<Kolumny> &out)
{
    out.clear();
    std::vector<qint64> items;
    db::Result r = db::stream(QStringLiteral("select id_rozrachunku from ROZRACHUNEK_ZORDI_V"), {}, [&](const db::Row &row) {
        if (row.type(0) == db::Row::Integer)
            items.push_back(row.toInt(0));   // a key of another kind no entry can name
        return true;
    });
    if (!r.ok)
        return r;
    if (!std::is_sorted(items.begin(), items.end()))
        std::sort(items.begin(), items.end());
    const Indeks indeks(items, [](qint64 id) { return id; });
    auto jest = [&](const db::Row &row, int c) { return row.type(c) == db::Row::Integer && indeks.find(row.toInt(c)) != Indeks::npos; };
    return db::stream(QStringLiteral("select nr_dok_org, data_dok_org, kwota, kwota_w, id_rozliczenia, id_rozrachunku, "
                                     "id_rozrachunku_zwiazek from ROZLICZENIE_ZORDI_V"),
                      {}, [&](const db::Row &row) {
                          if (jest(row, 5) && jest(row, 6))
                              return true;
                          Kolumny &k = out.emplace_back();
                          for (int c = 0; c < row.columns(); ++c)
                              k[size_t(c)] = coredata::cellText(row.value(c)).left(255);
                          return true;
                      });
}

/** `stored` against `amount` less what the entries took (`settled`): SQL's
 *  `<>` of the grosze, unknown where either is empty. */
Logika rozne(double stored, double amount, long double settled)
{
    if (!jest(stored) || !jest(amount))
        return Logika::Nieznane;
    return logika(stored != amount - double(settled));
}

/** Check 15's two queries: items linked to a position, not corrections and
 *  corrections (an empty kind stands in neither). */
std::array<std::vector<qint64>, 2> ustaleniaSald(const std::vector<Rozrachunek> &items)
{
    std::array<std::vector<qint64>, 2> found;
    for (const Rozrachunek &f : items) {
        if (!f.zPozycja || f.korekta == Rodzaj::Pusty)
            continue;
        const bool korekta = f.korekta == Rodzaj::Jeden;
        const long double *sumy = korekta ? f.wszystkie : f.inna;
        if (lub(rozne(f.pozostalo[0], f.grosze[0], sumy[0]), rozne(f.pozostalo[1], f.grosze[1], sumy[1])) == Logika::Tak)
            found[korekta ? 1 : 0].push_back(f.id);
    }
    return found;
}

/** Check 16's two queries: items in the home currency by their amount, the
 *  others by their amount in the currency. */
std::array<std::vector<qint64>, 2> ustaleniaSum(const std::vector<Rozrachunek> &items)
{
    std::array<std::vector<qint64>, 2> found;
    for (const Rozrachunek &f : items) {
        if (f.krajowa == Logika::Nieznane)
            continue;
        const int i = f.krajowa == Logika::Tak ? 0 : 1;
        if (!jest(f.grosze[i]) || f.korekta == Rodzaj::Inny)
            continue;   // a correction of another kind has no computed balance
        const long double sumy = f.korekta == Rodzaj::Jeden ? f.wszystkie[i] : f.inna[i];
        const double saldo = f.grosze[i] - double(sumy);
        const int znak = saldo > 0 ? 1 : saldo < 0 ? -1 : 0;
        if (saldo != 0 && znak != f.znak[i])
            found[size_t(i)].push_back(f.id);
    }
    return found;
}

/** The shown columns of the items found, as the result buffer holds a row:
 *  every value as text. */
db::Result kolumnyRozrachunkow(const std::array<std::vector<qint64>, 2> &found, std::unordered_map<qint64, Kolumny> &out)
{
    std::vector<qint64> ids;
    for (const auto &q : found)
        ids.insert(ids.end(), q.begin(), q.end());
    return wedlugKluczy(QStringLiteral("select id_rozrachunku, symbol, nr_dok, data_dok, nr_konta, strona, kwota, pozostalo, sym_waluty, "
                                       "kwota_w, pozostalo_w from ROZRACHUNEK_ZORDI_V where id_rozrachunku in (%1)"),
                        ids, [&](const db::Row &row) {
                            Kolumny &k = out[row.toInt(0)];
                            for (int c = 1; c < row.columns() && c <= int(k.size()); ++c)
                                k[size_t(c - 1)] = coredata::cellText(row.value(c)).left(255);
                            return true;
                        });
}

const char *kZapytanieLustrzane =
    "select z.nr_ewid_dok, z.data_biezaca, z.nr_dok_org, z.data_dok_org, x.symbol, p.kwota, p.kwota_w, x.sym_waluty, "
    "p.id_rozrachunku, p.id_rozrachunku_zwiazek "
    "from ROZLICZENIE p join ROZRACHUNEK x on x.id_rozrachunku = p.id_rozrachunku join NAG_DOK z on z.id_nag_dok = x.id_nag_dok "
    "where x.id_firmy = ? and x.id_lata_obrot = ? and not exists (select 1 from ROZLICZENIE p2 "
    "where p2.id_rozrachunku_zwiazek = p.id_rozrachunku and p2.id_rozrachunku = p.id_rozrachunku_zwiazek)";

// --- the final steps of the conversion ------------------------------------------------------
//
// The recomputation of every item: on a server with stored procedures the
// program's procedure is created, called once and dropped; on the embedded
// database the stand-in server runs the same statements under its name, and
// nothing is created.

const char *kUsunProcedure =
    "if exists (select * from dbo.sysobjects where id = object_id(N'TG_UPGR_AKTUALIZUJ_ROZRACHUNKI') and "
    "OBJECTPROPERTY(id, N'IsProcedure') = 1) drop procedure TG_UPGR_AKTUALIZUJ_ROZRACHUNKI";

QString procedura()
{
    auto suma = [](const QString &e) {
        return QStringLiteral("isnull((select sum(%1) from ROZLICZENIE z where z.id_rozrachunku = ROZRACHUNEK.id_rozrachunku), 0)").arg(e);
    };
    auto strona = [&](const char *s) {
        const QString side = QLatin1String(s);
        return QStringLiteral("update ROZRACHUNEK set rozliczono = %1, rozliczono_w = %2 where strona = '%3'\n")
            .arg(suma(QStringLiteral("case when z.strona <> '%1' then z.kwota else -z.kwota end").arg(side)),
                 suma(QStringLiteral("case when z.strona <> '%1' then z.kwota_w else -z.kwota_w end").arg(side)), side);
    };
    auto znak = [&](const char *c) {
        return QStringLiteral("case when %1 < 0 then -abs(%2) else abs(%2) end")
            .arg(QLatin1String(c), suma(QStringLiteral("z.%1").arg(QLatin1String(c))));
    };
    const QString late = QStringLiteral("exists (select 1 from ROZLICZENIE z where z.id_rozrachunku = ROZRACHUNEK.id_rozrachunku "
                                        "and z.data_rozliczenia > ROZRACHUNEK.termin_platnosci)");
    QString t = QStringLiteral("create procedure TG_UPGR_AKTUALIZUJ_ROZRACHUNKI as\nbegin\n");
    t += strona("WN") + strona("MA");
    t += QStringLiteral("update ROZRACHUNEK set rozliczono = %1, rozliczono_w = %2 where czy_rk = 1\n")
             .arg(suma(QStringLiteral("z.kwota")), suma(QStringLiteral("z.kwota_w")));
    t += QStringLiteral("update ROZRACHUNEK set rozliczono = %1, rozliczono_w = 0 where czy_korekta = 1 and kwota <> 0\n").arg(znak("kwota"));
    t += QStringLiteral("update ROZRACHUNEK set rozliczono_w = %1 where czy_korekta = 1 and kwota_w <> 0\n").arg(znak("kwota_w"));
    t += QStringLiteral("update ROZRACHUNEK set pozostalo = kwota - isnull(rozliczono, 0), pozostalo_w = kwota_w - isnull(rozliczono_w, 0), "
                        "data_systemowa_p = convert(int, getdate()) + 36163\n");
    // the settlement state: the home currency by its amounts, the others by theirs
    const char *const stany[][3] = {{"sym_waluty = 'PLN'", "rozliczono", "kwota"}, {"sym_waluty <> 'PLN'", "rozliczono_w", "kwota_w"}};
    for (const auto &[w, r, k] : stany) {
        const QString a = QLatin1String(w), b = QLatin1String(r), c = QLatin1String(k);
        t += QStringLiteral("update ROZRACHUNEK set czy_rozliczony = 0 where %1 and %2 = 0\n").arg(a, b);
        t += QStringLiteral("update ROZRACHUNEK set czy_rozliczony = 1 where %1 and %2 <> 0 and %2 <> %3\n").arg(a, b, c);
        t += QStringLiteral("update ROZRACHUNEK set czy_rozliczony = 2 where %1 and %2 <> 0 and %2 = %3\n").arg(a, b, c);
    }
    t += QStringLiteral("update ROZRACHUNEK set czy_przeterminowany = 2 where rodzaj <> 'P' and not %1\n").arg(late);
    t += QStringLiteral("update ROZRACHUNEK set czy_przeterminowany = 1 where rodzaj <> 'P' and %1\n").arg(late);
    t += QStringLiteral("update ROZRACHUNEK set czy_przeterminowany = 0 where rodzaj = 'P' or (czy_rozliczony = 2 and not %1)\n").arg(late);
    return t + QStringLiteral("end");
}

std::vector<std::pair<QString, db::Params>> przeliczenieWszystkich()
{
    const db::Connection *c = db::Connection::current();
    if (!c || !c->dialect().hasStoredProcedures())
        return {{QStringLiteral("CALL TG_UPGR_AKTUALIZUJ_ROZRACHUNKI"), {}}};
    return {{QLatin1String(kUsunProcedure), {}},
            {procedura(), {}},
            {QStringLiteral("CALL TG_UPGR_AKTUALIZUJ_ROZRACHUNKI"), {}},
            {QLatin1String(kUsunProcedure), {}}};
}

// after the recomputation, in this order
const char *const kKrokiKoncowe[] = {
    "delete from ROZLICZENIE where id_rozrachunku_zwiazek<id_rozrachunku",
    "update ROZRACHUNEK set czy_korekta=1 from ROZRACHUNEK r where r.id_nag_dok in (select n.id_nag_dok from NAG_DOK n where n.czy_rk=3)",
    "update NAG_DOK set czy_korekta=1 where czy_rk=3",
    "update ROZLICZENIE set kwota = -kwota, kwota_w = -isnull(kwota_w, 0) where kwota > 0 and id_rozrachunku in "
    "(select n.id_rozrachunku from ROZRACHUNEK n where n.czy_korekta = 1 and n.kwota < 0)",
    "update ROZLICZENIE set kwota = -kwota, kwota_w = -isnull(kwota_w, 0) where kwota > 0 and id_rozrachunku_zwiazek in "
    "(select n.id_rozrachunku from ROZRACHUNEK n where n.czy_korekta = 1 and n.kwota < 0)",
};

QString kol(const Kolumny &k, int n) { return n >= 1 && n <= int(k.size()) ? k[size_t(n - 1)] : QString(); }
QString kwota(const Kolumny &k, int n) { return kwotaN14(db::Decimal::fromString(kol(k, n).trimmed())); }
QString data(const Kolumny &k, int n) { return dataD6(dzienZTekstu(kol(k, n))); }
QString identyfikator(const Kolumny &k, int n) { return numerN14(long(db::Decimal::fromString(kol(k, n).trimmed()).toLongLong())); }

BledneZapisy wierszRk(const Kolumny &k)
{
    BledneZapisy z;
    z.POLE1 = kol(k, 1); z.POLE2 = data(k, 2); z.POLE3 = kol(k, 3); z.POLE4 = data(k, 4); z.POLE5 = kol(k, 5);
    z.POLE6 = kwota(k, 6); z.POLE7 = kwota(k, 7); z.POLE8 = kol(k, 8); z.POLE9 = identyfikator(k, 9); z.POLE10 = identyfikator(k, 10);
    return z;
}

BledneZapisy wierszNiepowiazany(const Kolumny &k)
{
    BledneZapisy z;
    z.POLE1 = kol(k, 1); z.POLE2 = data(k, 2); z.POLE3 = kwota(k, 3); z.POLE4 = kwota(k, 4);
    z.POLE5 = kol(k, 5); z.POLE6 = kol(k, 6); z.POLE7 = kol(k, 7);
    return z;
}

BledneZapisy wierszSalda(const Kolumny &k)
{
    BledneZapisy z;
    z.POLE1 = kol(k, 1); z.POLE2 = kol(k, 2); z.POLE3 = data(k, 3); z.POLE4 = kol(k, 4);
    z.POLE5 = kol(k, 5).trimmed().toUpper() == QLatin1String("WN") ? QStringLiteral("Dt") : QStringLiteral("Ct");
    z.POLE6 = kwota(k, 6); z.POLE7 = kwota(k, 7); z.POLE8 = kol(k, 8); z.POLE9 = kwota(k, 9); z.POLE10 = kwota(k, 10);
    return z;
}

using Wiersz = BledneZapisy (*)(const Kolumny &);

/** Appends the rows of one query to the list, with its own block counter;
 *  `next` answers null after the last row. */
void dopisz(std::vector<BledneZapisy> &lista, int interwal, Wiersz wiersz, const std::function<const Kolumny *()> &next)
{
    PytanieOBlok pytanie(interwal);
    while (const Kolumny *k = next()) {
        BledneZapisy r = wiersz(*k);
        r.przytnij();
        lista.push_back(std::move(r));
        if (interwal && !pytanie.poWierszu())
            break;
    }
}

/** A list in symbol order: the rows of one symbol keep the order they came in. */
void wgSymbolu(std::vector<BledneZapisy> &lista)
{
    std::stable_sort(lista.begin(), lista.end(), [](const BledneZapisy &a, const BledneZapisy &b) { return a.POLE1 < b.POLE1; });
}

struct Zapytanie {
    QString tekst;
    db::Params parametry;
    QString podpisOstrzezenia;
};

/** Reads each query into the list with its own block counter. */
long czytaj(ListyBledow &listy, const std::vector<Zapytanie> &zapytania, int interwal, Wiersz wiersz, bool symbolami)
{
    auto &lista = listy.BLEDNE_ZAPISY;
    lista.clear();
    for (const Zapytanie &z : zapytania) {
        EXECVAX(z.tekst, z.parametry);
        if (ERRORCODE() != 0)
            ostrzez(z.podpisOstrzezenia, FILEERROR());
        dopisz(lista, interwal, wiersz, [] { return NEXT(VAX_FK) ? &VAX_FK.KOL : nullptr; });
    }
    if (symbolami)
        wgSymbolu(lista);
    return long(lista.size());
}

/** Check 15 or 16 from one pass: the findings of each of its two queries in
 *  turn, in key order, then the list in symbol order. */
long czytajSalda(ListyBledow &listy, bool sumy)
{
    auto &lista = listy.BLEDNE_ZAPISY;
    lista.clear();
    std::vector<Rozrachunek> items;
    db::Result r = rozrachunkiZRozliczeniami(firma(), sumy, items);
    std::array<std::vector<qint64>, 2> found;
    std::unordered_map<qint64, Kolumny> kolumny;
    if (r.ok) {
        found = sumy ? ustaleniaSum(items) : ustaleniaSald(items);
        items.clear();
        r = kolumnyRozrachunkow(found, kolumny);
    }
    // check 16 warns through CommonFuncs, whose caption is the spaced one
    const QString podpisy[2] = {kCaptionOstrzezenie, sumy ? kCaptionOstrzezenie : kOstrzezenieBezSpacji};
    for (int q = 0; q < 2; ++q) {
        if (!r.ok) {
            ostrzez(podpisy[q], r.error);
            continue;
        }
        size_t i = 0;
        dopisz(lista, 1000, wierszSalda, [&]() -> const Kolumny * {
            while (i < found[size_t(q)].size()) {
                const auto it = kolumny.find(found[size_t(q)][i++]);
                if (it != kolumny.end())
                    return &it->second;
            }
            return nullptr;
        });
    }
    wgSymbolu(lista);
    return long(lista.size());
}

/** Statements of one repair, in one transaction: the first failure rolls
 *  everything back and comes back with the server's text. */
Wynik wTransakcji(const std::vector<std::pair<QString, db::Params>> &instrukcje)
{
    const db::Result r = db::inTransaction([&]() -> db::Result {
        for (const auto &[tekst, parametry] : instrukcje) {
            EXECSQL(tekst, parametry);
            if (ERRORCODE() != 0)
                return db::Result::failure(FILEERROR());
        }
        return {};
    });
    if (!r.ok)
        return {Wynik::Nieudana, r.error};
    return {};
}

QString lustrzane(bool ujemneKorekty)
{
    const QString znak = ujemneKorekty ? QStringLiteral("-") : QString();
    return QStringLiteral(
               "insert into ROZLICZENIE_ZORDI_V (id_rozrachunku, id_rozrachunku_zwiazek, id_nag_dok, id_poz_dok, kwota, kwota_w, "
               "sym_waluty, strona, id_uzyt, data_rozliczenia, czy_przeterminowany, nr_dok_org, data_dok_org, czy_korekta, nr_poz_dok) "
               "select p.id_rozrachunku_zwiazek, p.id_rozrachunku, n.id_nag_dok, pd.id_poz_dok, %1p.kwota, %1p.kwota_w, "
               "p.sym_waluty, r.strona, p.id_uzyt, p.data_rozliczenia, p.czy_przeterminowany, n.nr_dok_org, n.data_dok_org, "
               "p.czy_korekta, p.nr_poz_dok "
               "from ROZLICZENIE_ZORDI_V p join ROZRACHUNEK_ZORDI_V r on r.id_rozrachunku = p.id_rozrachunku "
               "join POZ_DOK pd on pd.id_poz_dok = r.id_poz_dok join NAG_DOK n on n.id_nag_dok = pd.id_nag_dok "
               "where r.id_firmy = ? and r.id_lata_obrot = ? and %2 "
               "and not exists (select 1 from ROZLICZENIE_ZORDI_V m where m.id_rozrachunku = p.id_rozrachunku_zwiazek "
               "and m.id_rozrachunku_zwiazek = p.id_rozrachunku)")
        .arg(znak, ujemneKorekty ? QStringLiteral("isnull(r.czy_korekta, 0) = 1 and r.kwota < 0")
                                 : QStringLiteral("(isnull(r.czy_korekta, 0) <> 1 or r.kwota > 0)"));
}

/** The user's findings of the check into BLEDNE_DOKUMENTY, every row marked;
 *  with an interval, the block question. The server's text when the reading failed. */
QString czytajPozycje(ListyBledow &listy, bool bo, int interwal)
{
    auto &lista = listy.BLEDNE_DOKUMENTY;
    lista.clear();
    PytanieOBlok pytanie(interwal);
    QString blad;
    const bool ok = czytajKomunikaty(long(uzytkownik()), bo ? QStringLiteral("FK_ROZRACH_BO") : QStringLiteral("FK ROZRACHUNKI"),
                                     [&](const Komunikat &k) {
                                         BledneDokumenty d;
                                         d.ID = long(db::Decimal::fromString(k.TEKST[0].trimmed()).toLongLong());
                                         const auto [waluta, strona] = rozdziel(k.TEKST[4], 3, 2);
                                         if (bo) {
                                             d.TEKST1 = k.TEKST[1].trimmed();
                                             d.TEKST2 = 0;
                                         } else {
                                             const auto [numer, pozycja] = rozdziel(k.TEKST[1], 30, 10);
                                             d.TEKST1 = numer;
                                             d.TEKST2 = pozycja.toLong();
                                         }
                                         d.TEKST3 = strona;
                                         d.TEKST4 = db::Decimal::fromString(k.TEKST[2].trimmed());
                                         d.TEKST5 = db::Decimal::fromString(k.TEKST[3].trimmed());
                                         d.TEKST6 = waluta;
                                         if (interwal) {
                                             // the conversion's list shows no accounts
                                             d.TEKST7 = k.TEKST[5].trimmed();
                                             d.TEKST8 = k.TEKST[6].trimmed();
                                         }
                                         d.IKON1 = kZaznaczony;
                                         d.przytnij();
                                         lista.push_back(std::move(d));
                                         return interwal == 0 || pytanie.poWierszu();
                                     },
                                     blad);
    return ok ? QString() : blad;
}

Wynik naprawPozycje(ListyBledow &listy, qlonglong firma, qlonglong rok, bool &naprawione, const QString &podpis)
{
    naprawione = false;
    Wynik w;
    const db::Result r = db::inTransaction([&]() -> db::Result {
        // marks of an earlier repair that stay would be repaired again
        EXECSQL(QStringLiteral("delete from KOMUNIKAT where id_uzytkownika = ? and kontekst = ?"), {uzytkownik(), kKontekstNpr});
        if (ERRORCODE() != 0) {
            w = {Wynik::ZnacznikiNieUsuniete, FILEERROR()};
            return db::Result::failure(w.blad);
        }
        if (!listy.wyslijZnaczniki(podpis)) {
            w = {Wynik::NicNieZaznaczono, {}};
            return db::Result::failure(QString());
        }
        EXECSQL(QStringLiteral("CALL FK_ROZRACHUNKI_NPR(?, ?, ?)"), {firma, rok, uzytkownik()});
        if (ERRORCODE() != 0)
            return db::Result::failure(FILEERROR());
        // the answer of this call: 1 when some item stayed as it was
        naprawione = !(NEXT(ZAPYTANIESQL) && ZAPYTANIESQL.KOL1 == db::Decimal(1));
        return {};
    });
    if (!r.ok && w.stan == Wynik::Wykonana)
        w = {Wynik::Nieudana, r.error};
    if (!r.ok)
        naprawione = false;
    return w;
}

} // namespace

bool bilansOtwarciaDostepny()
{
    EXECVAX(QStringLiteral("select poczatek_roku from LATA_OBROTOWE where id_lata_obrot = ?"), {rok()});
    const qlonglong poczatek = NEXT(VAX_FK) ? VAX_FK.num(1).toLongLong() : 0;
    EXECVAX(QStringLiteral("select top 1 id_lata_obrot from LATA_OBROTOWE where id_firmy = ? and poczatek_roku < ? "
                           "order by id_firmy, poczatek_roku desc"),
            {firma(), poczatek});
    return !(NEXT(VAX_FK) && VAX_FK.num(1).toLongLong() != 0);
}

long sprawdzPozycje(ListyBledow &listy, int operacja)
{
    const bool bo = operacja == kBilansOtwarcia;
    EXECSQL(bo ? QStringLiteral("CALL FK_ROZRACHUNKI_SPR_BO(?, ?, ?)") : QStringLiteral("CALL FK_ROZRACHUNKI_SPR(?, ?, ?)"),
            {firma(), rok(), uzytkownik()});
    if (ERRORCODE() != 0)
        MSG_OST(FILEERROR());
    const QString blad = czytajPozycje(listy, bo, 500);
    if (!blad.isEmpty())
        MSG_OST(blad);
    return long(listy.BLEDNE_DOKUMENTY.size());
}

long sprawdzPozycjeKonwersji(ListyBledow &listy, long firma, long rok)
{
    EXECSQL(QStringLiteral("CALL FK_ROZRACHUNKI_SPR(?, ?, ?)"), {qlonglong(firma), qlonglong(rok), uzytkownik()});
    if (ERRORCODE() != 0)
        ostrzez(kOstrzezenieBezSpacji, FILEERROR());
    const QString blad = czytajPozycje(listy, false, 0);
    if (!blad.isEmpty())
        ostrzez(kOstrzezenieBezSpacji, blad);
    return long(listy.BLEDNE_DOKUMENTY.size());
}

long sprawdzZapytaniem(ListyBledow &listy, int operacja)
{
    switch (operacja) {
    case kRk:
    case kNiepowiazane: {
        std::vector<Kolumny> wiersze;
        const db::Result r = operacja == kRk ? ustaleniaRk(firma(), rok(), wiersze) : ustaleniaNiepowiazanych(wiersze);
        auto &lista = listy.BLEDNE_ZAPISY;
        lista.clear();
        if (!r.ok)
            ostrzez(kOstrzezenieBezSpacji, r.error);
        size_t i = 0;
        dopisz(lista, 500, operacja == kRk ? wierszRk : wierszNiepowiazany,
               [&]() -> const Kolumny * { return r.ok && i < wiersze.size() ? &wiersze[i++] : nullptr; });
        return long(lista.size());
    }
    case kSalda:
        return czytajSalda(listy, false);
    case kSumy:
        return czytajSalda(listy, true);
    default:
        return 0;
    }
}

QString brakWynikow(int operacja)
{
    switch (operacja) {
    case kPozycje:
        return QStringLiteral("Rozrachunki są zgodne z dokumentami w bieżącym roku obrotowym.");
    case kBilansOtwarcia:
        return QStringLiteral("Rozrachunki są zgodne z BO w bieżącym roku obrotowym.");
    case kRk:
        return QStringLiteral("Nie ma takich rozrachunków walutowych, dla których liczba rozliczeń pochodzących z RK jest różna "
                              "od liczby rozliczeń pierwotnych.");
    case kNiepowiazane:
        return QStringLiteral("Nie ma takich rozliczeń, które nie są powiązane z rozrachunkami bezpośrednio lub przez związek.");
    case kSalda:
        return QStringLiteral("Nie ma takich rozrachunków, których saldo nie zgadza się z sumą rozliczeń.");
    case kSumy:
        return QStringLiteral("Nie ma takich rozrachunków, których suma rozliczeń jest większa od kwoty rozrachunku.");
    default:
        return {};
    }
}

QString liczbaRekordow(long n) { return QStringLiteral("Liczba znalezionych rekordów: %1").arg(n); }

Wynik naprawZaznaczone(ListyBledow &listy)
{
    bool naprawione = true;
    return naprawPozycje(listy, firma(), rok(), naprawione, kCaptionOstrzezenie);
}

Wynik naprawPozycjeKonwersji(ListyBledow &listy, long firma, long rok, bool &naprawione)
{
    return naprawPozycje(listy, qlonglong(firma), qlonglong(rok), naprawione, kOstrzezenieBezSpacji);
}

Wynik aktualizujSalda()
{
    return wTransakcji({{QStringLiteral("CALL FK_ROZRACHUNKI_AS(?, ?)"), {firma(), uzytkownik()}}});
}

Wynik usunOsieroconeRozliczenia()
{
    return wTransakcji({
        {QStringLiteral("delete from ROZLICZENIE_ZORDI_V where id_rozrachunku not in (select n.id_rozrachunku from ROZRACHUNEK_ZORDI_V n)"), {}},
        {QStringLiteral("delete from ROZLICZENIE_ZORDI_V where id_rozrachunku_zwiazek not in (select n.id_rozrachunku from ROZRACHUNEK_ZORDI_V n)"), {}},
    });
}

Wynik wstawLustrzane() { return wstawLustrzane(long(firma()), long(rok())); }

Wynik wstawLustrzane(long firma, long rok)
{
    return wTransakcji({{lustrzane(false), {qlonglong(firma), qlonglong(rok)}}, {lustrzane(true), {qlonglong(firma), qlonglong(rok)}}});
}

Wynik usunNiepowiazaneRozrachunki() { return usunNiepowiazaneRozrachunki(long(firma())); }

Wynik usunNiepowiazaneRozrachunki(long firma)
{
    return wTransakcji({{QStringLiteral("delete from ROZRACHUNEK_ZORDI_V where id_firmy = ? and isnull(id_poz_dok_f, 0) = 0"),
                         {qlonglong(firma)}}});
}

long sprawdzLustrzane(ListyBledow &listy, long firma, long rok)
{
    return czytaj(listy, {{QLatin1String(kZapytanieLustrzane), {qlonglong(firma), qlonglong(rok)}, kOstrzezenieBezSpacji}}, 500,
                  wierszRk, false);
}

Wynik krokiKoncowe(const std::vector<FirmaKonwersji> &firmy)
{
    std::vector<std::pair<QString, db::Params>> kroki = przeliczenieWszystkich();
    for (const char *k : kKrokiKoncowe)
        kroki.push_back({QLatin1String(k), {}});
    for (const FirmaKonwersji &f : firmy)
        if (f.id != 0 && f.idRok != 0)
            kroki.push_back({QStringLiteral("delete from ROZRACHUNEK where id_firmy = ? and id_lata_obrot <> ?"),
                             {qlonglong(f.id), qlonglong(f.idRok)}});
    return wTransakcji(kroki);
}

long sprawdzSaldaKonwersji(ListyBledow &listy, const std::vector<FirmaKonwersji> &firmy)
{
    std::vector<BledneZapisy> wszystkie;
    for (const FirmaKonwersji &f : firmy) {
        const QStringList q = zapytaniaSald();
        czytaj(listy, {{q[0], {qlonglong(f.id)}, kOstrzezenieBezSpacji}, {q[1], {qlonglong(f.id)}, kOstrzezenieBezSpacji}}, 0,
               wierszSalda, false);
        for (BledneZapisy &z : listy.BLEDNE_ZAPISY) {
            z.POLE11 = f.nazwa;
            z.przytnij();
            wszystkie.push_back(std::move(z));
        }
    }
    std::stable_sort(wszystkie.begin(), wszystkie.end(), [](const BledneZapisy &a, const BledneZapisy &b) {
        return a.POLE11 != b.POLE11 ? a.POLE11 < b.POLE11 : a.POLE1 < b.POLE1;
    });
    listy.BLEDNE_ZAPISY = std::move(wszystkie);
    return long(listy.BLEDNE_ZAPISY.size());
}

} // namespace checks::rozrachunki
