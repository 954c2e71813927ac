#include <libs/placeholders/placeholders.h>

#include "runtime/events.h"
#include "runtime/register.h"
#include "runtime/threads.h"
#include "ui/headless/driver.h"

#include <gtest/gtest.h>

#include <thread>

TEST(Placeholders, ShowWhatTheyGotOnTheirOwnThread)
{
    ui::HeadlessView view;
    view.install();
    ui::Driver d(view);
    placeholders::registerPlaceholderProcedures();
    const int t = d.start("ROZRACH_SZYBKI_FILTR", "0", "1");
    auto w = d.waitWindow("Zestawienia księgowe");
    EXPECT_EQ(w->thread(), t);
    EXPECT_EQ(d.text(w, "?BIBLIOTEKA"), "Biblioteka: SettlementsLib");
    EXPECT_EQ(d.text(w, "?PROCEDURA"), "Procedura: ROZRACH_SZYBKI_FILTR");
    EXPECT_EQ(d.text(w, "?PARAMETRY"), "Parametry: \"0\", \"1\"");
    d.press(w, "?ZAMKNIJ");
    EXPECT_TRUE(d.waitThreadEnded(t));
}

TEST(Placeholders, VatRatesTellTheirCallerOnEveryWayTheyClose)
{
    ui::HeadlessView view;
    view.install();
    ui::Driver d(view);
    placeholders::registerPlaceholderProcedures();
    for (bool byButton : {true, false}) {
        std::thread user([&] {
            auto w = d.waitWindow("Stawki VAT");
            if (byButton)
                d.press(w, "?ZAMKNIJ");
            else
                d.post(w, rt::Event::CloseWindow);
        });
        rt::procedures::start("STAWKI_VAT", 25000, QString::number(rt::thread()));
        rt::waitForUserEvent(rt::Event::User);   // returns only when the window told us
        user.join();
    }
    EXPECT_TRUE(rt::joinAll(5000));
}
