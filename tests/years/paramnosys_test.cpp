/*
 * Drives the window of a user's own options from opening to closing and checks the list, the
 * editors and the three places a save reaches: the rows of OPCJE_UZYTKOWNIKA, the working globals
 * and the frame's status texts. The fixture gives ADAM the same rows in two companies, so a test
 * can tell a value saved for one company from one saved for both. Tests open the window on its own
 * thread, edit through the helpers, press a button, answer the expected messages in order and let
 * the window settle before they read the database. The last test needs no window and checks how
 * account numbers are joined into a text.
 */
#include "admin/workplace_fixture.h"

#include <years/zbior_opcji.h>

#include "runtime/filedialog.h"
#include "runtime/window.h"

namespace {

// Dates are stored and compared as day numbers; this makes one from a calendar date.
long day(int y, int m, int d) { return coredata::toDayNumber(QDate(y, m, d)); }

class ParamNoSysTest : public WorkplaceTest {
protected:
    void SetUp() override
    {
        WorkplaceTest::SetUp();
        user("ADAM");
        alfa = company("Alfa");
        beta = company("Beta");
        rok = year(alfa, "2024", QDate(2024, 1, 1), QDate(2024, 12, 31));
        // Beta's year id is not kept: rok is Alfa's, the company the tests work in.
        year(beta, "2024", QDate(2024, 1, 1), QDate(2024, 12, 31));
        for (long firma : {alfa, beta})
            ustawienia(firma);
        // The working globals are set to agree with the rows written above: year 2024, period May,
        // posting date 10 May. The period date is the second day of its month, so May 2024 is
        // 02-05-2024.
        DANE_ID_FIRMY = alfa;
        DANE_LATA_OBROTOWE = rok;
        DANE_LATA_OBROT_NAZWA = "2024";
        DANE_POCZATEK_ROKU = day(2024, 1, 1);
        DANE_KONIEC_ROKU = day(2024, 12, 31);
        DANE_DATA_OKRESU = day(2024, 5, 2);
        DANE_DATA_BIEZACA = day(2024, 5, 10);
        DANE_AKTYWNA_WALUTA = "PLN";
    }
    void ustawienia(long firma)
    {
        // Option 10 holds its date as a day number in text form. Option 69 is written "TaK" on
        // purpose, so that the status texts prove its case does not matter. Option 60 has no row
        // here; the test that needs one adds it.
        const std::pair<int, QString> values[] = {
            {7, "2024"}, {8, "Maj"}, {9, "PLN"}, {10, QString::number(day(2024, 5, 10))}, {11, ""},
            {12, "pytaj"}, {13, "pytaj"}, {65, "TAK"}, {69, "TaK"}, {76, "x"}};
        for (const auto &[option, value] : values)
            sql("insert into OPCJE_UZYTKOWNIKA (id_firmy, id_opcje, id_uzyt, nazwa_wartosci) values (?, ?, 'ADAM', ?)",
                {qlonglong(firma), option, value});
    }
    // The window gets this thread's number as its caller, and its own thread is kept so that a
    // test can wait for it to end. It waits for a window, so it does not suit a start that opens
    // none.
    rt::WindowPtr open()
    {
        thread = d.start("ParamNoSys", "0", QString::number(rt::thread()));
        return d.waitWindow("ParamNoSys");
    }
    // "<brak>" stands for a missing row, which an empty stored value must not be mistaken for.
    QString stored(long firma, int option)
    {
        const QVariant v = value("select nazwa_wartosci from OPCJE_UZYTKOWNIKA where id_firmy = ? and id_uzyt = 'ADAM' and id_opcje = ?",
                                 {qlonglong(firma), option});
        return v.isValid() ? v.toString() : QStringLiteral("<brak>");
    }
    // Rows count from 1, and 0 means the name is not listed, since indexOf then gives -1.
    int rowOf(const rt::WindowPtr &w, const QString &name)
    {
        return int(d.column(w, "?LIST2").indexOf(name)) + 1;
    }
    QString shown(const rt::WindowPtr &w, const QString &name)
    {
        const auto rows = d.rows(w, "?LIST2");
        const int r = rowOf(w, name);
        // The row number counts from 1 and the vector from 0, hence the minus one; cell 1 is the
        // value beside the name.
        return r ? rows[size_t(r - 1)].cells.value(1) : QStringLiteral("<brak>");
    }
    // Does not check that an editor appeared, because a locked option is tried through it too and
    // must open none.
    void edit(const rt::WindowPtr &w, const QString &name)
    {
        ASSERT_GT(rowOf(w, name), 0) << name.toStdString();
        d.choose(w, "?LIST2", name);
        d.press(w, "?LIST2");
    }
    void choose(const rt::WindowPtr &w, const QString &name, const QString &value)
    {
        edit(w, name);
        // Stops a choice from being sent to a drop list that is not there. The ASSERT ends this
        // helper only, not the test that called it.
        ASSERT_FALSE(d.hidden(w, "?DPK:NAZWA"));
        d.choose(w, "?DPK:NAZWA", value);
    }
    /** Closes the window; with unsaved changes the question is answered "Nie". */
    void closeWithout(const rt::WindowPtr &w, bool changed)
    {
        d.press(w, "?B_ANULUJ");
        // The flag must match the window's state: with unsaved edits the question has to be
        // answered before the thread can end, and without them no question comes to wait for.
        if (changed)
            d.expectMessage("Czy chcesz zapisać zmiany?", 2);
        EXPECT_TRUE(d.waitThreadEnded(thread));
    }
    long alfa = 0, beta = 0, rok = 0;
    int thread = 0;
};

TEST_F(ParamNoSysTest, TheListShowsTheUsersOptionsWithTheirValues)
{
    auto w = open();
    const QStringList names = d.column(w, "?LIST2");
    EXPECT_TRUE(names.contains("Waluta aktywna"));
    EXPECT_TRUE(names.contains("Automatyczne uzupełnianie kontrahenta"));
    // The budget classification in this list is missing only because the budget flag is not set;
    // the next test sets it and finds the option.
    for (const char *never : {"Ustawienie wewnętrzne 76", "Ustawienie wewnętrzne 78",
                              "Margines szerokości okien zmaksymalizowanych", "Klasyfikacja budżetowa w dokumentach",
                              "Numeracja dokumentów według"})
        EXPECT_FALSE(names.contains(never)) << never;
    // The row holds a day number; the list shows it as day-month-year.
    EXPECT_EQ(shown(w, "Data księgowania"), "10-05-2024");
    EXPECT_EQ(shown(w, "Waluta aktywna"), "PLN");
    // an option without a stored row is listed empty
    EXPECT_EQ(shown(w, "Tapeta"), "");
    EXPECT_TRUE(d.hidden(w, "?B_KOPIUJ"));
    EXPECT_TRUE(d.hidden(w, "?B_HISTORIA"));
    // Nothing has been edited yet, so there is nothing to apply.
    EXPECT_TRUE(d.disabled(w, "?B_ZASTOSUJ"));

    // a search text is matched as it is typed, its wildcards included
    d.type(w, "?SZUKAJ", "%");
    EXPECT_TRUE(d.rows(w, "?LIST2").empty());
    d.type(w, "?SZUKAJ", "Waluta");
    EXPECT_EQ(d.column(w, "?LIST2"), (QStringList{"Waluta aktywna"}));
    // a topic clears the search
    d.choose(w, "?LIST1", "Konfiguracja wyświetlania");
    EXPECT_EQ(d.value(w, "?SZUKAJ"), "");
    EXPECT_TRUE(d.column(w, "?LIST2").contains("Wygląd menu"));
    EXPECT_FALSE(d.column(w, "?LIST2").contains("Waluta aktywna"));
    closeWithout(w, false);
}

TEST_F(ParamNoSysTest, BudgetUnitsListTheirOptions)
{
    // Set before the window opens, because the list is checked as soon as it stands.
    DANE_CZY_WERSJA_BUDZET = 1;
    auto w = open();
    EXPECT_TRUE(d.column(w, "?LIST2").contains("Klasyfikacja budżetowa w dokumentach"));
    closeWithout(w, false);
}

TEST_F(ParamNoSysTest, ACompanyOptionIsSavedHereAndAUserOptionEverywhere)
{
    auto w = open();
    choose(w, "Waluta aktywna", "EUR");
    choose(w, "Automatyczne uzupełnianie kontrahenta", "NIE");
    EXPECT_EQ(shown(w, "Waluta aktywna"), "EUR");
    EXPECT_FALSE(d.disabled(w, "?B_ZASTOSUJ"));
    d.press(w, "?B_ZASTOSUJ");
    d.settle(w);
    EXPECT_TRUE(d.disabled(w, "?B_ZASTOSUJ"));
    // Option 9 belongs to a company, so Beta keeps "PLN". Option 65 belongs to the user, and the
    // same save changes it in both companies.
    EXPECT_EQ(stored(alfa, 9), "EUR");
    EXPECT_EQ(stored(beta, 9), "PLN");
    EXPECT_EQ(stored(alfa, 65), "NIE");
    EXPECT_EQ(stored(beta, 65), "NIE");

    // The save also renews the working globals. The currency follows the edit, while the year and
    // the posting date, which were not edited, must come out as they were.
    EXPECT_EQ(DANE_AKTYWNA_WALUTA.get(), "EUR");
    EXPECT_EQ(DANE_LATA_OBROTOWE.get(), rok);
    EXPECT_EQ(DANE_DATA_BIEZACA.get(), day(2024, 5, 10));
    EXPECT_EQ(DANE_DATA_WYDRUKU.get(), day(2024, 5, 10));
    // option 69 "tak" in any case: the full name, no blank after the colons
    EXPECT_EQ(Ramka_aplikacji.status(3), "Firma: Alfa spółka z ograniczoną odpowiedzialnością");
    EXPECT_EQ(Ramka_aplikacji.status(4), "Rok obrotowy: 2024");
    EXPECT_EQ(Ramka_aplikacji.status(5), "Okres obrotowy: Maj 2024");
    EXPECT_EQ(Ramka_aplikacji.status(6), "Data księgowania: 10-05-2024");

    // nothing unsaved: no question
    d.press(w, "?B_ANULUJ");
    d.waitThreadEnded(thread);
    EXPECT_TRUE(waitForChild());
}

TEST_F(ParamNoSysTest, PostingDateFromTheSystemIsGreyAndLocked)
{
    auto w = open();
    choose(w, "Ustalanie daty księgowania", "z systemu");
    // The row number is used again after the next change, which works because the edits here do
    // not reorder the list.
    const int r = rowOf(w, "Data księgowania");
    const auto rows = d.rows(w, "?LIST2");
    EXPECT_EQ(rt::cellText(rows[size_t(r - 1)], 0), rt::rgb(128, 128, 128));
    EXPECT_EQ(rt::cellText(rows[size_t(r - 1)], 1), rt::rgb(128, 128, 128));
    EXPECT_EQ(rows[size_t(r - 1)].cells.size(), 2) << "the colours are no text of the row";
    // The stored date has given way to the system's, so the old text must be gone.
    EXPECT_NE(shown(w, "Data księgowania"), "10-05-2024");
    edit(w, "Data księgowania");
    EXPECT_TRUE(d.hidden(w, "?ENTRY_KONTROL"));

    choose(w, "Ustalanie daty księgowania", "pytaj");
    // A text colour of -1 means the cell has none of its own: the grey is lifted.
    EXPECT_EQ(rt::cellText(d.rows(w, "?LIST2")[size_t(r - 1)], 0), -1);
    edit(w, "Data księgowania");
    EXPECT_FALSE(d.hidden(w, "?ENTRY_KONTROL"));

    // today's date lies outside May 2024: the save asks, "Anuluj" keeps the window changed
    d.press(w, "?B_ZASTOSUJ");
    auto box = d.expectMessage("Domyślna data księgowania znajduje się poza wybranym okresem obrotowym.", 2);
    EXPECT_EQ(box.request.buttons.join("|"), "&OK|&Anuluj");
    d.settle(w);
    // The new values are in the database although "Anuluj" was answered. The answer does not undo
    // them; it only leaves the window marked as changed, so "Zastosuj" stays enabled and closing
    // asks its question.
    EXPECT_EQ(stored(alfa, 10), QString::number(coredata::today()));
    EXPECT_EQ(stored(alfa, 12), "pytaj");
    EXPECT_FALSE(d.disabled(w, "?B_ZASTOSUJ"));
    closeWithout(w, true);
}

TEST_F(ParamNoSysTest, BlockedPostingDateKeepsTheWindowOpenOnYes)
{
    // Option 222 is a system option, so its row is keyed by company and year, not by user. It has
    // to be there before the save that it affects.
    sql("insert into OPCJE_SYSTEMOWE (id_firmy, id_lata_obrot, id_opcje, nazwa_wartosci) values (?, ?, 222, 'blokuj')",
        {qlonglong(alfa), qlonglong(rok)});
    auto w = open();
    edit(w, "Data księgowania");
    d.type(w, "?ENTRY_KONTROL", "15-06-2024");
    EXPECT_EQ(shown(w, "Data księgowania"), "15-06-2024");
    d.press(w, "?B_ZASTOSUJ");
    d.expectMessage("Domyślna data księgowania znajduje się poza wybranym okresem obrotowym.");
    d.settle(w);
    // The date is stored in spite of the warning, and for Alfa only: Beta still has 10 May. The
    // window nevertheless stays marked as changed.
    EXPECT_EQ(stored(alfa, 10), QString::number(day(2024, 6, 15)));
    EXPECT_EQ(stored(beta, 10), QString::number(day(2024, 5, 10)));
    EXPECT_FALSE(d.disabled(w, "?B_ZASTOSUJ"));

    // "Tak" runs the save again, which warns again because 15 June is still outside May, and the
    // window stays open. "Anuluj" keeps it open as well; only "Nie" in the last step closes it.
    d.press(w, "?B_ANULUJ");
    d.expectMessage("Czy chcesz zapisać zmiany?", 1);
    d.expectMessage("Domyślna data księgowania znajduje się poza wybranym okresem obrotowym.");
    d.settle(w);
    EXPECT_TRUE(w->isOpen());
    d.press(w, "?B_ANULUJ");
    auto box = d.expectMessage("Czy chcesz zapisać zmiany?", 3);
    EXPECT_EQ(box.request.caption, "KV-Zordi: Pytanie");
    EXPECT_EQ(box.request.buttons.join("|"), "&Tak|&Nie|&Anuluj");
    d.settle(w);
    EXPECT_TRUE(w->isOpen());
    closeWithout(w, true);
}

TEST_F(ParamNoSysTest, APostingDateThatIsNoDateIsRefusedWhereItIsTyped)
{
    auto w = open();
    // February has no 31st day and no month has a day 0. After each refusal the entry stays open
    // with the focus, and the list goes on showing the last good date.
    for (const char *typed : {"31-02-2024", "00-05-2024"}) {
        SCOPED_TRACE(typed);
        edit(w, "Data księgowania");
        d.type(w, "?ENTRY_KONTROL", typed);
        d.expectMessage(QStringLiteral("\"%1\" nie jest poprawną datą.").arg(typed));
        d.settle(w);
        EXPECT_FALSE(d.hidden(w, "?ENTRY_KONTROL"));
        EXPECT_EQ(w->focus(), w->ctl("?ENTRY_KONTROL"));
        EXPECT_EQ(shown(w, "Data księgowania"), "10-05-2024");
    }
    // The entry is still open from the last refusal, so the correct date is typed without a new
    // edit. As 20 May lies within the working period, the save asks nothing.
    d.type(w, "?ENTRY_KONTROL", "20-05-2024");
    EXPECT_EQ(shown(w, "Data księgowania"), "20-05-2024");
    d.press(w, "?B_ZASTOSUJ");
    d.settle(w);
    EXPECT_EQ(stored(alfa, 10), QString::number(day(2024, 5, 20)));
    closeWithout(w, false);
}

TEST_F(ParamNoSysTest, YesOnClosingSavesAndCloses)
{
    auto w = open();
    choose(w, "Automatyczne uzupełnianie kontrahenta", "NIE");
    d.press(w, "?B_ANULUJ");
    d.expectMessage("Czy chcesz zapisać zmiany?", 1);
    d.waitThreadEnded(thread);
    // Beta's row is read because option 65 is saved for both companies, so "NIE" there shows that
    // the whole save ran before the window closed.
    EXPECT_EQ(stored(beta, 65), "NIE");
    EXPECT_TRUE(waitForChild());
}

TEST_F(ParamNoSysTest, RefusedWhileAnotherWindowIsOpenAndNothingWritten)
{
    auto w = open();
    // A made-up thread in the register stands for another open window. It is added after this
    // window has opened and before the save, which looks at the register.
    rt::DANE_WATKI().add(99, 0);
    choose(w, "Waluta aktywna", "EUR");
    d.press(w, "?B_ZASTOSUJ");
    d.expectMessage("W celu wykonania tej operacji, konieczne jest zamknięcie wszystkich innych okien aplikacji.");
    d.settle(w);
    EXPECT_EQ(stored(alfa, 9), "PLN");
    // Taken out again so that the made-up window does not linger in the register.
    rt::DANE_WATKI().removeThread(99);
    closeWithout(w, true);
}

TEST_F(ParamNoSysTest, AFailedSaveWritesNothingAndKeepsTheEdits)
{
    // The trigger refuses option 65 only, while option 9 is edited too. In SQLite, raise(abort)
    // undoes the failing statement but not earlier ones in the same transaction, so "PLN" in
    // option 9 shows that the save as a whole left nothing behind.
    sql("create trigger odmowa before update on OPCJE_UZYTKOWNIKA when new.id_opcje = 65 "
        "begin select raise(abort, 'zapis zablokowany'); end");
    auto w = open();
    choose(w, "Waluta aktywna", "EUR");
    choose(w, "Automatyczne uzupełnianie kontrahenta", "NIE");
    d.press(w, "?B_ZASTOSUJ");
    d.expectMessage("zapis zablokowany");
    d.settle(w);
    EXPECT_EQ(stored(alfa, 9), "PLN");
    // The globals must not run ahead of the database: the currency in use stays "PLN", while the
    // list keeps the unsaved "EUR".
    EXPECT_EQ(DANE_AKTYWNA_WALUTA.get(), "PLN");
    EXPECT_EQ(shown(w, "Waluta aktywna"), "EUR");
    EXPECT_FALSE(d.disabled(w, "?B_ZASTOSUJ"));
    d.press(w, "?B_ANULUJ");
    d.expectMessage("Czy chcesz zapisać zmiany?", 2);
    d.waitThreadEnded(thread);
}

TEST_F(ParamNoSysTest, WithoutAYearTheCallerIsReleasedAtOnce)
{
    DANE_LATA_OBROTOWE = 0;
    // Started directly and not through open(), which would wait for a window that does not stay.
    thread = d.start("ParamNoSys", "0", QString::number(rt::thread()));
    EXPECT_TRUE(d.waitThreadEnded(thread));
    EXPECT_TRUE(waitForChild());
}

TEST_F(ParamNoSysTest, PeriodsFollowTheChosenYear)
{
    const long lipiec = year(alfa, "2025/2026", QDate(2025, 7, 1), QDate(2026, 6, 30));
    (void)lipiec;
    // Marks periods of 2024 as closed up to the one dated 02-03-2024. This is done before the
    // window opens.
    sql("update LATA_OBROTOWE set zamkniety_okres = ? where id_lata_obrot = ?", {qlonglong(day(2024, 3, 2)), qlonglong(rok)});
    auto w = open();
    edit(w, "Okres obrotowy");
    auto rows = d.rows(w, "?DPK:NAZWA");
    // Twelve months and the entry "BZ" after them. These indexes count from 0, so 2 is March and 3
    // is April, the first month without the teal colour.
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows[2].look.text, rt::rgb(0, 128, 128));   // March closed, in teal
    EXPECT_EQ(rows[3].look.text, -1);
    EXPECT_EQ(rows[12].cells.value(0), "BZ");
    // A period is chosen first so that the change of year has something to clear: "Luty" belongs
    // to 2024 and must not be carried into the new year.
    d.choose(w, "?DPK:NAZWA", "Luty");

