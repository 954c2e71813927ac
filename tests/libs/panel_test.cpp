/*
 * Opens the panel on a runtime thread and reads the heading it shows, first for the page it was
 * started with and then after each page event. The test thread posts and reads, while the panel
 * handles the events on its own thread.
 */
#include <libs/panel/panel.h>

#include "runtime/events.h"
#include "runtime/threads.h"
#include "ui/headless/driver.h"

#include <gtest/gtest.h>

// The panel's pages come from the package's server: the panel says which
// page was asked for and whose function it is, rather than standing empty.
TEST(Panel, SaysWhichPageWasAskedForAndWhoseItIs)
{
    ui::HeadlessView view;
    view.install();
    ui::Driver d(view);
    // The "2" reaches PULPITPROGRAMU as its page argument, and with it the panel shows "Strona
    // producenta" before any event is posted.
    const int t = rt::start([](const QString &page, const QString &, const QString &) { PULPITPROGRAMU(page); }, 25000,
                            QStringLiteral("2"));
    auto w = d.waitWindow(QStringLiteral("Pulpit programu"));
    const int page = w->ctl(QStringLiteral("?STRONA"));
    EXPECT_EQ(w->valueText(page), QStringLiteral("Strona producenta"));
    EXPECT_EQ(d.text(w, "?OPIS"), QStringLiteral("Strony pulpitu podaje serwer pakietu. Ta funkcja należy do innego programu pakietu."));
    const struct { int event; const char *title; } cases[] = {
        {rt::Event::User + 98, "Aktualne wersje programu"}, {rt::Event::User + 1, "Aktualne wersje programu"},
        {rt::Event::User + 3, "Znajdź biuro rachunkowe"}, {rt::Event::User + 90, "Porady menadżera"},
    };
    for (const auto &c : cases) {
        d.post(w, c.event);
        // The panel handles the event on another thread, so without settling first the heading
        // read below could still be the previous one.
        d.settle(w);
        EXPECT_EQ(w->valueText(page), QString::fromUtf8(c.title)) << c.event;
    }
    d.press(w, "?Zamknij");
    EXPECT_TRUE(d.waitThreadEnded(t));
}
