/*
 * Checks the tree of filters beside the log browse: the row selected in ?LIST2 decides which log
 * entries ?LIST1 shows. A branch applies its own condition together with those of its ancestors,
 * and row 1 is the root, which filters nothing. Trees are built through the window's own dialogs,
 * or written straight into KONFIGURACJE_DRZEWA_FILTROW when a test needs rows of an exact length
 * or rows the browse cannot apply. The tests select a tree row, let the window settle and compare
 * the operation texts, newest first.
 */
#include "log_fixture.h"

#include <functional>

namespace {

class DrzewoFiltrowTest : public LogTest {
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        // The entries differ so that each condition of the tree drops a known one: "x trzy" has
        // another kind, "x cztery" another module, "bez" has no x, and only "x dwa" is EWA's.
        wpis(adam, alfa, alfa2026, "SYS", "I", QStringLiteral("x jeden"), "2026-03-01 08:00:00");
        wpis(ewa, alfa, alfa2026, "SYS", "I", QStringLiteral("x dwa"), "2026-03-02 08:00:00");
        wpis(adam, alfa, alfa2026, "SYS", "P", QStringLiteral("x trzy"), "2026-03-03 08:00:00");
        wpis(adam, alfa, alfa2026, "KSI", "I", QStringLiteral("x cztery"), "2026-03-04 08:00:00");
        wpis(adam, alfa, alfa2026, "SYS", "I", QStringLiteral("bez"), "2026-03-05 08:00:00");
    }

    // The argument under is the row, counted from 1, of the branch that becomes the parent; the
    // new branch goes below the parent's existing sub-branches.
    void dodajGalaz(const rt::WindowPtr &w, int under, const char *column, const char *op, const QString &value)
    {
        d.choose(w, "?LIST2", under);
        d.press(w, "?B_DODAJ");
        auto g = d.waitWindow("TREE_DODAJ_GALAZ");
        d.choose(g, "?KOLUMNA", QString::fromUtf8(column));
        d.choose(g, "?WARUNEK", QString::fromUtf8(op));
        d.type(g, "?WARTOSC", value);
        d.press(g, "?OK");
        d.waitClosed(g);
        // The next call addresses the tree by row number, so the tree has to be refilled before
        // this returns.
        d.settle(w);
    }
    /** The tree: Wszystko / System (Inne operacje (contains x), EWA). */
    void budujDrzewo(const rt::WindowPtr &w)
    {
        // Row numbers refer to the tree as it stands at each call. System becomes row 2, Inne
        // operacje row 3 and EWA row 4; the last branch, added under row 3, takes row 4 and pushes
        // EWA to row 5.
        dodajGalaz(w, 1, "Moduł", "równe", "System");
        dodajGalaz(w, 2, "Rodzaj operacji", "równe", "Inne operacje");
        dodajGalaz(w, 2, "Identyfikator", "równe", "EWA");
        dodajGalaz(w, 3, "Identyfikacja operacji", "zawiera", "x");
    }
    QStringList drzewo(const rt::WindowPtr &w) { return d.column(w, "?LIST2"); }
    rt::WindowPtr menu(const rt::WindowPtr &w)
    {
        d.press(w, "?B_WYBOR");
        return d.waitWindow("POPUP");
    }
    // Stores a configuration directly, the root first with lp 1 and depth 0, then the given pairs
    // of depth and value from lp 2 on. Their order in the vector is the order in the tree, so a
    // parent has to come before its children.
    void zapiszKonfiguracje(const QString &name, const std::vector<std::pair<int, QString>> &rows)
    {
        int lp = 0;
        sql("insert into KONFIGURACJE_DRZEWA_FILTROW (id_firmy, identyfikator, id_przegladarki, nazwa, lp, display, poziom) "
            "values (?, 'ADAM', 35, ?, ?, 'Wszystko', 0)",
            {qlonglong(alfa), name, ++lp});
        for (const auto &[depth, v] : rows)
            sql("insert into KONFIGURACJE_DRZEWA_FILTROW (id_firmy, identyfikator, id_przegladarki, nazwa, lp, display, poziom, "
                "pole, wartosc, warunek) values (?, 'ADAM', 35, ?, ?, ?, ?, 'UFL:SZCZEGOLY_OPERACJI', ?, 'LIK')",
                {qlonglong(alfa), name, ++lp, QStringLiteral("gałąź %1").arg(depth), depth, v});
    }
    void wybierzKonfiguracje(const rt::WindowPtr &w, const QString &name)
    {
        // Entry 3 of the tree's menu opens the choice of a stored configuration; entry 1 saves the
        // current tree and entry 2 deletes the current configuration.
        menu(w);
        wybierzZMenu(w, 3);
        auto dlg = d.waitWindow("TREE_WYBIERZ_KONFIG");
        d.choose(dlg, "?LISTA", name);
        d.press(dlg, "?WYBIERZ");
        d.waitClosed(dlg);
        uspokoj(w);
    }
};

} // namespace

