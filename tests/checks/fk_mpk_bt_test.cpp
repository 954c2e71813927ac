/*
 * Runs the windows FK_MPK and FK_BT over the tables MPK_DANE and BT_DANE: three checks that list
 * faulty records and two repairs that delete them. SetUp builds a ledger without faults, and the
 * tests then damage it through mpk, bt or plain SQL. The steps through the window are in sprawdz,
 * ponownie and napraw; rekordy takes a picture of a table, so that a repair is judged by comparing
 * the picture before with the one after. Records on unflagged accounts can be deleted only after
 * their check has run in the same window, and napraw keeps that order.
 */
#include "ledger_fixture.h"
#include "przerwij.h"

#include "support/golden.h"

#include "runtime/events.h"

#include <QDir>

// The cost-centre and budget-classification checks on a small ledger of
// their own: two documents whose lines on account 402 (flagged for both) are
// allocated in full, and a document of another company that is never looked
// at. Each test puts in the fault it looks for.

namespace {

using Linie = std::vector<std::string>;

// Shared by the tests of both windows, which differ in how they compare: cost-centre records are
// added up for each side of a line, while budget records are held against the line one by one.
class MpkBtTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        // The base fixture's documents go, lines before headers, so that the findings come from
        // the documents made below and can be counted exactly.
        sql("delete from POZ_DOK");
        sql("delete from NAG_DOK");
        // Account 131 has one flag as 0 and the other as null, so the cost-centre window meets the
        // one form of "not flagged" and the budget window the other.
        sql("insert into KONTA_SYNT (id_firmy, id_lata_obrot, nr_konta_syn, czy_mpk, czy_budzet) values (?, ?, '402', 1, 1), (?, ?, '131', 0, null)",
            {qlonglong(alfa), qlonglong(rok), qlonglong(alfa), qlonglong(rok)});
        // 201 has no row of its own: it counts as unflagged
        const long d1 = dokument(1, 1, QDate(2015, 1, 5), 2, {{"402-1", "100.00", "201-3", "100.00"}});
        d1p1 = pozycja(d1, 1);
        // Two records of different amounts, 60.00 + 40.00, make up the debit of 100.00. Were the
        // amounts equal, the removal of copies would see one of them as a duplicate.
        mpk(d1p1, "WN", "60.00");
        mpk(d1p1, "WN", "40.00");
        bt(d1p1, "WN", "KL-1", "100.00");
        const long d2 = dokument(2, 2, QDate(2015, 2, 3), 2, {{"131", "250.00", "402-2", "250.00"}, {"402-1", "0", "201-3", "0"}});
        d2p1 = pozycja(d2, 1);
        d2p2 = pozycja(d2, 2);
        mpk(d2p1, "MA", "250.00");
        bt(d2p1, "MA", "KL-2", "250.00");
        // another company's faults are not this year's
        const long beta = company("Beta");
        const long rokBeta = year(beta, "2015", QDate(2015, 1, 1), QDate(2015, 12, 31));
        sql("insert into KONTA_SYNT (id_firmy, id_lata_obrot, nr_konta_syn, czy_mpk, czy_budzet) values (?, ?, '402', 1, 1)",
            {qlonglong(beta), qlonglong(rokBeta)});
        const long obcy = pozycja(dokument(1, 1, QDate(2015, 1, 7), 2, {{"402", "5.00", "201", "5.00"}}, beta, rokBeta), 1);
        // Beta's line is wrong in several ways: records on the unflagged 201, no cost centre for
        // the debit of 402, and two identical budget records. A check or repair that forgot the
        // company would list or delete them.
        mpk(obcy, "MA", "5.00");
        bt(obcy, "MA", "KL-9", "1.00");
        bt(obcy, "MA", "KL-9", "1.00");
    }

    // Turns a header's id and a line number, counted from 1, into the line's own id, which the
    // cost-centre and budget records refer to.
    long pozycja(long nag, int nr)
    {
        return long(one("select id_poz_dok from POZ_DOK where id_nag_dok = ? and nr_poz_dok = ?", {qlonglong(nag), nr}).toLongLong());
    }
    // The side is "WN" for the debit or "MA" for the credit, and the record counts against the
    // account and amount on that side of the line.
    void mpk(long poz, const char *strona, const char *kwota, const char *centrum = "")
    {
        sql("insert into MPK_DANE (id_poz_dok, strona, mpk, kwota) values (?, ?, ?, ?)",
            {qlonglong(poz), QString::fromLatin1(strona), QString::fromUtf8(centrum),
             QVariant::fromValue(db::Decimal::fromString(QString::fromLatin1(kwota)))});
    }
    // The classification comes before the amount here, while mpk takes the amount first. Both are
    // plain text, so the compiler does not notice when they are swapped.
    void bt(long poz, const char *strona, const char *klasyfikacja, const char *kwota)
    {
        sql("insert into BT_DANE (id_poz_dok, strona, bt_klasyfikacja, kwota) values (?, ?, ?, ?)",
            {qlonglong(poz), QString::fromLatin1(strona), QString::fromUtf8(klasyfikacja),
             QVariant::fromValue(db::Decimal::fromString(QString::fromLatin1(kwota)))});
    }
    QStringList rekordy(const char *tabela)
    {
        QStringList out;
        // The two tables have the same shape except for the third column, which names the cost
        // centre or the classification.
        const QString kolumny = QString::fromLatin1(tabela) == QLatin1String("BT_DANE") ? "id_poz_dok, strona, bt_klasyfikacja, kwota"
                                                                                     : "id_poz_dok, strona, mpk, kwota";
        // The record's own id is left out, so two copies look alike here, and a test that cares
        // which of them stays must ask for the id. There is no filter by company either, so an
        // unchanged result also covers Beta's records.
        for (const auto &r : sql(QStringLiteral("select %1 from %2 order by 1, 2, 3, 4").arg(kolumny, QString::fromLatin1(tabela))).rows)
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                            db::Decimal::fromVariant(r.value(3)).toString())
                       .simplified();
        return out;
    }

    /** The check with the given boxes ticked; the rows of the result list. */
    std::vector<rt::Row> sprawdz(const rt::WindowPtr &w, std::initializer_list<int> kontrole)
    {
        // Has to start on page 1, where the operation is chosen, and ends on the result page,
        // ?TAB3.
        d.choose(w, "?RODZAJ_OPERACJI", 1);
        int n = 0;
        // The numbers in kontrole follow the order of these ids: 1 for missing records, 2 for
        // amounts that disagree, 3 for records on unflagged accounts. A box whose number is not
        // given is unticked, whatever state the window brought back.
        for (const char *id : {"?SPR_BRAK_ZAPISU", "?SPR_NIEZGODNOSC_KWOTY", "?SPR_NIEEMPEKOWE"}) {
            ++n;
            d.check(w, id, std::find(kontrole.begin(), kontrole.end(), n) != kontrole.end());
        }
        d.press(w, "?B_WYKONAJ");
        d.settle(w);
        EXPECT_FALSE(d.hidden(w, "?TAB3"));
        return d.rows(w, "?LIST1");
    }
    /** Back to page 1 and the check again. */
    std::vector<rt::Row> ponownie(const rt::WindowPtr &w, std::initializer_list<int> kontrole)
    {
        d.press(w, "?B_WSTECZ");
        return sprawdz(w, kontrole);
    }
    /** The repairs ticked, run with "&Tak" to each question asked; the deletion
     *  of records on unflagged accounts after its check, as the window asks. */
    void napraw(const rt::WindowPtr &w, bool nieoznaczone, bool zdublowane)
    {
        // Without a run of check 3 the window answers this repair with a notice instead of a
        // question, so the check comes first, followed by the step back to page 1. The removal of
        // copies has no such condition.
        if (nieoznaczone) {
            sprawdz(w, {3});
            d.press(w, "?B_WSTECZ");
        }
        d.choose(w, "?RODZAJ_OPERACJI", 2);
        d.check(w, "?NPR_USUN_NIEEMPEKOWE", nieoznaczone);
        d.check(w, "?NPR_USUN_ZDUBLOWANE", zdublowane);
        EXPECT_EQ(d.text(w, "?B_WYKONAJ"), "Wykonaj");
        // Returns with the first question still open; the calling test answers it, which lets it
        // say yes, say no or interrupt the work.
        d.press(w, "?B_WYKONAJ");
    }
    /** The rows as "cell|cell|..." texts. */
    static std::vector<std::string> tekst(const std::vector<rt::Row> &rows)
    {
        std::vector<std::string> out;
        for (const rt::Row &r : rows)
            out.push_back(r.cells.join('|').toStdString());
        return out;
    }

    // Set by SetUp. Line d1p1 debits 402-1 and credits 201-3 with 100.00, d2p1 debits 131 and
    // credits 402-2 with 250.00, and d2p2 has 402-1 and 201-3 with amounts of 0. A record put on
    // the 201-3 or 131 side therefore lies on an unflagged account.
    long d1p1 = 0, d2p1 = 0, d2p2 = 0;
};

