/*
 * These tests drive the Historia_MP list and its row form Up_Historia_MP as a user would, then
 * compare the list's text, selection and buttons with the rows of FK_FIRMA_MP. Stored periods are
 * inserted by SQL before the list opens, and the status that holds now comes in as the start
 * argument. Two globals name companies: the history has to follow ID_NOWEJ_FIRMY and leave
 * DANE_ID_FIRMY alone. The last test reaches the same list through the company form's button.
 */
#include "workplace_fixture.h"

namespace {

class HistoriaMpTest : public WorkplaceTest {
protected:
    void SetUp() override
    {
        WorkplaceTest::SetUp();
        user("ADAM");
        alfa = company("Alfa");
        beta = company("Beta");
        // The two globals differ on purpose: a window that read the working company by mistake
        // would show or write Alfa's periods and fail the tests.
        DANE_ID_FIRMY = alfa;
        ID_NOWEJ_FIRMY = beta;
    }
    void period(long firma, QDate end, int mp)
    {
        // The end date is stored as a day number and is the last day still inside the period.
        sql("insert into FK_FIRMA_MP (id_firmy, data_do, mp) values (?, ?, ?)",
            {qlonglong(firma), qlonglong(coredata::toDayNumber(end)), mp});
    }
    // The status, "1" or "0", decides the text of the list's last row; it is not a row of
    // FK_FIRMA_MP.
    rt::WindowPtr historia(const char *status)
    {
        d.start("Historia_MP", status);
        auto w = d.waitWindow("Historia_MP");
        d.settle(w);
        return w;
    }
    QStringList lines(const rt::WindowPtr &w)
    {
        QStringList out;
        for (const auto &r : d.rows(w, "?LIST1"))
            out << r.cells.join(" | ");
        return out;
    }
    // Positions count from 1, so a caller indexing the rows vector has to subtract one.
    int selected(const rt::WindowPtr &w) { return w->selected(w->ctl("?LIST1")); }
    /** Adds or changes a period through the row form; the answer to "Zapisz". */
    rt::WindowPtr rowForm(const rt::WindowPtr &list, const char *button, int quarter, int year, int mp)
    {
        d.press(list, button);
        auto f = d.waitWindow("Up_Historia_MP");
        d.choose(f, "?L_KWARTAL", quarter);
        d.type(f, "?L_ROK", QString::number(year));
        // Choices go by position: entry 1 stands for mp 1 and entry 2 for mp 0.
        d.choose(f, "?L_MP", mp == 1 ? 1 : 2);
        d.press(f, "?B_ZAPISZ");
        // The form is returned without waiting, because a save either closes it or leaves it open
        // under a message, and the caller knows which to expect.
        return f;
    }
    long alfa = 0, beta = 0;
};

} // namespace

TEST_F(HistoriaMpTest, WithoutHistoryOnlyTheCurrentStatus)
{
    period(alfa, QDate(2015, 3, 31), 1);   // the working company's, not the form's
    for (const char *status : {"1", "0"}) {
        auto w = historia(status);
        EXPECT_EQ(lines(w), QStringList{QString("aktualnie | ") +
                                        (status[0] == '1' ? "mały podatnik" : "firma nie będąca małym podatnikiem")});
        // The "aktualnie" row has no stored period behind it, so there is nothing to change or
        // delete.
        EXPECT_TRUE(d.disabled(w, "?B_POPRAW"));
        EXPECT_TRUE(d.disabled(w, "?B_USUN"));
        EXPECT_EQ(w->title(), "Historia zmian statusu \"Mały podatnik\"");
        d.press(w, "?B_ZAMKNIJ");
        d.waitClosed(w);
    }
}

