/*
 * Checks the window in which a user sets company, year, period, posting date and currency for the
 * session. Opening it, or choosing another company in it, completes the user's rows in
 * OPCJE_UZYTKOWNIKA; "OK" writes options 7 to 10, the working globals, the status texts and the
 * company's name in the ini file. A test that needs stored settings therefore visits the window
 * once, changes the rows by SQL and opens it again. Years and dates are built from today's date,
 * since the window starts from it.
 */
#include "admin/workplace_fixture.h"

#include <QFile>

namespace {

class UstawienieDatyTest : public WorkplaceTest {
protected:
    void SetUp() override
    {
        WorkplaceTest::SetUp();
        user("ADAM");
        alfa = company("Alfa");
        beta = company("Beta");
        // Alfa gets last year and this year relative to today, so today always falls in the later
        // one. Beta gets no year at all, which the test of changing the company relies on.
        const int y = today.year();
        rokPoprzedni = year(alfa, QString::number(y - 1), QDate(y - 1, 1, 1), QDate(y - 1, 12, 31));
        rokBiezacy = year(alfa, QString::number(y), QDate(y, 1, 1), QDate(y, 12, 31));
        Lista_firm.set({{"Alfa", alfa}, {"Beta", beta}});
        DANE_ID_FIRMY = alfa;
    }
    rt::WindowPtr open()
    {
        thread = d.start("Ustawienie_daty");
        return d.waitWindow("Ustawienie_daty");
    }
    // The flag has to match what the window will do: with it set the question must come and is
    // answered with its first button, without it an unexpected question would keep the thread from
    // ending.
    void ok(const rt::WindowPtr &w, bool dateOutsidePeriod = false)
    {
        d.press(w, "?B_OK");
        if (dateOutsidePeriod)
            d.expectMessage("Domyślna data księgowania znajduje się poza wybranym okresem obrotowym.", 1);
        EXPECT_TRUE(d.waitThreadEnded(thread));
    }
    /** The user's settings exist once the window has been opened in the company. */
    void firstVisit()
    {
        // No question is expected here, because a first opening offers today's date within today's
        // month.
        ok(open());
    }
    QString option(long id, long firma = 0)
    {
        // A `firma` of 0 means Alfa; the test with its own company passes that company's id.
        return value("select nazwa_wartosci from OPCJE_UZYTKOWNIKA where id_firmy = ? and id_uzyt = 'ADAM' and id_opcje = ?",
                     {qlonglong(firma ? firma : alfa), qlonglong(id)}).toString();
    }
    void setOption(long id, const QString &v)
    {
        // This is a plain update, so it changes nothing when the row does not exist yet. Call
        // firstVisit() before it.
        sql("update OPCJE_UZYTKOWNIKA set nazwa_wartosci = ? where id_firmy = ? and id_uzyt = 'ADAM' and id_opcje = ?",
            {v, qlonglong(alfa), qlonglong(id)});
    }
    QDate today = QDate::currentDate();
    long alfa = 0, beta = 0, rokPoprzedni = 0, rokBiezacy = 0;
    int thread = 0;
};

} // namespace

