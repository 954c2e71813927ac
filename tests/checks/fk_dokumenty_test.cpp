/*
 * Drives the FK_Dokumenty window through its three operations: checking documents by criteria,
 * renumbering them and listing gaps in their numbers. The tests damage the fixture's documents by
 * SQL, mostly before the window opens, then compare the lists on screen or the rows in the
 * database with what they expect. DokumentyTest holds the steps through the window. KryteriaTest
 * adds VAT register entries and mostly calls the procedure FK_DOKUMENTY_SPR directly, reading its
 * findings back from KOMUNIKAT, so that one criterion can be run at a time.
 */
#include "ledger_fixture.h"

#include "runtime/calllog.h"

namespace {

// Helpers for the tests that go through the window: sprawdz leaves it on the result page, while
// numery asks the database, so a renumbering is judged by what was stored and not by what the list
// shows.
class DokumentyTest : public LedgerTest {
protected:
    // Hides the base class's open, which takes the window's name; that one is reached from here
    // only by its qualified name.
    rt::WindowPtr open() { return LedgerTest::open("FK_Dokumenty"); }
    /** The check with only the given criteria on, over the chosen period row. */
    std::vector<rt::Row> sprawdz(const rt::WindowPtr &w, const QStringList &criteria, int periodRow = 1)
    {
        // The first press leaves the page of operations and the last one runs the check, so the
        // window must stand on its first page here. A caller with results on screen has to press
        // ?B_WSTECZ twice before calling again.
        d.choose(w, "?RODZAJ_OPERACJI", 1);
        d.press(w, "?B_WYKONAJ");
        // Each of the thirteen boxes is set, on or off, because the window brings some of them
        // back as they were last left.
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
        // Ordering by id keeps a document at the same position before and after a renumbering, so
        // two results can be compared place by place.
        for (const auto &r : sql("select nr_ewid_dok from NAG_DOK where id_firmy = ? and data_okresu = ? order by id_nag_dok",
                                 {qlonglong(alfa), qlonglong(okres(m))}).rows)
            out << r.value(0).toString();
        return out;
    }
};

TEST_F(DokumentyTest, EachFaultIsFoundUnderItsCriterion)
{
    // Four documents with one fault each: 4 has no lines, 5 is moved to an id_paczka of 99, 6 has
    // its posting date outside its period and 7 has sides of 1.01 and 1.00. The list is matched by
    // these record numbers further down.
    const long bezPozycji = dokument(2, 4, QDate(2015, 2, 9), 2, {});
    const long bezDziennika = dokument(2, 5, QDate(2015, 2, 10), 2, {{"131", "1.00", "201", "1.00"}});
    sql("update NAG_DOK set id_paczka = 99 where id_nag_dok = ?", {qlonglong(bezDziennika)});
    dokument(2, 6, QDate(2015, 3, 1), 2, {{"131", "1.00", "201", "1.00"}});   // posted in March, in February's period
    dokument(2, 7, QDate(2015, 2, 11), 2, {{"131", "1.01", "201", "1.00"}});

    auto w = open();
    EXPECT_EQ(w->geometry().width(), 330);
    // Document 7 stays out of this result, because its fault belongs to a criterion that is
    // switched off here; hence three findings from four faulty documents.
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
    // One step back gives the page of criteria, ?TAB4, and the narrow width again. The second step
    // reaches the choice of operation, where sprawdz has to begin.
    EXPECT_EQ(w->geometry().width(), 330);
    EXPECT_FALSE(d.hidden(w, "?TAB4"));
    d.press(w, "?B_WSTECZ");
    rows = sprawdz(w, {"?SPR_BILANSOWANIE"});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cells.value(0), "7");

    // the faulty document opens in the documents library's form
    d.press(w, "?B_DOKUMENT");
    auto form = d.waitWindow("UP_DOKUMENTY");
    // The four documents were inserted one after another, so the unbalanced one, the last, has the
    // id bezPozycji + 3. Inserting another document between them would break this sum.
    EXPECT_TRUE(rt::calllog::matching("VouchersLib UP_DOKUMENTY").value(0).contains(QString::number(bezPozycji + 3)));
    d.post(form, rt::Event::CloseWindow);
    d.waitClosed(form);
    close(w);
}

