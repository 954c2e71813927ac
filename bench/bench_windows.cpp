// Opens 200 windows, each on a thread of its own, in the headless view, then
// closes them; prints the time per window and the memory each open window costs.
#include "bench_fixture.h"

#include "runtime/threads.h"
#include "ui/headless/driver.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    rt::adoptCurrentThread();
    ui::HeadlessView view;
    view.install();
    bench::registerSmallWindow();
    const int n = argc > 1 ? atoi(argv[1]) : 200;
    const long baseline = bench::statusKb("VmRSS:");
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i)
        rt::procedures::start("Okno", 25000);
    view.waitUntil([&] { return int(view.openWindows().size()) == n; }, 60000);
    const auto t1 = std::chrono::steady_clock::now();
    const long open = bench::statusKb("VmRSS:");
    for (auto &w : view.openWindows())
        rt::post(rt::Event::CloseWindow, w->thread());
    rt::joinAll(60000);
    const auto t2 = std::chrono::steady_clock::now();
    const double openMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
    const double totalMs = std::chrono::duration<double, std::milli>(t2 - t0).count();
    std::printf("windows: %d\n", n);
    std::printf("open: %.3f ms per window\n", openMs / n);
    std::printf("open and close: %.3f ms per window\n", totalMs / n);
    // what a window's thread costs at its least, from the same run
    const double threadMs = bench::windowThreadFloor() * 1e3;
    std::printf("a window's thread at its least: %.3f ms (20 in a row); open and close %.2f times it\n", threadMs,
                (totalMs / n) / threadMs);
    std::printf("memory: %.1f KiB per open window (RSS %ld KiB -> %ld KiB, peak %ld KiB)\n",
                double(open - baseline) / n, baseline, open, bench::statusKb("VmHWM:"));
    return 0;
}
