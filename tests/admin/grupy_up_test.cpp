/*
 * Tests the form that adds and changes a group, opened from the groups tab of the definitions
 * window. A test fills the form, presses OK or Cancel, waits for the form to close or for its
 * message, and then compares the lists on screen with the rows in GRUPA and GRUPA_MENU. Saving a
 * new group has to write the group and its default grants together or not at all. The definitions
 * window must be settled after the form closes, before its lists are read.
 */
#include "grupy_fixture.h"

namespace {

class GrupyUpTest : public GrupyTest {
protected:
    /** "Dodaj" on the groups tab: the form for a new group. */
    rt::WindowPtr dodaj(const rt::WindowPtr &w)
    {
        d.press(w, "?INSERT:2");
        return d.waitWindow("Grupy_Up");
    }
    QStringList grants(long grupa)
    {
        QStringList out;
        // Ordering by rowid gives the grants in the order they were inserted, so comparing with
        // kDomyslne checks the sequence as well, and a second granting would show as repeated
        // entries.
        for (const auto &r : sql("select id_menu from GRUPA_MENU where id_firmy = ? and id_grupy = ? order by rowid",
                                 {qlonglong(alfa), qlonglong(grupa)}).rows)
            out << r.value(0).toString();
        return out;
    }
    const QStringList kDomyslne{"1", "1_1", "1_2", "1_3", "1_4", "8", "8_1", "8_2", "8_3"};
};

} // namespace

TEST_F(GrupyUpTest, ANewGroupIsNumberedAndSavedWithTheDefaultFunctions)
{
    // Alfa's highest number is 4 and Beta's is 7. The new group must get 5: neither 8, which would
    // count across companies, nor 1, the first free number.
    group(alfa, 4, "Biuro");
    group(beta, 7, "Obca");
    auto w = definicje();
    auto f = dodaj(w);
    EXPECT_EQ(f->title(), "Grupa użytkowników / Dodaj");
    EXPECT_EQ(d.value(f, "?ACTIONMESSAGE"), "Grupa użytkowników / Dodaj");
    d.type(f, "?GRU:NAZWA_GRUPY", "Księgowość");
    d.press(f, "?OK");
    d.waitClosed(f);
    d.settle(w);
    const long numer = value("select id_grupy from GRUPA where id_firmy = ? and nazwa_grupy = 'Księgowość'", {qlonglong(alfa)}).toLongLong();
    EXPECT_EQ(numer, 5) << "the company's next number";
    EXPECT_EQ(grants(numer), kDomyslne);
    EXPECT_EQ(logged(QStringLiteral("Dodanie grupy użytkowników, id: 5, nazwa: Księgowość")), 1);
    EXPECT_EQ(value("select czy_aktywna from GRUPA where id_firmy = ? and id_grupy = ?", {qlonglong(alfa), qlonglong(numer)}).toInt(), 1);
    EXPECT_EQ(d.column(w, "?LIST2"), (QStringList{"Administratorzy", "Biuro", "Księgowość"}));
    // Row 3, because the list is in order of name after "Administratorzy", and Biuro comes before
    // Księgowość.
    EXPECT_EQ(w->selected(w->ctl("?LIST2")), 3) << "the new group is highlighted";

    // a change grants nothing more and keeps the number
    chooseText(w, "?LIST2", "Księgowość");
    d.press(w, "?CHANGE:2");
    f = d.waitWindow("Grupy_Up");
    EXPECT_EQ(f->title(), "Grupa użytkowników / Popraw");
    EXPECT_EQ(d.value(f, "?GRU:NAZWA_GRUPY"), "Księgowość");
    d.type(f, "?GRU:NAZWA_GRUPY", "Kadry");
    d.check(f, "?GRU:CZY_AKTYWNA", false);
    d.press(f, "?OK");
    d.waitClosed(f);
    d.settle(w);
    EXPECT_EQ(value("select nazwa_grupy from GRUPA where id_firmy = ? and id_grupy = ?", {qlonglong(alfa), qlonglong(numer)}).toString(), "Kadry");
    // The renamed Kadry still follows Biuro, so the third state is the one just switched off.
    EXPECT_EQ(d.column(w, "?LIST2", 1), (QStringList{"Aktywna", "Aktywna", "Nieaktywna"}));
    EXPECT_EQ(grants(numer), kDomyslne);
}

