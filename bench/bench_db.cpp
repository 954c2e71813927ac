// Data-layer timings: one statement's round trip through the data layer
// against the same statement stepped on SQLite itself in the same run (the
// figure to watch: their ratio, within 1.3; median of 5 runs of a number of
// trips and a tenth of it, the argument, 50 000 by default), 1 000 000 POZ_DOK rows inserted
// in one transaction, and a turnover aggregate by account and period over the
// indexes that cover it.
//
// The lines are written as the program writes them: document by document, each
// document's lines together (125 000 documents of 8 lines over 12 periods and
// 350 accounts).

#include "bench_fixture.h"

#include <db/connection.h>
#include <db/sqliteapi.h>
#include <db/statement.h>
#include <db/transaction.h>
#include <libs/commonfuncs/commonfuncs.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr int kLines = 1000000;
constexpr int kLinesPerDocument = 8;
constexpr int kDocuments = kLines / kLinesPerDocument;
constexpr int kRuns = 5;

const QString kInsertLine = QStringLiteral(
    "insert into POZ_DOK (id_nag_dok, nr_poz_dok, konto_wn, konto_ma, kwota_wn, kwota_ma) values (?, ?, ?, ?, ?, ?)");

db::Params line(int i, int firstDocument)
{
    return {firstDocument + i / kLinesPerDocument, 1 + i % kLinesPerDocument,
            QStringLiteral("%1-%2").arg(100 + i % 50).arg(i % 7), QStringLiteral("200"),
            QVariant::fromValue(db::Decimal::fromUnits(i % 100000)), 0};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::Database base;

    EXECSQL(QStringLiteral("select 1"));
    QElapsedTimer t;
    const QString one = QStringLiteral("select id_firmy, nazwa from FIRMA where id_firmy = ?");
    // SQLite itself: prepared once, bound, stepped, the row's values read
    const bench::Raw raw;
    if (!raw.ok()) {
        std::printf("no SQLite of its own here: no floor to measure against\n");
        return 1;
    }
    bench::Raw::Statement st(raw, "select id_firmy, nazwa from FIRMA where id_firmy = ?");
    std::printf("(the machine may be shared with other work: the ratios count, the times move)\n");
    int trips = 50000;
    for (const long n : bench::sizes(argc, argv, 50000)) {
        trips = int(n);
        const double floor = bench::medianSeconds(kRuns, [&] {
            for (int i = 0; i < trips; ++i) {
                st.bind(1, 0);
                while (st.step()) {
                    volatile qint64 id = st.integer(0);
                    const std::string_view name = st.text(1);
                    (void)id;
                    (void)name;
                }
                st.reset();
            }
        });
        const double layer = bench::medianSeconds(kRuns, [&] {
            for (int i = 0; i < trips; ++i)
                db::execute(one, {0});
        });
        bench::figure("one statement round trip, trips", n, layer, floor, "within 1.3");
    }
    t.restart();
    for (int i = 0; i < trips; ++i) {
        EXECSQL(one, {0});
        NEXT(ZAPYTANIESQL);
    }
    std::printf("EXECSQL round trip with its buffer: %.2f us\n", t.nsecsElapsed() / 1000.0 / trips);

    // Headers first (not timed); the one-statement lines go to another company.
    {
        std::vector<db::Params> headers;
        headers.reserve(kDocuments * 2);
        for (int n = 1; n <= kDocuments * 2; ++n)
            headers.push_back({n, n <= kDocuments ? 1 : 2, 1, 80000 + n % 12, 1 + n % 2});
        (void)db::inTransaction([&]() -> db::Result {
            db::executeMany(QStringLiteral("insert into NAG_DOK (id_nag_dok, id_firmy, id_lata_obrot, data_okresu, status) "
                                           "values (?, ?, ?, ?, ?)"),
                            headers);
            return {};
        });
    }

    // One statement per line, as a form saves a document: prepared once, bound per row.
    const int single = 100000;
    t.restart();
    {
        (void)db::inTransaction([&]() -> db::Result {
            for (int i = 0; i < single; ++i)
                db::execute(kInsertLine, line(i, kDocuments + 1));
            return {};
        });
    }
    std::printf("insert %d POZ_DOK rows one statement each: %.2f s (%.2f us a row)\n", single, t.nsecsElapsed() / 1e9,
                t.nsecsElapsed() / 1000.0 / single);

    {
        std::vector<db::Params> rows;
        rows.reserve(kLines);
        for (int i = 0; i < kLines; ++i)
            rows.push_back(line(i, 1));
        t.restart();
        (void)db::inTransaction([&]() -> db::Result {
            const db::Result r = db::executeMany(kInsertLine, rows);
            if (!r.ok)
                std::printf("insert failed: %s\n", qPrintable(r.error));
            return {};
        });
        std::printf("insert %d POZ_DOK rows in one transaction: %.2f s\n", kLines, t.nsecsElapsed() / 1e9);
    }

    t.restart();
    const db::Result r = db::execute(QStringLiteral(
        "select p.konto_wn, n.data_okresu, sum(p.kwota_wn) from NAG_DOK n join POZ_DOK p on p.id_nag_dok = n.id_nag_dok "
        "where n.id_firmy = ? and n.id_lata_obrot = ? group by p.konto_wn, n.data_okresu"),
        {1, 1});
    std::printf("turnover aggregate (%zu groups): %.3f s\n", r.rows.size(), t.nsecsElapsed() / 1e9);
    const db::Result plan = db::execute(QStringLiteral(
        "explain query plan select p.konto_wn, n.data_okresu, sum(p.kwota_wn) from NAG_DOK n join POZ_DOK p "
        "on p.id_nag_dok = n.id_nag_dok where n.id_firmy = ? and n.id_lata_obrot = ? "
        "group by p.konto_wn, n.data_okresu"),
        {1, 1});
    for (const auto &row : plan.rows)
        std::printf("  %s\n", qPrintable(row.value(3).toString()));
    return 0;
}
