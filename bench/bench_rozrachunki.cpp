// Settlement checks 13 to 16 and the balance update over settlement items
// (invoices each paid once by a payment item, with the mirror pair of
// entries between them; one item in a thousand with a wrong stored balance,
// one payment in a thousand from an RK document, one invoice in a thousand
// paid once more by an item that is gone, which it then exceeds),
// each against its floor on the same file: the least work that gives the
// same answer, with SQLite's own calls. The floors of checks 15 and 16 read
// the company's items and every entry once, add the entries up per item in
// whole grosze in a hash (the halves of pairs that miss their mirror found
// by a sorted list of pairs) and compare; the floor of check 13 reads the
// items and the entries once and looks up the headers of the items it
// finds; that of check 14 reads the item keys and the entries once. The
// floor of the balance update is the aggregation of checks 15 and 16 and a
// prepared update by key of only the items whose stored figures change (the
// program, too, writes only those): before each of its runs, untimed, one
// item in a hundred gets a wrong balance and an old date of computation.
// Median of 5 runs, at a size and a tenth of it (argument: the number of
// invoices, 100 000 by default: 200 000 items). Target: within 1.5 of the
// floor.

#include "bench_fixture.h"

#include <checks/listy_bledow.h>
#include <checks/rozrachunki_kontrole.h>
#include <db/connection.h>
#include <db/statement.h>
#include <db/transaction.h>
#include <libs/coredata/coredata.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr int kRuns = 5;

