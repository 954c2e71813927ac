/*
 * Drives the turnover check and rebuild window the way a user would and compares what it shows
 * with the ledger tables. A test first makes turnovers and documents disagree, by shifting a
 * stored turnover or adding a document or turnover without its counterpart, then opens the window,
 * picks operation and period, and runs it. Results are read from the findings list, from message
 * boxes, or from the turnover rows themselves. Boxes must be answered in the order they appear,
 * because the operation goes on only after the answer.
 */
#include "ledger_fixture.h"

#include "runtime/events.h"
#include "przerwij.h"

#include "runtime/message.h"

namespace {

class ObrotyTest : public LedgerTest {
protected:
    // Hides the fixture's open(name), so the base version has to be called by its qualified name.
    rt::WindowPtr open() { return LedgerTest::open("FK_Obroty_i_Salda"); }
    /** Page 2 of an operation (0 check, 1 rebuild) with a period chosen. */
    void naStrone2(const rt::WindowPtr &w, int operacja, const QString &period = "<Wszystkie>")
    {
        // The option counts from 1 while operacja counts from 0: the rebuild, 1, becomes choice 2.
        d.choose(w, "?RODZAJ_OPERACJI", operacja + 1);
        d.press(w, "?B_DALEJ");
        d.choose(w, "?O:NAZWA", period);
    }
    /** The check on page 2: the findings list, or empty after the box "all agree". */
    std::vector<rt::Row> sprawdz(const rt::WindowPtr &w)
    {
        d.press(w, "?B_DALEJ");
        if (!d.hidden(w, "?TAB1"))
            return d.rows(w, "?LIST1");
        // The box is not answered here. Tests that expect agreement press the button and take the
        // message themselves.
        return {};
    }
};

TEST_F(ObrotyTest, AGroszOffIsFoundAndTheRebuildPutsItRight)
{
    zmienObrot(3, "131", "obroty_wn", 1);
    auto w = open();
    naStrone2(w, 0);
    EXPECT_EQ(d.text(w, "?B_DALEJ"), "Wykonaj");
    const auto rows = sprawdz(w);
    ASSERT_EQ(rows.size(), 1u);
    // The two amounts differ by 0,01, the shift of 1 made above, so the check has to be exact to
    // the grosz.
    EXPECT_EQ(rows[0].cells, (QStringList{"1", "131", "3-2015", "      3 000,30", "      3 000,31", "WN", "Zatwierdzone"}));
    EXPECT_TRUE(d.disabled(w, "?B_DALEJ"));

    // back to the operation, and the rebuild of the year
    d.press(w, "?B_WSTECZ");
    // Two steps back: from the findings to page 2, then to page 1, where naStrone2 has to start.
    // After a rebuild one step is enough.
    d.press(w, "?B_WSTECZ");
    naStrone2(w, 1);
    EXPECT_TRUE(d.hidden(w, "?GRUPA_DOKUMENTY"));
    EXPECT_EQ(d.value(w, "?STR_ZAKRES1"), "Określenie zakresu czasu,");
    d.press(w, "?B_DALEJ");
    d.expectMessage("Czy chcesz odtworzyć obroty i salda kont w bieżącym roku obrotowym ?", 1);
    EXPECT_EQ(d.expectMessage("Operacja odtworzenia obrotów i sald została wykonana.").request.caption, "KV-Zordi: Informacja");

    d.press(w, "?B_WSTECZ");
    naStrone2(w, 0);
    d.press(w, "?B_DALEJ");
    d.expectMessage("Obroty kont zgadzają się z zapisami w dokumentach źródłowych dla użytych parametrów.");
    d.settle(w);
    EXPECT_FALSE(d.hidden(w, "?TAB3"));
    // Agreement leaves the button usable, whereas a list of findings disables it.
    EXPECT_FALSE(d.disabled(w, "?B_DALEJ"));
    close(w);
}

TEST_F(ObrotyTest, FindingsSortByAccountThenPeriodAsText)
{
    zmienObrot(3, "402", "obroty_wn", -5);
    call("CALL UZUPELNIJ_OBROTY_Z_DOKUMENTOW(?, ?, ?)", {qlonglong(alfa), qlonglong(rok), qlonglong(okres(1))});
    // a posting that no turnover holds, in October, and a turnover no document backs
    dokument(10, 4, QDate(2015, 10, 5), 1, {{"131", "7.00", "201", "7.00"}});
    // Only the MA side holds an amount, so account 700 gives one finding and none for WN.
    sql("insert into OBROTY_KONT (id_firmy, id_lata_obrot, data_okresu, status, nr_konta, obroty_wn, obroty_ma) values (?, ?, ?, 2, '700', 0, 12.5)",
        {qlonglong(alfa), qlonglong(rok), qlonglong(okres(2))});
    auto w = open();
    naStrone2(w, 0);
    QStringList seen;
    // Cells 3 and 4, the amounts, are skipped; position, account, period, side and status are
    // compared.
    for (const auto &r : sprawdz(w))
        seen << r.cells.mid(0, 3).join(' ') + ' ' + r.cells[5] + ' ' + r.cells[6];
    // The October document gives two rows, one for each side it posts to: 131 on WN and 201 on MA.
    EXPECT_EQ(seen, (QStringList{"1 131 10-2015 WN Zaksięgowane", "2 201 10-2015 MA Zaksięgowane", "3 402 3-2015 WN Zatwierdzone",
                                 "4 700 2-2015 MA Zatwierdzone"}));
    close(w);
}

TEST_F(ObrotyTest, OnlyTheChosenKindsOfDocumentsAndPeriod)
{
    dokument(10, 4, QDate(2015, 10, 5), 1, {{"131", "7.00", "201", "7.00"}});
    zmienObrot(4, "201", "obroty_ma", 3);
    auto w = open();
    naStrone2(w, 0);
    d.check(w, "?CZY_NIEZATWIERDZONE", false);
    // What remains is the April shift on 201, which belongs to approved documents.
    ASSERT_EQ(sprawdz(w).size(), 1u) << "the registered October document is left out";
    d.press(w, "?B_WSTECZ");
    d.check(w, "?CZY_ZATWIERDZONE", false);
    d.press(w, "?B_DALEJ");
    d.expectMessage("Proszę wybrać przynajmniej jeden rodzaj dokumentów.");
    d.check(w, "?CZY_NIEZATWIERDZONE", true);
    d.choose(w, "?O:NAZWA", 2 + 3);   // <Wszystkie>, BO, then the months: March
    d.press(w, "?B_DALEJ");
    // March contains neither the October document nor the shifted April turnover, so the check
    // agrees although both still exist.
    d.expectMessage("Obroty kont zgadzają się", 1);
    close(w);
}

TEST_F(ObrotyTest, TheOpeningBalanceTakesBothKindsOfDocuments)
{
    auto w = open();
    naStrone2(w, 0);
    EXPECT_EQ(d.column(w, "?O:NAZWA").mid(0, 3), (QStringList{"<Wszystkie>", "BO", "Styczeń"}));
    // Cleared first, so that the value 1 read after choosing BO shows that the window set it.
    d.check(w, "?CZY_ZATWIERDZONE", false);
    d.choose(w, "?O:NAZWA", "BO");
    EXPECT_EQ(d.value(w, "?CZY_ZATWIERDZONE"), "1");
    EXPECT_TRUE(d.disabled(w, "?CZY_NIEZATWIERDZONE"));
    EXPECT_TRUE(d.disabled(w, "?CZY_ZATWIERDZONE"));
    // Position 3 is January, after <Wszystkie> and BO. Leaving BO unlocks the boxes but keeps the
    // tick.
    d.choose(w, "?O:NAZWA", 3);
    EXPECT_FALSE(d.disabled(w, "?CZY_ZATWIERDZONE"));
    EXPECT_EQ(d.value(w, "?CZY_ZATWIERDZONE"), "1");
    close(w);

    // a year whose start cannot be read offers no "BO"
    sql("update LATA_OBROTOWE set poczatek_roku = 0 where id_lata_obrot = ?", {qlonglong(rok)});
    w = open();
    naStrone2(w, 0);
    // Index 1 is the second entry, which was BO before the year's start was zeroed. The window is
    // reopened after the update so that it builds its list from the changed year.
    EXPECT_EQ(d.column(w, "?O:NAZWA").value(1), "Styczeń");
    close(w);
}

TEST_F(ObrotyTest, ThePeriodRebuildTouchesOnlyItsPeriod)
{
    zmienObrot(3, "131", "obroty_wn", 1);
    zmienObrot(4, "131", "obroty_wn", 1);
    auto w = open();
    d.choose(w, "?RODZAJ_OPERACJI", 2);
    d.press(w, "?B_DALEJ");
    d.choose(w, "?O:NAZWA", 2 + 3);   // March
    d.press(w, "?B_DALEJ");
    d.expectMessage("Czy chcesz odtworzyć obroty i salda kont w okresie: Marzec ?", 1);
    d.expectMessage("Operacja odtworzenia obrotów i sald została wykonana.");
    d.press(w, "?B_WSTECZ");
    // The check covers all periods again, so the April shift must still show while the March one
    // is gone.
    naStrone2(w, 0);
    const auto rows = sprawdz(w);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cells[2], "4-2015");
    close(w);
}

