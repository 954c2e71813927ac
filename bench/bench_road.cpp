// The start-up road on an embedded database of N companies (100 unless the
// first argument says otherwise), M users (20 unless the second argument says
// otherwise) and 10 fiscal years per company: the time from the frame's start
// to a working frame (log-in included), and of one company change (the whole
// chain). The working settings window is confirmed by a user thread through
// the headless driver.
//   bench_road [companies [users]]
#include "app/register_all.h"
#include "shell/main.h"
#include "shell/shell.h"

#include <db/connection.h>
#include <db/statement.h>
#include <libs/adminlib/adminlib.h>
#include <libs/coredata/coredata.h>
#include <server/server.h>

#include "runtime/ini.h"
#include "runtime/register.h"
#include "runtime/threads.h"
#include "ui/headless/driver.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <thread>

using Clock = std::chrono::steady_clock;

static double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int companies = argc > 1 ? std::max(8, std::atoi(argv[1])) : 100;
    const int users = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    rt::adoptCurrentThread();
    QTemporaryDir home;
    qputenv("ZORDI_HOME", home.path().toUtf8());
    GGG::CUINSTANCE = home.filePath("cuinstance");
    QDir().mkpath(GGG::CUINSTANCE.get());
    rt::IniManager().Init(home.filePath("daruvoziro.ini"));
    ui::HeadlessView view;
    view.install();
    ui::Driver d(view);
    app::registerProgramProcedures();
    server::install();
    db::Settings s;
    s.embeddedPath = QDir(GGG::CUINSTANCE.get()).filePath("zordi.db");
    db::setSettings(s);

    const int year = QDate::currentDate().year();
    db::execute("begin");
    for (int c = 1; c <= companies; ++c) {
        db::execute("insert into FIRMA (id_firmy, nazwa, nazwa_pelna, zordi) values (?, ?, ?, 1)",
                    {c, QStringLiteral("Firma %1").arg(c, 2, 10, QLatin1Char('0')), QStringLiteral("Firma %1").arg(c)});
        for (int y = 0; y < 10; ++y) {
            const int yy = year - 9 + y;
            db::execute("insert into LATA_OBROTOWE (id_firmy, rok_obrotowy, poczatek_roku, koniec_roku) values (?, ?, ?, ?)",
                        {c, QString::number(yy), qlonglong(coredata::toDayNumber(QDate(yy, 1, 1))),
                         qlonglong(coredata::toDayNumber(QDate(yy, 12, 31)))});
        }
    }
    for (int u = 1; u <= users; ++u) {
        const QString id = u == 1 ? QStringLiteral("ADMIN") : QStringLiteral("U%1").arg(u);
        db::execute("insert into UZYTKOWNIK_FK (identyfikator, czy_aktywny) values (?, 1)", {id});
        for (int c = 1; c <= companies; c += 3)
            db::execute("insert into GRUPA_UZYTKOWNIK (id_firmy, id_grupy, id_uzyt) values (?, 1, ?)", {c, id});
    }
    db::execute("insert into GRUPA_UZYTKOWNIK (id_firmy, id_grupy, id_uzyt) values (0, 0, 'ADMIN')");
    db::execute("commit");
    const long number = db::execute("select id_uzytkownika from UZYTKOWNIK_FK where identyfikator='ADMIN'").rows.front().value(0).toLongLong();
    QString hash;
    EncodePWD("Tajne-1", hash, number);
    db::execute("update UZYTKOWNIK_FK set haslos = ? where id_uzytkownika = ?", {hash, qlonglong(number)});
    LoginSettings login;
    login.identifier = "ADMIN";
    login.password = "Tajne-1";
    setLoginAnswer(login);

    Clock::time_point start, working, changeStart, changeEnd, steps[4];
    std::thread user([&] {
        auto settings = d.waitWindow("Ustawienia");
        d.press(settings, "?B_OK");
        auto frame = d.waitWindow("Main");
        d.settle(frame);
        working = Clock::now();
        // a company change, run on the frame's thread as its command does
        rt::EventMsg change;
        change.apply = [&] {
            changeStart = Clock::now();
            Wybrana_firma = 7;
            shell::Wybierz_firme();
            steps[0] = Clock::now();
            shell::Sprawdz_okres();
            steps[1] = Clock::now();
            shell::Ustaw_prawa(*shell::MainFrame::running());
            steps[2] = Clock::now();
            shell::Wczytaj_opcje(*shell::MainFrame::running());
            steps[3] = Clock::now();
            shell::Sprawdz_rok_obrotowy(*shell::MainFrame::running());
            changeEnd = Clock::now();
        };
        rt::post(std::move(change), frame->thread());
        auto again = d.waitWindow("Ustawienia");
        const auto shown = Clock::now();
        d.press(again, "?B_OK");
        d.settle(frame);
        const auto confirmed = Clock::now();
        std::printf("company change: %.1f ms without the settings window (%.1f ms in all, %.1f ms with the window open)\n",
                    ms(changeEnd - changeStart) - ms(confirmed - shown), ms(changeEnd - changeStart), ms(confirmed - shown));
        std::printf("  company choice and settings %.1f ms, period check %.1f ms, rights %.1f ms, options %.1f ms, "
                    "fiscal-year check %.1f ms\n",
                    ms(steps[0] - changeStart), ms(steps[1] - steps[0]), ms(steps[2] - steps[1]), ms(steps[3] - steps[2]),
                    ms(changeEnd - steps[3]));
        d.key(frame, rt::Key::Esc);
        d.press(d.waitWindow("Zamknij_system"), "?BUTTON1");
    });
    start = Clock::now();
    shell::Main();
    user.join();
    std::printf("log-in to a working frame: %.1f ms (%d companies, %d users, 10 fiscal years each)\n", ms(working - start),
                companies, users);
    return 0;
}