void fill(long invoices)
{
    for (const char *t : {"NAG_DOK", "POZ_DOK", "ROZRACHUNEK", "ROZLICZENIE", "KOMUNIKAT"})
        db::execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    (void)db::inTransaction([&]() -> db::Result {
        std::vector<db::Params> nag, poz, rozr, rozl;
        for (long i = 0; i < invoices; ++i) {
            const qlonglong doc = 1 + 2 * i, pay = doc + 1;
            nag.push_back({doc, qlonglong(i + 1)});
            nag.push_back({pay, qlonglong(invoices + i + 1)});
            const auto amount = QVariant::fromValue(db::Decimal::fromUnits(10000 + i % 5000));
            poz.push_back({doc, doc, QStringLiteral("201-%1").arg(i % 300), QStringLiteral("700"), amount, amount});
            poz.push_back({pay, pay, QStringLiteral("130"), QStringLiteral("201-%1").arg(i % 300), amount, amount});
            const auto rest = QVariant::fromValue(db::Decimal::fromUnits(i % 1000 == 0 ? 1 : 0));
            rozr.push_back({doc, doc, doc, QStringLiteral("FV %1").arg(i), QStringLiteral("WN"), amount, amount, rest,
                            QStringLiteral("201-%1").arg(i % 300), 0});
            // one payment in a thousand from an RK document
            rozr.push_back({pay, pay, pay, QStringLiteral("WB %1").arg(i), QStringLiteral("MA"), amount, amount, rest,
                            QStringLiteral("201-%1").arg(i % 300), i % 1000 == 500 ? 1 : 0});
            rozl.push_back({doc, pay, amount, QStringLiteral("MA")});
            rozl.push_back({pay, doc, amount, QStringLiteral("WN")});
            // and one invoice in a thousand paid once more, by an item that is gone
            if (i % 1000 == 250)
                rozl.push_back({doc, qlonglong(1000000000), QVariant::fromValue(db::Decimal::fromUnits(20000)), QStringLiteral("MA")});
        }
        db::executeMany(QStringLiteral("insert into NAG_DOK (id_nag_dok, id_firmy, id_lata_obrot, nr_ewid_dok) values (?, 5, 51, ?)"), nag);
        db::executeMany(QStringLiteral("insert into POZ_DOK (id_poz_dok, id_nag_dok, nr_poz_dok, konto_wn, konto_ma, kwota_wn, kwota_ma) "
                                       "values (?, ?, 1, ?, ?, ?, ?)"),
                        poz);
        db::executeMany(QStringLiteral("insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, id_nag_dok, id_poz_dok, symbol, "
                                       "strona, kwota, rozliczono, pozostalo, nr_konta, czy_rk, czy_korekta) values (?, 5, 51, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                        rozr);
        db::executeMany(QStringLiteral("insert into ROZLICZENIE (id_rozrachunku, id_rozrachunku_zwiazek, kwota, strona) values (?, ?, ?, ?)"),
                        rozl);
        return {};
    });
}

// --- the floors --------------------------------------------------------------------------

/** A side as two bytes. */
unsigned strona(std::string_view s) { return s.size() == 2 ? unsigned(s[0]) << 8 | unsigned(s[1]) : 0xFFFFu; }

struct Item {
    long long kwota[2], pozostalo[2];
    unsigned strona;
    long long korekta, pozycja, rk;
    bool pln;
    long long inna[2] = {0, 0}, wszystkie[2] = {0, 0};
    long long rozliczono[2], stan, przeterminowany, data;
    bool poTerminie = false;
};

/** Company 5's items with their entries, mirror halves included, added up in grosze. */
std::unordered_map<long long, Item> aggregate(const bench::Raw &raw)
{
    std::unordered_map<long long, Item> items;
    bench::Raw::Statement f(raw, "select id_rozrachunku, strona, kwota, kwota_w, pozostalo, pozostalo_w, czy_korekta, id_poz_dok, "
                                 "sym_waluty, rozliczono, rozliczono_w, czy_rozliczony, czy_przeterminowany, data_systemowa_p, czy_rk "
                                 "from ROZRACHUNEK where id_firmy = 5");
    while (f.step()) {
        Item &it = items[f.integer(0)];
        it.strona = strona(f.text(1));
        for (int i = 0; i < 2; ++i) {
            it.kwota[i] = f.grosze(2 + i);
            it.pozostalo[i] = f.grosze(4 + i);
            it.rozliczono[i] = f.grosze(9 + i);
        }
        it.korekta = f.integer(6);
        it.pozycja = f.integer(7);
        it.pln = f.text(8) == "PLN";
        it.stan = f.integer(11);
        it.przeterminowany = f.integer(12);
        it.data = f.integer(13);
        it.rk = f.integer(14);
    }
    std::vector<std::pair<long long, long long>> pairs;
    struct Mirror {
        long long item, own, g[2];
    };
    std::vector<Mirror> mirrors;
    bench::Raw::Statement e(raw, "select id_rozrachunku, id_rozrachunku_zwiazek, strona, kwota, kwota_w from ROZLICZENIE");
    auto add = [](Item &it, unsigned s, const long long g[2]) {
        for (int i = 0; i < 2; ++i) {
            it.wszystkie[i] += g[i];
            it.inna[i] += s == it.strona ? -g[i] : g[i];
        }
    };
    while (e.step()) {
        const long long own = e.integer(0), other = e.integer(1);
        const auto a = items.find(own);
        const long long g[2] = {e.grosze(3), e.grosze(4)};
        if (a != items.end()) {
            add(a->second, strona(e.text(2)), g);
            pairs.emplace_back(own, other);
        }
        if (items.count(other))
            mirrors.push_back({other, own, {g[0], g[1]}});
    }
    std::sort(pairs.begin(), pairs.end());
    for (const Mirror &m : mirrors) {
        // every item of the file is the company's here: its own item is in the hash or nowhere
        const auto a = items.find(m.own);
        if (a != items.end() && !std::binary_search(pairs.begin(), pairs.end(), std::make_pair(m.item, m.own)))
            add(items[m.item], a->second.strona, m.g);
    }
    return items;
}

long floor15(const bench::Raw &raw)
{
    long found = 0;
    for (const auto &[id, it] : aggregate(raw)) {
        if (it.pozycja <= 0)
            continue;
        const long long *s = it.korekta == 1 ? it.wszystkie : it.inna;
        found += it.pozostalo[0] != it.kwota[0] - s[0] || it.pozostalo[1] != it.kwota[1] - s[1];
    }
    return found;
}

long floor16(const bench::Raw &raw)
{
    long found = 0;
    for (const auto &[id, it] : aggregate(raw)) {
        const int i = it.pln ? 0 : 1;
        const long long b = it.kwota[i] - (it.korekta == 1 ? it.wszystkie[i] : it.inna[i]);
        found += b != 0 && (b > 0) != (it.kwota[i] > 0);
    }
    return found;
}

long floor13(const bench::Raw &raw)
{
    std::unordered_map<long long, long long> rk;   // every item's czy_rk
    std::unordered_set<long long> year;            // company 5's items of year 51
    bench::Raw::Statement f(raw, "select id_rozrachunku, czy_rk, id_firmy = 5 and id_lata_obrot = 51 from ROZRACHUNEK");
    while (f.step()) {
        rk[f.integer(0)] = f.integer(1);
        if (f.integer(2))
            year.insert(f.integer(0));
    }
    struct Counts {
        long rk = 0, primary = 0;
    };
    std::unordered_map<long long, Counts> counts;
    bench::Raw::Statement e(raw, "select id_rozrachunku, id_rozrachunku_zwiazek from ROZLICZENIE");
    while (e.step()) {
        if (!year.count(e.integer(0)))
            continue;
        const auto p = rk.find(e.integer(1));
        if (p == rk.end())
            continue;
        Counts &c = counts[e.integer(0)];
        c.rk += p->second == 1;
        c.primary += p->second == 0;
    }
    long found = 0;
    bench::Raw::Statement h(raw, "select 1 from ROZRACHUNEK r join NAG_DOK n on n.id_nag_dok = r.id_nag_dok where r.id_rozrachunku = ?");
    for (const auto &[id, c] : counts)
        if (c.rk != c.primary && c.rk > 0) {
            h.bind(1, id);
            found += h.step() ? c.rk : 0;
            h.reset();
        }
    return found;
}

long floor14(const bench::Raw &raw)
{
    std::unordered_set<long long> ids;
    bench::Raw::Statement f(raw, "select id_rozrachunku from ROZRACHUNEK");
    while (f.step())
        ids.insert(f.integer(0));
    long found = 0;
    bench::Raw::Statement e(raw, "select id_rozrachunku, id_rozrachunku_zwiazek from ROZLICZENIE");
    while (e.step())
        found += !ids.count(e.integer(0)) || !ids.count(e.integer(1));
    return found;
}

long long today()
{
    const db::Result r = db::execute(QStringLiteral("select convert(int, getdate()) + 36163"));
    return r.rows.empty() ? 0 : r.rows.front().value(0).toLongLong();
}

/** The balance update's floor: the new figures of every item, written by key where they change. */
long floorUpdate(const bench::Raw &raw, long long day)
{
    raw.exec("begin");
    // the writes bind amounts as doubles, which the floor's reading statements do not need
    const auto &api = db::Internal::sqliteApi();
    sqlite3_stmt *u = nullptr;
    api.prepare(db::Connection::current()->sqliteHandle(),
                "update ROZRACHUNEK set rozliczono = ?, rozliczono_w = ?, pozostalo = ?, pozostalo_w = ?, "
                "data_systemowa_p = ?, czy_rozliczony = ?, czy_przeterminowany = ? where id_rozrachunku = ?",
                -1, &u, nullptr);
    long written = 0;
    for (const auto &[id, it] : aggregate(raw)) {
        long long r[2], p[2];
        for (int i = 0; i < 2; ++i) {
            // (every side here is WN or MA, every kind empty, no entry late)
            r[i] = it.korekta == 1 && it.kwota[i] != 0 ? (it.kwota[i] < 0 ? -std::llabs(it.wszystkie[i]) : std::llabs(it.wszystkie[i]))
                   : it.rk == 1                        ? it.wszystkie[i]
                                                       : it.inna[i];
            p[i] = it.kwota[i] - r[i];
        }
        const int w = it.pln ? 0 : 1;
        const long long stan = r[w] == 0 ? 0 : r[w] != it.kwota[w] ? 1 : 2;
        const long long late = stan == 2 ? 0 : 2;
        if (r[0] == it.rozliczono[0] && r[1] == it.rozliczono[1] && p[0] == it.pozostalo[0] && p[1] == it.pozostalo[1]
            && stan == it.stan && late == it.przeterminowany && day == it.data)
            continue;
        for (int i = 0; i < 2; ++i) {
            api.bindDouble(u, 1 + i, double(r[i]) / 100.0);
            api.bindDouble(u, 3 + i, double(p[i]) / 100.0);
        }
        api.bindInt64(u, 5, day);
        api.bindInt64(u, 6, stan);
        api.bindInt64(u, 7, late);
        api.bindInt64(u, 8, id);
        api.step(u);
        api.reset(u);
        ++written;
    }
    api.finalize(u);
    raw.exec("commit");
    return written;
}

// one item in a hundred a grosz off and computed long ago
void damage()
{
    db::execute(QStringLiteral("update ROZRACHUNEK set pozostalo = pozostalo + 0.01, data_systemowa_p = 1 where id_rozrachunku % 100 = 7"));
}

/** Median of the runs of `work`, each after an untimed `before`. */
double medianAfter(const std::function<void()> &before, const std::function<void()> &work)
{
    std::vector<double> s;
    for (int i = 0; i < kRuns; ++i) {
        before();
        s.push_back(bench::medianSeconds(1, work));
    }
    return bench::median(std::move(s));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::Database base;
    db::execute(QStringLiteral("insert into FIRMA (id_firmy, nazwa) values (5, 'Alfa')"));
    db::execute(QStringLiteral("insert into LATA_OBROTOWE (id_lata_obrot, id_firmy, rok_obrotowy, poczatek_roku, koniec_roku) "
                               "values (51, 5, '2026', 82000, 82364)"));
    DANE_ID_FIRMY = 5;
    DANE_LATA_OBROTOWE = 51;
    DANE_ID_UZYTKOWNIKA_NR = 1;
    const bench::Raw raw;
    if (!raw.ok()) {
        std::printf("no SQLite of its own here: no floor to measure against\n");
        return 1;
    }
    std::printf("(the machine may be shared with other work: the ratios count, the times move)\n");
    checks::ListyBledow listy;
    using namespace checks::rozrachunki;
    struct Check {
        const char *name;
        int operacja;
        long (*floor)(const bench::Raw &);
    };
    const Check list[] = {
        {"check 13 (RK against primary), items", kRk, floor13},
        {"check 14 (entries without items), items", kNiepowiazane, floor14},
        {"check 15 (stored balances), items", kSalda, floor15},
        {"check 16 (entries over the amount), items", kSumy, floor16},
    };
    for (const long invoices : bench::sizes(argc, argv, 100000)) {
        fill(invoices);
        const long items = 2 * invoices;
        sprawdzZapytaniem(listy, kSalda);   // warms the file's pages
        for (const Check &c : list) {
            long found = 0, floorFound = 0;
            const double program = bench::medianSeconds(kRuns, [&] { found = sprawdzZapytaniem(listy, c.operacja); });
            const double floor = bench::medianSeconds(kRuns, [&] { floorFound = c.floor(raw); });
            bench::figure(c.name, items, program, floor, "within 1.5");
            std::printf("%58s findings: %ld, by the floor %ld\n", "", found, floorFound);
        }
        const long long day = today();
        bool ok = true;
        const double program = medianAfter(damage, [&] { ok = ok && aktualizujSalda().stan == Wynik::Wykonana; });
        long written = 0;
        const double floor = medianAfter(damage, [&] { written = floorUpdate(raw, day); });
        bench::figure("balance update FK_ROZRACHUNKI_AS, items", items, program, floor, "within 1.5");
        std::printf("%58s %s; the floor wrote %ld items\n", "", ok ? "done" : "FAILED", written);
        std::printf("%58s after it check 15 finds %ld\n", "", sprawdzZapytaniem(listy, kSalda));
    }
    return 0;
}
