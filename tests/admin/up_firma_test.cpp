/*
 * Tests the company form from its opening to the written FIRMA row: the rules between fields, the
 * name check, the lock in BLOKADY, the globals of the working company and the preparation of a new
 * one. The form is reached in two ways. daneFirmy starts it on a thread of its own for the working
 * company; other tests fill FIRMA and rt::GlobalRequest and call admin::Up_Firma directly, while a
 * second thread plays the user because the call does not return until the form is done. Server
 * procedures replaced by a stub are put back by the same test.
 */
#include "workplace_fixture.h"

#include <server/procedures.h>
#include <libs/placeholders/placeholders.h>

#include "runtime/calllog.h"

#include <thread>

namespace {

class UpFirmaTest : public WorkplaceTest {
protected:
    void SetUp() override
    {
        WorkplaceTest::SetUp();
        adam = user("ADAM");
        alfa = company("Alfa");
        DANE_ID_FIRMY = alfa;
    }
    /** The frame's "Dane firmy": the working company's form on a thread of its own. */
    rt::WindowPtr daneFirmy(int *thread = nullptr)
    {
        // The flag makes the form take the company from DANE_ID_FIRMY, with no record or request
        // prepared by the caller. It must be set before the start, since the form runs on another
        // thread.
        Edycja_biezacej_firmy = 1;
        const int t = d.start("Up_Firma");
        if (thread)
            *thread = t;
        return d.waitWindow("Up_Firma");
    }
    QVariant column(const char *name, long firma)
    {
        // A column name cannot be bound as a parameter, so it is put into the statement text; pass
        // fixed names here. The company number is bound.
        return value(QStringLiteral("select %1 from FIRMA where id_firmy = ?").arg(QLatin1String(name)), {qlonglong(firma)});
    }
    long adam = 0;
    long alfa = 0;
};

} // namespace

TEST_F(UpFirmaTest, OwnershipFormsShowHideSetAndClear)
{
    // The order matters, as all forms are chosen in one window. "Spółka akcyjna" follows
    // "Jednostka budżetowa", the one case where an identifier is typed, so the last choice has to
    // clear the 12345 left by the case before it.
    struct Case { const char *form; bool budgetHidden; bool identifier; const char *payer; } cases[] = {
        {"Działalność gospodarcza", false, false, "Osoba fizyczna"},
        {"Spółka cywilna", false, false, "Płatnik nie będący osobą fizyczną"},
        {"Jednostka samorządu teryt.", true, false, "Płatnik nie będący osobą fizyczną"},
        {"Jednostka budżetowa", true, true, "Płatnik nie będący osobą fizyczną"},
        {"Spółka akcyjna", false, false, "Płatnik nie będący osobą fizyczną"},
    };
    auto w = daneFirmy();
    // Ticked once, ahead of the loop: the first form that hides the budget group, "Jednostka
    // samorządu teryt.", must turn it off, and nothing ticks it again before the save.
    d.check(w, "?FIR:KWARTALNY_VAT", true);
    for (const auto &c : cases) {
        // Set back in each round, so the 1 expected below comes from this choice and not from an
        // earlier one.
        Zmiana_formy_wlasnosci = 0;
        d.choose(w, "?SW:NAZWA", QString::fromUtf8(c.form));
        EXPECT_EQ(d.hidden(w, "?GR_BUDZET_HIDE"), c.budgetHidden) << c.form;
        EXPECT_EQ(d.hidden(w, "?FIR:FK_ID_JB"), !c.identifier) << c.form;
        EXPECT_EQ(d.value(w, "?FIR:RODZAJ_PLATNIKA"), QString::fromUtf8(c.payer)) << c.form;
        EXPECT_EQ(Zmiana_formy_wlasnosci.get(), 1);
        if (c.budgetHidden) {
            EXPECT_EQ(d.value(w, "?FIR:KWARTALNY_VAT"), "0") << c.form;
        }
        if (c.identifier)
            d.type(w, "?FIR:FK_ID_JB", "12345");
    }
    EXPECT_EQ(d.value(w, "?FIR:FK_ID_JB"), "") << "the identifier goes with the budget unit";
    d.press(w, "?OK");
    d.waitClosed(w);
    EXPECT_EQ(column("strukt_wl_firmy", alfa).toString(), "Spółka akcyjna");
    EXPECT_EQ(column("kwartalny_vat", alfa).toInt(), 0);
}

