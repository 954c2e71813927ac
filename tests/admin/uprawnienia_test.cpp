/*
 * Checks the rights window end to end: how a toggle spreads through the menu, resource and print
 * trees, what a save writes to the GRUPA_MENU, GRUPA_ZASOBY and GRUPA_WYDRUK tables, and when the
 * user is asked about pending changes. A typical test stores grants, opens the window so that it
 * loads them, toggles rows, and compares the icons shown with the rows saved. The window runs on
 * another thread, so the tests settle it before reading its state. An enabled "?B_ZASTOSUJ" serves
 * throughout as the sign that changes are pending.
 */
#include "uprawnienia_fixture.h"
#include "support/waitsteps.h"

#include <shell/main.h>
#include <shell/ustaw_prawa.h>
#include <admin/grupy_uzytkownicy.h>

#include <QRegularExpression>

#include <algorithm>

#include "runtime/interaction.h"

namespace {

// The three trees sit on separate tabs: the menu on the first, resources on the second, prints on
// the third. Tests call zakladka before working in the last two.
const QString kLista = QStringLiteral("?LIST1");
const QString kZasoby = QStringLiteral("?LIST3");
const QString kWydruki = QStringLiteral("?LIST4");

} // namespace

// Follows one grant the whole way: toggled in the window, stored for the group, then seen by a
// member who logs in and gets the main menu.
TEST_F(UprawnieniaTest, AGroupGrantedAFunctionInTheWindowGivesItsMemberThatFunctionOnTheMenu)
{
    // every row of the catalogue shown, so the tree's rows are its keys in order
    DANE_CZY_WERSJA_BUDZET = 1;
    GGG::IS_FUNKCJONALNOSC_CECH = 1;
    sql(QStringLiteral("insert into UZYTKOWNIK_FK (identyfikator, imie, nazwisko) values ('JAN', 'Jan', 'Nowak')"));
    // The generated id is read back first because EncodePWD takes it as an argument, so the hash
    // can be stored only by a second statement.
    const long jan = long(value(QStringLiteral("select id_uzytkownika from UZYTKOWNIK_FK where identyfikator = 'JAN'")).toLongLong());
    QString hash;
    ASSERT_EQ(EncodePWD(QStringLiteral("Tajne-1"), hash, jan), 1);
    sql(QStringLiteral("update UZYTKOWNIK_FK set haslos = ? where id_uzytkownika = ?"), {hash, qlonglong(jan)});
    // The membership is written as 'jan' while the user is JAN, so the menu check at the end also
    // depends on the two matching regardless of case.
    sql(QStringLiteral("insert into GRUPA_UZYTKOWNIK (id_firmy, id_grupy, id_uzyt) values (?, 1, 'jan')"), {qlonglong(alfa)});

    auto w = otworz();
    EXPECT_TRUE(d.hidden(w, "?ST_TEXT"));
    EXPECT_EQ(d.value(w, "?LIST"), "Kadry");   // the first group by name
    d.choose(w, "?LIST", "Księgowi");
    d.settle(w);
    const QStringList keys = kluczeMenu();
    // An assertion, not an expectation: the row toggled below is computed from this list, and with
    // differing lengths it could be a different function.
    ASSERT_EQ(d.rows(w, kLista).size(), size_t(keys.size()));
    // every row is shown by its caption, never by a raw key of the catalogue
    for (const rt::Row &r : d.rows(w, kLista)) {
        const QString caption = r.cells.value(0).trimmed();
        EXPECT_FALSE(caption.isEmpty() || caption.contains(QRegularExpression("^[0-9][0-9a-z_]*$"))) << caption.toStdString();
    }
    przelacz(w, kLista, int(keys.indexOf("3_1")) + 1);
    EXPECT_FALSE(d.disabled(w, "?B_ZASTOSUJ"));
    d.press(w, "?B_ZASTOSUJ");
    EXPECT_TRUE(d.disabled(w, "?B_ZASTOSUJ"));
    // The parent "3" is stored along with "3_1", since granting a row grants its ancestors.
    EXPECT_EQ(przydzialyMenu(), (QStringList{"3", "3_1"}));
    zamknij(w);

    LoginSettings login;
    login.identifier = QStringLiteral("JAN");
    login.password = QStringLiteral("Tajne-1");
    setLoginAnswer(login);
    QString owner, descriptor;
    ASSERT_EQ(LoginApp(0, 0, 0, 0, 0, owner, descriptor, 0), 1);
    // The descriptor is a comma-separated list whose first field is the user's id.
    DANE_ID_UZYT = descriptor.section(',', 0, 0);
    // SetUp made the session an administrator's; this is cleared so that the menu reflects the
    // group's grants. "?3_3", which was not granted, must then be disabled.
    DANE_ADMINISTRATOR = 0;
    shell::MainFrame frame;
    frame.Open(shell::mainFrameDecl(), QStringLiteral("Main"));
    shell::Ustaw_prawa(frame);
    EXPECT_FALSE(frame.window->disabled(frame.ctl("?3_1")));
    EXPECT_TRUE(frame.window->disabled(frame.ctl("?3_3")));
    frame.window->close();
}

