/*
 * Tests the window that copies the parameter settings of the working user, ADAM, to one other user
 * or to all of them. The copy covers the companies in turn and treats them differently, depending
 * on whether it is the working company and whether the receiver already has rows there. The
 * fixture therefore gives BOLEK rows in Beta only and CEZARY none. Tests wait for the closing
 * message and the end of the thread before they read the stored options.
 */
#include "admin/workplace_fixture.h"

namespace {

class ParamKopiujTest : public WorkplaceTest {
protected:
    void SetUp() override
    {
        WorkplaceTest::SetUp();
        // Created in the reverse of the order in which the window lists them, so a list in order
        // of creation would fail the test.
        for (const auto &[login, surname] : {std::pair{"CEZARY", "Zieliński"}, std::pair{"BOLEK", "Nowak"}}) {
            user(login);
            sql("update UZYTKOWNIK_FK set nazwisko = ?, imie = 'Jan' where identyfikator = ?", {QString::fromUtf8(surname), login});
        }
        user("ADAM");
        alfa = company("Alfa");
        beta = company("Beta");
        DANE_ID_FIRMY = alfa;
        // ADAM has the same three options in both companies. BOLEK's rows in Beta differ in all
        // three, and he has option 66, which ADAM lacks.
        for (long firma : {alfa, beta})
            put(firma, "ADAM", {{7, "2024"}, {9, "EUR"}, {65, "NIE"}});
        put(beta, "BOLEK", {{7, "2023"}, {9, "PLN"}, {65, "TAK"}, {66, "TAK"}});
    }
    void put(long firma, const QString &who, std::initializer_list<std::pair<int, const char *>> values)
    {
        for (const auto &[option, v] : values)
            sql("insert into OPCJE_UZYTKOWNIKA (id_firmy, id_opcje, id_uzyt, nazwa_wartosci) values (?, ?, ?, ?)",
                {qlonglong(firma), option, who, QString::fromUtf8(v)});
    }
    // An invalid QVariant means that no row was found and is turned into "<brak>", so a failed
    // expectation shows a missing option plainly.
    QString stored(long firma, const QString &who, int option)
    {
        const QVariant v = value("select nazwa_wartosci from OPCJE_UZYTKOWNIKA where id_firmy = ? and id_uzyt = ? and id_opcje = ?",
                                 {qlonglong(firma), who, option});
        return v.isValid() ? v.toString() : QStringLiteral("<brak>");
    }
    rt::WindowPtr open()
    {
        thread = d.start("Param_kopiuj");
        return d.waitWindow("Param_kopiuj");
    }
    long alfa = 0, beta = 0;
    int thread = 0;
};

TEST_F(ParamKopiujTest, CopyToOneUserInsertsWhereHeHasNothingAndKeepsHisOwnElsewhere)
{
    auto w = open();
    // The empty first entry is the initial choice. Saving with it brings the request to choose a
    // user and leaves the window open for another try.
    EXPECT_EQ(d.column(w, "?LIST1"), (QStringList{"", "BOLEK", "CEZARY"}));
    d.press(w, "?B_ZAPISZ");
    d.expectMessage("Proszę wybrać użytkownika do którego zostaną skopiowane ustawienia parametrów.");
    d.choose(w, "?LIST1", "BOLEK");
    d.press(w, "?B_ZAPISZ");
    d.expectMessage("Kopiowanie ustawień parametrów do użytkownika BOLEK zostało wykonane.");
    d.waitThreadEnded(thread);
    // the working company: every row, the year included
    EXPECT_EQ(stored(alfa, "BOLEK", 7), "2024");
    EXPECT_EQ(stored(alfa, "BOLEK", 9), "EUR");
    // another company where he has rows: his year and currency stay, options he lacks are not added
    EXPECT_EQ(stored(beta, "BOLEK", 7), "2023");
    EXPECT_EQ(stored(beta, "BOLEK", 9), "PLN");
    // Option 65 is neither year nor currency, so ADAM's "NIE" replaces BOLEK's "TAK" even in the
    // other company. Option 66, which ADAM does not have, is left as it was.
    EXPECT_EQ(stored(beta, "BOLEK", 65), "NIE");
    EXPECT_EQ(stored(beta, "BOLEK", 66), "TAK");
    EXPECT_EQ(count("OPCJE_UZYTKOWNIKA", "id_uzyt = 'CEZARY'"), 0);
}

// The user list and, at the copy, the company list are filled under the wait pointer.
TEST_F(ParamKopiujTest, FillingTheListsShowsTheWaitCursor)
{
    // The mark is taken before the window starts, because the user list is filled while it opens.
    size_t mark = d.cursorMark();
    auto w = open();
    d.settle(w);
    EXPECT_TRUE(d.waited(thread, mark)) << "the user list";
    d.choose(w, "?LIST1", "BOLEK");
    d.settle(w);
    // A new mark, so that the wait pointer seen while the window opened cannot satisfy the second
    // check.
    mark = d.cursorMark();
    d.press(w, "?B_ZAPISZ");
    d.expectMessage("Kopiowanie ustawień parametrów do użytkownika BOLEK zostało wykonane.");
    d.waitThreadEnded(thread);
    EXPECT_TRUE(d.waited(thread, mark)) << "the company list";
}

TEST_F(ParamKopiujTest, AFailureForOneUserKeepsTheOthersCopies)
{
    // his copy fails in the second company only
    sql(QStringLiteral("create trigger odmowa before insert on OPCJE_UZYTKOWNIKA when new.id_uzyt = 'CEZARY' and new.id_firmy = %1 "
                       "begin select raise(abort, 'brak miejsca'); end")
            .arg(beta));
    auto w = open();
    // Choice 2 copies to all other users, so the single-user list is disabled.
    d.choose(w, "?KOPIUJ_DLA", 2);
    EXPECT_TRUE(d.disabled(w, "?LIST1"));
    d.press(w, "?B_ZAPISZ");
    // The failure is reported at once with the user's login, and the summary follows after the
    // last user: one of two succeeded.
    auto box = d.expectMessage("brak miejsca");
    EXPECT_TRUE(box.request.text.contains("CEZARY"));
    d.expectMessage("Ustawienia parametrów otrzymało użytkowników: 1 z 2.");
    d.waitThreadEnded(thread);
    EXPECT_EQ(stored(beta, "BOLEK", 65), "NIE");
    EXPECT_EQ(stored(alfa, "BOLEK", 9), "EUR");
    // his copy in the first company went back with the failed one
    EXPECT_EQ(count("OPCJE_UZYTKOWNIKA", "id_uzyt = 'CEZARY'"), 0);
}

TEST_F(ParamKopiujTest, CopyToAllUsers)
{
    auto w = open();
    d.choose(w, "?KOPIUJ_DLA", 2);
    d.press(w, "?B_ZAPISZ");
    d.expectMessage("Kopiowanie ustawień parametrów do wszystkich pozostałych użytkowników zostało wykonane.");
    d.waitThreadEnded(thread);
    for (const char *who : {"BOLEK", "CEZARY"})
        EXPECT_EQ(stored(alfa, who, 65), "NIE") << who;
    // CEZARY had nothing in Beta, so he gets the year there as well, whereas BOLEK in the same
    // company would keep his own.
    EXPECT_EQ(stored(beta, "CEZARY", 7), "2024");
    EXPECT_EQ(stored(alfa, "ADAM", 9), "EUR");
}

TEST_F(ParamKopiujTest, NoOtherUserOpensNoWindow)
{
    sql("delete from UZYTKOWNIK_FK where identyfikator <> 'ADAM'");
    // Started directly instead of through open(), which would wait for a window that never comes.
    thread = d.start("Param_kopiuj");
    d.expectMessage("W programie KV-Zordi nie istnieją inni użytkownicy.");
    EXPECT_TRUE(d.waitThreadEnded(thread));
}

} // namespace
