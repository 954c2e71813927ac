/*
 * Drives the settlement check window through a headless user interface and compares what it shows
 * with what the database holds afterwards. A scenario damages rows with sql, opens the window on a
 * thread of its own, picks an operation, presses forward and answers the message boxes in the
 * order they come. The result pages are then read by number and the tables queried for the
 * repair's effect. Settling the window before its page or lists are read matters, because the work
 * happens on the window's thread and not on the test's. A derived fixture at the end adds printing
 * and reads the previewed report.
 */
#include "rozrachunki_fixture.h"

#include <algorithm>

#include "ui/headless/driver.h"

#include <checks/checks.h>

#include "runtime/calllog.h"
#include "runtime/events.h"
#include "runtime/input.h"
#include "runtime/ini.h"
#include "runtime/threads.h"

// The settlement check window as a bookkeeper uses it, on the fixture's book
// with one fault put in for each scenario.

namespace {

// These two keys show and hide the less common checks. Ctrl+Shift+P has to be pressed before
// ?OPERACJA_13, ?OPERACJA_14 or ?OPERACJA_16 is chosen the way a user would.
constexpr int kCtrlShiftP = rt::Key::letter('P', rt::Key::Ctrl | rt::Key::Shift);
constexpr int kCtrlShiftU = rt::Key::letter('U', rt::Key::Ctrl | rt::Key::Shift);
const QString kInformacja = QStringLiteral("KV-Zordi: Informacja");
const QString kPytanie = QStringLiteral("KV-Zordi: Pytanie");

// Keeps the steps the scenarios share. Their state is the driver and the thread number, so one
// window is followed at a time.
class FkRozrachunki : public SettlementWindowTest {
protected:

