/*
 * Checks the window for quickly changing the working year, period, posting date and currency. The
 * fixture fills the working globals and parameters 7 to 10 with a May 2024 context; a test then
 * opens the window on its own thread, works the fields and compares globals, parameters and the
 * frame's status texts. Leaving by ?B_OK stores the choice, leaving by ?BUTTON3 drops it. Saved
 * values are compared after the window's thread has ended, so that the save is complete by then.
 */
#include "admin/workplace_fixture.h"

namespace {

class SzybkaZmianaTest : public WorkplaceTest {
protected:
    void SetUp() override
    {
        WorkplaceTest::SetUp();
        user("ADAM");
        alfa = company("Alfa");
        rok2023 = year(alfa, "2023", QDate(2023, 1, 1), QDate(2023, 12, 31));
        rok2024 = year(alfa, "2024", QDate(2024, 1, 1), QDate(2024, 12, 31));
        // 2024 is closed through March and carries status '2', while 2023 stays as it was created.
        // The colouring test takes its three closed months from this date.
        sql("update LATA_OBROTOWE set zamkniety_okres = ?, status = '2' where id_lata_obrot = ?",
            {qlonglong(coredata::toDayNumber(QDate(2024, 3, 2))), qlonglong(rok2024)});
        DANE_ID_FIRMY = alfa;
        // Parameters 7 to 10 hold the year's name, the period's name, the currency and the posting
        // date. "Maj" here and 2 May in DANE_DATA_OKRESU below name the same period, so keep them
        // in step.
        PUTPARAMETRU(7, "2024");
        PUTPARAMETRU(8, "Maj");
        PUTPARAMETRU(9, "PLN");
        PUTPARAMETRU(10, "0");
        DANE_LATA_OBROTOWE = rok2024;
        DANE_LATA_OBROT_NAZWA = "2024";
        DANE_POCZATEK_ROKU = coredata::toDayNumber(QDate(2024, 1, 1));
        DANE_KONIEC_ROKU = coredata::toDayNumber(QDate(2024, 12, 31));
        DANE_DATA_OKRESU = coredata::toDayNumber(QDate(2024, 5, 2));
        DANE_DATA_BIEZACA = coredata::toDayNumber(QDate(2024, 5, 10));
        DANE_AKTYWNA_WALUTA = "PLN";
    }
    // A second call overwrites `thread`, so a test that reopens the window first waits for the
    // earlier thread to end.
    rt::WindowPtr open()
    {
        thread = d.start("Szybka_zmiana_parametrow");
        return d.waitWindow("Szybka_zmiana_parametrow");
    }
    long alfa = 0, rok2023 = 0, rok2024 = 0;
    int thread = 0;
};

} // namespace

TEST_F(SzybkaZmianaTest, ClosedMonthsAndTheApprovedYearAreColoured)
{
    auto w = open();
    EXPECT_EQ(d.column(w, "?KR:NAZWA"), (QStringList{"", "2024", "2023"}));
    EXPECT_EQ(d.value(w, "?KR:NAZWA"), "2024");
    EXPECT_EQ(d.value(w, "?OKO:N"), "Maj");
    const auto rows = d.rows(w, "?OKO:N");
    ASSERT_EQ(rows.size(), 13u);
    const long closed = rt::rgb(0, 128, 128), closedSelected = rt::rgb(214, 254, 243), own = -1;
    // Rows 0 to 2 are January to March, covered by the stored 2 March; row 12 comes after the
    // twelve months and is coloured too, though that date does not reach it. April to December
    // must show -1, no colour of their own.
    for (int i = 0; i < 13; ++i) {
        const bool shut = i < 3 || i == 12;
        EXPECT_EQ(rows[i].look.text, shut ? closed : own) << rows[i].cells.value(0).toStdString();
        EXPECT_EQ(rows[i].look.selectedText, shut ? closedSelected : own);
        EXPECT_EQ(rows[i].look.background, own);
        EXPECT_EQ(rows[i].cells.size(), 1);
    }
    d.press(w, "?BUTTON3");
    d.waitThreadEnded(thread);
}

