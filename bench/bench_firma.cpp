// The company list over 1 000 companies: its whole opening in the headless
// view until the list shows them (target under 100 ms). And the delete of a
// company whose fiscal year holds 100 000 postings (10 000 documents of 10
// lines), beside another company of the same size that stays (target under
// 1 s).

#include "bench_fixture.h"

#include <db/statement.h>
#include <db/transaction.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "runtime/threads.h"
#include "ui/headless/driver.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

void postings(long firma, long year, int documents)
{
    db::Transaction t;
    std::vector<db::Params> heads;
    for (int i = 0; i < documents; ++i)
        heads.push_back({qlonglong(firma), qlonglong(year), i + 1});
    db::executeMany(QStringLiteral("insert into NAG_DOK (id_firmy, id_lata_obrot, nr_ewid_dok) values (?, ?, ?)"), heads);
    const db::Result ids = db::execute(QStringLiteral("select id_nag_dok from NAG_DOK where id_firmy = ?"), {qlonglong(firma)});
    std::vector<db::Params> lines;
    for (const auto &row : ids.rows)
        for (int l = 1; l <= 10; ++l)
            lines.push_back({row.value(0), l, QStringLiteral("401"), QStringLiteral("202"), 12.5, 12.5});
    db::executeMany(QStringLiteral("insert into POZ_DOK (id_nag_dok, nr_poz_dok, konto_wn, konto_ma, kwota_wn, kwota_ma) "
                                   "values (?, ?, ?, ?, ?, ?)"),
                    lines);
    t.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    rt::adoptCurrentThread();
    bench::Workplace place;

    db::execute(QStringLiteral("insert into UZYTKOWNIK_FK (identyfikator) values ('ADAM')"));
    DANE_ID_UZYT = QStringLiteral("ADAM");
    DANE_ID_UZYTKOWNIKA_NR = 1;
    {
        db::Transaction t;
        std::vector<db::Params> companies;
        for (int i = 1; i <= 1000; ++i)
            companies.push_back({i, QStringLiteral("Firma %1").arg(i, 4, 10, QLatin1Char('0')),
                                 QStringLiteral("Firma numer %1 spółka z o.o.").arg(i), i % 3 ? 1 : 0});
        db::executeMany(QStringLiteral("insert into FIRMA (id_firmy, nazwa, nazwa_pelna, zordi) values (?, ?, ?, ?)"), companies);
        t.commit();
    }
    DANE_ID_FIRMY = 1;

    ui::Driver d(place.view);
    // all companies, not only this program's
    const std::vector<double> opening = bench::openings(
        d, QStringLiteral("Firma"), 7, [&d](const rt::WindowPtr &w) { d.choose(w, QStringLiteral("?FILTROWANIE"), 3); },
        [&d](const rt::WindowPtr &w) { return d.rows(w, QStringLiteral("?LIST")).size() == 1000; });
    if (opening.empty())
        return 1;

    for (long firma : {2L, 4L}) {
        db::execute(QStringLiteral("insert into LATA_OBROTOWE (id_firmy, rok_obrotowy, poczatek_roku, koniec_roku) values (?, '2025', 82000, 82364)"),
                    {qlonglong(firma)});
        postings(firma, long(db::execute(QStringLiteral("select max(id_lata_obrot) from LATA_OBROTOWE")).rows.front().value(0).toLongLong()),
                 10000);
    }
    db::execute(QStringLiteral("analyze"));
    QElapsedTimer t;
    t.start();
    EXECSQL(QStringLiteral("CALL QBV_KartotekaZapisSkasuj(?, ?, ?)"), {QStringLiteral("firma"), 2, 1});
    const double deletion = t.nsecsElapsed() / 1e6;
    if (ERRORCODE()) {
        std::printf("delete failed: %s\n", qPrintable(FILEERROR()));
        return 1;
    }
    const qlonglong left = db::execute(QStringLiteral("select count(*) from POZ_DOK")).rows.front().value(0).toLongLong();
    const bench::Times listy = bench::times(opening);
    std::printf("company list of 1000 companies opened: median %.2f ms, worst %.2f ms (target < 100 ms)\n", listy.median,
                listy.worst);
    std::printf("company with 100000 postings deleted in %.2f ms (target < 1000 ms); postings left of the other company: %lld\n",
                deletion, left);
    return 0;
}
