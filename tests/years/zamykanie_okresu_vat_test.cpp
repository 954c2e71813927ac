/*
 * Drives the window that closes and reopens a company's VAT registers month by month, through a
 * simulated user. A test opens the window, marks rows of its month list, presses the confirm
 * button, answers the question, and then compares the table of closed months and the operation log
 * with what was asked for. The fixture holds the company, the thread of the running window and the
 * program's global data, so a test waits for that thread to end before it reads final results or
 * opens the window again.
 */
#include "admin/workplace_fixture.h"

namespace {

// Dates are kept in the database and the globals as day numbers, so tests convert calendar dates
// here before they store or compare them.
long day(int y, int m, int d) { return coredata::toDayNumber(QDate(y, m, d)); }

class VatMonthsTest : public WorkplaceTest {
protected:
    // The base set-up runs first, and the company must exist before its fiscal year can be created
    // with its id. The posting date, 10 May 2024, decides both the year that is listed and the row
    // selected on opening, here row 5.
    void SetUp() override
    {
        WorkplaceTest::SetUp();
        user("ADAM");
        alfa = company("Alfa");
        DANE_ID_FIRMY = alfa;
        DANE_LATA_OBROTOWE = year(alfa, "2024", QDate(2024, 1, 1), QDate(2024, 12, 31));
        DANE_DATA_BIEZACA = day(2024, 5, 10);
    }
    // Keeps the thread number for the later wait; a second call overwrites it, so the earlier
    // window must have ended by then.
    rt::WindowPtr open()
    {
        thread = d.start("Zamykanie_okresu_VAT");
        return d.waitWindow("Zamykanie_okresu_VAT");
    }
    // Rows count from 1 here, whereas the vector from d.rows counts from 0, so row 2 is element 1.
    // Space turns the mark over, so calling this again for the same row takes the mark off.
    void mark(const rt::WindowPtr &w, int row)
    {
        d.choose(w, "?LIST1", row);
        d.key(w, rt::Key::Space);
    }
    // A closed month is stored under its second day, so January 2024 is looked up as 2 January
    // 2024. Returning the count rather than a yes or no lets a test notice a duplicate row as well
    // as an absent one.
    long closed(int month) { return count("ZAMKNIETE_OKRESY_VAT", "id_firmy = ? and data_okresu = ?", {qlonglong(alfa), qlonglong(day(2024, month, 2))}); }
    // The whole text must match, so each month is expected to have a log entry of its own.
    long logged(const QString &text) { return count("UZYTKOWNIK_FK_LOG", "SZCZEGOLY_OPERACJI = ? and MODUL_OPERACJI = 'SYS'", {text}); }
    long alfa = 0;
    int thread = 0;
};

TEST_F(VatMonthsTest, ClosingTwoMonths)
{
    auto w = open();
    EXPECT_EQ(w->title(), "Zamknięcie rejestrów VAT");
    const auto rows = d.rows(w, "?LIST1");
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0].cells.value(1), "Styczeń 2024");
    EXPECT_EQ(rows[0].icon, "~odznacz.ico");
    EXPECT_EQ(w->selected(w->ctl("?LIST1")), 5);   // the posting date's month
    mark(w, 1);
    mark(w, 2);
    EXPECT_EQ(d.rows(w, "?LIST1")[1].icon, "~zaznacz.ico");
    d.press(w, "?B_OK");
    auto box = d.waitMessage();
    EXPECT_EQ(box.request.caption, "KV-Zordi: Pytanie");
    EXPECT_EQ(box.request.text, "Uwaga!|Czy potwierdzasz zamknięcie rejestrów VAT w następujących okresach: Styczeń 2024, Luty 2024 ?"
                                "|Po wykonaniu tej operacji zmiany we wszystkich rejestrach VAT w zamkniętych okresach nie będą możliwe.");
    d.answer(box, "&Tak");
    d.expectMessage("Zamknięcie rejestrów VAT w następujących okresach: Styczeń 2024, Luty 2024 zostało wykonane.");
    d.waitThreadEnded(thread);
    EXPECT_EQ(closed(1), 1);
    EXPECT_EQ(closed(2), 1);
    EXPECT_EQ(closed(3), 0);
    EXPECT_EQ(logged("zamknięcie rejestru VAT w okresie Styczeń 2024"), 1);
    EXPECT_EQ(logged("zamknięcie rejestru VAT w okresie Luty 2024"), 1);

    // a closed month comes marked and teal; closing it again adds no row
    w = open();
    const auto again = d.rows(w, "?LIST1");
    EXPECT_EQ(again[0].icon, "~zaznacz.ico");
    EXPECT_EQ(again[0].look.text, rt::rgb(0, 128, 128));
    // Element 2 is March, which was left open, so it keeps -1 instead of the teal of the closed
    // months.
    EXPECT_EQ(again[2].look.text, -1);
    EXPECT_EQ(again[0].cells.size(), 2) << "the colours are no text of the row";
    // Nothing is marked by hand this time: the months already closed arrive marked, and that is
    // enough for the question to be asked.
    d.press(w, "?B_OK");
    d.expectMessage("Czy potwierdzasz", 1);
    d.expectMessage("zostało wykonane.");
    d.waitThreadEnded(thread);
    EXPECT_EQ(closed(1), 1);
    EXPECT_EQ(logged("zamknięcie rejestru VAT w okresie Styczeń 2024"), 1);
}

