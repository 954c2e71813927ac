// The turnover check and rebuild over 1 000 000 document lines (125 000
// documents of 8 lines over 12 months and 350 accounts, both sides of every
// line posted, amounts with grosze), each against one hand-written aggregate
// query of both sides of the same lines in the same run: the figures to
// watch are the ratios (target within 1.5), and the check under 1 s, the
// rebuild under 3 s.

#include "bench_fixture.h"

#include <db/connection.h>
#include <db/statement.h>
#include <db/transaction.h>
#include <libs/coredata/coredata.h>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr int kLines = 1000000;
constexpr int kLinesPerDocument = 8;
constexpr int kDocuments = kLines / kLinesPerDocument;

double seconds(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e9; }

double run(const QString &what, const QString &statement, const db::Params &params)
{
    QElapsedTimer t;
    t.start();
    const db::Result r = db::execute(statement, params);
    const double s = seconds(t);
    if (!r.ok)
        std::printf("%s failed: %s\n", qPrintable(what), qPrintable(r.error));
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::Database base;

    db::execute(QStringLiteral("insert into LATA_OBROTOWE (id_lata_obrot, id_firmy, rok_obrotowy, poczatek_roku, koniec_roku) "
                               "values (1, 1, '2015', ?, ?)"),
                {qlonglong(coredata::toDayNumber(QDate(2015, 1, 1))), qlonglong(coredata::toDayNumber(QDate(2015, 12, 31)))});
    {
        std::vector<db::Params> headers, lines;
        headers.reserve(kDocuments);
        lines.reserve(kLines);
        for (int n = 1; n <= kDocuments; ++n)
            headers.push_back({n, 1, 1, qlonglong(coredata::toDayNumber(QDate(2015, 1 + n % 12, 2))), 1 + n % 2});
        for (int i = 0; i < kLines; ++i)
            lines.push_back({1 + i / kLinesPerDocument, 1 + i % kLinesPerDocument, QStringLiteral("%1-%2").arg(100 + i % 50).arg(i % 7),
                             QStringLiteral("%1").arg(200 + i % 3), QVariant::fromValue(db::Decimal::fromUnits(i % 100000 + 1)),
                             QVariant::fromValue(db::Decimal::fromUnits(i % 100000 + 1))});
        db::Transaction tx;
        db::executeMany(QStringLiteral("insert into NAG_DOK (id_nag_dok, id_firmy, id_lata_obrot, data_okresu, status) values (?, ?, ?, ?, ?)"),
                        headers);
        db::executeMany(QStringLiteral("insert into POZ_DOK (id_nag_dok, nr_poz_dok, konto_wn, konto_ma, kwota_wn, kwota_ma) "
                                       "values (?, ?, ?, ?, ?, ?)"),
                        lines);
        tx.commit();
    }

    const QString aggregate = QStringLiteral(
        "select konto, okres, stat, total(wn), total(ma) from ("
        "  select p.konto_wn as konto, n.data_okresu as okres, n.status as stat, p.kwota_wn as wn, null as ma "
        "  from NAG_DOK n join POZ_DOK p on p.id_nag_dok = n.id_nag_dok where n.id_firmy = ? and n.id_lata_obrot = ? "
        "  union all "
        "  select p.konto_ma, n.data_okresu, n.status, null, p.kwota_ma "
        "  from NAG_DOK n join POZ_DOK p on p.id_nag_dok = n.id_nag_dok where n.id_firmy = ? and n.id_lata_obrot = ?) "
        "group by konto, okres, stat");
    const db::Params args{1, 1};
    if (qEnvironmentVariableIsSet("BENCH_GROUPING")) {
        QString grouping = aggregate;
        grouping.replace(QStringLiteral("total(wn), total(ma)"), QStringLiteral("count(wn), count(ma)"));
        std::printf("grouping alone: %.3f s; sums: %.3f s\n", run(QStringLiteral("grouping"), grouping, {1, 1, 1, 1}),
                    run(QStringLiteral("aggregate"), aggregate, {1, 1, 1, 1}));
        return 0;
    }
    // warm the file's pages once, so that no figure pays for the first read
    run(QStringLiteral("warm-up"), aggregate, {1, 1, 1, 1});

    double best[3] = {1e9, 1e9, 1e9};
    for (int round = 0; round < 3; ++round) {
        best[0] = std::min(best[0], run(QStringLiteral("aggregate"), aggregate, {1, 1, 1, 1}));
        best[1] = std::min(best[1], run(QStringLiteral("rebuild"), QStringLiteral("CALL ODTWORZ_OBROTY_Z_DOKUMENTOW(?, ?)"), args));
        best[2] = std::min(best[2], run(QStringLiteral("check"), QStringLiteral("CALL FK_OBROTY_I_SALDA(?, ?, 0, 1, 1)"), args));
    }
    const db::Result findings = db::execute(QStringLiteral("select count(*) from KOMUNIKAT where kontekst = 'FK_OBROTY'"));
    std::printf("%d lines; hand-written aggregate of both sides: %.3f s (best of 3)\n", kLines, best[0]);
    std::printf("rebuild ODTWORZ_OBROTY_Z_DOKUMENTOW: %.3f s, ratio %.2f (target under 3 s, within 1.5)\n", best[1], best[1] / best[0]);
    std::printf("check FK_OBROTY_I_SALDA: %.3f s, ratio %.2f (target under 1 s, within 1.5), %lld findings\n", best[2],
                best[2] / best[0], findings.rows.empty() ? -1LL : findings.rows.front().value(0).toLongLong());
    return 0;
}
