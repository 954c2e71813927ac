// The company list over 1 000, 10 000 and 100 000 companies (the argument and
// two decades below it): its whole opening in the headless view until the
// list shows them all (this program's companies first, then all of them),
// against its floor: the same two statements, prepared once and stepped warm
// on SQLite itself on the bench's own connection with every column read, in
// the Polish order the list shows (its names must be the list's, row by row),
// plus the thread every window is given (a thread that waits on its own queue
// for one event and ends, 20 in a row, the time per thread); the median of 11
// openings, each by turns with its floor (target within 1.3 of the floor at
// every size: the window's thread takes the idle connection the last one gave
// back, so no opening opens the file). And the delete of a company whose
// fiscal year holds 100 000 postings (10 000 documents of 10 lines), beside
// another company of the same size that stays (target under 1 s).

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
#include <memory>

namespace {

constexpr int kRuns = 11;

void postings(long firma, long year, int documents)
{
    (void)db::inTransaction([&]() -> db::Result {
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
        return {};
    });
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
    DANE_ID_FIRMY = 1;
    const bench::Raw raw;
    if (!raw.ok()) {
        std::printf("no SQLite of its own here: no floor to measure against\n");
        return 1;
    }
    std::printf("(the machine may be shared with other work: the ratios count, the times move)\n");
    ui::Driver d(place.view);
    for (const long count : bench::sizes(argc, argv, 100000, 3)) {
        {
            (void)db::inTransaction([&]() -> db::Result {
                std::vector<db::Params> companies;
                for (long i = 1; i <= count; ++i)
                    companies.push_back({qlonglong(i), QStringLiteral("Firma %1").arg(i, 5, 10, QLatin1Char('0')),
                                         QStringLiteral("Firma numer %1 spółka z o.o.").arg(i), i % 3 ? 1 : 0});
                db::executeMany(QStringLiteral("insert or ignore into FIRMA (id_firmy, nazwa, nazwa_pelna, zordi) values (?, ?, ?, ?)"),
                                companies);
                return {};
            });
        }
        // all companies, not only this program's; an opening and its floor by
        // turns, so that a busy machine slows both alike
        long floorRows = 0;
        std::vector<std::string> floorNames;
        // prepared once, as the pooled connection the window's thread takes keeps them
        std::vector<std::unique_ptr<bench::Raw::Statement>> statements;
        for (const char *where : {"f.zordi = 1 and f.id_firmy <> 0", "f.id_firmy <> 0"}) {
            const std::string sql = std::string("select f.id_firmy, f.nazwa, f.nazwa_pelna, f.zordi, f.kesa, f.darvix, f.drumel, "
                                                "f.pallo, z.LICZBA_ZALACZNIKOW, f.aktywna from FIRMA f "
                                                "left join ZD_ZALACZNIK_FIRMA z on z.ID_FIRMY = f.id_firmy and z.PRGKOD = 1 where ")
                + where + " order by f.nazwa collate PL";
            statements.push_back(std::make_unique<bench::Raw::Statement>(raw, sql.c_str()));
        }
        const auto floorRun = [&] {
            for (const auto &statement : statements) {
                bench::Raw::Statement &st = *statement;
                st.reset();
                floorRows = 0;
                volatile size_t bytes = 0;
                while (st.step()) {
                    ++floorRows;
                    for (int c = 0; c < 10; ++c)
                        bytes = bytes + st.text(c).size();
                }
            }
        };
        // outside the times: the names of the floor's second statement in its order
        const auto namesInOrder = [&] {
            bench::Raw::Statement st(raw, "select f.nazwa from FIRMA f where f.id_firmy <> 0 order by f.nazwa collate PL");
            while (st.step())
                floorNames.emplace_back(st.text(0));
        };
        std::vector<std::string> listNames;
        std::vector<double> opening, floors, threads;
        for (int i = 0; i < kRuns; ++i) {
            bench::profile(true);
            const std::vector<double> one = bench::openings(
                d, QStringLiteral("Firma"), 1, [&d](const rt::WindowPtr &w) { d.choose(w, QStringLiteral("?FILTROWANIE"), 3); },
                [&](const rt::WindowPtr &w) {
                    bench::profile(false);
                    const std::vector<rt::Row> rows = d.rows(w, QStringLiteral("?LIST"));
                    if (listNames.empty())
                        for (const rt::Row &r : rows)
                            listNames.push_back(r.cells.value(1).toStdString());
                    return long(rows.size()) == count;
                });
            if (one.empty())
                return 1;
            opening.push_back(one.front());
            floors.push_back(bench::medianSeconds(1, floorRun));
            threads.push_back(bench::windowThreadFloor());
        }
        // the list shows every company, as the floor's second statement reads them
        if (floorRows != count) {
            std::printf("the floor reads %ld companies, the list shows %ld: no ratio\n", floorRows, count);
            return 1;
        }
        namesInOrder();
        if (floorNames != listNames) {
            std::printf("the floor's companies are not in the list's order: no ratio\n");
            return 1;
        }
        bench::openingFigure("company list opened, companies", count, bench::times(opening).median / 1e3, bench::median(floors),
                             bench::median(threads), "within 1.3");
    }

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
    std::printf("company with 100000 postings deleted in %.2f ms (target < 1000 ms); postings left of the other company: %lld\n",
                deletion, left);
    return 0;
}