// The marked months are written under the wait pointer: not while the
// question waits, and the arrow is back before the result is told.
TEST_F(VatMonthsTest, TheMonthsAreWrittenUnderTheWaitCursor)
{
    auto w = open();
    mark(w, 1);
    d.settle(w);
    // Taken after the window has settled, so that pointer changes caused by marking the row don't
    // count against the question.
    const size_t start = d.cursorMark();
    d.press(w, "?B_OK");
    auto box = d.waitMessage();
    EXPECT_TRUE(d.cursors(thread, start).empty()) << "the question is asked with the arrow";
    // A second starting point, taken just before the answer, limits the check to the writing
    // itself. This local hides the fixture's mark method for the rest of the test.
    const size_t mark = d.cursorMark();
    d.answer(box, "&Tak");
    d.expectMessage("zostało wykonane.");
    EXPECT_TRUE(d.waited(thread, mark)) << "written, and the arrow back before the message";
    d.waitThreadEnded(thread);
    EXPECT_EQ(closed(1), 1);
}

TEST_F(VatMonthsTest, NothingMarkedAndOtherWindowsAreRefused)
{
    auto w = open();
    d.press(w, "?B_OK");
    d.expectMessage("Proszę zaznaczyć miesiąc, w którym rejestry VAT zostaną zamknięte.");
    mark(w, 3);
    // An extra entry under thread 99 stands for another open window, which is enough for the
    // program to refuse.
    rt::DANE_WATKI().add(99, 0);
    d.press(w, "?B_OK");
    d.expectMessage("W celu wykonania tej operacji konieczne jest zamknięcie wszystkich innych okien aplikacji.");
    // The entry has to go before the next press, or that press would be refused again instead of
    // reaching the question.
    rt::DANE_WATKI().removeThread(99);
    d.press(w, "?B_OK");
    // Button 2 declines: the window stays open and March is not written, unlike button 1 in the
    // other tests, which goes on to the closing.
    d.expectMessage("Czy potwierdzasz", 2);
    d.settle(w);
    EXPECT_TRUE(w->isOpen());
    EXPECT_EQ(closed(3), 0);
    d.press(w, "?CLOSE");
    d.waitThreadEnded(thread);
}

TEST_F(VatMonthsTest, TheHiddenOpening)
{
    // The row is put in directly, under the second day of the month as the program stores it, so
    // the test does not depend on closing through the window.
    sql("insert into ZAMKNIETE_OKRESY_VAT (data_okresu, id_firmy) values (?, ?)", {qlonglong(day(2024, 1, 2)), qlonglong(alfa)});
    auto w = open();
    // The shortcut turns the window already open from closing to opening; the same button then
    // removes the closed month's row.
    d.key(w, rt::Key::letter('S', rt::Key::Ctrl | rt::Key::Shift));
    EXPECT_EQ(w->title(), "Otwarcie rejestrów VAT");
    EXPECT_EQ(d.text(w, "?STR_TYTUL"), "Otwarcie rejestrów VAT");
    d.press(w, "?B_OK");
    auto box = d.waitMessage();
    EXPECT_TRUE(box.request.text.startsWith("Uwaga!|Czy potwierdzasz otwarcie rejestrów VAT w następujących okresach: Styczeń 2024 ?"));
    d.answer(box, "&Tak");
    d.expectMessage("Otwarcie rejestrów VAT w następujących okresach: Styczeń 2024 zostało wykonane.");
    d.waitThreadEnded(thread);
    EXPECT_EQ(closed(1), 0);
    EXPECT_EQ(logged("otwarcie rejestru VAT w okresie Styczeń 2024"), 1);
}

TEST_F(VatMonthsTest, AnotherYearListsItsMonths)
{
    auto w = open();
    d.type(w, "?ROK_VAT", "2023");
    const auto rows = d.rows(w, "?LIST1");
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[11].cells.value(1), "Grudzień 2023");
    // After a change of year the selection is on the first row, not on the posting date's month.
    EXPECT_EQ(w->selected(w->ctl("?LIST1")), 1);
    d.press(w, "?CLOSE");
    d.waitThreadEnded(thread);
}