TEST_F(HistoriaMpTest, QuartersAreNamedAndTheCurrentRowFollowsTheLast)
{
    // Three periods end on quarter ends, the last on 30 June 2015, so the current row starts on 1
    // July. The period to 31 December 2015 is not listed although it is a quarter end, since it
    // follows the one of 15 August.
    period(beta, QDate(2014, 12, 31), 0);
    period(beta, QDate(2015, 3, 31), 1);
    period(beta, QDate(2015, 6, 30), 0);
    period(beta, QDate(2015, 8, 15), 1);    // no quarter end: the history stops here
    period(beta, QDate(2015, 12, 31), 1);
    auto w = historia("1");
    EXPECT_EQ(lines(w), (QStringList{"do IV kwartału 2014 włącznie | firma nie będąca małym podatnikiem",
                                     "do I kwartału 2015 włącznie | mały podatnik",
                                     "do II kwartału 2015 włącznie | firma nie będąca małym podatnikiem",
                                     "od 01-07-2015 włącznie | mały podatnik"}));
    EXPECT_EQ(selected(w), 4) << "opens on the current status";
    EXPECT_TRUE(d.disabled(w, "?B_POPRAW"));
    d.choose(w, "?LIST1", 2);
    EXPECT_FALSE(d.disabled(w, "?B_POPRAW"));
    EXPECT_FALSE(d.disabled(w, "?B_USUN"));
    d.choose(w, "?LIST1", 4);
    EXPECT_TRUE(d.disabled(w, "?B_USUN"));
}

TEST_F(HistoriaMpTest, EachQuarterStoresItsLastDay)
{
    struct Case { int quarter; QDate end; } cases[] = {
        {1, QDate(2016, 3, 31)}, {2, QDate(2016, 6, 30)}, {3, QDate(2016, 9, 30)}, {4, QDate(2016, 12, 31)}};
    // One list stays open for all four cases, so each addition also has to refresh and reselect
    // among the rows added before it.
    auto w = historia("0");
    for (const auto &c : cases) {
        auto f = rowForm(w, "?B_DODAJ", c.quarter, 2016, 1);
        d.waitClosed(f);
        d.settle(w);
        EXPECT_EQ(count("FK_FIRMA_MP", "id_firmy = ? and data_do = ? and mp = 1",
                        {qlonglong(beta), qlonglong(coredata::toDayNumber(c.end))}), 1) << c.quarter;
        EXPECT_EQ(d.rows(w, "?LIST1")[size_t(selected(w) - 1)].cells[0],
                  QStringLiteral("do %1 kwartału 2016 włącznie").arg(QStringList{"I", "II", "III", "IV"}[c.quarter - 1]))
            << "the new row is selected";
    }
    EXPECT_EQ(count("FK_FIRMA_MP", "id_firmy = ?", {qlonglong(alfa)}), 0) << "the form's company, not the working one";
}

TEST_F(HistoriaMpTest, AQuarterEndIsStoredOnce)
{
    period(beta, QDate(2015, 3, 31), 1);
    period(beta, QDate(2015, 6, 30), 1);
    auto w = historia("1");
    // The status differs from the stored one (0 against 1), which shows that a duplicate is judged
    // by the quarter end alone.
    auto f = rowForm(w, "?B_DODAJ", 2, 2015, 0);
    d.expectMessage("Istnieje już zapis dla wybranego okresu.");
    d.settle(f);
    EXPECT_TRUE(f->isOpen());
    EXPECT_EQ(count("FK_FIRMA_MP"), 2);
    d.press(f, "?B_ZAMKNIJ");
    d.waitClosed(f);

    // a row changed to its own quarter end with another status is no duplicate,
    // but moved onto another row's quarter it is
    d.choose(w, "?LIST1", 2);
    f = rowForm(w, "?B_POPRAW", 2, 2015, 0);
    d.waitClosed(f);
    d.settle(w);
    EXPECT_EQ(lines(w)[1], "do II kwartału 2015 włącznie | firma nie będąca małym podatnikiem");
    d.choose(w, "?LIST1", 2);
    f = rowForm(w, "?B_POPRAW", 1, 2015, 0);
    d.expectMessage("Istnieje już zapis dla wybranego okresu.");
    d.press(f, "?B_ZAMKNIJ");
    d.waitClosed(f);
}