    // The thread number is stored in the fixture, where waitThreadEnded finds it later. A second
    // open overwrites it, so a scenario that opens twice ends the first window before it goes on.
    rt::WindowPtr open()
    {
        thread = d.start(QStringLiteral("FK_Rozrachunki"));
        return d.waitWindow(QStringLiteral("FK_Rozrachunki"));
    }
    /** Chooses the operation's radio button (1-based in declaration order). */
    void choose(const rt::WindowPtr &w, const char *radio)
    {
        // The position in this list is the value of the radio group, so the order matters and not
        // the number in the name: "?OPERACJA_30" is at index 1 and gives 2, "?OPERACJA_1" is at
        // index 4 and gives 5. A name that is not listed gives indexOf -1 and so the value 0.
        static const QStringList order = {"?OPERACJA_0", "?OPERACJA_30", "?OPERACJA_16", "?OPERACJA_15",
                                          "?OPERACJA_1", "?OPERACJA_13", "?OPERACJA_14"};
        d.choose(w, QStringLiteral("?RODZAJ_OPERACJI"), int(order.indexOf(QString::fromLatin1(radio))) + 1);
    }
    /** The user brings page `n` forward by its tab. */
    void tab(const rt::WindowPtr &w, int n)
    {
        // Posted to the window as input, without the forward button. The page comes to the front
        // but its check is not run, which is what the scenarios with page 4 depend on.
        rt::input::post(w, rt::input::showTab(w, w->ctl(QStringLiteral("?SHEET1")), n));
        d.settle(w);
    }
    /** The next box, which must be the question asked, answered with `button`. */
    void reply(const QString &question, const char *button)
    {
        // Takes whatever box comes next. The text is checked with EXPECT, so a wrong question is
        // reported and still answered, and the window's thread is not left waiting. A part of the
        // question is enough, as contains is used.
        const auto box = d.waitMessage();
        EXPECT_TRUE(box.request.text.contains(question)) << box.request.text.toStdString();
        d.answer(box, QString::fromLatin1(button));
    }
    /** Cells without the blanks the amounts' picture pads them with. */
    static QStringList cells(const rt::Row &r, int from, int n)
    {
        // mid stops at the end of the row, so a row with too few columns gives a shorter list and
        // shows up as a failed comparison.
        QStringList out;
        for (const QString &c : r.cells.mid(from, n))
            out << c.trimmed();
        return out;
    }
    // The same button runs the chosen check on page 1 and starts the repair on a result page, so
    // what this does depends on the page in front. Its caption changes with it.
    void forward(const rt::WindowPtr &w) { d.press(w, QStringLiteral("?B_DALEJ")); }
    QStringList npr() const
    {
        // The repair leaves the position numbers of the marked rows in KOMUNIKAT under this
        // context. They are read in id order to give the comparison a fixed sequence, and a
        // position with two marked rows appears twice.
        QStringList out;
        EXECVAX(QStringLiteral("select tekst1 from KOMUNIKAT where kontekst = 'FK ROZRACHUNKI NPR' order by id_komunikatu"));
        while (NEXT(VAX_FK))
            out << VAX_FK.col(1);
        return out;
    }

};

// The fixture's book is left without a fault, so the default operation has nothing to show. The
// window must then say so and stay on page 1 instead of opening an empty result page.
TEST_F(FkRozrachunki, CheckAgainstPositionsWithoutFindingsStaysOnThePage)
{
    auto w = open();
    EXPECT_EQ(d.text(w, "?B_DALEJ"), QStringLiteral("Wykonaj"));
    EXPECT_TRUE(d.disabled(w, "?B_WSTECZ"));
    EXPECT_TRUE(d.hidden(w, "?OPERACJA_13"));
    EXPECT_TRUE(d.hidden(w, "?OPERACJA_14"));
    // its tab strip offers every page, not only the one in front
    for (int tab = 1; tab <= 8; ++tab)
        EXPECT_FALSE(d.hidden(w, QStringLiteral("?TAB%1").arg(tab))) << tab;
    // named by what they hold
    QStringList tabs;
    // The captions are read in page order, so a tab that moved is noticed as well as one that was
    // renamed.
    for (int tab = 1; tab <= 8; ++tab)
        tabs << d.text(w, QStringLiteral("?TAB%1").arg(tab));
    EXPECT_EQ(tabs, (QStringList{"Operacja", "Dokumenty", "Brakujące zapisy", "Pary zapisów", "Rozliczenia bez rozrachunków",
                                 "Salda rozrachunków", "Suma rozliczeń", "Bilans otwarcia"}));
    forward(w);
    auto box = d.expectMessage(QStringLiteral("Rozrachunki są zgodne z dokumentami w bieżącym roku obrotowym."));
    EXPECT_EQ(box.request.caption, kInformacja);
    d.settle(w);
    EXPECT_EQ(page(w), 1);
    EXPECT_TRUE(d.rows(w, "?LIST1").empty());
}

TEST_F(FkRozrachunki, MarksGoTogetherAndOnlyTheMarkedPositionIsRepaired)
{
    // two items on the invoice's position (one of them with the wrong
    // amount), and the payment with the wrong account
    sql(QStringLiteral("update ROZRACHUNEK set kwota = 1000 where id_rozrachunku = 1"));
    // The two amounts on position 1000, 1000 and 230.10, add up to the invoice's 1230.10. The
    // check must report both items all the same.
    sql(QStringLiteral("insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, id_nag_dok, id_poz_dok, symbol, strona, kwota, nr_konta) "
                       "values (4, 5, 51, 100, 1000, 'FV 1/2026 b', 'WN', 230.10, '201-1')"));
    sql(QStringLiteral("update ROZRACHUNEK set nr_konta = '202-9' where id_rozrachunku = 2"));
    auto w = open();
    forward(w);
    d.settle(w);
    // An ASSERT, because everything below reads the list of page 2 and means nothing on another
    // page.
    ASSERT_EQ(page(w), 2);
    EXPECT_EQ(d.text(w, "?B_DALEJ"), QStringLiteral("Napraw"));
    EXPECT_FALSE(d.disabled(w, "?B_WSTECZ"));
    auto rows = d.rows(w, "?LIST1");
    ASSERT_EQ(rows.size(), 3u);
    // Column 0 is left out of the comparison. In this row the document's amount 1 230,10 stands
    // beside the item's 1 000,00 while the accounts agree; in the payment's row below the amounts
    // agree and the accounts 201-1 and 202-9 do not.
    EXPECT_EQ(cells(rows[0], 1, 8), (QStringList{"1", "1", "WN", "1 230,10", "1 000,00", "PLN", "201-1", "201-1"}));
    EXPECT_EQ(cells(rows[2], 1, 8), (QStringList{"2", "1", "MA", "1 230,10", "1 230,10", "PLN", "201-1", "202-9"}));
    for (const auto &r : rows)
        EXPECT_EQ(r.icon, QStringLiteral("~zaznacz.ico"));

    // Space on the first row unmarks both rows of its position
    d.choose(w, "?LIST1", 1);
    d.key(w, rt::Key::Space);
    rows = d.rows(w, "?LIST1");
    EXPECT_EQ(rows[0].icon, QStringLiteral("~odznacz.ico"));
    EXPECT_EQ(rows[1].icon, QStringLiteral("~odznacz.ico"));
    EXPECT_EQ(rows[2].icon, QStringLiteral("~zaznacz.ico"));

    // a click on the second row's mark turns its position's marks over, as Space does
    d.clickMark(w, "?LIST1", 2);
    // The rows are fetched again after each action, since the earlier list is a copy and would
    // still hold the old icons.
    rows = d.rows(w, "?LIST1");
    EXPECT_EQ(w->selected(w->ctl(QStringLiteral("?LIST1"))), 2);
    EXPECT_EQ(rows[0].icon, QStringLiteral("~zaznacz.ico"));
    EXPECT_EQ(rows[1].icon, QStringLiteral("~zaznacz.ico"));
    EXPECT_EQ(rows[2].icon, QStringLiteral("~zaznacz.ico"));

    // the payment's position unmarked as well: nothing to send
    d.press(w, "?B_ODZNACZ");
    forward(w);
    // The question comes before the marks are looked at, so an empty selection is refused only
    // after Tak.
    reply(QStringLiteral("Czy chcesz dokonać automatycznej naprawy zaznaczonych rozrachunków ?"), "&Tak");
    d.expectMessage(QStringLiteral("Proszę zaznaczyć przynajmniej jedną pozycję."));
    d.settle(w);
    EXPECT_EQ(page(w), 2);
    // The refusal has to come before the library is called. The call log shows that nothing was
    // sent, which the message alone would not prove.
    EXPECT_TRUE(rt::calllog::matching(QStringLiteral("VouchersLib DOKUMENTY_RK_DEL")).isEmpty());

    // Row 2 is marked here, and row 1 goes with it because both belong to position 1000. The
    // payment in row 3 stays unmarked.
    d.choose(w, "?LIST1", 2);
    d.key(w, rt::Key::Space);
    forward(w);
    reply(QStringLiteral("Czy chcesz dokonać automatycznej naprawy zaznaczonych rozrachunków ?"), "&Tak");
    d.expectMessage(QStringLiteral("Operacja została wykonana."));
    d.settle(w);
    EXPECT_EQ(page(w), 1);
    EXPECT_EQ(d.text(w, "?B_DALEJ"), QStringLiteral("Wykonaj"));
    // Two marked rows give two lines, both with their position's number. The payment's position is
    // missing because it was not marked.
    EXPECT_EQ(npr(), (QStringList{"1000", "1000"}));
    // One call is made for the whole selection, although two rows were marked.
    EXPECT_EQ(rt::calllog::matching(QStringLiteral("VouchersLib DOKUMENTY_RK_DEL")), (QStringList{"VouchersLib DOKUMENTY_RK_DEL(U)"}));
    EXPECT_EQ(amount(QStringLiteral("select kwota from ROZRACHUNEK where id_rozrachunku = 1")), db::Decimal::fromString("1230.10"));
    // The wrong account put in at the start is still there, which proves that the unmarked row was
    // left out of the repair.
    EXPECT_EQ(one(QStringLiteral("select nr_konta from ROZRACHUNEK where id_rozrachunku = 2")).toString(), QStringLiteral("202-9"));
    // the list stays until the check runs again
    EXPECT_EQ(d.rows(w, "?LIST1").size(), 3u);
}

// Both ways of not repairing leave the user on page 2 with the data untouched: Nie to the
// question, and Tak while a window that locks settlements is open.
TEST_F(FkRozrachunki, RepairRefusedWhileDocumentsAreEditedAndAnsweredNo)
{
    sql(QStringLiteral("update ROZRACHUNEK set kwota = 1000 where id_rozrachunku = 1"));
    // This row stands for the list of an earlier repair. A repair that got as far as preparing its
    // own positions would be seen in npr, so finding 77 unchanged shows that it stopped before
    // that.
    sql(QStringLiteral("insert into KOMUNIKAT (id_uzytkownika, kontekst, tekst1) values (?, 'FK ROZRACHUNKI NPR', '77')"),
        {qlonglong(kUzytkownik)});
    auto w = open();
    forward(w);
    d.settle(w);
    forward(w);
    reply(QStringLiteral("Czy chcesz dokonać automatycznej naprawy zaznaczonych rozrachunków ?"), "&Nie");
    d.settle(w);
    EXPECT_EQ(npr(), QStringList{"77"});
    // Set while the window is idle after settle, and put back to 0 once the refusal has been
    // handled. The refusal is shown after the question has been answered Tak, so the reply has to
    // come first.
    DANE_FLAGA_OKNO_Z_BLOKADA_ROZRACHUNKOW = 1;
    forward(w);
    reply(QStringLiteral("Czy chcesz dokonać automatycznej naprawy zaznaczonych rozrachunków ?"), "&Tak");
    auto box = d.expectMessage(QStringLiteral("W celu wykonania tej operacji konieczne jest zamkniecie okien |związanych z dodawaniem"));
    EXPECT_EQ(box.request.caption, kInformacja);
    d.settle(w);
    DANE_FLAGA_OKNO_Z_BLOKADA_ROZRACHUNKOW = 0;
    EXPECT_EQ(page(w), 2);
    EXPECT_EQ(npr(), QStringList{"77"});
    EXPECT_EQ(amount(QStringLiteral("select kwota from ROZRACHUNEK where id_rozrachunku = 1")), db::Decimal(1000));
}

// Year 50 comes before the year in use, so the operation is disabled at first. Deleting that year
// makes the current one the first, and a newly opened window offers the operation.
TEST_F(FkRozrachunki, OpeningBalanceCheckOnlyInTheFirstYear)
{
    auto w = open();
    EXPECT_TRUE(d.disabled(w, "?OPERACJA_30"));
    d.press(w, "?BUTTON2");
    EXPECT_TRUE(d.waitThreadEnded(thread));

    // The opening balance has 500,50 for account 201-2, so an item of 400 gives one difference for
    // page 8 to list.
    sql(QStringLiteral("update ROZRACHUNEK set kwota = 400 where id_rozrachunku = 3"));
    sql(QStringLiteral("delete from LATA_OBROTOWE where id_lata_obrot = 50"));
    w = open();
    ASSERT_FALSE(d.disabled(w, "?OPERACJA_30"));
    choose(w, "?OPERACJA_30");
    forward(w);
    d.settle(w);
    ASSERT_EQ(page(w), 8);
    // Page 8 offers no repair, so the forward button and its hint are hidden here. Going back must
    // bring the button back with its first caption.
    EXPECT_TRUE(d.hidden(w, "?B_DALEJ"));
    EXPECT_TRUE(d.hidden(w, "?HINT_DALEJ"));
    ASSERT_EQ(d.rows(w, "?LIST8").size(), 1u);
    EXPECT_EQ(cells(d.rows(w, "?LIST8")[0], 1, 6), (QStringList{"201-2", "0", "WN", "500,50", "400,00", "PLN"}));
    // the mark and the position's number are kept in the row, not shown
    std::vector<bool> shown;
    for (const rt::Column &c : d.look(w, "?LIST8").columns)
        shown.push_back(!c.hidden);
    // The row compared above starts at column 1, so its "0" is the third column, which is hidden
    // here. A list that showed it would confuse the user with a number that is only of use to the
    // program.
    EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true, true, true, true}));
    d.press(w, "?B_WSTECZ");
    EXPECT_EQ(page(w), 1);
    EXPECT_FALSE(d.hidden(w, "?B_DALEJ"));
    EXPECT_EQ(d.text(w, "?B_DALEJ"), QStringLiteral("Wykonaj"));
}