// The year box holds only the years whose months have day numbers the
// program shows; whatever else is typed, the box shows the year that is
// listed and closed.
TEST_F(VatMonthsTest, TheYearIsOneWhoseMonthsTheProgramCanShow)
{
    auto w = open();
    struct Case {
        const char *typed;
        const char *shown;
    };
    // One window serves all the cases, so their order matters: a refused entry leaves the year
    // accepted last. That is 2024 up to the entry 1801, which is the lowest year taken here, and
    // the 0 after it therefore shows 1801. 2147483648 is one more than a signed 32-bit number can
    // hold.
    for (const Case &c : {Case{"1", "2024"}, Case{"1800", "2024"}, Case{"10000", "2024"}, Case{"99999", "2024"},
                          Case{"-5", "2024"}, Case{"2147483648", "2024"}, Case{"rok", "2024"}, Case{"1801", "1801"},
                          Case{"0", "1801"}, Case{"9999", "9999"}}) {
        SCOPED_TRACE(c.typed);
        d.type(w, "?ROK_VAT", c.typed);
        d.settle(w);
        EXPECT_EQ(d.value(w, "?ROK_VAT"), c.shown);
        EXPECT_EQ(d.rows(w, "?LIST1").at(0).cells.value(1), QStringLiteral("Styczeń ") + c.shown);
    }
    // The last case left the list on 9999, so row 12 is December of that year, the latest month
    // tried.
    mark(w, 12);
    d.press(w, "?B_OK");
    d.expectMessage("Grudzień 9999 ?", 1);
    d.expectMessage("zostało wykonane.");
    d.waitThreadEnded(thread);
    const long stored = one("select data_okresu from ZAMKNIETE_OKRESY_VAT where id_firmy = ?", {qlonglong(alfa)}).toLongLong();
    EXPECT_EQ(coredata::dayText(stored), "02-12-9999");
}

// A closed month shows one mark, its picture; the mark column holds no text.
TEST_F(VatMonthsTest, AClosedMonthShowsOneMark)
{
    sql("insert into ZAMKNIETE_OKRESY_VAT (data_okresu, id_firmy) values (?, ?)", {qlonglong(day(2024, 3, 2)), qlonglong(alfa)});
    auto w = open();
    mark(w, 5);
    const auto rows = d.rows(w, "?LIST1");
    // Elements 2, 4 and 0 are March, closed in the database, May, marked by hand, and January,
    // left alone. Only January has index 0, so the index itself chooses the expected picture.
    for (int i : {2, 4, 0}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows.at(size_t(i)).cells.value(0), "");
        EXPECT_EQ(rows.at(size_t(i)).icon, i ? "~zaznacz.ico" : "~odznacz.ico");
    }
    d.press(w, "?CLOSE");
    d.waitThreadEnded(thread);
}

TEST_F(VatMonthsTest, AFailedMonthLeavesEveryMarkedMonthAsItWas)
{
    // The trigger makes the database refuse February only. SQLite allows no bound parameters
    // inside a trigger, so the day number is written into the statement text.
    sql(QStringLiteral("create trigger odmowa before insert on ZAMKNIETE_OKRESY_VAT when new.data_okresu = %1 "
                       "begin select raise(abort, 'miesiąc zablokowany'); end")
            .arg(day(2024, 2, 2)));
    auto w = open();
    mark(w, 1);
    mark(w, 2);
    d.press(w, "?B_OK");
    d.expectMessage("Czy potwierdzasz", 1);
    d.expectMessage("miesiąc zablokowany");
    d.waitThreadEnded(thread);
    // January was not refused itself, yet neither its row nor its log entry may remain once
    // February has failed.
    EXPECT_EQ(closed(1), 0);
    EXPECT_EQ(logged("zamknięcie rejestru VAT w okresie Styczeń 2024"), 0);
    // no completion message followed the failure
    EXPECT_FALSE(d.messages().back().request.text.contains("zostało wykonane"));
}

} // namespace

// A click in the mark column turns a month's mark over as Space does.
TEST_F(VatMonthsTest, AClickInTheMarkColumnMarksAsSpaceDoes)
{
    // how a row shows, whether its mark is a text or a picture
    auto look = [&](const rt::WindowPtr &w, int row) {
        const rt::Row r = d.rows(w, "?LIST1").at(size_t(row - 1));
        return r.cells.join(QLatin1Char('|')) + QLatin1Char('|') + r.icon;
    };
    auto w = open();
    ASSERT_GE(d.rows(w, "?LIST1").size(), 4u);
    // The looks are first recorded with Space and then expected from the clicks, so the test does
    // not fix which text or picture stands for a mark.
    const QString unmarked2 = look(w, 2), unmarked4 = look(w, 4);
    mark(w, 2);
    const QString marked2 = look(w, 2);
    ASSERT_NE(marked2, unmarked2) << "Space marks the month";
    mark(w, 4);
    const QString marked4 = look(w, 4);
    // A second Space on both rows takes the marks off again, so the clicks start from unmarked
    // rows.
    mark(w, 2);
    mark(w, 4);
    ASSERT_EQ(look(w, 2), unmarked2);

    struct Click {
        int row;
        QString after;
    };
    // Row 4 is clicked twice, to set the mark and to clear it. The click on row 2 comes while row
    // 4 is selected, so one click has to move the selection and turn the mark over.
    for (const Click &c : {Click{4, marked4}, Click{2, marked2}, Click{4, unmarked4}}) {
        SCOPED_TRACE(c.row);
        d.clickMark(w, "?LIST1", c.row);
        EXPECT_EQ(w->selected(w->ctl("?LIST1")), c.row);
        EXPECT_EQ(look(w, c.row), c.after);
    }
    d.press(w, "?CLOSE");
    EXPECT_TRUE(d.waitThreadEnded(thread));
}