// The menu tree filled on opening, a group's rights loaded and the save each
// show the wait pointer and give the arrow back.
TEST_F(UprawnieniaTest, LoadingAndSavingShowTheWaitCursor)
{
    // every row of the catalogue shown, so the tree's rows are its keys in order
    DANE_CZY_WERSJA_BUDZET = 1;
    GGG::IS_FUNKCJONALNOSC_CECH = 1;
    // Assigned by the first step and captured by reference, so the steps have to run in the order
    // listed.
    rt::WindowPtr w;
    const testsupport::WaitSteps steps = {
        {"opening", [&] { w = otworz(); }},
        {"a group's rights", [&] { d.choose(w, "?LIST", "Księgowi"); }},
        {"the save", [&] {
             // The toggle belongs to this step because without a change there is nothing to apply.
             przelacz(w, kLista, int(kluczeMenu().indexOf("3_1")) + 1);
             d.press(w, "?B_ZASTOSUJ");
         }},
    };
    // The helper returns the names of steps that lacked the wait pointer, so a failure prints
    // which step it was.
    EXPECT_EQ(testsupport::stepsWithoutWait(d, [&] { return w->thread(); }, steps, [&] { d.settle(w); }), QStringList{});
    zamknij(w);
}

// Granting a row grants its ancestors but not its children; withdrawing it clears the subtree. A
// row stored as granted under a parent that is not granted is a special case: toggling it counts
// as granting.
TEST_F(UprawnieniaTest, TheToggleCarriesThroughSubtreeAndAncestors)
{
    malyKatalog();
    // rows: 1 1_1 3 3_1 3_4 3_4_1 3_4_2 4 4_1 6 6_15 8 8_1
    struct Case {
        const char *name;
        QStringList stored;
        int row;
        QStringList granted;
        // One sign per row of the 13 listed above. In the first case row 6 is "3_4_1", so rows 3,
        // 5 and 6 turn "+"; rows 1, 2, 12 and 13 are fixed and show "+" throughout.
        const char *states;
    } cases[] = {
        {"a leaf grants its ancestors", {}, 6, {"3", "3_4", "3_4_1"}, "+++-++-----++"},
        {"a branch withdraws its subtree", {"3", "3_1", "3_4", "3_4_1", "3_4_2"}, 3, {}, "++---------++"},
        {"granted under a parent that is not: stays, subtree goes, parent granted", {"3_4", "3_4_1", "3_4_2"}, 5, {"3", "3_4"},
         "+++-+------++"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Grants left by the previous case would change what the toggle does, so each case begins
        // with its own stored set, written before the window loads it.
        sql(QStringLiteral("delete from GRUPA_MENU"));
        for (const QString &k : c.stored)
            sql(QStringLiteral("insert into GRUPA_MENU (id_firmy, id_grupy, id_menu) values (?, 2, ?)"), {qlonglong(alfa), k});
        auto w = otworz();
        przelacz(w, kLista, c.row);
        EXPECT_EQ(stany(w, kLista), QString::fromLatin1(c.states));
        d.press(w, "?B_ZASTOSUJ");
        // The fixed rows appear granted in the tree yet are not stored, so the expected list is
        // shorter than the number of plus signs.
        EXPECT_EQ(przydzialyMenu(2), c.granted);
        zamknij(w);
    }
}

TEST_F(UprawnieniaTest, FixedRowsDoNotToggleAndACollapsedRowOpensWhenToggled)
{
    malyKatalog();
    auto w = otworz();
    // the fixed rows are grey, on a white bar when selected
    EXPECT_EQ(d.rows(w, kLista)[1].look.text, rt::rgb(128, 128, 128));
    EXPECT_EQ(d.rows(w, kLista)[1].look.selectedBackground, rt::rgb(255, 255, 255));
    przelacz(w, kLista, 2);   // "Zmiana hasła" of the fixed branch
    // The button is the proof that nothing changed: the icons alone would not show a toggle that
    // had been recorded but not drawn.
    EXPECT_TRUE(d.disabled(w, "?B_ZASTOSUJ"));
    EXPECT_EQ(stany(w, kLista).left(2), "++");

    d.choose(w, kLista, 5);   // "3_4"
    d.key(w, rt::Key::Enter);
    d.settle(w);
    // Indexes into rows start at 0 while choose counts from 1, so row 5 is element 4. Enter has
    // folded it; the Space that follows must both unfold and toggle it.
    EXPECT_FALSE(d.rows(w, kLista)[4].expanded);
    d.key(w, rt::Key::Space);
    d.settle(w);
    EXPECT_TRUE(d.rows(w, kLista)[4].expanded);
    EXPECT_FALSE(d.disabled(w, "?B_ZASTOSUJ"));

    // closing with changes asks; "Nie" leaves the database as it was
    d.press(w, "?CLOSE");
    auto box = d.waitMessage();
    EXPECT_EQ(box.request.text, "Czy chcesz zapisać zmiany?");
    EXPECT_EQ(box.request.caption, "Nadawanie uprawnień");
    d.answer(box, "&Nie");
    d.waitClosed(w);
    EXPECT_TRUE(przydzialyMenu(2).isEmpty());
}

// Functions that the current mode hides must still be carried through a save, or switching modes
// would lose a group's rights.
TEST_F(UprawnieniaTest, RowsHiddenOutsideBudgetModeKeepTheirStoredGrants)
{
    malyKatalog();
    sql(QStringLiteral("insert into GRUPA_MENU (id_firmy, id_grupy, id_menu) values (?, 2, '4_1_5'), (?, 2, '6_15_1')"),
        {qlonglong(alfa), qlonglong(alfa)});
    // The small catalogue has 15 rows. With both switches off two are hidden, leaving 13, and each
    // switch brings one back.
    struct Case {
        std::uint8_t budzet, cechy;
        int rows;
    } cases[] = {{0, 0, 13}, {1, 0, 14}, {0, 1, 14}, {1, 1, 15}};
    for (const Case &c : cases) {
        DANE_CZY_WERSJA_BUDZET = c.budzet;
        GGG::IS_FUNKCJONALNOSC_CECH = c.cechy;
        auto w = otworz();
        EXPECT_EQ(d.rows(w, kLista).size(), size_t(c.rows)) << int(c.budzet) << int(c.cechy);
        zamknij(w);
    }
    // The loop ends with both switches on, so they are turned off again to have both stored grants
    // hidden during the save.
    DANE_CZY_WERSJA_BUDZET = 0;
    GGG::IS_FUNKCJONALNOSC_CECH = 0;
    auto w = otworz();
    przelacz(w, kLista, 4);   // "3_1"
    d.press(w, "?B_ZASTOSUJ");
    EXPECT_EQ(przydzialyMenu(2), (QStringList{"3", "3_1", "4_1_5", "6_15_1"}));
    zamknij(w);
}

TEST_F(UprawnieniaTest, ASaveThatFailsHalfWayStoresNothingAndKeepsTheChanges)
{
    malyKatalog();
    // The trigger refuses resource rows and leaves menu rows alone. Missing menu grants after the
    // failure therefore show that both kinds are saved or dropped together.
    sql(QStringLiteral("create trigger odmowa before insert on GRUPA_ZASOBY begin select raise(abort, 'zasoby zablokowane'); end"));
    auto w = otworz();
    przelacz(w, kLista, 4);
    zakladka(w, 2);
    przelacz(w, kZasoby, 2);   // account 100
    d.press(w, "?B_ZASTOSUJ");
    auto box = d.waitMessage();
    EXPECT_TRUE(box.request.text.contains("zasoby zablokowane")) << box.request.text.toStdString();
    d.answer(box, 1);
    d.settle(w);
    EXPECT_TRUE(przydzialyMenu(2).isEmpty());
    EXPECT_FALSE(d.disabled(w, "?B_ZASTOSUJ"));
    // Account 100 and its header are both still shown granted: the failed save takes nothing back
    // in the window.
    EXPECT_EQ(stany(w, kZasoby).left(2), "++");

    // the question on closing comes again; a save refused again keeps the window
    d.press(w, "?CLOSE");
    // Button 1 is "Tak". The save it starts meets the trigger again, so the error follows the
    // question and closing is called off.
    d.expectMessage("Czy chcesz zapisać zmiany?", 1);
    d.expectMessage("zasoby zablokowane");
    d.settle(w);
    EXPECT_TRUE(w->isOpen());

    // With the trigger gone the same pending changes go through without being made again, which
    // shows the window had kept them.
    sql(QStringLiteral("drop trigger odmowa"));
    d.press(w, "?CLOSE");
    d.expectMessage("Czy chcesz zapisać zmiany?", 1);
    d.waitClosed(w);
    EXPECT_EQ(przydzialyMenu(2), (QStringList{"3", "3_1"}));
    EXPECT_EQ(count("GRUPA_ZASOBY", "id_grupy = 2 and typ = 'K' and id_typu_funkcji = '100'"), 1);
}

TEST_F(UprawnieniaTest, ResourcesOfTheYearWithTheirHeadersAndTheSwitch)
{
    malyKatalog();
    // Three grants with different fates: document type 12 in this year is shown, account 100
    // belongs to the other year, and 201-01 is an analytic account with no row in the tree.
    sql(QStringLiteral("insert into GRUPA_ZASOBY (id_firmy, id_grupy, typ, id_typu_funkcji, id_lata_obrot) values "
                       "(?, 2, 'T', '12', ?), (?, 2, 'K', '100', ?), (?, 2, 'K', '201-01', ?)"),
        {qlonglong(alfa), qlonglong(rok), qlonglong(alfa), qlonglong(innyRok), qlonglong(alfa), qlonglong(rok)});
    auto w = otworz();
    zakladka(w, 2);
    EXPECT_TRUE(d.disabled(w, "?B_ZWIN"));
    EXPECT_EQ(d.column(w, kZasoby),
              (QStringList{"Konta syntetyczne", "100   Konto 100", "130   Konto 130", "201   Konto 201", "Typy dokumentów",
                           "FS   Faktury sprzedaży", "FZ   Faktury zakupu", "Dzienniki", "BANK   Bank", "KASA   Kasa",
                           "Dokumenty innych użytkowników dostępne przy rejestrowaniu"}));
    // the other year's grant of 100 does not count; a type is granted this year
    EXPECT_EQ(stany(w, kZasoby), "----++-----");

    przelacz(w, kZasoby, 8);    // "Dzienniki": every journal
    przelacz(w, kZasoby, 11);   // the switch
    // The header of a resource kind is not cleared with its last granted child: after this row 5
    // stays "+" while rows 6 and 7 are "-".
    przelacz(w, kZasoby, 6);    // FS withdrawn: its header stays shown granted
    EXPECT_EQ(stany(w, kZasoby), "----+--++++");
    przelacz(w, kZasoby, 3);    // 130 under a header not granted: both granted
    EXPECT_EQ(stany(w, kZasoby), "+-+-+--++++");
    d.press(w, "?B_ZASTOSUJ");
    // The last part of each string is 1 for the open year and 0 for another, so "K:100:0" is the
    // other year's grant. Headers have no row of their own, and the switch is stored as "O:1:1".
    const db::Result r = sql(QStringLiteral("select typ || ':' || id_typu_funkcji || ':' || (id_lata_obrot = ?) from GRUPA_ZASOBY "
                                            "where id_grupy = 2 order by typ, id_typu_funkcji, id_lata_obrot"),
                             {qlonglong(rok)});
    QStringList stored;
    for (const auto &row : r.rows)
        stored << row.value(0).toString();
    // the analytic account's grant is not shown and stays, as does the other year's
    EXPECT_EQ(stored, (QStringList{"D:21:1", "D:22:1", "K:100:0", "K:130:1", "K:201-01:1", "O:1:1"}));
    zamknij(w);
}

TEST_F(UprawnieniaTest, OnePrintIsOneGrantWhereverItIsListed)
{
    malyKatalog();
    // Neither of these prints is listed in the tree, so their grants can come through the save
    // only if it leaves unlisted prints alone.
    sql(QStringLiteral("insert into GRUPA_WYDRUK (id_firmy, id_grupy, id_wydruku) values (?, 2, 701), (?, 2, 601)"),
        {qlonglong(alfa), qlonglong(alfa)});
    auto w = otworz();
    zakladka(w, 3);
    const QStringList rows = d.column(w, kWydruki);
    EXPECT_FALSE(rows.contains("Deklaracja VAT-7"));
    EXPECT_FALSE(rows.contains("Klasyfikacja budżetowa - dochody"));
    // the header of that name, then the print itself
    const int wKsiedze = int(rows.indexOf("Księga główna wg kont")) + 2;
    // This is the header's row counted from 1. Used as an index from 0 it points one row lower, so
    // naglowekZbioru + 1 is the second row under the header.
    const int naglowekZbioru = int(rows.indexOf("Księgi rachunkowe")) + 1;
    // indexOf gives -1 for a missing text, which would make wKsiedze 1 and naglowekZbioru 0; these
    // two assertions catch both.
    ASSERT_GT(wKsiedze, 1);
    ASSERT_GT(naglowekZbioru, wKsiedze);
    EXPECT_EQ(rows.at(naglowekZbioru + 1), "Księga główna wg kont");
    przelacz(w, kWydruki, wKsiedze);
    const QString s = stany(w, kWydruki);
    EXPECT_EQ(s.at(wKsiedze - 1), QLatin1Char('+'));
    // Toggling the print in one place also marks its second listing and the header above that
    // listing, while the next row under that header stays as it was.
    EXPECT_EQ(s.at(naglowekZbioru - 1), QLatin1Char('+'));
    EXPECT_EQ(s.at(naglowekZbioru + 1), QLatin1Char('+'));
    EXPECT_EQ(s.at(naglowekZbioru + 2), QLatin1Char('-'));
    d.press(w, "?B_ZASTOSUJ");
    // one row for the print; the hidden prints' grants stay
    EXPECT_EQ(count("GRUPA_WYDRUK", "id_grupy = 2 and id_wydruku = 201"), 1);
    // Three rows: the print just granted and the two stored at the start.
    EXPECT_EQ(count("GRUPA_WYDRUK", "id_grupy = 2"), 3);
    zamknij(w);
}

TEST_F(UprawnieniaTest, ChoosingAnotherGroupAsksFirstAndSavesTheCurrentOne)
{
    malyKatalog();
    auto w = otworz();
    przelacz(w, kLista, 4);
    // the question comes between the choice and the load of the group chosen
    rt::input::post(w, rt::input::choose(w, w->ctl("?LIST"), 2));
    auto box = d.waitMessage();
    EXPECT_EQ(box.request.text, "Czy chcesz zapisać zmiany ?");
    EXPECT_EQ(box.request.caption, "KV-Zordi: Pytanie");
    d.answer(box, "&Tak");
    d.settle(w);
    // The changes go to group 2, which was on show when they were made, and not to the group being
    // chosen.
    EXPECT_EQ(przydzialyMenu(2), (QStringList{"3", "3_1"}));
    EXPECT_TRUE(przydzialyMenu(1).isEmpty());
    EXPECT_EQ(stany(w, kLista).mid(2, 2), "--");   // Księgowi have nothing
    EXPECT_TRUE(d.disabled(w, "?B_ZASTOSUJ"));
    zamknij(w);
}

TEST_F(UprawnieniaTest, StartedFromTheGroupsTreeItOpensWithThatGroupAndMarksItThere)
{
    malyKatalog();
    {
        // The window's thread works on the same structure, so the lock is held just for filling it
        // and is released before the window starts.
        std::lock_guard lock(admin::DrzewoGrup.mutex);
        admin::DrzewoGrup.rows = {{QStringLiteral("Alfa")}, {QStringLiteral("Kadry")}, {QStringLiteral("Księgowi")}};
        admin::DrzewoGrup.rows[2].ID_GRUPY = 1;
        admin::DrzewoGrup.L = admin::DrzewoGrup.rows[2];
        // Positions count from 1, so 3 stands for rows[2]. Choosing Kadry later has to move the
        // mark to 2.
        admin::DrzewoGrup.pozycja = 3;
    }
    admin::Uprawnienia_z_grup = 1;
    auto w = otworz();
    EXPECT_EQ(d.value(w, "?LIST"), "Księgowi");
    // The request is used up on opening, so the next start of the window does not take its group
    // from the tree again.
    EXPECT_EQ(admin::Uprawnienia_z_grup.get(), 0);
    d.choose(w, "?LIST", "Kadry");
    d.settle(w);
    {
        std::lock_guard lock(admin::DrzewoGrup.mutex);
        EXPECT_EQ(admin::DrzewoGrup.pozycja, 2);
        EXPECT_EQ(admin::DrzewoGrup.L.DISPLAY, "Kadry");
    }
    zamknij(w);
}

TEST_F(UprawnieniaTest, WithoutAYearOrWithoutGroupsTheWindowDoesNotOpen)
{
    // The year is checked here while the groups still exist, and the groups once the year is back,
    // so each message has a single cause.
    DANE_LATA_OBROTOWE = 0;
    int t = d.start("Uprawnienia");
    auto box = d.expectMessage("Brak określonego roku obrotowego danej firmy.");
    EXPECT_EQ(box.request.caption, "KV-Zordi: Ostrzeżenie");
    EXPECT_TRUE(d.waitThreadEnded(t));

    DANE_LATA_OBROTOWE = rok;
    sql(QStringLiteral("delete from GRUPA where id_firmy = ?"), {qlonglong(alfa)});
    t = d.start("Uprawnienia");
    box = d.expectMessage("W bieżącej firmie nie ma zdefiniowanych grup użytkowników.");
    EXPECT_EQ(box.request.caption, "KV-Zordi: Informacja");
    EXPECT_TRUE(d.waitThreadEnded(t));
    // A window that refuses to open must also leave no entry in the list of running threads.
    EXPECT_EQ(rt::DANE_WATKI().count(), 0);
}

TEST_F(UprawnieniaTest, EnterOnAGroupOfTheGroupsTreeOpensItsRights)
{
    malyKatalog();
    d.start("Grupy");
    auto drzewo = d.waitWindow("Grupy");
    d.settle(drzewo);
    const int row = int(d.column(drzewo, "?LIST1").indexOf("Księgowi")) + 1;
    // A missing name would give -1 + 1 = 0, which is not a row.
    ASSERT_GT(row, 0);
    d.choose(drzewo, "?LIST1", row);
    // Keys go to the focused control, so the tree needs the focus before Enter.
    d.focus(drzewo, "?LIST1");
    d.key(drzewo, rt::Key::Enter);
    auto w = d.waitWindow("Uprawnienia");
    d.settle(w);
    d.settle(w);
    EXPECT_EQ(d.value(w, "?LIST"), "Księgowi");
    // The rights window gets a thread of its own, so the groups window stays usable and is closed
    // separately.
    EXPECT_NE(w->thread(), drzewo->thread());
    zamknij(w);
    d.press(drzewo, "?CLOSE");
    d.waitClosed(drzewo);
}

// A save has to write the differences from what was loaded, not replace the group's whole set, or
// the later save would erase the earlier one.
TEST_F(UprawnieniaTest, TwoWorkstationsSavingOneGroupKeepEachOthersChanges)
{
    malyKatalog();
    auto w = otworz();   // the first workstation: "Kadry" loaded
    przelacz(w, kLista, 4);   // "3_1"

    // the second workstation loads the same group and grants "4_1" meanwhile
    coredata::GrupaRecord kadry;
    ASSERT_TRUE(admin::czytajGrupe(alfa, 2, kadry));
    admin::DrzewaUprawnien wczytane;
    ASSERT_TRUE(admin::Wczytaj_menu(wczytane.menu, {}));
    admin::wczytajStanyMenu(wczytane.menu, kadry);
    // The copy is changed while wczytane stays as loaded; the save receives both and can tell a
    // change from a grant that was already there.
    admin::DrzewaUprawnien teraz = wczytane;
    const auto wiersz = std::find_if(teraz.menu.begin(), teraz.menu.end(), [](const admin::KolRow &r) { return r.ID_MENU == "4_1"; });
    ASSERT_NE(wiersz, teraz.menu.end());
    // This is the function of the admin namespace, which counts rows from 0, unlike the fixture's
    // przelacz, which counts from 1.
    admin::przelacz(teraz.menu, int(wiersz - teraz.menu.begin()), admin::Kaskada::Menu);
    admin::ZmianyUprawnien zmiany;
    zmiany.menu = true;
    QString error;
    ASSERT_TRUE(admin::Zapisz_uprawnienia(kadry, rok, wczytane, teraz, zmiany, error)) << error.toStdString();
    EXPECT_EQ(przydzialyMenu(2), (QStringList{"4", "4_1"}));

    // the first saves after it: its own change joins, the other's stays
    d.press(w, "?B_ZASTOSUJ");
    EXPECT_EQ(przydzialyMenu(2), (QStringList{"3", "3_1", "4", "4_1"}));
    zamknij(w);
}

// The question comes as the group list drops down, before any other group
// is chosen: the save (or the refusal) is for the group still shown, and the
// choice that follows asks nothing more.
TEST_F(UprawnieniaTest, TheQuestionComesWhenTheGroupListDropsDownBeforeTheChoice)
{
    struct Case {
        const char *answer;
        QStringList savedForTheShownGroup;
    };
    malyKatalog();
    const QStringList before = przydzialyMenu(2);
    // "Tak" must leave the toggled function and its parent stored; "Nie" must leave the set read
    // before the window opened, which is empty here.
    const Case cases[] = {{"&Tak", {"3", "3_1"}}, {"&Nie", before}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer);
        auto w = otworz();
        przelacz(w, kLista, 4);
        EXPECT_FALSE(d.disabled(w, "?B_ZASTOSUJ"));
        d.dropDown(w, "?LIST");
        auto box = d.waitMessage();
        EXPECT_EQ(box.request.text, "Czy chcesz zapisać zmiany ?");
        EXPECT_EQ(box.request.caption, "KV-Zordi: Pytanie");
        d.answer(box, c.answer);
        // the save comes as an event the window posts itself once answered
        d.settle(w);
        d.settle(w);
        EXPECT_EQ(przydzialyMenu(2), c.savedForTheShownGroup);
        EXPECT_TRUE(d.disabled(w, "?B_ZASTOSUJ"));
        // Entry 2 is Księgowi. The question was settled when the list dropped down, so no second
        // one may appear and group 1 must remain without grants.
        d.choose(w, "?LIST", 2);
        d.settle(w);
        EXPECT_TRUE(d.noMessagePending());
        EXPECT_TRUE(przydzialyMenu(1).isEmpty());
        // It can close without a question because either answer has already dealt with the pending
        // changes.
        zamknij(w);
        // the next case starts from the same grants
        sql("delete from GRUPA_MENU where id_firmy = ? and id_grupy = 2", {qlonglong(alfa)});
        for (const QString &f : before)
            sql("insert into GRUPA_MENU (id_firmy, id_grupy, id_menu) values (?, 2, ?)", {qlonglong(alfa), f});
    }
}
