// The program's start on files of a book of 0.6 MB, about 100 MB and about
// 1 GB (a company's documents and their lines; the sizes in MB as the
// arguments, 1 100 1000 unless given), each file made by the benchmark under
// BENCH_START_DIR (/tmp/zordi-bench-start unless set), without a journal in
// one transaction (a gigabyte in some half a minute), and kept there for the
// next run. Two figures at each size, every start a whole process of this
// very binary in the mode BENCH_START names (offscreen):
// - to the log-in window and out (the loader, the mappings, Qt's start, the
//   frame and the log-in window painted, then "Anuluj", the process's end),
//   against bench_qt_bare, a program of its own that links Qt alone, with a
//   main window of the same menus and a toolbar, painted and closed (target
//   within 1.3), and against the same start on the smallest file;
// - to the working settings window with the log-in given as soon as its
//   window shows (its password kept at the hash's least cost, as the log-in
//   road's bench does), the moment it shows measured from the moment the
//   process was started, against the same start on the smallest file
//   (target within 1.1).
// The program and its floors by turns, the median of 21 of each after one
// of each that fills the system's caches.
#include "app/start.h"
#include "bench_fixture.h"
#include "libs/adminlib/adminlib.h"
#include "libs/coredata/coredata.h"
#include "shell/main.h"
#include "shell/program.h"
#include "ui/qt/qtview.h"
#include "ui/qt/windowview.h"

#include "runtime/events.h"
#include "runtime/input.h"
#include "runtime/threads.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <cstdlib>
#include <ctime>

#include <sys/resource.h>

namespace {

constexpr int kRuns = 21;

qint64 monotonicNs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

/** The program's window of `procedure` once it is on the screen. */
rt::WindowPtr shown(const char *procedure)
{
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *v = qobject_cast<ui::WindowView *>(widget);
        if (v && v->window()->procedure() == QLatin1String(procedure) && v->window()->isOpen() && v->host()
            && v->host()->isVisible())
            return v->window();
    }
    return nullptr;
}

void act(const rt::WindowPtr &w, rt::input::Action action)
{
    for (rt::EventMsg &m : action) {
        m.window = w->serial();
        rt::post(std::move(m), w->thread());
    }
}

/** The program as `zodivar` starts. Its log-in window is answered "Anuluj"
 *  as soon as it is on the screen (first painted, as the bare program's
 *  window, and seen at that paint, not at a turn of a timer); with BENCH_LOGIN, the log-in is given instead, and
 *  the moment the working settings window shows is printed (µs since
 *  BENCH_T0, the parent's clock when it started this process), that window
 *  then confirmed and the frame closed. */