TEST_F(DrzewoFiltrowTest, ASelectedBranchFiltersByItselfAndItsAncestorsOnly)
{
    auto w = otworz();
    EXPECT_EQ(drzewo(w), QStringList{"Wszystko"});
    budujDrzewo(w);
    EXPECT_EQ(drzewo(w), (QStringList{"Wszystko", "Moduł równe System", "Rodzaj operacji równe Inne operacje",
                                      "Identyfikacja operacji zawiera x", "Identyfikator równe EWA"}));
    const auto rows = d.rows(w, "?LIST2");
    // The vector counts from 0, so rows[3] is row 4 of the list. The root has level 1, which puts
    // the text condition at 4 and EWA, directly under System, at 3.
    EXPECT_EQ(rows[3].level, 4);
    EXPECT_EQ(rows[4].level, 3);
    EXPECT_EQ(rows[1].icon, "~Firma.ico");

    // Going up from row 4 drops one condition at a time and brings back one entry: "bez" without
    // the text, "x trzy" without the kind, "x cztery" without the module. Row 5 asks only for
    // System and EWA.
    struct Case { int row; QStringList listed; } cases[] = {
        {4, {"x dwa", "x jeden"}},                  // EWA of the sibling branch is not required
        {5, {"x dwa"}},
        {3, {"bez", "x dwa", "x jeden"}},
        {2, {"bez", "x trzy", "x dwa", "x jeden"}},
        {1, {"bez", "x cztery", "x trzy", "x dwa", "x jeden"}},
    };
    for (const Case &c : cases) {
        d.choose(w, "?LIST2", c.row);
        EXPECT_EQ(szczegoly(w), c.listed) << c.row;
    }

    // the tree and a quick filter hold together, with the fixed rule
    wpis(adam, alfa, alfa2026, "HID", "I", QStringLiteral("x ukryty"), "2026-03-06 08:00:00");
    d.choose(w, "?LIST2", 4);
    // Row 4 alone lists "x dwa" and "x jeden"; the quick filter takes EWA's entry away, so both
    // filters must apply at once.
    szybkiFiltrBezEwy(w);
    EXPECT_EQ(szczegoly(w), QStringList{"x jeden"});
}

TEST_F(DrzewoFiltrowTest, DeletingABranchTakesItsSubBranchesAndTheTreeOutlivesTheWindow)
{
    auto w = otworz();
    budujDrzewo(w);
    // Row 3 has one sub-branch, so two of the five rows go and EWA moves up from row 5 to row 3.
    d.choose(w, "?LIST2", 3);
    d.press(w, "?B_USUN");
    uspokoj(w);
    EXPECT_EQ(drzewo(w), (QStringList{"Wszystko", "Moduł równe System", "Identyfikator równe EWA"}));
    EXPECT_EQ(w->selected(w->ctl("?LIST2")), 3);
    EXPECT_EQ(szczegoly(w), QStringList{"x dwa"}) << "the row now in its place filters the list";

    // the pop-up menu of the tree deletes the last row: the root is selected
    d.focus(w, "?LIST2");
    // The right button arrives as a key and goes to the control with the focus, which is why the
    // tree is focused first.
    d.key(w, admin::kPrawyPrzyciskMyszy);
    wybierzZMenu(w, 2);
    EXPECT_EQ(drzewo(w), (QStringList{"Wszystko", "Moduł równe System"}));
    // No row moves up into the place of the deleted last one, and the selection goes to the root,
    // not to the row above.
    EXPECT_EQ(w->selected(w->ctl("?LIST2")), 1);
    EXPECT_EQ(szczegoly(w).size(), 5);

    zamknij(w);
    w = otworz();
    EXPECT_EQ(drzewo(w), (QStringList{"Wszystko", "Moduł równe System"}));
    auto m = menu(w);
    EXPECT_FALSE(d.disabled(m, "?POPUP1"));
    EXPECT_TRUE(d.disabled(m, "?POPUP2")) << "no configuration is current after a reopening";
    d.key(m, rt::Key::Esc);
    d.waitClosed(m);

    // Deleting the root removes all the branches, but the root itself stays.
    d.choose(w, "?LIST2", 1);
    d.press(w, "?B_USUN");
    EXPECT_EQ(drzewo(w), QStringList{"Wszystko"});
    m = menu(w);
    EXPECT_TRUE(d.disabled(m, "?POPUP1")) << "a tree of its root alone is not saved";
    d.key(m, rt::Key::Esc);
    d.waitClosed(m);
}

