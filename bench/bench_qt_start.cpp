// The program's start to its log-in window and out, as a whole process (the
// loader, the mappings, Qt's start, the frame and the log-in window shown,
// then "Anuluj"), against its floor: a process with a bare Qt main window of
// menus and a toolbar, shown and closed. Each is this very binary started
// again in the mode named by BENCH_START (offscreen), the two by turns, the
// median of 11 of each (target within 1.3 of the floor).
#include "app/start.h"
#include "bench_fixture.h"
#include "shell/main.h"
#include "shell/program.h"
#include "ui/qt/qtview.h"
#include "ui/qt/windowview.h"

#include "runtime/input.h"
#include "runtime/threads.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kRuns = 11;

/** Ten menus of twelve items and a toolbar of fourteen pictures, shown; the
 *  process ends once the window is on the screen. */
int bare(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    for (int m = 0; m < 10; ++m) {
        QMenu *menu = w.menuBar()->addMenu(QStringLiteral("&Menu %1").arg(m));
        for (int i = 0; i < 12; ++i)
            menu->addAction(QStringLiteral("Pozycja %1").arg(i));
    }
    QToolBar *bar = w.addToolBar(QStringLiteral("Narzędzia"));
    for (int i = 0; i < 14; ++i)
        bar->addAction(w.style()->standardIcon(QStyle::StandardPixmap(QStyle::SP_FileIcon + i % 10)), QString::number(i));
    w.resize(1024, 700);
    w.show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return app.exec();
}

/** The program as `zodivar` starts, its log-in window answered "Anuluj" as
 *  soon as it shows. */
int program(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::QtView view;
    app::installProgram(view);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&poll] {
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *v = qobject_cast<ui::WindowView *>(widget);
            if (!v || v->window()->procedure() != QLatin1String("LoginApp") || !v->window()->isOpen() || !v->host()
                || !v->host()->isVisible())
                continue;
            const rt::WindowPtr w = v->window();
            for (rt::EventMsg &m : rt::input::press(w, w->ctl(QStringLiteral("?Cancel")))) {
                m.window = w->serial();
                rt::post(std::move(m), w->thread());
            }
            poll.stop();
            return;
        }
    });
    poll.start(1);
    const int rc = shell::runProgram(QApplication::arguments(), [] { shell::Main(); });
    if (!rt::joinAll(3000))
        std::_Exit(rc);
    return rc;
}

/** The wall time of one run of this binary in `mode`, in seconds; negative
 *  when it did not end well. */
double run(const QString &self, const char *mode, const QString &home)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BENCH_START"), QString::fromLatin1(mode));
    env.insert(QStringLiteral("ZORDI_HOME"), home);
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(self, {});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return -1;
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray mode = qgetenv("BENCH_START");
    if (mode == "bare")
        return bare(argc, argv);
    if (mode == "program")
        return program(argc, argv);

    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    const QString self = QCoreApplication::applicationFilePath();
    std::vector<double> programs, floors;
    for (int i = 0; i < kRuns + 1; ++i) {
        const double p = run(self, "program", home.path());
        const double f = run(self, "bare", home.path());
        if (p < 0 || f < 0) {
            std::printf("a start did not end: no ratio\n");
            return 1;
        }
        if (i > 0) {   // the first of each fills the system's caches
            programs.push_back(p);
            floors.push_back(f);
        }
    }
    bench::figure("start to the log-in window and out", 1, bench::median(programs), bench::median(floors), "within 1.3");
    return 0;
}
