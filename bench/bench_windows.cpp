// Opens 200 windows, each on a thread of its own, in the headless view, then
// closes them; prints the time per window and the memory each open window costs.
#include "runtime/register.h"
#include "runtime/stdwindow.h"
#include "runtime/threads.h"
#include "ui/headless/driver.h"

#include <QCoreApplication>
#include <QFile>

#include <chrono>
#include <cstdio>

namespace {

long statusKb(const char *key)
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(strlen(key))).trimmed().split(' ').value(0).toLong();
    return 0;
}

rt::WindowDecl decl()
{
    rt::WindowDecl d;
    d.title = "Okno";
    d.width = 200;
    d.height = 100;
    for (int i = 0; i < 12; ++i) {
        rt::ControlDecl c;
        c.id = QStringLiteral("?E%1").arg(i);
        c.type = i % 3 == 0 ? rt::Ctl::Button : rt::Ctl::Entry;
        c.picture = "@s20";
        d.controls.push_back(c);
    }
    return d;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    rt::adoptCurrentThread();
    ui::HeadlessView view;
    view.install();
    rt::procedures::add("Okno", [](const QString &, const QString &, const QString &) {
        rt::FrameOptions o;
        o.procedure = "Okno";
        o.registered = true;
        rt::StandardWindow w(o, decl());
        w.Run();
    });
    const int n = argc > 1 ? atoi(argv[1]) : 200;
    const long baseline = statusKb("VmRSS:");
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i)
        rt::procedures::start("Okno", 25000);
    view.waitUntil([&] { return int(view.openWindows().size()) == n; }, 60000);
    const auto t1 = std::chrono::steady_clock::now();
    const long open = statusKb("VmRSS:");
    for (auto &w : view.openWindows())
        rt::post(rt::Event::CloseWindow, w->thread());
    rt::joinAll(60000);
    const auto t2 = std::chrono::steady_clock::now();
    const double openMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
    const double totalMs = std::chrono::duration<double, std::milli>(t2 - t0).count();
    std::printf("windows: %d\n", n);
    std::printf("open: %.3f ms per window\n", openMs / n);
    std::printf("open and close: %.3f ms per window\n", totalMs / n);
    std::printf("memory: %.1f KiB per open window (RSS %ld KiB -> %ld KiB, peak %ld KiB)\n",
                double(open - baseline) / n, baseline, open, statusKb("VmHWM:"));
    return 0;
}