    choose(w, "Rok obrotowy", "2025/2026");
    EXPECT_EQ(shown(w, "Okres obrotowy"), "");
    edit(w, "Okres obrotowy");
    rows = d.rows(w, "?DPK:NAZWA");
    ASSERT_EQ(rows.size(), 13u);
    // This year runs over two calendar years, so each period checked carries its own: index 0 is
    // July 2025 and index 11 is June 2026. Two blanks part the year from the month, and the text
    // chosen below has to match that.
    EXPECT_EQ(rows[0].cells.value(0), "2025  Lipiec");
    EXPECT_EQ(rows[11].cells.value(0), "2026  Czerwiec");
    d.choose(w, "?DPK:NAZWA", "2025  Sierpień");
    d.press(w, "?B_ZASTOSUJ");
    // The posting date is still 10-05-2024, far outside August 2025, so the save asks. "OK"
    // completes it, and the window then closes without a question.
    d.expectMessage("Domyślna data księgowania znajduje się poza wybranym okresem obrotowym.", 1);
    d.settle(w);
    EXPECT_EQ(stored(alfa, 7), "2025/2026");
    EXPECT_EQ(stored(alfa, 8), "2025  Sierpień");
    // The period date is again the second day of the month: "2025  Sierpień" gives 02-08-2025.
    EXPECT_EQ(DANE_DATA_OKRESU.get(), day(2025, 8, 2));
    EXPECT_EQ(DANE_LATA_OBROT_NAZWA.get(), "2025/2026");
    d.press(w, "?B_ANULUJ");
    d.waitThreadEnded(thread);
}

