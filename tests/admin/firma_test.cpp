/*
 * Drives the company list and the company form as a user would and checks what each action leaves
 * behind. SetUp() makes two companies, Alfa being the current one; a test opens the list with
 * firmy(), picks a row by name, presses a control and answers the messages in the order they come.
 * The outcome is then read in three places: the windows, the tables (FIRMA, BLOKADY for locks,
 * UZYTKOWNIK_FK_LOG for the log) and the program's globals such as DANE_ID_FIRMY and
 * Wybrana_firma. settle() or waitClosed() usually stands between an action and its check, so that
 * the check sees the finished state.
 */
#include "workplace_fixture.h"

#include <libs/placeholders/placeholders.h>
#include <shell/main.h>

#include "runtime/calllog.h"

namespace {

class FirmaTest : public WorkplaceTest {
protected:
    // Alfa is current and Beta is not, and the tests lean on that difference: several buttons are
    // disabled on the current company's row, and its deletion has conditions that Beta's has not.
    // FIRMA holds three rows afterwards, the two companies and the system row.
    void SetUp() override
    {
        WorkplaceTest::SetUp();
        adam = user("ADAM");
        alfa = company("Alfa");
        beta = company("Beta");
        DANE_ID_FIRMY = alfa;
    }
    // The names come in the order shown, so comparing the whole list checks the sorting as well.
    QStringList names(const rt::WindowPtr &w) { return d.column(w, "?LIST", 1); }
    void select(const rt::WindowPtr &w, const QString &name)
    {
        // indexOf() counts from 0 and gives -1 for a missing name; adding 1 yields the list's
        // 1-based row and turns "missing" into 0, which the assertion below catches. A failed
        // ASSERT leaves only this helper, so the calling test carries on with whatever row was
        // selected before.
        const int row = int(names(w).indexOf(name)) + 1;
        ASSERT_GT(row, 0) << name.toStdString() << " is not listed";
        d.choose(w, "?LIST", row);
    }
    long logRows(const QString &text)
    {
        // The text must match in full, and the module and kind as well; a row put in by a test
        // without those two fields is not counted.
        return count("UZYTKOWNIK_FK_LOG", "SZCZEGOLY_OPERACJI = ? and MODUL_OPERACJI = 'SYS' and RODZAJ_OPERACJI = 'I'", {text});
    }
    /** A lock of another user's program on another computer. */
    void lockedElsewhere(long firma)
    {
        sql("insert into BLOKADY (rodzaj, id_rekordu, id_uzytkownika, host, hostprocess, czas) "
            "values ('firma', ?, 99, 'inny-komputer', 1, '2026-01-01 10:00:00')",
            {qlonglong(firma)});
    }
    /** "Dodaj" on the list, the new company named in its form and saved. */
    rt::WindowPtr dodajFirme(const rt::WindowPtr &w, const QString &name)
    {
        d.press(w, "?INSERT");
        auto form = d.waitWindow("Up_Firma");
        d.type(form, "?FIR:NAZWA", name);
        d.press(form, "?OK");
        // Returned without waiting for the form to close: the save may raise a message that the
        // caller has to answer first, and a refused save leaves the form open.
        return form;
    }
    long adam = 0, alfa = 0, beta = 0;
};

} // namespace

