#include "ledger_fixture.h"

#include "runtime/calllog.h"

namespace {

class DokumentyTest : public LedgerTest {
protected:
    rt::WindowPtr open() { return LedgerTest::open("FK_Dokumenty"); }
    /** The check with only the given criteria on, over the chosen period row. */
    std::vector<rt::Row> sprawdz(const rt::WindowPtr &w, const QStringList &criteria, int periodRow = 1)
    {
        d.choose(w, "?RODZAJ_OPERACJI", 1);
        d.press(w, "?B_WYKONAJ");
        for (const char *id : {"?SPR_BRAK_POZYCJI", "?SPR_BILANSOWANIE", "?SPR_BRAK_KONTA_KWOTY", "?SPR_BRAK_DZIENNIKA", "?SPR_VAT_DOK",
                               "?SPR_KRAG_KOSZTOW", "?SPR_DATAKSIEG_OKRESDOK", "?SPR_DATADOK_OKRESDOK", "?SPR_OKRESVAT_OKRESDOK",
                               "?SPR_KW_NETTO_VAT_BRUTTO", "?SPR_KW_NETTO_KW_VAT", "?SPR_GRUPAVAT_DATAKSIEG", "?SPR_DATADOK_DATAROZ"})
            d.check(w, id, criteria.contains(id));
        d.choose(w, "?QL:NAZWA", periodRow);
        d.press(w, "?B_WYKONAJ");
        return d.rows(w, "?LIST1");
    }
    /** Record numbers of the month's documents in the order of their ids. */
    QStringList numery(int m)
    {
        QStringList out;
        for (const auto &r : sql("select nr_ewid_dok from NAG_DOK where id_firmy = ? and data_okresu = ? order by id_nag_dok",
                                 {qlonglong(alfa), qlonglong(okres(m))}).rows)
            out << r.value(0).toString();
        return out;
    }
};

TEST_F(DokumentyTest, EachFaultIsFoundUnderItsCriterion)
{
    const long bezPozycji = dokument(2, 4, QDate(2015, 2, 9), 2, {});
    const long bezDziennika = dokument(2, 5, QDate(2015, 2, 10), 2, {{"131", "1.00", "201", "1.00"}});
    sql("update NAG_DOK set id_paczka = 99 where id_nag_dok = ?", {qlonglong(bezDziennika)});
    dokument(2, 6, QDate(2015, 3, 1), 2, {{"131", "1.00", "201", "1.00"}});   // posted in March, in February's period
    dokument(2, 7, QDate(2015, 2, 11), 2, {{"131", "1.01", "201", "1.00"}});

    auto w = open();
    EXPECT_EQ(w->geometry().width(), 330);
    auto rows = sprawdz(w, {"?SPR_BRAK_POZYCJI", "?SPR_BRAK_DZIENNIKA", "?SPR_DATAKSIEG_OKRESDOK"});
    EXPECT_EQ(w->geometry().width(), 440);
    EXPECT_EQ(d.value(w, "?STR_LICZBA"), "Liczba znalezionych dokumentów: 3");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].cells, (QStringList{"4", "09-02-2015", "2-2015", "FV/4/2", "09-02-2015", "Brak pozycji dokumentu"}));
    EXPECT_EQ(rows[1].cells.value(5), "Brak dziennika księgowań");
    EXPECT_EQ(rows[2].cells.value(0), "6");
    EXPECT_EQ(rows[2].cells.value(5), "Data księgowania spoza okresu obrotowego");

    // the other criteria find the unbalanced document alone
    d.press(w, "?B_WSTECZ");
    EXPECT_EQ(w->geometry().width(), 330);
    EXPECT_FALSE(d.hidden(w, "?TAB4"));
    d.press(w, "?B_WSTECZ");
    rows = sprawdz(w, {"?SPR_BILANSOWANIE"});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cells.value(0), "7");

    // the faulty document opens in the documents library's form
    d.press(w, "?B_DOKUMENT");
    auto form = d.waitWindow("UP_DOKUMENTY");
    EXPECT_TRUE(rt::calllog::matching("VouchersLib UP_DOKUMENTY").value(0).contains(QString::number(bezPozycji + 3)));
    d.post(form, rt::Event::CloseWindow);
    d.waitClosed(form);
    close(w);
}