TEST_F(ParamNoSysTest, AnAdministratorSavesBeforeCopying)
{
    DANE_ADMINISTRATOR = 1;
    user("BOLEK");
    // The rows the fixture wrote are ADAM's, so he is named as the working user after BOLEK has
    // been added.
    DANE_ID_UZYT = "ADAM";
    auto w = open();
    EXPECT_FALSE(d.hidden(w, "?B_KOPIUJ"));
    choose(w, "Automatyczne uzupełnianie kontrahenta", "NIE");
    // Copying is tried twice with the same unsaved edit. "Anuluj" writes nothing and "TAK"
    // remains. "Zapisz" saves first, so "NIE" is already stored when the copy window stands.
    d.press(w, "?B_KOPIUJ");
    auto box = d.expectMessage("W celu wykonania tej operacji należy zapisać ustawione parametry.", 2);
    EXPECT_EQ(box.request.buttons.join("|"), "&Zapisz|&Anuluj");
    d.settle(w);
    EXPECT_EQ(stored(alfa, 65), "TAK");
    d.press(w, "?B_KOPIUJ");
    d.expectMessage("W celu wykonania tej operacji należy zapisać ustawione parametry.", 1);
    auto copy = d.waitWindow("Param_kopiuj");
    EXPECT_EQ(stored(alfa, 65), "NIE");
    EXPECT_TRUE(d.disabled(w, "?B_ZASTOSUJ"));
    d.press(copy, "?B_ANULUJ");
    d.waitClosed(copy);
    // The edit was saved on the way to copying, so closing asks nothing.
    d.press(w, "?B_ANULUJ");
    d.waitThreadEnded(thread);
}

