#pragma once

// What the benchmarks stand on: the program's database in a temporary
// folder, the administration's windows over it in the headless view, a
// small window to open many times, and the few numbers they print.

#include <admin/admin.h>
#include <db/connection.h>
#include <db/sqliteapi.h>
#include <db/statement.h>
#include <server/server.h>

#include "runtime/ini.h"
#include "runtime/register.h"
#include "runtime/stdwindow.h"
#include "runtime/threads.h"
#include "ui/headless/driver.h"
#include "ui/headless/headlessview.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ZORDI_CALLGRIND 1
#endif

namespace bench {

/** An empty database of the program with the embedded server's procedures,
 *  in a temporary folder that is removed at the end. The program's own
 *  folder is that one too: a benchmark never writes into the user's. */
class Database {
public:
    Database()
    {
        qputenv("ZORDI_HOME", m_dir.path().toUtf8());
        server::install();
        db::Settings s;
        // BENCH_KEEP=file: the database there, left behind for a look at its
        // query plans (a file of an earlier run is replaced)
        s.embeddedPath = qEnvironmentVariable("BENCH_KEEP", m_dir.filePath(QStringLiteral("bench.db")));
        for (const char *suffix : {"", "-wal", "-shm"})
            QFile::remove(s.embeddedPath + QLatin1String(suffix));
        db::setSettings(s);
    }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

/** The administration's and the fiscal years' windows over that database,
 *  in the headless view, with a settings file of their own. */
class Workplace : public Database {
public:
    Workplace()
    {
        view.install();
        rt::IniManager().Init(filePath(QStringLiteral("daruvoziro.ini")));
        registerAdminYearsProcedures();
    }

    ui::HeadlessView view;
};

/** The floors: the least work that gives a benchmark's answer, on the
 *  same file, with SQLite's own calls and nothing of the program between. */
class Raw {
public:
    Raw() : m_api(db::Internal::sqliteApi()), m_db(db::Connection::current() ? db::Connection::current()->sqliteHandle() : nullptr) {}
    bool ok() const { return m_api.ok && m_db; }

    class Statement {
    public:
        Statement(const Raw &raw, const char *sql) : m_api(raw.m_api), m_db(raw.m_db)
        {
            if (m_api.prepare(raw.m_db, sql, -1, &m_st, nullptr) != SQLITE_OK) {
                std::printf("floor statement failed: %s\n", m_api.errmsg(raw.m_db));
                m_st = nullptr;
            }
        }
        ~Statement()
        {
            if (m_st)
                m_api.finalize(m_st);
        }
        Statement(const Statement &) = delete;
        Statement &operator=(const Statement &) = delete;
        void bind(int i, long long v) { m_api.bindInt64(m_st, i, v); }
        /** An empty text is bound as '' (a view without data would bind NULL). */
        void bindText(int i, std::string_view t) { m_api.bindText(m_st, i, t.data() ? t.data() : "", int(t.size()), SQLITE_TRANSIENT); }
        bool ok() const { return m_st != nullptr; }
        int columns() const { return m_st ? m_api.columnCount(m_st) : 0; }
        bool step() { return m_st && m_api.step(m_st) == SQLITE_ROW; }
        /** Steps a statement without rows to its end; false, with SQLite's
         *  words printed, where it failed (a write the floor must not skip). */
        bool run()
        {
            if (!m_st)
                return false;
            const int rc = m_api.step(m_st);
            if (rc == SQLITE_DONE)
                return true;
            std::printf("floor statement failed: %s\n", m_api.errmsg(m_db));
            return false;
        }
        void reset() { m_api.reset(m_st); }
        long long integer(int i) const { return m_api.columnInt64(m_st, i); }
        std::string_view text(int i) const
        {
            const unsigned char *t = m_api.columnText(m_st, i);
            return {reinterpret_cast<const char *>(t), t ? size_t(m_api.columnBytes(m_st, i)) : 0};
        }
        /** An amount in whole grosze. */
        long long grosze(int i) const
        {
            return m_api.columnType(m_st, i) == SQLITE_INTEGER ? m_api.columnInt64(m_st, i) * 100
                                                                : std::llround(m_api.columnDouble(m_st, i) * 100.0);
        }

