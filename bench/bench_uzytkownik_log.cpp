// The activity-log browse on a log of 1 000 000 rows (a few users, companies
// and years, every tenth row of the hidden module): the first page as the
// browse reads it, newest first, and the whole opening of the window in the
// headless view until its list shows that page, against its floor: the page
// statement, prepared once as a pooled connection keeps it, stepped warm on
// SQLite itself on the bench's own connection, every column read, its rows
// the browse's, plus the thread every window is given (a thread that waits
// on its own queue for one event and ends, 20 in a row, the time per
// thread; target within 2.5); then the report of the same log on a thread of
// its own until the headless previewer has its pages (the count, every row
// stepped into its band, the pages and the page count) against its floor:
// the report's count statement and its row statement stepped on SQLite
// itself with every column read, forwards, on a thread of its own, which
// takes the idle connection as the report's thread does (the median of 15
// runs of each, taken by turns, at a log of the size given and the two
// decades below it).
//
// The previewer's pages are let go after each run, as a user's previewer
// closes before the report is run again. A profile (`bench::profile`) looks
// at the report's runs, or with BENCH_PROFILE_BROWSE set at the browse's
// openings.
//
// Above the report's floor: reading each row into the reader's row, giving
// the band the row's texts and measuring the new ones, and the pages: each
// print of a band as its look, its place and its texts.

#include "bench_fixture.h"

#include <admin/uzytkownik_fk_log.h>
#include <db/statement.h>
#include <db/transaction.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "runtime/threads.h"
#include "ui/headless/driver.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>

#include <cstdio>

namespace {
constexpr int kRuns = 15;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    rt::adoptCurrentThread();
    bench::Workplace place;