TEST_F(ObrotyTest, CancelDuringTheRebuildLeavesTheTurnoversAsTheyWere)
{
    zmienObrot(3, "131", "obroty_wn", 1);
    // Taken after the shift, so equality later also means that the wrong grosz is still there.
    const QStringList before = obroty();
    auto w = open();
    naStrone2(w, 1);
    d.press(w, "?B_DALEJ");
    auto box = d.waitMessage();
    // The interruption is set up while the question still waits, because answering it starts the
    // rebuild.
    przerwijKrok(w);
    d.answer(box, 1);
    d.expectMessage("Odtwarzanie obrotów i sald zostało przerwane. Obroty nie zostały zmienione.");
    EXPECT_EQ(obroty(), before);
    close(w);
}

TEST_F(ObrotyTest, TheRebuildWaitsForTheOtherWindowsToClose)
{
    zmienObrot(3, "131", "obroty_wn", 1);
    const QStringList before = obroty();
    auto w = open();
    // An extra thread entry stands for another open window. It is removed by hand before the test
    // closes its own.
    rt::DANE_WATKI().add(999, 0);
    naStrone2(w, 1);
    d.press(w, "?B_DALEJ");
    d.expectMessage("Czy chcesz odtworzyć", 2);
    d.settle(w);
    EXPECT_TRUE(d.noMessagePending()) << "no answer but Tak goes on";
    d.press(w, "?B_DALEJ");
    // The question comes before the test for other windows, so the refusal appears only after Tak.
    d.expectMessage("Czy chcesz odtworzyć", 1);
    d.expectMessage("W celu wykonania tej operacji, konieczne jest zamknięcie wszystkich innych okien aplikacji.");
    EXPECT_EQ(obroty(), before);
    rt::DANE_WATKI().removeThread(999);
    close(w);
}