TEST_F(UstawienieDatyTest, FirstVisitCreatesTheUsersSettingsAndOpensOnTheLatestYear)
{
    auto w = open();
    // The expected number is counted from OPCJE itself, taking the options whose czy_sys is 0 or
    // null, so a new option in the base data does not break the test.
    EXPECT_EQ(count("OPCJE_UZYTKOWNIKA", "id_firmy = ? and id_uzyt = 'ADAM'", {qlonglong(alfa)}),
              count("OPCJE", "isnull(czy_sys,0) = 0"));
    EXPECT_EQ(option(12), "pytaj") << "each option with its default";
    EXPECT_EQ(d.value(w, "?Q:NAZWA_FIRMY"), "Alfa");
    EXPECT_EQ(d.column(w, "?KR:NAZWA"), (QStringList{QString::number(today.year()), QString::number(today.year() - 1)}));
    EXPECT_EQ(d.value(w, "?KR:NAZWA"), QString::number(today.year()));
    EXPECT_EQ(d.value(w, "?DOK:NAZWA"), NAZWA_MIESIACA(today.month()));
    EXPECT_EQ(d.value(w, "?DANE_DATA_BIEZACA"), today.toString("dd-MM-yyyy"));
    EXPECT_EQ(d.value(w, "?WAL:SYM_WALUTY"), "PLN");
    ok(w);

    EXPECT_EQ(DANE_LATA_OBROTOWE.get(), rokBiezacy);
    EXPECT_EQ(DANE_POCZATEK_ROKU.get(), coredata::toDayNumber(QDate(today.year(), 1, 1)));
    // A month is stored as its second day; the posting date below stays today's date.
    EXPECT_EQ(DANE_DATA_OKRESU.get(), coredata::toDayNumber(QDate(today.year(), today.month(), 2)));
    EXPECT_EQ(DANE_DATA_KSIEGOWANIA.get(), coredata::today());
    EXPECT_EQ(option(7), QString::number(today.year()));
    EXPECT_EQ(option(8), NAZWA_MIESIACA(today.month()));
    EXPECT_EQ(option(9), "PLN");
    EXPECT_EQ(option(10), QString::number(coredata::today()));
    // The name, not the id, is what the ini file keeps of the company.
    EXPECT_EQ(rt::ini::get(home.filePath("cuinstance/zodivar.ini"), "uzytkownik", "firma"), "Alfa");
    EXPECT_EQ(DANE_NAZWA_FIRMY.get(), "Alfa");
    EXPECT_EQ(DANE_DATA_WYDRUKU.get(), coredata::today()) << "option 73 \"daty systemowej\"";
    EXPECT_EQ(Ramka_aplikacji.status(2), "Użytkownik: ADAM");
    EXPECT_EQ(Ramka_aplikacji.status(3), "Firma: Alfa");
    EXPECT_EQ(Ramka_aplikacji.status(4), "Rok obrotowy: " + QString::number(today.year()));
    EXPECT_EQ(Ramka_aplikacji.status(5), "Okres obrotowy: " + NAZWA_MIESIACA(today.month()));
    EXPECT_EQ(Ramka_aplikacji.status(6), "Data księgowania: " + today.toString("dd-MM-yyyy"));
    EXPECT_EQ(Ramka_aplikacji.status(7), "BD: zordi, Serwer: (lokalna baza danych)");
}

// The company's settings are read under the wait pointer, which gives way to the arrow.
TEST_F(UstawienieDatyTest, ReadingTheCompanysSettingsShowsTheWaitCursor)
{
    const size_t mark = d.cursorMark();
    auto w = open();
    d.settle(w);
    EXPECT_TRUE(d.waited(w->thread(), mark));
    ok(w);
}

TEST_F(UstawienieDatyTest, StoredSettingsComeBackAndTheDisplayNameFollowsOption69)
{
    firstVisit();
    setOption(7, QString::number(today.year() - 1));
    setOption(8, "BZ");
    // Stored in small letters on purpose: the list and DANE_SYMBOL_WALUTY must both come out as
    // "EUR".
    setOption(9, "eur");
    setOption(69, "Tak");
    auto w = open();
    EXPECT_EQ(d.value(w, "?KR:NAZWA"), QString::number(today.year() - 1));
    EXPECT_EQ(d.value(w, "?DOK:NAZWA"), "BZ");
    EXPECT_EQ(d.value(w, "?WAL:SYM_WALUTY"), "EUR");
    EXPECT_EQ(DANE_SYMBOL_WALUTY.get(), "EUR");
    // The stored year is last year, so today's posting date lies outside it and the question is
    // bound to come.
    ok(w, true);
    // The period "BZ" has a code of its own, day 28 of the year's last month, which keeps it apart
    // from December's day 2.
    EXPECT_EQ(DANE_DATA_OKRESU.get(), coredata::toDayNumber(QDate(today.year() - 1, 12, 28)));
    EXPECT_EQ(DANE_NAZWA_FIRMY.get(), "Alfa spółka z ograniczoną odpowiedzialnością");

    // "BO" has no row of its own: the first period is shown and stored
    setOption(8, "BO");
    w = open();
    EXPECT_EQ(d.value(w, "?DOK:NAZWA"), "Styczeń");
    ok(w, true);
    EXPECT_EQ(option(8), "Styczeń");
}