TEST_F(MpkBtTest, ACleanLedgerShowsAnEmptyResultPage)
{
    for (const char *procedure : {"FK_MPK", "FK_BT"}) {
        SCOPED_TRACE(procedure);
        auto w = open(procedure);
        EXPECT_EQ(w->geometry().width(), 330);
        EXPECT_TRUE(d.disabled(w, "?B_WSTECZ"));
        EXPECT_TRUE(sprawdz(w, {1, 2, 3}).empty());
        EXPECT_EQ(d.value(w, "?STR_LICZBA_12"), "Liczba znalezionych zapisów: 0");
        // The width belongs to the page, 450 with the result list and 330 without it, and an empty
        // list gets the wide page as well.
        EXPECT_EQ(w->geometry().width(), 450);
        // On the result page nothing is left to run; going back enables the button again.
        EXPECT_TRUE(d.disabled(w, "?B_WYKONAJ"));
        EXPECT_EQ(d.column(w, "?S:NAZWA"),
                  (QStringList{"Nr ewidencyjny", "Data księgowania", "Konto", "Kwota", "Opis błędu"}));
        d.press(w, "?B_WSTECZ");
        EXPECT_EQ(w->geometry().width(), 330);
        EXPECT_FALSE(d.disabled(w, "?B_WYKONAJ"));
        EXPECT_EQ(d.text(w, "?B_WYKONAJ"), "Dalej");
        EXPECT_FALSE(d.hidden(w, "?TAB2"));
        close(w);
    }
}