    private:
        const db::Internal::SqliteApi &m_api;
        sqlite3 *m_db;
        sqlite3_stmt *m_st = nullptr;
    };

    /** Runs a statement to its end, as the floor's own writes need. */
    void exec(const char *sql) const
    {
        Statement s(*this, sql);
        while (s.step()) {
        }
    }

private:
    const db::Internal::SqliteApi &m_api;
    sqlite3 *m_db;
};

/** A hash of texts that finds a key by a view of it, without a copy. */
struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};
template <class Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

/** The entry of `key`, made when there is none. */
template <class Value>
Value &entry(TextMap<Value> &map, std::string_view key)
{
    const auto it = map.find(key);
    return it != map.end() ? it->second : map.emplace(std::string(key), Value{}).first->second;
}

/** Document headers (by the insert given) and their lines (document,
 *  number, debit account, credit account, debit, credit) written in groups. */
inline void insertDocuments(const QString &headers, const std::vector<db::Params> &heads, const std::vector<db::Params> &lines)
{
    db::executeMany(headers, heads);
    db::executeMany(QStringLiteral("insert into POZ_DOK (id_nag_dok, nr_poz_dok, konto_wn, konto_ma, kwota_wn, kwota_ma) "
                                   "values (?, ?, ?, ?, ?, ?)"),
                    lines);
}

/** Under callgrind (`--instr-atstart=no`), only what lies between
 *  `profile(true)` and `profile(false)` is counted, on every thread. Besides,
 *  BENCH_PERF_MARKS=file: the moments (the monotonic clock, in seconds) when
 *  what a profile looks at begins and ends are added to that file, one line a
 *  stretch, so that a `perf record -k mono` over many runs can be cut to them. */
inline void profile(bool on)
{
    static FILE *marks = [] {
        const char *path = std::getenv("BENCH_PERF_MARKS");
        return path ? std::fopen(path, "a") : nullptr;
    }();
#ifdef ZORDI_CALLGRIND
    if (RUNNING_ON_VALGRIND) {
        if (on)
            CALLGRIND_START_INSTRUMENTATION;
        else
            CALLGRIND_STOP_INSTRUMENTATION;
    }
#endif
    if (marks) {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        std::fprintf(marks, on ? "%ld.%09ld " : "%ld.%09ld\n", long(t.tv_sec), long(t.tv_nsec));
        std::fflush(marks);
    }
}

inline double median(std::vector<double> s)
{
    std::sort(s.begin(), s.end());
    return s[s.size() / 2];
}

/** Median of `runs` rounds of `f`, in seconds. */
inline double medianSeconds(int runs, const std::function<void()> &f)
{
    std::vector<double> s;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        s.push_back(t.nsecsElapsed() / 1e9);
    }
    return median(std::move(s));
}

/** The medians of `runs` rounds of `program` and of `floor`, in seconds, the
 *  two taken by turns: a machine shared with other work slows both alike. */
inline std::pair<double, double> alternatingMedians(int runs, const std::function<void()> &program,
                                                    const std::function<void()> &floor)
{
    std::vector<double> p, f;
    for (int i = 0; i < runs; ++i) {
        p.push_back(medianSeconds(1, program));
        f.push_back(medianSeconds(1, floor));
    }
    return {median(std::move(p)), median(std::move(f))};
}

/** One line of figures: the program's, the floor's and their ratio. */
inline void figure(const char *what, long size, double program, double floor, const char *target)
{
    // to the microsecond: an opening of half a millisecond moves by tens of them
    std::printf("%-48s %9ld: %10.6f s, floor %10.6f s, ratio %5.2f (%s)\n", what, size, program, floor, program / floor, target);
}

