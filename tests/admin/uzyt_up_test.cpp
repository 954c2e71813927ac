/*
 * Tests the form that adds and changes users: saving, refusing identifiers, resetting passwords
 * and opening global rights. The tests reach it through the users tab, with dodaj for a new user
 * and popraw for an existing one, and then check both the form and the stored row. Stored
 * passwords are compared with the encoding of an empty password for the same user id. The list and
 * the form are separate windows, so after the form closes the list is settled before it is read.
 */
#include "grupy_fixture.h"

namespace {

class UzytUpTest : public GrupyTest {
protected:
    /** The users tab of the definitions window. */
    rt::WindowPtr uzytkownicy()
    {
        auto w = definicje();
        tab(w, 2);
        return w;
    }
    rt::WindowPtr dodaj(const rt::WindowPtr &w)
    {
        d.press(w, "?INSERT");
        return d.waitWindow("Uzyt_Up");
    }
    // The row is found by its identifier, so tests do not depend on the user's position in the
    // list.
    rt::WindowPtr popraw(const rt::WindowPtr &w, const QString &id)
    {
        chooseText(w, "?LIST1", id);
        d.press(w, "?CHANGE");
        return d.waitWindow("Uzyt_Up");
    }
    // Needed for users added through the form, whose ids are known only once the row is saved.
    long numer(const QString &id)
    {
        return long(value("select id_uzytkownika from UZYTKOWNIK_FK where identyfikator = ?", {id}).toLongLong());
    }
};

} // namespace

TEST_F(UzytUpTest, ANewUserIsSavedWithTheEncodingOfTheEmptyPassword)
{
    auto w = uzytkownicy();
    auto f = dodaj(w);
    EXPECT_EQ(f->title(), "Użytkownik / Dodaj  ");
    EXPECT_FALSE(d.disabled(f, "?UZY:IDENTYFIKATOR"));
    EXPECT_TRUE(d.disabled(f, "?BUTTON3")) << "no password to reset yet";
    EXPECT_TRUE(d.hidden(f, "?B_UPRAWNIENIA"));
    d.type(f, "?UZY:IDENTYFIKATOR", "OLA");
    d.type(f, "?UZY:IMIE", "Aleksandra");
    d.type(f, "?UZY:NAZWISKO", "Wrona");
    d.type(f, "?UZY:STANOWISKO", "Księgowa");
    d.press(f, "?OK");
    d.waitClosed(f);
    d.settle(w);
    const long ola = numer("OLA");
    ASSERT_GT(ola, 0);
    // The expected encoding is computed from the id, so it can be worked out only now that the row
    // exists.
    EXPECT_EQ(haslo(ola), pusteHaslo(ola));
    EXPECT_EQ(logged(QStringLiteral("Dodanie użytkownika, id: %1, identyfikator: OLA").arg(ola)), 1);
    EXPECT_EQ(value("select stanowisko from UZYTKOWNIK_FK where id_uzytkownika = ?", {qlonglong(ola)}).toString(), "Księgowa");
    EXPECT_EQ(d.column(w, "?LIST1"), (QStringList{"ADAM", "EWA", "JAN", "OLA"}));
    // The list is sorted by identifier and the new user is selected in it: OLA comes fourth after
    // ADAM, EWA and JAN.
    EXPECT_EQ(w->selected(w->ctl("?LIST1")), 4);

    // a change keeps the identifier
    f = popraw(w, "OLA");
    EXPECT_EQ(f->title(), "Użytkownik / Popraw");
    EXPECT_TRUE(d.disabled(f, "?UZY:IDENTYFIKATOR"));
    EXPECT_FALSE(d.disabled(f, "?BUTTON3"));
    d.type(f, "?UZY:NAZWISKO", "Kruk");
    d.check(f, "?UZY:CZY_AKTYWNY", false);
    d.press(f, "?OK");
    d.waitClosed(f);
    d.settle(w);
    EXPECT_EQ(d.rows(w, "?LIST1")[3].cells, (QStringList{"OLA", "Aleksandra", "Kruk", "Nieaktywny"}));
}

