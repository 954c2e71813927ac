/*
 * Puts each kind of change through its own windows twice, first with a database trigger that makes
 * the log refuse new entries, then without it. A table of cases pairs the steps in the windows
 * with a look into the database, and one loop runs them and compares the number of log entries
 * before and after. The cases share one database: JAN and the group Księgowość serve the first
 * case and are deleted by later ones, so the order of the cases matters.
 */
#include "grupy_fixture.h"

#include <functional>

// A change and its activity-log entry are stored together: when the log
// refuses the entry, the change does not stay and the user reads why.

namespace {

const QString kBlad = QStringLiteral("Nie udało się zapisać wpisu w logu operacji użytkowników, dlatego zmiana nie została zapisana.");

class WpisDziennikaTest : public GrupyTest {
protected:
    void SetUp() override
    {
        GrupyTest::SetUp();
        ksiegowosc = group(alfa, 1, "Księgowość");
        member(alfa, ksiegowosc, "EWA");
        // The working year and date the VAT case runs under; the month its log entry names, Luty
        // 2024, lies in this year and before that date.
        DANE_LATA_OBROTOWE = year(alfa, "2024", QDate(2024, 1, 1), QDate(2024, 12, 31));
        DANE_DATA_BIEZACA = coredata::toDayNumber(QDate(2024, 5, 10));
    }
    void odmowaDziennika(bool odmowa)
    {
        // In SQLite raise(abort) undoes only the failing insert and keeps the earlier changes of
        // an open transaction. The change itself disappears only if the code that stores it rolls
        // back, and that is what the test looks for. The trigger stays until it is dropped, so
        // calls have to alternate between true and false.
        if (odmowa)
            sql("create trigger odmowa_logu before insert on UZYTKOWNIK_FK_LOG begin select raise(abort, 'log niedostępny'); end");
        else
            sql("drop trigger odmowa_logu");
    }
    long logged(const QString &text) { return count("UZYTKOWNIK_FK_LOG", "SZCZEGOLY_OPERACJI = ?", {text}); }

    /** With the log refusing, the refusal comes in a box. */
    void zBledem(bool odmowa)
    {
        if (odmowa)
            d.expectMessage(kBlad);
    }

    /** A new record typed into its form from the definitions window and
     *  saved; a refused save keeps the form open, and it is then cancelled. */
    void dodajWFormularzu(int zakladka, const QString &przycisk, const QString &forma, const QString &pole, const QString &wartosc,
                          bool odmowa)
    {
        auto w = definicje();
        if (zakladka != 1)
            tab(w, zakladka);
        d.press(w, przycisk);
        auto f = d.waitWindow(forma);
        d.type(f, pole, wartosc);
        d.press(f, "?OK");
        // After a refusal the form is still open and has to be cancelled here, or the waitClosed
        // below would wait in vain.
        if (odmowa) {
            d.expectMessage(kBlad);
            d.settle(f);
            EXPECT_TRUE(f->isOpen()) << "the form stays with what was typed";
            d.press(f, "?CANCEL");
        }
        d.waitClosed(f);
        d.press(w, "?CLOSE");
        d.waitClosed(w);
    }
    /** A row of the definitions window deleted, the question answered "Tak". */
    void usunWDefinicjach(int zakladka, const QString &lista, const QString &nazwa, const QString &przycisk, bool odmowa)
    {
        auto w = definicje();
        if (zakladka != 1)
            tab(w, zakladka);
        chooseText(w, lista, nazwa);
        d.press(w, przycisk);
        // Boxes are expected in the order they come up: the question first, answered with button
        // 1, then the refusal if there is one.
        d.expectMessage("Czy chcesz usunąć wybraną pozycję ?", 1);
        zBledem(odmowa);
        d.settle(w);
        d.press(w, "?CLOSE");
        d.waitClosed(w);
    }

    long ksiegowosc = 0;
};

struct Przypadek {
    const char *nazwa;
    std::function<void(bool odmowa)> wykonaj;
    // Asks the database, not the window, whether the change is there.
    std::function<bool()> zmieniono;
    // The exact text of the entry, or null where only a rise in the number of entries is checked.
    const char *wpis;
};

} // namespace