TEST_F(FirmaTest, TheThreeFiltersListTheirCompaniesAndNeverTheSystemRow)
{
    // The second argument becomes the company's zordi flag. Gamma gets 0 and Delta 2, so filter 2
    // has to gather everything that is not 1, not just the zeros.
    company("Gamma", 0);
    company("Delta", 2);
    sql("insert into ZD_ZALACZNIK_FIRMA (ID_FIRMY, PRGKOD, LICZBA_ZALACZNIKOW) values (?, 1, 3)", {qlonglong(beta)});
    auto w = firmy();
    struct Case { int filter; QStringList listed; bool addEnabled; } cases[] = {
        {1, {"Alfa", "Beta"}, true},
        {2, {"Delta", "Gamma"}, false},
        {3, {"Alfa", "Beta", "Delta", "Gamma"}, true},
    };
    // The order of the cases matters: the last one leaves filter 3 on, and the row checks after
    // the loop rely on all four companies being listed.
    for (const auto &c : cases) {
        d.choose(w, "?FILTROWANIE", c.filter);
        EXPECT_EQ(names(w), c.listed) << "filter " << c.filter;
        EXPECT_EQ(d.disabled(w, "?INSERT"), !c.addEnabled) << "filter " << c.filter;
    }
    // the flags' icons: 2 shows like 0; the attachments' count
    const auto rows = d.rows(w, "?LIST");
    // By name, row 0 is Alfa, 1 Beta, 2 Delta and 3 Gamma; the indexes below follow from that.
    EXPECT_EQ(rows[0].icon, "~zaznacz.ico") << "Alfa is the current company";
    EXPECT_EQ(rows[1].icon, "~odznacz.ico");
    EXPECT_EQ(rows[1].cells[8], "3");
    EXPECT_EQ(rt::cellIcon(rows[1], 8), "~zalaczniki.ico") << "a company with attachments";
    EXPECT_EQ(rt::cellIcon(rows[0], 8), "") << "no attachments, no picture";
    // the flags are pictures, never signs in the text
    EXPECT_EQ(rt::cellIcon(rows[0], 3), "~zaznacz.ico");
    EXPECT_EQ(rt::cellIcon(rows[2], 3), "~odznacz.ico") << "zordi 2 shows like 0";
    EXPECT_EQ(rt::cellIcon(rows[3], 3), "~odznacz.ico");
    for (int c = 3; c <= 7; ++c)
        EXPECT_EQ(rows[0].cells[c], "") << "column " << c;
    EXPECT_EQ(rt::cellIcon(rows[0], 1), "") << "the names carry no picture";

    // under filter 2 the Ins key adds nothing
    d.choose(w, "?FILTROWANIE", 2);
    // An add writes its row before the form opens, so an unchanged count shows that the key did
    // not even begin one.
    const long before = count("FIRMA");
    d.key(w, rt::Key::Insert);
    d.settle(w);
    EXPECT_EQ(count("FIRMA"), before);
    EXPECT_EQ(d.text(w, "?B_PRZYDZIEL"), "Podłącz");
    EXPECT_TRUE(d.disabled(w, "?B_WYBIERZ"));
    EXPECT_TRUE(d.disabled(w, "?CHANGE"));
}

// Beta and Bravo both start with B; landing on Beta shows that the first match in list order wins.
TEST_F(FirmaTest, TheLocatorMovesToTheFirstNameWithTheLetter)
{
    company("Bravo");
    auto w = firmy();
    d.focus(w, "?LIST");
    d.key(w, rt::Key::letter('B'));
    d.settle(w);
    // selected() counts rows from 1 while rows() is indexed from 0, hence the subtraction.
    EXPECT_EQ(d.rows(w, "?LIST")[size_t(w->selected(w->ctl("?LIST")) - 1)].cells[1], "Beta");
}

TEST_F(FirmaTest, AddedCompanyIsSavedLoggedAndUnlocked)
{
    auto w = firmy();
    d.press(w, "?INSERT");
    auto form = d.waitWindow("Up_Firma");
    EXPECT_EQ(form->title(), "Firma/Dodaj");
    EXPECT_EQ(count("BLOKADY", "rodzaj = 'firma'"), 1) << "the new company is locked while its form is open";
    d.type(form, "?FIR:NAZWA", "Delta");
    d.press(form, "?OK");
    d.waitClosed(form);
    d.settle(w);

    // If nothing was saved under that name the value converts to 0, and the assertion below stops
    // the test before the id is used in further queries.
    const long delta = long(value("select id_firmy from FIRMA where nazwa = 'Delta'").toLongLong());
    ASSERT_GT(delta, beta);
    // Three rows from the start and one more. Five would mean that the save inserted a second row
    // beside the one written when the form opened.
    EXPECT_EQ(count("FIRMA"), 4) << "the primed row became the company";
    EXPECT_EQ(value("select zordi from FIRMA where id_firmy = ?", {qlonglong(delta)}).toInt(), 1);
    EXPECT_EQ(value("select nr_fk_pula_do from FIRMA where id_firmy = ?", {qlonglong(delta)}).toLongLong(), 99999999);
    EXPECT_EQ(logRows(QStringLiteral("Założenie nowej firmy (z programu), id: %1, nazwa: Delta").arg(delta)), 1);
    EXPECT_EQ(count("BLOKADY"), 0);
    EXPECT_TRUE(names(w).contains("Delta"));
    EXPECT_TRUE(w->isOpen()) << "a current company: no hint";
}

