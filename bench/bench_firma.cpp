// The company list over 1 000 companies: its whole opening in the headless
// view until the list shows them (target under 100 ms). And the delete of a
// company whose fiscal year holds 100 000 postings (10 000 documents of 10
// lines), beside another company of the same size that stays (target under
// 1 s).

#include <admin/admin.h>
#include <db/connection.h>
#include <db/statement.h>
#include <db/transaction.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>
#include <server/server.h>

#include "runtime/ini.h"
#include "runtime/register.h"
#include "runtime/threads.h"
#include "ui/headless/driver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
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
    QTemporaryDir dir;
    qputenv("ZORDI_HOME", dir.path().toUtf8());
    server::install();
    db::Settings s;
    s.embeddedPath = dir.filePath(QStringLiteral("bench.db"));
    db::setSettings(s);
    ui::HeadlessView view;
    view.install();
    rt::IniManager().Init(dir.filePath(QStringLiteral("daruvoziro.ini")));
    registerAdminYearsProcedures();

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

    ui::Driver d(view);
    std::vector<double> opening;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer t;
        t.start();
        d.start(QStringLiteral("Firma"));
        auto w = d.waitWindow(QStringLiteral("Firma"));
        d.choose(w, QStringLiteral("?FILTROWANIE"), 3);
        opening.push_back(t.nsecsElapsed() / 1e6);
        if (d.rows(w, QStringLiteral("?LIST")).size() != 1000)
            return 1;
        d.press(w, QStringLiteral("?CLOSE"));
        d.waitClosed(w);
        rt::joinAll(5000);
    }
    std::sort(opening.begin(), opening.end());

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
    std::printf("company list of 1000 companies opened: median %.2f ms, worst %.2f ms (target < 100 ms)\n",
                opening[opening.size() / 2], opening.back());
    std::printf("company with 100000 postings deleted in %.2f ms (target < 1000 ms); postings left of the other company: %lld\n",
                deletion, left);
    return 0;
}
