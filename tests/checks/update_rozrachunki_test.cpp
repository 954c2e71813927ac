#include "rozrachunki_fixture.h"
#include "support/waitsteps.h"

#include "ui/headless/driver.h"

#include <checks/checks.h>

#include "runtime/calllog.h"
#include "runtime/events.h"
#include "runtime/ini.h"
#include "runtime/register.h"
#include "runtime/threads.h"

#include <QDir>
#include <QUrl>

#include <atomic>
#include <functional>

// The conversion of the settlements at start-up, walked company by company on
// the fixture's book: Alfa (two years, the working one with a wrong item) and
// Beta (one year); Gamma has no year and is not offered.

namespace {

const QString kTytul = QStringLiteral("Aktualizacja rozrachunków do wersji 6.04.0");

class UpdateRozrachunki : public SettlementWindowTest {
protected:
    void SetUp() override
    {
        SettlementWindowTest::SetUp();
        sql(QStringLiteral("insert into FIRMA (id_firmy, nazwa) values (7, 'Gamma')"));
        sql(QStringLiteral("insert into LATA_OBROTOWE (id_lata_obrot, id_firmy, rok_obrotowy, poczatek_roku, koniec_roku) "
                           "values (60, 6, '2026', ?, ?)"),
            {qlonglong(dn(2026, 1, 1)), qlonglong(dn(2026, 12, 31))});
        // Beta's item, and an item of Alfa's earlier year that goes with the conversion
        sql(QStringLiteral("insert into NAG_DOK (id_nag_dok, id_firmy, id_lata_obrot, nr_ewid_dok) values (200, 6, 60, 1)"));
        sql(QStringLiteral("insert into POZ_DOK (id_poz_dok, id_nag_dok, nr_poz_dok, konto_wn, kwota_wn) values (2000, 200, 1, '201', 50)"));
        sql(QStringLiteral("insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, id_nag_dok, id_poz_dok, symbol, strona, "
                           "kwota, pozostalo, nr_konta) values (20, 6, 60, 200, 2000, 'B-1', 'WN', 50, 50, '201'), "
                           "(21, 5, 50, 100, 1000, 'A-2025', 'WN', 1230.10, 1230.10, '201-1')"));
        sql(QStringLiteral("update ROZRACHUNEK set kwota = 1000 where id_rozrachunku = 1"));
        DANE_ID_FIRMY = 0;
        DANE_LATA_OBROTOWE = 0;
    }

    /** Update_Rozrachunki on a thread of its own, as the start-up road calls it. */
    void start()
    {
        wynik = -1;
        thread = rt::start([this](const QString &, const QString &, const QString &) {
            rt::procedures::call(QStringLiteral("Update_Rozrachunki"));
            wynik = rt::GlobalResponse;
        }, 25000);
    }
    void dalej(const rt::WindowPtr &w) { d.press(w, QStringLiteral("?B_DALEJ")); }

