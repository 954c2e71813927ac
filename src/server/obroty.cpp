/*
 * Sums the debit and credit postings of a company's documents per period, kind and account, and
 * rewrites the stored turnovers from those sums. For a whole year sumujDokumenty scans the full
 * line table when the year holds at least half of all documents; otherwise it reads a join in
 * period order. Both ways collect into Grupy and hand each period, sorted, to a callback.
 * odtworzObroty deletes the old rows first, then inserts from that callback and reports progress.
 * It opens no transaction, so after a failure the caller must roll back the delete too.
 */
#include "obroty.h"
#include "server.h"

#include "runtime/progress.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server::Internal {
namespace {

// One pass over the lines in period order, which the index of the headers
// by company, year and period gives without a sort.
const QString kLinie = QStringLiteral(
    "select n.data_okresu, case when n.status = 2 then 2 else 1 end, p.konto_wn, p.kwota_wn, p.konto_ma, p.kwota_ma "
    "from NAG_DOK n join POZ_DOK p on p.id_nag_dok = n.id_nag_dok "
    "where n.id_firmy = ?1 and n.id_lata_obrot = ?2 order by n.data_okresu");
const QString kLinieOkresu = QStringLiteral(
    "select n.data_okresu, case when n.status = 2 then 2 else 1 end, p.konto_wn, p.kwota_wn, p.konto_ma, p.kwota_ma "
    "from NAG_DOK n join POZ_DOK p on p.id_nag_dok = n.id_nag_dok "
    "where n.id_firmy = ?1 and n.id_lata_obrot = ?2 and n.data_okresu = ?3");

const QString kWstaw = QStringLiteral(
    "insert into OBROTY_KONT (id_firmy, id_lata_obrot, nr_konta, data_okresu, status, obroty_wn, obroty_ma) "
    "values (?, ?, ?, ?, ?, ?, ?)");

// Compares the account's raw bytes, not by locale, then the kind: account 401 of kind 2 still
// comes before 402 of kind 1.
bool przedKontem(const ObrotDokumentow &a, const ObrotDokumentow &b)
{
    const int c = QByteArrayView(a.konto).compare(QByteArrayView(b.konto));
    return c != 0 ? c < 0 : a.status < b.status;
}

// Lets find() take a view of the row's bytes; this needs the transparent equality in the map type
// as well.
struct HashTekstu {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

/** The accounts of one period as they are met, found by kind (1 or 2) and
 *  account without building a key. */
class Grupy {
public:
    // The reference holds only until the next call that adds an account, because m_rows may then
    // move its elements; dodaj uses each one at once.
    ObrotDokumentow &at(int status, QByteArrayView konto)
    {
        auto &index = m_index[status == 2];
        const std::string_view name(konto.data(), size_t(konto.size()));
        const auto it = index.find(name);
        if (it != index.end())
            return m_rows[it->second];
        // The view points into the current row, so the map keeps its own copy of the text. The
        // size is taken before the row is appended, which makes it the new row's position.
        index.emplace(std::string(name), m_rows.size());
        ObrotDokumentow &row = m_rows.emplace_back();
        row.konto = konto.toByteArray();
        row.status = status;
        return row;
    }
    /** One line's two sides: its columns from `c` are konto_wn, kwota_wn,
     *  konto_ma and kwota_ma; an empty account posts nothing. */
    void dodaj(const db::Row &row, int status, int c)
    {
        const QByteArrayView wn = row.utf8(c);
        if (!wn.isEmpty())
            at(status, wn).wn.add(row, c + 1);
        const QByteArrayView ma = row.utf8(c + 2);
        if (!ma.isEmpty())
            at(status, ma).ma.add(row, c + 3);
    }
    bool empty() const { return m_rows.empty(); }
    // Leaves the object empty for the next period. The indexes must be cleared too, as their
    // positions refer to rows that have been moved away.
    std::vector<ObrotDokumentow> take()
    {
        for (auto &index : m_index)
            index.clear();
        std::vector<ObrotDokumentow> rows = std::move(m_rows);
        m_rows.clear();
        std::sort(rows.begin(), rows.end(), przedKontem);
        return rows;
    }

private:
    std::unordered_map<std::string, size_t, HashTekstu, std::equal_to<>> m_index[2];
    std::vector<ObrotDokumentow> m_rows;
};

// A year that holds most of the documents is read in the lines' own order,
// each line's header found in a hash of the year's headers: cheaper than
// seeking every document's lines through the index. Periods are then handed
// on in their order once every line is read.
std::optional<db::Result> sumujRokPoKolei(long company, long year, const OkresSum &okres)
{
    const db::Result wszystkie = db::executeNative(QStringLiteral("select count(*) from NAG_DOK"));
    if (!wszystkie.ok)
        return wszystkie;
    struct Naglowek {
        qint64 okres;
        int status;
    };
    std::unordered_map<qint64, Naglowek> naglowki;
    db::Result r = db::streamNative(
        QStringLiteral("select id_nag_dok, data_okresu, case when status = 2 then 2 else 1 end from NAG_DOK "
                       "where id_firmy = ?1 and id_lata_obrot = ?2"),
        {qlonglong(company), qlonglong(year)}, [&](const db::Row &row) {
            naglowki.emplace(row.toInt(0), Naglowek{row.toInt(1), int(row.toInt(2))});
            return true;
        });
    if (!r.ok)
        return r;
    const qint64 razem = wszystkie.rows.empty() ? 0 : wszystkie.rows.front().value(0).toLongLong();
    // Of 100 documents in the table, a year holding 50 is read here, while one holding 49 is left
    // to the join. No period has been handed on yet, so the fallback counts nothing twice.
    if (naglowki.empty() || qint64(naglowki.size()) * 2 < razem)
        return std::nullopt;
    std::map<qint64, Grupy> okresy;
    qint64 ostatni = 0;
    Grupy *grupy = nullptr;
    r = db::streamNative(QStringLiteral("select id_nag_dok, konto_wn, kwota_wn, konto_ma, kwota_ma from POZ_DOK"), {},
                         [&](const db::Row &row) {
                             const auto n = naglowki.find(row.toInt(0));
                             if (n == naglowki.end())
                                 return true;
                             // Consecutive lines of one period skip the map lookup. The kept
                             // pointer stays valid when periods are added, since std::map does not
                             // move its elements.
                             if (!grupy || n->second.okres != ostatni) {
                                 ostatni = n->second.okres;
                                 grupy = &okresy[ostatni];
                             }
                             grupy->dodaj(row, n->second.status, 1);
                             return true;
                         });
    if (!r.ok)
        return r;
    for (auto &[o, g] : okresy) {
        if (g.empty())
            continue;
        std::vector<ObrotDokumentow> sumy = g.take();
        // A stop by the callback still answers ok, so the caller has to remember why it stopped.
        if (!okres(o, sumy))
            break;
    }
    return r;
}

} // namespace

db::Result sumujDokumenty(long company, long year, long period, const OkresSum &okres)
{
    if (period == 0) {
        if (std::optional<db::Result> r = sumujRokPoKolei(company, year, okres))
            return *r;
    }
    Grupy grupy;
    qint64 biezacy = 0;
    bool stop = false;
    auto oddaj = [&] {
        if (grupy.empty())
            return true;
        std::vector<ObrotDokumentow> sumy = grupy.take();
        return okres(biezacy, sumy);
    };
    const db::Params args = period != 0 ? db::Params{qlonglong(company), qlonglong(year), qlonglong(period)}
                                        : db::Params{qlonglong(company), qlonglong(year)};
    db::Result r = db::streamNative(period != 0 ? kLinieOkresu : kLinie, args, [&](const db::Row &row) {
        const qint64 o = row.toInt(0);
        // A change of period closes the group, so rows must arrive in period order or a period
        // would be handed on twice. The first row closes nothing, as the group is still empty.
        if (o != biezacy && !grupy.empty() && !oddaj()) {
            stop = true;
            return false;
        }
        biezacy = o;
        grupy.dodaj(row, int(row.toInt(1)), 2);
        return true;
    });
    // After a read error the open group may be only part of a period and must not be handed on.
    if (!r.ok || stop)
        return r;
    oddaj();
    return r;
}

const QString kPrzerwanoPrzezUzytkownika = QStringLiteral("Operacja została przerwana przez użytkownika.");

namespace {

// Builds all rows before inserting, so an overflowing sum fails the period before any of its rows
// is written.
db::Result wstaw(long company, long year, qint64 okres, const std::vector<ObrotDokumentow> &sumy)
{
    std::vector<db::Params> rows;
    rows.reserve(sumy.size());
    for (const ObrotDokumentow &s : sumy) {
        if (s.wn.overflow || s.ma.overflow)
            return db::Result::failure(QString::fromLatin1(kwoty::kOverflow));
        rows.push_back({qlonglong(company), qlonglong(year), QString::fromUtf8(s.konto), qlonglong(okres), s.status,
                        kwoty::total(s.wn), kwoty::total(s.ma)});
    }
    return db::executeMany(kWstaw, rows);
}

} // namespace

db::Result odtworzObroty(long company, long year, long period, int from, int to)
{
    const qlonglong f = company, r = year;
    db::Result wynik;
    if (period != 0) {
        db::Result d = db::executeNative(
            QStringLiteral("delete from OBROTY_KONT where id_firmy = ? and id_lata_obrot = ? and data_okresu = ?"),
            {f, r, qlonglong(period)});
        if (!d.ok)
            return d;
        // The callback can answer only true or false, so the insert's own result is kept in wynik:
        // a failed insert ends the pass while d may still be ok. Both have to be checked.
        d = sumujDokumenty(company, year, period, [&](qint64 okres, std::vector<ObrotDokumentow> &sumy) {
            wynik = wstaw(company, year, okres, sumy);
            return wynik.ok;
        });
        if (!d.ok)
            return d;
        if (!wynik.ok)
            return wynik;
        if (!rt::progress::report(to))
            return db::Result::failure(kPrzerwanoPrzezUzytkownika);
        return wynik;
    }
    db::Result d = db::executeNative(QStringLiteral("delete from OBROTY_KONT where id_firmy = ? and id_lata_obrot = ?"), {f, r});
    if (!d.ok)
        return d;
    const db::Result okresy = db::executeNative(
        QStringLiteral("select distinct data_okresu from NAG_DOK where id_firmy = ? and id_lata_obrot = ? order by data_okresu"),
        {f, r});
    if (!okresy.ok)
        return okresy;
    // Progress goes period by period, those without lines included, and a
    // stop is heard between any two of them.
    const int n = int(okresy.rows.size());
    int gotowe = 0;
    bool przerwano = false;
    // Reports each period up to doOkresu, so one without postings is counted along with the next
    // that has some. With from 50, to 90 and four periods the reports are 60, 70, 80 and 90. With
    // no periods the loop is not entered, so nothing is divided by zero.
    auto postep = [&](qint64 doOkresu) {
        while (gotowe < n && okresy.rows[size_t(gotowe)].value(0).toLongLong() <= doOkresu) {
            ++gotowe;
            if (!rt::progress::report(from + (to - from) * gotowe / n)) {
                przerwano = true;
                return false;
            }
        }
        return true;
    };
    d = sumujDokumenty(company, year, 0, [&](qint64 okres, std::vector<ObrotDokumentow> &sumy) {
        wynik = wstaw(company, year, okres, sumy);
        return wynik.ok && postep(okres);
    });
    if (!d.ok)
        return d;
    if (!wynik.ok)
        return wynik;
    // Periods after the last one with postings are still unreported; the largest value lets the
    // loop run through them.
    if (!przerwano)
        postep(std::numeric_limits<qint64>::max());
    if (przerwano)
        return db::Result::failure(kPrzerwanoPrzezUzytkownika);
    return wynik;
}

} // namespace server::Internal