TEST_F(DokumentyTest, EightCriteriaComeBackOnTheNextOpening)
{
    auto w = open();
    sprawdz(w, {"?SPR_BRAK_POZYCJI", "?SPR_BILANSOWANIE", "?SPR_BRAK_KONTA_KWOTY", "?SPR_BRAK_DZIENNIKA", "?SPR_VAT_DOK",
                "?SPR_KRAG_KOSZTOW", "?SPR_DATAKSIEG_OKRESDOK", "?SPR_DATADOK_OKRESDOK", "?SPR_OKRESVAT_OKRESDOK",
                "?SPR_KW_NETTO_VAT_BRUTTO", "?SPR_KW_NETTO_KW_VAT", "?SPR_GRUPAVAT_DATAKSIEG", "?SPR_DATADOK_DATAROZ"});
    close(w);
    w = open();
    QStringList on, off;
    for (const char *id : {"?SPR_BRAK_POZYCJI", "?SPR_BILANSOWANIE", "?SPR_BRAK_KONTA_KWOTY", "?SPR_BRAK_DZIENNIKA", "?SPR_VAT_DOK",
                           "?SPR_KRAG_KOSZTOW", "?SPR_DATAKSIEG_OKRESDOK", "?SPR_DATADOK_OKRESDOK", "?SPR_OKRESVAT_OKRESDOK",
                           "?SPR_KW_NETTO_VAT_BRUTTO", "?SPR_KW_NETTO_KW_VAT", "?SPR_GRUPAVAT_DATAKSIEG", "?SPR_DATADOK_DATAROZ"})
        (d.value(w, id) == "1" ? on : off) << id;
    EXPECT_EQ(off, (QStringList{"?SPR_BRAK_DZIENNIKA", "?SPR_DATADOK_OKRESDOK", "?SPR_KW_NETTO_KW_VAT", "?SPR_GRUPAVAT_DATAKSIEG",
                                "?SPR_DATADOK_DATAROZ"}));
    EXPECT_EQ(on.size(), 8);
    // a second start only brings the window forward
    const int second = d.start("FK_Dokumenty");
    EXPECT_TRUE(d.waitThreadEnded(second));
    EXPECT_EQ(view.openWindows().size(), 1u);
    close(w);
}

TEST_F(DokumentyTest, RenumberingAClosedPeriodIsRefused)
{
    sql("update NAG_DOK set status = 1 where data_okresu >= ?", {qlonglong(okres(3))});
    sql("update LATA_OBROTOWE set zamkniety_okres = ? where id_lata_obrot = ?", {qlonglong(okres(3)), qlonglong(rok)});
    auto w = open();
    d.choose(w, "?RODZAJ_OPERACJI", 2);
    d.press(w, "?B_WYKONAJ");
    EXPECT_EQ(d.expectMessage("Bieżący okres obrotowy jest zamknięty.").request.caption, "KV-Zordi: Informacja");
    d.settle(w);
    EXPECT_FALSE(d.hidden(w, "?TAB2"));
    close(w);

    DANE_DATA_OKRESU = okres(4);
    w = open();
    d.choose(w, "?RODZAJ_OPERACJI", 2);
    d.press(w, "?B_WYKONAJ");
    EXPECT_FALSE(d.hidden(w, "?TAB5"));
    EXPECT_EQ(d.text(w, "?TXT_NAZWA"), "Przenumeruj w obrębie typu dokumentu");
    EXPECT_EQ(d.column(w, "?PT:SYMBOL"), (QStringList{"<wszystkie>", "FV", "PK"}));
    close(w);
}

struct RenumberCase {
    const char *rule;                 // option 230
    QStringList march, april;         // record numbers afterwards
    QStringList listed;               // the list: was and is
    size_t inMarch;                   // of them in the working period
};

class RenumberTest : public DokumentyTest, public ::testing::WithParamInterface<RenumberCase> {};

TEST_P(RenumberTest, NumbersRunByTheRule)
{
    const RenumberCase c = GetParam();
    opcja(230, c.rule);
    sql("update NAG_DOK set status = 1 where data_okresu >= ?", {qlonglong(okres(3))});
    // March's documents out of order: numbered 9, 5, 7, posted on the 4th, 5th, 6th
    const QStringList marzec = numery(3);
    int i = 0;
    for (int nr : {9, 5, 7})
        sql("update NAG_DOK set nr_ewid_dok = ? where data_okresu = ? and nr_ewid_dok = ?", {nr, qlonglong(okres(3)), marzec[i++].toInt()});
    auto w = open();
    d.choose(w, "?RODZAJ_OPERACJI", 2);
    d.press(w, "?B_WYKONAJ");
    EXPECT_EQ(d.text(w, "?B_WYKONAJ"), "Wykonaj");
    d.press(w, "?B_WYKONAJ");
    d.expectMessage("Czy chcesz wykonać operację przenumerowania dokumentów ?", 1);
    d.expectMessage("Przenumerowanie dokumentów zostało wykonane.");
    d.settle(w);
    EXPECT_FALSE(d.hidden(w, "?TAB6"));
    EXPECT_EQ(numery(3), c.march);
    EXPECT_EQ(numery(4), c.april);
    QStringList listed;
    for (const auto &r : d.rows(w, "?LIST2"))
        listed << r.cells.join(' ');
    EXPECT_EQ(listed, c.listed);
    // only the working period's documents
    d.check(w, "?TYLKO_BIEZACY_OKRES", true);
    EXPECT_EQ(d.rows(w, "?LIST2").size(), c.inMarch);
    close(w);
}