TEST_F(MpkBtTest, CostCentreChecksFindEachFaultOnItsSide)
{
    auto w = open("FK_MPK");
    EXPECT_EQ(w->title(), "Funkcje kontrolne\\MPK");

    // check 1: the side without records; a flagged side of 0 needs none
    sql("delete from MPK_DANE where id_poz_dok = ?", {qlonglong(d1p1)});
    // The cells are record number, posting date, line number, account, side, amount and
    // description. The credit of the same line is not listed, because 201-3 carries no flag.
    EXPECT_EQ(tekst(sprawdz(w, {1, 2, 3})),
              (Linie{"1|05-01-2015|             1|402-1|Dt|        100,00|Brak zapisów MPK dla pozycji"}));
    // Once the zero line gets a debit of 100 on 402-1 it needs records like any other, and so the
    // second row appears.
    sql("update POZ_DOK set kwota_wn = 100 where id_poz_dok = ?", {qlonglong(d2p2)});
    EXPECT_EQ(tekst(ponownie(w, {1})),
              (Linie{"1|05-01-2015|             1|402-1|Dt|        100,00|Brak zapisów MPK dla pozycji",
                           "2|03-02-2015|             2|402-1|Dt|        100,00|Brak zapisów MPK dla pozycji"}));

    // check 2: records that do not add up, by a grosz, on both sides of a line
    sql("update POZ_DOK set kwota_wn = 0 where id_poz_dok = ?", {qlonglong(d2p2)});
    // 60.00 + 39.99 = 99.99 against a debit of 100.00.
    mpk(d1p1, "WN", "60.00");
    mpk(d1p1, "WN", "39.99");
    // Each side is wrong by 1.00, but in opposite directions: -69.00 and -71.00 add up to the same
    // -140.00 as the line's two sides. A check that added both sides together would miss this
    // line.
    const long d3 = pozycja(dokument(3, 3, QDate(2015, 3, 9), 2, {{"402-1", "-70.00", "402-2", "-70.00"}}), 1);
    mpk(d3, "WN", "-69.00");
    mpk(d3, "MA", "-71.00");
    EXPECT_EQ(tekst(ponownie(w, {1, 2, 3})),
              (Linie{"1|05-01-2015|             1|402-1|Dt|        100,00|Niezgodność kwoty",
                           "3|09-03-2015|             1|402-1|Dt|        -70,00|Niezgodność kwoty",
                           "3|09-03-2015|             1|402-2|Ct|        -70,00|Niezgodność kwoty"}));
    EXPECT_EQ(d.value(w, "?STR_LICZBA_12"), "Liczba znalezionych zapisów: 3");
    EXPECT_TRUE(ponownie(w, {1}).empty()) << "check 1 leaves sides that have records";

    // check 3: records of an account without a flag, or without a row in the chart
    sql("delete from POZ_DOK where id_poz_dok = ?", {qlonglong(d3)});
    // Removing 39.99 leaves 60.00 against 100.00, so the first document is still listed for its
    // amount in the next result.
    sql("delete from MPK_DANE where id_poz_dok = ? or kwota = 39.99", {qlonglong(d3)});
    mpk(d1p1, "MA", "100.00");
    mpk(d2p1, "WN", "250.00");
    EXPECT_EQ(tekst(ponownie(w, {1, 2, 3})),
              (Linie{"1|05-01-2015|             1|402-1|Dt|        100,00|Niezgodność kwoty",
                           "1|05-01-2015|             1|201-3|Ct|        100,00|Zapisy MPK dla kont bez znacznika MPK",
                           "2|03-02-2015|             1|131|Dt|        250,00|Zapisy MPK dla kont bez znacznika MPK"}));
    close(w);
}