// All thirteen boxes are ticked and the check is run before the window closes, so a box found off
// after reopening is one whose tick was not carried over.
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
    // The five ids stand in the order of the loop above; reordering the loop changes the expected
    // list too.
    EXPECT_EQ(off, (QStringList{"?SPR_BRAK_DZIENNIKA", "?SPR_DATADOK_OKRESDOK", "?SPR_KW_NETTO_KW_VAT", "?SPR_GRUPAVAT_DATAKSIEG",
                                "?SPR_DATADOK_DATAROZ"}));
    EXPECT_EQ(on.size(), 8);
    // a second start only brings the window forward
    const int second = d.start("FK_Dokumenty");
    // Waiting for the second thread to end makes the count of windows below final.
    EXPECT_TRUE(d.waitThreadEnded(second));
    EXPECT_EQ(view.openWindows().size(), 1u);
    close(w);
}

TEST_F(DokumentyTest, RenumberingAClosedPeriodIsRefused)
{
    // Documents from March on are taken out of approval first, so that the closed period is the
    // only thing left to refuse the renumbering.
    sql("update NAG_DOK set status = 1 where data_okresu >= ?", {qlonglong(okres(3))});
    sql("update LATA_OBROTOWE set zamkniety_okres = ? where id_lata_obrot = ?", {qlonglong(okres(3)), qlonglong(rok)});
    auto w = open();
    d.choose(w, "?RODZAJ_OPERACJI", 2);
    d.press(w, "?B_WYKONAJ");
    EXPECT_EQ(d.expectMessage("Bieżący okres obrotowy jest zamknięty.").request.caption, "KV-Zordi: Informacja");
    d.settle(w);
    EXPECT_FALSE(d.hidden(w, "?TAB2"));
    close(w);

    // Changed while no window is open. With April as the working period, one past the closed
    // March, the same two steps reach the renumbering page instead of the message.
    DANE_DATA_OKRESU = okres(4);
    w = open();
    d.choose(w, "?RODZAJ_OPERACJI", 2);
    d.press(w, "?B_WYKONAJ");
    EXPECT_FALSE(d.hidden(w, "?TAB5"));
    EXPECT_EQ(d.text(w, "?TXT_NAZWA"), "Przenumeruj w obrębie typu dokumentu");
    EXPECT_EQ(d.column(w, "?PT:SYMBOL"), (QStringList{"<wszystkie>", "FV", "PK"}));
    close(w);
}

// One row for each value of option 230. The numbers in march and april follow the ids of the
// documents, as numery returns them. An entry of listed is one row's cells joined by spaces, so "1
// 9 4" is the first row, a document that was 9 and is now 4.
struct RenumberCase {
    const char *rule;                 // option 230
    QStringList march, april;         // record numbers afterwards
    QStringList listed;               // the list: was and is
    size_t inMarch;                   // of them in the working period
};

// Takes its helpers from DokumentyTest and the rule from the parameter; googletest builds a new
// fixture for each rule, so one renumbering does not feed the next.
class RenumberTest : public DokumentyTest, public ::testing::WithParamInterface<RenumberCase> {};

TEST_P(RenumberTest, NumbersRunByTheRule)
{
    const RenumberCase c = GetParam();
    opcja(230, c.rule);
    // Approved documents in the period or after it would stop the renumbering, so they are all set
    // back to status 1.
    sql("update NAG_DOK set status = 1 where data_okresu >= ?", {qlonglong(okres(3))});
    // March's documents out of order: numbered 9, 5, 7, posted on the 4th, 5th, 6th
    const QStringList marzec = numery(3);
    int i = 0;
    // Each update looks for an old number, 1, 2 or 3, and changes one document. The new numbers
    // must not equal an old one still to be replaced, or a later update would match two rows.
    for (int nr : {9, 5, 7})
        sql("update NAG_DOK set nr_ewid_dok = ? where data_okresu = ? and nr_ewid_dok = ?", {nr, qlonglong(okres(3)), marzec[i++].toInt()});
    auto w = open();
    d.choose(w, "?RODZAJ_OPERACJI", 2);
    d.press(w, "?B_WYKONAJ");
    // One button serves both steps: the press above only led to this page, and the caption
    // "Wykonaj" tells that the next press does the work.
    EXPECT_EQ(d.text(w, "?B_WYKONAJ"), "Wykonaj");
    d.press(w, "?B_WYKONAJ");
    d.expectMessage("Czy chcesz wykonać operację przenumerowania dokumentów ?", 1);
    d.expectMessage("Przenumerowanie dokumentów zostało wykonane.");
    d.settle(w);
    EXPECT_FALSE(d.hidden(w, "?TAB6"));
    // The posting dates rise with the ids, so the new numbers have to rise in id order as well,
    // whatever the old 9, 5, 7 said.
    EXPECT_EQ(numery(3), c.march);
    EXPECT_EQ(numery(4), c.april);
    QStringList listed;
    for (const auto &r : d.rows(w, "?LIST2"))
        listed << r.cells.join(' ');
    EXPECT_EQ(listed, c.listed);
    // only the working period's documents
    d.check(w, "?TYLKO_BIEZACY_OKRES", true);
    // The box narrows the list already on screen; nothing is run again between the two readings.
    EXPECT_EQ(d.rows(w, "?LIST2").size(), c.inMarch);
    close(w);
}

