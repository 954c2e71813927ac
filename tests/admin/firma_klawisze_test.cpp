#include "workplace_fixture.h"

#include <libs/pickers/pickers.h>
#include <libs/placeholders/placeholders.h>

#include "runtime/input.h"
#include "server/server.h"

// The keys of the company list and the company form, and the wait pointer
// of their long steps.

namespace {

class FirmaKlawiszeTest : public WorkplaceTest {
protected:
    void SetUp() override
    {
        WorkplaceTest::SetUp();
        pickers::registerPickerProcedures();
        placeholders::registerPlaceholderProcedures();
        user("ADAM");
        alfa = company("Alfa");
        DANE_ID_FIRMY = alfa;
    }
    QString wybrana(const rt::WindowPtr &w)
    {
        const int s = w->selected(w->ctl("?LIST"));
        const auto rows = d.rows(w, "?LIST");
        return s >= 1 && s <= int(rows.size()) ? rows[size_t(s - 1)].cells[1] : QString();
    }
    /** The pointer changes the window's thread asked for. */
    std::vector<rt::Cursor> wskazniki(int thread)
    {
        std::vector<rt::Cursor> out;
        for (const auto &[cursor, t] : view.cursorHistory())
            if (t == thread)
                out.push_back(cursor);
        return out;
    }
    long alfa = 0;
};

TEST_F(FirmaKlawiszeTest, TheLocatorStepsToTheFirstNameFromTheTypedCharacterOn)
{
    for (const char *name : {"Beta", "bravo", "Delta", "Łąka", "Żubr"})
        company(QString::fromUtf8(name));
    auto w = firmy();
    d.focus(w, "?LIST");
    struct Przypadek {
        QChar typed;
        const char *selected;
    };
    const Przypadek przypadki[] = {
        {QLatin1Char('b'), "Beta"},    {QLatin1Char('B'), "Beta"},  // small or capital
        {QLatin1Char('c'), "Delta"},                                 // none with C: the next name
        {QChar(u'ł'), "Łąka"},         {QLatin1Char('L'), "Łąka"},   // Ł follows L
        {QChar(u'Ź'), "Żubr"},         {QLatin1Char('x'), "Żubr"},
        {QLatin1Char('7'), "Alfa"},                                  // digits come before every letter
        {QChar(u'ż'), "Żubr"},
    };
    for (const Przypadek &p : przypadki) {
        const int key = rt::input::keyOfCharacter(p.typed);
        ASSERT_NE(key, 0) << QString(p.typed).toStdString();
        d.key(w, key);
        d.settle(w);
        EXPECT_EQ(wybrana(w), QString::fromUtf8(p.selected)) << QString(p.typed).toStdString();
    }
    // the buttons follow the row the locator chose
    company("Omega", 0);
    d.choose(w, "?FILTROWANIE", 3);
    d.focus(w, "?LIST");
    d.key(w, rt::input::keyOfCharacter(QLatin1Char('o')));
    d.settle(w);
    EXPECT_EQ(wybrana(w), "Omega");
    EXPECT_EQ(d.text(w, "?B_PRZYDZIEL"), "Podłącz");
    EXPECT_TRUE(d.disabled(w, "?B_WYBIERZ"));
}

TEST_F(FirmaKlawiszeTest, DeletingACompanyShowsTheWaitPointerUntilItIsDone)
{
    const long beta = company("Beta");
    auto w = firmy();
    d.choose(w, "?LIST", 2);
    d.press(w, "?DELETE");
    d.expectMessage("Potwierdzasz usuwanie?", 1);
    d.expectMessage("Potwierdzasz usunięcie firmy ?", 1);
    d.settle(w);
    EXPECT_EQ(count("FIRMA", "id_firmy = ?", {qlonglong(beta)}), 0);
    EXPECT_EQ(wskazniki(w->thread()), (std::vector<rt::Cursor>{rt::Cursor::Wait, rt::Cursor::Arrow}));

    // a refused delete gives the pointer back before it tells why
    const long gamma = company("Gamma");
    server::registerProcedure("QBV_KartotekaZapisSkasuj", [](const db::Params &) { return db::Result::failure("Serwer nie odpowiada."); });
    d.press(w, "?B_ODSWIEZ");
    d.choose(w, "?LIST", 2);
    d.press(w, "?DELETE");
    d.expectMessage("Potwierdzasz usuwanie?", 1);
    d.expectMessage("Potwierdzasz usunięcie firmy ?", 1);
    auto box = d.waitMessage();
    EXPECT_EQ(box.request.text, "Serwer nie odpowiada.");
    EXPECT_EQ(wskazniki(w->thread()).size(), 4u);
    EXPECT_EQ(wskazniki(w->thread()).back(), rt::Cursor::Arrow);
    d.answer(box, 1);
    d.settle(w);
    EXPECT_EQ(count("FIRMA", "id_firmy = ?", {qlonglong(gamma)}), 1);
}

TEST_F(FirmaKlawiszeTest, TheSmallTaxpayerHistoryLoadsUnderTheWaitPointer)
{
    ID_NOWEJ_FIRMY = alfa;
    const int t = d.start("Historia_MP", "1");
    auto w = d.waitWindow("Historia_MP");
    d.press(w, "?B_ZAMKNIJ");
    EXPECT_TRUE(d.waitThreadEnded(t));
    EXPECT_EQ(wskazniki(t), (std::vector<rt::Cursor>{rt::Cursor::Wait, rt::Cursor::Arrow}));
}

// Ins, F2 and Del belong to the list of the page in front; F4 sets the
// default of the accounts' or the offices' page.
TEST_F(FirmaKlawiszeTest, TheListKeysActOnThePageInFront)
{
    sql("insert into URZEDY_FIRMY (ID_URZEDU, ID_FIRMY, TYP_URZEDU, DATA_OD) values (1, ?, 'US', 1), (2, ?, 'US', 2)",
        {qlonglong(alfa), qlonglong(alfa)});
    sql("insert into RACHUNEK_FIRMY (ID_FIRMY, KOD_RACHUNKU, NUMER_RACHUNKU) values (?, 1, '11'), (?, 2, '22')",
        {qlonglong(alfa), qlonglong(alfa)});
    auto w = daneFirmy();
    EXPECT_EQ(d.text(w, "?HINT_INSERT:5"), "Ins");
    // on the first page the keys open nothing
    for (int key : {int(rt::Key::Insert), int(rt::Key::F2), int(rt::Key::Delete), int(rt::Key::F4)}) {
        d.key(w, key);
        d.settle(w);
        EXPECT_TRUE(d.noMessagePending()) << key;
        EXPECT_EQ(view.openWindows().size(), 1u) << key;
    }

    struct Strona {
        int tab;
        const char *form;
    };
    for (const Strona s : {Strona{2, "Up_Adresy"}, Strona{3, "Up_Adresy_Alias1"}, Strona{4, "Up_Adresy_Alias2"},
                           Strona{6, "Up_Urzedy_Firmy"}}) {
        d.showTab(w, "?SHEET1", s.tab);
        d.key(w, rt::Key::Insert);
        auto f = d.waitWindow(s.form);
        EXPECT_TRUE(f->title().endsWith("Dodaj")) << s.form;
        d.press(f, "?CANCEL");
        d.waitClosed(f);
        d.settle(w);
    }

    // the offices' page: F2 changes the selected row, Del asks, F4 makes it the default
    d.choose(w, "?LIST:6", 2);
    d.key(w, rt::Key::F2);
    auto f = d.waitWindow("Up_Urzedy_Firmy");
    EXPECT_TRUE(f->title().endsWith("Popraw"));
    d.press(f, "?CANCEL");
    d.waitClosed(f);
    d.settle(w);
    d.key(w, rt::Key::Delete);
    d.expectMessage("Potwierdzasz usunięcie wybranej pozycji?", 2);
    d.settle(w);
    d.choose(w, "?LIST:6", 2);
    d.key(w, rt::Key::F4);
    d.settle(w);
    EXPECT_EQ(d.rows(w, "?LIST:6")[1].icon, "~boxon_red.ico");
    EXPECT_EQ(d.rows(w, "?LIST:6")[0].icon, "");

    // the accounts' page has its own F4
    d.showTab(w, "?SHEET1", 5);
    d.choose(w, "?LIST:5", 1);
    d.key(w, rt::Key::F4);
    d.settle(w);
    EXPECT_EQ(d.rows(w, "?LIST:5")[0].icon, "~boxon_red.ico");
    d.press(w, "?OK");
    d.waitClosed(w);
    EXPECT_EQ(value("select id_urzedu_domyslnego || '/' || (id_rachunku_domyslnego = (select min(ID_RACHUNKU) from RACHUNEK_FIRMY)) "
                    "from FIRMA where id_firmy = ?",
                    {qlonglong(alfa)}).toString(),
              "2/1");
    EXPECT_EQ(count("URZEDY_FIRMY"), 2) << "the delete question was answered No";
}

// The postal code and the voivodeship are completed from their dictionaries
// as the user types; what he shortens stays as he left it.
TEST_F(FirmaKlawiszeTest, TheAddressFormCompletesThePostalCodeAndTheVoivodeship)
{
    auto w = daneFirmy();
    d.press(w, "?INSERT");
    auto f = d.waitWindow("Up_Adresy");
    struct Krok {
        const char *pole, *wpisane, *widac;
    };
    const Krok kroki[] = {
        {"?ADF:KOD_POCZTOWY", "3", "30-001"},
        {"?ADF:KOD_POCZTOWY", "35", "35-001"},     // the next key replaces the completion
        {"?ADF:KOD_POCZTOWY", "35", "35"},         // the completion deleted: it stays deleted
        {"?ADF:KOD_POCZTOWY", "35-0", "35-001"},
        {"?ADF:KOD_POCZTOWY", "9", "90-001"},      // the whole text typed anew
        {"?ADF:KOD_POCZTOWY", "9%", "9%"},         // no code begins so; nothing is a wildcard
        {"?ADF:KOD_POCZTOWY", "35-001", "35-001"},
        {"?ADF:WOJEWODZTWO", "ma", "małopolskie"},
        {"?ADF:WOJEWODZTWO", "maz", "mazowieckie"},
        {"?ADF:WOJEWODZTWO", "Ś", "śląskie"},
        {"?ADF:WOJEWODZTWO", "xyz", "xyz"},
    };
    QString pole;
    for (const Krok &k : kroki) {
        if (pole != QLatin1String(k.pole))
            d.focus(f, k.pole);
        pole = QLatin1String(k.pole);
        d.typing(f, k.pole, QString::fromUtf8(k.wpisane));
        EXPECT_EQ(d.value(f, k.pole), QString::fromUtf8(k.widac)) << k.pole << " " << k.wpisane;
    }
    // the completed code is looked up as a typed one is
    d.type(f, "?ADF:KOD_POCZTOWY", d.value(f, "?ADF:KOD_POCZTOWY"));
    EXPECT_EQ(d.value(f, "?ADF:MIEJSCOWOSC"), "Rzeszów");
    d.press(f, "?CANCEL");
    d.waitClosed(f);
}

} // namespace
