// The company-parameter editor with 400 parameters in each of 10 fiscal
// years: the opening of the window in the headless view until its list shows
// every parameter, and a save of one parameter kept alike in every year (ten
// years written and logged in one transaction).

#include "bench_fixture.h"

#include <db/statement.h>
#include <db/transaction.h>
#include <libs/coredata/coredata.h>

#include "runtime/threads.h"
#include "ui/headless/driver.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

// Fills a fresh workplace with a catalogue, its fiscal years and a value of each system parameter
// for each year, then drives the editor seven times through the headless driver. Each round opens
// the window, picks one parameter by name, changes it, applies and cancels, with the opening and
// the save timed apart. The DANE_ globals must name the inserted company, year and user before the
// first opening. It ends with 1 when the list comes up short, otherwise it prints the medians and
// the worst times.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    rt::adoptCurrentThread();
    bench::Workplace place;

    // A first argument that is not a number gives 0 through atoi, and then no parameter is added
    // here.
    const int options = argc > 1 ? atoi(argv[1]) : 400;
    const int years = 10;
    db::execute(QStringLiteral("insert into UZYTKOWNIK_FK (identyfikator, nazwisko) values ('ADAM', 'Adamski')"));
    db::execute(QStringLiteral("insert into FIRMA (id_firmy, nazwa, zordi) values (1, 'Alfa', 1)"));
    {
        (void)db::inTransaction([&]() -> db::Result {
            std::vector<db::Params> catalogue;
            // The remainders spread the rows over the kinds: i = 0 gets control E, group 0 and
            // topic 1, while i = 16 gets C, group 1 and topic 3.
            for (int i = 0; i < options; ++i)
                catalogue.push_back({1000 + i, QStringLiteral("Parametr dodatkowy numer %1").arg(i), i % 3 ? QStringLiteral("C") : QStringLiteral("E"),
                                     i % 5, QList<int>{1, 10, 3, 2, 8, 9, 13, 4, 11, 5, 6, 7, 12, 0}[i % 14], i});
            db::executeMany(QStringLiteral("insert into OPCJE (id_opcje, nazwa_opcji, kontrolka, czy_sys, id_grupy_opcje, id_tematy_opcje, sortowanie) "
                                           "values (?, ?, ?, 1, ?, ?, ?)"),
                            catalogue);
            for (int y = 1; y <= years; ++y) {
                // Each year is 365 days long and starts the day after the last one ends: year 1
                // runs from 78365 to 78729, year 2 from 78730.
                db::execute(QStringLiteral("insert into LATA_OBROTOWE (id_lata_obrot, id_firmy, rok_obrotowy, poczatek_roku, koniec_roku) "
                                           "values (?, 1, ?, ?, ?)"),
                            {y, QString::number(2016 + y), 78000 + 365 * y, 78364 + 365 * y});
                // The rows are copied from OPCJE, so the catalogue has to be inserted first; every
                // year starts with NIE for each system parameter.
                db::execute(QStringLiteral("insert into OPCJE_SYSTEMOWE (id_firmy, id_lata_obrot, id_opcje, nazwa_wartosci) "
                                           "select 1, ?, id_opcje, 'NIE' from OPCJE where czy_sys = 1"),
                            {y});
            }
            return {};
        });
    }
    const long listed = long(db::execute(QStringLiteral("select count(*) from OPCJE where czy_sys = 1")).rows.front().value(0).toLongLong());

    DANE_ID_FIRMY = 1;
    // The years got the ids 1 to 10 above, so the count is also the id of the last one, 2026.
    DANE_LATA_OBROTOWE = years;
    DANE_ID_UZYTKOWNIKA_NR = 1;
    DANE_ID_UZYT = QStringLiteral("ADAM");
    ui::Driver d(place.view);
    std::vector<double> opening, saving;
    for (int i = 0; i < 7; ++i) {
        QElapsedTimer t;
        t.start();
        d.start(QStringLiteral("ParamSys"), QStringLiteral("1"));
        auto w = d.waitWindow(QStringLiteral("ParamSys"));
        d.settle(w);
        // Taken before the rows are read below, so that the check of the list does not count as
        // opening time.
        opening.push_back(t.nsecsElapsed() / 1e6);
        const int shown = int(d.rows(w, QStringLiteral("?LIST2")).size());
        if (shown < options) {
            std::printf("the list shows %d parameters\n", shown);
            return 1;
        }
        // 310 is written into every year
        const QStringList names = d.column(w, QStringLiteral("?LIST2"), 0);
        // indexOf counts from 0 and the driver's rows from 1, so the first name becomes row 1.
        const int row = int(names.indexOf(QStringLiteral("Pobieranie kursów walut przy starcie"))) + 1;
        d.choose(w, QStringLiteral("?LIST2"), row);
        d.press(w, QStringLiteral("?LIST2"));
        // The value alternates between rounds, so each save after the first has a change to write
        // rather than the value the round before left.
        d.choose(w, QStringLiteral("?DPK:NAZWA"), i % 2 ? QStringLiteral("nie") : QStringLiteral("tak"));
        QElapsedTimer save;
        save.start();
        d.press(w, QStringLiteral("?B_ZASTOSUJ"));
        saving.push_back(save.nsecsElapsed() / 1e6);
        d.press(w, QStringLiteral("?B_ANULUJ"));
        d.waitClosed(w);
        // Threads of this round are waited for before the next opening is timed.
        rt::joinAll(5000);
    }
    const long logged = long(db::execute(QStringLiteral("select count(*) from OPCJE_LOG")).rows.front().value(0).toLongLong());
    std::printf("company parameters in the catalogue: %ld, fiscal years: %d, change-log rows written: %ld\n", listed, years, logged);
    const bench::Times otwarcie = bench::times(opening), zapis = bench::times(saving);
    std::printf("editor opened with every parameter listed: median %.2f ms, worst %.2f ms (target < 150 ms)\n", otwarcie.median,
                otwarcie.worst);
    std::printf("save of a parameter kept in every year (%d years): median %.2f ms, worst %.2f ms (target < 100 ms)\n", years,
                zapis.median, zapis.worst);
    return 0;
}
