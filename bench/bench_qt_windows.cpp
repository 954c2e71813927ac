// The Qt view with real widgets (offscreen): opening the company form, its
// layout pass, and 200 small windows each on a thread of its own, as
// bench_windows does headless.
#include "bench_fixture.h"
#include "ui/window_walk.h"

#include <chrono>
#include <cstdio>

namespace {

// Measures windows on the Qt view in two parts that share one frame: the company form opened and
// closed over and over, then many small windows open at once. Windows are started on threads of
// their own, while this thread pumps until a condition on the widgets or threads holds. The lookup
// here scans the application's widgets for an open window of the procedure whose host is visible,
// and gives null until there is one, which lets it serve as such a condition.
ui::WindowView *shownView(const QString &procedure)
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *v = qobject_cast<ui::WindowView *>(w); v && v->window()->procedure() == procedure && v->window()->isOpen()
                                                          && v->host() && v->host()->isVisible())
            return v;
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt reads the platform when the application object is built, so the default has to be set
    // before that; a value already given is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    rt::adoptCurrentThread();
    ui::QtView view;
    view.install();
    walk::Workplace workplace;
    rt::WindowPtr frame = walk::openFrame(view);

    // the company form: from the request to the window shown, then closed again
    const int rounds = 20;
    double total = 0, worst = 0;
    qint64 layout = 0, worstLayout = 0;
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        const int t = rt::procedures::start(QStringLiteral("Up_Firma"), 30000);
        ui::WindowView *v = nullptr;
        // The condition stores the view it finds in v, which is still null if the form never
        // showed; the layout sums below then count 0.
        walk::pump([&] { return (v = shownView(QStringLiteral("Up_Firma"))) != nullptr; }, 5000);
        const double ms = bench::msSince(t0);
        if (i > 0) {   // the first round loads the fonts and styles once
            total += ms;
            worst = std::max(worst, ms);
            layout += v ? v->layoutMicros() : 0;
            worstLayout = std::max(worstLayout, v ? v->layoutMicros() : 0);
        }
        // The thread must be gone before the next round, or the lookup could find the old form and
        // end the timing too early.
        rt::post(rt::Event::CloseWindow, t);
        walk::pump([&] { return !rt::isAlive(t); }, 5000);
    }
    // The sums hold 19 of the 20 rounds, hence the divisor; 38000 µs of layout in all would print
    // as 2.00 ms.
    std::printf("company form: open %.2f ms (worst %.2f ms, target 30 ms)\n", total / (rounds - 1), worst);
    std::printf("company form: layout pass %.2f ms (worst %.2f ms, target 5 ms)\n", layout / 1000.0 / (rounds - 1),
                worstLayout / 1000.0);

    bench::registerSmallWindow();
    const int n = argc > 1 ? atoi(argv[1]) : 200;
    // Read after the company form's rounds, so what they loaded into memory is not charged to the
    // small windows.
    const long baseline = bench::statusKb("VmRSS:");
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<int> threads;
    for (int i = 0; i < n; ++i)
        threads.push_back(rt::procedures::start("Okno", 25000));
    walk::pump([&] { return int(view.mdiArea()->subWindowList().size()) >= n; }, 60000);
    const auto t1 = std::chrono::steady_clock::now();
    const long open = bench::statusKb("VmRSS:");
    for (int t : threads)
        rt::post(rt::Event::CloseWindow, t);
    // An empty window area is not enough: the threads must have ended too, so the closing time
    // includes their end.
    walk::pump([&] { return view.mdiArea()->subWindowList().isEmpty() && rt::runningCount() == 0; }, 60000);
    const auto t2 = std::chrono::steady_clock::now();
    std::printf("windows: %d\n", n);
    std::printf("open: %.3f ms per window\n", std::chrono::duration<double, std::milli>(t1 - t0).count() / n);
    // Counted from the first start, so it includes the opening: 200 windows in 600 ms give 3.000
    // ms each.
    std::printf("open and close: %.3f ms per window\n", std::chrono::duration<double, std::milli>(t2 - t0).count() / n);
    // what a window's thread costs at its least, from the same run
    const double threadMs = bench::windowThreadFloor() * 1e3;
    std::printf("a window's thread at its least: %.3f ms (20 in a row); open and close %.2f times it\n", threadMs,
                (std::chrono::duration<double, std::milli>(t2 - t0).count() / n) / threadMs);
    std::printf("memory: %.1f KiB per open window\n", double(open - baseline) / n);
    walk::closeEverything();
    frame->close();
    // The frame's end is pumped for here, before the remaining threads are joined and the view
    // goes out of scope.
    walk::pump([&] { return view.frame() == nullptr; }, 3000);
    rt::joinAll(3000);
    return 0;
}