// A stored year that names no year of the company (removed or renamed since)
// takes nothing of its stored period or currency: the window opens on the
// latest year, in the posting date's month, in złoty.
TEST_F(UstawienieDatyTest, AStoredYearOfNoYearOpensOnTheLatestYear)
{
    firstVisit();
    // No year of Alfa has this name. Options 8 and 9 are given values that would be valid by
    // themselves, to show that they are passed over along with the year.
    setOption(7, "1999");
    setOption(8, "BZ");
    setOption(9, "EUR");
    auto w = open();
    EXPECT_EQ(d.value(w, "?KR:NAZWA"), QString::number(today.year()));
    EXPECT_EQ(d.value(w, "?DOK:NAZWA"), NAZWA_MIESIACA(today.month()));
    EXPECT_EQ(d.value(w, "?WAL:SYM_WALUTY"), "PLN");
    d.choose(w, "?KR:NAZWA", QString::number(today.year() - 1));
    EXPECT_EQ(d.column(w, "?DOK:NAZWA").first(), "Styczeń") << "the periods of the year chosen";
    // The year's limits are already in the globals while the window is still open, before "OK" is
    // pressed.
    EXPECT_EQ(DANE_POCZATEK_ROKU.get(), coredata::toDayNumber(QDate(today.year() - 1, 1, 1)));
    EXPECT_EQ(DANE_KONIEC_ROKU.get(), coredata::toDayNumber(QDate(today.year() - 1, 12, 31)));
    ok(w, true);
    EXPECT_EQ(DANE_LATA_OBROTOWE.get(), rokPoprzedni);
    EXPECT_EQ(option(7), QString::number(today.year() - 1));
    // The "EUR" left in the option is overwritten by the currency the window fell back to.
    EXPECT_EQ(option(9), "PLN");
}

TEST_F(UstawienieDatyTest, AYearOverTwoCalendarYearsKeepsItsPeriodNames)
{
    const long gamma = company("Gamma");
    // The year runs from October 2023 to September 2024, so a month's name alone would not tell
    // its calendar year; the labels put the year and two spaces before it.
    year(gamma, "2023/2024", QDate(2023, 10, 1), QDate(2024, 9, 30));
    Lista_firm.set({{"Gamma", gamma}});
    DANE_ID_FIRMY = gamma;
    ok(open(), true);
    // Written directly because setOption() changes Alfa's rows only. The two spaces belong to the
    // stored name and have to match the list's text.
    sql("update OPCJE_UZYTKOWNIKA set nazwa_wartosci = '2024  Luty' where id_firmy = ? and id_opcje = 8", {qlonglong(gamma)});
    auto w = open();
    EXPECT_EQ(d.column(w, "?DOK:NAZWA").first(), "2023  Październik");
    EXPECT_EQ(d.value(w, "?DOK:NAZWA"), "2024  Luty");
    ok(w, true);
    // The year in the label decides: "2024  Luty" gives 2 February 2024, although the fiscal year
    // begins in 2023.
    EXPECT_EQ(DANE_DATA_OKRESU.get(), coredata::toDayNumber(QDate(2024, 2, 2)));
    EXPECT_EQ(option(8, gamma), "2024  Luty");
}

