/*
 * Puts the settlement book into a known state with plain SQL, runs one stored procedure and
 * compares what it left behind. The checks answer through rows of KOMUNIKAT, which are read back
 * by user and context. The repair takes its work list from the same table and returns one number,
 * while the balance update is judged by the columns of ROZRACHUNEK alone. A repair therefore needs
 * its positions marked first, and a check has to run before its findings are read.
 */
#include "rozrachunki_fixture.h"

// The settlement procedures of the server, called as the check window calls
// them, on the small book of the fixture with one fault put in.

namespace {

class SettlementServer : public SettlementTest {
protected:
    // The seven text columns of one message, whose meaning depends on the check. For positions: t1
    // is the position's id, t3 and t4 the amounts of position and item, t5 currency and side, t6
    // and t7 the accounts of position and item. For the opening balance: t2 is the account, t3 the
    // sum of the positions, t4 the sum of the items.
    struct Finding {
        QString t1, t2, t3, t4, t5, t6, t7;
    };
    // Reads the messages of the test user under one context only, so marks set for the repair
    // never mix with findings. The order by id keeps the rows comparable by index.
    std::vector<Finding> findings(const char *context)
    {
        EXECVAX(QStringLiteral("select tekst1, tekst2, tekst3, tekst4, tekst5, tekst6, tekst7 from KOMUNIKAT "
                               "where id_uzytkownika = ? and kontekst = ? order by id_komunikatu"),
                {qlonglong(kUzytkownik), QString::fromLatin1(context)});
        std::vector<Finding> out;
        while (NEXT(VAX_FK))
            out.push_back({VAX_FK.col(1), VAX_FK.col(2), VAX_FK.col(3), VAX_FK.col(4), VAX_FK.col(5), VAX_FK.col(6), VAX_FK.col(7)});
        return out;
    }
    void spr() { call(QStringLiteral("CALL FK_ROZRACHUNKI_SPR(?, ?, ?)"), {qlonglong(kFirma), qlonglong(kRok), qlonglong(kUzytkownik)}); }
    void sprBo() { call(QStringLiteral("CALL FK_ROZRACHUNKI_SPR_BO(?, ?, ?)"), {qlonglong(kFirma), qlonglong(kRok), qlonglong(kUzytkownik)}); }
    // Gives the first column of the procedure's answer: 0 when the repair went through, 1 in the
    // test where a foreign lock holds an item back. No row at all gives -1, so a missing answer
    // can't pass for success.
    long npr()
    {
        call(QStringLiteral("CALL FK_ROZRACHUNKI_NPR(?, ?, ?)"), {qlonglong(kFirma), qlonglong(kRok), qlonglong(kUzytkownik)});
        return NEXT(ZAPYTANIESQL) ? long(ZAPYTANIESQL.KOL1.toLongLong()) : -1;
    }
    // Puts a position on the repair's work list. The id is that of the position, as a finding
    // carries it in t1, not that of the item: 1000 stands for item 1.
    void mark(long id)
    {
        sql(QStringLiteral("insert into KOMUNIKAT (id_uzytkownika, kontekst, tekst1) values (?, 'FK ROZRACHUNKI NPR', ?)"),
            {qlonglong(kUzytkownik), QString::number(id)});
    }
};

TEST_F(SettlementServer, CheckAgainstPositionsFindsEachFaultOfTheYear)
{
    struct Case {
        const char *fault;
        std::vector<Finding> expected;
    };
    // The first case changes nothing and must find nothing, which shows that the book itself
    // agrees. In the next two, only the column of the item's side moves: t4 becomes 1200.00 while
    // t3 stays 1230.10, then t7 becomes 202-9 while t6 stays 201-1.
    const Case cases[] = {
        {"update ROZRACHUNEK set id_firmy = id_firmy", {}},
        {"update ROZRACHUNEK set kwota = 1200 where id_rozrachunku = 1",
         {{"1000", "1!1", "1230.10", "1200.00", "PLN!WN", "201-1", "201-1"}}},
        {"update ROZRACHUNEK set nr_konta = '202-9' where id_rozrachunku = 2",
         {{"1001", "2!1", "1230.10", "1230.10", "PLN!MA", "201-1", "202-9"}}},
        // another year, and an item whose position is gone, are not compared
        {"update ROZRACHUNEK set kwota = 1, id_lata_obrot = 50 where id_rozrachunku = 1", {}},
        {"update ROZRACHUNEK set kwota = 1, id_poz_dok = 4711 where id_rozrachunku = 1", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fault);
        // Each case expects its own fault alone, so the book must start afresh here. Otherwise the
        // 1200.00 of the second case would turn up again in the third.
        ksiega();
        sql(QString::fromLatin1(c.fault));
        spr();
        const auto got = findings("FK ROZRACHUNKI");
        // Has to stop the test on a difference, because the loop below uses the same index for
        // both lists.
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            const Finding &g = got[i], &e = c.expected[i];
            // Compared as whole lists, so that a failure prints all seven texts of both sides
            // together.
            EXPECT_EQ(QStringList({g.t1, g.t2, g.t3, g.t4, g.t5, g.t6, g.t7}),
                      QStringList({e.t1, e.t2, e.t3, e.t4, e.t5, e.t6, e.t7}));
        }
    }
}

