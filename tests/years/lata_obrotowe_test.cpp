/*
 * Drives the list of fiscal years and its add/change form through the test driver, as a user would
 * with keys and buttons, then checks the result in the database, the log table and the shared
 * session variables. A test opens the list on a program thread of its own, works in it and closes
 * it, and the close also proves that the thread ended. Deletion runs through a fixed chain of
 * message boxes, so the answers have to come in the order in which the boxes appear. Rights, the
 * working year and company flags are set before the window opens.
 */
#include "lata_fixture.h"

#include <libs/placeholders/placeholders.h>

#include "runtime/calllog.h"
#include "runtime/input.h"
#include "runtime/view.h"

namespace {

class LataObrotoweTest : public LataFixture {
protected:
    // Starts the procedure and remembers its thread for close(). Both parameters travel as text:
    // the caller's thread number, or "0" for none, and the mode, where "1" is used by a caller
    // that waits for the closing.
    rt::WindowPtr open(const QString &caller = "0", const QString &mode = "0")
    {
        thread = d.start("Lata_Obrotowe", caller, mode);
        return d.waitWindow("Lata_Obrotowe");
    }
    // Waits for the thread started last through open(), so the window given here must belong to
    // that thread.
    void close(const rt::WindowPtr &w)
    {
        d.press(w, "?CLOSE");
        EXPECT_TRUE(d.waitThreadEnded(thread));
    }
    // Walks through the two questions asked before a year is deleted. Button 1 agrees and 2
    // refuses, so (name, 2) stops at the first box, (name, 1, 2) refuses at the second and (name,
    // 1, 1) deletes. When first is 1, second must be given, because its default 0 is no button
    // used here.
    void answerDeleteQuestions(const QString &name, int first, int second = 0)
    {
        auto box = d.waitMessage();
        EXPECT_EQ(box.request.caption, "KV-Zordi: Ostrzeżenie");
        EXPECT_EQ(box.request.icon, rt::Icon::Stop);
        // Refusal is the default at the first question, so a stray Enter does not agree to the
        // loss of the year's documents.
        EXPECT_EQ(box.request.defaultButton, 2);
        EXPECT_TRUE(box.request.text.contains("usunięcie wybranego roku obrotowego " + name + " oraz wszystkich dokumentów"));
        d.answer(box, first);
        // A refusal ends the chain; waiting for the second box here would wait for something that
        // never comes.
        if (first != 1)
            return;
        box = d.waitMessage();
        EXPECT_EQ(box.request.text, "Potwierdzasz usunięcie wybranego roku obrotowego " + name + " ?");
        d.answer(box, second);
    }
    int thread = 0;
};

TEST_F(LataObrotoweTest, ListsTheYearsInEachOrder)
{
    sql("update LATA_OBROTOWE set odciety = 1 where id_lata_obrot = ?", {qlonglong(r2015)});
    // The name is chosen to separate the two orders: by name "A-2014" comes after the digits, by
    // first day it comes before 2015. With plain year names both orders would look the same.
    year(alfa, "A-2014", QDate(2014, 1, 1), QDate(2014, 12, 31));
    auto w = open();
    EXPECT_EQ(d.column(w, "?LIST"), (QStringList{"2015", "2016", "A-2014"}));
    // The last cell is the flag set by the update above: "+" for 2015 and "-" for the years left
    // alone.
    EXPECT_EQ(d.rows(w, "?LIST")[0].cells, (QStringList{"2015", "01-01-2015", "31-12-2015", "+"}));
    EXPECT_EQ(d.column(w, "?LIST", 3), (QStringList{"+", "-", "-"}));
    d.choose(w, "?S:NAZWA", "Początek roku");
    EXPECT_EQ(d.column(w, "?LIST"), (QStringList{"A-2014", "2015", "2016"}));
    // The search entry follows the order: a date entry takes the place of the text one when the
    // list is sorted by first day.
    EXPECT_FALSE(d.hidden(w, "?SZUKAJ_DATY"));
    EXPECT_TRUE(d.hidden(w, "?SZUKAJ"));
    // The button turns round the order now in force, which is the one by date, and does not go
    // back to names.
    d.press(w, "?B_ROS_MAL");
    EXPECT_EQ(d.column(w, "?LIST"), (QStringList{"2016", "2015", "A-2014"}));
    EXPECT_TRUE(d.hidden(w, "?G_WYBIERZ"));
    close(w);
}

TEST_F(LataObrotoweTest, TheListStandsOutWhileItHasTheFocus)
{
    auto w = open();
    // The colours are read from the control's state, so the check needs no drawn screen. The
    // focused and unfocused pairs must differ for the user to see where the keys go.
    const rt::ControlLook look = w->state(w->ctl("?LIST")).look;
    EXPECT_EQ(look.focusBar, (rt::BarColors{rt::rgb(255, 255, 255), rt::rgb(128, 128, 128)}));
    EXPECT_EQ(look.bar, (rt::BarColors{rt::rgb(0, 0, 0), rt::rgb(192, 192, 192)}));
    close(w);
}

TEST_F(LataObrotoweTest, RightsComeFromTheServerAndUnreadableOnesAreRefused)
{
    // Without the administrator flag and with no group yet, nothing grants a right, so all three
    // buttons start disabled.
    DANE_ADMINISTRATOR = 0;
    auto w = open();
    for (const char *b : {"?INSERT", "?CHANGE", "?DELETE"})
        EXPECT_TRUE(d.disabled(w, b)) << b;
    close(w);

    // a group of the company holding add and change but not delete
    sql("insert into GRUPA (id_firmy, id_grupy, nazwa_grupy, czy_aktywna) values (?, 5, 'Księgowi', 1)", {qlonglong(alfa)});
    // A right needs the whole chain: the group in this company, the user in that group, and the
    // menu entries given to the group.
    sql("insert into GRUPA_UZYTKOWNIK (id_firmy, id_grupy, id_uzyt) values (?, 5, 'ADAM')", {qlonglong(alfa)});
    // Entry "6_02_2" is left out on purpose; it is the one that enables deleting, as the test of
    // the hidden unlock for non-administrators shows.
    for (const char *m : {"6_02_1", "6_02_3"})
        sql("insert into GRUPA_MENU (id_firmy, id_grupy, id_menu) values (?, 5, ?)", {qlonglong(alfa), QString(m)});
    // The list is opened anew so that it starts with the rows just granted.
    w = open();
    EXPECT_FALSE(d.disabled(w, "?INSERT"));
    EXPECT_FALSE(d.disabled(w, "?CHANGE"));
    EXPECT_TRUE(d.disabled(w, "?DELETE"));
    // The key must obey the disabled button too. If it got past it, a message box would be pending
    // and the count of two years below would be at risk.
    d.key(w, rt::Key::Delete);
    d.settle(w);
    EXPECT_TRUE(d.noMessagePending());
    close(w);
    EXPECT_EQ(count("LATA_OBROTOWE", "id_firmy = ?", {qlonglong(alfa)}), 2);
}

TEST_F(LataObrotoweTest, AnEarlierYearIsProtectedUntilTheHiddenUnlock)
{
    auto w = open();
    // Row 1 is 2015, which 2016 follows, so the rule against leaving a gap in the years applies to
    // it.
    d.choose(w, "?LIST", 1);
    d.press(w, "?DELETE");
    d.expectMessage("Nie można usunąć wybranego roku obrotowego 2015 ponieważ istnieje następujący po nim rok obrotowy.");
    EXPECT_EQ(count("LATA_OBROTOWE", "id_lata_obrot = ?", {qlonglong(r2015)}), 1);

    // The unlock shows no message; its only trace outside the window is the log row checked next.
    d.key(w, rt::Key::Delete | rt::Key::Ctrl | rt::Key::Shift);
    d.settle(w);
    EXPECT_EQ(logRows("Uruchomienie funkcji ukrytej: odblokowanie ograniczenia usuwania lat obrotowych innych niż ostatnie."), 1);
    d.press(w, "?DELETE");
    d.expectMessage("Wykonujesz funkcję serwisową. W zwykłym trybie nie można usunąć wybranego roku obrotowego 2015");
    answerDeleteQuestions("2015", 1, 2);   // "&Nie" at the second question keeps it
    EXPECT_EQ(count("LATA_OBROTOWE", "id_lata_obrot = ?", {qlonglong(r2015)}), 1);
    // The keys are not pressed again: the unlock lasts while the window is open, also after a
    // refused deletion. The service warning still comes before the questions each time.
    d.press(w, "?DELETE");
    d.expectMessage("Wykonujesz funkcję serwisową.");
    answerDeleteQuestions("2015", 1, 1);
    d.settle(w);
    EXPECT_EQ(count("LATA_OBROTOWE", "id_lata_obrot = ?", {qlonglong(r2015)}), 0);
    EXPECT_EQ(logRows("Usunięcie roku obrotowego (z programu), id: " + QString::number(r2015) + ", nazwa: 2015"), 1);
    EXPECT_EQ(d.column(w, "?LIST"), QStringList{"2016"});
    close(w);
}

TEST_F(LataObrotoweTest, TheHiddenUnlockIsForAdministratorsOnly)
{
    DANE_ADMINISTRATOR = 0;
    sql("insert into GRUPA (id_firmy, id_grupy, nazwa_grupy, czy_aktywna) values (?, 5, 'Księgowi', 1)", {qlonglong(alfa)});
    sql("insert into GRUPA_UZYTKOWNIK (id_firmy, id_grupy, id_uzyt) values (?, 5, 'ADAM')", {qlonglong(alfa)});
    // This entry enables the delete button. The refusal below therefore comes from the rule on
    // earlier years and not from a missing right, which is what makes the test meaningful.
    sql("insert into GRUPA_MENU (id_firmy, id_grupy, id_menu) values (?, 5, '6_02_2')", {qlonglong(alfa)});
    auto w = open();
    // For a user who is no administrator the keys do nothing: the protection stays in force and no
    // use of the hidden function is logged.
    d.key(w, rt::Key::Delete | rt::Key::Ctrl | rt::Key::Shift);
    d.choose(w, "?LIST", 1);
    d.press(w, "?DELETE");
    d.expectMessage("Nie można usunąć wybranego roku obrotowego 2015");
    EXPECT_EQ(logRows("Uruchomienie funkcji ukrytej%"), 0);
    close(w);
}

TEST_F(LataObrotoweTest, DeletingTheCurrentYearClearsTheWorkingYear)
{
    // The year to be deleted is made the working year, and the mode flag starts at 0 so that the 1
    // found at the end can only come from the deletion.
    DANE_LATA_OBROTOWE = r2016;
    TRYB_AWARYJNY = 0;
    auto w = open();
    d.choose(w, "?LIST", 2);
    // 2016 is the latest year, so no unlock and no service warning stand before the two questions.
    d.press(w, "?DELETE");
    answerDeleteQuestions("2016", 2);
    EXPECT_EQ(DANE_LATA_OBROTOWE.get(), r2016) << "refused: the working year stays";
    d.press(w, "?DELETE");
    answerDeleteQuestions("2016", 1, 1);
    d.settle(w);
    EXPECT_EQ(count("LATA_OBROTOWE", "id_lata_obrot = ?", {qlonglong(r2016)}), 0);
    // With its row gone the old id would point at nothing, so the working year falls back to 0 and
    // the mode flag is raised with it.
    EXPECT_EQ(DANE_LATA_OBROTOWE.get(), 0);
    EXPECT_EQ(TRYB_AWARYJNY.get(), 1);
    close(w);
}

// A year deleted while another workstation writes in the file: the year and
// its data stay, the user reads why in Polish, and once the other is done
// the same deletion goes through.
TEST_F(LataObrotoweTest, ADeletionOnABusyFileKeepsTheYearAndSaysWhyInPolish)
{
    // The object keeps a write open on the same database file for as long as it lives. It is held
    // by pointer so that the test can end the write halfway through.
    auto other = std::make_unique<testsupport::OtherWorkstationWriting>(home.dbPath());
    auto w = open();
    d.choose(w, "?LIST", 2);
    d.press(w, "?DELETE");
    // Both questions are answered before the busy file shows: the failure comes from the deletion
    // itself and not from asking.
    answerDeleteQuestions("2016", 1, 1);
    const auto box = d.expectMessage("Nie udało się usunąć roku obrotowego 2016. Rok i jego dane pozostały bez zmian.");
    EXPECT_TRUE(box.request.text.contains("inne stanowisko programu")) << box.request.text.toStdString();
    // The database engine's English wording must not reach the user; the message names the other
    // workstation instead.
    EXPECT_FALSE(box.request.text.contains("locked")) << box.request.text.toStdString();
    d.settle(w);
    // The other write has to end before the second attempt, or that one would be refused in the
    // same way.
    other.reset();
    EXPECT_EQ(count("LATA_OBROTOWE", "id_lata_obrot = ?", {qlonglong(r2016)}), 1);

    d.press(w, "?DELETE");
    answerDeleteQuestions("2016", 1, 1);
    d.settle(w);
    EXPECT_EQ(count("LATA_OBROTOWE", "id_lata_obrot = ?", {qlonglong(r2016)}), 0);
    close(w);
}

TEST_F(LataObrotoweTest, TheListAndItsFormNameTheKeysAboveTheirButtons)
{
    auto w = open();
    // The form is opened over the list so that the hints of both windows can be read in one pass;
    // the first field of a case picks the window.
    d.press(w, "?INSERT");
    auto f = d.waitWindow("Up_Lata_Obrotowe");
    struct Case { bool form; const char *button; const char *hint; } cases[] = {
        {false, "?INSERT", "Ins"}, {false, "?CHANGE", "F2"}, {false, "?DELETE", "Del"}, {false, "?CLOSE", "Esc"},
        {true, "?OK", "F10"}, {true, "?CANCEL", "Esc"}};
    for (const auto &c : cases)
        EXPECT_EQ(hintBefore(c.form ? f : w, c.button), QString::fromLatin1(c.hint)) << c.button;
    d.press(f, "?CANCEL");
    d.waitClosed(f);
    d.settle(w);
    close(w);
}

TEST_F(LataObrotoweTest, AddingProposesTheNextYearAndRefusesADuplicateName)
{
    auto w = open();
    d.press(w, "?INSERT");
    auto f = d.waitWindow("Up_Lata_Obrotowe");
    EXPECT_EQ(f->title(), "Rok obrotowy / Dodaj");
    // The proposal follows from the latest year: 2016 ends on 31-12-2016, so the new one starts on
    // 01-01-2017, lasts twelve months and is named 2017.
    EXPECT_EQ(d.value(f, "?LAT:ROK_OBROTOWY"), "2017");
    EXPECT_EQ(d.value(f, "?LAT:POCZATEK_ROKU"), "01-01-2017");
    // The first day is locked because it has to join on to the end of the year before; only the
    // name and the last day are left to the user.
    EXPECT_TRUE(d.disabled(f, "?LAT:POCZATEK_ROKU"));
    EXPECT_EQ(f->state(f->ctl("?LAT:POCZATEK_ROKU")).low.toLongLong(), coredata::toDayNumber(QDate(2017, 1, 1)))
        << "no earlier than the day after the latest year";
    EXPECT_EQ(d.value(f, "?LAT:KONIEC_ROKU"), "31-12-2017");
    EXPECT_EQ(d.value(f, "?F_NAZWA"), "Alfa");
    EXPECT_EQ(d.value(f, "?L_NAZWA"), "2016") << "the source company's last year";
    EXPECT_EQ(d.value(f, "?CZY_KARTOTEKI"), "0");
    EXPECT_TRUE(d.disabled(f, "?CZY_KARTOTEKI"));
    EXPECT_EQ(d.value(f, "?CZY_CECHY"), "1");
    EXPECT_TRUE(d.disabled(f, "?CZY_CECHY"));
    EXPECT_TRUE(d.disabled(f, "?RACHUNEK_KOSZTOW"));

    // The name is taken by the year 2016 of the same company. The form stays open after the
    // message, so the name can be mended and saved without filling in the rest again.
    d.type(f, "?LAT:ROK_OBROTOWY", "2016");
    d.press(f, "?OK");
    d.expectMessage("Rok obrotowy o podanej nazwie już istnieje w bieżącej firmie.");
    d.type(f, "?LAT:ROK_OBROTOWY", "2017");
    d.press(f, "?OK");
    d.expectMessage("W celu prawidłowego działania importu dokumentów (vesrik v.2)");
    d.waitClosed(f);
    d.settle(w);
    // The program creates the row, so its id is looked up by company and name; the log text and
    // the options below are then checked against that id.
    const long id = long(value("select id_lata_obrot from LATA_OBROTOWE where id_firmy = ? and rok_obrotowy = '2017'",
                               {qlonglong(alfa)}).toLongLong());
    ASSERT_GT(id, 0);
    EXPECT_EQ(logRows("Założenie nowego roku obrotowego (z programu), id: " + QString::number(id) + ", nazwa: 2017"), 1);
    // A new year must come with its own system options; number 110 stands as the sample and is
    // read for the new year's id, not for the source year.
    EXPECT_EQ(value("select nazwa_wartosci from OPCJE_SYSTEMOWE where id_firmy = ? and id_lata_obrot = ? and id_opcje = 110",
                    {qlonglong(alfa), qlonglong(id)}).toString().trimmed(),
              "zespół 4 i 5");
    EXPECT_EQ(d.column(w, "?LIST"), (QStringList{"2015", "2016", "2017"}));
    close(w);
}

// A year deleted at another workstation while its form was open: the
// change says so instead of reporting a save that stored nothing.
TEST_F(LataObrotoweTest, AChangeOfAYearDeletedMeanwhileSaysSo)
{
    auto w = open();
    d.choose(w, "?LIST", 2);
    d.press(w, "?CHANGE");
    auto f = d.waitWindow("Up_Lata_Obrotowe");
    // The row goes behind the form's back, while the form still holds the values it read on
    // opening.
    sql("CALL USUN_ROK(?, ?)", {qlonglong(alfa), qlonglong(r2016)});
    d.press(f, "?OK");
    d.expectMessage("Roku obrotowego nie ma już w bazie danych");
    d.settle(f);
    // The save must not bring the deleted year back by inserting it again.
    EXPECT_EQ(count("LATA_OBROTOWE", "id_lata_obrot = ?", {qlonglong(r2016)}), 0);
    // The refused save leaves the form open, so it has to be cancelled before the list can close.
    d.press(f, "?CANCEL");
    d.waitClosed(f);
    close(w);
}

TEST_F(LataObrotoweTest, OnlyTheLatestYearMovesItsLastDayAndNotBeforeItsDocuments)
{
    // The two dates differ on purpose: the posting date is 15 November and the period date 2
    // November. The bound expected below is neither of them but the end of that month, 30-11-2016.
    sql("insert into NAG_DOK (id_firmy, id_lata_obrot, data_biezaca, data_okresu, czy_rk) values (?, ?, ?, ?, 0)",
        {qlonglong(alfa), qlonglong(r2016), qlonglong(coredata::toDayNumber(QDate(2016, 11, 15))),
         qlonglong(coredata::toDayNumber(QDate(2016, 11, 2)))});
    auto w = open();
    d.choose(w, "?LIST", 1);
    d.press(w, "?CHANGE");
    auto f = d.waitWindow("Up_Lata_Obrotowe");
    EXPECT_EQ(f->title(), "Rok obrotowy / Popraw");
    EXPECT_TRUE(d.disabled(f, "?LAT:POCZATEK_ROKU"));
    EXPECT_TRUE(d.disabled(f, "?LAT:KONIEC_ROKU")) << "a later year exists";
    d.press(f, "?CANCEL");
    d.waitClosed(f);

    d.choose(w, "?LIST", 2);
    d.press(w, "?CHANGE");
    f = d.waitWindow("Up_Lata_Obrotowe");
    EXPECT_TRUE(d.disabled(f, "?LAT:POCZATEK_ROKU"));
    EXPECT_FALSE(d.disabled(f, "?LAT:KONIEC_ROKU"));
    // the spin box offers no day before the bound
    EXPECT_EQ(f->state(f->ctl("?LAT:KONIEC_ROKU")).low.toLongLong(), coredata::toDayNumber(QDate(2016, 11, 30)));
    // Only the lower side is bounded; the last day may be moved later without a limit from the
    // field.
    EXPECT_TRUE(f->state(f->ctl("?LAT:KONIEC_ROKU")).high.isNull());
    // not before the end of the latest period with documents, whatever their
    // posting dates: refused where it is typed and again at "Zapisz"
    for (const char *early : {"31-10-2016", "29-11-2016"}) {
        SCOPED_TRACE(early);
        d.type(f, "?LAT:KONIEC_ROKU", early);
        d.expectMessage("Koniec roku nie może być wcześniejszy niż 30-11-2016");
        d.settle(f);
        EXPECT_EQ(f->focus(), f->ctl("?LAT:KONIEC_ROKU"));
        EXPECT_EQ(d.value(f, "?LAT:KONIEC_ROKU"), early) << "the typed day stays for mending";
        // Saving repeats the check, so a day left unmended after the first message cannot be
        // stored.
        d.press(f, "?OK");
        d.expectMessage("Koniec roku nie może być wcześniejszy niż 30-11-2016");
        d.settle(f);
        EXPECT_EQ(f->focus(), f->ctl("?LAT:KONIEC_ROKU"));
    }
    // This row is added while the form is open and lies in another document table. The day 30-11
    // still satisfies the field's bound, but would leave the document of 20-12 outside the year,
    // so the check at saving has to catch it.
    sql("insert into DUP_NAG_DOK (id_firmy, id_lata_obrot, data_biezaca, czy_rk) values (?, ?, ?, 0)",
        {qlonglong(alfa), qlonglong(r2016), qlonglong(coredata::toDayNumber(QDate(2016, 12, 20)))});
    d.type(f, "?LAT:KONIEC_ROKU", "30-11-2016");
    d.press(f, "?OK");
    d.expectMessage("Daty istniejących dokumentów wykraczają poza podany zakres.");
    d.type(f, "?LAT:ROK_OBROTOWY", "2016 A");
    // The last day of December takes in both documents, the one of November and the one of 20-12,
    // so the save goes through and also stores the new name.
    d.type(f, "?LAT:KONIEC_ROKU", "31-12-2016");
    d.press(f, "?OK");
    d.waitClosed(f);
    d.settle(w);
    EXPECT_EQ(value("select rok_obrotowy from LATA_OBROTOWE where id_lata_obrot = ?", {qlonglong(r2016)}).toString(), "2016 A");
    // The pattern is wide enough to match the texts logged for both creating and deleting a year.
    EXPECT_EQ(logRows("%roku obrotowego%"), 0) << "a change is not logged";
    close(w);
}

TEST_F(LataObrotoweTest, TheTemplateCompanyOffersTheTemplateAndUnlocksItsFlags)
{
    auto w = open();
    d.press(w, "?INSERT");
    auto f = d.waitWindow("Up_Lata_Obrotowe");
    const QStringList companies = d.column(f, "?F_NAZWA");
    ASSERT_EQ(companies.size(), 2) << "the system company and Alfa";
    // Row 1 is the system company; choosing it replaces the list of source years with its single
    // template.
    d.choose(f, "?F_NAZWA", 1);
    EXPECT_EQ(d.column(f, "?L_NAZWA"), QStringList{"Wzorzec"});
    EXPECT_EQ(d.value(f, "?CZY_KARTOTEKI"), "1");
    EXPECT_FALSE(d.disabled(f, "?CZY_KARTOTEKI"));
    EXPECT_TRUE(d.disabled(f, "?CZY_CECHY"));
    EXPECT_FALSE(d.disabled(f, "?RACHUNEK_KOSZTOW"));
    // Clearing this box carries over to others: the system options are switched on and the
    // templates off. The expected values pin down which boxes follow it and which do not.
    d.check(f, "?CZY_PLAN_KONT", false);
    EXPECT_EQ(d.value(f, "?GENERUJ_OPCJE_SYS"), "1");
    EXPECT_EQ(d.value(f, "?CZY_SZABLONY"), "0");
    EXPECT_EQ(d.value(f, "?CZY_DZIENNIKI"), "1") << "the journals keep their value";
    d.press(f, "?CANCEL");
    d.waitClosed(f);
    close(w);
}

TEST_F(LataObrotoweTest, ExampleSchemesOverAKesaSourceAskFirstAndAreAnnouncedAfter)
{
    sql("update FIRMA set kesa = 1 where id_firmy = ?", {qlonglong(alfa)});
    // Both settings are needed before the form opens: the flag in the company's row and this
    // variable for the running session.
    GGG::ISKVKESA_FIRMA = 1;   // the working company's KV-Kesa flag offers the example schemes
    // Emptied first, so that the announcements counted below come from this test alone.
    rt::calllog::clear();
    auto w = open();
    d.press(w, "?INSERT");
    auto f = d.waitWindow("Up_Lata_Obrotowe");
    d.choose(f, "?F_NAZWA", 1);
    ASSERT_EQ(d.value(f, "?CZY_SCHEMATY_VESRIKA"), "1");
    d.press(f, "?OK");
    // Button 2 cancels. The form stays open, no year is stored and nothing is announced, which
    // lets the same form be saved again below.
    const auto box = d.expectMessage("Znaleziono źródło danych dla programu KV-Kesa na wspólnej bazie.", 2);
    EXPECT_EQ(box.request.buttons, (QStringList{"&Kontynuuj", "&Anuluj"}));
    EXPECT_EQ(box.request.defaultButton, 2);
    d.settle(f);
    EXPECT_EQ(count("LATA_OBROTOWE", "id_firmy = ? and rok_obrotowy = '2017'", {qlonglong(alfa)}), 0) << "\"&Anuluj\" refuses";
    EXPECT_TRUE(rt::calllog::matching("PrintLib1 KOMUNIKAT").isEmpty());

    d.press(f, "?OK");
    d.expectMessage("Znaleziono źródło danych dla programu KV-Kesa na wspólnej bazie.", 1);
    d.waitClosed(f);
    d.settle(w);
    EXPECT_EQ(count("LATA_OBROTOWE", "id_firmy = ? and rok_obrotowy = '2017'", {qlonglong(alfa)}), 1);
    // Exactly one call is expected although saving was tried twice: the announcement belongs to
    // the finished save, not to the question.
    EXPECT_EQ(rt::calllog::matching("PrintLib1 KOMUNIKAT"), QStringList{"PrintLib1 KOMUNIKAT(QK_ZAKL_ZRD)"});
    close(w);
}

TEST_F(LataObrotoweTest, TheServiceKeysOfTheSiblingProgramsOpenTheirFunctions)
{
    struct Case {
        char letter;
        const char *procedure;
        const char *logged;
    } cases[] = {{'K', "ZAMIANA_KONTA", "AccountsLib ZAMIANA_KONTA()"}, {'U', "ODCINACZ", "CutoffLib ODCINACZ()"}};
    placeholders::registerPlaceholderProcedures();   // as the program's composition registers them
    auto w = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.procedure);
        // Cleared for each case, since the list compared below must hold one call only.
        rt::calllog::clear();
        d.key(w, rt::Key::letter(c.letter, rt::Key::Ctrl | rt::Key::Shift));
        auto f = d.waitWindow(c.procedure);
        // The search text is the part before the bracket, "AccountsLib ZAMIANA_KONTA" for the
        // first case, while the comparison takes the full entry. A call logged with arguments
        // would thus be found and fail the test.
        EXPECT_EQ(rt::calllog::matching(QString(c.logged).section(QLatin1Char('('), 0, 0)), QStringList{c.logged});
        d.press(f, "?ZAMKNIJ");
        d.waitClosed(f);
    }
    close(w);
}