// One loop runs four checks on their own faults. What differs between them is held in the table:
// the page, the list, the expected rows and the state of the forward button.
TEST_F(FkRozrachunki, EachConsistencyCheckFindsItsFault)
{
    struct Case {
        const char *radio;
        const char *fault;
        int page;
        const char *list;
        std::vector<QStringList> rows;   // the first columns of each row
        // What the forward button says on the result page, and below it whether it can be pressed.
        // A page may show a caption and still keep the button disabled, as the cases for checks 13
        // and 16 do.
        QString forwardCaption;
        bool forwardEnabled;
    };
    // In check 15 item 8 has no entries, so its balance should be its amount, -10, and the stored
    // -4 is reported; items 6 and 7 hold a 3 that does not follow either but are skipped. In check
    // 16 item 3 has entries of 600 against 500,50 and item 6 has 11 against 10, so both are
    // listed, while item 7 has the same 11 against 10 and is left out for its kind 2.
    const Case cases[] = {
        // an RK item pairs with the invoice beside the payment: one RK entry, one primary
        {"?OPERACJA_13",
         "insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, id_nag_dok, symbol, strona, kwota, czy_rk) "
         "values (5, 5, 51, 101, 'RK 1', 'MA', 10, 1); "
         "insert into ROZLICZENIE (id_rozliczenia, id_rozrachunku, id_rozrachunku_zwiazek, kwota, strona) values (30, 1, 5, 10, 'MA'); "
         "insert into ROZLICZENIE (id_rozliczenia, id_rozrachunku, id_rozrachunku_zwiazek, kwota, strona) values (31, 1, 5, 5, 'MA')",
         4, "?LIST4", {{"1", "10-03-2026", "FV 1/2026", "10-03-2026", "FV 1/2026"}, {"1", "10-03-2026", "FV 1/2026", "10-03-2026", "FV 1/2026"}},
         "Napraw", false},
        // the payment is gone: both entries name it
        {"?OPERACJA_14", "delete from ROZRACHUNEK where id_rozrachunku = 2", 5, "?LIST5",
         {{"WB 1/2026", "20-03-2026", "1 230,10"}, {"FV 1/2026", "20-03-2026", "1 230,10"}}, "Usuń", true},
        // a stored balance that does not follow from the entries; an
        // unlinked item and a correction of unknown kind are not looked at
        {"?OPERACJA_15",
         "update ROZRACHUNEK set pozostalo = 100 where id_rozrachunku = 1; "
         "insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, symbol, strona, kwota, pozostalo) values (6, 5, 50, 'A-bez', 'WN', 10, 3); "
         "insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, id_poz_dok, symbol, strona, kwota, pozostalo, czy_korekta) "
         "values (7, 5, 50, 1000, 'A-null', 'WN', 10, 3, null); "
         "insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, id_poz_dok, symbol, strona, kwota, pozostalo, czy_korekta) "
         "values (8, 5, 50, 1000, 'A-kor', 'WN', -10, -4, 1)",
         6, "?LIST6", {{"A-kor", "", "", "", "Dt", "-10,00", "-4,00"}, {"FV 1/2026", "FV 1/2026", "10-03-2026", "201-1", "Dt", "1 230,10", "100,00"}},
         "Napraw", true},
        // entries exceeding the amount, also of an unlinked item; a
        // correction of kind 2 never
        {"?OPERACJA_16",
         "insert into ROZLICZENIE (id_rozliczenia, id_rozrachunku, id_rozrachunku_zwiazek, kwota, strona) values (40, 3, 0, 600, 'MA'); "
         "insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, symbol, strona, kwota) values (6, 5, 50, 'A-bez', 'WN', 10); "
         "insert into ROZLICZENIE (id_rozliczenia, id_rozrachunku, id_rozrachunku_zwiazek, kwota, strona) values (41, 6, 0, 11, 'MA'); "
         "insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, symbol, strona, kwota, czy_korekta) values (7, 5, 50, 'A-dwa', 'WN', 10, 2); "
         "insert into ROZLICZENIE (id_rozliczenia, id_rozrachunku, id_rozrachunku_zwiazek, kwota, strona) values (42, 7, 0, 11, 'MA')",
         7, "?LIST7", {{"A-bez"}, {"BO/1", "BO 2026", "01-01-2026", "201-2", "Dt", "500,50"}}, "Wykonaj", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.radio);
        ksiega();
        // The cases add items 6, 7 and 8, and two of them use the numbers 6 and 7. What lies above
        // 5 is removed before the next fault goes in.
        sql(QStringLiteral("delete from ROZRACHUNEK where id_rozrachunku > 5"));
        // The fault is cut at "; " and run one statement at a time, so that pair of characters
        // must not occur inside a quoted value.
        for (const QString &s : QString::fromLatin1(c.fault).split(QStringLiteral("; ")))
            sql(s);
        auto w = open();
        // Checks 13, 14 and 16 are hidden until this key is pressed. Check 15 is visible without
        // it, and the key does it no harm.
        d.key(w, kCtrlShiftP);
        choose(w, c.radio);
        forward(w);
        d.settle(w);
        ASSERT_EQ(page(w), c.page);
        const auto rows = d.rows(w, QString::fromLatin1(c.list));
        // Equal sizes are required here because the loop below indexes both lists with the same i.
        ASSERT_EQ(rows.size(), c.rows.size());
        // As many leading columns are compared as the case gives: {"A-bez"} looks at the symbol
        // alone, the row for BO/1 at six columns.
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(cells(rows[i], 0, int(c.rows[i].size())), c.rows[i]) << i;
        // The counter's control is named after the page, for example ?STR_LICZBA_6 on page 6, so
        // the page number serves for both.
        EXPECT_EQ(d.text(w, QStringLiteral("?STR_LICZBA_%1").arg(c.page)),
                  QStringLiteral("Liczba znalezionych rekordów: %1").arg(rows.size()));
        EXPECT_EQ(d.text(w, "?B_DALEJ"), c.forwardCaption);
        EXPECT_EQ(!d.disabled(w, "?B_DALEJ"), c.forwardEnabled);
        d.press(w, "?BUTTON2");
        // The thread has to be finished before the next round changes the tables under it.
        EXPECT_TRUE(d.waitThreadEnded(thread));
    }
}