TEST_F(UpFirmaTest, SmallTaxpayerAndTheCashMethod)
{
    auto w = daneFirmy();
    EXPECT_TRUE(d.disabled(w, "?FIR:METODA_KASOWA"));
    // Ticking the small taxpayer box sets the cash method to 1 and opens it for change; unticking
    // sets it to 0 and locks it. The value is a default given at the tick, so the save must not
    // apply it a second time.
    d.check(w, "?FIR:MP", true);
    EXPECT_EQ(d.value(w, "?FIR:METODA_KASOWA"), "1");
    EXPECT_FALSE(d.disabled(w, "?FIR:METODA_KASOWA"));
    d.check(w, "?FIR:MP", false);
    EXPECT_EQ(d.value(w, "?FIR:METODA_KASOWA"), "0");
    EXPECT_TRUE(d.disabled(w, "?FIR:METODA_KASOWA"));
    // a small taxpayer without the cash method stays so when saved
    d.check(w, "?FIR:MP", true);
    d.check(w, "?FIR:METODA_KASOWA", false);
    d.press(w, "?OK");
    d.waitClosed(w);
    EXPECT_EQ(column("mp", alfa).toInt(), 1);
    EXPECT_EQ(column("metoda_kasowa", alfa).toInt(), 0);
}

TEST_F(UpFirmaTest, NamesAreUnique)
{
    company("Beta");
    auto w = daneFirmy();
    // Differs from "Beta" in case and by a trailing space, and still counts as the same name.
    d.type(w, "?FIR:NAZWA", "beta ");
    d.press(w, "?OK");
    auto box = d.expectMessage("Firma o podanej nazwie już istnieje w systemie.");
    EXPECT_EQ(box.request.caption, "KV-Zordi: Informacja");
    d.settle(w);
    EXPECT_TRUE(w->isOpen());
    EXPECT_EQ(column("nazwa", alfa).toString(), "Alfa");
    // its own name is no duplicate
    d.type(w, "?FIR:NAZWA", "Alfa");
    d.press(w, "?OK");
    d.waitClosed(w);
}

TEST_F(UpFirmaTest, AFailedUniquenessCheckRefusesTheSave)
{
    // A check that could not be carried out must not pass for a unique name: the save is refused
    // with the server's text and the stored name stays as it was.
    server::registerProcedure("SPR_UNIKALNOSC", [](const db::Params &) { return db::Result::failure("Serwer nie odpowiada."); });
    auto w = daneFirmy();
    d.type(w, "?FIR:NAZWA", "Alfa 2");
    d.press(w, "?OK");
    d.expectMessage("Serwer nie odpowiada.");
    d.settle(w);
    EXPECT_TRUE(w->isOpen());
    EXPECT_EQ(column("nazwa", alfa).toString(), "Alfa");
    server::registerProcedure("SPR_UNIKALNOSC", server::Internal::SPR_UNIKALNOSC);
}