// The first password of a new user and a password reset are written under
// the wait pointer, which gives way to the arrow before the form answers.
TEST_F(UzytUpTest, PasswordsAreWrittenUnderTheWaitCursor)
{
    auto w = uzytkownicy();
    auto f = dodaj(w);
    d.type(f, "?UZY:IDENTYFIKATOR", "OLA");
    d.settle(f);
    // The mark is taken after the form has settled, so that pointer changes made while it opened
    // are not counted as the save's.
    size_t mark = d.cursorMark();
    // Read before OK is pressed, because the form is closed by the time the pointer is checked.
    const int formThread = f->thread();
    d.press(f, "?OK");
    d.waitClosed(f);
    d.settle(w);
    EXPECT_TRUE(d.waited(formThread, mark)) << "a new user's password";

    f = popraw(w, "EWA");
    mark = d.cursorMark();
    // Ctrl+H starts the same reset as "?BUTTON3".
    d.key(f, rt::Key::letter('H', rt::Key::Ctrl));
    d.expectMessage("Czy chcesz usunąć hasło wybranemu użytkownikowi ?", 1);
    d.expectMessage("Hasło zostało usunięte.");
    d.settle(f);
    EXPECT_TRUE(d.waited(f->thread(), mark)) << "the reset";
    d.press(f, "?CANCEL");
    d.waitClosed(f);
}

TEST_F(UzytUpTest, AnIdentifierTakenInAnyCaseOrMissingIsRefused)
{
    auto w = uzytkownicy();
    auto f = dodaj(w);
    // EWA and JAN exist already: "ewa" differs in case alone, and "Jan " also has a trailing
    // space. The last entry has 10 characters against a limit of 8 and must be refused whole, not
    // shortened.
    struct Case { const char *id, *message; } cases[] = {
        {"ewa", "Użytkownik o podanym identyfikatorze już istnieje w systemie."},
        {"Jan ", "Użytkownik o podanym identyfikatorze już istnieje w systemie."},
        {"", "Podaj identyfikator użytkownika."},
        // as the log-in window refuses it, not cut to "ksiegowa"
        {"ksiegowa12", "Identyfikator użytkownika może mieć najwyżej 8 znaków (wpisano 10)."},
    };
    for (const Case &c : cases) {
        const char *id = c.id;
        d.type(f, "?UZY:IDENTYFIKATOR", QString::fromLatin1(id));
        d.press(f, "?OK");
        const auto box = d.waitMessage();
        EXPECT_EQ(box.request.text, QString::fromUtf8(c.message)) << id;
        d.answer(box, 1);
        d.settle(f);
        EXPECT_TRUE(f->isOpen()) << id;
        // After a refusal the keyboard returns to the field to be corrected, which lets the loop
        // go on in the same form.
        EXPECT_EQ(f->focus(), f->ctl("?UZY:IDENTYFIKATOR")) << id;
    }
    EXPECT_EQ(count("UZYTKOWNIK_FK"), 3);
}

TEST_F(UzytUpTest, AnEncoderFailureLeavesNoHalfMadeUserAndTheFormOpen)
{
    auto w = uzytkownicy();
    auto f = dodaj(w);
    d.type(f, "?UZY:IDENTYFIKATOR", "OLA");
    // The failure hits while the user is being saved, so the test can check that no row without a
    // password remains.
    setEncodePWDFailure(true);
    d.press(f, "?OK");
    d.expectMessage("Wystąpił błąd szyfratora.");
    d.settle(f);
    EXPECT_TRUE(f->isOpen());
    EXPECT_EQ(count("UZYTKOWNIK_FK", "identyfikator = 'OLA'"), 0);

    // The same form is submitted again without retyping, which shows that the failed attempt kept
    // what was entered.
    setEncodePWDFailure(false);
    d.press(f, "?OK");
    d.waitClosed(f);
    EXPECT_EQ(haslo(numer("OLA")), pusteHaslo(numer("OLA")));
}