/** What every window's opening pays besides its statements: the thread the
 *  program gives it, at its least, a thread that waits on an event queue of
 *  its own, takes one event handed over from this thread, ends and is
 *  joined. The time per thread of `count` in a row, in seconds. */
inline double windowThreadFloor(int count = 20)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < count; ++i) {
        std::mutex m;
        std::condition_variable posted;
        bool quit = false;
        std::thread thread([&] {
            std::unique_lock<std::mutex> l(m);
            posted.wait(l, [&] { return quit; });
        });
        {
            std::lock_guard<std::mutex> l(m);
            quit = true;
        }
        posted.notify_one();
        thread.join();
    }
    return t.nsecsElapsed() / 1e9 / count;
}

/** A window's opening against its floor, its statements and its thread,
 *  each the median of the runs taken by turns with the openings. */
inline void openingFigure(const char *what, long size, double program, double statements, double thread, const char *target)
{
    std::printf("%-48s %9ld: %10.6f s, floor %10.6f s (statements %10.6f s + thread %10.6f s), ratio %5.2f (%s)\n", what, size,
                program, statements + thread, statements, thread, program / (statements + thread), target);
}

/** The sizes a benchmark runs at: the given one and a tenth of it, or as
 *  many decades below it as asked, smallest first. */
inline std::vector<long> sizes(int argc, char **argv, long fallback, int decades = 2)
{
    long n = argc > 1 ? std::atol(argv[1]) : fallback;
    std::vector<long> s;
    for (int i = 0; i < decades; ++i, n /= 10)
        s.insert(s.begin(), std::max(1L, n));
    return s;
}

/** The middle and the worst of the times of several rounds, in ms. */
struct Times {
    double median = 0;
    double worst = 0;
};

inline Times times(std::vector<double> ms)
{
    if (ms.empty())
        return {};
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

inline double msSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

/** A list window opened `rounds` times by its procedure and closed with
 *  ?CLOSE: the time of each opening until `ready` has it show what the user
 *  waits for. Empty where `shows` finds the window showing something else. */
inline std::vector<double> openings(ui::Driver &d, const QString &procedure, int rounds,
                                    const std::function<void(const rt::WindowPtr &)> &ready,
                                    const std::function<bool(const rt::WindowPtr &)> &shows)
{
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        d.start(procedure);
        auto w = d.waitWindow(procedure);
        ready(w);
        ms.push_back(t.nsecsElapsed() / 1e6);
        if (!shows(w))
            return {};
        d.press(w, QStringLiteral("?CLOSE"));
        d.waitClosed(w);
        rt::joinAll(5000);
    }
    return ms;
}

/** A figure of /proc/self/status in KiB ("VmRSS:", "VmHWM:"); 0 where
 *  there is none. */
inline long statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(std::strlen(key))).trimmed().split(' ').value(0).toLong();
    return 0;
}

/** The procedure "Okno": a registered window of twelve buttons and entries,
 *  the cost of an ordinary small window. */
inline void registerSmallWindow()
{
    rt::procedures::add(QStringLiteral("Okno"), [](const QString &, const QString &, const QString &) {
        rt::WindowDecl d;
        d.title = QStringLiteral("Okno");
        d.width = 200;
        d.height = 100;
        for (int i = 0; i < 12; ++i) {
            rt::ControlDecl c;
            c.id = QStringLiteral("?E%1").arg(i);
            c.type = i % 3 == 0 ? rt::Ctl::Button : rt::Ctl::Entry;
            c.text = i % 3 == 0 ? QStringLiteral("Przycisk %1").arg(i) : QString();
            c.picture = QStringLiteral("@s20");
            d.controls.push_back(c);
        }
        rt::FrameOptions o;
        o.procedure = QStringLiteral("Okno");
        o.registered = true;
        rt::StandardWindow w(o, d);
        w.Run();
    });
}

} // namespace bench