TEST_F(UpFirmaTest, TheSecondUserCannotOpenACompanyTheFirstHolds)
{
    auto first = daneFirmy();
    EXPECT_EQ(count("BLOKADY", "rodzaj = 'firma' and id_rekordu = ?", {qlonglong(alfa)}), 1);

    // From here the program acts as EWA while ADAM's form is still open. Her request must end its
    // thread by itself after the message, without a form.
    user("EWA");
    Edycja_biezacej_firmy = 1;
    const int t = d.start("Up_Firma");
    auto box = d.expectMessage("Firma jest aktualizowana przez innego użytkownika.");
    EXPECT_EQ(box.request.caption, "KV-Zordi: Ostrzeżenie");
    EXPECT_TRUE(d.waitThreadEnded(t));
    EXPECT_EQ(view.openWindows().size(), 1u) << "no second form";

    // The lock was set for ADAM and its release names a user, so his number is put back before his
    // form closes.
    DANE_ID_UZYTKOWNIKA_NR = adam;
    d.press(first, "?CANCEL");
    d.waitClosed(first);
    // The lock may be released after the window has gone, so the count waits for the end of the
    // thread.
    d.waitThreadEnded(first->thread());
    EXPECT_EQ(count("BLOKADY"), 0);

    DANE_ID_UZYT = "EWA";
    DANE_ID_UZYTKOWNIKA_NR = long(value("select id_uzytkownika from UZYTKOWNIK_FK where identyfikator = 'EWA'").toLongLong());
    auto second = daneFirmy();
    EXPECT_TRUE(second->isOpen());
}

TEST_F(UpFirmaTest, TheWorkingContextFollowsTheWrittenWorkingCompanyOnly)
{
    const long beta = company("Beta");
    DANE_NAZWA_FIRMY = "Alfa";
    GGG::PRN_KRS = 1;

    // another company than the working one changes nothing of the context
    FIRMA = coredata::FirmaRecord{};
    ASSERT_TRUE(admin::czytajFirme(beta, FIRMA));
    rt::GlobalRequest = rt::Request::Change;
    // The user's thread has to run before Up_Firma is called, because the call holds this thread
    // until the form closes. The join comes before the checks, so no step of the user is still
    // under way when the results are read.
    std::thread user([&] {
        auto w = d.waitWindow("Up_Firma");
        d.type(w, "?FIR:NAZWA", "Beta 2");
        d.press(w, "?OK");
    });
    admin::Up_Firma();
    user.join();
    EXPECT_EQ(rt::GlobalResponse, rt::Response::Completed);
    EXPECT_EQ(column("nazwa", beta).toString(), "Beta 2");
    EXPECT_EQ(DANE_NAZWA_FIRMY.get(), "Alfa");

    // the working one: the display name by option 69, the print data both ways
    PUTPARAMETRU(69, "TAK");
    auto w = daneFirmy();
    d.type(w, "?FIR:NAGLOWEK2", "KRS 0000123456, kapitał zakładowy 5 000 zł");
    d.press(w, "?OK");
    d.waitClosed(w);
    EXPECT_EQ(DANE_NAZWA_FIRMY.get(), "Alfa spółka z ograniczoną odpowiedzialnością");
    EXPECT_EQ(GGG::PRN_KRS.get(), 1);
    EXPECT_EQ(GGG::PRN_NAGLOWEK_2.get(), "KRS 0000123456, kapitał zakładowy 5 000 zł");
    // PRN_KRS was 1 from the start, so the check after the first save could not tell a written 1
    // from an untouched one. Saving with the second heading empty must bring it to 0.
    w = daneFirmy();
    d.type(w, "?FIR:NAGLOWEK2", "");
    d.press(w, "?OK");
    d.waitClosed(w);
    EXPECT_EQ(GGG::PRN_KRS.get(), 0);
}