TEST_F(HistoriaMpTest, ChangeOpensOnTheRowAndDeleteAsksNothing)
{
    period(beta, QDate(2015, 9, 30), 1);
    period(beta, QDate(2015, 12, 31), 0);
    auto w = historia("0");
    d.choose(w, "?LIST1", 1);
    d.press(w, "?B_POPRAW");
    auto f = d.waitWindow("Up_Historia_MP");
    EXPECT_EQ(f->title(), "Historia zmian statusu \"Mały podatnik\" \\ Popraw");
    // The quarter field's value is the quarter's last month, here 9 for 30 September, while
    // rowForm picks the same entry by position 3.
    EXPECT_EQ(d.value(f, "?L_KWARTAL"), "9");
    EXPECT_EQ(d.value(f, "?L_ROK"), "2015");
    EXPECT_EQ(d.value(f, "?L_MP"), "1");
    d.press(f, "?B_ZAMKNIJ");
    d.waitClosed(f);

    d.choose(w, "?LIST1", 2);
    d.press(w, "?B_USUN");
    EXPECT_TRUE(d.noMessagePending());
    EXPECT_EQ(count("FK_FIRMA_MP"), 1);
    // With the December period gone the current row starts the day after 30 September, not on 1
    // January 2016.
    EXPECT_EQ(lines(w), (QStringList{"do III kwartału 2015 włącznie | mały podatnik",
                                     "od 01-10-2015 włącznie | firma nie będąca małym podatnikiem"}));
    EXPECT_EQ(selected(w), 1);
}

// A period deleted at another workstation while its form was open: the
// change says so and the form stays with what was chosen.
TEST_F(HistoriaMpTest, AChangeOfAPeriodDeletedMeanwhileSaysSo)
{
    period(beta, QDate(2015, 9, 30), 1);
    auto w = historia("0");
    d.choose(w, "?LIST1", 1);
    d.press(w, "?B_POPRAW");
    auto f = d.waitWindow("Up_Historia_MP");
    // The row goes away only after the form has loaded it, so the loss can show up no earlier than
    // the save.
    sql("delete from FK_FIRMA_MP");
    d.type(f, "?L_ROK", "2016");
    d.press(f, "?B_ZAPISZ");
    d.expectMessage("Tego okresu nie ma już w bazie danych");
    d.settle(f);
    EXPECT_TRUE(f->isOpen());
    EXPECT_EQ(d.value(f, "?L_ROK"), "2016");
    // Zero rows show that the refused change did not insert the period anew.
    EXPECT_EQ(count("FK_FIRMA_MP"), 0);
    d.press(f, "?B_ZAMKNIJ");
    d.waitClosed(f);
}

// The company form opened from the company list for another company than
// the working one shows that company's history.
TEST_F(HistoriaMpTest, TheFormsButtonShowsTheHistoryOfTheCompanyInTheForm)
{
    period(beta, QDate(2015, 3, 31), 1);
    period(alfa, QDate(2016, 3, 31), 0);
    // Clearing the value from SetUp makes the button supply the company; otherwise Beta would
    // already be there and the test would prove nothing.
    ID_NOWEJ_FIRMY = 0;
    d.start("Firma", QString::number(rt::thread()));
    auto list = d.waitWindow("Firma");
    d.choose(list, "?LIST", 2);   // Beta
    d.press(list, "?CHANGE");
    auto form = d.waitWindow("Up_Firma");
    // The tick is not saved before the history opens, yet its last row reads "mały podatnik", the
    // same status.
    d.check(form, "?FIR:MP", true);
    ASSERT_FALSE(d.disabled(form, "?B_HISTORIAMP"));
    d.press(form, "?B_HISTORIAMP");
    auto w = d.waitWindow("Historia_MP");
    EXPECT_EQ(lines(w), (QStringList{"do I kwartału 2015 włącznie | mały podatnik", "od 01-04-2015 włącznie | mały podatnik"}));
    d.press(w, "?B_ZAMKNIJ");
    d.waitClosed(w);
    d.press(form, "?CANCEL");
    d.waitClosed(form);
}