INSTANTIATE_TEST_SUITE_P(Rules, RenumberTest,
                         ::testing::Values(RenumberCase{"okresu", {"1", "2", "3"}, {"1", "2", "3"}, {"1 9 1", "2 5 2", "3 7 3"}, 3},
                                           RenumberCase{"roku", {"4", "5", "6"}, {"7", "8", "9"},
                                                        {"1 9 4", "2 7 6", "3 1 7", "4 2 8", "5 3 9"}, 2}));

TEST_F(DokumentyTest, RenumberingStopsAtApprovedOrLockedDocuments)
{
    // March's documents are approved in the fixture
    auto w = open();
    d.choose(w, "?RODZAJ_OPERACJI", 2);
    d.press(w, "?B_WYKONAJ");
    d.press(w, "?B_WYKONAJ");
    d.expectMessage("Czy chcesz wykonać", 1);
    d.expectMessage("W wybranym okresie lub w okresach późniejszych isnieją zatwierdzone dokumenty.");
    sql("update NAG_DOK set status = 1");
    const long march = long(one("select min(id_nag_dok) from NAG_DOK where data_okresu = ?", {qlonglong(okres(3))}).toLongLong());
    sql("insert into BLOKADY (rodzaj, id_rekordu, id_uzytkownika, host, hostprocess, czas) values ('NAG_DOK', ?, ?, 'inny', 1, '2015-03-01')",
        {qlonglong(march), qlonglong(adam + 1)});
    d.press(w, "?B_WYKONAJ");
    d.expectMessage("Czy chcesz wykonać", 1);
    d.expectMessage("Isnieją dokumenty zablokowane przez innego użytkownika.");
    d.settle(w);
    EXPECT_EQ(numery(3), (QStringList{"1", "2", "3"}));
    close(w);
}

TEST_F(DokumentyTest, TheGapsListFindsARemovedNumber)
{
    sql("delete from NAG_DOK where data_okresu = ? and nr_ewid_dok = 2", {qlonglong(okres(3))});
    auto w = open();
    d.choose(w, "?RODZAJ_OPERACJI", 3);
    d.press(w, "?B_WYKONAJ");
    EXPECT_FALSE(d.hidden(w, "?TAB7"));
    EXPECT_EQ(d.text(w, "?PROMPT_OKRESY"), "Wyszukaj w okresie obrotowym");
    EXPECT_EQ(d.value(w, "?QL:NAZWA2"), "Marzec");
    EXPECT_EQ(d.column(w, "?QL:NAZWA2").value(0), "Styczeń") << "no row for the whole year";
    d.press(w, "?B_WYKONAJ");
    EXPECT_EQ(d.column(w, "?LIST3", 1), (QStringList{"2"}));
    EXPECT_TRUE(d.disabled(w, "?B_WYKONAJ"));
    d.press(w, "?B_WSTECZ");
    d.choose(w, "?QL:NAZWA2", "Luty");
    d.press(w, "?B_WYKONAJ");
    EXPECT_TRUE(d.rows(w, "?LIST3").empty());
    close(w);
}

TEST_F(DokumentyTest, TheKeysLeadFromTheFirstPageToTheGapsListAndFTenRunsWykonaj)
{
    sql("delete from NAG_DOK where data_okresu = ? and nr_ewid_dok = 2", {qlonglong(okres(3))});
    auto w = open();
    EXPECT_NE(w->focus(), 0) << "the first page opens with a control focused";
    d.choose(w, "?RODZAJ_OPERACJI", 3);
    // F10 while the forward button reads "Dalej" does nothing, not even the frame's menu
    d.key(w, rt::Key::F10);
    EXPECT_TRUE(d.hidden(w, "?TAB7"));
    EXPECT_EQ(view.menuOpened(), 0);
    d.key(w, rt::Key::Right | rt::Key::Ctrl);
    EXPECT_FALSE(d.hidden(w, "?TAB7")) << "Ctrl+Right goes on from the first page";
    ASSERT_EQ(d.text(w, "?B_WYKONAJ"), "Wykonaj");
    d.key(w, rt::Key::F10);
    EXPECT_EQ(d.column(w, "?LIST3", 1), (QStringList{"2"})) << "F10 is Wykonaj on the gap page";
    EXPECT_EQ(view.menuOpened(), 0);
    close(w);
}

} // namespace