TEST_F(UpFirmaTest, ANewCompanyGetsItsDataFromTheChosenTemplate)
{
    // Just "Alfa" is given this document type. Finding it under "Delta" at the end therefore shows
    // that the chosen template was copied and not the "Wzorzec" offered first.
    sql("insert into TYP_DOK (id_firmy, sym_typ_dok_uz, naz_typ_dok_uz) values (?, 'FV', 'Faktura VAT')", {qlonglong(alfa)});
    FIRMA = coredata::FirmaRecord{};
    rt::GlobalRequest = rt::Request::Insert;
    std::thread user([&] {
        auto w = d.waitWindow("Up_Firma");
        EXPECT_EQ(w->title(), "Firma/Dodaj");
        EXPECT_EQ(d.value(w, "?KL:NAZWA"), "Wzorzec") << "the system row is offered first";
        d.choose(w, "?KL:NAZWA", "Alfa");
        d.type(w, "?FIR:NAZWA", "Delta");
        d.press(w, "?OK");
    });
    admin::Up_Firma();
    user.join();
    ASSERT_EQ(rt::GlobalResponse, rt::Response::Completed);
    // After the call the global record holds the row as saved, including the number the new
    // company was given; the checks below depend on it.
    const long delta = FIRMA.ID_FIRMY;
    EXPECT_GT(delta, alfa);
    EXPECT_EQ(column("nr_fk_pula_do", delta).toLongLong(), 99999999);
    EXPECT_EQ(column("strukt_wl_firmy", delta).toString(), "Spółka z o.o.");
    EXPECT_EQ(column("data_rej", delta).toLongLong(), coredata::today());
    EXPECT_EQ(count("TYP_DOK", "id_firmy = ? and sym_typ_dok_uz = 'FV'", {qlonglong(delta)}), 1);
}

// Another window of this program (the company list before it opens the
// form) holds the lock: the form that found it so leaves it to that window.
// Two holders of this program: the lock goes with the last of them.
TEST_F(UpFirmaTest, TheFormReleasesOnlyALockItHolds)
{
    // Sets the lock by a direct server call, past the program's own count of holders. The answer
    // is 0 for a new lock and 1 for one this user already holds; -1 means that no row came back.
    auto lock = [&] {
        EXECSQL("CALL QBV_KartotekaSemaforUstaw(?, ?, ?, ?)", {"firma", qlonglong(alfa), qlonglong(adam), 1});
        EXPECT_EQ(ERRORCODE(), 0) << FILEERROR().toStdString();
        return NEXT(ZAPYTANIESQL) ? ZAPYTANIESQL.KOL1.toLongLong() : -1;
    };
    auto formOpenedAndCancelled = [&] {
        int thread = 0;
        auto w = daneFirmy(&thread);
        d.press(w, "?CANCEL");
        d.waitClosed(w);
        EXPECT_TRUE(d.waitThreadEnded(thread));
    };
    const QString held = "rodzaj = 'firma' and id_rekordu = ?";
    EXPECT_EQ(lock(), 0) << "a fresh lock";
    EXPECT_EQ(lock(), 1) << "held already by this user and instance";

    // The form gets the answer 1 as the second call did, so it did not set the lock and must leave
    // it when cancelled. The direct release after it then empties the table.
    formOpenedAndCancelled();
    EXPECT_EQ(count("BLOKADY", held, {qlonglong(alfa)}), 1) << "the window that set the lock still edits";
    EXECSQL("CALL QBV_KartotekaSemaforPoloz(?, ?, ?)", {"firma", qlonglong(alfa), qlonglong(adam)});
    ASSERT_EQ(count("BLOKADY"), 0);

    // Now the lock is taken through the program's own function, so the form joins as a second
    // holder. Its cancel leaves the row in place, and Odblokuj_firme, for the holder that is left,
    // removes it.
    ASSERT_EQ(admin::Zablokuj_firme(alfa, admin::PytaOBlokade::Lista), admin::Blokada::Ustawiona);
    formOpenedAndCancelled();
    EXPECT_EQ(count("BLOKADY", held, {qlonglong(alfa)}), 1) << "one holder is left";
    admin::Odblokuj_firme(alfa);
    EXPECT_EQ(count("BLOKADY"), 0);
}

