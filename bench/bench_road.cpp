// The start-up road on an embedded database of N companies (100 unless the
// first argument says otherwise), M users (20 unless the second argument says
// otherwise) and 10 fiscal years per company: the time from the frame's start
// to a working frame (log-in included), and of one company change (the whole
// chain). The working settings window is confirmed by a user thread through
// the headless driver. The log-in, its password kept at the hash's least
// cost (the hash at the program's cost is timed on its own), is set against
// its floor: every statement the log-in ran, as
// the file's connections stepped them, stepped again on SQLite itself on a
// warm connection, every column read, on a copy of the file as it stood
// before the log-in, so that the floor writes what the log-in wrote (the
// user's options of a first visit among them) and leaves the same rows,
// which is checked before the ratio. The file is filled on a connection
// that records (nothing while filling), so the log-in finds it open under
// its settings, as a log-in again does. With "first" the file is closed
// before the log-in, as in a process's first log-in: the log-in window then
// asks for the password, the user taking 200 ms to type it (the window's
// wait is not the program's time and is taken off).
//   bench_road [companies [users [first]]]
#include "app/register_all.h"
#include "bench_fixture.h"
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
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <QSqlDatabase>

#include <chrono>
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <unistd.h>

using Clock = std::chrono::steady_clock;

static double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