TEST_F(ParamNoSysTest, ATypedCurrencyIsCheckedAndKeptInCapitals)
{
    // A new option of the control kind "W" is added to the catalogue, and ADAM gets a row for it
    // below. The row is needed because a save updates existing rows and inserts none.
    sql("insert into OPCJE (id_opcje, nazwa_opcji, kontrolka, czy_sys, id_grupy_opcje, id_tematy_opcje, sortowanie) "
        "values (990, 'Waluta raportów', 'W', 0, 0, 0, 1)");
    sql("insert into OPCJE_UZYTKOWNIKA (id_firmy, id_opcje, id_uzyt, nazwa_wartosci) values (?, 990, 'ADAM', 'PLN')",
        {qlonglong(alfa)});
    auto w = open();
    // left after typing: shown in capitals, the working value waits
    edit(w, "Waluta raportów");
    ASSERT_FALSE(d.hidden(w, "?C:NAZWA"));
    d.type(w, "?C:NAZWA", "eur");
    EXPECT_EQ(shown(w, "Waluta raportów"), "EUR");
    EXPECT_TRUE(d.hidden(w, "?C:NAZWA"));
    EXPECT_FALSE(windowOpen(w, "WALUTY"));
    d.press(w, "?B_ZASTOSUJ");
    d.settle(w);
    EXPECT_EQ(stored(alfa, 990), "PLN") << "the first acceptance only shows the text";

    // Enter is the second acceptance: the currency exists and is kept
    edit(w, "Waluta raportów");
    d.type(w, "?C:NAZWA", "eur");
    d.key(w, rt::Key::Enter);
    EXPECT_FALSE(windowOpen(w, "WALUTY"));
    EXPECT_EQ(shown(w, "Waluta raportów"), "EUR");
    d.press(w, "?B_ZASTOSUJ");
    d.settle(w);
    EXPECT_EQ(stored(alfa, 990), "EUR");

    // one that does not exist opens the currency list at Enter
    edit(w, "Waluta raportów");
    // "abc" names no currency, so Enter brings up the list. The stored value is "EUR" by now, so
    // "PLN" at the end can only come from the choice made there.
    d.type(w, "?C:NAZWA", "abc");
    d.key(w, rt::Key::Enter);
    pick("WALUTY", "PLN");
    d.settle(w);
    EXPECT_EQ(shown(w, "Waluta raportów"), "PLN");
    d.press(w, "?B_ZASTOSUJ");
    d.settle(w);
    EXPECT_EQ(stored(alfa, 990), "PLN");
    d.press(w, "?B_ANULUJ");
    d.waitThreadEnded(thread);
}