TEST_F(DrzewoFiltrowTest, SavedConfigurationsAreChosenAndDeleted)
{
    auto w = otworz();
    budujDrzewo(w);
    menu(w);
    wybierzZMenu(w, 1);
    auto dlg = d.waitWindow("TREE_DODAJ_KONFIG");
    d.type(dlg, "?NAZWA", "Moja");
    d.press(dlg, "?OK");
    d.waitClosed(dlg);
    d.settle(w);
    // The root is stored too: one row for it and four for the branches.
    EXPECT_EQ(count("KONFIGURACJE_DRZEWA_FILTROW", "nazwa = 'Moja' and identyfikator = 'ADAM' and id_przegladarki = 35"), 5);
    // lp follows the order of the tree, so 4 is the text condition and its "zawiera" is stored as
    // LI.
    EXPECT_EQ(value("select warunek from KONFIGURACJE_DRZEWA_FILTROW where nazwa = 'Moja' and lp = 4").toString(), "LI");

    // The tree is emptied first, so the five rows seen next can only come from the stored
    // configuration.
    d.choose(w, "?LIST2", 1);
    d.press(w, "?B_USUN");
    wybierzKonfiguracje(w, "Moja");
    EXPECT_EQ(drzewo(w).size(), 5);
    d.choose(w, "?LIST2", 4);
    EXPECT_EQ(szczegoly(w), (QStringList{"x dwa", "x jeden"}));

    menu(w);
    wybierzZMenu(w, 2);
    const auto box = d.waitMessage();
    EXPECT_EQ(box.request.text, "Czy chcesz usunąć aktualną konfigurację filtra ?");
    EXPECT_EQ(box.request.caption, "KV-Zordi: Pytanie");
    // The second button is the default, so Yes has to be given explicitly.
    EXPECT_EQ(box.request.defaultButton, 2);
    d.answer(box, "&Tak");
    uspokoj(w);
    EXPECT_EQ(count("KONFIGURACJE_DRZEWA_FILTROW"), 0);
    // Deleting the configuration empties the tree as well, and the list shows all five entries
    // again.
    EXPECT_EQ(drzewo(w), QStringList{"Wszystko"});
    EXPECT_EQ(szczegoly(w).size(), 5);
}

TEST_F(DrzewoFiltrowTest, ATreePartOf600CharactersIsDroppedWithTheWarning)
{
    // seven nested text searches: 7 x 32 + 6 x 5 characters around the values
    const QString fifty(50, QLatin1Char('a'));
    std::vector<std::pair<int, QString>> rows;
    // The fixed text takes 224 + 30 = 254 characters and these six values 300, which makes 554. A
    // last value of 46 gives exactly 600, one of 45 gives 599.
    for (int depth = 1; depth <= 6; ++depth)
        rows.emplace_back(depth, fifty);
    // Copied before the seventh branch is added, so the two trees differ only in the length of
    // their last value.
    auto six = rows;
    rows.emplace_back(7, QString(46, QLatin1Char('a')));
    six.emplace_back(7, QString(45, QLatin1Char('a')));
    zapiszKonfiguracje("600", rows);
    zapiszKonfiguracje("599", six);
    // Fifty letters contain each of the shorter values, so this entry meets all seven conditions.
    wpis(adam, alfa, alfa2026, "SYS", "I", fifty, "2026-03-09 08:00:00");

    auto w = otworz();
    wybierzKonfiguracje(w, "599");
    // The root and seven nested branches make eight rows; only the deepest joins all seven
    // conditions.
    d.choose(w, "?LIST2", 8);
    EXPECT_EQ(szczegoly(w), QStringList{fifty}) << "599 characters filter the list";
    EXPECT_TRUE(d.noMessagePending());

    wybierzKonfiguracje(w, "600");
    d.choose(w, "?LIST2", 8);
    const auto box = d.expectMessage("Wyrażenie filtrujące jest za długie.");
    EXPECT_EQ(box.request.lines(), (QStringList{"Wyrażenie filtrujące jest za długie.", "Filtr będzie zignorowany."}));
    d.settle(w);
    // The five entries of the set-up and the one added here.
    EXPECT_EQ(szczegoly(w).size(), 6) << "the list is filtered without the tree part";
}

