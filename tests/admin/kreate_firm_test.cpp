/*
 * These tests walk the Kreate_Firm wizard through its three pages (company, year, cost accounts)
 * and check what "Zakończ" writes to FIRMA, LATA_OBROTOWE, OPCJE_SYSTEMOWE and WARTOSCI_KONT. A
 * user has to exist before the wizard starts. DANE_ID_FIRMY follows the chosen entry and is -10
 * while "<nowa firma>" has no row of its own; Nowa_firma_parametry becomes 1 only after a
 * successful finish. The refusal tests check that a failed finish leaves no partial company and
 * that the wizard stays usable.
 */
#include "workplace_fixture.h"

#include <server/procedures.h>

namespace {

class KreateFirmTest : public WorkplaceTest {
protected:
    // The caller's thread number is passed as text; tests that call waitForChild rely on the
    // message the wizard posts back when it ends.
    rt::WindowPtr startWizard()
    {
        d.start(QStringLiteral("Kreate_Firm"), QString::number(rt::thread()));
        return d.waitWindow(QStringLiteral("Kreate_Firm"));
    }
    /** From page 1 to page 3 with the proposed year, then "Zakończ". */
    void finish(const rt::WindowPtr &w)
    {
        // The same button serves all pages: two presses lead to page 3, where its caption changes,
        // and the third starts the finish. The wizard must stand on page 1. Nothing is waited for
        // here, since a finish may also end in a message.
        d.press(w, "?B_DALEJ");
        d.press(w, "?B_DALEJ");
        EXPECT_EQ(d.text(w, "?B_DALEJ"), "Zakończ");
        d.press(w, "?B_DALEJ");
    }
    // The row with id 0 is left out, so an empty database counts as zero companies.
    long companies() { return count("FIRMA", "id_firmy <> 0"); }
};

} // namespace