// Under "okresu" each month begins again at 1, so April keeps 1, 2, 3 and only March's three
// changes are listed. Under "roku" the count runs on: March gets 4, 5, 6 and April 7, 8, 9. The
// March document that was 5 becomes 5 again and is not listed, which leaves five rows, two of them
// in March.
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
    // The refusal comes after the question has been answered with yes, and the window stays on its
    // page, so the next attempt below needs a single press.
    d.expectMessage("W wybranym okresie lub w okresach późniejszych isnieją zatwierdzone dokumenty.");
    // With the approvals gone everywhere, the lock inserted next is the only obstacle left.
    sql("update NAG_DOK set status = 1");
    const long march = long(one("select min(id_nag_dok) from NAG_DOK where data_okresu = ?", {qlonglong(okres(3))}).toLongLong());
    // The user id adam + 1 makes this somebody else's lock. It covers one document of March, and
    // that is enough to stop the whole operation.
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
    // Taking 2 out of 1, 2, 3 leaves a hole between two numbers that still exist.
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
    // A finished search cannot be run again from its result page. ?B_WSTECZ has to come first,
    // after which another period can be chosen; February has its numbers complete and gives an
    // empty list.
    EXPECT_TRUE(d.disabled(w, "?B_WYKONAJ"));
    d.press(w, "?B_WSTECZ");
    d.choose(w, "?QL:NAZWA2", "Luty");
    d.press(w, "?B_WYKONAJ");
    EXPECT_TRUE(d.rows(w, "?LIST3").empty());
    close(w);
}

// The six criteria that look at the VAT register and the cost circle, on
// documents of May: a sale and a purchase whose VAT is posted on the input
// (221) and output (222) VAT accounts, the purchase's cost by type (403)
// booked again on 501 against 490. The ledger's own documents hold neither
// VAT nor paired costs, so the book starts clean.
class KryteriaTest : public DokumentyTest {
protected:
    void SetUp() override
    {
        DokumentyTest::SetUp();
        // Options 195 and 196 name the accounts for input and output VAT that argument 8 compares
        // with the register. An analytic account such as 221-1 counts under 221, as the clean book
        // below shows.
        opcja(195, "221");
        opcja(196, "222");
        // The two groups differ by the flag od_01_05_2004: 0 belongs to postings before that day
        // and 1 to postings from it on.
        sql("insert into VAT_GRUPY (id_grupy_vat, nazwa, od_01_05_2004) values (1, 'sprzedaż do 30-04-2004', 0), "
            "(2, 'dostawa towarów i świadczenie usług w kraju', 1)");
        sql("insert into KONTA_KREGU_KOSZTOW (id_firmy, id_lata_obrot, nr_konta, nr_konta_wn, nr_konta_ma) values (?, ?, '403', '501', '490')",
            {qlonglong(alfa), qlonglong(rok)});
    }

