/*
 * Checks what the picker windows answer to the code that calls them. A picker takes its settings
 * from globals such as DANE_STATUS_WYBORU, blocks until its window closes and leaves its answer in
 * a global too. The fixture therefore runs the picker on the test's own thread, and a second
 * thread works in the window as the user. Each test sets the globals first and reads them only
 * after that second thread has been joined.
 */
#include <db/connection.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>
#include <libs/pickers/pickers.h>

#include "runtime/events.h"
#include "support/embedded.h"
#include "ui/headless/driver.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

class PickerTest : public testsupport::EmbeddedTest {
protected:
    void SetUp() override
    {
        view.install();
        DANE_ID_FIRMY = 4;
        DANE_LATA_OBROTOWE = 9;
        // Contractor 13 belongs to company 5, so a list for company 4 that shows OBCY has lost its
        // company condition.
        EXECSQL(QStringLiteral("insert into KONTRAHENT (id_kontrahenta, id_firmy, kod_kontrahenta, nazwa) values "
                               "(11, 4, 'ALFA', 'Alfa sp. z o.o.'), (12, 4, 'BETA', 'Beta SA'), (13, 5, 'OBCY', 'Obcy')"));
        // Account 200 is of year 8 and must stay out of the lists for year 9. The 100 accounts go
        // three levels deep, so that 100 and 100-1 both have sub-accounts while 100-1-1 and 100-2
        // have none.
        EXECSQL(QStringLiteral("insert into WARTOSCI_KONT (id_firmy, id_lata_obrot, nr_konta, nazwa_konta, poziom_anal) values "
                               "(4, 9, '100', 'Kasa', 1), (4, 9, '100-1', 'Kasa główna', 2), (4, 9, '100-1-1', 'Kasa główna PLN', 3), "
                               "(4, 9, '100-2', 'Kasa pomocnicza', 2), (4, 9, '130', 'Bank', 1), "
                               "(4, 8, '200', 'Inny rok', 1)"));
    }

    /** Runs a picker on this thread while a user works in its window. */
    void pick(const std::function<void()> &picker, const QString &title, const std::function<void(rt::WindowPtr)> &user)
    {
        std::thread t([&] {
            try {
                auto w = d.waitWindow(title);
                user(w);
                // A user function that only looks, or does nothing, leaves the window open.
                // Closing it here lets the picker return, and is how the tests leave without a
                // choice.
                if (w->isOpen())
                    d.press(w, "?ZAMKNIJ");
            } catch (const std::exception &e) {
                // An exception that left the thread function would end the whole program, and a
                // window left open would keep the picker waiting for good. The failure is recorded
                // instead and each open window is told to close, so that the join is reached.
                ADD_FAILURE() << e.what();
                for (auto &w : view.openWindows())
                    rt::post(rt::Event::CloseWindow, w->thread());
            }
        });
        picker();
        t.join();
    }

    ui::HeadlessView view;
    ui::Driver d{view};
};

} // namespace

TEST_F(PickerTest, ContractorOfTheCompanyAnswersItsNumber)
{
    DANE_ID_KARTOTEKI = 0;
    pick([] { pickers::KONTRAH("BE", "1", ""); }, "Kontrahenci", [&](rt::WindowPtr w) {
        EXPECT_EQ(d.column(w, "?LISTA"), (QStringList{"ALFA", "BETA"}));
        // "BE" puts the selection on row 2, BETA. The user then picks row 1, so the answer 11 can
        // only come from the choice and not from the starting row.
        EXPECT_EQ(w->selected(w->ctl("?LISTA")), 2) << "the typed text finds its contractor";
        d.choose(w, "?LISTA", 1);
        d.press(w, "?WYBIERZ");
    });
    EXPECT_EQ(DANE_ID_KARTOTEKI.get(), 11);

    // left without a choice it answers the contractor it was given
    pick([] { pickers::KONTRAH("", "1", "12"); }, "Kontrahenci", [](rt::WindowPtr) {});
    EXPECT_EQ(DANE_ID_KARTOTEKI.get(), 12);
}

TEST_F(PickerTest, CurrencyAnswersItsSymbolOnlyWhenAskedToChoose)
{
    FLAGA_POKAZ_B_WYBIERZ = 1;
    DANE_SYMBOL_WALUTY = QStringLiteral("PLN");
    pick([] { pickers::WALUTY(); }, "Waluty", [&](rt::WindowPtr w) {
        EXPECT_FALSE(d.hidden(w, "?WYBIERZ"));
        d.choose(w, "?LISTA", "EUR");
        d.press(w, "?WYBIERZ");
    });
    EXPECT_EQ(DANE_SYMBOL_WALUTY.get(), "EUR");
    EXPECT_EQ(FLAGA_POKAZ_B_WYBIERZ.get(), 0) << "the list clears the flag when it opens";

    // The flag is 0 after the first run and is not set again, so this list opens for viewing only
    // and the symbol stays EUR.
    pick([] { pickers::WALUTY(); }, "Waluty", [&](rt::WindowPtr w) { EXPECT_TRUE(d.hidden(w, "?WYBIERZ")); });
    EXPECT_EQ(DANE_SYMBOL_WALUTY.get(), "EUR");
}

TEST_F(PickerTest, ChartOfAccountsRestrictsByMode)
{
    struct Case { int mode; QStringList accounts; } cases[] = {
        {0, {"100", "100-1", "100-1-1", "100-2", "130"}},
        {1, {"100", "130"}},
        // what can be posted to: no account that has sub-accounts, at any level
        {2, {"100-1-1", "100-2", "130"}},
    };
    for (const Case &c : cases) {
        DANE_STATUS_WYBORU = c.mode;
        DANE_NUMER_KONTA = QStringLiteral("130");
        // Has to be set in each round, because a picker may clear the flag when it opens, as the
        // currency list does, and ?WYBIERZ is needed below.
        FLAGA_POKAZ_B_WYBIERZ = 1;
        pick([] { pickers::PLANKONT(); }, "Plan kont", [&](rt::WindowPtr w) {
            EXPECT_EQ(d.column(w, "?LISTA"), c.accounts) << c.mode;
            d.choose(w, "?LISTA", c.accounts.last());
            d.press(w, "?WYBIERZ");
        });
        EXPECT_EQ(DANE_NUMER_KONTA.get(), c.accounts.last()) << c.mode;
    }
}

TEST_F(PickerTest, TaxOfficeAnswersZeroWithoutAChoice)
{
    // Rows are counted from 1 in the window, so offset 1 here is row 2 there. The Polish collation
    // has to match the order of the list, or the two would name different offices.
    const long second = FUNCVAY(QStringLiteral("select ID_URZEDU from URZEDY order by NAZWA collate PL limit 1 offset 1")).toLong();
    pick([] { pickers::URZEDY("", "1", "0"); }, "Urzędy", [&](rt::WindowPtr w) {
        d.choose(w, "?LISTA", 2);
        d.press(w, "?WYBIERZ");
    });
    EXPECT_EQ(ID_URZEDU.get(), second);
    // ID_URZEDU still holds the office chosen above, so the zero must be written by the picker
    // itself.
    pick([] { pickers::URZEDY("", "1", "0"); }, "Urzędy", [](rt::WindowPtr) {});
    EXPECT_EQ(ID_URZEDU.get(), 0);
}