TEST_F(KreateFirmTest, FirstStartOnAnEmptyDatabaseEndsOnAWorkingCompanyWithItsFirstYear)
{
    // the new administrator of an empty database logs in
    LoginSettings login;
    login.adminIdentifier = "ADMIN";
    login.adminPassword = login.adminPasswordRepeat = "tajne-haslo";
    setLoginAnswer(login);
    QString owner, descriptor;
    ASSERT_EQ(LoginApp(0, 0, 0, 0, 0, owner, descriptor, 0), 1);
    // The first comma-separated part of the descriptor is the user's identifier; the numeric id is
    // read from the database.
    DANE_ID_UZYT = descriptor.section(',', 0, 0);
    DANE_ID_UZYTKOWNIKA_NR = long(value("select id_uzytkownika from UZYTKOWNIK_FK where identyfikator = ?", {"ADMIN"}).toLongLong());
    // The start condition: no company has been completed yet. The finish sets zordi to 1, as
    // checked further down.
    ASSERT_EQ(count("FIRMA", "zordi = 1 and id_firmy <> 0"), 0);

    auto w = startWizard();
    EXPECT_EQ(d.column(w, "?FW:NAZWA"), QStringList{"<nowa firma>"});
    EXPECT_TRUE(d.disabled(w, "?B_WSTECZ"));

    // the company form in wizard mode: only the company's own data
    d.press(w, "?B_FIRMA");
    auto form = d.waitWindow("Up_Firma");
    EXPECT_EQ(form->title(), "Firma/Popraw");
    for (const char *tab : {"?TAB_SIEDZIBA", "?TAB_KORESPONDENCJA", "?TAB_DZIALALNOSC", "?TAB_RACHUNKI", "?TAB_URZEDY"})
        EXPECT_TRUE(d.disabled(form, tab)) << tab;
    EXPECT_TRUE(d.disabled(form, "?B_UDZIALOWCY"));
    // The form already shows a provisional name, because the company's row is inserted before the
    // form opens.
    EXPECT_TRUE(d.value(form, "?FIR:NAZWA").startsWith("nowa firma "));
    EXPECT_EQ(d.value(form, "?SW:NAZWA"), "Spółka z o.o.");
    d.type(form, "?FIR:NAZWA", "Alfa");
    d.press(form, "?OK");
    d.waitClosed(form);
    d.settle(w);
    EXPECT_EQ(d.value(w, "?FW:NAZWA"), "Alfa");

    finish(w);
    d.waitClosed(w);
    ASSERT_TRUE(waitForChild()) << "the wizard posts 1024 to its caller";

    const long firma = long(value("select id_firmy from FIRMA where nazwa = 'Alfa'").toLongLong());
    ASSERT_GT(firma, 0);
    EXPECT_EQ(value("select zordi from FIRMA where id_firmy = ?", {qlonglong(firma)}).toInt(), 1);
    const int year = QDate::currentDate().year();
    EXPECT_EQ(value("select rok_obrotowy from LATA_OBROTOWE where id_firmy = ?", {qlonglong(firma)}).toString(), QString::number(year));
    const long rok = long(value("select id_lata_obrot from LATA_OBROTOWE where id_firmy = ?", {qlonglong(firma)}).toLongLong());
    // Dates of a year are kept as day numbers, so the expected 1 January is converted before
    // comparing.
    EXPECT_EQ(value("select poczatek_roku from LATA_OBROTOWE where id_lata_obrot = ?", {qlonglong(rok)}).toLongLong(),
              coredata::toDayNumber(QDate(year, 1, 1)));
    // The new year gets one row for each option marked as a system one, so the expected count is
    // read from OPCJE.
    EXPECT_EQ(count("OPCJE_SYSTEMOWE", "id_firmy = ? and id_lata_obrot = ?", {qlonglong(firma), qlonglong(rok)}),
              count("OPCJE", "czy_sys = 1"));
    // Option 110 holds the cost accounts choice as its text; page 3 was left untouched, so this is
    // the default.
    EXPECT_EQ(value("select nazwa_wartosci from OPCJE_SYSTEMOWE where id_firmy = ? and id_lata_obrot = ? and id_opcje = 110",
                    {qlonglong(firma), qlonglong(rok)}).toString(), "zespół 4 i 5");
    // trade company, both cost groups: goods and the accounts of groups 4 and 5
    for (const char *konto : {"010", "100", "202", "330", "401", "500", "730", "860", "900"})
        EXPECT_EQ(count("WARTOSCI_KONT", "id_firmy = ? and id_lata_obrot = ? and nr_konta = ?",
                        {qlonglong(firma), qlonglong(rok), konto}), 1) << konto;
    // Account 600 belongs to the production template, which a later test gets by setting
    // rodzaj_dzial_p to 1.
    EXPECT_EQ(count("WARTOSCI_KONT", "id_firmy = ? and nr_konta = '600'", {qlonglong(firma)}), 0);
    EXPECT_GT(count("PACZKA", "id_firmy = ? and id_lata_obrot = ?", {qlonglong(firma), qlonglong(rok)}), 0);
    EXPECT_GT(count("TYP_DOK", "id_firmy = ?", {qlonglong(firma)}), 0);
    EXPECT_EQ(Nowa_firma_parametry.get(), 1);

    // the frame's company choice and its working settings on that company
    Lista_firm.set({{"Alfa", firma}});
    DANE_ID_FIRMY = firma;
    const int t = d.start("Ustawienie_daty");
    auto settings = d.waitWindow("Ustawienie_daty");
    EXPECT_EQ(d.value(settings, "?KR:NAZWA"), QString::number(year));
    d.press(settings, "?B_OK");
    d.waitThreadEnded(t);
    EXPECT_EQ(DANE_LATA_OBROTOWE.get(), rok);
    EXPECT_EQ(DANE_NAZWA_FIRMY.get(), "Alfa");
    EXPECT_EQ(DANE_AKTYWNA_WALUTA.get(), "PLN");
    // The period date is the second day of the current month: a run in May expects 2 May.
    EXPECT_EQ(DANE_DATA_OKRESU.get(), coredata::toDayNumber(QDate(year, QDate::currentDate().month(), 2)));
}

