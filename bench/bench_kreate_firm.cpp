// The new-company wizard's finish: the company marked, its document types,
// its first year with the year's parameters, chart of accounts and journals,
// in one transaction on the embedded database. Target: under 200 ms.

#include "bench_fixture.h"

#include "ui/headless/driver.h"

#include <admin/admin.h>
#include <libs/coredata/coredata.h>

#include <db/connection.h>

#include "runtime/threads.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    rt::adoptCurrentThread();
    bench::Database base;
    registerAdminYearsProcedures();
    db::execute(QStringLiteral("insert into UZYTKOWNIK_FK (identyfikator) values ('ADMIN')"));
    DANE_ID_UZYT = QStringLiteral("ADMIN");
    DANE_ID_UZYTKOWNIKA_NR = 1;

    ui::HeadlessView view;
    view.install();
    ui::Driver d(view, 20000);
    const int runs = 20;
    double total = 0, worst = 0;
    for (int i = 0; i < runs; ++i) {
        d.start(QStringLiteral("Kreate_Firm"), QString::number(rt::thread()));
        auto w = d.waitWindow(QStringLiteral("Kreate_Firm"));
        d.press(w, QStringLiteral("?B_DALEJ"));
        d.type(w, QStringLiteral("?NAZWA_R"), QStringLiteral("%1").arg(2000 + i));
        d.press(w, QStringLiteral("?B_DALEJ"));
        QElapsedTimer t;
        t.start();
        d.press(w, QStringLiteral("?B_DALEJ"));
        d.waitClosed(w);
        const double ms = t.nsecsElapsed() / 1e6;
        total += ms;
        worst = std::max(worst, ms);
        rt::waitForUserEvent(0x400);
    }
    std::printf("wizard finish: %.1f ms average, %.1f ms worst of %d\n", total / runs, worst, runs);
    rt::joinAll(5000);
    return 0;
}