int program(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::QtView view;
    app::installProgram(view);
    const bool login = qEnvironmentVariableIsSet("BENCH_LOGIN");
    setPasswordCost(1, 8);
    const qint64 t0 = qEnvironmentVariable("BENCH_T0").toLongLong();
    QTimer poll;
    int stage = 0;
    bool loginPainted = false;
    const auto step = [&] {
        if (stage == 0) {
            const rt::WindowPtr w = shown("LoginApp");
            if (!w || !loginPainted)
                return;
            if (login) {
                act(w, rt::input::type(w, w->ctl(QStringLiteral("?IDENTYFIKATOR")), QStringLiteral("ADMIN")));
                act(w, rt::input::type(w, w->ctl(QStringLiteral("?HASLO")), QStringLiteral("Tajne-1")));
                act(w, rt::input::press(w, w->ctl(QStringLiteral("?OK"))));
                stage = 1;
            } else {
                act(w, rt::input::press(w, w->ctl(QStringLiteral("?Cancel"))));
                stage = -1;   // nothing more to answer
            }
        } else if (stage == 1) {
            const rt::WindowPtr w = shown("Ustawienie_daty");
            if (!w)
                return;
            std::printf("ready %lld\n", (monotonicNs() - t0) / 1000);
            std::fflush(stdout);
            act(w, rt::input::press(w, w->ctl(QStringLiteral("?B_OK"))));
            stage = 2;
        } else if (stage == 2) {
            const rt::WindowPtr w = shown("Main");
            if (!w || shown("Ustawienie_daty"))
                return;
            act(w, rt::input::key(w, rt::Key::Esc));
            stage = 3;
        } else if (const rt::WindowPtr w = shown("Zamknij_system")) {
            act(w, rt::input::press(w, w->ctl(QStringLiteral("?BUTTON1"))));
            poll.stop();
        }
    };
    QObject::connect(&poll, &QTimer::timeout, step);
    // the log-in window's first paint, seen as it is made
    struct Paints : QObject {
        std::function<void()> onLoginPaint;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() != QEvent::Paint || !o->isWidgetType())
                return false;
            // a control's paint names its window: the view it lies in
            for (QWidget *w = static_cast<QWidget *>(o); w; w = w->parentWidget()) {
                if (auto *v = qobject_cast<ui::WindowView *>(w)) {
                    if (v->window()->procedure() == QLatin1String("LoginApp"))
                        onLoginPaint();
                    break;
                }
            }
            return false;
        }
    } paints;
    paints.onLoginPaint = [&] {
        if (loginPainted)
            return;
        loginPainted = true;
        app.removeEventFilter(&paints);
        // the later windows of the log-in's road are looked for by a timer,
        // which the start to the log-in window alone does not run
        QTimer::singleShot(0, &app, [&] {
            step();
            if (stage != -1)
                poll.start(1);
        });
    };
    app.installEventFilter(&paints);
    const int rc = shell::runProgram(QApplication::arguments(), [] { shell::Main(); });
    // as the program's main ends
    if (!rt::joinAll(3000)) {
        std::fprintf(stderr, "a thread outlived the frame\n");
        std::_Exit(rc);
    }
    return rc;
}

/** The file's log put back into it and removed, as a program that ends
 *  cleanly leaves it, before the next start. */
void closedCleanly(const QString &home)
{
    const QString name = QStringLiteral("bench_close");
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        d.setDatabaseName(QDir(home).filePath(QStringLiteral("cuinstance/zordi.db")));
        if (d.open())
            QSqlQuery(d).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        d.close();
    }
    QSqlDatabase::removeDatabase(name);
}

/** One run of a binary: its wall time and its processor time (its own and
 *  the system's for it), and with `login` the moment it printed, all in
 *  seconds; negative when it did not end well. */
struct Run {
    double wall = -1;
    double cpu = -1;
    double ready = -1;
};

double childrenCpu()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

/** `exe` run in `mode` (this binary as the program), or, without a mode, as
 *  it is (the bare Qt program). */
Run run(const QString &exe, const char *mode, const QString &home, bool login = false)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (mode)
        env.insert(QStringLiteral("BENCH_START"), QString::fromLatin1(mode));
    env.insert(QStringLiteral("ZORDI_HOME"), home);
    if (login)
        env.insert(QStringLiteral("BENCH_LOGIN"), QStringLiteral("1"));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    env.insert(QStringLiteral("BENCH_T0"), QString::number(monotonicNs()));
    p.setProcessEnvironment(env);
    // the one child of this process at a time: its reaping adds its times
    const double cpu0 = childrenCpu();
    t.start();
    p.start(exe, {});
    Run r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    const double wall = t.nsecsElapsed() / 1e9;
    const double cpu = childrenCpu() - cpu0;
    const QByteArray out = p.readAllStandardOutput();
    if (login) {
        const qsizetype at = out.indexOf("ready ");
        if (at < 0)
            return r;
        r.ready = out.mid(at + 6).split('\n').value(0).toLongLong() / 1e6;
    }
    r.wall = wall;
    r.cpu = cpu;
    if (login)
        closedCleanly(home);
    return r;
}

/** A home with the program's file of about `mb` MB: one company with its
 *  fiscal year, the administrator ADMIN (password "Tajne-1" at the hash's
 *  least cost) and the company's documents, twenty lines each, to the size.
 *  A file an earlier run made whole is taken as it is; empty when the file
 *  could not be made. */