TEST_F(KreateFirmTest, FinishWithoutTheFormMakesTheProvisionalCompanyWithItsDefaults)
{
    user("ADMIN");
    auto w = startWizard();
    finish(w);
    d.waitClosed(w);
    ASSERT_TRUE(waitForChild());
    const db::Result r = sql("select id_firmy, nazwa, aktywna, strukt_wl_firmy, rodzaj_platnika, zordi, kesa, rodzaj_dzial_p "
                             "from FIRMA where id_firmy <> 0");
    // This has to stop the test when no row came back, as front() on an empty vector is undefined.
    ASSERT_EQ(r.rows.size(), 1u);
    const auto &row = r.rows.front();
    // The provisional name is built from the row's own id: id 7 gives "nowa firma 7".
    EXPECT_EQ(row[1].toString(), QStringLiteral("nowa firma %1").arg(row[0].toLongLong()));
    EXPECT_EQ(row[2].toInt(), 1);
    EXPECT_EQ(row[3].toString(), "Spółka z o.o.");
    EXPECT_EQ(row[4].toString(), "Płatnik nie będący osobą fizyczną");
    EXPECT_EQ(row[5].toInt(), 1);
    EXPECT_EQ(row[6].toInt(), 0);
    EXPECT_EQ(row[7].toInt(), 0);
    EXPECT_EQ(count("LATA_OBROTOWE", "id_firmy = ?", {row[0]}), 1);
}

// The finish runs under the wait pointer and gives the arrow back.
TEST_F(KreateFirmTest, TheFinishShowsTheWaitCursor)
{
    user("ADMIN");
    auto w = startWizard();
    const int wizard = w->thread();
    // The mark is taken before the finish, so that only pointer changes from here on count.
    const size_t mark = d.cursorMark();
    finish(w);
    d.waitClosed(w);
    ASSERT_TRUE(waitForChild());
    EXPECT_TRUE(d.waited(wizard, mark));
}

TEST_F(KreateFirmTest, FinishRefusesAMissingNameAndWrongDates)
{
    user("ADMIN");
    auto w = startWizard();
    d.press(w, "?B_DALEJ");
    const QString start = d.value(w, "?P_ROKU");
    // The limits are worked out from the proposed start, so the cases hold in whatever year the
    // test runs.
    const long p = coredata::dayFromText(start);
    // The last day has to lie after the first, and at most 562 days after it: equal dates, 563
    // days and a reversed range are refused.
    struct Case { QString name, first, last, message; } cases[] = {
        {"", start, coredata::dayText(p + 364), "Podaj nazwę roku obrotowego."},
        {"2024", start, start, "Błędnie podany zakres dat początku i końca roku."},
        {"2024", start, coredata::dayText(p + 563), "Błędnie podany zakres dat początku i końca roku."},
        {"2024", coredata::dayText(p + 10), start, "Błędnie podany zakres dat początku i końca roku."},
    };
    for (const auto &c : cases) {
        d.type(w, "?NAZWA_R", c.name);
        d.type(w, "?P_ROKU", c.first);
        d.type(w, "?K_ROKU", c.last);
        // The first press goes on to page 3 without judging the range, the second finishes. The
        // refusal returns to page 2, which is where the next case has to begin.
        d.press(w, "?B_DALEJ");
        d.press(w, "?B_DALEJ");
        auto box = d.expectMessage(c.message);
        EXPECT_EQ(box.request.caption, "KV-Zordi: Informacja");
        d.settle(w);
        EXPECT_TRUE(w->isOpen());
        EXPECT_EQ(d.text(w, "?B_DALEJ"), "Dalej >") << "back on the year's page";
    }
    EXPECT_EQ(companies(), 0) << "a refused finish writes nothing";
    d.type(w, "?NAZWA_R", QString(51, QLatin1Char('R')));
    EXPECT_EQ(d.value(w, "?NAZWA_R").size(), 50) << "the year's name takes no more than its column";

    // 562 days are accepted
    d.type(w, "?NAZWA_R", "2024");
    d.type(w, "?P_ROKU", start);
    d.type(w, "?K_ROKU", coredata::dayText(p + 562));
    d.press(w, "?B_DALEJ");
    d.press(w, "?B_DALEJ");
    d.waitClosed(w);
    // The limit applies to the difference of the two day numbers, so the accepted year spans 563
    // days counting both ends.
    EXPECT_EQ(value("select koniec_roku - poczatek_roku from LATA_OBROTOWE where rok_obrotowy = '2024'").toLongLong(), 562);
}