// A double click on the name column, or Enter after the mouse pressed it,
// ends an edit and opens none; on the value column it opens the editor.
TEST_F(ParamNoSysTest, ADoubleClickActsByTheColumnPressedLast)
{
    auto w = open();
    const int row = rowOf(w, "Ustalanie daty księgowania");
    ASSERT_GT(row, 0);
    // The last argument is the column, counted from 1: 1 is the name, 2 the value.
    d.doubleClick(w, "?LIST2", row, 2);
    EXPECT_FALSE(d.hidden(w, "?DPK:NAZWA")) << "the value column opens the editor";
    d.doubleClick(w, "?LIST2", row, 1);
    EXPECT_TRUE(d.hidden(w, "?DPK:NAZWA")) << "the name column ends the edit";
    // The keyboard names no column, so the last one pressed by the mouse counts, here the name.
    d.focus(w, "?LIST2");
    d.key(w, rt::Key::Enter);
    EXPECT_TRUE(d.hidden(w, "?DPK:NAZWA")) << "Enter counts as a double click there";
    d.doubleClick(w, "?LIST2", row, 2);
    EXPECT_FALSE(d.hidden(w, "?DPK:NAZWA"));
    // Editors were opened and ended but no value was taken, so the window has nothing to ask
    // about.
    closeWithout(w, false);
}

