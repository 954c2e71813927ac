/*
 * Opens windows over the ledger of LedgerTest and compares the look of their controls with values
 * written out in tables here. A case goes from start, which opens the window and lets it settle,
 * through reading one control, to closeAll, so that no window of one case is still open in the
 * next. Besides list columns and selection bars, the tests cover heading sizes, label colours,
 * line heights, grid lines, widths saved for a user and the icon of the sort button.
 */
#include "ledger_fixture.h"

#include "support/embedded.h"

#include "runtime/standins.h"

// What the windows declare about how their lists show, as the views are given
// it: column widths in dialog units, amounts and dates right-aligned, and the
// selection bar that follows the focus.

namespace {

using rt::Align;

class LookTest : public LedgerTest {
protected:
    rt::WindowPtr start(const QString &procedure)
    {
        // the company list reports back to the thread that started it
        d.start(procedure, procedure == QLatin1String("Firma") ? QString::number(rt::thread()) : QString());
        auto w = d.waitWindow(procedure);
        d.settle(w);
        return w;
    }
    // Closing isn't enough: the company list reports to this thread, so the waiting events are
    // taken off as well, or they would still be queued when the next window opens. `left` goes
    // into the failure message.
    void closeAll()
    {
        QString left;
        EXPECT_TRUE(testsupport::closeAllWindows(view, &left)) << left.toStdString();
        while (rt::waitEventFor(0)) {
        }
    }
};

struct DeclaredColumn {
    const char *procedure;
    const char *list;
    int column;
    int width;
    Align align;
};

// Columns count from 0. Keep the rows of one procedure together: the test reopens the window
// whenever the procedure changes from one row to the next.
const DeclaredColumn kColumns[] = {
    // the company list: the flags narrow, so that the last column stays in the window
    {"Firma", "?LIST", 2, 170, Align::Left},
    {"Firma", "?LIST", 3, 30, Align::Center},
    {"Firma", "?LIST", 8, 48, Align::Right},
    {"Uzytkownik_log", "?LIST1", 3, 44, Align::Right},
    {"Uzytkownik_log", "?LIST1", 7, 400, Align::Left},
    {"Param_sys_log", "?LIST1", 3, 45, Align::Right},
    {"FK_Dokumenty", "?LIST1", 1, 40, Align::Right},
    {"FK_Dokumenty", "?LIST1", 5, 200, Align::Left},
    {"FK_Dokumenty", "?LIST3", 0, 30, Align::Right},
    {"FK_MPK", "?LIST1", 5, 53, Align::Right},
    {"FK_MPK", "?LIST1", 6, 200, Align::Left},
    // the budget window's list has no side column: its amount comes one place earlier
    {"FK_BT", "?LIST1", 4, 53, Align::Right},
    {"FK_BT", "?LIST1", 5, 200, Align::Left},
    {"FK_Obroty_i_Salda", "?LIST1", 3, 60, Align::Right},
    {"FK_Obroty_i_Salda", "?LIST1", 4, 60, Align::Right},
    {"FK_Rozrachunki", "?LIST1", 4, 65, Align::Right},
    {"FK_Rozrachunki", "?LIST6", 9, 60, Align::Right},
    {"FK_Rozrachunki", "?LIST7", 9, 60, Align::Left},
    {"Zamykanie_okresu_VAT", "?LIST1", 0, 13, Align::Left},
    {"Zamykanie_okresu_VAT", "?LIST1", 1, 200, Align::Left},
    {"ParamNoSys", "?LIST2", 0, 200, Align::Left},
    {"ParamNoSys", "?LIST2", 1, 70, Align::Left},
};

TEST_F(LookTest, ListsShowTheirDeclaredColumns)
{
    QString last;
    rt::WindowPtr w;
    for (const DeclaredColumn &c : kColumns) {
        SCOPED_TRACE(std::string(c.procedure) + " " + c.list + " column " + std::to_string(c.column));
        // Consecutive rows of one procedure share a window. The first row has no window to close,
        // hence the check of `w`.
        if (last != QLatin1String(c.procedure)) {
            if (w)
                closeAll();
            w = start(QString::fromLatin1(c.procedure));
            last = QString::fromLatin1(c.procedure);
        }
        const rt::ControlLook look = d.look(w, QString::fromLatin1(c.list));
        EXPECT_EQ(rt::columnWidth(look, c.column), c.width);
        EXPECT_EQ(rt::columnAlign(look, c.column), c.align);
        EXPECT_EQ(look.columns.size(), size_t(w->state(w->ctl(QString::fromLatin1(c.list))).decl.columns.size()))
            << "every column has its look";
    }
    closeAll();
}

TEST_F(LookTest, TheSelectionBarFollowsTheFocus)
{
    auto w = start(QStringLiteral("Firma"));
    // The company made in SetUp gives the list its row; without one there would be no bar to read.
    ASSERT_FALSE(d.rows(w, "?LIST").empty());
    d.choose(w, "?LIST", 1);
    struct Case {
        const char *focus;
        long text, background;
    };
    const Case cases[] = {
        {"?LIST", rt::rgb(255, 255, 255), rt::rgb(128, 128, 128)},
        {"?FILTROWANIE", rt::rgb(0, 0, 0), rt::rgb(192, 192, 192)},
    };
    // The chosen row stays the same and only the focus moves, so a change of colour comes from the
    // focus alone.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.focus);
        d.focus(w, c.focus);
        const auto cell = d.cell(w, "?LIST", 1, 1);
        EXPECT_EQ(cell.text, c.text);
        EXPECT_EQ(cell.background, c.background);
    }
    closeAll();
}