TEST_F(GrupyUpTest, TheReservedNameAndATakenNameAreRefusedInAnyCase)
{
    // Beta's Kadry is there for the last step, where Alfa takes the same name.
    group(alfa, 1, "Biuro");
    group(beta, 1, "Kadry");
    // Letter case and trailing spaces must not get round either check. The caption differs between
    // the two refusals, so it shows which check answered.
    struct Case { const char *name; const char *message; const char *caption; } cases[] = {
        {"Administratorzy", "Nazwa \"Administratorzy\" jest zastrzeżona!", "Kontrola Poprawności"},
        {"ADMINISTRATORZY", "Nazwa \"Administratorzy\" jest zastrzeżona!", "Kontrola Poprawności"},
        {"aDmInIsTrAtOrZy  ", "Nazwa \"Administratorzy\" jest zastrzeżona!", "Kontrola Poprawności"},
        {"BIURO", "Grupa użytkowników o podanej nazwie już istnieje w bieżącej firmie.", "KV-Zordi:Ostrzeżenie"},
        {"biuro ", "Grupa użytkowników o podanej nazwie już istnieje w bieżącej firmie.", "KV-Zordi:Ostrzeżenie"},
    };
    auto w = definicje();
    auto f = dodaj(w);
    for (const auto &c : cases) {
        d.type(f, "?GRU:NAZWA_GRUPY", QString::fromUtf8(c.name));
        d.press(f, "?OK");
        const auto box = d.expectMessage(QString::fromUtf8(c.message));
        EXPECT_EQ(box.request.caption, QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(box.request.icon, rt::Icon::Exclamation) << c.name;
        // The focus returns to the name only after the message is closed, so the form has to
        // settle before it is compared.
        d.settle(f);
        EXPECT_TRUE(f->isOpen()) << c.name;
        EXPECT_EQ(f->focus(), f->ctl("?GRU:NAZWA_GRUPY")) << c.name;
    }
    EXPECT_EQ(count("GRUPA", "id_firmy = ?", {qlonglong(alfa)}), 1);
    EXPECT_EQ(count("GRUPA_MENU"), 0) << "a refused group gets no grants";

    // a name of another company's group is free here
    d.type(f, "?GRU:NAZWA_GRUPY", "Kadry");
    d.press(f, "?OK");
    d.waitClosed(f);
    EXPECT_EQ(count("GRUPA", "id_firmy = ? and nazwa_grupy = 'Kadry'", {qlonglong(alfa)}), 1);
}

TEST_F(GrupyUpTest, ABlankNameIsRefusedOnInsertAndOnChange)
{
    group(alfa, 1, "Biuro");
    auto w = definicje();
    // Blank means empty or nothing but spaces, and both are tried on a new group and on an
    // existing one. The form is cancelled after each case, so no typed text carries over to the
    // next.
    struct Case { bool zmiana; const char *name; } cases[] = {{false, ""}, {false, "   "}, {true, ""}, {true, "  "}};
    for (const auto &c : cases) {
        if (c.zmiana) {
            chooseText(w, "?LIST2", "Biuro");
            d.press(w, "?CHANGE:2");
        } else {
            d.press(w, "?INSERT:2");
        }
        auto f = d.waitWindow("Grupy_Up");
        d.type(f, "?GRU:NAZWA_GRUPY", QString::fromUtf8(c.name));
        d.press(f, "?OK");
        const auto box = d.expectMessage("Podaj nazwę grupy użytkowników.");
        EXPECT_EQ(box.request.caption, "Kontrola Poprawności");
        EXPECT_EQ(box.request.icon, rt::Icon::Exclamation);
        d.settle(f);
        EXPECT_TRUE(f->isOpen()) << c.zmiana << '"' << c.name << '"';
        EXPECT_EQ(f->focus(), f->ctl("?GRU:NAZWA_GRUPY"));
        d.press(f, "?CANCEL");
        d.waitClosed(f);
        d.settle(w);
    }
    EXPECT_EQ(count("GRUPA", "id_firmy = ?", {qlonglong(alfa)}), 1);
    // The two refused changes must also leave the stored name as it was.
    EXPECT_EQ(value("select nazwa_grupy from GRUPA where id_firmy = ? and id_grupy = 1", {qlonglong(alfa)}).toString(), "Biuro");
    EXPECT_EQ(count("GRUPA_MENU"), 0) << "a refused group gets no grants";
}

TEST_F(GrupyUpTest, TheDatabaseItselfRefusesAGroupNameTwiceInOneCompany)
{
    group(alfa, 1, "Biuro");
    // Calls db::execute directly, because the failure is the expected result and is read from ok.
    // The names differ from Biuro, and below from ADAM of SetUp, only in case, so the uniqueness
    // has to ignore it.
    EXPECT_FALSE(db::execute("insert into GRUPA (id_firmy, id_grupy, nazwa_grupy) values (?, 2, 'BIURO')", {qlonglong(alfa)}).ok);
    EXPECT_FALSE(db::execute("insert into UZYTKOWNIK_FK (identyfikator) values ('adam')").ok);
}

TEST_F(GrupyUpTest, AGroupWhoseGrantsFailIsNotSavedAndTheFormStaysWithTheError)
{
    // "8" is the sixth of the nine default grants, so the group and the five grants before it may
    // already be written when the trigger fires. In SQLite raise(abort) undoes just the failing
    // statement; the earlier ones vanish only if the whole save is rolled back.
    sql("create trigger odmowa before insert on GRUPA_MENU when new.id_menu = '8' begin select raise(abort, 'odmowa serwera'); end");
    auto w = definicje();
    auto f = dodaj(w);
    d.type(f, "?GRU:NAZWA_GRUPY", "Biuro");
    d.press(f, "?OK");
    d.expectMessage("odmowa serwera");
    d.settle(f);
    EXPECT_TRUE(f->isOpen());
    EXPECT_EQ(count("GRUPA", "id_firmy = ?", {qlonglong(alfa)}), 0);
    EXPECT_EQ(count("GRUPA_MENU"), 0);

    sql("drop trigger odmowa");
    // The same form is used again without retyping, so the failed attempt must leave it able to
    // insert.
    d.press(f, "?OK");
    d.waitClosed(f);
    const long numer = value("select id_grupy from GRUPA where id_firmy = ?", {qlonglong(alfa)}).toLongLong();
    EXPECT_EQ(grants(numer), kDomyslne) << "granted once";
}

TEST_F(GrupyUpTest, AGroupNamedAdministratorKeepsItsNameButNotItsFlag)
{
    // "Administrator" is not the reserved "Administratorzy", so such a group can exist. Its name
    // field is locked in the form, while the active flag can still be changed.
    group(alfa, 1, "Administrator");
    auto w = definicje();
    chooseText(w, "?LIST2", "Administrator");
    d.press(w, "?CHANGE:2");
    auto f = d.waitWindow("Grupy_Up");
    EXPECT_TRUE(d.disabled(f, "?GRU:NAZWA_GRUPY"));
    EXPECT_FALSE(d.disabled(f, "?GRU:CZY_AKTYWNA"));
    d.check(f, "?GRU:CZY_AKTYWNA", false);
    d.press(f, "?OK");
    d.waitClosed(f);
    EXPECT_EQ(value("select czy_aktywna from GRUPA where id_firmy = ? and id_grupy = 1", {qlonglong(alfa)}).toInt(), 0);
    EXPECT_EQ(value("select nazwa_grupy from GRUPA where id_firmy = ? and id_grupy = 1", {qlonglong(alfa)}).toString(), "Administrator");
}

TEST_F(GrupyUpTest, CancelSavesNothing)
{
    auto w = definicje();
    auto f = dodaj(w);
    d.type(f, "?GRU:NAZWA_GRUPY", "Biuro");
    d.press(f, "?CANCEL");
    d.waitClosed(f);
    d.settle(w);
    EXPECT_EQ(count("GRUPA", "id_firmy = ?", {qlonglong(alfa)}), 0);
    // A cancelled form must not announce a new group through this shared value either.
    EXPECT_EQ(admin::Nowa_grupa.get(), 0);
}

TEST_F(GrupyUpTest, AfterANewGroupTheUsersPairIsTheNewGroupsSoAMoveGoesWhereItShows)
{
    // Biuro is number 1, so Kadry, added below, becomes number 2.
    group(alfa, 1, "Biuro");
    member(alfa, 1, "EWA");
    auto w = definicje();
    // Biuro with its member EWA is shown first. If the lists kept that group after the insert,
    // ?LIST6 would still hold EWA.
    chooseText(w, "?LIST2", "Biuro");
    chooseText(w, "?LIST5", "JAN");
    auto f = dodaj(w);
    d.type(f, "?GRU:NAZWA_GRUPY", "Kadry");
    d.press(f, "?OK");
    d.waitClosed(f);
    d.settle(w);
    EXPECT_EQ(d.column(w, "?LIST6"), QStringList{}) << "the new group has no members yet";
    chooseText(w, "?LIST5", "JAN");
    d.press(w, "?B_P");
    // JAN must land in group 2, the one highlighted on screen. A group number remembered from
    // before the insert would have put him into group 1, which the next check excludes.
    EXPECT_TRUE(isMember(alfa, 2, "JAN"));
    EXPECT_FALSE(isMember(alfa, 1, "JAN"));
}