// The drop list of allowed values: the first Enter opens it over the option,
// the second takes the value chosen in it.
TEST_F(ParamNoSysTest, TheSecondEnterTakesTheValueOfTheDropList)
{
    auto w = open();
    d.choose(w, "?LIST2", "Ustalanie daty księgowania");
    d.focus(w, "?LIST2");
    d.key(w, rt::Key::Enter);
    ASSERT_FALSE(d.hidden(w, "?DPK:NAZWA")) << "Enter on the option opens its list of values";
    EXPECT_EQ(w->idOf(w->focus()), QStringLiteral("?DPK:NAZWA"));
    const int chosen = int(d.column(w, "?DPK:NAZWA").indexOf("z systemu")) + 1;
    ASSERT_GT(chosen, 0);
    // Only moves the selection. d.choose would take the value and end the edit by itself, and the
    // second Enter would then prove nothing.
    w->setSelected(w->ctl(QStringLiteral("?DPK:NAZWA")), chosen);
    d.key(w, rt::Key::Enter);
    d.settle(w);
    EXPECT_TRUE(d.hidden(w, "?DPK:NAZWA")) << "the second Enter takes the value";
    EXPECT_EQ(shown(w, "Ustalanie daty księgowania"), "z systemu");
    EXPECT_EQ(w->idOf(w->focus()), QStringLiteral("?LIST2"));
    closeWithout(w, true);
}