// A year's date that is no date is refused as a date where it is typed and
// when the wizard goes on, never judged as a range of dates.
TEST_F(KreateFirmTest, AYearsDateThatIsNoDateIsRefusedWhereItIsTyped)
{
    user("ADMIN");
    auto w = startWizard();
    d.press(w, "?B_DALEJ");
    const QString start = d.value(w, "?P_ROKU"), end = d.value(w, "?K_ROKU");
    // Two dates run together without a separator; the message has to quote this text exactly as
    // typed.
    const QString typed = QStringLiteral("0101202631-12-2026");
    const QString blad = QStringLiteral("\"%1\" nie jest poprawną datą. Podaj istniejącą datę w postaci dd-mm-rrrr.").arg(typed);
    for (const char *field : {"?P_ROKU", "?K_ROKU"}) {
        SCOPED_TRACE(field);
        d.type(w, field, typed);
        EXPECT_EQ(d.expectMessage(blad).request.caption, "KV-Zordi: Ostrzeżenie");
        d.settle(w);
        EXPECT_EQ(d.value(w, field), typed) << "the text stays for mending";
        EXPECT_EQ(w->focus(), w->ctl(field));
        // The bad text is still in the field, so going on has to bring the same message again and
        // keep the page.
        d.press(w, "?B_DALEJ");
        d.expectMessage(blad);
        d.settle(w);
        EXPECT_EQ(d.text(w, "?B_DALEJ"), "Dalej >") << "still on the year's page";
        // Both dates are put back, as the next field's pass needs a valid partner; going back
        // afterwards returns to the year's page.
        d.type(w, "?P_ROKU", start);
        d.type(w, "?K_ROKU", end);
        d.press(w, "?B_DALEJ");
        EXPECT_EQ(d.text(w, "?B_DALEJ"), "Zakończ");
        d.press(w, "?B_WSTECZ");
    }
    EXPECT_EQ(companies(), 0);
    d.press(w, "?B_DALEJ");
    d.press(w, "?B_DALEJ");
    d.waitClosed(w);
    EXPECT_EQ(companies(), 1);
}

TEST_F(KreateFirmTest, FailingYearGenerationLeavesNothingOfTheCompany)
{
    user("ADMIN");
    // The procedure is replaced by name with one that fails, so the finish breaks off at
    // generating the year. The zero counts below show that the company does not outlive that
    // failure.
    server::registerProcedure("NOWY_ROK", [](const db::Params &) {
        return db::Result::failure("Brak miejsca w bazie danych.");
    });
    auto w = startWizard();
    finish(w);
    auto box = d.expectMessage("Brak miejsca w bazie danych.");
    EXPECT_EQ(box.request.caption, "KV-Zordi: Ostrzeżenie");
    d.settle(w);
    EXPECT_TRUE(w->isOpen());
    EXPECT_EQ(companies(), 0);
    EXPECT_EQ(count("LATA_OBROTOWE", "id_firmy <> 0"), 0);
    EXPECT_EQ(count("TYP_DOK"), 0);
    EXPECT_EQ(Nowa_firma_parametry.get(), 0);

    // with the server working again the same finish succeeds
    server::registerProcedure("NOWY_ROK", server::Internal::NOWY_ROK);
    // One press is enough: unlike a refused date, this failure leaves the wizard on page 3 with
    // "Zakończ" ready.
    d.press(w, "?B_DALEJ");
    d.waitClosed(w);
    EXPECT_EQ(companies(), 1);
    EXPECT_EQ(count("LATA_OBROTOWE", "id_firmy <> 0"), 1);
}

