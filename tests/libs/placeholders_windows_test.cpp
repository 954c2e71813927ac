#include <libs/placeholders/placeholders.h>

#include "runtime/calllog.h"
#include "runtime/events.h"
#include "runtime/register.h"
#include "runtime/threads.h"
#include "ui/headless/driver.h"

#include <gtest/gtest.h>

#include <thread>

// The user sees the function he chose and that another program of the
// package does it, never the entry's name; what was called goes to the log.
TEST(Placeholders, ShowTheirFunctionAndWhoseItIsOnTheirOwnThread)
{
    ui::HeadlessView view;
    view.install();
    ui::Driver d(view);
    placeholders::registerPlaceholderProcedures();
    const struct {
        const char *procedure, *p1, *p2, *title, *logged;
    } cases[] = {
        {"ROZRACH_SZYBKI_FILTR", "0", "1", "Zestawienia księgowe", "SettlementsLib ROZRACH_SZYBKI_FILTR(0, 1)"},
        {"RACHUNKI_WIRTUALNE", "0", "0", "Rachunki wirtualne", "PartnersLib RACHUNKI_WIRTUALNE(0, 0)"},
        {"UDZIALOWCY", "7", "", "Udziałowcy", "TaxFormsLib UDZIALOWCY(7)"},
    };
    for (const auto &c : cases) {
        rt::calllog::clear();
        const int t = d.start(c.procedure, c.p1, c.p2);
        auto w = d.waitWindow(QString::fromUtf8(c.title));
        EXPECT_EQ(w->thread(), t);
        EXPECT_EQ(d.text(w, "?FUNKCJA"), QString::fromUtf8(c.title));
        EXPECT_EQ(d.text(w, "?OPIS"), "Ta funkcja należy do innego programu pakietu.");
        for (int control : w->controls())
            EXPECT_FALSE(w->text(control).contains(QLatin1String(c.procedure)) || w->text(control).contains(QLatin1String("Lib")))
                << w->text(control).toStdString();
        EXPECT_EQ(rt::calllog::lines(), QStringList{QString::fromUtf8(c.logged)});
        d.press(w, "?ZAMKNIJ");
        EXPECT_TRUE(d.waitThreadEnded(t));
    }
}

TEST(Placeholders, VatRatesTellTheirCallerOnEveryWayTheyClose)
{
    ui::HeadlessView view;
    view.install();
    ui::Driver d(view);
    placeholders::registerPlaceholderProcedures();
    for (bool byButton : {true, false}) {
        int window = 0;
        std::thread user([&] {
            auto w = d.waitWindow("Stawki VAT");
            window = w->thread();
            if (byButton)
                d.press(w, "?ZAMKNIJ");
            else
                d.post(w, rt::Event::CloseWindow);
        });
        rt::procedures::start("STAWKI_VAT", 25000, QString::number(rt::thread()));
        rt::waitForUserEvent(rt::Event::User);   // returns only when the window told us
        user.join();
        // the next round must not find this window still on its way out
        EXPECT_TRUE(d.waitThreadEnded(window));
    }
    EXPECT_TRUE(rt::joinAll(5000));
}