TEST_F(ParamNoSysTest, RulesBetweenOptionsLockAndSetTheirTargets)
{
    // a catalogue that lists the VAT and cost options among the user's own
    sql("update OPCJE set czy_sys = 0, id_tematy_opcje = 0 where id_opcje in (109, 110, 115, 131, 185, 190)");
    const std::pair<int, const char *> values[] = {{109, "ignoruj"}, {110, "zespół 4 i 5"}, {115, "kalkulacyjny"},
                                                   {131, "NIE"},     {185, "ręcznie"},      {190, "nie"}};
    for (const auto &[option, v] : values)
        sql("insert into OPCJE_UZYTKOWNIKA (id_firmy, id_opcje, id_uzyt, nazwa_wartosci) values (?, ?, 'ADAM', ?)",
            {qlonglong(alfa), option, QString::fromUtf8(v)});
    auto w = open();
    // Looks at the colour of the name cell. It is also false for an option that is not listed, so
    // a false answer alone does not prove that the option is there and free.
    auto grey = [&](const char *name) {
        const int r = rowOf(w, QString::fromUtf8(name));
        return r && rt::cellText(d.rows(w, "?LIST2")[size_t(r - 1)], 0) == rt::rgb(128, 128, 128);
    };
    EXPECT_FALSE(grey("Kontrola zapisów VAT"));
    choose(w, "Zapis VAT", "automatycznie");
    EXPECT_EQ(shown(w, "Kontrola zapisów VAT"), "tak");
    EXPECT_TRUE(grey("Kontrola zapisów VAT"));

    // One choice sets several targets: the cost-circle control shows "ignoruj", the profit and
    // loss variant becomes "kalkulacyjny", and the transfer of group 4 costs is locked.
    choose(w, "Zespoły kont kosztowych", "tylko zespół 5");
    EXPECT_EQ(shown(w, "Kontrola kręgu kosztów"), "ignoruj");
    EXPECT_EQ(shown(w, "Wariant rachunku zysków i strat"), "kalkulacyjny");
    EXPECT_TRUE(grey("Przeksięgowanie kosztów zespołu 4"));
    choose(w, "Zespoły kont kosztowych", "tylko zespół 4");
    EXPECT_EQ(shown(w, "Wariant rachunku zysków i strat"), "porównawczy");
    // With both groups in use the control shows "ostrzegaj" and is free again. The variant is not
    // put back to its first value: "porównawczy", set by the previous choice, is what the save
    // stores.
    choose(w, "Zespoły kont kosztowych", "zespół 4 i 5");
    EXPECT_EQ(shown(w, "Kontrola kręgu kosztów"), "ostrzegaj");
    EXPECT_FALSE(grey("Kontrola kręgu kosztów"));

    d.press(w, "?B_ZASTOSUJ");
    d.settle(w);
    EXPECT_EQ(stored(alfa, 190), "tak");
    EXPECT_EQ(stored(alfa, 115), "porównawczy");
    // what the rule shows for 109 is not its stored value
    EXPECT_EQ(stored(alfa, 109), "ignoruj");
    d.press(w, "?B_ANULUJ");
    d.waitThreadEnded(thread);
}