TEST_F(SettlementServer, RepairRebuildsOnlyTheMarkedPositionAndCancelsItsPairs)
{
    sql(QStringLiteral("update ROZRACHUNEK set kwota = 1200 where id_rozrachunku = 1"));
    sql(QStringLiteral("update ROZRACHUNEK set nr_konta = '202-9' where id_rozrachunku = 2"));
    mark(1000);
    // Both items are wrong by now, but only position 1000 is marked.
    EXPECT_EQ(npr(), 0);
    EXPECT_EQ(amount(QStringLiteral("select kwota from ROZRACHUNEK where id_rozrachunku = 1")), db::Decimal::fromString("1230.10"));
    // both halves of the pair are gone, so both items are open again
    EXPECT_EQ(count(QStringLiteral("ROZLICZENIE")), 0);
    // With its entries gone, an item has its full amount left, for item 2 as well, though only its
    // partner was repaired.
    EXPECT_EQ(amount(QStringLiteral("select pozostalo from ROZRACHUNEK where id_rozrachunku = 1")), db::Decimal::fromString("1230.10"));
    EXPECT_EQ(amount(QStringLiteral("select pozostalo from ROZRACHUNEK where id_rozrachunku = 2")), db::Decimal::fromString("1230.10"));
    EXPECT_EQ(one(QStringLiteral("select czy_rozliczony from ROZRACHUNEK where id_rozrachunku = 2")).toInt(), 0);
    // the unmarked position keeps its wrong account
    EXPECT_EQ(one(QStringLiteral("select nr_konta from ROZRACHUNEK where id_rozrachunku = 2")).toString(), QStringLiteral("202-9"));
    spr();
    // Stops here on an empty list, as front() below needs an element.
    ASSERT_EQ(findings("FK ROZRACHUNKI").size(), 1u);
    EXPECT_EQ(findings("FK ROZRACHUNKI").front().t1, QStringLiteral("1001"));
}

TEST_F(SettlementServer, RepairLeavesAnItemLockedByAnotherUserAndSaysSo)
{
    sql(QStringLiteral("update ROZRACHUNEK set kwota = 1200 where id_rozrachunku = 1"));
    // The lock names the item by its own id, 1, whereas the mark below names the position, 1000.
    sql(QStringLiteral("insert into BLOKADY (rodzaj, id_rekordu, id_uzytkownika, host, hostprocess, czas) "
                       "values ('ROZRACHUNEK', 1, 99, 'inny', 1, '2026-03-01 10:00:00')"));
    mark(1000);
    EXPECT_EQ(npr(), 1);
    EXPECT_EQ(amount(QStringLiteral("select kwota from ROZRACHUNEK where id_rozrachunku = 1")), db::Decimal(1200));
    // A refused repair must leave the pair whole: both entries are still there, not just the
    // amount.
    EXPECT_EQ(count(QStringLiteral("ROZLICZENIE")), 2);
    // the user's own lock does not stop the repair
    sql(QStringLiteral("update BLOKADY set id_uzytkownika = ?"), {qlonglong(kUzytkownik)});
    // No new mark is set, so the one from the refused run must still be in place for this call to
    // repair anything.
    EXPECT_EQ(npr(), 0);
    EXPECT_EQ(amount(QStringLiteral("select kwota from ROZRACHUNEK where id_rozrachunku = 1")), db::Decimal::fromString("1230.10"));
}