    // One entry of the VAT register, whose defaults make a correct sale in May: 100.00 + 23.00 =
    // 123.00. A test names only the fields it wants different, by designated initializers, and
    // these must follow the order of declaration, so moving a member here breaks such calls.
    struct Wpis {
        const char *typ = "S";
        const char *netto = "100.00", *vat = "23.00", *brutto = "123.00";
        int stawka = 1;     // 23%
        int grupa = 2;
        int miesiacVat = 5;
    };
    void rejestr(long dok, const Wpis &w)
    {
        // The amounts are made from text into decimals, so that the cases that differ by one grosz
        // are exact.
        const auto dec = [](const char *t) { return QVariant::fromValue(db::Decimal::fromString(QString::fromLatin1(t))); };
        // A miesiacVat of 0 is stored as a period of 0, which stands for an entry without a VAT
        // month; other values are turned into a period by okres.
        sql("insert into REJESTR_VAT (id_nag_dok, typ_rejestru, data_okresu_vat, id_stawki, id_grupy_vat, netto, vat, brutto) "
            "values (?, ?, ?, ?, ?, ?, ?, ?)",
            {qlonglong(dok), QString::fromLatin1(w.typ), qlonglong(w.miesiacVat ? okres(w.miesiacVat) : 0), w.stawka, w.grupa,
             dec(w.netto), dec(w.vat), dec(w.brutto)});
    }
    // The default lines balance, 123.00 on 201 against 100.00 on 700 and 23.00 on 222, and agree
    // with the defaults of Wpis. No register entry is made here; the caller passes the returned id
    // to rejestr.
    long sprzedaz(int nr, const std::vector<Linia> &linie = {{"201", "123.00", "700", "100.00"}, {"", "", "222", "23.00"}})
    {
        return dokument(5, nr, QDate(2015, 5, 6), 2, linie);
    }
    // Balances as well: 100.00 on 403 and 23.00 on 221 against 123.00 on 202, then 100.00 on both
    // sides for the settlement of the cost. The register entry for it needs typ "Z", which is not
    // the default.
    long zakup(int nr, const std::vector<Linia> &linie = {{"403", "100.00", "202", "123.00"}, {"221", "23.00", "", ""},
                                                           {"501", "100.00", "490", "100.00"}})
    {
        return dokument(5, nr, QDate(2015, 5, 7), 2, linie);
    }

    /** FK_DOKUMENTY_SPR run with the given criteria (by argument number) over
     *  a period (0 = the year): "record number: description" per finding. */
    QStringList znalezione(std::initializer_list<int> argumenty, long okresKod, long lata = 0)
    {
        // A lata of 0 means the fixture's own year; a test on another year has to pass its id.
        db::Params p = {qlonglong(kUzytkownik), qlonglong(alfa), qlonglong(lata ? lata : rok), qlonglong(okresKod)};
        // The arguments 5 to 17 are thirteen flags which, after the four values above, fill the
        // seventeen placeholders of the call. A number outside that range in argumenty is ignored
        // without a word.
        for (int a = 5; a <= 17; ++a)
            p << (std::find(argumenty.begin(), argumenty.end(), a) != argumenty.end() ? 1 : 0);
        EXPECT_EQ(call("CALL FK_DOKUMENTY_SPR(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", p), 0);
        QStringList out;
        // Record numbers are stored as text, so they are cast to sort 10 after 2. The tests expect
        // an empty result right after a full one, which holds only if each run replaces the user's
        // earlier findings.
        for (const auto &r : sql("select tekst1, tekst7 from KOMUNIKAT where id_uzytkownika = ? and kontekst = 'FK_DOK' "
                                 "order by cast(tekst1 as integer), tekst7",
                                 {qlonglong(kUzytkownik)}).rows)
            out << r.value(0).toString() + ": " + r.value(1).toString();
        return out;
    }

    static constexpr long kUzytkownik = 77;
    // Argument numbers of the procedure: 8 compares VAT postings with the register, 9 follows the
    // cost circle, 12 the VAT month, 13 net + VAT against gross, 14 the VAT group and 17 the VAT
    // against its rate.
    static constexpr std::initializer_list<int> kSzesc = {8, 9, 12, 13, 14, 17};
};

// Guards against findings where nothing is wrong. In document 12 a net of 0.50 at 23% gives 0.115,
// so 0.12 has to pass as the rounded VAT, and its accounts 403-2, 221-1 and 501-2 have to count as
// 403, 221 and 501.
TEST_F(KryteriaTest, ACleanBookComesOutClean)
{
    rejestr(sprzedaz(10), {});
    rejestr(zakup(11), {.typ = "Z"});
    // an analytic VAT account, and a small net amount whose VAT rounds up
    rejestr(zakup(12, {{"403-2", "0.50", "202", "0.62"}, {"221-1", "0.12", "", ""}, {"501-2", "0.50", "490", "0.50"}}),
            {.typ = "Z", .netto = "0.50", .vat = "0.12", .brutto = "0.62"});
    // two entries of one document at two rates
    const long dwie = sprzedaz(13, {{"201", "131.00", "700", "108.00"}, {"", "", "222", "23.00"}});
    rejestr(dwie, {});
    // Together with the entry before it this makes 108.00 net, 23.00 VAT and 131.00 gross, the
    // totals of the document's lines; neither entry matches them alone.
    rejestr(dwie, {.netto = "8.00", .vat = "0.00", .brutto = "8.00", .stawka = 5});
    EXPECT_EQ(znalezione(kSzesc, 0), QStringList());
    EXPECT_EQ(znalezione(kSzesc, okres(5)), QStringList());
}