    std::atomic<int> wynik{-1};
};

TEST_F(UpdateRozrachunki, NothingToConvertWithoutYears)
{
    sql(QStringLiteral("delete from LATA_OBROTOWE"));
    start();
    ASSERT_TRUE(d.waitThreadEnded(thread));
    EXPECT_EQ(wynik.load(), 1);
    EXPECT_EQ(d.findWindow(kTytul), nullptr);
}

TEST_F(UpdateRozrachunki, AFullRunOverTwoCompaniesFinishesWithTheBalancesInAgreement)
{
    start();
    auto w = d.waitWindow(kTytul);
    EXPECT_EQ(d.text(w, "?STR_FIRMA"), QStringLiteral("Firma: Alfa"));
    EXPECT_EQ(d.text(w, "?STR_ROK"), QStringLiteral("Rok obrotowy: 2026"));
    EXPECT_EQ(d.value(w, "?LO:NAZWA"), QStringLiteral("2026"));
    QStringList tabs;
    for (int tab : {1, 2, 4, 6})
        tabs << d.text(w, QStringLiteral("?TAB%1").arg(tab));
    EXPECT_EQ(tabs, (QStringList{"Rok obrotowy", "Pozycje dokumentów", "Pary zapisów", "Salda rozrachunków"}));
    // its description is the one beside the program, wherever the program was started from
    const QString folder = GGG::PROGRAMPATH.get();
    GGG::PROGRAMPATH = QStringLiteral(ZORDI_PROGRAM_DIR);
    d.press(w, "?B_POMOC");
    d.settle(w);
    EXPECT_EQ(rt::calllog::matching("openUrl"),
              QStringList{"openUrl " + QUrl::fromLocalFile(QDir(QStringLiteral(ZORDI_PROGRAM_DIR)).filePath("Konw_rozrachunki.htm")).toString()});
    GGG::PROGRAMPATH = folder;

    // page 2: the wrong item, to be repaired before going on
    dalej(w);
    ASSERT_EQ(page(w), 2);
    ASSERT_EQ(d.rows(w, "?LIST_POZ").size(), 1u);
    EXPECT_TRUE(d.disabled(w, "?B_DALEJ"));
    EXPECT_FALSE(d.disabled(w, "?B_NAPRAW"));
    d.press(w, "?B_NAPRAW");
    d.expectMessage(QStringLiteral("Operacja została wykonana."));
    d.settle(w);
    EXPECT_FALSE(d.disabled(w, "?B_DALEJ"));
    EXPECT_EQ(amount(QStringLiteral("select kwota from ROZRACHUNEK where id_rozrachunku = 1")), db::Decimal::fromString("1230.10"));

    // page 3: every entry has its pair
    dalej(w);
    ASSERT_EQ(page(w), 3);
    EXPECT_TRUE(d.rows(w, "?LIST_ZAP").empty());
    EXPECT_FALSE(d.hidden(w, "?STR_ZAP_ZGODNE"));
    EXPECT_EQ(d.text(w, "?B_DALEJ"), QStringLiteral("Dalej"));

    // Beta, the last company
    dalej(w);
    ASSERT_EQ(page(w), 1);
    EXPECT_EQ(d.text(w, "?STR_FIRMA"), QStringLiteral("Firma: Beta"));
    dalej(w);
    ASSERT_EQ(page(w), 2);
    EXPECT_FALSE(d.hidden(w, "?STR_POZ_ZGODNE"));
    dalej(w);
    ASSERT_EQ(page(w), 3);
    EXPECT_EQ(d.text(w, "?B_DALEJ"), QStringLiteral("Zakończ"));
    dalej(w);
    d.waitClosed(w);
    ASSERT_TRUE(d.waitThreadEnded(thread));
    EXPECT_EQ(wynik.load(), 1);
    // Alfa keeps the items of its chosen year; one half of each pair stays
    EXPECT_EQ(count(QStringLiteral("ROZRACHUNEK"), QStringLiteral("id_lata_obrot = 50")), 0);
    EXPECT_EQ(count(QStringLiteral("ROZRACHUNEK"), QStringLiteral("id_firmy = 6")), 1);
    EXPECT_EQ(count(QStringLiteral("ROZLICZENIE"), QStringLiteral("id_rozrachunku_zwiazek < id_rozrachunku")), 0);
}

// F10 is the key of "Napraw" on the pages that offer it.
TEST_F(UpdateRozrachunki, F10RepairsOnThePagesOfPositionsAndOfPairs)
{
    // an entry of the opening balance's item without its mirror
    sql(QStringLiteral("insert into ROZLICZENIE (id_rozliczenia, id_rozrachunku, id_rozrachunku_zwiazek, id_nag_dok, id_poz_dok, "
                       "kwota, sym_waluty, strona, data_rozliczenia) values (12, 3, 2, 101, 1001, 100, 'PLN', 'MA', ?)"),
        {qlonglong(dn(2026, 3, 20))});
    start();
    auto w = d.waitWindow(kTytul);
    dalej(w);
    ASSERT_EQ(page(w), 2);
    ASSERT_FALSE(d.disabled(w, "?B_NAPRAW"));
    d.key(w, rt::Key::F10);
    d.expectMessage(QStringLiteral("Operacja została wykonana."));
    d.settle(w);
    EXPECT_TRUE(d.disabled(w, "?B_NAPRAW"));
    EXPECT_EQ(amount(QStringLiteral("select kwota from ROZRACHUNEK where id_rozrachunku = 1")), db::Decimal::fromString("1230.10"));

    dalej(w);
    ASSERT_EQ(page(w), 3);
    ASSERT_EQ(d.rows(w, "?LIST_ZAP").size(), 1u);
    ASSERT_FALSE(d.disabled(w, "?B_NAPRAW"));
    d.key(w, rt::Key::F10);
    d.expectMessage(QStringLiteral("Operacja została wykonana."));
    d.settle(w);
    EXPECT_TRUE(d.disabled(w, "?B_NAPRAW"));
    EXPECT_FALSE(d.disabled(w, "?B_DALEJ"));
    EXPECT_TRUE(d.rows(w, "?LIST_ZAP").empty());
    EXPECT_EQ(count(QStringLiteral("ROZLICZENIE"), QStringLiteral("id_rozrachunku = 2 and id_rozrachunku_zwiazek = 3")), 1)
        << "the mirror entry is there";

    // with "Napraw" done, F10 does nothing
    d.key(w, rt::Key::F10);
    d.settle(w);
    EXPECT_TRUE(d.noMessagePending());
    d.press(w, "?BUTTON2");
    ASSERT_TRUE(d.waitThreadEnded(thread));
}

// Every step that reaches the server shows the wait pointer while it runs and
// gives the arrow back, the final steps over the whole database too.
TEST_F(UpdateRozrachunki, EveryStepShowsTheWaitCursor)
{
    start();
    auto w = d.waitWindow(kTytul);
    const testsupport::WaitSteps steps = {
        {"Alfa's positions", [&] { dalej(w); }},
        {"their repair", [&] {
             d.press(w, "?B_NAPRAW");
             d.expectMessage(QStringLiteral("Operacja została wykonana."));
         }},
        {"Alfa's pairs", [&] { dalej(w); }},
        {"the next company", [&] { dalej(w); }},
        {"Beta's positions", [&] { dalej(w); }},
        {"Beta's pairs", [&] { dalej(w); }},
    };
    EXPECT_EQ(testsupport::stepsWithoutWait(d, [&] { return w->thread(); }, steps, [&] { d.settle(w); }), QStringList{});
    const size_t mark = d.cursorMark();
    const int t = w->thread();
    dalej(w);
    d.waitClosed(w);
    ASSERT_TRUE(d.waitThreadEnded(thread));
    EXPECT_TRUE(d.waited(t, mark)) << "the final steps";
    EXPECT_EQ(wynik.load(), 1);
}

TEST_F(UpdateRozrachunki, ClosedHalfWayTheConversionIsNotFinished)
{
    start();
    auto w = d.waitWindow(kTytul);
    dalej(w);
    d.press(w, "?BUTTON2");
    ASSERT_TRUE(d.waitThreadEnded(thread));
    EXPECT_EQ(wynik.load(), 0);
    EXPECT_EQ(count(QStringLiteral("ROZRACHUNEK"), QStringLiteral("id_lata_obrot = 50")), 1);
}

TEST_F(UpdateRozrachunki, BalancesThatStillDisagreeAreListedByCompany)
{
    // Beta's item of an RK document counts its entries whatever their side,
    // which its balance as the checks see it does not
    sql(QStringLiteral("update ROZRACHUNEK set czy_rk = 1, czy_korekta = 0 where id_rozrachunku = 20"));
    sql(QStringLiteral("insert into POZ_DOK (id_poz_dok, id_nag_dok, nr_poz_dok, konto_ma, kwota_ma) values (2001, 200, 2, '201', 10)"));
    sql(QStringLiteral("insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, id_nag_dok, id_poz_dok, symbol, strona, "
                       "kwota, nr_konta) values (22, 6, 60, 200, 2001, 'B-2', 'MA', 10, '201')"));
    sql(QStringLiteral("insert into ROZLICZENIE (id_rozliczenia, id_rozrachunku, id_rozrachunku_zwiazek, kwota, strona) "
                       "values (70, 20, 22, 10, 'WN')"));
    sql(QStringLiteral("update ROZRACHUNEK set kwota = 1230.10 where id_rozrachunku = 1"));
    // Alfa's year 2025 chosen: its item stays, 2026's go
    start();
    auto w = d.waitWindow(kTytul);
    d.choose(w, "?LO:NAZWA", 2);
    EXPECT_EQ(d.text(w, "?STR_ROK"), QStringLiteral("Rok obrotowy: 2025"));
    for (int i = 0; i < 3; ++i)
        dalej(w);
    d.settle(w);
    ASSERT_EQ(d.text(w, "?STR_FIRMA"), QStringLiteral("Firma: Beta"));
    dalej(w);
    dalej(w);
    // the entry lacks its mirror: repaired before the end
    ASSERT_EQ(d.rows(w, "?LIST_ZAP").size(), 1u);
    EXPECT_EQ(d.text(w, "?STR_ZAP_LICZBA"), QStringLiteral("Liczba znalezionych rekordów: 1"));
    EXPECT_TRUE(d.disabled(w, "?B_DALEJ"));
    d.press(w, "?B_NAPRAW");
    d.expectMessage(QStringLiteral("Operacja została wykonana. "));
    d.settle(w);
    dalej(w);
    d.settle(w);
    ASSERT_EQ(page(w), 4) << (d.messages().empty() ? std::string() : d.messages().back().request.text.toStdString());
    EXPECT_EQ(wynik.load(), -1);
    EXPECT_TRUE(d.hidden(w, "?STR_FIRMA"));
    ASSERT_EQ(d.rows(w, "?LIST_SALDA").size(), 1u);
    EXPECT_EQ(d.rows(w, "?LIST_SALDA")[0].cells.value(0), QStringLiteral("B-1"));
    EXPECT_EQ(d.text(w, "?STR_SALDA_FIRMA"), QStringLiteral("Beta"));
    EXPECT_EQ(d.text(w, "?STR_SALDA_LICZBA"), QStringLiteral("Liczba znalezionych rekordów: 1"));
    EXPECT_EQ(count(QStringLiteral("ROZRACHUNEK"), QStringLiteral("id_firmy = 5 and id_lata_obrot = 51")), 0);
    EXPECT_EQ(count(QStringLiteral("ROZRACHUNEK"), QStringLiteral("id_firmy = 5 and id_lata_obrot = 50")), 1);
    d.press(w, "?BUTTON2");
    ASSERT_TRUE(d.waitThreadEnded(thread));
    EXPECT_EQ(wynik.load(), 1);
}

} // namespace