TEST_F(FkRozrachunki, HiddenChecksComeAndGoWithTheKeys)
{
    auto w = open();
    // Pressed while the checks are still hidden, this key must change nothing: ?OPERACJA_16 stays
    // out of sight and the choice stays where it was.
    d.key(w, kCtrlShiftU);
    EXPECT_TRUE(d.hidden(w, "?OPERACJA_16"));
    // 5 is the fifth radio button, ?OPERACJA_1, which the window starts with. Neither key may move
    // the choice.
    EXPECT_EQ(d.value(w, "?RODZAJ_OPERACJI"), QStringLiteral("5"));
    d.key(w, kCtrlShiftP);
    for (const char *id : {"?OPERACJA_13", "?OPERACJA_14", "?OPERACJA_16"})
        EXPECT_FALSE(d.hidden(w, id)) << id;
    EXPECT_EQ(d.value(w, "?RODZAJ_OPERACJI"), QStringLiteral("5"));
}

TEST_F(FkRozrachunki, BalanceRepairOfCheck15AsksItsQuestionAndMendsTheBalance)
{
    // The entries cover the invoice's 1230.10 in full, so its balance should be 0. The stored 100
    // is the fault, and 0 is what the repair must write.
    sql(QStringLiteral("update ROZRACHUNEK set pozostalo = 100 where id_rozrachunku = 1"));
    auto w = open();
    choose(w, "?OPERACJA_15");
    forward(w);
    d.settle(w);
    ASSERT_EQ(page(w), 6);
    forward(w);
    reply(QStringLiteral("Czy chcesz dokonać aktualizacji sald rozrachunków na podstawie rozliczenia ?"), "&Tak");
    d.expectMessage(QStringLiteral("Operacja została wykonana."));
    d.settle(w);
    EXPECT_EQ(page(w), 1);
    // The choice returns to the default 5, although the repair came from ?OPERACJA_15, which is
    // number 4. That is why the operation is chosen again below.
    EXPECT_EQ(d.value(w, "?RODZAJ_OPERACJI"), QStringLiteral("5"));
    EXPECT_EQ(amount(QStringLiteral("select pozostalo from ROZRACHUNEK where id_rozrachunku = 1")), db::Decimal(0));
    choose(w, "?OPERACJA_15");
    forward(w);
    // The same check is run over the repaired data. Finding nothing shows that the repair and the
    // check compute the balance alike.
    d.expectMessage(QStringLiteral("Nie ma takich rozrachunków, których saldo nie zgadza się z sumą rozliczeń."));
}

