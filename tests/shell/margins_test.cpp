/*
 * Works the window for the maximizing margins and checks the three places a saved value has to
 * reach: the user's option rows, the globals and the margins the view uses. Option 63 holds the
 * width and option 64 the height. A test writes rows with setting, works the window through the
 * driver and reads the rows back with stored, waiting for the window to close before it looks at
 * the results.
 */
#include "ribbon_fixture.h"
#include "runtime/maximizing.h"

namespace {

class MarginsTest : public FrameWindowsTest {
protected:
    void SetUp() override
    {
        FrameWindowsTest::SetUp();
        // The two values differ, so a mix-up of width and height would show.
        GGG::MAKSYMALIZACJA_MARG_SZER = 5;
        GGG::MAKSYMALIZACJA_MARG_WYS = 7;
    }
    void setting(long company, long option, const char *user, const QString &value)
    {
        sql("insert into OPCJE_UZYTKOWNIKA (id_firmy, id_opcje, id_uzyt, nazwa_wartosci) values (?, ?, ?, ?)",
            {qlonglong(company), qlonglong(option), user, value});
    }
    QStringList stored(long option, const char *user = "ADAM")
    {
        // Each row becomes "company:value", and sorting by company makes the order certain:
        // companies 1 and 2 with the value 12 give "1:12", "2:12".
        QStringList out;
        const db::Result r = db::execute("select id_firmy, nazwa_wartosci from OPCJE_UZYTKOWNIKA where id_opcje = ? and id_uzyt = ? order by id_firmy",
                                         {qlonglong(option), user});
        for (const auto &row : r.rows)
            out << row.value(0).toString() + ":" + row.value(1).toString();
        return out;
    }
    rt::WindowPtr open()
    {
        d.start("Maksymalizacja_marginesy");
        return d.waitWindow("Maksymalizacja_marginesy");
    }
};

} // namespace

TEST_F(MarginsTest, SavedForTheUserInEveryCompanyAndUsedAtOnce)
{
    for (long company : {1, 2}) {
        setting(company, 63, "ADAM", "5");
        setting(company, 64, "ADAM", "7");
    }
    // This row belongs to someone else and has to keep its 9 after the save.
    setting(1, 63, "EWA", "9");
    auto w = open();
    EXPECT_EQ(w->title(), "Maksymalizacja okien");
    EXPECT_EQ(d.value(w, "?MARGINES_SZEROKOSC"), "5");
    EXPECT_EQ(d.value(w, "?MARGINES_WYSOKOSC"), "7");
    d.type(w, "?MARGINES_SZEROKOSC", "12");
    d.type(w, "?MARGINES_WYSOKOSC", "-3");
    d.press(w, "?B_WYBIERZ");
    d.waitClosed(w);
    // The extra parentheses are needed because the macro would take the comma inside the braces as
    // the start of another argument.
    EXPECT_EQ(stored(63), (QStringList{"1:12", "2:12"}));
    EXPECT_EQ(stored(64), (QStringList{"1:-3", "2:-3"}));
    EXPECT_EQ(stored(63, "EWA"), QStringList{"1:9"});
    EXPECT_EQ(GGG::MAKSYMALIZACJA_MARG_SZER.get(), 12);
    EXPECT_EQ(GGG::MAKSYMALIZACJA_MARG_WYS.get(), -3);
    EXPECT_EQ(rt::maximizeMargins().width, 12) << "the view maximizes with the new margins at once";
    EXPECT_EQ(rt::maximizeMargins().height, -3);

    // reopened, the window shows what is in use
    w = open();
    EXPECT_EQ(d.value(w, "?MARGINES_SZEROKOSC"), "12");
    EXPECT_EQ(d.value(w, "?MARGINES_WYSOKOSC"), "-3");
    d.press(w, "?CLOSE");
}

TEST_F(MarginsTest, AUserWithoutRowsGetsThemInTheWorkingCompany)
{
    // No row exists for this user, so a save that only updated rows would store nothing; the
    // company set here must appear in the new ones.
    DANE_ID_FIRMY = 3;
    auto w = open();
    d.type(w, "?MARGINES_SZEROKOSC", "20");
    d.type(w, "?MARGINES_WYSOKOSC", "10");
    d.press(w, "?B_WYBIERZ");
    d.waitClosed(w);
    EXPECT_EQ(stored(63), QStringList{"3:20"});
    EXPECT_EQ(stored(64), QStringList{"3:10"});
}

TEST_F(MarginsTest, AnulujKeepsEverything)
{
    setting(1, 63, "ADAM", "5");
    auto w = open();
    d.type(w, "?MARGINES_SZEROKOSC", "40");
    d.press(w, "?CLOSE");
    d.waitClosed(w);
    EXPECT_EQ(stored(63), QStringList{"1:5"});
    EXPECT_EQ(GGG::MAKSYMALIZACJA_MARG_SZER.get(), 5);
}

TEST_F(MarginsTest, ASecondStartBringsTheOpenWindowForward)
{
    auto w = open();
    const int second = d.start("Maksymalizacja_marginesy");
    // The second thread has to end before the windows are counted, otherwise a window it was about
    // to open could be missed.
    EXPECT_TRUE(d.waitThreadEnded(second));
    // From here on this name hides the fixture's open(), so the window has to be opened earlier.
    int open = 0;
    for (auto &x : view.openWindows())
        open += x->procedure() == "Maksymalizacja_marginesy";
    EXPECT_EQ(open, 1);
    d.press(w, "?CLOSE");
}

TEST_F(MarginsTest, AFailedSaveWarnsAndStillUsesTheNewValues)
{
    // With the table gone the save cannot succeed, while the globals can still take the new value.
    sql("drop table OPCJE_UZYTKOWNIKA");
    auto w = open();
    d.type(w, "?MARGINES_SZEROKOSC", "8");
    d.post(w, rt::Event::Accepted, "?B_WYBIERZ");
    const auto first = d.waitMessage();
    EXPECT_EQ(first.request.caption, "KV-Zordi: Ostrzeżenie");
    d.answer(first, 1);
    // A second box follows the first, and the window closes only after both have been answered.
    d.answer(d.waitMessage(), 1);
    d.waitClosed(w);
    EXPECT_EQ(GGG::MAKSYMALIZACJA_MARG_SZER.get(), 8);
}