TEST_F(MpkBtTest, BudgetChecksReadOneLinePerRecord)
{
    auto w = open("FK_BT");
    EXPECT_EQ(w->title(), "Funkcje kontrolne\\Klasyfikacja budżetowa");
    EXPECT_EQ(d.text(w, "?STR_NAGLOWEK"), "Funkcje kontrolne - Klasyfikacja budżetowa");
    // WN 300 and MA 0 against one classification record of 250, then two
    const long d3 = pozycja(dokument(3, 3, QDate(2015, 3, 9), 2, {{"402-1", "300.00", "", "0"}}), 1);
    // The record of 250.00 agrees neither with the debit of 300.00 nor with the credit of 0. The
    // row shows the classification where the other window has the account, and the record's
    // amount, not the line's.
    bt(d3, "WN", "KL-3", "250.00");
    EXPECT_EQ(tekst(sprawdz(w, {1, 2, 3})),
              (Linie{"3|09-03-2015|             1|KL-3|        250,00|Niezgodność kwoty - błąd integralności danych"}));
    // Two records on the same line give two rows, since the findings are counted by record.
    bt(d3, "WN", "KL-4", "250.00");
    EXPECT_EQ(ponownie(w, {2}).size(), 2u);

    // check 1: a record on a line without amounts; check 3: a record on 201
    sql("delete from BT_DANE where id_poz_dok = ?", {qlonglong(d3)});
    bt(d2p2, "MA", "KL-5", "12.00");
    bt(d1p1, "MA", "KL-6", "100.00");
    // the two long descriptions are cut to the 50 characters the list's field holds
    const std::string brak = QStringLiteral("Brak dekretacji na konta dla zapisów klasyfikacji budżetowej").left(50).toStdString();
    const std::string bezZnacznika = QStringLiteral("Zapisy KB dla kont bez znacznika klasyfikacji budżetowej").left(50).toStdString();
    // The record KL-5 is found twice: by check 1 under its classification with its own 12,00, and
    // by check 3 under the account 201-3 with the line's 0,00.
    EXPECT_EQ(tekst(ponownie(w, {1, 3})), (Linie{"1|05-01-2015|             1|201-3|        100,00|" + bezZnacznika,
                                                 "2|03-02-2015|             2|KL-5|         12,00|" + brak,
                                                 "2|03-02-2015|             2|201-3|          0,00|" + bezZnacznika}));
    close(w);
}

TEST_F(MpkBtTest, AFailedStatementIsReportedAndTheOthersStillRun)
{
    const long d3 = pozycja(dokument(3, 3, QDate(2015, 3, 9), 2, {{"402-1", "300.00", "", "0"}}), 1);
    bt(d3, "WN", "KL-3", "250.00");
    // the third check reads the chart, which is gone; the second does not
    sql("drop table KONTA_SYNT");
    auto w = open("FK_BT");
    d.choose(w, "?RODZAJ_OPERACJI", 1);
    d.check(w, "?SPR_BRAK_ZAPISU", false);
    d.check(w, "?SPR_NIEZGODNOSC_KWOTY", true);
    d.check(w, "?SPR_NIEEMPEKOWE", true);
    d.press(w, "?B_WYKONAJ");
    // The missing table is reported twice, once for each side of the lines, and each message has
    // to be answered before the run goes on.
    for (int side = 0; side < 2; ++side) {
        const auto box = d.waitMessage();
        EXPECT_TRUE(box.request.text.contains("KONTA_SYNT", Qt::CaseInsensitive)) << box.request.text.toStdString();
        d.answer(box, 1);
    }
    d.settle(w);
    EXPECT_FALSE(d.hidden(w, "?TAB3"));
    // The finding of the second check is listed although the third one failed, so an error costs
    // only the statement it occurred in.
    EXPECT_EQ(d.column(w, "?LIST1", 3), (QStringList{"KL-3"}));
    EXPECT_EQ(d.value(w, "?STR_LICZBA_12"), "Liczba znalezionych zapisów: 1");
    close(w);
}