namespace {

/** The statements the file's connections run while `recording`, as SQLite
 *  stepped them (their values in place), in their order. */
struct Recorder {
    std::mutex mutex;
    std::vector<std::string> statements;
    bool recording = false;
};
Recorder &recorder()
{
    static Recorder r;
    return r;
}

int traced(unsigned, void *, void *stmt, void *sql)
{
    const auto &api = db::Internal::sqliteApi();
    const char *text = static_cast<const char *>(sql);
    if (text && text[0] == '-' && text[1] == '-')
        return 0;   // a trigger's own statements run inside the one recorded
    Recorder &r = recorder();
    std::lock_guard l(r.mutex);
    if (!r.recording)
        return 0;
    char *expanded = api.expandedSql(static_cast<sqlite3_stmt *>(stmt));
    r.statements.emplace_back(expanded ? expanded : text);
    api.free(expanded);
    return 0;
}

/** Steps each statement to its end, every column read; how many SQLite
 *  refused to prepare. */
int replay(const bench::Raw &raw, const std::vector<std::string> &statements)
{
    int failed = 0;
    for (const std::string &sql : statements) {
        bench::Raw::Statement st(raw, sql.c_str());
        failed += st.ok() ? 0 : 1;
        volatile size_t bytes = 0;
        while (st.step())
            for (int c = 0, n = st.columns(); c < n; ++c)
                bytes = bytes + st.text(c).size();
    }
    return failed;
}

/** Warms a connection of a copy: its log put back into the file, as the
 *  log-in found its own (the copy's index of the log, made anew at its
 *  opening, knows nothing of that), then the statements that only read are
 *  stepped, so that its schema is read and its pages are cached. */
void warm(const bench::Raw &raw, const std::vector<std::string> &statements)
{
    std::vector<std::string> reads{"PRAGMA wal_checkpoint"};
    for (const std::string &sql : statements) {
        const QByteArray t = QByteArray::fromStdString(sql).trimmed().toLower();
        if (t.startsWith("select"))
            reads.push_back(sql);
    }
    replay(raw, reads);
}

/** The tables the statements write, as their text names them. */
QStringList writtenTables(const std::vector<std::string> &statements)
{
    static const QRegularExpression target(QStringLiteral("^\\s*(?:insert\\s+(?:or\\s+\\w+\\s+)?into|update|delete\\s+from)\\s+([A-Za-z_][A-Za-z0-9_]*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList tables;
    for (const std::string &sql : statements) {
        const auto m = target.match(QString::fromStdString(sql));
        if (m.hasMatch() && !tables.contains(m.captured(1), Qt::CaseInsensitive))
            tables << m.captured(1);
    }
    return tables;
}

/** Every row of the tables, as text, in the order they are stored. */
QString contents(const QStringList &tables)
{
    QString all;
    for (const QString &t : tables) {
        const db::Result r = db::execute(QStringLiteral("select * from %1 order by rowid").arg(t));
        all += t + QLatin1Char(':') + (r.ok ? QString::number(r.rows.size()) : r.error) + QLatin1Char('\n');
        for (const db::ResultRow &row : r.rows) {
            for (int c = 0; c < row.size(); ++c)
                all += row.value(c).toString() + QLatin1Char('|');
            all += QLatin1Char('\n');
        }
    }
    return all;
}

/** The file and its write-ahead log copied to `to` (the log's index is made
 *  anew), any earlier copy replaced; nothing may write meanwhile. */
void copyFile(const QString &from, const QString &to)
{
    for (const char *suffix : {"", "-wal", "-shm"}) {
        QFile::remove(to + QLatin1String(suffix));
        if (!QFile::exists(from + QLatin1String(suffix)) || qstrcmp(suffix, "-shm") == 0)
            continue;
        QFile::copy(from + QLatin1String(suffix), to + QLatin1String(suffix));
        // on the disk already, as the log-in's file is: the floor's first
        // flush would put the whole copy there otherwise
        QFile f(to + QLatin1String(suffix));
        if (f.open(QIODevice::ReadWrite))
            ::fsync(f.handle());
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int companies = argc > 1 ? std::max(8, std::atoi(argv[1])) : 100;
    const int users = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    const bool first = argc > 3 && std::string(argv[3]) == "first";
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
    // every connection of the file records what it steps (while recording)
    if (db::Internal::sqliteApi().trace)
        db::setConnectionSetup([](QSqlDatabase &db) {
            server::registerFunctions(db);
            if (sqlite3 *h = db::Internal::sqliteHandle(db))
                db::Internal::sqliteApi().trace(h, SQLITE_TRACE_STMT, traced, nullptr);
        });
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
    // the hash of the log-in's password at the program's cost, on its own
    std::vector<double> hashes;
    for (int i = 0; i < 5; ++i) {
        const auto t0 = Clock::now();
        QString again;
        EncodePWD("Tajne-1", again, number);
        hashes.push_back(ms(Clock::now() - t0));
    }
    const double hashMs = bench::median(hashes);
    // the log-in itself checks a password kept at the least cost: what it
    // takes is the road without the hash
    setPasswordCost(1, 8);
    QString hash;
    EncodePWD("Tajne-1", hash, number);
    db::execute("update UZYTKOWNIK_FK set haslos = ? where id_uzytkownika = ?", {hash, qlonglong(number)});
    // the file as the log-in finds it, for the floor to start from (taken
    // before a first log-in closes it): its log put back into the file
    // first, as a checkpoint of the filling would have left it, since a
    // copy's index of the log is made anew
    db::executeNative(QStringLiteral("PRAGMA wal_checkpoint"));
    const QString before = home.filePath("before.db");
    copyFile(s.embeddedPath, before);
    LoginSettings login;
    login.identifier = "ADMIN";
    login.password = "Tajne-1";
    Clock::duration typing{};
    if (first) {
        // the user types the password in the log-in window
        setLoginDialog([&](int, LoginSettings &asked, const QString &) {
            const auto t0 = Clock::now();
            // the window's first keystroke
            loginBegun(asked);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            asked.identifier = login.identifier;
            asked.password = login.password;
            typing += Clock::now() - t0;
            return true;
        });
        // nothing of the file open: no connection of this thread, none idle
        db::Connection::closeThreadConnection();
    } else {
        setLoginAnswer(login);
    }

    QStringList tables;
    QString answer;
    std::clock_t workingCpu = 0;
    Clock::time_point start, working, changeStart, changeEnd, steps[4];
    std::thread user([&] {
        auto settings = d.waitWindow("Ustawienia");
        d.press(settings, "?B_OK");
        auto frame = d.waitWindow("Main");
        d.settle(frame);
        working = Clock::now();
        workingCpu = std::clock();
        bench::profile(false);
        {
            std::lock_guard l(recorder().mutex);
            recorder().recording = false;
        }
        // what the log-in left, before the company change and the exit write more
        tables = writtenTables(recorder().statements);
        answer = contents(tables);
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
    {
        std::lock_guard l(recorder().mutex);
        recorder().recording = true;
    }
    bench::profile(true);
    start = Clock::now();
    const std::clock_t cpuStart = std::clock();
    shell::Main();
    user.join();
    const char *what = first ? "first log-in of the process to a working frame without the hash"
                             : "log-in to a working frame without the hash";
    const double road = ms(working - start) - ms(typing);
    std::printf("%s: %.1f ms (%d companies, %d users, 10 fiscal years each)\n", what, road, companies, users);
    const std::vector<std::string> statements = recorder().statements;
    if (statements.empty()) {
        std::printf("the log-in ran no statement: no floor to measure against\n");
        return 1;
    }
    // each round on a fresh copy of the file as the log-in found it, its
    // connection warmed by the reading statements first
    std::vector<double> floors;
    for (int i = 0; i <= 5; ++i) {
        const QString copy = home.filePath(QStringLiteral("floor%1.db").arg(i));
        copyFile(before, copy);
        db::Settings f = s;
        f.embeddedPath = copy;
        db::setSettings(f);
        db::Connection::closeThreadConnection();
        const bench::Raw raw;
        if (!raw.ok()) {
            std::printf("no SQLite of its own here: no floor to measure against\n");
            return 1;
        }
        warm(raw, statements);
        const auto t0 = Clock::now();
        const int failed = replay(raw, statements);
        const double took = ms(Clock::now() - t0);
        if (failed) {
            std::printf("%d of the log-in's statements do not run again: no ratio\n", failed);
            return 1;
        }
        if (contents(tables) != answer) {
            std::printf("the floor does not leave the rows the log-in left in %s: no ratio\n",
                        qPrintable(tables.join(QStringLiteral(", "))));
            return 1;
        }
        if (i > 0)   // the first round warms the code
            floors.push_back(took);
    }
    std::printf("password hash %.1f ms; the log-in ran %zu statements on %.1f ms of the processors' time\n", hashMs,
                statements.size(), double(workingCpu - cpuStart) * 1000.0 / CLOCKS_PER_SEC);
    bench::figure((std::string(what) + ", companies").c_str(), companies, road / 1e3, bench::median(floors) / 1e3, "within 3");
    return 0;
}