TEST_F(WpisDziennikaTest, AChangeWhoseLogEntryIsRefusedDoesNotStay)
{
    const Przypadek przypadki[] = {
        {"a member assigned",
         [this](bool odmowa) {
             auto w = definicje();
             chooseText(w, "?LIST2", "Księgowość");
             chooseText(w, "?LIST5", "JAN");
             d.press(w, "?B_P");
             zBledem(odmowa);
             d.settle(w);
             d.press(w, "?CLOSE");
             d.waitClosed(w);
         },
         [this]() { return isMember(alfa, 1, "JAN"); },
         "Przypisanie użytkownika JAN do grupy Księgowość"},
        {"a new group", [this](bool odmowa) { dodajWFormularzu(1, "?INSERT:2", "Grupy_Up", "?GRU:NAZWA_GRUPY", "Kadry", odmowa); },
         [this]() { return count("GRUPA", "nazwa_grupy = 'Kadry'") == 1 && count("GRUPA_MENU", "id_grupy = 2") > 0; },
         "Dodanie grupy użytkowników, id: 2, nazwa: Kadry"},
        {"a new user", [this](bool odmowa) { dodajWFormularzu(2, "?INSERT", "Uzyt_Up", "?UZY:IDENTYFIKATOR", "OLA", odmowa); },
         [this]() { return count("UZYTKOWNIK_FK", "identyfikator = 'OLA'") == 1; }, nullptr},
        {"a group deleted", [this](bool odmowa) { usunWDefinicjach(1, "?LIST2", "Księgowość", "?DELETE:2", odmowa); },
         [this]() { return count("GRUPA", "id_firmy = ? and id_grupy = 1", {qlonglong(alfa)}) == 0
                           && count("GRUPA_UZYTKOWNIK", "id_uzyt = 'EWA'") == 0; },
         "Usunięcie grupy użytkowników, id: 1, nazwa: Księgowość"},
        {"a user deleted", [this](bool odmowa) { usunWDefinicjach(2, "?LIST1", "JAN", "?DELETE", odmowa); },
         [this]() { return count("UZYTKOWNIK_FK", "identyfikator = 'JAN'") == 0; }, nullptr},
        {"a company deleted",
         [this](bool odmowa) {
             auto w = firmy();
             // indexOf gives -1 for a missing name, which becomes 0 and fails the check below;
             // that check leaves only this lambda, not the whole test. Rows count from 1.
             const int row = int(d.column(w, "?LIST", 1).indexOf("Beta")) + 1;
             ASSERT_GT(row, 0);
             d.choose(w, "?LIST", row);
             d.press(w, "?DELETE");
             d.expectMessage("Potwierdzasz usuwanie?", 1);
             d.expectMessage("Potwierdzasz usunięcie firmy ?", 1);
             zBledem(odmowa);
             d.settle(w);
             d.press(w, "?CLOSE");
             d.waitClosed(w);
         },
         [this]() { return count("FIRMA", "id_firmy = ?", {qlonglong(beta)}) == 0; },
         nullptr},
        {"VAT months closed",
         [this](bool odmowa) {
             const int thread = d.start("Zamykanie_okresu_VAT");
             auto w = d.waitWindow("Zamykanie_okresu_VAT");
             for (int row : {1, 2}) {
                 d.choose(w, "?LIST1", row);
                 d.key(w, rt::Key::Space);
             }
             d.press(w, "?B_OK");
             d.expectMessage("Czy potwierdzasz", 1);
             // A second box comes either way, with the refusal or with the success, and the
             // window's thread ends after both, so no button is pressed to close it.
             d.expectMessage(odmowa ? kBlad : QStringLiteral("zostało wykonane."));
             d.waitThreadEnded(thread);
         },
         [this]() { return count("ZAMKNIETE_OKRESY_VAT", "id_firmy = ?", {qlonglong(alfa)}) == 2; },
         "zamknięcie rejestru VAT w okresie Luty 2024"},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        const long wpisy = count("UZYTKOWNIK_FK_LOG");
        odmowaDziennika(true);
        p.wykonaj(true);
        EXPECT_FALSE(p.zmieniono());
        // The trigger goes before the second run, which has to find the data as they were before
        // the first: the new group then gets number 2, as its entry says.
        odmowaDziennika(false);
        EXPECT_EQ(count("UZYTKOWNIK_FK_LOG"), wpisy);

        p.wykonaj(false);
        EXPECT_TRUE(p.zmieniono());
        EXPECT_GT(count("UZYTKOWNIK_FK_LOG"), wpisy) << "the change has its entry";
        if (p.wpis)
            EXPECT_EQ(logged(QString::fromUtf8(p.wpis)), 1);
    }
}