TEST_F(MpkBtTest, RepairsRemoveWhatTheChecksFind)
{
    struct Case {
        const char *procedure;
        const char *tabela;
        const char *pytanie1, *potwierdzenie1, *pytanie2, *potwierdzenie2;
    };
    const Case cases[] = {
        {"FK_MPK", "MPK_DANE", "Czy chcesz usunąć zapisy MPK dla kont bez znacznika MPK ?",
         "Zapisy MPK dla kont bez znacznika MPK zostały usunięte.", "Czy chcesz usunąć zdublowane zapisy MPK ?",
         "Zdublowane zapisy MPK zostały usunięte."},
        {"FK_BT", "BT_DANE", "Czy chcesz usunąć zapisy KB dla kont bez znacznika klasyfikacji budżetowej ?",
         "Zapisy KB dla kont bez znacznika klasyfikacji budżetowej zostały usunięte.",
         "Czy chcesz usunąć zdublowane zapisy klasyfikacji budżetowej ?",
         "Zdublowane zapisy klasyfikacji budżetowej zostały usunięte."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.procedure);
        const bool budzet = QString::fromLatin1(c.tabela) == QLatin1String("BT_DANE");
        // Taken before the faults go in, so that it is the state a complete repair has to restore.
        const QStringList czyste = rekordy(c.tabela);
        // a record on 201 (no chart row), and a copy of the first record of the year
        if (budzet) {
            bt(d1p1, "MA", "KL-1", "100.00");
            bt(d1p1, "WN", "KL-1", "100.00");
        } else {
            mpk(d1p1, "MA", "100.00");
            // The copy brings the debit to 160.00 against 100.00, so check 2 lists it beside the
            // record on 201-3. That gives two rows here, where the budget window has one.
            mpk(d1p1, "WN", "60.00");
        }
        auto w = open(c.procedure);
        // the copy of a budget record agrees with its line: only its removal shows it
        EXPECT_EQ(sprawdz(w, {2, 3}).size(), budzet ? 1u : 2u);
        d.press(w, "?B_WSTECZ");
        napraw(w, true, true);
        const auto q1 = d.waitMessage();
        EXPECT_EQ(q1.request.text, c.pytanie1);
        EXPECT_EQ(q1.request.caption, "KV-Zordi: Pytanie");
        EXPECT_EQ(q1.request.buttons, (QStringList{"&Tak", "&Nie"}));
        // The second button is the default, so a question confirmed without reading it deletes
        // nothing.
        EXPECT_EQ(q1.request.defaultButton, 2);
        d.answer(q1, "&Tak");
        d.expectMessage(c.potwierdzenie1);
        // The second question comes only after the first repair has been confirmed as done; the
        // two are separate decisions.
        d.expectMessage(c.pytanie2, 1);
        d.expectMessage(c.potwierdzenie2);
        d.settle(w);
        EXPECT_FALSE(d.hidden(w, "?TAB2")) << "a repair leaves the window on page 1";
        // Equality with the earlier picture shows that the faults are gone and nothing else is,
        // Beta's pair of identical budget records included.
        EXPECT_EQ(rekordy(c.tabela), czyste);
        EXPECT_TRUE(sprawdz(w, {1, 2, 3}).empty());
        close(w);
    }
}

TEST_F(MpkBtTest, TheRemovalOfCopiesKeepsASplitOverCostCentres)
{
    // a line of 70 split 35 + 35 over two cost centres, and a true copy of a
    // record of the first document
    const long d3p1 = pozycja(dokument(3, 3, QDate(2015, 3, 4), 2, {{"402-1", "70.00", "201-3", "70.00"}}), 1);
    // Both records share line, side and amount and differ in the cost centre alone, so a
    // comparison without that column would take one of them for a copy.
    mpk(d3p1, "WN", "35.00", "MPK-1");
    mpk(d3p1, "WN", "35.00", "MPK-2");
    const QStringList czyste = rekordy("MPK_DANE");
    // Equal to the MPK-2 record in each of these values. The side now adds up to 105.00 against
    // 70.00, which is what check 2 reports below.
    mpk(d3p1, "WN", "35.00", "MPK-2");
    auto w = open("FK_MPK");
    EXPECT_EQ(tekst(sprawdz(w, {2})), (Linie{"3|04-03-2015|             1|402-1|Dt|         70,00|Niezgodność kwoty"}));
    d.press(w, "?B_WSTECZ");
    napraw(w, false, true);
    d.expectMessage("Czy chcesz usunąć zdublowane zapisy MPK ?", 1);
    d.expectMessage("Zdublowane zapisy MPK zostały usunięte.");
    d.settle(w);
    EXPECT_EQ(rekordy("MPK_DANE"), czyste);
    EXPECT_TRUE(sprawdz(w, {1, 2}).empty()) << "the split still agrees with its line";
    close(w);
}