TEST_F(UzytUpTest, ThePasswordResetIsWrittenAtOnceAndAnsweredNoChangesNothing)
{
    // A known value that is not the empty password's encoding, so that both outcomes, kept and
    // reset, can be told apart.
    sql("update UZYTKOWNIK_FK set haslos = 'stare' where id_uzytkownika = ?", {qlonglong(ewa)});
    auto w = uzytkownicy();
    auto f = popraw(w, "EWA");
    d.press(f, "?BUTTON3");
    auto box = d.expectMessage("Czy chcesz usunąć hasło wybranemu użytkownikowi ?", 2);
    EXPECT_EQ(box.request.caption, "KV-Zordi: Pytanie");
    EXPECT_EQ(box.request.buttons, (QStringList{"Tak", "Nie"}));
    // "Nie" is the default button, so pressing Enter by habit does not remove a password.
    EXPECT_EQ(box.request.defaultButton, 2);
    d.settle(f);
    EXPECT_EQ(haslo(ewa), "stare");

    d.key(f, rt::Key::letter('H', rt::Key::Ctrl));
    d.expectMessage("Czy chcesz usunąć hasło wybranemu użytkownikowi ?", 1);
    d.expectMessage("Hasło zostało usunięte.");
    d.press(f, "?CANCEL");
    d.waitClosed(f);
    EXPECT_EQ(haslo(ewa), pusteHaslo(ewa)) << "Anuluj does not undo the reset";
}

TEST_F(UzytUpTest, OnlyAnAdministratorResetsAnAdministratorsPassword)
{
    sql("update UZYTKOWNIK_FK set haslos = 'tajne' where id_uzytkownika = ?", {qlonglong(adam)});
    // Cleared before the form opens, as the form disables its controls according to who is using
    // it.
    DANE_ADMINISTRATOR = 0;
    auto w = uzytkownicy();
    auto f = popraw(w, "ADAM");
    EXPECT_TRUE(d.disabled(f, "?BUTTON3"));
    EXPECT_TRUE(d.disabled(f, "?UZY:CZY_AKTYWNY")) << "nor may he lock the administrator out";
    // The shortcut is tried as well as the button: disabling the button must also stop Ctrl+H,
    // without even a question.
    d.key(f, rt::Key::letter('H', rt::Key::Ctrl));
    d.settle(f);
    EXPECT_TRUE(d.noMessagePending());
    EXPECT_EQ(haslo(adam), "tajne");
    d.type(f, "?UZY:STANOWISKO", "Prezes");
    d.press(f, "?OK");
    d.waitClosed(f);
    // The query joins the two columns: "1" says the administrator is still active and the rest is
    // the new position, so the other fields could be saved.
    EXPECT_EQ(value("select czy_aktywny || stanowisko from UZYTKOWNIK_FK where id_uzytkownika = ?", {qlonglong(adam)}).toString(), "1Prezes");

    f = popraw(w, "EWA");
    EXPECT_FALSE(d.disabled(f, "?BUTTON3")) << "an ordinary user's password is his to reset";
    d.press(f, "?CANCEL");
    d.waitClosed(f);
}

TEST_F(UzytUpTest, CtrlUOpensTheGlobalRightsOfAUserBeingChanged)
{
    const int ctrlU = rt::Key::letter('U', rt::Key::Ctrl);
    auto w = uzytkownicy();
    auto f = dodaj(w);
    EXPECT_TRUE(d.hidden(f, "?B_UPRAWNIENIA"));
    EXPECT_EQ(d.text(f, "?HINT_B_UPRAWNIENIA"), "Ctrl+U: Uprawnienia globalne");
    EXPECT_TRUE(d.disabled(f, "?HINT_B_UPRAWNIENIA")) << "a new user has no rights yet";
    d.key(f, ctrlU);
    d.settle(f);
    // Ctrl+U must do nothing for a user not saved yet, since there is no id to attach rights to.
    EXPECT_EQ(d.findWindow("Uprawnienia_globalne"), nullptr);
    d.press(f, "?CANCEL");
    d.waitClosed(f);

    f = popraw(w, "EWA");
    EXPECT_FALSE(d.disabled(f, "?HINT_B_UPRAWNIENIA"));
    d.key(f, ctrlU);
    auto g = d.waitWindow("Uprawnienia_globalne");
    // The global rights run on the form's own thread, so they are closed before the form is used
    // again.
    EXPECT_EQ(g->thread(), f->thread());
    EXPECT_TRUE(d.text(g, "?ACTION_MESSAGE").startsWith("Użytkownik: EWA")) << d.text(g, "?ACTION_MESSAGE").toStdString();
    d.press(g, "?B_ANULUJ");
    d.waitClosed(g);
    d.press(f, "?CANCEL");
    d.waitClosed(f);
}
