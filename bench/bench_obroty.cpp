// The turnover check and rebuild (documents of 8 lines over 12 months and
// 350 accounts, both sides of every line posted, amounts with grosze), each
// against its floor on the same file: the headers of the year read into a
// hash, one sequential scan of the lines, a hash aggregation in whole grosze,
// then the comparison with the turnovers (the check) or the writing of the
// turnovers (the rebuild). Median of 5 runs, at a size and a tenth of it
// (argument: the number of lines, 1 000 000 by default). Targets: within 1.5
// of the floor, and under 1 s at 1 000 000 lines.

#include "bench_fixture.h"

#include <db/connection.h>
#include <db/statement.h>
#include <db/transaction.h>
#include <libs/coredata/coredata.h>

#include <QCoreApplication>
#include <QDate>

#include <cstdio>
#include <cstring>
#include <unordered_map>

namespace {

constexpr int kLinesPerDocument = 8;
constexpr int kRuns = 5;

void fill(long lines)
{
    for (const char *t : {"NAG_DOK", "POZ_DOK", "OBROTY_KONT", "KOMUNIKAT"})
        db::execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    const long documents = lines / kLinesPerDocument;
    std::vector<db::Params> headers, rows;
    headers.reserve(size_t(documents));
    rows.reserve(size_t(lines));
    for (long n = 1; n <= documents; ++n)
        headers.push_back({qlonglong(n), 1, 1, qlonglong(coredata::toDayNumber(QDate(2015, 1 + n % 12, 2))), qlonglong(1 + n % 2)});
    for (long i = 0; i < lines; ++i)
        rows.push_back({qlonglong(1 + i / kLinesPerDocument), qlonglong(1 + i % kLinesPerDocument),
                        QStringLiteral("%1-%2").arg(100 + i % 50).arg(i % 7), QStringLiteral("%1").arg(200 + i % 3),
                        QVariant::fromValue(db::Decimal::fromUnits(i % 100000 + 1)),
                        QVariant::fromValue(db::Decimal::fromUnits(i % 100000 + 1))});
    (void)db::inTransaction([&]() -> db::Result {
        bench::insertDocuments(QStringLiteral("insert into NAG_DOK (id_nag_dok, id_firmy, id_lata_obrot, data_okresu, status) values (?, ?, ?, ?, ?)"),
                               headers, rows);
        return {};
    });
}

struct Sides {
    long long wn = 0, ma = 0;
};

std::string key(long long okres, long long stat, std::string_view konto)
{
    std::string k(reinterpret_cast<const char *>(&okres), sizeof okres);
    k.push_back(char(stat));
    k.append(konto);
    return k;
}

/** The documents' sums of company 1, year 1, by period, kind and account. */
std::unordered_map<std::string, Sides> aggregate(const bench::Raw &raw)
{
    struct Header {
        long long okres, stat;
    };
    std::unordered_map<long long, Header> headers;
    bench::Raw::Statement h(raw, "select id_nag_dok, data_okresu, status from NAG_DOK where id_firmy = 1 and id_lata_obrot = 1");
    while (h.step())
        headers[h.integer(0)] = {h.integer(1), h.integer(2) == 2 ? 2 : 1};
    std::unordered_map<std::string, Sides> sums;
    bench::Raw::Statement l(raw, "select id_nag_dok, konto_wn, kwota_wn, konto_ma, kwota_ma from POZ_DOK");
    std::string k;
    while (l.step()) {
        const auto it = headers.find(l.integer(0));
        if (it == headers.end())
            continue;
        for (int side = 0; side < 2; ++side) {
            const std::string_view konto = l.text(1 + 2 * side);
            if (konto.empty())
                continue;
            k.assign(reinterpret_cast<const char *>(&it->second.okres), sizeof it->second.okres);
            k.push_back(char(it->second.stat));
            k.append(konto);
            Sides &s = sums[k];
            (side == 0 ? s.wn : s.ma) += l.grosze(2 + 2 * side);
        }
    }
    return sums;
}

long floorCheck(const bench::Raw &raw)
{
    std::unordered_map<std::string, Sides> sums = aggregate(raw);
    long findings = 0;
    bench::Raw::Statement o(raw, "select data_okresu, status, nr_konta, obroty_wn, obroty_ma from OBROTY_KONT "
                                 "where id_firmy = 1 and id_lata_obrot = 1");
    std::unordered_map<std::string, Sides> turnovers;
    while (o.step()) {
        Sides &t = turnovers[key(o.integer(0), o.integer(1), o.text(2))];
        t.wn += o.grosze(3);
        t.ma += o.grosze(4);
    }
    for (const auto &[k, s] : sums) {
        const auto it = turnovers.find(k);
        const Sides t = it == turnovers.end() ? Sides{} : it->second;
        findings += (s.wn != t.wn) + (s.ma != t.ma);
    }
    for (const auto &[k, t] : turnovers)
        if (!sums.count(k))
            findings += (t.wn != 0) + (t.ma != 0);
    return findings;
}

void floorRebuild(const bench::Raw &raw)
{
    raw.exec("begin");
    raw.exec("delete from OBROTY_KONT where id_firmy = 1 and id_lata_obrot = 1");
    bench::Raw::Statement ins(raw, "insert into OBROTY_KONT (id_firmy, id_lata_obrot, data_okresu, status, nr_konta, obroty_wn, obroty_ma) "
                                   "values (1, 1, ?, ?, ?, ?, ?)");
    for (const auto &[k, s] : aggregate(raw)) {
        long long okres;
        std::memcpy(&okres, k.data(), sizeof okres);
        ins.bind(1, okres);
        ins.bind(2, k[sizeof okres]);
        ins.bindText(3, std::string_view(k).substr(sizeof okres + 1));
        ins.bind(4, s.wn);   // grosze as they are: the floor needs no decimal point to write as much
        ins.bind(5, s.ma);
        ins.step();
        ins.reset();
    }
    raw.exec("commit");
}

long findings()
{
    const db::Result r = db::execute(QStringLiteral("select count(*) from KOMUNIKAT where kontekst = 'FK_OBROTY'"));
    return r.rows.empty() ? -1 : long(r.rows.front().value(0).toLongLong());
}

void call(const QString &statement)
{
    const db::Result r = db::execute(statement, {1, 1});
    if (!r.ok)
        std::printf("%s failed: %s\n", qPrintable(statement), qPrintable(r.error));
}

// a few turnovers a grosz off, so that the check has findings to write
void damage() { db::execute(QStringLiteral("update OBROTY_KONT set obroty_wn = obroty_wn + 0.01 where rowid % 97 = 0")); }

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::Database base;
    db::execute(QStringLiteral("insert into LATA_OBROTOWE (id_lata_obrot, id_firmy, rok_obrotowy, poczatek_roku, koniec_roku) "
                               "values (1, 1, '2015', ?, ?)"),
                {qlonglong(coredata::toDayNumber(QDate(2015, 1, 1))), qlonglong(coredata::toDayNumber(QDate(2015, 12, 31)))});
    const bench::Raw raw;
    if (!raw.ok()) {
        std::printf("no SQLite of its own here: no floor to measure against\n");
        return 1;
    }
    std::printf("(the machine may be shared with other work: the ratios count, the times move)\n");
    for (const long lines : bench::sizes(argc, argv, 1000000)) {
        fill(lines);
        call(QStringLiteral("CALL ODTWORZ_OBROTY_Z_DOKUMENTOW(?, ?)"));   // warms the file's pages
        const double rebuild = bench::medianSeconds(kRuns, [] { call(QStringLiteral("CALL ODTWORZ_OBROTY_Z_DOKUMENTOW(?, ?)")); });
        const double rebuildFloor = bench::medianSeconds(kRuns, [&] { floorRebuild(raw); });
        call(QStringLiteral("CALL ODTWORZ_OBROTY_Z_DOKUMENTOW(?, ?)"));
        damage();
        const double check = bench::medianSeconds(kRuns, [] { call(QStringLiteral("CALL FK_OBROTY_I_SALDA(?, ?, 0, 1, 1)")); });
        long floorFindings = 0;
        const double checkFloor = bench::medianSeconds(kRuns, [&] { floorFindings = floorCheck(raw); });
        bench::figure("rebuild ODTWORZ_OBROTY_Z_DOKUMENTOW, lines", lines, rebuild, rebuildFloor, "within 1.5, under 1 s");
        bench::figure("check FK_OBROTY_I_SALDA, lines", lines, check, checkFloor, "within 1.5, under 1 s");
        std::printf("%58s findings: %ld, by the floor %ld\n", "", findings(), floorFindings);
    }
    return 0;
}