TEST_F(DrzewoFiltrowTest, AStoredBranchTheBrowseCannotApplyIsNamedAndListsNothing)
{
    // The first three each fail for another reason: letters for a numeric column, an unknown
    // column, an unknown comparison. The fourth is sound and must still work.
    struct Galaz { const char *display, *pole, *wartosc, *warunek; } galezie[] = {
        {"Firma z literami", "UFL:ID_FIRMY", "abc", "="},
        {"Kolumna obca", "UFL:NIEZNANA", "x", "="},
        {"Porównanie obce", "UFL:SZCZEGOLY_OPERACJI", "x", "??"},
        {"Zawiera x", "UFL:SZCZEGOLY_OPERACJI", "x", "LI"},
    };
    int lp = 0;
    sql("insert into KONFIGURACJE_DRZEWA_FILTROW (id_firmy, identyfikator, id_przegladarki, nazwa, lp, display, poziom) "
        "values (?, 'ADAM', 35, 'Stara', ?, 'Wszystko', 0)",
        {qlonglong(alfa), ++lp});
    // All four have depth 1, so they are siblings and a broken one cannot affect the others.
    for (const Galaz &g : galezie)
        sql("insert into KONFIGURACJE_DRZEWA_FILTROW (id_firmy, identyfikator, id_przegladarki, nazwa, lp, display, poziom, "
            "pole, wartosc, warunek) values (?, 'ADAM', 35, 'Stara', ?, ?, 1, ?, ?, ?)",
            {qlonglong(alfa), ++lp, QString::fromUtf8(g.display), QLatin1String(g.pole), QLatin1String(g.wartosc), QLatin1String(g.warunek)});
    auto w = otworz();
    wybierzKonfiguracje(w, "Stara");
    // Row 1 is the root, so row 2 shows galezie[0], hence the row - 2 below.
    for (int row = 2; row <= 4; ++row) {
        SCOPED_TRACE(row);
        d.choose(w, "?LIST2", row);
        const auto box = d.waitMessage();
        EXPECT_EQ(box.request.text, QStringLiteral("Gałąź \"%1\" drzewa filtrów ma warunek, którego nie można zastosować.|"
                                                   "Gałąź nie pokaże żadnych pozycji, dopóki jej warunek nie zostanie poprawiony.")
                                        .arg(QString::fromUtf8(galezie[row - 2].display)));
        // The user is told the branch by its displayed name; the stored column name must not reach
        // him.
        EXPECT_FALSE(box.request.text.contains("UFL:"));
        d.answer(box, 1);
        uspokoj(w);
        EXPECT_TRUE(szczegoly(w).isEmpty()) << "nothing out of sight of the tree";
    }
    d.choose(w, "?LIST2", 5);
    // The sound branch still filters: of the five entries only "bez" has no x.
    EXPECT_EQ(szczegoly(w), (QStringList{"x cztery", "x trzy", "x dwa", "x jeden"}));
}

// The right mouse button on a row of either list of the browse: the row
// becomes the current one, then its pop-up menu offers its choices, and the
// choice runs on that row.
TEST_F(DrzewoFiltrowTest, TheRightButtonOnARowChoosesItAndOpensItsPopUpMenu)
{
    struct Case {
        const char *list;
        int row;
        QStringList entries;
        int choice;
        std::function<void(const rt::WindowPtr &)> after;
        // A case that leaves this out expects no picture beside its first entry.
        const char *firstIcon = "";   // the picture beside the first entry
    };
    const Case cases[] = {
        {"?LIST2", 3, {"Dodaj", "Usuń"}, 2,
         [&](const rt::WindowPtr &w) {
             EXPECT_EQ(drzewo(w), (QStringList{"Wszystko", "Moduł równe System", "Identyfikator równe EWA"}));
         }},
        {"?LIST1", 2, {"Konfiguracja kolumn"}, 1,
         [&](const rt::WindowPtr &) {
             auto dlg = d.waitWindow("Konfiguracja kolumn");
             d.press(dlg, "?ANULUJ");
             d.waitClosed(dlg);
         },
         "~_konfkol.ico"},
    };
    auto w = otworz();
    budujDrzewo(w);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list);
        // Another row is made current first, so the check below shows that the right click itself
        // moved the selection.
        d.choose(w, c.list, 1);
        d.contextMenu(w, c.list, c.row);
        EXPECT_EQ(w->selected(w->ctl(c.list)), c.row);
        auto menu = d.waitWindow("POPUP");
        QStringList entries;
        // The entries are numbered from 1 without gaps, and the loop ends at the first number that
        // has no control. An extra or missing entry therefore changes the compared list.
        for (int i = 1; menu->ctl(QStringLiteral("?POPUP%1").arg(i)); ++i)
            entries << d.text(menu, QStringLiteral("?POPUP%1").arg(i));
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(menu->state(menu->ctl(QStringLiteral("?POPUP1"))).decl.icon, QString::fromLatin1(c.firstIcon));
        d.press(menu, QStringLiteral("?POPUP%1").arg(c.choice));
        d.waitClosed(menu);
        uspokoj(w);
        // Runs after the menu has closed and the window has settled, as it checks or closes what
        // the choice brought about.
        c.after(w);
    }
    zamknij(w);
}