TEST_F(SettlementServer, CheckAgainstOpeningBalanceComparesAccountSums)
{
    spr();
    sprBo();
    EXPECT_TRUE(findings("FK_ROZRACH_BO").empty());
    // an item entered without a document belongs to the opening balance too
    sql(QStringLiteral("insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, id_nag_dok, symbol, strona, kwota, nr_konta) "
                       "values (4, 5, 51, 0, 'BO/2', 'WN', 100, '201-2')"));
    sprBo();
    auto got = findings("FK_ROZRACH_BO");
    ASSERT_EQ(got.size(), 1u);
    // The new item raises the items' sum on 201-2 from 500.50 to 600.50, while the positions still
    // give 500.50.
    EXPECT_EQ(QStringList({got[0].t1, got[0].t2, got[0].t3, got[0].t4, got[0].t5}),
              QStringList({"1", "201-2", "500.50", "600.50", "PLN!WN"}));
    // a settlement account's opening position without any item
    sql(QStringLiteral("delete from ROZRACHUNEK where id_rozrachunku = 4"));
    sql(QStringLiteral("insert into POZ_DOK (id_poz_dok, id_nag_dok, nr_poz_dok, konto_wn, konto_ma, kwota_wn, kwota_ma) "
                       "values (1003, 102, 2, '', '201-1', 0, 80)"));
    // Expecting a single finding afterwards also shows that a new run replaces the findings of the
    // one before: the row for 201-2 must be gone.
    sprBo();
    got = findings("FK_ROZRACH_BO");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(QStringList({got[0].t2, got[0].t3, got[0].t4, got[0].t5}), QStringList({"201-1", "80.00", "0.00", "PLN!MA"}));
}

TEST_F(SettlementServer, BalanceUpdateIsExactAndKeepsToTheCompany)
{
    // The 7 and the 0 are deliberately stale, so the update has to work both out anew. The amount
    // 0.30 is to be met by 0.10 + 0.20, a sum that binary floating point would miss by a tiny
    // rest.
    sql(QStringLiteral("update ROZRACHUNEK set kwota = 0.30, pozostalo = 7, czy_rozliczony = 0 where id_rozrachunku = 1"));
    // Takes entry 10 out, so that the entries of item 1 add up to just 0.30.
    sql(QStringLiteral("delete from ROZLICZENIE where id_rozliczenia = 10"));
    sql(QStringLiteral("insert into ROZLICZENIE (id_rozliczenia, id_rozrachunku, id_rozrachunku_zwiazek, kwota, strona) values "
                       "(20, 1, 2, 0.10, 'MA'), (21, 1, 2, 0.20, 'MA'), (22, 3, 2, 0.70, 'MA'), (23, 3, 2, 0.20, 'WN')"));
    sql(QStringLiteral("insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, symbol, strona, kwota, pozostalo) "
                       "values (9, 6, 60, 'obca', 'WN', 10, 3)"));
    call(QStringLiteral("CALL FK_ROZRACHUNKI_AS(?, ?)"), {qlonglong(kFirma), qlonglong(kUzytkownik)});
    EXPECT_EQ(amount(QStringLiteral("select pozostalo from ROZRACHUNEK where id_rozrachunku = 1")), db::Decimal(0));
    EXPECT_EQ(one(QStringLiteral("select czy_rozliczony from ROZRACHUNEK where id_rozrachunku = 1")).toInt(), 2);
    // 500.50 - (0.70 - 0.20): partly settled
    EXPECT_EQ(amount(QStringLiteral("select pozostalo from ROZRACHUNEK where id_rozrachunku = 3")), db::Decimal::fromString("500.00"));
    EXPECT_EQ(one(QStringLiteral("select czy_rozliczony from ROZRACHUNEK where id_rozrachunku = 3")).toInt(), 1);
    // The item of company 6 has no entries, so a recalculation would give 10. The 3 it started
    // with shows it was not touched.
    EXPECT_EQ(amount(QStringLiteral("select pozostalo from ROZRACHUNEK where id_rozrachunku = 9")), db::Decimal(3));
}

