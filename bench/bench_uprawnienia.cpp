// The rights window on a chart of 5,000 synthetic accounts: the load of the
// resources tree of a group (target: under 300 ms) and a save of 2,000 new
// grants (target: under 200 ms), on the embedded database.
#include "bench_fixture.h"

#include "admin/uprawnienia.h"

#include <db/connection.h>
#include <db/statement.h>
#include <db/transaction.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "runtime/threads.h"
#include "ui/headless/headlessview.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <vector>

// Seeds one company, one year, one group and the accounts, then makes ten rounds of load, change
// and save against the same database. Each round times the load and the save apart and leaves the
// clearing and the marking of rows out of both figures. A failed save ends the program with code 1
// before any figures are printed.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    rt::adoptCurrentThread();
    ui::HeadlessView view;
    view.install();
    view.setAutoAnswer(true);
    bench::Database base;

    db::execute("insert into FIRMA (id_firmy, nazwa) values (1, 'Alfa')");
    db::execute("insert into LATA_OBROTOWE (id_lata_obrot, id_firmy, rok_obrotowy) values (7, 1, '2026')");
    db::execute("insert into GRUPA values (1, 1, 'Księgowi', 1)");
    {
        // Account numbers run from 100000 to 104999, so none repeats; each pair follows the order
        // of the two placeholders below.
        std::vector<db::Params> konta;
        for (int i = 0; i < 5000; ++i)
            konta.push_back({QString::number(100000 + i), QStringLiteral("Konto syntetyczne numer %1").arg(i)});
        (void)db::inTransaction([&]() -> db::Result {
            db::executeMany("insert into WARTOSCI_KONT (id_firmy, id_lata_obrot, nr_konta, nazwa_konta, poziom_anal) values (1, 7, ?, ?, 1)",
                            konta);
            return {};
        });
    }
    // The keys must match the rows inserted above, as must the year 7 passed to the calls below.
    coredata::GrupaRecord grupa;
    grupa.ID_FIRMY = 1;
    grupa.ID_GRUPY = 1;
    grupa.NAZWA_GRUPY = QStringLiteral("Księgowi");

    std::vector<double> load, save;
    for (int run = 0; run < 10; ++run) {
        // Every round starts without grants; otherwise a later round would load those saved by the
        // one before.
        db::execute("delete from GRUPA_ZASOBY");
        auto t0 = std::chrono::steady_clock::now();
        const admin::DrzewaUprawnien wczytane{{}, admin::Wczytaj_zasoby(grupa, 7), {}};
        load.push_back(bench::msSince(t0));
        // The loaded state stays untouched, because the save takes both the before and the after.
        admin::DrzewaUprawnien teraz = wczytane;
        // Row 0 keeps its loaded state, so the tree needs at least 2,001 rows.
        for (int i = 1; i <= 2000; ++i)
            teraz.zasoby[size_t(i)].IKONA = admin::Przydzielone;
        // Only the resources tree was loaded, so only its flag is raised.
        admin::ZmianyUprawnien zmiany;
        zmiany.zasoby = true;
        QString error;
        t0 = std::chrono::steady_clock::now();
        if (!admin::Zapisz_uprawnienia(grupa, 7, wczytane, teraz, zmiany, error)) {
            std::printf("save failed: %s\n", qPrintable(error));
            return 1;
        }
        save.push_back(bench::msSince(t0));
    }
    // A missed target is only printed; the exit code stays 0.
    const bench::Times odczyt = bench::times(load), zapis = bench::times(save);
    std::printf("Wczytaj_zasoby, 5000 accounts: median %.2f ms, worst %.2f ms (target < 300 ms)\n", odczyt.median, odczyt.worst);
    std::printf("Zapisz_uprawnienia, 2000 grants: median %.2f ms, worst %.2f ms (target < 200 ms)\n", zapis.median, zapis.worst);
    db::Connection::closeThreadConnection();
    return 0;
}