QString madeHome(const QString &root, int mb)
{
    const QString home = QDir(root).filePath(QStringLiteral("%1mb").arg(mb));
    const QString file = QDir(home).filePath(QStringLiteral("cuinstance/zordi.db"));
    // written once the file is whole: a fill cut short is made again
    const QString made = QDir(home).filePath(QStringLiteral("made"));
    if (QFile::exists(made) && QFile::exists(file))
        return home;
    QDir(home).removeRecursively();
    QDir().mkpath(QFileInfo(file).absolutePath());
    db::Settings s;
    s.embeddedPath = file;
    db::setSettings(s);
    const int year = QDate::currentDate().year();
    db::execute(QStringLiteral("insert into FIRMA (id_firmy, nazwa, nazwa_pelna, zordi) values (1, 'Firma 1', 'Firma 1', 1)"));
    db::execute(QStringLiteral("insert into LATA_OBROTOWE (id_firmy, rok_obrotowy, poczatek_roku, koniec_roku) values (1, ?, ?, ?)"),
                {QString::number(year), qlonglong(coredata::toDayNumber(QDate(year, 1, 1))),
                 qlonglong(coredata::toDayNumber(QDate(year, 12, 31)))});
    db::execute(QStringLiteral("insert into UZYTKOWNIK_FK (identyfikator, czy_aktywny) values ('ADMIN', 1)"));
    db::execute(QStringLiteral("insert into GRUPA_UZYTKOWNIK (id_firmy, id_grupy, id_uzyt) values (0, 0, 'ADMIN')"));
    const qlonglong yearId = db::execute(QStringLiteral("select id_lata_obrot from LATA_OBROTOWE where id_firmy = 1"))
                                 .rows.front().value(0).toLongLong();
    const long number = db::execute(QStringLiteral("select id_uzytkownika from UZYTKOWNIK_FK where identyfikator='ADMIN'"))
                            .rows.front().value(0).toLongLong();
    setPasswordCost(1, 8);
    QString hash;
    EncodePWD(QStringLiteral("Tajne-1"), hash, number);
    db::execute(QStringLiteral("update UZYTKOWNIK_FK set haslos = ? where id_uzytkownika = ?"), {hash, qlonglong(number)});
    db::setSettings(db::Settings{});
    db::Connection::closeThreadConnection();

    // The documents on a connection of the bench's alone, without a journal
    // and in one transaction: the file is made at the disk's pace, not a
    // flush a thousand lines. Nothing else has the file open meanwhile.
    const QString name = QStringLiteral("bench_fill");
    bool whole = false;
    {
        QSqlDatabase f = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        f.setDatabaseName(file);
        if (f.open()) {
            QSqlQuery q(f);
            for (const char *pragma : {"PRAGMA journal_mode=OFF", "PRAGMA synchronous=OFF", "PRAGMA cache_size=-262144"})
                q.exec(QLatin1String(pragma));
            q.exec(QStringLiteral("BEGIN"));
            QSqlQuery heads(f), lines(f), pages(f);
            heads.prepare(QStringLiteral("with recursive n(i) as (select ? union all select i + 1 from n where i < ? - 1) "
                                         "insert into NAG_DOK (id_nag_dok, id_firmy, id_lata_obrot, nr_ewid_dok, data_okresu, nr_dok_org) "
                                         "select i + 1, 1, ?, i + 1, 1 + i % 12, 'FV/' || i from n"));
            lines.prepare(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < ? - 1) "
                                         "insert into POZ_DOK (id_nag_dok, nr_poz_dok, konto_wn, konto_ma, kwota_wn, kwota_ma) "
                                         "select ? + i / 20 + 1, i % 20 + 1, '201-' || (i % 97), '700-' || (i % 13), "
                                         "(i * 37) % 100000 / 100.0, (i * 37) % 100000 / 100.0 from n"));
            pages.prepare(QStringLiteral("select page_count * page_size from pragma_page_count(), pragma_page_size()"));
            constexpr qint64 kDocuments = 1000;   // some 2 MB of the file a round
            whole = true;
            for (qint64 d = 0; whole; d += kDocuments) {
                if (!pages.exec() || !pages.next()) {
                    whole = false;
                    break;
                }
                if (pages.value(0).toLongLong() >= qint64(mb) * 1000000 - 700000)
                    break;
                pages.finish();
                heads.addBindValue(d);
                heads.addBindValue(d + kDocuments);
                heads.addBindValue(yearId);
                lines.addBindValue(kDocuments * 20);
                lines.addBindValue(d);
                whole = heads.exec() && lines.exec();
            }
            pages.finish();
            whole = q.exec(QStringLiteral("COMMIT")) && whole;
            // as the program keeps it
            q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            q.finish();
        }
        f.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!whole)
        return QString();
    QFile mark(made);
    mark.open(QIODevice::WriteOnly);
    return home;
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray mode = qgetenv("BENCH_START");
    if (mode == "program")
        return program(argc, argv);

    QCoreApplication app(argc, argv);
    const QString root = qEnvironmentVariable("BENCH_START_DIR", QStringLiteral("/tmp/zordi-bench-start"));
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {1, 100, 1000};
    {
        // the files are made with the program's own schema, in this process
        QTemporaryDir scratch;
        qputenv("ZORDI_HOME", scratch.path().toUtf8());
        server::install();
    }
    std::vector<QString> homes;
    for (int mb : sizes) {
        homes.push_back(madeHome(root, mb));
        if (homes.back().isEmpty()) {
            std::printf("the file of %d MB could not be made\n", mb);
            return 1;
        }
        const QString file = QDir(homes.back()).filePath(QStringLiteral("cuinstance/zordi.db"));
        std::printf("file of %d MB: %s, %.1f MB\n", mb, qPrintable(file), QFileInfo(file).size() / 1e6);
    }
    std::fflush(stdout);
    const QString self = QCoreApplication::applicationFilePath();
    const QString bare = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_qt_bare"));
    if (!QFileInfo(bare).isExecutable()) {
        std::printf("no %s beside the bench: no floor\n", qPrintable(bare));
        return 1;
    }
    std::vector<double> smallest;
    for (size_t k = 0; k < sizes.size(); ++k) {
        std::vector<double> programs, floors, programCpus, floorCpus, smallPrograms, readies, smallReadies;
        for (int i = 0; i < kRuns + 1; ++i) {
            const Run p = run(self, "program", homes[k]);
            const Run f = run(bare, nullptr, homes[k]);
            const Run sp = k == 0 ? p : run(self, "program", homes[0]);
            const Run l = run(self, "program", homes[k], true);
            const Run s = k == 0 ? l : run(self, "program", homes[0], true);
            if (p.wall < 0 || f.wall < 0 || sp.wall < 0 || l.ready < 0 || s.ready < 0) {
                std::printf("a start did not end: no ratio\n");
                return 1;
            }
            if (i > 0) {   // the first of each fills the system's caches
                programs.push_back(p.wall);
                floors.push_back(f.wall);
                programCpus.push_back(p.cpu);
                floorCpus.push_back(f.cpu);
                smallPrograms.push_back(sp.wall);
                readies.push_back(l.ready);
                smallReadies.push_back(s.ready);
            }
        }
        std::printf("%d MB:\n", sizes[k]);
        std::printf("  start to the log-in window and out      %10.6f s, bare window %10.6f s, ratio %5.2f (within 1.3)\n",
                    bench::median(programs), bench::median(floors), bench::median(programs) / bench::median(floors));
        std::printf("  the same, processor time                %10.6f s, bare window %10.6f s, ratio %5.2f (within 1.3)\n",
                    bench::median(programCpus), bench::median(floorCpus),
                    bench::median(programCpus) / bench::median(floorCpus));
        std::printf("  the same                                %10.6f s, on %d MB    %10.6f s, ratio %5.2f\n",
                    bench::median(programs), sizes[0], bench::median(smallPrograms),
                    bench::median(programs) / bench::median(smallPrograms));
        std::printf("  start, log-in, to the working settings  %10.6f s, on %d MB    %10.6f s, ratio %5.2f (within 1.1)\n",
                    bench::median(readies), sizes[0], bench::median(smallReadies),
                    bench::median(readies) / bench::median(smallReadies));
        std::fflush(stdout);
    }
    return 0;
}