TEST_F(LookTest, ListsWhoseBarFollowsTheFocus)
{
    const std::pair<const char *, const char *> lists[] = {
        {"Uzytkownik_log", "?LIST1"}, {"Param_sys_log", "?LIST1"}, {"ParamNoSys", "?LIST2"},
        {"FK_Dokumenty", "?LIST1"},   {"FK_MPK", "?LIST1"},        {"FK_Rozrachunki", "?LIST3"},
    };
    for (const auto &[procedure, list] : lists) {
        SCOPED_TRACE(std::string(procedure) + " " + list);
        auto w = start(QString::fromLatin1(procedure));
        const rt::ControlLook look = d.look(w, QString::fromLatin1(list));
        // Compares the declared colours and not a drawn cell, so a list without rows can be tested
        // too.
        EXPECT_EQ(look.focusBar, (rt::BarColors{rt::rgb(255, 255, 255), rt::rgb(128, 128, 128)}));
        EXPECT_EQ(look.bar, (rt::BarColors{rt::rgb(0, 0, 0), rt::rgb(192, 192, 192)}));
        closeAll();
    }
}

TEST_F(LookTest, HeadingsTakeTheirSizes)
{
    struct Case {
        const char *procedure;
        const char *control;
        int points;
    };
    const Case cases[] = {
        {"Grupy", "?ACTIONMESSAGE", 12},       {"ParamSys", "?STR_TYTUL", 12},     {"FK_Dokumenty", "?STR_NAGLOWEK", 12},
        {"FK_BT", "?STR_NAGLOWEK", 11},        {"Zamykanie_okresu", "?STRING6", 16}, {"Zamykanie_okresu", "?N_OKRESU", 11},
    };
    // Each control gets a freshly opened window, even when two cases name the same procedure, as
    // with Zamykanie_okresu.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.procedure) + " " + c.control);
        auto w = start(QString::fromLatin1(c.procedure));
        EXPECT_EQ(d.look(w, QString::fromLatin1(c.control)).font.points, c.points);
        closeAll();
    }
}