TEST_F(KreateFirmTest, AProvisionalCompanyLeftForAnotherIsDeletedAtTheFinish)
{
    user("ADMIN");
    const long beta = company("Beta", 0);
    auto w = startWizard();
    EXPECT_EQ(d.column(w, "?FW:NAZWA"), (QStringList{"Beta", "<nowa firma>"}));
    d.choose(w, "?FW:NAZWA", "<nowa firma>");
    // The first opening inserts the provisional row and cancelling leaves it there; the second has
    // to reuse it. Beta and that one row make 2.
    for (int i = 0; i < 2; ++i) {
        d.press(w, "?B_FIRMA");
        auto form = d.waitWindow("Up_Firma");
        d.press(form, "?CANCEL");
        d.waitClosed(form);
    }
    EXPECT_EQ(companies(), 2) << "one provisional row, however often the form opens";
    d.choose(w, "?FW:NAZWA", "Beta");
    // The choice in the list changes the working company at once, before any finish.
    EXPECT_EQ(DANE_ID_FIRMY.get(), beta);
    finish(w);
    d.waitClosed(w);
    EXPECT_EQ(companies(), 1);
    EXPECT_EQ(value("select zordi from FIRMA where id_firmy = ?", {qlonglong(beta)}).toInt(), 1);
    EXPECT_EQ(count("LATA_OBROTOWE", "id_firmy = ?", {qlonglong(beta)}), 1);
}

TEST_F(KreateFirmTest, ProductionCompanyWithCostsByFunctionGetsItsTemplate)
{
    user("ADMIN");
    const long gamma = company("Gamma", 0);
    // The kind of activity is set before the wizard starts; a provisional company would have 0
    // here.
    sql("update FIRMA set rodzaj_dzial_p = 1 where id_firmy = ?", {qlonglong(gamma)});
    auto w = startWizard();
    d.press(w, "?B_DALEJ");
    const QString year = d.value(w, "?NAZWA_R");
    d.press(w, "?B_DALEJ");
    d.choose(w, "?RACHUNEK_KOSZTOW", "tylko zespół 5");
    // Going back and forth must keep the choice of page 3 as well as the year; the stored option
    // 110 below confirms it.
    d.press(w, "?B_WSTECZ");
    EXPECT_EQ(d.value(w, "?NAZWA_R"), year) << "going back keeps the year";
    d.press(w, "?B_DALEJ");
    d.press(w, "?B_DALEJ");
    d.waitClosed(w);
    const long rok = long(value("select id_lata_obrot from LATA_OBROTOWE where id_firmy = ?", {qlonglong(gamma)}).toLongLong());
    EXPECT_EQ(value("select nazwa_wartosci from OPCJE_SYSTEMOWE where id_firmy = ? and id_lata_obrot = ? and id_opcje = 110",
                    {qlonglong(gamma), qlonglong(rok)}).toString(), "tylko zespół 5");
    auto has = [&](const char *konto) {
        return count("WARTOSCI_KONT", "id_firmy = ? and id_lata_obrot = ? and nr_konta = ?", {qlonglong(gamma), qlonglong(rok), konto});
    };
    // Production brings 600 and drops the goods account 330; "tylko zespół 5" keeps 500 and drops
    // 401. Each account may occur just once for this company and year.
    EXPECT_EQ(has("600"), 1);
    EXPECT_EQ(has("700"), 1);
    EXPECT_EQ(has("500"), 1);
    EXPECT_EQ(has("401"), 0);
    EXPECT_EQ(has("330"), 0);
}

TEST_F(KreateFirmTest, UnderBudgetAccountingTheOwnershipFormIsAskedFor)
{
    user("ADMIN");
    DANE_CZY_WERSJA_BUDZET = 1;
    auto w = startWizard();
    // The first press does not leave page 1: it brings the message, and the answer opens the
    // company form. That is why the same button is pressed again after the form closes.
    d.press(w, "?B_DALEJ");
    auto box = d.waitMessage();
    EXPECT_EQ(box.request.text, "Stuktura własności firmy ma wpływ na układ planu kont. Proszę zweryfikować dane nowej firmy.");
    d.answer(box, "&OK");
    auto form = d.waitWindow("Up_Firma");
    EXPECT_EQ(d.value(form, "?SW:NAZWA"), "");
    d.choose(form, "?SW:NAZWA", "Jednostka budżetowa");
    d.press(form, "?OK");
    d.waitClosed(form);
    d.press(w, "?B_DALEJ");
    d.settle(w);
    EXPECT_TRUE(d.noMessagePending()) << "asked only until an ownership form was chosen";
    d.press(w, "?B_DALEJ");
    d.press(w, "?B_DALEJ");
    d.waitClosed(w);
    // The company is found by the highest id, since its provisional name was never changed.
    const long firma = long(value("select max(id_firmy) from FIRMA").toLongLong());
    EXPECT_EQ(count("WARTOSCI_KONT", "id_firmy = ? and nr_konta = '223'", {qlonglong(firma)}), 1) << "the budget units' chart";
}