// The add puts both a row and a lock in the database before anything is typed, so cancelling has
// to take both back. Nothing is logged, as the log entry belongs to the save.
TEST_F(FirmaTest, ACancelledAddLeavesNoRowAndNoLock)
{
    auto w = firmy();
    d.press(w, "?INSERT");
    auto form = d.waitWindow("Up_Firma");
    EXPECT_EQ(count("FIRMA", "nazwa like '(nowa firma)-%'"), 1) << "primed and named by its id";
    d.press(form, "?CANCEL");
    d.waitClosed(form);
    d.settle(w);
    // Back to the system row, Alfa and Beta.
    EXPECT_EQ(count("FIRMA"), 3);
    EXPECT_EQ(count("BLOKADY"), 0);
    EXPECT_EQ(count("UZYTKOWNIK_FK_LOG"), 0);
    EXPECT_EQ(names(w), (QStringList{"Alfa", "Beta"}));
}

// With no current company, saving a new one shows the hint and closes the list by itself. With a
// current company the list stays open without a hint, as the test of the added company shows.
TEST_F(FirmaTest, WithoutACurrentCompanyTheNewOneIsEnteredThroughWejdzJako)
{
    DANE_ID_FIRMY = 0;
    auto w = firmy();
    dodajFirme(w, "Delta");
    d.expectMessage("W celu przełączenia się na nową firmę wybierz opcję \"Wejdź jako\" w menu \"System\" aplikacji.");
    d.waitClosed(w);
    EXPECT_TRUE(waitForChild());
    EXPECT_EQ(TRYB_AWARYJNY.get(), 1);
}

TEST_F(FirmaTest, ChoosingRefusesTheCurrentCompanyAndOtherOpenWindows)
{
    auto w = firmy();
    select(w, "Alfa");
    EXPECT_TRUE(d.disabled(w, "?B_WYBIERZ")) << "the current company";
    EXPECT_TRUE(d.disabled(w, "?B_PRZYDZIEL"));
    // Enter follows the same rule as the Wybierz button: nothing while it is disabled, and further
    // down the same choice as a press once it is enabled.
    d.key(w, rt::Key::Enter);
    d.settle(w);
    EXPECT_TRUE(d.noMessagePending()) << "Enter does nothing while Wybierz is disabled";

    select(w, "Beta");
    // A made-up thread number in the register is enough for the program to see another window
    // open. It must be taken out again, or the second attempt would be refused too.
    rt::DANE_WATKI().add(4242, 0);   // another tool window
    d.press(w, "?B_WYBIERZ");
    d.expectMessage("W celu wykonania tej operacji, konieczne jest zamknięcie wszystkich innych okien aplikacji.");
    EXPECT_EQ(Wybrana_firma.get(), 0);
    rt::DANE_WATKI().removeThread(4242);

    d.key(w, rt::Key::Enter);
    d.waitClosed(w);
    EXPECT_TRUE(waitForChild());
    EXPECT_EQ(Wybrana_firma.get(), beta);
}

TEST_F(FirmaTest, ACompanyAnotherUserHoldsDoesNotOpen)
{
    lockedElsewhere(beta);
    auto w = firmy();
    select(w, "Beta");
    d.press(w, "?CHANGE");
    // the list tells it as information, as it does for the delete below
    auto box = d.expectMessage("Firma jest aktualizowana przez innego użytkownika.");
    EXPECT_EQ(box.request.caption, "KV-Zordi: Informacja");
    EXPECT_EQ(box.request.icon, rt::Icon::Information);
    d.settle(w);
    // Looked for only after settle(), so that a form opening late would not be missed.
    EXPECT_EQ(d.findWindow("Up_Firma"), nullptr);
    // nor can it be deleted under the other user's hands
    d.press(w, "?DELETE");
    // The lock is reported only after both questions were answered with yes, so a held company
    // still takes two answers before the refusal appears.
    d.expectMessage("Potwierdzasz usuwanie?", 1);
    d.expectMessage("Potwierdzasz usunięcie firmy ?", 1);
    box = d.expectMessage("Firma jest aktualizowana przez innego użytkownika.");
    EXPECT_EQ(box.request.caption, "KV-Zordi: Informacja");
    EXPECT_EQ(count("FIRMA", "id_firmy = ?", {qlonglong(beta)}), 1);
}