TEST_F(ObrotyTest, TheHiddenRebuildOfEveryCompany)
{
    const long beta = company("Beta");
    const long rokBeta = year(beta, "2015", QDate(2015, 1, 1), QDate(2015, 12, 31));
    dokument(2, 1, QDate(2015, 2, 3), 2, {{"131", "5.55", "201", "5.55"}}, beta, rokBeta);
    zmienObrot(3, "131", "obroty_wn", 1);
    const QStringList alfaBefore = obroty();
    auto w = open();
    EXPECT_TRUE(d.hidden(w, "?RADIO3"));
    d.key(w, rt::Key::letter('S', rt::Key::Ctrl | rt::Key::Shift));
    EXPECT_FALSE(d.hidden(w, "?RADIO3"));
    d.choose(w, "?RODZAJ_OPERACJI", 3);
    // This operation runs straight from the first page, so the button already reads Wykonaj there.
    EXPECT_EQ(d.text(w, "?B_DALEJ"), "Wykonaj");
    d.press(w, "?B_DALEJ");
    auto box = d.expectMessage("Uwaga funkcja czasochłonna!|Czy chcesz odtworzyć obroty i salda kont dla wszystkich firm w bazie danych ?", 1);
    // The default is the second button, so Enter alone does not start the long run.
    EXPECT_EQ(box.request.defaultButton, 2);
    d.expectMessage("Funkcja odtworzenia obrotów i sald na podstawie dokumentów dla wszystkich firm w bazie została wykonana.");
    d.settle(w);
    EXPECT_FALSE(d.hidden(w, "?TAB2"));
    // Beta had a document but no turnovers entered by the test; its one posting of 5.55 becomes
    // two rows, WN on 131 and MA on 201.
    EXPECT_EQ(obroty(beta), (QStringList{QStringLiteral("%1 2 131 5.55 0.00").arg(okres(2)), QStringLiteral("%1 2 201 0.00 5.55").arg(okres(2))}));
    EXPECT_NE(obroty(), alfaBefore) << "Alfa's grosz is put right too";
    close(w);
}

TEST_F(ObrotyTest, PrintsTheWindowsFindingsWithTheScope)
{
    zmienObrot(3, "131", "obroty_wn", 1);
    DANE_DRUKARKA_EKRAN = 1;
    auto w = open();
    naStrone2(w, 0);
    d.check(w, "?CZY_ZATWIERDZONE", true);
    d.check(w, "?CZY_NIEZATWIERDZONE", true);
    ASSERT_EQ(sprawdz(w).size(), 1u);
    d.press(w, "?B_WSTECZ");
    d.check(w, "?CZY_ZATWIERDZONE", false);
    d.press(w, "?B_WSTECZ");
    d.choose(w, "?RODZAJ_OPERACJI", 1);
    d.press(w, "?B_DALEJ");
    // Ticked again before the second check, so the printed scope names both kinds of documents.
    d.check(w, "?CZY_ZATWIERDZONE", true);
    ASSERT_EQ(sprawdz(w).size(), 1u);
    d.press(w, "?B_DRUKUJ");
    d.press(d.waitWindow("PARAM_PRN_BRO"), "?OK");
    const ui::ReportRecord r = d.waitReport(1);
    const QStringList lines = r.document.lines(1);
    EXPECT_TRUE(lines.contains("Okres obrotowy: <Wszystkie>"));
    EXPECT_TRUE(lines.contains("Dokumenty: zarejestrowane, zatwierdzone"));
    // The report prints the amounts without the leading spaces that pad them in the window's list.
    EXPECT_TRUE(lines.contains("1 | 131 | 3-2015 | 3 000,30 | 3 000,31 | WN | Zatwierdzone")) << lines.join('\n').toStdString();
    close(w);
}

} // namespace