TEST_F(LataObrotoweTest, OneListAtATimeAndTheWaitingCallerHearsOfItsClosing)
{
    auto w = open();
    const int first = thread;
    // Started directly and not through open(), which would wait for a window: the second start
    // finds the list already open and ends by itself, leaving the first thread running.
    const int second = d.start("Lata_Obrotowe", "0", "0");
    EXPECT_TRUE(d.waitThreadEnded(second));
    EXPECT_TRUE(rt::DANE_WATKI().hasThread(first));
    thread = first;
    close(w);
    EXPECT_FALSE(rt::DANE_WATKI().hasThread(first));

    // The test's own thread has to be known to the runtime before its number can be passed as the
    // caller that waits.
    rt::adoptCurrentThread();
    w = open(QString::number(rt::thread()), "1");
    close(w);
    // Checked after the list has closed: the closing must have sent the caller its signal, or it
    // would go on waiting.
    EXPECT_TRUE(waitForChild());
}

} // namespace

// What is typed on the list goes into the name search, which moves to the
// first year whose name begins with it; the search entry gives the focus
// back to the list.
TEST_F(LataObrotoweTest, KeysTypedOnTheListFeedTheNameSearch)
{
    // Two names with the same beginning show that the search stops at the first match, row 3, and
    // not at row 4.
    year(alfa, "A-2014", QDate(2014, 1, 1), QDate(2014, 12, 31));
    year(alfa, "A-2017", QDate(2017, 1, 1), QDate(2017, 12, 31));
    auto w = open();
    const int list = w->ctl("?LIST");
    ASSERT_EQ(d.column(w, "?LIST"), (QStringList{"2015", "2016", "A-2014", "A-2017"}));
    struct Typed {
        int key;
        const char *search;
        int selected;
    };
    // The keys build on one another, so their order matters. "a" finds "A-2014" in row 3 whatever
    // the case of the letter, and Backspace empties the search but leaves the row. Then "2", "20"
    // and "201" all stop at 2015 in row 1, and only "2016" moves on to row 2.
    const Typed typed[] = {
        {rt::input::keyOfCharacter(QLatin1Char('a')), "a", 3},
        {rt::Key::Backspace, "", 3},
        {'2', "2", 1},
        {'0', "20", 1},
        {'1', "201", 1},
        {'6', "2016", 2},
    };
    d.focus(w, "?LIST");
    for (const Typed &t : typed) {
        SCOPED_TRACE(t.search);
        d.key(w, t.key);
        EXPECT_EQ(d.value(w, "?SZUKAJ"), t.search);
        EXPECT_EQ(w->selected(list), t.selected);
        // The focus has to stay on the list after each key, or the next one would no longer arrive
        // through it.
        EXPECT_EQ(w->focus(), list);
    }
    d.focus(w, "?SZUKAJ");
    EXPECT_EQ(w->focus(), list);
    close(w);
}