// "Dane firmy" pressed again while the company's form is open: no second
// form that could save over the first one, and no second lock holder.
TEST_F(UpFirmaTest, ASecondRequestForAnOpenCompanyBringsItsFormForward)
{
    auto first = daneFirmy();
    d.type(first, "?FIR:NIP", "525-000-11-22");
    // Taken out of the foreground on purpose: the form can be active again later only if the
    // second request brought it forward.
    first->setActive(false);
    Edycja_biezacej_firmy = 1;
    const int second = d.start("Up_Firma");
    EXPECT_TRUE(d.waitThreadEnded(second));
    EXPECT_EQ(view.openWindows().size(), 1u) << "no second form";
    EXPECT_TRUE(view.waitUntil([&] { return first->isActive(); }, 5000)) << "the open form came forward";
    EXPECT_TRUE(view.messageHistory().empty());

    d.press(first, "?OK");
    d.waitClosed(first);
    EXPECT_EQ(column("nip", alfa).toString(), "525-000-11-22");
    EXPECT_TRUE(d.waitThreadEnded(first->thread()));
    // An extra holder left behind by the second request would keep the row here, after the first
    // form has closed and its thread has ended.
    EXPECT_EQ(count("BLOKADY"), 0);

    // closed, the company opens again
    auto again = daneFirmy();
    EXPECT_TRUE(again->isOpen());
}

// The new company and its server preparation are one: a failing step
// leaves no company, the form open with the server's text, and no answer
// "completed" until a save succeeds.
TEST_F(UpFirmaTest, ANewCompanyWhosePreparationFailsIsNotSaved)
{
    struct Case { const char *step; db::Result (*real)(const db::Params &); const char *name; } cases[] = {
        {"NOWA_FIRMA", server::Internal::NOWA_FIRMA, "Delta"},
        {"KOPIUJ_TYPY_DOKUMENTOW", server::Internal::KOPIUJ_TYPY_DOKUMENTOW, "Gamma"},
    };
    for (const auto &c : cases) {
        // Counted anew in each round, because the company saved in the first round is still there
        // in the second. An equal count after the failure means the insert was undone with the
        // failed step.
        const long before = count("FIRMA", "id_firmy <> 0");
        server::registerProcedure(c.step, [](const db::Params &) { return db::Result::failure("Brak miejsca w bazie danych."); });
        FIRMA = coredata::FirmaRecord{};
        rt::GlobalRequest = rt::Request::Insert;
        std::thread user([&] {
            auto w = d.waitWindow("Up_Firma");
            d.choose(w, "?KL:NAZWA", "Alfa");
            d.type(w, "?FIR:NAZWA", c.name);
            d.press(w, "?OK");
            auto box = d.expectMessage("Brak miejsca w bazie danych.");
            EXPECT_EQ(box.request.caption, "KV-Zordi: Ostrzeżenie") << c.step;
            d.settle(w);
            EXPECT_TRUE(w->isOpen()) << c.step;
            EXPECT_EQ(count("FIRMA", "id_firmy <> 0"), before) << c.step;
            // The real step comes back while the form is still open, so the second "OK" has to
            // save what was typed before the failure. Up_Firma returns after this save, and the
            // count must have grown by exactly one.
            server::registerProcedure(c.step, c.real);
            d.press(w, "?OK");
        });
        admin::Up_Firma();
        user.join();
        EXPECT_EQ(rt::GlobalResponse, rt::Response::Completed) << c.step;
        EXPECT_EQ(count("FIRMA", "nazwa = ?", {c.name}), 1) << c.step;
        EXPECT_EQ(count("FIRMA", "id_firmy <> 0"), before + 1) << c.step;
    }
}

// Two users save the same new name at once: both pass the name check, the
// database refuses the second. The user reads what happened in Polish.
TEST_F(UpFirmaTest, ARefusedWriteIsToldInPolish)
{
    company("Beta");
    // The check now answers 0, "no such name", though "Beta" exists. This puts the form where the
    // slower of two users would be: past the check and refused by the table itself.
    server::registerProcedure("SPR_UNIKALNOSC", [](const db::Params &) { return server::code(0); });
    auto w = daneFirmy();
    d.type(w, "?FIR:NAZWA", "Beta");
    d.press(w, "?OK");
    auto box = d.expectMessage("Zapis odrzucony: taki rekord jest już w bazie danych");
    EXPECT_FALSE(box.request.text.contains("constraint", Qt::CaseInsensitive)) << box.request.text.toStdString();
    d.settle(w);
    EXPECT_TRUE(w->isOpen());
    EXPECT_EQ(column("nazwa", alfa).toString(), "Alfa");
    server::registerProcedure("SPR_UNIKALNOSC", server::Internal::SPR_UNIKALNOSC);
}