TEST_F(MpkBtTest, TheDeletionOfUnflaggedRecordsWaitsForItsCheck)
{
    mpk(d1p1, "MA", "100.00");
    const QStringList przed = rekordy("MPK_DANE");
    auto w = open("FK_MPK");
    // another check does not count
    sprawdz(w, {1, 2});
    d.press(w, "?B_WSTECZ");
    d.choose(w, "?RODZAJ_OPERACJI", 2);
    d.check(w, "?NPR_USUN_NIEEMPEKOWE", true);
    d.check(w, "?NPR_USUN_ZDUBLOWANE", false);
    // The repair is ticked, but this window has run only checks 1 and 2, so the press gives a
    // notice and no question follows it.
    d.press(w, "?B_WYKONAJ");
    d.expectMessage("Przed usunięciem zapisów proszę wykonać sprawdzenie \"Zapisy MPK dla kont bez znacznika MPK\".");
    d.settle(w);
    EXPECT_TRUE(d.noMessagePending());
    EXPECT_EQ(rekordy("MPK_DANE"), przed);
    // after it the question comes
    napraw(w, true, false);
    d.expectMessage("Czy chcesz usunąć zapisy MPK dla kont bez znacznika MPK ?", 1);
    d.expectMessage("Zapisy MPK dla kont bez znacznika MPK zostały usunięte.");
    d.settle(w);
    EXPECT_NE(rekordy("MPK_DANE"), przed);
    close(w);
}

TEST_F(MpkBtTest, AnsweringNoToTheFirstQuestionStillAsksTheSecond)
{
    mpk(d1p1, "MA", "100.00");
    // The id is read before the copy is made. Afterwards the two records differ in nothing else,
    // so only the id can tell which one survived.
    const qlonglong pierwszy = one("select min(id_mpk_dane) from MPK_DANE where id_poz_dok = ? and kwota = 60", {qlonglong(d1p1)}).toLongLong();
    mpk(d1p1, "WN", "60.00");
    const QStringList przed = rekordy("MPK_DANE");
    auto w = open("FK_MPK");
    napraw(w, true, true);
    // Answer 2 is "&Nie". Refusing one repair must not cancel the other that was ticked.
    d.expectMessage("Czy chcesz usunąć zapisy MPK dla kont bez znacznika MPK ?", 2);
    d.expectMessage("Czy chcesz usunąć zdublowane zapisy MPK ?", 2);
    d.settle(w);
    EXPECT_TRUE(d.noMessagePending());
    EXPECT_EQ(rekordy("MPK_DANE"), przed);
    // only the second repair, answered
    napraw(w, false, true);
    d.expectMessage("Czy chcesz usunąć zdublowane zapisy MPK ?", 1);
    d.expectMessage("Zdublowane zapisy MPK zostały usunięte.");
    d.settle(w);
    // Exactly one record goes, the copy. The one on 201-3 stays, because its repair is not ticked
    // this time.
    EXPECT_EQ(rekordy("MPK_DANE").size(), size_t(przed.size() - 1));
    EXPECT_EQ(one("select id_mpk_dane from MPK_DANE where id_poz_dok = ? and kwota = 60", {qlonglong(d1p1)}).toLongLong(), pierwszy)
        << "of the copies the first record stays";
    close(w);
}

TEST_F(MpkBtTest, AFailedDeletionLeavesBothSidesAsTheyWere)
{
    mpk(d1p1, "MA", "100.00");
    mpk(d2p1, "WN", "250.00");
    // The trigger lets the WN side's deletion pass and aborts the one on the MA side. The record
    // on 131 could thus be deleted, and finding it afterwards shows that both sides are one
    // transaction.
    sql("create trigger MPK_DANE_NIE_MA before delete on MPK_DANE when old.strona = 'MA' begin select raise(abort, 'zapis zablokowany'); end");
    const QStringList przed = rekordy("MPK_DANE");
    auto w = open("FK_MPK");
    napraw(w, true, false);
    d.expectMessage("Czy chcesz usunąć zapisy MPK dla kont bez znacznika MPK ?", 1);
    const auto blad = d.waitMessage();
    EXPECT_TRUE(blad.request.text.contains("zapis zablokowany")) << blad.request.text.toStdString();
    d.answer(blad, 1);
    d.settle(w);
    EXPECT_TRUE(d.noMessagePending()) << "no confirmation after a failure";
    EXPECT_EQ(rekordy("MPK_DANE"), przed) << "the WN side's deletion is rolled back";
    close(w);
    sql("drop trigger MPK_DANE_NIE_MA");
}