TEST_F(FirmaTest, ChangingACompanyLocksItWhileItsFormIsOpen)
{
    auto w = firmy();
    select(w, "Beta");
    d.press(w, "?CHANGE");
    auto form = d.waitWindow("Up_Firma");
    EXPECT_EQ(form->title(), "Firma/Popraw");
    // During a change this global holds the id of the company being edited.
    EXPECT_EQ(ID_NOWEJ_FIRMY.get(), beta);
    EXPECT_EQ(count("BLOKADY", "id_rekordu = ?", {qlonglong(beta)}), 1);
    d.type(form, "?FIR:NAZWA", "Beta 2");
    d.press(form, "?OK");
    d.waitClosed(form);
    d.settle(w);
    EXPECT_EQ(count("BLOKADY"), 0);
    EXPECT_TRUE(names(w).contains("Beta 2"));
}

// The form saved while another workstation writes in the file: nothing is
// stored, the user reads why in Polish and the form keeps the change, which
// goes through once the other is done.
TEST_F(FirmaTest, TheFormSavedOnABusyFileStoresNothingAndSaysWhyInPolish)
{
    // The other writer is created waiting and takes hold only just before OK. Opening the form has
    // to write its own lock row, and a file busy from the start would stop the test there.
    testsupport::OtherWorkstationWriting other(home.dbPath(), testsupport::OtherWorkstationWriting::Start::Waiting);
    auto w = firmy();
    select(w, "Beta");
    d.press(w, "?CHANGE");
    auto form = d.waitWindow("Up_Firma");
    d.type(form, "?FIR:NAZWA", "Beta 2");
    other.hold();
    d.press(form, "?OK");
    const auto box = d.expectMessage("inne stanowisko programu");
    // "locked" is the word in SQLite's own English error; its absence shows that the raw text did
    // not reach the user.
    EXPECT_FALSE(box.request.text.contains("locked")) << box.request.text.toStdString();
    d.settle(form);
    EXPECT_TRUE(form->isOpen());
    // The second save needs the file free. The count in between proves that the failed save stored
    // nothing, not even after the other writer let go.
    other.release();
    EXPECT_EQ(count("FIRMA", "nazwa = 'Beta 2'"), 0);
    d.press(form, "?OK");
    d.waitClosed(form);
    d.settle(w);
    EXPECT_EQ(count("FIRMA", "nazwa = 'Beta 2'"), 1);
    EXPECT_EQ(count("BLOKADY"), 0);
}

