// The rights on the menu for a user who is not an administrator, on the full
// catalogue of the embedded database: one server answer per row. Prints the
// time of one run (target: under 20 ms).
#include "bench_fixture.h"

#include "shell/main.h"

#include <db/connection.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "runtime/threads.h"
#include "ui/headless/headlessview.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    rt::adoptCurrentThread();
    ui::HeadlessView view;
    view.install();
    view.setAutoAnswer(true);
    bench::Database base;

    EXECSQL("insert into GRUPA values (1, 1, 'Księgowi', 1)");
    EXECSQL("insert into GRUPA_UZYTKOWNIK values (1, 1, 'JAN')");
    EXECSQL("insert into GRUPA_MENU select 1, 1, id_menu from MENU where id_menu like '4%' or id_menu like '6%'");
    DANE_ADMINISTRATOR = 0;
    DANE_ID_FIRMY = 1;
    DANE_ID_UZYT = QStringLiteral("JAN");

    shell::MainFrame frame;
    frame.Open(shell::mainFrameDecl(), QStringLiteral("Main"));
    shell::Ustaw_prawa(frame);   // warm the connection and the statements

    std::vector<double> ms;
    for (int i = 0; i < 50; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        shell::Ustaw_prawa(frame);
        ms.push_back(bench::msSince(t0));
    }
    const bench::Times t = bench::times(ms);
    std::printf("Ustaw_prawa, 147 rows, not an administrator: median %.2f ms, worst %.2f ms (target < 20 ms)\n", t.median,
                t.worst);
    frame.window->close();
    db::Connection::closeThreadConnection();
    return 0;
}