TEST_F(FkRozrachunki, OrphanedEntriesAreDeletedInEveryCompanyThenTheBalanceQuestion)
{
    sql(QStringLiteral("delete from ROZRACHUNEK where id_rozrachunku = 2"));
    // Neither 900 nor 901 is an item, so this entry cannot be tied to a company through its items.
    // With the pair left behind by item 2 it makes the three rows expected below.
    sql(QStringLiteral("insert into ROZLICZENIE (id_rozliczenia, id_rozrachunku, id_rozrachunku_zwiazek, kwota, strona) values (50, 900, 901, 1, 'WN')"));
    auto w = open();
    d.key(w, kCtrlShiftP);
    choose(w, "?OPERACJA_14");
    forward(w);
    d.settle(w);
    ASSERT_EQ(d.rows(w, "?LIST5").size(), 3u);
    forward(w);
    reply(QStringLiteral("Czy chcesz usunąć błędne rozliczenia ?"), "&Tak");
    d.expectMessage(QStringLiteral("Operacja została wykonana.|Uwaga! Jezeli w bazie znajduje się wiele firm"));
    // A second question follows the message of success. It is answered Nie, so what is checked
    // afterwards is the deletion alone.
    reply(QStringLiteral("Czy chcesz dokonać aktualizacji sald rozrachunków"), "&Nie");
    d.settle(w);
    EXPECT_EQ(page(w), 1);
    EXPECT_EQ(count(QStringLiteral("ROZLICZENIE")), 0);
}