TEST_F(LookTest, LabelsAndListsTakeTheLooksTheirWindowsDeclare)
{
    struct Case {
        const char *procedure;
        const char *control;
        int weight;        // 0: the style's
        int points;        // 0: the window's
        long color;        // -1: the style's
        int lineHeight;    // lists only
    };
    constexpr long grey = rt::kGreyText, red = rt::kRedText;
    const Case cases[] = {
        {"Uprawnienia", "?ST_TEXT", 700, 0, -1, 0},
        {"Uprawnienia", "?ST_SPACE", 700, 0, grey, 0},
        {"Uprawnienia", "?STRING4", 700, 0, grey, 0},
        {"Uprawnienia", "?STRING5", 700, 0, grey, 0},
        {"FK_Dokumenty", "?PROSZE_CZEKAC", 700, 0, -1, 0},
        {"FK_Obroty_i_Salda", "?LIST1", 0, 0, -1, 11},
        {"FK_Rozrachunki", "?LIST1", 0, 0, -1, 12},
        {"Update_Rozrachunki", "?STR_UWAGA2", 0, 0, red, 0},
        {"Update_Rozrachunki", "?STR_SALDA_UWAGA", 700, 0, -1, 0},
        {"Update_Rozrachunki", "?STR_SALDA_FIRMA", 700, 0, -1, 0},
        {"Update_Rozrachunki", "?LIST_POZ", 0, 0, -1, 12},
        {"Update_Rozrachunki", "?LIST_ZAP", 0, 0, -1, 11},
        {"FK_Scalenie_Rozrach", "?STR_UWAGA", 700, 11, red, 0},
        {"ParamNoSys", "?STR_PPF", 700, 12, -1, 0},
        {"Zamykanie_okresu_VAT", "?LIST1", 0, 0, -1, 11},
    };
    // the rights window opens on a group of the company
    sql("insert into GRUPA (id_firmy, id_grupy, nazwa_grupy, czy_aktywna) values (?, 1, 'Księgowość', 1)", {qlonglong(alfa)});
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.procedure) + " " + c.control);
        auto w = start(QString::fromLatin1(c.procedure));
        const rt::ControlState st = w->state(w->ctl(QString::fromLatin1(c.control)));
        // A weight set on the control wins; otherwise the style's counts, with the normal 400
        // taken as 0 to match the table. So no own weight with style 700 gives 700, and with style
        // 400 gives 0.
        EXPECT_EQ(st.look.font.weight > 0 ? st.look.font.weight : (st.fontStyle == 400 ? 0 : st.fontStyle), c.weight);
        EXPECT_EQ(st.look.font.points, c.points);
        // For a list, -1 in the table means that the colour isn't compared. For other controls -1
        // is itself the expected value.
        if (c.color >= 0 || st.decl.type != rt::Ctl::List)
            EXPECT_EQ(rt::textColor(st), c.color);
        EXPECT_EQ(st.look.lineHeight, c.lineHeight);
        closeAll();
    }
}

TEST_F(LookTest, TheCheckWindowsListsAreRuledWhileAThemeIsOn)
{
    for (bool theme : {false, true}) {
        // Set before the window opens, so that it is built under this setting. The theme is global
        // and the loop ends with it on, hence the switch back after the loop.
        rt::GlobalTheme().setActive(theme);
        auto w = start(QStringLiteral("FK_Obroty_i_Salda"));
        EXPECT_EQ(d.look(w, "?LIST1").gridColor, theme ? rt::rgb(198, 199, 181) : -1) << theme;
        closeAll();
    }
    rt::GlobalTheme().setActive(false);
}

TEST_F(LookTest, TheActivityLogShowsTheWidthsItsUserLeft)
{
    // the user left the first column wider and a damaged entry for the second
    sql("insert into BROWSER_UZYTKOWNIK_OKNO (id_uzytkownika, id_okna, szerokosci) values (?, 'BRW35', ';90;x;0;0;0;0;0;0')",
        {qlonglong(adam)});
    auto w = start(QStringLiteral("Uzytkownik_log"));
    const rt::ControlLook look = d.look(w, "?LIST1");
    // The saved text starts with a separator, so 90 belongs to column 0, x to column 1 and the
    // last 0 to column 7. Neither x nor 0 is taken as a width: column 1 shows its declared 50 and
    // column 7 its declared 400.
    EXPECT_EQ(rt::columnWidth(look, 0), 90);
    EXPECT_EQ(rt::columnWidth(look, 1), 50) << "a damaged width falls back to the declared one";
    EXPECT_EQ(rt::columnWidth(look, 7), 400);
    closeAll();
}

TEST_F(LookTest, SortDirectionButtonsShowTheDirection)
{
    struct Case {
        const char *procedure;
        bool ascendingAtOpening;
    };
    const Case cases[] = {{"Lata_Obrotowe", true}, {"Uzytkownik_log", false}, {"Param_sys_log", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.procedure);
        auto w = start(QString::fromLatin1(c.procedure));
        // The first press turns the opening direction round and the second brings it back.
        // Lata_Obrotowe opens ascending, so its icon must show descending and then ascending; the
        // two logs go the other way. A press that didn't toggle would fail one of the two turns.
        for (bool ascending : {!c.ascendingAtOpening, c.ascendingAtOpening}) {
            d.press(w, "?B_ROS_MAL");
            EXPECT_EQ(d.look(w, "?B_ROS_MAL").icon, rt::sortDirectionIcon(ascending));
        }
        closeAll();
    }
}

} // namespace