TEST_F(KryteriaTest, EachFaultIsFoundUnderItsCriterion)
{
    // The fault is a function and not plain data, because a case may change an option as well as
    // add a document.
    struct Case {
        const char *what;
        int argument;
        std::function<void()> fault;
        const char *found;
    };
    // The faulty document has the number 20 in each case, beside a correct one numbered 10, so a
    // finding must begin with "20: ".
    const std::vector<Case> cases = {
        {"output VAT posted without a register entry", 8, [this] { sprzedaz(20); },
         "20: Zapisy na kontach VAT niezgodne z rejestrem VAT"},
        {"a register entry whose VAT is not posted", 8,
         [this] {
             rejestr(zakup(20, {{"403", "123.00", "202", "123.00"}, {"501", "123.00", "490", "123.00"}}), {.typ = "Z"});
         },
         "20: Zapisy na kontach VAT niezgodne z rejestrem VAT"},
        {"input VAT posted a grosz short", 8,
         [this] {
             // The missing grosz is moved to the cost, 100.01 + 22.99 = 123.00, and 501 and 490
             // carry 100.01 too. The document balances and its cost is settled, so only the VAT
             // comparison can object.
             rejestr(zakup(20, {{"403", "100.01", "202", "123.00"}, {"221", "22.99", "", ""}, {"501", "100.01", "490", "100.01"}}),
                       {.typ = "Z"});
         },
         "20: Zapisy na kontach VAT niezgodne z rejestrem VAT"},
        {"no input VAT account named", 8,
         [this] {
             // The loop below sets this option again before each case, so the deletion does not
             // reach the next one.
             sql("delete from OPCJE_SYSTEMOWE where id_opcje = 195");
             rejestr(zakup(20), {.typ = "Z"});
         },
         "20: Brak konta VAT naliczonego w parametrach firmy"},
        {"a cost by type not booked again", 9,
         [this] { rejestr(zakup(20, {{"403", "100.00", "202", "123.00"}, {"221", "23.00", "", ""}}), {.typ = "Z"}); },
         "20: Koszty zespołu 4 nie przeksięgowane na konta kręgu kosztów"},
        {"the settlement of costs credited short", 9,
         [this] {
             // Account 490 gets 90.00 and the other 10.00 goes to 202, so the document still
             // balances at 223.00 a side and 501 is debited in full. Only the credit of the
             // settlement is short.
             rejestr(zakup(20, {{"403-1", "100.00", "202", "123.00"}, {"221", "23.00", "", ""}, {"501", "100.00", "490", "90.00"},
                                    {"", "", "202", "10.00"}}),
                       {.typ = "Z"});
         },
         "20: Koszty zespołu 4 nie przeksięgowane na konta kręgu kosztów"},
        {"a VAT month after the document's period", 12, [this] { rejestr(sprzedaz(20), {.miesiacVat = 6}); },
         "20: Okres VAT niezgodny z okresem obrotowym"},
        {"an entry without a VAT month", 12, [this] { rejestr(sprzedaz(20), {.miesiacVat = 0}); },
         "20: Okres VAT niezgodny z okresem obrotowym"},
        {"net + VAT a grosz off the gross amount", 13, [this] { rejestr(sprzedaz(20), {.brutto = "123.01"}); },
         "20: Kwota netto + VAT różna od kwoty brutto w rejestrze VAT"},
        {"a group of the earlier VAT law in 2015", 14, [this] { rejestr(sprzedaz(20), {.grupa = 1}); },
         "20: Grupa VAT niezgodna z datą księgowania (01-05-2004)"},
        {"VAT of 22% at the rate of 23%", 17,
         [this] {
             // The postings and the gross amount follow the VAT of 22.00, so nothing but the rate
             // itself disagrees.
             rejestr(sprzedaz(20, {{"201", "122.00", "700", "100.00"}, {"", "", "222", "22.00"}}), {.vat = "22.00", .brutto = "122.00"});
         },
         "20: Kwota VAT niezgodna ze stawką VAT w rejestrze VAT"},
        {"VAT of half a grosz rounded down", 17,
         [this] {
             // 23% of 0.50 is 0.115, which has to round to 0.12. The 0.11 here agrees with the
             // posting and with the gross amount, so the rate check alone can find it.
             rejestr(sprzedaz(20, {{"201", "0.61", "700", "0.50"}, {"", "", "222", "0.11"}}),
                       {.netto = "0.50", .vat = "0.11", .brutto = "0.61"});
         },
         "20: Kwota VAT niezgodna ze stawką VAT w rejestrze VAT"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty May, because the numbers 10 and 20 are used again. Lines
        // are deleted before their headers, since the subselect finds them through NAG_DOK.
        sql("delete from REJESTR_VAT");
        sql("delete from POZ_DOK where id_nag_dok in (select id_nag_dok from NAG_DOK where data_okresu = ?)", {qlonglong(okres(5))});
        sql("delete from NAG_DOK where data_okresu = ?", {qlonglong(okres(5))});
        opcja(195, "221");
        // A correct sale stands beside the fault, so a check that reported too much would show
        // number 10 as well.
        rejestr(sprzedaz(10), {});
        c.fault();
        EXPECT_EQ(znalezione({c.argument}, okres(5)), QStringList{QString::fromUtf8(c.found)});
        EXPECT_EQ(znalezione({c.argument}, okres(4)), QStringList()) << "another period is not looked at";
        // each fault is one criterion's alone
        for (int a : kSzesc)
            if (a != c.argument) {
                EXPECT_EQ(znalezione({a}, okres(5)), QStringList()) << a;
            }
    }
}

TEST_F(KryteriaTest, TheVatGroupFollowsTheLawInForceOnThePostingDay)
{
    const long rok2004 = year(alfa, "2004", QDate(2004, 1, 1), QDate(2004, 12, 31));
    const auto sprzedaz2004 = [&](int nr, QDate posted, int grupa) {
        // Only a header and a register entry are written, without lines: the test runs argument 14
        // alone, which compares the posting date with the group.
        sql("insert into NAG_DOK (id_firmy, id_lata_obrot, nr_ewid_dok, data_biezaca, data_okresu, status, id_paczka) values (?, ?, ?, ?, ?, 2, 1)",
            {qlonglong(alfa), qlonglong(rok2004), nr, qlonglong(coredata::toDayNumber(posted)),
             qlonglong(coredata::toDayNumber(QDate(posted.year(), posted.month(), 2)))});
        // The highest id is that of the header inserted just above. The entry has no VAT month,
        // which is another criterion's concern and not asked for here.
        rejestr(long(one("select max(id_nag_dok) from NAG_DOK").toLongLong()), {.grupa = grupa, .miesiacVat = 0});
    };
    // Group 1 fits 30 April and group 2 fits 1 May. Documents 2 and 3 have them crossed over the
    // boundary, so these two are the findings.
    sprzedaz2004(1, QDate(2004, 4, 30), 1);
    sprzedaz2004(2, QDate(2004, 4, 30), 2);
    sprzedaz2004(3, QDate(2004, 5, 1), 1);
    sprzedaz2004(4, QDate(2004, 5, 1), 2);
    EXPECT_EQ(znalezione({14}, 0, rok2004), (QStringList{"2: Grupa VAT niezgodna z datą księgowania (01-05-2004)",
                                                         "3: Grupa VAT niezgodna z datą księgowania (01-05-2004)"}));
}

TEST_F(KryteriaTest, ADeletedCompanyTakesItsRegisterEntriesAlong)
{
    rejestr(sprzedaz(10), {});
    const long beta = company("Beta");
    const long rokBeta = year(beta, "2015", QDate(2015, 1, 1), QDate(2015, 12, 31));
    rejestr(dokument(5, 1, QDate(2015, 5, 6), 2, {{"201", "123.00", "700", "100.00"}}, beta, rokBeta), {});
    EXPECT_EQ(call("CALL QBV_KartotekaZapisSkasuj(?, ?, ?)", {QStringLiteral("firma"), qlonglong(alfa), qlonglong(kUzytkownik)}), 0);
    // The joined count shows that Beta's entry still has its document. It would not see entries
    // left behind without one, so the plain count below has to give the same 1.
    EXPECT_EQ(one("select count(*) from REJESTR_VAT r join NAG_DOK n on n.id_nag_dok = r.id_nag_dok where n.id_firmy = ?",
                  {qlonglong(beta)}).toInt(), 1);
    EXPECT_EQ(one("select count(*) from REJESTR_VAT").toInt(), 1) << "no entry outlives its document";
}

TEST_F(KryteriaTest, TheWindowListsTheFindingWithItsDocument)
{
    // 100.00 + 23.00 against a gross of 124.00 breaks the sum alone; the VAT still agrees with its
    // rate and with the postings.
    rejestr(sprzedaz(10), {.brutto = "124.00"});
    auto w = open();
    d.choose(w, "?RODZAJ_OPERACJI", 1);
    d.press(w, "?B_WYKONAJ");
    // These seven are switched off and the next six on, so the row found can only come from a
    // criterion on the register or the cost circle.
    for (const char *id : {"?SPR_BRAK_POZYCJI", "?SPR_BILANSOWANIE", "?SPR_BRAK_KONTA_KWOTY", "?SPR_BRAK_DZIENNIKA", "?SPR_DATAKSIEG_OKRESDOK",
                           "?SPR_DATADOK_OKRESDOK", "?SPR_DATADOK_DATAROZ"})
        d.check(w, id, false);
    for (const char *id : {"?SPR_VAT_DOK", "?SPR_KRAG_KOSZTOW", "?SPR_OKRESVAT_OKRESDOK", "?SPR_KW_NETTO_VAT_BRUTTO", "?SPR_KW_NETTO_KW_VAT",
                           "?SPR_GRUPAVAT_DATAKSIEG"})
        d.check(w, id, true);
    d.choose(w, "?QL:NAZWA", 1);
    d.press(w, "?B_WYKONAJ");
    const auto rows = d.rows(w, "?LIST1");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cells, (QStringList{"10", "06-05-2015", "5-2015", "FV/10/5", "06-05-2015",
                                          "Kwota netto + VAT różna od kwoty brutto w rejestrze VAT"}));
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
    // Unlike F10, this key stands for the forward step itself, whatever the button's caption is.
    d.key(w, rt::Key::Right | rt::Key::Ctrl);
    EXPECT_FALSE(d.hidden(w, "?TAB7")) << "Ctrl+Right goes on from the first page";
    ASSERT_EQ(d.text(w, "?B_WYKONAJ"), "Wykonaj");
    d.key(w, rt::Key::F10);
    EXPECT_EQ(d.column(w, "?LIST3", 1), (QStringList{"2"})) << "F10 is Wykonaj on the gap page";
    EXPECT_EQ(view.menuOpened(), 0);
    close(w);
}

} // namespace

