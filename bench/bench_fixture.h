#pragma once

// What the benchmarks stand on: the program's database in a temporary
// folder, the administration's windows over it in the headless view, a
// small window to open many times, and the few numbers they print.

#include <admin/admin.h>
#include <db/connection.h>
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
#include <cstring>
#include <functional>
#include <vector>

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
