// The ribbon's mirroring after a company change: the new rights disable and
// hide menu items, then one run copies all 129 bindings to the ribbon. Prints
// the time of one run (the target is under 5 ms).
#include "shell/main.h"
#include "shell/maincommandbars.h"
#include "shell/ribbon_layout.h"

#include <libs/coredata/coredata.h>

#include "runtime/threads.h"
#include "ui/headless/headlessview.h"

#include <QCoreApplication>
#include <QSet>

#include <chrono>
#include <cstdio>

namespace {

// Builds the menu the ribbon mirrors from the ribbon's own table: one menu bar with a flat item
// under it for each distinct id that a control names in runs or mirrors.
rt::WindowDecl frameDecl()
{
    rt::WindowDecl d;
    d.title = "KV-Zordi dla Windows";
    d.frame = true;
    rt::ControlDecl bar;
    bar.id = "?MENUBAR";
    bar.type = rt::Ctl::MenuBar;
    d.controls.push_back(bar);
    QSet<QString> have;
    for (const auto &c : shell::ribbon::controls())
        for (const char *id : {c.runs, c.mirrors}) {
            const QString s = QString::fromUtf8(id);
            // A control may lack either id, and several may share one; a null or empty id gives an
            // empty string, and a repeated id is declared only once.
            if (s.isEmpty() || have.contains(s))
                continue;
            have.insert(s);
            rt::ControlDecl item;
            item.id = s;
            item.type = rt::Ctl::Item;
            item.parent = "?MENUBAR";
            d.controls.push_back(item);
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
    DANE_CZY_WERSJA_BUDZET = 0;

    shell::MainFrame frame;
    frame.Open(frameDecl(), "Main");
    if (!frame.CommandBars->InitPrepare(frame, 0)) {
        std::printf("the ribbon did not start\n");
        return 1;
    }
    const std::vector<int> items = frame.window->controls();
    const int runs = 2000;
    std::chrono::nanoseconds total{0}, worst{0};
    for (int i = 0; i < runs; ++i) {
        // another company's rights: every other item changes its state
        for (std::size_t k = 0; k < items.size(); ++k) {
            // The run number shifts the pattern, so each item flips between runs: item 0 is
            // disabled in run 0 and enabled in run 1.
            frame.window->setDisabled(items[k], (k + i) % 2 == 0);
            // Hiding has a period of seven: item 0 is hidden in runs 0, 7 and 14, and shown
            // between them.
            frame.window->setHidden(items[k], (k + i) % 7 == 0);
        }
        // The clock starts after the state changes, so their cost stays out of the figure.
        const auto t0 = std::chrono::steady_clock::now();
        frame.CommandBars->MirrorAfterRights(frame);
        const auto dt = std::chrono::steady_clock::now() - t0;
        total += dt;
        // std::max needs both arguments of one type, hence the cast from the clock's own duration.
        worst = std::max(worst, std::chrono::duration_cast<std::chrono::nanoseconds>(dt));
    }
    // Nanoseconds over 1e6 are milliseconds: a total of 4e9 over 2000 runs prints 2.000. The
    // target is not checked here.
    std::printf("ribbon mirroring after a company change: %.3f ms per run on average, %.3f ms at worst (%d runs)\n",
                total.count() / 1e6 / runs, worst.count() / 1e6, runs);
    frame.CommandBars->Kill();
    return 0;
}