TEST_F(MpkBtTest, ACancelledDeletionLeavesTheRecords)
{
    mpk(d1p1, "MA", "100.00");
    mpk(d2p1, "WN", "250.00");
    const QStringList przed = rekordy("MPK_DANE");
    auto w = open("FK_MPK");
    napraw(w, true, false);
    const auto pytanie = d.waitMessage();
    // Called while the question is still open, before the answer that starts the deletion; after
    // it, the deletion could already be finished.
    przerwijKrok(w);
    d.answer(pytanie, "&Tak");
    d.expectMessage("Naprawa została przerwana. Zapisy nie zostały zmienione.");
    d.settle(w);
    EXPECT_EQ(rekordy("MPK_DANE"), przed);
    // The button for interrupting goes away again once the work has ended, even when it ended by
    // interruption.
    EXPECT_TRUE(d.hidden(w, "?B_PRZERWIJ"));
    close(w);
}

TEST_F(MpkBtTest, NothingTickedIsRefused)
{
    auto w = open("FK_BT");
    d.choose(w, "?RODZAJ_OPERACJI", 1);
    for (const char *id : {"?SPR_BRAK_ZAPISU", "?SPR_NIEZGODNOSC_KWOTY", "?SPR_NIEEMPEKOWE"})
        d.check(w, id, false);
    d.press(w, "?B_WYKONAJ");
    d.expectMessage("Proszę zaznaczyć rodzaj kontroli.");
    d.choose(w, "?RODZAJ_OPERACJI", 2);
    // Only the boxes of the chosen operation are enabled, here those of the repairs; the radio
    // buttons stay outside that rule.
    EXPECT_TRUE(d.disabled(w, "?GR_SPR"));
    EXPECT_FALSE(d.disabled(w, "?GR_NPR"));
    EXPECT_FALSE(d.disabled(w, "?RADIO1")) << "the choice can always be changed";
    d.press(w, "?B_WYKONAJ");
    d.expectMessage("Proszę zaznaczyć rodzaj naprawy.");
    d.settle(w);
    EXPECT_FALSE(d.hidden(w, "?TAB2"));
    close(w);
}

TEST_F(MpkBtTest, TheFirstTwoChecksComeBackOnTheNextOpening)
{
    auto w = open("FK_MPK");
    d.check(w, "?SPR_BRAK_ZAPISU", false);
    d.check(w, "?SPR_NIEZGODNOSC_KWOTY", true);
    d.check(w, "?SPR_NIEEMPEKOWE", true);
    d.choose(w, "?RODZAJ_OPERACJI", 2);
    d.check(w, "?NPR_USUN_NIEEMPEKOWE", true);
    d.check(w, "?NPR_USUN_ZDUBLOWANE", true);
    close(w);
    // the budget window keeps its own
    w = open("FK_BT");
    // The opposite of what was left in FK_MPK, so settings kept in common by the two windows would
    // show up in one of them below.
    d.check(w, "?SPR_BRAK_ZAPISU", true);
    d.check(w, "?SPR_NIEZGODNOSC_KWOTY", false);
    close(w);
    w = open("FK_MPK");
    // The window was closed with the repairs chosen and still opens on the checks.
    EXPECT_EQ(d.value(w, "?RODZAJ_OPERACJI"), "1");
    EXPECT_EQ(d.text(w, "?B_WYKONAJ"), "Dalej");
    QStringList stany;
    for (const char *id : {"?SPR_BRAK_ZAPISU", "?SPR_NIEZGODNOSC_KWOTY", "?SPR_NIEEMPEKOWE", "?NPR_USUN_NIEEMPEKOWE", "?NPR_USUN_ZDUBLOWANE"})
        stany << d.value(w, id);
    // The first two boxes return as they were left, 0 and 1. The third check and both repairs were
    // ticked at closing and come back off, so a repair has to be chosen anew after each opening.
    EXPECT_EQ(stany, (QStringList{"0", "1", "0", "0", "0"}));
    // a second start brings the window forward and opens no other
    const int second = d.start("FK_MPK");
    EXPECT_TRUE(d.waitThreadEnded(second));
    EXPECT_EQ(view.openWindows().size(), 1u);
    close(w);
    w = open("FK_BT");
    EXPECT_EQ(d.value(w, "?SPR_BRAK_ZAPISU"), "1");
    EXPECT_EQ(d.value(w, "?SPR_NIEZGODNOSC_KWOTY"), "0");
    close(w);
}