// Page 4 can be reached by its tab, but its repair must not start before check 13 has run in this
// window, because the repair relies on what that check established.
TEST_F(FkRozrachunki, MirrorEntriesOnlyAfterTheirCheckRanInThisWindow)
{
    // the payment lacks its half of the pair
    sql(QStringLiteral("delete from ROZLICZENIE where id_rozliczenia = 11"));
    sql(QStringLiteral("delete from ROZRACHUNEK where id_rozrachunku = 3"));
    // Item 3 has just been deleted, so this entry is an orphan. It gives check 14 something to
    // find, and the window leaves page 1.
    sql(QStringLiteral("insert into ROZLICZENIE (id_rozliczenia, id_rozrachunku, id_rozrachunku_zwiazek, kwota, strona) values (60, 3, 1, 1, 'WN')"));
    auto w = open();
    d.key(w, kCtrlShiftP);
    choose(w, "?OPERACJA_14");
    forward(w);
    d.settle(w);
    ASSERT_EQ(page(w), 5);
    // page 4 brought forward by its tab: its check has not run here
    tab(w, 4);
    forward(w);
    d.settle(w);
    EXPECT_TRUE(d.noMessagePending());
    // One entry of the original pair and the orphan put in above make 2. The forward button on the
    // unchecked page has added nothing.
    EXPECT_EQ(count(QStringLiteral("ROZLICZENIE")), 2);

    d.press(w, "?B_WSTECZ");
    choose(w, "?OPERACJA_13");
    forward(w);
    // The check finds nothing to show, yet having run is enough to allow the repair on page 4.
    d.expectMessage(QStringLiteral("Nie ma takich rozrachunków walutowych"));
    // The way through check 14 and the tab is repeated as before, so the difference from the first
    // attempt is that check 13 has run in between.
    choose(w, "?OPERACJA_14");
    forward(w);
    d.settle(w);
    tab(w, 4);
    forward(w);
    reply(QStringLiteral("Czy chcesz dokonać automatycznej naprawy rozliczenia ?"), "&Tak");
    d.expectMessage(QStringLiteral("Operacja została wykonana. "));
    reply(QStringLiteral("Czy chcesz dokonać aktualizacji sald rozrachunków"), "&Nie");
    d.settle(w);
    // The 2 entries from before and the one the repair wrote. The orphan is still among them, as
    // this repair does not delete.
    EXPECT_EQ(count(QStringLiteral("ROZLICZENIE")), 3);
    // The new entry is the payment's half, from item 2 to item 1. It must also carry the invoice's
    // position and document number, not just the link.
    EXPECT_EQ(count(QStringLiteral("ROZLICZENIE"), QStringLiteral("id_rozrachunku = 2 and id_rozrachunku_zwiazek = 1 and strona = 'WN' "
                                                                   "and id_poz_dok = 1000 and nr_dok_org = 'FV 1/2026'")), 1);
}