// Reads the window's declaration instead of pressing keys: a button that has a key and sits on a
// ?TAB page needs a control whose belongsTo names it and whose text is not empty. Buttons outside
// those pages are passed over. The ids are gathered first, so that a failure names all of them
// together.
TEST_F(DokumentyTest, EveryButtonWithAKeyNamesItAboveItself)
{
    auto w = open();
    QStringList missing;
    const auto &controls = w->decl().controls;
    for (const rt::ControlDecl &button : controls) {
        if (button.type != rt::Ctl::Button || button.key == 0 || button.parent.isEmpty() || !button.parent.startsWith(QLatin1String("?TAB")))
            continue;
        const auto hint = std::find_if(controls.begin(), controls.end(), [&](const rt::ControlDecl &c) { return c.belongsTo == button.id; });
        if (hint == controls.end() || hint->text.isEmpty())
            missing << button.id;
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
    // The loop above accepts any text as a hint, so the wording itself is checked on three
    // buttons.
    struct Case { const char *button; const char *hint; } cases[] = {
        {"?B_DOKUMENT", "Ctrl+D"}, {"?B_POPRZEDNI", "Ctrl+P"}, {"?B_DRUKUJ", "F3"}};
    for (const auto &c : cases) {
        const auto hint = std::find_if(controls.begin(), controls.end(),
                                       [&](const rt::ControlDecl &k) { return k.belongsTo == QLatin1String(c.button); });
        // This has to end the test on failure, because the next line dereferences the iterator.
        ASSERT_NE(hint, controls.end()) << c.button;
        EXPECT_EQ(hint->text, QString::fromUtf8(c.hint)) << c.button;
    }
    close(w);
}