TEST_F(SzybkaZmianaTest, RefusedWhileAnotherToolWindowIsOpen)
{
    // A made-up thread entry is enough to count as another open window; it is taken out again
    // before Esc, so nothing of it outlasts the test.
    rt::DANE_WATKI().add(99, 0);
    auto w = open();
    d.press(w, "?B_OK");
    auto box = d.expectMessage("W celu wykonania tej operacji, konieczne jest zamknięcie wszystkich innych okien aplikacji.");
    EXPECT_EQ(box.request.caption, "KV-Zordi: Informacja");
    d.settle(w);
    EXPECT_TRUE(w->isOpen());
    rt::DANE_WATKI().clear();
    d.key(w, rt::Key::Esc);
    d.waitThreadEnded(thread);
}

// Opening and saving show the wait pointer and give the arrow back.
TEST_F(SzybkaZmianaTest, OpeningAndSavingShowTheWaitCursor)
{
    // The mark is taken before the start because the wait pointer may already have come and gone
    // when the window is returned.
    size_t mark = d.cursorMark();
    auto w = open();
    d.settle(w);
    EXPECT_TRUE(d.waited(w->thread(), mark)) << "opening";
    d.choose(w, "?KR:NAZWA", "2023");
    d.choose(w, "?OKO:N", "Luty");
    d.type(w, "?DATA_K", "14-02-2023");
    d.settle(w);
    // A fresh mark keeps the pointer shown at opening from passing as the one of the save.
    mark = d.cursorMark();
    d.press(w, "?B_OK");
    d.waitThreadEnded(thread);
    EXPECT_TRUE(d.waited(thread, mark)) << "saving";
    EXPECT_EQ(GETPARAMETRU(7), "2023");
}

TEST_F(SzybkaZmianaTest, CancelLeavesEverythingAndSaveWritesTheChoice)
{
    // Emptied so that the check after the cancel can tell an untouched status text from one
    // written by the window.
    Ramka_aplikacji.setStatus(4, "");
    auto w = open();
    d.choose(w, "?KR:NAZWA", "2023");
    d.choose(w, "?OKO:N", "Luty");
    d.type(w, "?DATA_K", "14-02-2023");
    d.choose(w, "?WAL:SYM_WALUTY", "EUR");
    d.press(w, "?BUTTON3");
    d.waitThreadEnded(thread);
    EXPECT_EQ(DANE_LATA_OBROTOWE.get(), rok2024);
    EXPECT_EQ(DANE_DATA_BIEZACA.get(), coredata::toDayNumber(QDate(2024, 5, 10)));
    EXPECT_EQ(DANE_AKTYWNA_WALUTA.get(), "PLN");
    EXPECT_EQ(GETPARAMETRU(7), "2024");
    EXPECT_EQ(Ramka_aplikacji.status(4), "");

    w = open();
    d.choose(w, "?KR:NAZWA", "2023");
    d.choose(w, "?OKO:N", "Luty");
    d.type(w, "?DATA_K", "14-02-2023");
    d.choose(w, "?WAL:SYM_WALUTY", "EUR");
    d.press(w, "?B_OK");
    d.waitThreadEnded(thread);
    EXPECT_EQ(DANE_LATA_OBROTOWE.get(), rok2023);
    EXPECT_EQ(DANE_LATA_OBROT_NAZWA.get(), "2023");
    EXPECT_EQ(DANE_KONIEC_ROKU.get(), coredata::toDayNumber(QDate(2023, 12, 31)));
    // A month's code is its second day, so "Luty" of 2023 gives 2 February, whatever day was typed
    // as the posting date.
    EXPECT_EQ(DANE_DATA_OKRESU.get(), coredata::toDayNumber(QDate(2023, 2, 2)));
    EXPECT_EQ(DANE_DATA_KSIEGOWANIA.get(), coredata::toDayNumber(QDate(2023, 2, 14)));
    EXPECT_EQ(DANE_AKTYWNA_WALUTA.get(), "EUR");
    EXPECT_EQ(GETPARAMETRU(7), "2023");
    EXPECT_EQ(GETPARAMETRU(8), "Luty");
    EXPECT_EQ(GETPARAMETRU(9), "EUR");
    // The parameter keeps the date as a day number in text form; dd-mm-yyyy appears only in the
    // status text.
    EXPECT_EQ(GETPARAMETRU(10), QString::number(coredata::toDayNumber(QDate(2023, 2, 14))));
    EXPECT_EQ(Ramka_aplikacji.status(4), "Rok obrotowy: 2023");
    EXPECT_EQ(Ramka_aplikacji.status(5), "Okres obrotowy: Luty");
    EXPECT_EQ(Ramka_aplikacji.status(6), "Data księgowania: 14-02-2023");
}