TEST_F(UstawienieDatyTest, PostingDateFromTheSystemFollowsThePeriod)
{
    firstVisit();
    // Written in capitals here and in small letters in a later test; both must lock the date field
    // and its button.
    setOption(12, "Z SYSTEMU");
    auto w = open();
    EXPECT_TRUE(d.disabled(w, "?DANE_DATA_BIEZACA"));
    EXPECT_TRUE(d.disabled(w, "?B_DANE_DATA_BIEZACA"));
    // March, or April when today is in March, so the chosen month differs from the current one on
    // any day the test runs.
    const int other = today.month() == 3 ? 4 : 3;
    d.choose(w, "?DOK:NAZWA", NAZWA_MIESIACA(other));
    // The first of the month plus a month less a day: for March that is 1 April less one day, 31
    // March.
    const QDate last = QDate(today.year(), other, 1).addMonths(1).addDays(-1);
    EXPECT_EQ(d.value(w, "?DANE_DATA_BIEZACA"), last.toString("dd-MM-yyyy"));
    d.choose(w, "?DOK:NAZWA", "BZ");
    EXPECT_EQ(d.value(w, "?DANE_DATA_BIEZACA"), QDate(today.year(), 12, 31).toString("dd-MM-yyyy"));
    // No question is expected: the date has moved along with the period, and 31 December counts as
    // inside "BZ".
    ok(w);
    EXPECT_EQ(DANE_DATA_BIEZACA.get(), coredata::toDayNumber(QDate(today.year(), 12, 31)));
}

TEST_F(UstawienieDatyTest, APostingDateOutsideThePeriodIsAskedForOrRefusedByOption222)
{
    firstVisit();
    auto w = open();
    const int other = today.month() == 3 ? 4 : 3;
    d.choose(w, "?DOK:NAZWA", NAZWA_MIESIACA(other));
    const QString text = "Domyślna data księgowania znajduje się poza wybranym okresem obrotowym.";

    // Pressed directly and not through ok(), because the buttons of the question are compared and
    // it is answered with the second one.
    d.press(w, "?B_OK");
    auto box = d.waitMessage();
    EXPECT_EQ(box.request.text, text);
    EXPECT_EQ(box.request.buttons, (QStringList{"&OK", "&Anuluj"}));
    d.answer(box, "&Anuluj");
    d.settle(w);
    EXPECT_TRUE(w->isOpen());

    // The row is added while the window is open, so the refusal below shows that option 222 is
    // looked up at "OK" and not kept from the opening.
    sql("insert into OPCJE_SYSTEMOWE (id_firmy, id_lata_obrot, id_opcje, nazwa_wartosci) values (?, ?, 222, 'blokuj')",
        {qlonglong(alfa), qlonglong(rokBiezacy)});
    d.press(w, "?B_OK");
    box = d.expectMessage(text);
    EXPECT_EQ(box.request.buttons, QStringList{"&OK"});
    d.settle(w);
    EXPECT_TRUE(w->isOpen()) << "\"blokuj\" refuses";

    // Esc and the close box leave it open; a date in the period passes
    d.key(w, rt::Key::Esc);
    d.post(w, rt::Event::CloseWindow);
    EXPECT_TRUE(w->isOpen());
    // Day 15 lies in whichever month was chosen, so the same "OK" now passes without a message
    // under "blokuj".
    d.type(w, "?DANE_DATA_BIEZACA", QDate(today.year(), other, 15).toString("dd-MM-yyyy"));
    ok(w);
    EXPECT_EQ(DANE_DATA_BIEZACA.get(), coredata::toDayNumber(QDate(today.year(), other, 15)));
}

TEST_F(UstawienieDatyTest, ChoosingAnotherCompanyReloadsItsSettings)
{
    firstVisit();
    auto w = open();
    d.choose(w, "?Q:NAZWA_FIRMY", "Beta");
    // The company changes in the globals and its options are created as soon as it is chosen,
    // without waiting for "OK".
    EXPECT_EQ(DANE_ID_FIRMY.get(), beta);
    EXPECT_TRUE(d.disabled(w, "?KR:NAZWA")) << "Beta has no fiscal year";
    EXPECT_TRUE(d.disabled(w, "?DOK:NAZWA"));
    EXPECT_EQ(count("OPCJE_UZYTKOWNIKA", "id_firmy = ? and id_uzyt = 'ADAM'", {qlonglong(beta)}),
              count("OPCJE", "isnull(czy_sys,0) = 0"));
    ok(w);
    // With no year to choose, "OK" still closes the window and leaves year and period at 0.
    EXPECT_EQ(DANE_LATA_OBROTOWE.get(), 0);
    EXPECT_EQ(DANE_DATA_OKRESU.get(), 0);
    EXPECT_EQ(rt::ini::get(home.filePath("cuinstance/zodivar.ini"), "uzytkownik", "firma"), "Beta");
}