// Two wizards took the same company without a year; the other one finished
// first. The finish finds that out within its own transaction and says so.
TEST_F(KreateFirmTest, ACompanyAnotherWizardFinishedMeanwhileIsNotTakenTwice)
{
    user("ADMIN");
    const long beta = company("Beta", 0);
    auto w = startWizard();
    EXPECT_EQ(d.value(w, "?FW:NAZWA"), "Beta");
    d.press(w, "?B_DALEJ");
    // The proposed name doubles as the year's number: "2026" gives a year from 1 January to 31
    // December 2026 for the other wizard.
    const QString name = d.value(w, "?NAZWA_R");
    d.press(w, "?B_DALEJ");
    // the other wizard's finish: the same company, the same proposed year
    year(beta, name, QDate(name.toInt(), 1, 1), QDate(name.toInt(), 12, 31));
    sql("update FIRMA set zordi = 1 where id_firmy = ?", {qlonglong(beta)});

    d.press(w, "?B_DALEJ");
    auto box = d.expectMessage("Firma \"Beta\" ma już rok obrotowy");
    // The user is to see the company's name, not the database's own wording about a violated
    // constraint.
    EXPECT_FALSE(box.request.text.contains("constraint", Qt::CaseInsensitive));
    d.settle(w);
    EXPECT_TRUE(w->isOpen());
    EXPECT_EQ(count("LATA_OBROTOWE", "id_firmy = ?", {qlonglong(beta)}), 1);
    EXPECT_EQ(d.column(w, "?FW:NAZWA"), QStringList{"<nowa firma>"}) << "the list is read again";
    // Beta is no longer on offer, so the working company falls back to the value of an entry
    // without a row.
    EXPECT_EQ(DANE_ID_FIRMY.get(), -10);
    EXPECT_EQ(Nowa_firma_parametry.get(), 0);

    // the user goes on with a company of his own
    finish(w);
    // The helper pressed on from page 1, so the refusal must have led the wizard back there, not
    // merely to the year.
    d.waitClosed(w);
    EXPECT_EQ(companies(), 2);
    EXPECT_EQ(count("LATA_OBROTOWE", "id_firmy <> 0"), 2);
}

// A provisional company the database refuses: the user is told, and the
// entry still stands for "<nowa firma>", as does the working company.
TEST_F(KreateFirmTest, ARefusedProvisionalCompanyLeavesTheEntryAsItWas)
{
    user("ADMIN");
    // The trigger refuses each insert into FIRMA, so both ways of making the row are hit: opening
    // the company form and finishing without it.
    sql("create trigger brak_miejsca before insert on FIRMA begin select raise(abort, 'database or disk is full'); end");
    auto w = startWizard();
    d.press(w, "?B_FIRMA");
    d.expectMessage("database or disk is full");
    d.settle(w);
    EXPECT_EQ(view.openWindows().size(), 1u) << "no company form";
    EXPECT_EQ(DANE_ID_FIRMY.get(), -10);

    finish(w);
    d.expectMessage("database or disk is full");
    d.settle(w);
    EXPECT_TRUE(w->isOpen());
    EXPECT_EQ(DANE_ID_FIRMY.get(), -10);
    EXPECT_EQ(companies(), 0);

    sql("drop trigger brak_miejsca");
    // The wizard still stands on page 3 after the refusal, so the finish is repeated with one
    // press once the trigger is gone.
    d.press(w, "?B_DALEJ");
    d.waitClosed(w);
    EXPECT_EQ(companies(), 1);
    // The row's real id has replaced -10 as the working company.
    EXPECT_GT(DANE_ID_FIRMY.get(), 0);
}