TEST_F(FkRozrachunki, AskedAfterEvery500FindingsAndNoKeepsWhatWasRead)
{
    db::Params p;
    std::vector<db::Params> rows;
    // Items 100 to 1299 of amount 1, on a position worth 1 230,10, make 1200 findings. That is
    // enough for two questions, with 200 findings left unread after the second.
    for (int i = 0; i < 1200; ++i)
        rows.push_back({qlonglong(100 + i)});
    db::executeMany(QStringLiteral("insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, id_nag_dok, id_poz_dok, "
                                   "symbol, strona, kwota, nr_konta) values (?, 5, 51, 100, 1000, 'x', 'WN', 1, '201-1')"),
                    rows);
    auto w = open();
    forward(w);
    auto box = d.waitMessage();
    EXPECT_EQ(box.request.text, QStringLiteral("Liczba znalezionych zapisów wynosi: 500.|Czy chcesz szukać dalej?"));
    EXPECT_EQ(box.request.caption, kPytanie);
    d.answer(box, "&Tak");
    box = d.waitMessage();
    EXPECT_EQ(box.request.text, QStringLiteral("Liczba znalezionych zapisów wynosi: 1000.|Czy chcesz szukać dalej?"));
    d.answer(box, "&Nie");
    d.settle(w);
    EXPECT_EQ(page(w), 2);
    // Nie stops the reading but does not throw away the result: the 1000 rows read so far are
    // listed.
    EXPECT_EQ(d.rows(w, "?LIST1").size(), 1000u);
}

// The check reads ordinary items and corrections with two queries, and the limit of 1000 counts
// for each of them. Nie ends the first query and the second still runs.
TEST_F(FkRozrachunki, BalanceCheckAsksAfter1000OfEachQueryAndNoStillReadsTheCorrections)
{
    std::vector<db::Params> rows;
    // The symbols fall while the keys rise, from N2000 at key 100 to N501 at key 1599. Reading by
    // key and sorting by symbol therefore give different orders, and the list can be tested for
    // both.
    for (int i = 0; i < 1500; ++i)
        rows.push_back({qlonglong(100 + i), QStringLiteral("N%1").arg(2000 - i), 0});
    for (int i = 0; i < 10; ++i)
        rows.push_back({qlonglong(2000 + i), QStringLiteral("K%1").arg(i), 1});
    // no entries: each balance should be its amount, 1, and is 5
    db::executeMany(QStringLiteral("insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, id_nag_dok, id_poz_dok, "
                                   "symbol, strona, kwota, pozostalo, czy_korekta) values (?, 5, 51, 100, 1000, ?, 'WN', 1, 5, ?)"),
                    rows);
    auto w = open();
    d.key(w, kCtrlShiftP);
    choose(w, "?OPERACJA_15");
    forward(w);
    auto box = d.waitMessage();
    EXPECT_EQ(box.request.text, QStringLiteral("Liczba znalezionych zapisów wynosi: 1000.|Czy chcesz szukać dalej?"));
    d.answer(box, "&Nie");
    d.settle(w);
    ASSERT_EQ(page(w), 6);
    const auto list = d.rows(w, "?LIST6");
    // 1000 rows of the first query and the 10 corrections. Ten are far below the limit, so no
    // second question is expected.
    ASSERT_EQ(list.size(), 1010u);
    QStringList symbols;
    for (const auto &r : list)
        symbols << r.cells.value(0).trimmed();
    QStringList sorted = symbols;
    std::stable_sort(sorted.begin(), sorted.end());
    // The rows of both queries are shown in one order by symbol, so K0 comes to the front although
    // the corrections have the highest keys.
    EXPECT_EQ(symbols, sorted);
    // the first query's first thousand, by key, and every correction
    EXPECT_EQ(symbols.front(), QStringLiteral("K0"));
    EXPECT_EQ(symbols.back(), QStringLiteral("N2000"));
    // The thousandth key is 1099 with the symbol N1001, and the next one, N1000, was not read. The
    // pair marks the exact place where the reading stopped.
    EXPECT_TRUE(symbols.contains(QStringLiteral("N1001")));
    EXPECT_FALSE(symbols.contains(QStringLiteral("N1000")));
    d.press(w, "?BUTTON2");
    EXPECT_TRUE(d.waitThreadEnded(thread));
}

} // namespace

