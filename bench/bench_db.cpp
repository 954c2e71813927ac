// Data-layer timings: one EXECSQL round trip, 1 000 000 POZ_DOK rows inserted
// in one transaction, and a turnover aggregate by account and period over an
// index that covers it.

#include <db/connection.h>
#include <db/statement.h>
#include <db/transaction.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <server/server.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    server::install();
    db::Settings s;
    s.embeddedPath = dir.filePath(QStringLiteral("bench.db"));
    db::setSettings(s);

    EXECSQL(QStringLiteral("select 1"));
    QElapsedTimer t;
    const int trips = 20000;
    t.start();
    for (int i = 0; i < trips; ++i) {
        EXECSQL(QStringLiteral("select id_firmy, nazwa from FIRMA where id_firmy = ?"), {0});
        NEXT(ZAPYTANIESQL);
    }
    std::printf("EXECSQL round trip: %.1f us\n", t.nsecsElapsed() / 1000.0 / trips);

    db::execute(QStringLiteral("insert into NAG_DOK (id_nag_dok, id_firmy, id_lata_obrot, data_okresu) values (1, 1, 1, 0)"));
    const int rows = 1000000;
    t.restart();
    {
        db::Transaction tx;
        for (int i = 0; i < rows; ++i)
            db::execute(QStringLiteral("insert into POZ_DOK (id_nag_dok, nr_poz_dok, konto_wn, konto_ma, kwota_wn, kwota_ma) "
                                       "values (?, ?, ?, ?, ?, ?)"),
                        {1 + i % 1200, i, QStringLiteral("%1-%2").arg(100 + i % 50).arg(i % 7), QStringLiteral("200"),
                         QVariant::fromValue(db::Decimal::fromUnits(i % 100000)), 0});
        tx.commit();
    }
    std::printf("insert %d POZ_DOK rows: %.2f s\n", rows, t.nsecsElapsed() / 1e9);

    for (int n = 2; n <= 1200; ++n)
        db::execute(QStringLiteral("insert into NAG_DOK (id_nag_dok, id_firmy, id_lata_obrot, data_okresu) values (?, 1, 1, ?)"),
                    {n, 80000 + n % 12});
    db::execute(QStringLiteral("create index if not exists KEY_POZ_DOK_OBROTY on POZ_DOK(id_nag_dok, konto_wn, kwota_wn)"));
    t.restart();
    const db::Result r = db::execute(QStringLiteral(
        "select p.konto_wn, n.data_okresu, sum(p.kwota_wn) from NAG_DOK n join POZ_DOK p on p.id_nag_dok = n.id_nag_dok "
        "where n.id_firmy = ? and n.id_lata_obrot = ? group by p.konto_wn, n.data_okresu"),
        {1, 1});
    std::printf("turnover aggregate (%zu groups): %.3f s\n", r.rows.size(), t.nsecsElapsed() / 1e9);
    return 0;
}