    for (int u = 0; u < 5; ++u)
        db::execute(QStringLiteral("insert into UZYTKOWNIK_FK (identyfikator, nazwisko) values (?, ?)"),
                    {QStringLiteral("U%1").arg(u), QStringLiteral("Nazwisko %1").arg(u)});
    db::execute(QStringLiteral("insert into FIRMA (id_firmy, nazwa, zordi) values (1, 'Alfa', 1)"));
    // the file's own system year is number 1: the company's year comes after it
    constexpr int kRok = 2;
    db::execute(QStringLiteral("insert into LATA_OBROTOWE (id_lata_obrot, id_firmy, rok_obrotowy, poczatek_roku, koniec_roku) "
                               "values (?, 1, '2026', 82000, 82364)"),
                {kRok});
    const bench::Raw raw;
    if (!raw.ok()) {
        std::printf("no SQLite of its own here: no floor to measure against\n");
        return 1;
    }
    std::printf("(the machine may be shared with other work: the ratios count, the times move)\n");
    DANE_ID_FIRMY = 1;
    DANE_LATA_OBROTOWE = kRok;
    DANE_ID_UZYTKOWNIKA_NR = 1;
    DANE_ID_UZYT = QStringLiteral("U0");
    DANE_DRUKARKA_EKRAN = 1;
    GGG::EMAILPDFSAVEAS = 0;
    ui::Driver d(place.view);
    int reports = 0;
    for (const long rows : bench::sizes(argc, argv, 1000000, 3)) {
        static const char *const modules[] = {"SYS", "KSI", "DOK", "KON", "PLA", "VAT", "ROZ", "RAC", "PRA", "HID"};
        const QDateTime start(QDate(2020, 1, 1), QTime(0, 0));
        {
            // written in parts: a million rows of values at once are some hundreds of MB
            (void)db::inTransaction([&]() -> db::Result {
                db::execute(QStringLiteral("delete from UZYTKOWNIK_FK_LOG"));
                constexpr long kPart = 100000;
                for (long from = 0; from < rows; from += kPart) {
                    std::vector<db::Params> values;
                    values.reserve(size_t(std::min(kPart, rows - from)));
                    for (long i = from; i < std::min(rows, from + kPart); ++i)
                        values.push_back({qlonglong(1 + i % 5), i % 7 == 0 ? 0 : 1, kRok, QString::fromLatin1(modules[i % 10]),
                                          QStringLiteral("I"), QStringLiteral("Operacja numer %1 na dokumencie").arg(i),
                                          start.addSecs(qint64(i) * 97).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
                    db::executeMany(QStringLiteral("insert into UZYTKOWNIK_FK_LOG (ID_UZYTKOWNIKA, ID_FIRMY, ID_LATA_OBROT, "
                                                   "MODUL_OPERACJI, RODZAJ_OPERACJI, SZCZEGOLY_OPERACJI, DATACZAS) "
                                                   "values (?, ?, ?, ?, ?, ?, ?)"),
                                    values);
                }
                return {};
            });
        }
        db::execute(QStringLiteral("analyze"));

        std::vector<double> page;
        for (int i = 0; i < 21; ++i) {
            QElapsedTimer t;
            t.start();
            const auto p = admin::log::czytajStrone(admin::log::bezUkrytych(), admin::log::Porzadek::DataMalejaco, {}, 100);
            page.push_back(t.nsecsElapsed() / 1e6);
            if (!p.ok || p.wiersze.size() != 100) {
                std::printf("first page failed: %s\n", qPrintable(p.blad));
                return 1;
            }
        }

        // the browse's opening against its page statement stepped on a warm
        // connection, every column read, by turns; the floor's page must be
        // the page the program reads
        std::vector<long long> programIds;
        for (const auto &w : admin::log::czytajStrone(admin::log::bezUkrytych(), admin::log::Porzadek::DataMalejaco, {}, 100).wiersze)
            programIds.push_back(w.idLog);
        std::vector<long long> floorIds;
        // prepared once, as the pooled connection keeps the browse's statement
        bench::Raw::Statement st(raw, "select l.ID_LOG, l.DATACZAS, l.SZCZEGOLY_OPERACJI, l.ID_UZYTKOWNIKA, l.ID_FIRMY, "
                                      "l.ID_LATA_OBROT, l.ZRODLO, l.MODUL_OPERACJI, l.RODZAJ_OPERACJI, u.identyfikator, "
                                      "u.nazwisko, r.rok_obrotowy, f.nazwa from UZYTKOWNIK_FK_LOG l "
                                      "left join UZYTKOWNIK_FK u on u.id_uzytkownika = l.ID_UZYTKOWNIKA "
                                      "left join LATA_OBROTOWE r on r.id_lata_obrot = l.ID_LATA_OBROT "
                                      "left join FIRMA f on f.id_firmy = l.ID_FIRMY where l.MODUL_OPERACJI <> ?1 "
                                      "order by l.DATACZAS desc, l.ID_LOG desc limit 101");
        const auto pageFloor = [&] {
            st.reset();
            st.bindText(1, "HID");
            floorIds.clear();
            volatile size_t bytes = 0;
            while (st.step()) {
                for (int c = 0; c < 13; ++c)
                    bytes = bytes + st.text(c).size();
                if (floorIds.size() < 100)
                    floorIds.push_back(st.integer(0));
            }
        };
        std::vector<double> opening, openingFloor, threadFloor;
        for (int i = 0; i < kRuns; ++i) {
            if (std::getenv("BENCH_PROFILE_BROWSE"))
                bench::profile(true);
            const std::vector<double> one = bench::openings(
                d, QStringLiteral("Uzytkownik_log"), 1,
                [&d](const rt::WindowPtr &w) {
                    d.settle(w);
                    if (std::getenv("BENCH_PROFILE_BROWSE"))
                        bench::profile(false);
                },
                [&d](const rt::WindowPtr &w) { return d.rows(w, QStringLiteral("?LIST1")).size() == 100; });
            if (one.empty())
                return 1;
            opening.push_back(one.front() / 1e3);
            openingFloor.push_back(bench::medianSeconds(1, pageFloor));
            threadFloor.push_back(bench::windowThreadFloor());
        }
        if (floorIds != programIds) {
            std::printf("the floor's first page is not the browse's: no ratio\n");
            return 1;
        }

        int pages = 0;
        long floorCount = 0, floorRows = 0;
        // the report runs on a thread of its own, which takes the idle
        // connection its window's thread gave back: the floor steps on the
        // same warm connection from a thread of its own too
        const auto [report, floor] = bench::alternatingMedians(
            kRuns,
            [&] {
                if (!std::getenv("BENCH_PROFILE_BROWSE"))
                    bench::profile(true);
                rt::start([](const QString &, const QString &, const QString &) {
                    admin::Prn_log(QStringLiteral("Aktywność użytkowników   "), admin::log::bezUkrytych(), 0, 1, 0);
                }, 25000);
                pages = int(d.waitReport(++reports).document.pages.size());
                rt::joinAll(5000);
                if (!std::getenv("BENCH_PROFILE_BROWSE"))
                    bench::profile(false);
                // the previewer closed before the next run, as a user's is: its pages go
                d.dropReportPages();
            },
            [&] {
                rt::start([&floorCount, &floorRows](const QString &, const QString &, const QString &) {
                    const bench::Raw fresh;
                    // the report counts its rows first, for its progress
                    bench::Raw::Statement count(fresh, "select count(*) from UZYTKOWNIK_FK_LOG l where l.MODUL_OPERACJI <> ?1");
                    count.bindText(1, "HID");
                    floorCount = count.step() ? long(count.integer(0)) : -1;
                    bench::Raw::Statement st(fresh, "select l.ID_LOG, l.DATACZAS, l.SZCZEGOLY_OPERACJI, l.ID_UZYTKOWNIKA, l.ID_FIRMY, "
                                                    "l.ID_LATA_OBROT, l.ZRODLO, l.MODUL_OPERACJI, l.RODZAJ_OPERACJI "
                                                    "from UZYTKOWNIK_FK_LOG l where l.MODUL_OPERACJI <> ?1 order by l.DATACZAS");
                    st.bindText(1, "HID");
                    volatile size_t bytes = 0;
                    floorRows = 0;
                    while (st.step()) {
                        ++floorRows;
                        for (int c = 0; c < 9; ++c)
                            bytes = bytes + st.text(c).size();
                    }
                }, 25000);
                rt::joinAll(5000);
            });

        if (floorCount != floorRows) {
            std::printf("the floor counts %ld rows and reads %ld: no ratio\n", floorCount, floorRows);
            return 1;
        }
        const bench::Times strona = bench::times(page);
        std::printf("log rows: %ld\n", rows);
        std::printf("first page (100 rows, newest first, hidden module left out): median %.2f ms, worst %.2f ms (target < 50 ms)\n",
                    strona.median, strona.worst);
        bench::openingFigure("browse opened until its first page shows, rows", rows, bench::median(opening),
                             bench::median(openingFloor), bench::median(threadFloor), "within 2.5");
        bench::figure("activity-log report (hidden left out), rows", rows, report, floor, "within 2");
        std::printf("%57s %d pages\n", "", pages);
    }
    return 0;
}