// "Udziałowcy", "Rachunki wirtualne" and "Oddziały" start their libraries'
// windows on the form's thread with the company; what was typed in the form
// before is there again when they close.
TEST_F(UpFirmaTest, TheLibraryButtonsStartTheirWindowsOverTheFormAsTyped)
{
    // Registers windows that stand for the libraries and log the call that opened them. This comes
    // before the form is opened, so its buttons have something to start.
    placeholders::registerPlaceholderProcedures();
    const QString id = QString::number(alfa);
    const struct {
        const char *button;
        const char *title;
        QString logged;
    } cases[] = {
        {"?B_UDZIALOWCY", "Udziałowcy", "TaxFormsLib UDZIALOWCY(" + id + ")"},
        {"?B_RACHUNKI", "Rachunki wirtualne", "PartnersLib RACHUNKI_WIRTUALNE(0, 0)"},
        {"?BUTTON29", "Oddziały firmy", "PartnersLib FIRMA_ODDZIAL(0, " + id + ")"},
    };
    int thread = 0;
    auto w = daneFirmy(&thread);
    d.type(w, "?FIR:NIP", "526-000-12-46");
    for (const auto &c : cases) {
        // Emptied for each button, so the comparison below also fails if one press starts more
        // than one call.
        rt::calllog::clear();
        ASSERT_FALSE(d.disabled(w, c.button)) << c.button;
        d.press(w, c.button);
        auto library = d.waitWindow(QString::fromUtf8(c.title));
        // The same thread number shows that the library window runs on top of the form's own
        // thread. The NIP typed before the loop must outlast all three visits and reach the table
        // with the save.
        EXPECT_EQ(library->thread(), thread) << c.button;
        EXPECT_EQ(rt::calllog::lines(), QStringList{c.logged}) << c.button;
        d.press(library, "?ZAMKNIJ");
        d.waitClosed(library);
        d.settle(w);
        EXPECT_EQ(d.value(w, "?FIR:NIP"), "526-000-12-46") << c.button;
    }
    d.press(w, "?OK");
    d.waitClosed(w);
    EXPECT_EQ(column("nip", alfa).toString(), "526-000-12-46");
}

namespace {
// A handler in the procedure table can outlive the test body, so it writes to a variable of the
// file and not to a local one.
QString g_historyAskedWith;
}

// The small-taxpayer history opens with the status as the form shows it; a
// program without that window disables the button and its tip says why.
TEST_F(UpFirmaTest, TheSmallTaxpayerHistoryButtonWorksOrSaysItCannot)
{
    // With the real window in the program the button is enabled from the start, and the first half
    // of the test could not hold.
    if (rt::procedures::has("Historia_MP"))
        GTEST_SKIP() << "the history window has tests of its own";
    auto w = daneFirmy();
    EXPECT_TRUE(d.disabled(w, "?B_HISTORIAMP"));
    EXPECT_EQ(w->state(w->ctl("?B_HISTORIAMP")).decl.tip,
              "Historia statusu małego podatnika firmy – niedostępna w tej wersji programu");
    d.press(w, "?CANCEL");
    d.waitClosed(w);

    // Added between two openings: the first form had the button disabled, and a newly opened one
    // must find the procedure and enable it.
    rt::procedures::add("Historia_MP", [](const QString &status, const QString &, const QString &) { g_historyAskedWith = status; });
    w = daneFirmy();
    ASSERT_FALSE(d.disabled(w, "?B_HISTORIAMP"));
    // Ticked but not saved, so the "1" handed to the history can come from the form alone and not
    // from the stored row.
    d.check(w, "?FIR:MP", true);
    d.press(w, "?B_HISTORIAMP");
    EXPECT_EQ(g_historyAskedWith, "1");
}