namespace {

// Adds what printing needs: reports go to the preview, where their text can be read back.
class FkRozrachunkiDruk : public FkRozrachunki {
protected:
    void SetUp() override
    {
        // The base is set up first, so the settings below are the ones in force when the window
        // opens.
        FkRozrachunki::SetUp();
        DANE_DRUKARKA_EKRAN = 1;
        GGG::EMAILPDFSAVEAS = 0;
        GGG::PROGRAMPATH = home.path();
    }
    /** Drukuj of a page and the print options' Drukuj: the previewed pages. */
    rt::ReportDocument drukuj(const rt::WindowPtr &w, const char *button)
    {
        // Taken before the button is pressed, because afterwards the count might already include
        // the new report. With one report made so far, the next is number 2.
        const int next = int(d.reports().size()) + 1;
        d.press(w, QString::fromLatin1(button));
        d.press(d.waitWindow(QStringLiteral("PARAM_PRN_BRO")), QStringLiteral("?OK"));
        const ui::ReportRecord r = d.waitReport(next);
        d.settle(w);
        return r.document;
    }
    static bool holds(const rt::ReportDocument &doc, const QString &text)
    {
        // The lines are joined with a line break, so a text that the report splits over two lines
        // is not found.
        return doc.lines(1).join(QLatin1Char('\n')).contains(text);
    }
};

// The first report is that of page 2 with its fault in it. Page 4 is then printed twice, and the
// title must follow the operation chosen on page 1, not the page.
TEST_F(FkRozrachunkiDruk, EachPagePrintsItsListUnderItsTitle)
{
    sql(QStringLiteral("update ROZRACHUNEK set kwota = 1000 where id_rozrachunku = 1"));
    auto w = open();
    forward(w);
    d.settle(w);
    auto doc = drukuj(w, "?B_DRUKUJ");
    EXPECT_EQ(doc.job, QStringLiteral("Prn_Raport_Bledne_Rozrach_1"));
    EXPECT_TRUE(holds(doc, QStringLiteral("Pozycje dokumentu z błędnymi kwotami/kontami rozrachunków")));
    EXPECT_TRUE(holds(doc, QStringLiteral("Dokumenty z bieżącego roku obrotowego")));
    EXPECT_TRUE(holds(doc, QStringLiteral("1 000,00")));

    // page 4 reached by its tab prints under the title of the operation chosen
    d.press(w, "?B_WSTECZ");
    d.key(w, kCtrlShiftP);
    choose(w, "?OPERACJA_13");
    tab(w, 4);
    doc = drukuj(w, "?BUTTON9");
    EXPECT_EQ(doc.job, QStringLiteral("Prn_Raport_Bledne_Rozrach_3"));
    EXPECT_TRUE(holds(doc, QStringLiteral("Rozrachunki z niezgodną liczbą rozliczeń pierwotnych z RK")));
    // The operation can be changed on page 1, so the tab leads back there and again to page 4. No
    // check is run in between, and the title changes by the choice alone.
    tab(w, 1);
    choose(w, "?OPERACJA_15");
    tab(w, 4);
    doc = drukuj(w, "?BUTTON9");
    EXPECT_TRUE(holds(doc, QStringLiteral("Rozliczenia dla których nie istnieje odpowiednia para zapisów")));
}

} // namespace