// Every table that holds the company's rows, and the document lines that
// hang on its documents.
TEST_F(FirmaTest, DeletingACompanyRemovesAllOfItsDataAndKeepsTheLog)
{
    // Both companies get the same rows, so that after Beta is deleted Alfa's serve as proof that
    // the delete was not too wide.
    for (long f : {alfa, beta}) {
        const long y = year(f, "2025", QDate(2025, 1, 1), QDate(2025, 12, 31));
        sql("insert into OPCJE_SYSTEMOWE (id_firmy, id_lata_obrot, id_opcje, nazwa_wartosci) values (?, ?, 105, 'tak')",
            {qlonglong(f), qlonglong(y)});
        sql("insert into ADRESY_FIRMY (ID_FIRMY, TYP_ADRESU, DATA_OD, ULICA) values (?, 'S', 1, 'Długa')", {qlonglong(f)});
        sql("insert into URZEDY_FIRMY (ID_URZEDU, ID_FIRMY, DATA_OD) values (1, ?, 1)", {qlonglong(f)});
        sql("insert into RACHUNEK_FIRMY (ID_FIRMY, NUMER_RACHUNKU) values (?, '12 1020')", {qlonglong(f)});
        sql("insert into GRUPA (id_firmy, id_grupy, nazwa_grupy) values (?, 1, 'Księgowi')", {qlonglong(f)});
        sql("insert into NAG_DOK (id_firmy, id_lata_obrot) values (?, ?)", {qlonglong(f), qlonglong(y)});
        // A document line carries no company id, only that of its document. max(id_nag_dok) is the
        // document inserted just above, so the delete has to find these lines through NAG_DOK.
        sql("insert into POZ_DOK (id_nag_dok, konto_wn, kwota_wn) values ((select max(id_nag_dok) from NAG_DOK), '100', 10)");
        sql("insert into UZYTKOWNIK_FK_LOG (ID_FIRMY, SZCZEGOLY_OPERACJI, DATACZAS) values (?, 'dawny wpis', '2025-01-01')",
            {qlonglong(f)});
    }
    auto w = firmy();
    select(w, "Beta");
    d.press(w, "?DELETE");
    // Answer 1 is yes and 2 is no. Each question is refused once, to show that either refusal
    // alone keeps the company.
    d.expectMessage("Potwierdzasz usuwanie?", 2);
    d.settle(w);
    EXPECT_EQ(count("FIRMA", "id_firmy = ?", {qlonglong(beta)}), 1) << "the first question answered No";
    d.press(w, "?DELETE");
    d.expectMessage("Potwierdzasz usuwanie?", 1);
    d.expectMessage("Potwierdzasz usunięcie firmy ?", 2);
    d.settle(w);
    EXPECT_EQ(count("FIRMA", "id_firmy = ?", {qlonglong(beta)}), 1) << "the second question answered No";
    EXPECT_EQ(logRows(QStringLiteral("Usunięcie firmy, id: %1").arg(beta)), 0);

    d.press(w, "?DELETE");
    auto first = d.expectMessage("Potwierdzasz usuwanie?", 1);
    EXPECT_EQ(first.request.caption, "KV-Zordi: Pytanie");
    EXPECT_EQ(first.request.icon, rt::Icon::Stop);
    EXPECT_TRUE(first.request.text.contains("\"Beta\""));
    d.expectMessage("Potwierdzasz usunięcie firmy ?", 1);
    d.settle(w);

    // The setup left exactly one row per company in each of these tables, so the expected counts
    // are 0 for Beta and 1 for Alfa.
    for (const char *table : {"FIRMA", "LATA_OBROTOWE", "OPCJE_SYSTEMOWE", "ADRESY_FIRMY", "URZEDY_FIRMY", "RACHUNEK_FIRMY",
                              "GRUPA", "NAG_DOK"}) {
        EXPECT_EQ(count(table, "id_firmy = ?", {qlonglong(beta)}), 0) << table;
        EXPECT_EQ(count(table, "id_firmy = ?", {qlonglong(alfa)}), 1) << table << " of the other company";
    }
    EXPECT_EQ(count("POZ_DOK"), 1) << "only the other company's line";
    EXPECT_EQ(count("UZYTKOWNIK_FK_LOG", "SZCZEGOLY_OPERACJI = 'dawny wpis'"), 2) << "the log keeps its rows";
    EXPECT_EQ(logRows(QStringLiteral("Usunięcie firmy, id: %1").arg(beta)), 1);
    EXPECT_EQ(names(w), QStringList{"Alfa"});
    EXPECT_EQ(DANE_ID_FIRMY.get(), alfa);
}

TEST_F(FirmaTest, TheCurrentCompanyIsDeletedOnlyWithNoOtherWindowOpen)
{
    // The year's globals are given values first; otherwise their clearing after the delete could
    // not be told from never having been set.
    DANE_LATA_OBROTOWE = year(alfa, "2025", QDate(2025, 1, 1), QDate(2025, 12, 31));
    DANE_LATA_OBROT_NAZWA = "2025";
    DANE_DATA_OKRESU = 100;
    auto w = firmy();
    select(w, "Alfa");
    rt::DANE_WATKI().add(4242, 0);
    d.press(w, "?DELETE");
    // This refusal comes before either question, unlike the one for a locked company, which comes
    // after both.
    d.expectMessage("W celu wykonania tej operacji, konieczne jest zamknięcie wszystkich innych okien aplikacji.");
    d.settle(w);
    EXPECT_EQ(count("FIRMA", "id_firmy = ?", {qlonglong(alfa)}), 1);
    EXPECT_EQ(count("LATA_OBROTOWE", "id_firmy = ?", {qlonglong(alfa)}), 1);
    rt::DANE_WATKI().removeThread(4242);

    d.press(w, "?DELETE");
    d.expectMessage("Potwierdzasz usuwanie?", 1);
    d.expectMessage("Potwierdzasz usunięcie firmy ?", 1);
    d.settle(w);
    EXPECT_EQ(count("FIRMA", "id_firmy = ?", {qlonglong(alfa)}), 0);
    EXPECT_EQ(DANE_ID_FIRMY.get(), 0);
    EXPECT_EQ(DANE_LATA_OBROTOWE.get(), 0);
    EXPECT_EQ(DANE_LATA_OBROT_NAZWA.get(), "");
    EXPECT_EQ(DANE_DATA_OKRESU.get(), 0);
    d.press(w, "?CLOSE");
    d.waitClosed(w);
    // Closing the list with no current company left ends as adding one without a current company
    // does: TRYB_AWARYJNY is 1. Wybrana_firma stays 0 because nothing was chosen.
    EXPECT_TRUE(waitForChild());
    EXPECT_EQ(TRYB_AWARYJNY.get(), 1);
    EXPECT_EQ(Wybrana_firma.get(), 0);
}