TEST_F(MpkBtTest, SortingComparesTheTextsAsShown)
{
    // Without any records, each flagged side that has an amount becomes a finding of check 1. The
    // 9.50 set below adds an amount with fewer digits than the others.
    sql("delete from MPK_DANE");
    sql("update POZ_DOK set kwota_wn = 9.50 where id_poz_dok = ?", {qlonglong(d2p2)});
    auto w = open("FK_MPK");
    // by record number, 100,00 then 9,50 and 250,00 (Ct); as right-aligned
    // texts the shortest number comes first
    sprawdz(w, {1});
    EXPECT_EQ(d.column(w, "?LIST1", 5), (QStringList{"        100,00", "          9,50", "        250,00"}));
    d.choose(w, "?S:NAZWA", "Kwota");
    // The blanks in front sort before digits, which puts 9,50 first. Without the padding it would
    // come last, since the text "9" is greater than "1" and "2".
    EXPECT_EQ(d.column(w, "?LIST1", 5), (QStringList{"          9,50", "        100,00", "        250,00"}));
    d.choose(w, "?S:NAZWA", "Konto");
    EXPECT_EQ(d.column(w, "?LIST1", 3), (QStringList{"402-1", "402-1", "402-2"}));
    close(w);
}

TEST_F(MpkBtTest, EachReportPrintsTheWindowsLines)
{
    // The company's data, the working date and the print settings are fixed here, so that the
    // layout can be compared with the stored text on any day.
    DANE_NAZWA_FIRMY = QStringLiteral("Alfa Spółka z o.o.");
    DANE_ADRES1_FIRMY = QStringLiteral("ul. Żółkiewskiego 12");
    DANE_ADRES2_FIRMY = QStringLiteral("00-950 Warszawa");
    DANE_NIP_FIRMY = QStringLiteral("525-000-11-22");
    DANE_LATA_OBROT_NAZWA = QStringLiteral("2015");
    DANE_DATA_BIEZACA = coredata::toDayNumber(QDate(2015, 12, 19));
    DANE_NAGLOWEK_STRONY = QStringLiteral("Belvo Software,  Program finansowo-księgowy KV-Zordi");
    DANE_DRUKARKA_EKRAN = 1;
    DANE_WYLACZ_SZAROSC = 0;
    GGG::EMAILPDFSAVEAS = 0;
    // With the next three inserts this gives the cost-centre window two rows, 60.00 left against
    // 100.00 and 250.00 recorded on 131. The budget window gets three: the 99.99 against 100.00,
    // and KL-5 once from check 1 and once from check 3.
    sql("delete from MPK_DANE where kwota = 40");
    mpk(d2p1, "WN", "250.00");
    bt(d1p1, "WN", "KL-1", "99.99");
    bt(d2p2, "MA", "KL-5", "12.00");
    const struct {
        const char *procedure, *golden, *job;
        size_t rows;
    } cases[] = {{"FK_MPK", "bledne_mpk.txt", "Prn_Raport_Bledne_MPK", 2}, {"FK_BT", "bledne_bt.txt", "Prn_Raport_Bledne_BT", 3}};
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.procedure);
        auto w = open(c.procedure);
        const size_t rows = sprawdz(w, {1, 2, 3}).size();
        EXPECT_EQ(rows, c.rows);
        d.key(w, rt::Key::F3);
        // F3 first opens a window of print parameters, and the report is made only after its OK.
        d.press(d.waitWindow("PARAM_PRN_BRO"), "?OK");
        // The reports are numbered across both windows, so the counter is declared outside the
        // loop.
        const ui::ReportRecord r = d.waitReport(++n);
        EXPECT_TRUE(r.document.layout().startsWith(QStringLiteral("job \"%1\"").arg(c.job)));
        testsupport::expectGolden(QDir(QStringLiteral(ZORDI_TESTS_DIR)).filePath(QStringLiteral("golden/") + c.golden),
                                  r.document.layout());
        EXPECT_EQ(d.rows(w, "?LIST1").size(), rows) << "printing leaves the list";
        close(w);
    }
}

} // namespace