// F1 in the list and in its form opens the page on fiscal years, which is
// shipped with the program (see the help pages' test).
TEST_F(LataObrotoweTest, F1OpensThePageOnFiscalYearsInTheListAndItsForm)
{
    const QString page = QStringLiteral("05_07a_definiowanie_roku_obrotowego.htm");
    auto w = open();
    d.key(w, rt::Key::F1);
    // An assertion that stops the test, because back() on an empty list is undefined.
    ASSERT_FALSE(d.view().helpShown().empty());
    EXPECT_EQ(d.view().helpShown().back().second, page);

    for (const char *button : {"?INSERT", "?CHANGE"}) {
        SCOPED_TRACE(button);
        d.press(w, button);
        auto f = d.waitWindow("Up_Lata_Obrotowe");
        // The page is the same each time, so the last entry alone would not show that F1 worked in
        // the form; the count has to grow by one.
        const size_t before = d.view().helpShown().size();
        d.key(f, rt::Key::F1);
        ASSERT_EQ(d.view().helpShown().size(), before + 1);
        EXPECT_EQ(d.view().helpShown().back().second, page);
        d.press(f, "?CANCEL");
        d.waitClosed(f);
    }
    d.settle(w);
    d.key(w, rt::Key::F1);
    EXPECT_EQ(d.view().helpShown().back().second, page);
    close(w);
}