TEST_F(FirmaTest, ConnectAndDisconnectChangeWhatTheFrameOffers)
{
    const long gamma = company("Gamma", 0);
    // Made inactive as well, so that the checks show connecting sets aktywna along with zordi.
    sql("update FIRMA set aktywna = 0 where id_firmy = ?", {qlonglong(gamma)});
    auto w = firmy();
    d.choose(w, "?FILTROWANIE", 3);
    select(w, "Gamma");
    EXPECT_EQ(d.text(w, "?B_PRZYDZIEL"), "Podłącz");
    d.press(w, "?B_PRZYDZIEL");
    EXPECT_EQ(value("select zordi from FIRMA where id_firmy = ?", {qlonglong(gamma)}).toInt(), 1);
    EXPECT_EQ(value("select aktywna from FIRMA where id_firmy = ?", {qlonglong(gamma)}).toInt(), 1);
    EXPECT_EQ(value("select nr_fk_pula_do from FIRMA where id_firmy = ?", {qlonglong(gamma)}).toLongLong(), 99999999)
        << "the company's data prepared for this program";
    EXPECT_EQ(d.text(w, "?B_PRZYDZIEL"), "Odłącz");

    sql("insert into GRUPA_UZYTKOWNIK (id_firmy, id_grupy, id_uzyt) values (0, 0, 'ADAM')");   // an administrator
    // Reads Lista_firm as it stands at the call, so shell::Wybierz_firme() has to run before each
    // use for the answer to be current.
    auto offered = [] {
        QStringList out;
        for (const auto &f : Lista_firm.get())
            out << f.NAZWA_FIRMY;
        return out;
    };
    d.press(w, "?B_WYBIERZ");
    d.waitClosed(w);
    ASSERT_TRUE(waitForChild());
    shell::Wybierz_firme();
    EXPECT_TRUE(offered().contains("Gamma"));
    EXPECT_EQ(DANE_ID_FIRMY.get(), gamma);

    // disconnected, it is no longer offered
    DANE_ID_FIRMY = alfa;
    // Alfa was made current again before the list opens, because Odłącz is disabled on the current
    // company's row and Gamma had just become current.
    w = firmy();
    select(w, "Gamma");
    d.press(w, "?B_PRZYDZIEL");
    EXPECT_EQ(value("select zordi from FIRMA where id_firmy = ?", {qlonglong(gamma)}).toInt(), 0);
    EXPECT_FALSE(names(w).contains("Gamma"));
    d.press(w, "?CLOSE");
    d.waitClosed(w);
    ASSERT_TRUE(waitForChild());
    shell::Wybierz_firme();
    EXPECT_FALSE(offered().contains("Gamma"));
}

TEST_F(FirmaTest, AConnectionWhosePreparationFailsChangesNothing)
{
    const long gamma = company("Gamma", 0);
    // Takes the place of the procedure that prepares a connected company, so that the connection
    // fails after the button has been accepted. The zordi flag must then still be 0: flag and
    // preparation stand or fall together.
    server::registerProcedure("NOWA_FIRMA", [](const db::Params &) { return db::Result::failure("Brak miejsca w bazie."); });
    auto w = firmy();
    d.choose(w, "?FILTROWANIE", 2);
    select(w, "Gamma");
    d.press(w, "?B_PRZYDZIEL");
    d.expectMessage("Brak miejsca w bazie.");
    d.settle(w);
    EXPECT_EQ(value("select zordi from FIRMA where id_firmy = ?", {qlonglong(gamma)}).toInt(), 0);
    EXPECT_TRUE(names(w).contains("Gamma"));
}