TEST_F(UstawienieDatyTest, EmergencyModeLoadsNothing)
{
    TRYB_AWARYJNY = 1;
    auto w = open();
    EXPECT_TRUE(d.disabled(w, "?GR_RESZTA"));
    ok(w);
    // Counted for all companies and users, and after "OK" as well: neither opening nor saving may
    // create a row in this mode.
    EXPECT_EQ(count("OPCJE_UZYTKOWNIKA"), 0);
}

// A first visit cut short left some of the user's settings: the next
// opening completes whatever is missing, each with its default.
TEST_F(UstawienieDatyTest, MissingSettingsAreCompletedWheneverTheWindowOpens)
{
    firstVisit();
    const long all = count("OPCJE_UZYTKOWNIKA", "id_firmy = ? and id_uzyt = 'ADAM'", {qlonglong(alfa)});
    setOption(69, "tak");
    // Two rows stay: option 7 with the year just saved and option 69 with a value set by hand. The
    // assertion below stops the test if the delete left anything else, for the later counts would
    // then prove nothing.
    sql("delete from OPCJE_UZYTKOWNIKA where id_firmy = ? and id_uzyt = 'ADAM' and id_opcje not in (7, 69)", {qlonglong(alfa)});
    ASSERT_EQ(count("OPCJE_UZYTKOWNIKA", "id_firmy = ? and id_uzyt = 'ADAM'", {qlonglong(alfa)}), 2);

    // This is in fact a second opening and save; the helper is used for its open-and-confirm
    // steps.
    firstVisit();
    EXPECT_EQ(count("OPCJE_UZYTKOWNIKA", "id_firmy = ? and id_uzyt = 'ADAM'", {qlonglong(alfa)}), all);
    EXPECT_EQ(option(12), "pytaj");
    EXPECT_EQ(option(69), "tak") << "what was there stays";
    EXPECT_EQ(option(8), NAZWA_MIESIACA(today.month())) << "the save writes the completed rows";
}

// The window goes by the options the user has and, for those just made, by
// their defaults, in one opening.
TEST_F(UstawienieDatyTest, TheWindowGoesByTheOptionsKeptAndTheOnesJustMade)
{
    firstVisit();
    const long all = count("OPCJE_UZYTKOWNIKA", "id_firmy = ? and id_uzyt = 'ADAM'", {qlonglong(alfa)});
    setOption(12, "z systemu");
    setOption(69, "tak");
    // Options 12 and 69 stay with values set by the test and the others go, so kept and newly made
    // options have to work side by side in the next opening.
    sql("delete from OPCJE_UZYTKOWNIKA where id_firmy = ? and id_uzyt = 'ADAM' and id_opcje not in (12, 69)", {qlonglong(alfa)});

    auto w = open();
    EXPECT_EQ(count("OPCJE_UZYTKOWNIKA", "id_firmy = ? and id_uzyt = 'ADAM'", {qlonglong(alfa)}), all);
    EXPECT_TRUE(d.disabled(w, "?DANE_DATA_BIEZACA")) << "option 12 kept";
    EXPECT_EQ(d.value(w, "?KR:NAZWA"), QString::number(today.year())) << "option 7 made empty";
    ok(w);
    EXPECT_EQ(DANE_NAZWA_FIRMY.get(), "Alfa spółka z ograniczoną odpowiedzialnością") << "option 69 kept";
    EXPECT_EQ(DANE_DATA_WYDRUKU.get(), coredata::today()) << "option 73 made with its default";
    EXPECT_EQ(option(7), QString::number(today.year()));
}