TEST_F(SettlementServer, BalanceUpdateTakesCorrectionsRkItemsCurrenciesAndOtherSidesEachByItsRule)
{
    // entries paired with no item, so that each stands for its own item only
    sql(QStringLiteral("insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, symbol, strona, sym_waluty, kwota, kwota_w, "
                       "rozliczono, czy_rk, czy_korekta, rodzaj, termin_platnosci) values "
                       "(101, 5, 51, 'korekta', 'WN', 'PLN', -50, 0, 0, 0, 1, '', 0), "
                       "(102, 5, 51, 'rk', 'MA', 'PLN', 100, 0, 0, 1, 0, '', 0), "
                       "(103, 5, 51, 'waluta', 'WN', 'EUR', 400, 100, 0, 0, 0, '', 90), "
                       "(104, 5, 51, 'inna strona', 'XX', 'PLN', 10, 0, 5, 0, 0, 'P', 0), "
                       "(105, 5, 50, 'bez rozliczen', 'WN', 'PLN', 10, 0, 4, 0, null, '', 0)"));
    sql(QStringLiteral("insert into ROZLICZENIE (id_rozrachunku, id_rozrachunku_zwiazek, kwota, kwota_w, strona, data_rozliczenia) values "
                       "(101, 0, 20, 0, 'WN', 0), (101, 0, 10, 0, 'MA', 0), (102, 0, 60, 0, 'MA', 0), (102, 0, 40, 0, 'WN', 0), "
                       "(103, 0, 200, 50, 'MA', 100), (104, 0, 3, 0, 'MA', 0)"));
    call(QStringLiteral("CALL FK_ROZRACHUNKI_AS(?, ?)"), {qlonglong(kFirma), qlonglong(kUzytkownik)});
    // Amounts are kept as text and turned into decimals for the comparison, so no expected value
    // passes through a double.
    struct Case {
        int id;
        const char *rozliczono, *rozliczonoW, *pozostalo, *pozostaloW;
        int rozliczony, przeterminowany;
    };
    // Item 101 adds 20 and 10 whatever their side, takes the minus of its amount and keeps -50 -
    // (-30) = -20. Item 102 adds 60 and 40 to its full 100. Item 103 has an entry dated 100
    // against a term of 90, hence the 1 at the end. Item 104 ignores its entry of 3 and keeps the
    // 5 it had, and item 105 loses its stale 4 for 0.
    const Case cases[] = {
        {101, "-30", "0", "-20", "0", 1, 2},    // a correction: all entries with its sign, nothing in the currency
        {102, "100", "0", "0", "0", 2, 0},      // an RK item: all entries alike
        {103, "200", "50", "200", "50", 1, 1},  // a currency item settles by its currency; settled after its term
        {104, "5", "0", "5", "0", 1, 0},        // a side that is neither keeps its amount; "P" is never overdue
        {105, "0", "0", "10", "0", 0, 2},       // no entries, in an earlier year of the company
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const db::Params id{c.id};
        EXPECT_EQ(amount(QStringLiteral("select rozliczono from ROZRACHUNEK where id_rozrachunku = ?"), id), db::Decimal::fromString(QLatin1String(c.rozliczono)));
        EXPECT_EQ(amount(QStringLiteral("select rozliczono_w from ROZRACHUNEK where id_rozrachunku = ?"), id), db::Decimal::fromString(QLatin1String(c.rozliczonoW)));
        EXPECT_EQ(amount(QStringLiteral("select pozostalo from ROZRACHUNEK where id_rozrachunku = ?"), id), db::Decimal::fromString(QLatin1String(c.pozostalo)));
        EXPECT_EQ(amount(QStringLiteral("select pozostalo_w from ROZRACHUNEK where id_rozrachunku = ?"), id), db::Decimal::fromString(QLatin1String(c.pozostaloW)));
        EXPECT_EQ(one(QStringLiteral("select czy_rozliczony from ROZRACHUNEK where id_rozrachunku = ?"), id).toInt(), c.rozliczony);
        EXPECT_EQ(one(QStringLiteral("select czy_przeterminowany from ROZRACHUNEK where id_rozrachunku = ?"), id).toInt(), c.przeterminowany);
    }
}

} // namespace
