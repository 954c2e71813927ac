/*
 * Checks how a user's settings are stored across companies. PUTPARAMETRU writes an option for ADAM
 * and GETPARAMETRU reads it, both for the company in DANE_ID_FIRMY. The fixture gives ADAM old
 * values in two companies and none in a third, so a write can be seen to spread, to stay local or
 * to create a row. The table is read directly after each write.
 */
#include "admin/workplace_fixture.h"

namespace {

class OptionStoreTest : public WorkplaceTest {
protected:
    void SetUp() override
    {
        WorkplaceTest::SetUp();
        user("EWA");
        user("ADAM");
        alfa = company("Alfa");
        beta = company("Beta");
        gamma = company("Gamma");
        // Ten options in two companies, all "stara", so any row that a write reaches shows up as
        // "nowa". Gamma gets nothing on purpose.
        for (long firma : {alfa, beta})
            for (long option : {7, 8, 9, 10, 12, 58, 69, 70, 71, 75})
                row(firma, "ADAM", option, "stara");
        // The same company and option as one of ADAM's rows, to show that a write is limited to
        // one user.
        row(alfa, "EWA", 69, "stara");
        DANE_ID_FIRMY = alfa;
    }
    void row(long firma, const char *user, long option, const char *v)
    {
        sql("insert into OPCJE_UZYTKOWNIKA (id_firmy, id_uzyt, id_opcje, nazwa_wartosci) values (?, ?, ?, ?)",
            {qlonglong(firma), user, qlonglong(option), v});
    }
    // Returns "<brak>" when there is no row, which keeps a missing setting apart from a stored
    // value. A failed query gives the same answer.
    QString option(long firma, long id, const char *user = "ADAM")
    {
        const db::Result r = sql("select nazwa_wartosci from OPCJE_UZYTKOWNIKA where id_firmy = ? and id_uzyt = ? and id_opcje = ?",
                                 {qlonglong(firma), user, qlonglong(id)});
        return r.ok && !r.rows.empty() ? r.rows.front().value(0).toString() : QStringLiteral("<brak>");
    }
    long alfa = 0, beta = 0, gamma = 0;
};

} // namespace

// A user's setting follows him into every company he works in; only the
// working place and a few choices are kept per company.
TEST_F(OptionStoreTest, ASharedSettingIsWrittenInEveryCompanyOfTheUser)
{
    struct Case { long option; bool perCompany; } cases[] = {
        {7, true}, {8, true}, {9, true}, {10, true}, {58, true}, {70, true}, {71, true},
        {12, false}, {69, false}, {75, false},
    };
    for (const auto &c : cases) {
        PUTPARAMETRU(c.option, "nowa");
        EXPECT_EQ(option(alfa, c.option), "nowa") << c.option;
        // Option 69 is shared and becomes "nowa" in Beta as well, while option 7 is kept per
        // company and stays "stara" there.
        EXPECT_EQ(option(beta, c.option), c.perCompany ? "stara" : "nowa") << c.option;
        EXPECT_EQ(option(gamma, c.option), "<brak>") << c.option << ": a company without his settings gets none";
    }
    EXPECT_EQ(option(alfa, 69, "EWA"), "stara") << "another user's settings stay";

    // Changing the working company is enough to change what is read: the shared value has arrived
    // in Beta, the per-company one has not.
    DANE_ID_FIRMY = beta;
    EXPECT_EQ(GETPARAMETRU(69), "nowa");
    EXPECT_EQ(GETPARAMETRU(7), "stara");

    // the working company without the row gets it, the others keep theirs
    DANE_ID_FIRMY = gamma;
    // Option 77 has no row anywhere, so here the write must insert one, and it does so in the
    // working company alone.
    PUTPARAMETRU(77, "tak");
    EXPECT_EQ(option(gamma, 77), "tak");
    EXPECT_EQ(option(alfa, 77), "<brak>");
}