// The four settings of a save go together: a refused one leaves all four
// as they were, and the user is told.
TEST_F(UstawienieDatyTest, ARefusedSaveWritesNoneOfTheFourSettings)
{
    firstVisit();
    const QString year = option(7), period = option(8), date = option(10);
    // The trigger stops the update of option 8 alone and lets the others through. Without one
    // transaction around the four, the new year could remain in option 7 beside the old period.
    sql("create trigger okres_odrzucony before update on OPCJE_UZYTKOWNIKA when new.id_opcje = 8 "
        "begin select raise(abort, 'database or disk is full'); end");
    auto w = open();
    // A year other than the stored one is chosen, so that a write left behind would be seen in
    // option 7.
    d.choose(w, "?KR:NAZWA", QString::number(today.year() - 1));
    d.press(w, "?B_OK");
    d.expectMessage("Domyślna data księgowania znajduje się poza wybranym okresem obrotowym.", 1);
    d.expectMessage("database or disk is full");
    // The failed save still ends the window; the message is what the user gets.
    EXPECT_TRUE(d.waitThreadEnded(thread));
    EXPECT_EQ(option(7), year);
    EXPECT_EQ(option(8), period);
    EXPECT_EQ(option(10), date);
}

// A posting date that is no date is refused where it is typed and at "OK";
// nothing of the settings is written while it stands.
TEST_F(UstawienieDatyTest, APostingDateThatIsNoDateIsRefusedWhereItIsTyped)
{
    firstVisit();
    const QString stored = option(10);
    auto w = open();
    const QString y = QString::number(today.year());
    // a paste is repeated only by its start
    const QString paste = QString(10000, QLatin1Char('7'));
    // `typed` goes into the field and `told` is what the message repeats. They differ only for the
    // paste, where 10000 sevens are told as 20 and an ellipsis.
    struct Case {
        QString typed, told;
    };
    for (const Case &c : {Case{"31-02-" + y, "31-02-" + y}, Case{"31-11-" + y, "31-11-" + y}, Case{"32-01-" + y, "32-01-" + y},
                          Case{"15-13-" + y, "15-13-" + y}, Case{"00-01-" + y, "00-01-" + y}, Case{"jutro", "jutro"},
                          Case{paste, QString(20, QLatin1Char('7')) + QStringLiteral("…")}}) {
        const QString &typed = c.typed;
        SCOPED_TRACE(typed.left(30).toStdString());
        const QString blad = QStringLiteral("\"%1\" nie jest poprawną datą. Podaj istniejącą datę w postaci dd-mm-rrrr.").arg(c.told);
        d.type(w, "?DANE_DATA_BIEZACA", typed);
        EXPECT_EQ(d.expectMessage(blad).request.text, blad);
        d.settle(w);
        // The shortening is for the message alone; the field keeps the whole text, all 10000
        // characters of the paste included.
        EXPECT_EQ(d.value(w, "?DANE_DATA_BIEZACA"), typed) << "not the old date in its place";
        EXPECT_EQ(w->focus(), w->ctl("?DANE_DATA_BIEZACA"));
        d.press(w, "?B_OK");
        d.expectMessage(blad);
        d.settle(w);
        EXPECT_TRUE(w->isOpen());
        EXPECT_EQ(option(10), stored);
    }
    d.type(w, "?DANE_DATA_BIEZACA", today.toString("dd-MM-yyyy"));
    ok(w);
    EXPECT_EQ(DANE_DATA_BIEZACA.get(), coredata::toDayNumber(today));
}

// The test asks for one hint only, since "OK" is the sole way to leave: Esc and the close box
// leave the window open.
TEST_F(UstawienieDatyTest, TheOneWayOutNamesItsKeyAboveIt)
{
    auto w = open();
    EXPECT_EQ(hintBefore(w, "?B_OK"), "F10");
    ok(w);
}
