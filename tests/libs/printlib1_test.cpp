#include <libs/coredata/coredata.h>
#include <libs/printlib1/printlib1.h>

#include "runtime/events.h"
#include "runtime/threads.h"
#include "ui/headless/driver.h"

#include <gtest/gtest.h>

#include <atomic>

TEST(PrintOptions, WhereThePrintoutGoesAndWhetherItPrintsAtAll)
{
    ui::HeadlessView view;
    view.install();
    ui::Driver d(view);
    // each step: how the user leaves the dialog, what it answers, where the printout goes
    struct Step { const char *choice; const char *leave; int answer; int ekran; } steps[] = {
        {nullptr, "?OK", 1, 1},        // preview on the screen at first
        {"2", "?OK", 1, 0},            // to the printer
        {nullptr, "?OK", 1, 0},        // the last choice is offered again
        {"1", "?CANCEL", 0, 0},        // cancelled: nothing changes
        {nullptr, "Esc", 0, 0},
        {"1", "F10", 1, 1},
    };
    DANE_DRUKARKA_EKRAN = 0;
    for (const auto &s : steps) {
        SCOPED_TRACE(s.leave);
        std::atomic<int> answer{-1};
        const int t = rt::start([&answer](const QString &, const QString &, const QString &) { answer = PARAM_PRN_BRO(2); }, 25000);
        auto w = d.waitWindow(QStringLiteral("PARAM_PRN_BRO"));
        EXPECT_EQ(w->title(), QStringLiteral("Parametry wydruku"));
        if (s.choice)
            d.choose(w, "?PRN:DOKAD", QString::fromLatin1(s.choice).toInt());
        if (QLatin1String(s.leave) == QLatin1String("Esc"))
            d.key(w, rt::Key::Esc);
        else if (QLatin1String(s.leave) == QLatin1String("F10"))
            d.key(w, rt::Key::F10);
        else
            d.press(w, QLatin1String(s.leave));
        ASSERT_TRUE(d.waitThreadEnded(t));
        EXPECT_EQ(answer.load(), s.answer);
        EXPECT_EQ(int(DANE_DRUKARKA_EKRAN.get()), s.ekran);
    }
}