TEST_F(ParamNoSysTest, TheWallpaperFileComesFromThePictureDialog)
{
    // Only Alfa gets a row for option 60. Beta is left without one to show that the save adds
    // none.
    sql("insert into OPCJE_UZYTKOWNIKA (id_firmy, id_opcje, id_uzyt, nazwa_wartosci) values (?, 60, 'ADAM', '')", {qlonglong(alfa)});
    rt::FileDialogRequest asked;
    // The hook answers in place of the file dialog: it records what was asked and returns a fixed
    // path. It writes to a local variable, so it is removed right after the press.
    rt::setFileDialogHook([&asked](const rt::FileDialogRequest &r) {
        asked = r;
        return QStringLiteral("C:\\Obrazy\\tlo.jpg");
    });
    auto w = open();
    edit(w, "Plik tapety");
    ASSERT_FALSE(d.hidden(w, "?B_C_NAZWA"));
    d.press(w, "?B_C_NAZWA");
    rt::setFileDialogHook({});
    EXPECT_EQ(asked.title, "Wybierz plik graficzny tła aplikacji");
    EXPECT_EQ(asked.filter, "Pliki graficzne|*.jpg;*.bmp|Wszystkie pliki|*.*");
    EXPECT_EQ(shown(w, "Plik tapety"), "C:\\Obrazy\\tlo.jpg");
    d.press(w, "?B_ZASTOSUJ");
    d.settle(w);
    EXPECT_EQ(stored(beta, 60), "<brak>");   // only rows that exist are written
    EXPECT_EQ(stored(alfa, 60), "C:\\Obrazy\\tlo.jpg");
    d.press(w, "?B_ANULUJ");
    d.waitThreadEnded(thread);
}

TEST(TekstZbioruOpcji, NumbersJoinedUntil45Characters)
{
    struct Case {
        std::vector<const char *> numbers;
        const char *text;
    };
    // In the last case three numbers of 10 characters and two separators of 2 make 34. A fourth
    // would make 34 + 2 + 10 = 46, over the 45, so the text ends after the third with three dots.
    // An empty set gives an empty text.
    const Case cases[] = {
        {{}, ""},
        {{"201"}, "201"},
        {{"201", "202-01"}, "201, 202-01"},
        {{"201-01-001", "201-01-002", "201-01-003", "201-01-004", "201-01-005"},
         "201-01-001, 201-01-002, 201-01-003..."},
    };
    for (const Case &c : cases) {
        // A row of another set, 7, stands first; its "999" must not turn up in the text of set
        // 320.
        std::vector<years::ZbiorOpcjiRow> rows{{"999", "inne konto", 7}};
        for (const char *n : c.numbers)
            rows.push_back({QString::fromLatin1(n), QString(), 320});
        years::ZBIOR_OPCJI.set(rows);
        EXPECT_EQ(years::tekstZbioruOpcji(320), QString::fromLatin1(c.text));
    }
    // The list is shared by the whole program, so it is emptied for the tests that follow.
    years::ZBIOR_OPCJI.clear();
}

} // namespace