TEST_F(FirmaTest, ElectronicDocumentsOfTheSelectedCompany)
{
    placeholders::registerPlaceholderProcedures();
    auto w = firmy();
    select(w, "Beta");
    d.press(w, "?B_EDOKUMENTY");
    auto edok = d.waitWindow("EDOKVIEW");
    // The id passed is that of the selected row, Beta, and not of the current company, Alfa.
    // Comparing with a one-element list also shows that there was a single call.
    EXPECT_EQ(rt::calllog::matching("EFilingLib EDOKVIEW"), QStringList{QStringLiteral("EFilingLib EDOKVIEW(4, %1)").arg(beta)});
    d.press(edok, "?ZAMKNIJ");
    d.waitClosed(edok);
    d.settle(w);
    EXPECT_TRUE(w->isOpen());
}

// The new company's log entry is written with the company: a log that
// refuses it leaves no company behind, and the user is told.
TEST_F(FirmaTest, ANewCompanyWhoseLogEntryIsRefusedIsNotKept)
{
    // The trigger aborts each insert into the log while FIRMA itself stays writable, so a company
    // kept here would mean that the two writes are not one unit.
    sql("create trigger log_odmawia before insert on UZYTKOWNIK_FK_LOG begin select raise(abort, 'log odmawia'); end");
    auto w = firmy();
    auto form = dodajFirme(w, "Delta");
    d.expectMessage("Nie udało się zapisać wpisu w logu operacji użytkowników");
    d.settle(form);
    EXPECT_TRUE(form->isOpen()) << "the form keeps what was typed";
    // Counted by name, since the row made for the form may still stand under its provisional name
    // until the cancel, after which FIRMA must be back at three rows.
    EXPECT_EQ(count("FIRMA", "nazwa = 'Delta'"), 0);
    d.press(form, "?CANCEL");
    d.waitClosed(form);
    d.settle(w);
    EXPECT_EQ(count("FIRMA"), 3);
    EXPECT_EQ(count("BLOKADY"), 0);
    EXPECT_EQ(names(w), (QStringList{"Alfa", "Beta"}));
}

TEST_F(FirmaTest, EachButtonAndItsHintAreOnlyEnabledForTheRowChosen)
{
    company("Delta", 0);
    auto w = firmy();
    d.choose(w, "?FILTROWANIE", 3);
    const QString buttons[] = {"?B_PRZYDZIEL", "?B_WYBIERZ", "?B_EDOKUMENTY", "?CHANGE", "?DELETE"};
    struct Case {
        const char *name;
        const char *przydziel;
        bool enabled[5];   // in the order of `buttons`
    };
    const Case cases[] = {
        {"Alfa", "Odłącz", {false, false, true, true, true}},    // the current company
        {"Beta", "Odłącz", {true, true, true, true, true}},      // another of this program
        {"Delta", "Podłącz", {true, false, true, false, false}},  // another program's
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        select(w, QString::fromUtf8(c.name));
        EXPECT_EQ(d.text(w, "?B_PRZYDZIEL"), QString::fromUtf8(c.przydziel));
        for (size_t i = 0; i < std::size(buttons); ++i) {
            // mid(1) drops the leading question mark: "?CHANGE" gives "?HINT_CHANGE". A button and
            // its hint must agree, so both are held to the same flag.
            const QString hint = QStringLiteral("?HINT_") + buttons[i].mid(1);
            EXPECT_EQ(d.disabled(w, buttons[i]), !c.enabled[i]) << buttons[i].toStdString();
            EXPECT_EQ(d.disabled(w, hint), !c.enabled[i]) << hint.toStdString();
        }
        EXPECT_FALSE(d.disabled(w, "?INSERT"));
        EXPECT_FALSE(d.disabled(w, "?HINT_INSERT"));
    }
    // no row at all: nothing to act on but adding
    sql("update FIRMA set zordi = 1 where zordi <> 1");
    // Changing the filter makes the list read the table again, which the direct update above does
    // not do. With every zordi now 1, filter 2 finds nothing.
    d.choose(w, "?FILTROWANIE", 2);
    // Must hold before the buttons are checked: a remaining row of another program would disable
    // some of them by itself and blur the result.
    ASSERT_TRUE(names(w).isEmpty());
    for (const QString &b : buttons) {
        EXPECT_TRUE(d.disabled(w, b)) << b.toStdString();
        EXPECT_TRUE(d.disabled(w, QStringLiteral("?HINT_") + b.mid(1))) << b.toStdString();
    }
    EXPECT_TRUE(d.disabled(w, "?INSERT")) << "nothing is added under another program's filter";
}