TEST_F(SzybkaZmianaTest, TheEmptyYearRowClearsTheWorkingYear)
{
    auto w = open();
    // Rows count from 1, and the first one is the year without a name. With it chosen there are no
    // periods to pick, yet "OK" is accepted and stores zeros and empty names.
    d.choose(w, "?KR:NAZWA", 1);
    EXPECT_TRUE(d.rows(w, "?OKO:N").empty());
    d.press(w, "?B_OK");
    d.waitThreadEnded(thread);
    EXPECT_EQ(DANE_LATA_OBROTOWE.get(), 0);
    EXPECT_EQ(DANE_LATA_OBROT_NAZWA.get(), "");
    EXPECT_EQ(DANE_POCZATEK_ROKU.get(), 0);
    EXPECT_EQ(DANE_DATA_OKRESU.get(), 0);
    EXPECT_EQ(GETPARAMETRU(8), "");
}

// A posting date that is no date is refused where it is typed and at "OK";
// the window never puts the old date back in its place unasked.
TEST_F(SzybkaZmianaTest, APostingDateThatIsNoDateIsRefusedWhereItIsTyped)
{
    auto w = open();
    // 2024 is a leap year, so 30-02 fails by one day and not by two; June has 30 days, and the
    // last entry has no digits at all.
    for (const char *text : {"31-02-2024", "30-02-2024", "31-06-2024", "32-05-2024", "10-13-2024", "00-05-2024", "dziesiąty"}) {
        SCOPED_TRACE(text);
        const QString typed = QString::fromUtf8(text);
        const QString blad = QStringLiteral("\"%1\" nie jest poprawną datą. Podaj istniejącą datę w postaci dd-mm-rrrr.").arg(typed);
        d.type(w, "?DATA_K", typed);
        d.expectMessage(blad);
        d.settle(w);
        EXPECT_EQ(d.value(w, "?DATA_K"), typed);
        EXPECT_EQ(w->focus(), w->ctl("?DATA_K"));
        // "OK" checks the text again by itself and gives the same message a second time, so the
        // refusal cannot be passed by ignoring the first one.
        d.press(w, "?B_OK");
        d.expectMessage(blad);
        d.settle(w);
        EXPECT_TRUE(w->isOpen());
    }
    EXPECT_EQ(DANE_DATA_BIEZACA.get(), coredata::toDayNumber(QDate(2024, 5, 10)));
    d.type(w, "?DATA_K", "29-05-2024");
    d.press(w, "?B_OK");
    d.waitThreadEnded(thread);
    EXPECT_EQ(DANE_DATA_BIEZACA.get(), coredata::toDayNumber(QDate(2024, 5, 29)));
}

TEST_F(SzybkaZmianaTest, BothButtonsNameTheirKeysAboveThem)
{
    auto w = open();
    EXPECT_EQ(hintBefore(w, "?B_OK"), "F10");
    EXPECT_EQ(hintBefore(w, "?BUTTON3"), "Esc");
    d.press(w, "?BUTTON3");
    EXPECT_TRUE(d.waitThreadEnded(thread));
}
