/*
 * Drives the quick filter of the log browse as a user would: rows are written with wpis, the
 * browse is opened, the dialog's lists and fields are set, and the rows shown afterwards are
 * compared. A dialog opened by filtr is closed by wykonaj or anuluj, and both wait for the browse
 * before its list or box is read. Settings carry over from one opening to the next inside a test,
 * so the order of steps matters. One test skips the windows and checks the text matching alone.
 */
#include "log_fixture.h"
#include <runtime/toolkit.h>
#include <libs/coredata/coredata.h>

#include <admin/uzytkownik_fk_log.h>

namespace {

class SzybkiFiltrTest : public LogTest {
protected:
    /** Ticks the quick-filter box of the browse: the dialog opens. */
    rt::WindowPtr filtr(const rt::WindowPtr &browse)
    {
        // The same press unticks a box that is already ticked, and then no dialog comes. A test
        // with a filter in force must press the box once before calling this.
        d.press(browse, "?SZYBKI_FILTR");
        return d.waitWindow("Log_Szybki_Filtr");
    }
    // Ticks the users, the modules and the kinds. The dialog refuses to run while one of these
    // lists has no tick, so tests of other conditions call this first; the years in ?LIST2 are not
    // touched.
    void zaznaczWszystko(const rt::WindowPtr &f)
    {
        for (const char *b : {"?BUTTON7", "?BUTTON11", "?BUTTON9"})
            d.press(f, b);
    }
    /** "Wykonaj", and the browse re-reads its list. */
    void wykonaj(const rt::WindowPtr &browse, const rt::WindowPtr &f)
    {
        d.press(f, "?B_FILTRUJ");
        d.waitClosed(f);
        d.settle(browse);
    }
    void anuluj(const rt::WindowPtr &browse, const rt::WindowPtr &f)
    {
        d.press(f, "?B_ANULUJ");
        d.waitClosed(f);
        d.settle(browse);
    }
    // Gives one mark per row in list order, "-" standing for any icon but the tick, so one
    // comparison checks the number of rows too.
    QStringList ikony(const rt::WindowPtr &f, const char *list)
    {
        QStringList out;
        for (const auto &r : d.rows(f, list))
            out << (r.icon == "~zaznacz.ico" ? "x" : "-");
        return out;
    }
};

} // namespace

TEST_F(SzybkiFiltrTest, RefusesUntilEachListHasATickAndCancelLeavesTheBoxUnticked)
{
    wpis(adam, alfa, alfa2026, "SYS", "I", QStringLiteral("Jeden"), "2026-03-01 08:00:00");
    auto w = otworz();
    auto f = filtr(w);
    EXPECT_EQ(f->title(), "Filtr ");
    EXPECT_EQ(ikony(f, "?LIST1"), (QStringList{"-", "-"})) << "the first opening of the run ticks nothing";

    // The steps add up in one dialog: nothing ticked, then the users, then the users and the
    // modules. Each refusal must name the next empty list and put the focus there.
    struct Step { const char *press; const char *message; const char *focus; } steps[] = {
        {nullptr, "Proszę wybrać przynajmniej jednego użytkownika.", "?LIST1"},
        {"?BUTTON7", "Proszę wybrać przynajmniej jeden moduł operacji.", "?LIST3"},
        {"?BUTTON11", "Proszę wybrać przynajmniej jeden rodzaj operacji.", "?LIST4"},
    };
    for (const Step &s : steps) {
        if (s.press)
            d.press(f, s.press);
        d.press(f, "?B_FILTRUJ");
        const auto box = d.expectMessage(QString::fromUtf8(s.message));
        EXPECT_EQ(box.request.caption, "KV-Zordi: Informacja");
        d.settle(f);
        EXPECT_EQ(f->focus(), f->ctl(s.focus)) << s.message;
    }
    // The kinds are still unticked here, so the message about the year shows that a chosen company
    // without a year is refused before the kinds are looked at.
    d.choose(f, "?F_LOK_FIRMA", 2);
    d.press(f, "?B_FILTRUJ");
    d.expectMessage("Proszę wybrać przynajmniej jeden rok obrotowy.");

    anuluj(w, f);
    EXPECT_EQ(d.value(w, "?SZYBKI_FILTR").toInt(), 0);
    EXPECT_EQ(szczegoly(w), QStringList{"Jeden"});
}

TEST_F(SzybkiFiltrTest, TicksFlipWithSpaceAndEverythingTickedFiltersNothing)
{
    auto w = otworz();
    auto f = filtr(w);
    d.focus(f, "?LIST3");
    d.key(f, rt::Key::Space);
    EXPECT_EQ(ikony(f, "?LIST3").mid(0, 2), (QStringList{"x", "-"}));
    EXPECT_EQ(f->selected(f->ctl("?LIST3")), 2) << "Space moves on in the modules";
    d.focus(f, "?LIST4");
    d.key(f, rt::Key::Space);
    EXPECT_EQ(f->selected(f->ctl("?LIST4")), 1) << "and stays on the row in the kinds";
    EXPECT_EQ(ikony(f, "?LIST4").value(0), "x");
    d.key(f, rt::Key::Space);
    EXPECT_EQ(ikony(f, "?LIST4").value(0), "-");

    // Row 1 of the modules is ticked already, so the button has to set ticks, not flip them. With
    // the three lists full and no other condition, nothing is left to filter by.
    zaznaczWszystko(f);
    wykonaj(w, f);
    EXPECT_EQ(d.value(w, "?SZYBKI_FILTR").toInt(), 0) << "a filter of nothing unticks the box";
    EXPECT_EQ(w->look(w->ctl("?SZYBKI_FILTR")).icon, "~filtr.ico");
}

TEST_F(SzybkiFiltrTest, TextSearchIsLiteralAndTheSettingsAreRememberedAfterCancel)
{
    // Read as a pattern, "50%" would also find "Rabat 500 na fakturze" and "a_b" would also find
    // "kod axb". The times are equal, so the order expected below puts the row written last first.
    for (const char *t : {"Rabat 50% na fakturze", "Rabat 500 na fakturze", "kod a_b", "kod axb", "O'Brien [x] 50%"})
        wpis(adam, alfa, alfa2026, "SYS", "I", QString::fromUtf8(t), "2026-03-01 08:00:00");
    auto w = otworz();
    auto f = filtr(w);
    zaznaczWszystko(f);
    d.choose(f, "?F_LOK_OPIS", 2);
    d.type(f, "?L_OPIS_DOKUMENTU", "50%");
    wykonaj(w, f);
    EXPECT_EQ(d.value(w, "?SZYBKI_FILTR").toInt(), 1);
    EXPECT_EQ(w->look(w->ctl("?SZYBKI_FILTR")).icon, "~filtr_on.ico") << "the box shows that a filter holds";
    EXPECT_EQ(szczegoly(w), (QStringList{"O'Brien [x] 50%", "Rabat 50% na fakturze"}));

    // unticking drops the quick filter; ticking again shows the last settings
    d.press(w, "?SZYBKI_FILTR");
    EXPECT_EQ(w->look(w->ctl("?SZYBKI_FILTR")).icon, "~filtr.ico");
    EXPECT_EQ(szczegoly(w).size(), 5);
    f = filtr(w);
    EXPECT_EQ(d.value(f, "?L_OPIS_DOKUMENTU"), "50%");
    EXPECT_FALSE(d.disabled(f, "?L_OPIS_DOKUMENTU"));
    EXPECT_EQ(ikony(f, "?LIST1"), (QStringList{"x", "x"}));
    d.type(f, "?L_OPIS_DOKUMENTU", "a_b");
    anuluj(w, f);
    f = filtr(w);
    EXPECT_EQ(d.value(f, "?L_OPIS_DOKUMENTU"), "50%") << "Anuluj keeps the earlier settings";
    d.type(f, "?L_OPIS_DOKUMENTU", "a_b");
    wykonaj(w, f);
    EXPECT_EQ(szczegoly(w), QStringList{"kod a_b"});
}

TEST_F(SzybkiFiltrTest, PatternCharactersAndQuotesMatchOnlyThemselves)
{
    for (const char *t : {"50%", "500", "a_b", "axb", "[x]", "x", "O'Brien", "back\\slash", "backslash"})
        wpis(adam, alfa, alfa2026, "SYS", "I", QString::fromUtf8(t), "2026-03-01 08:00:00");
    struct Case { const char *typed; QStringList found; } cases[] = {
        {"50%", {"50%"}}, {"_", {"a_b"}}, {"[x", {"[x]"}}, {"'B", {"O'Brien"}}, {"\\", {"back\\slash"}}, {"%", {"50%"}},
    };
    for (const Case &c : cases) {
        // No dialog takes part, so the matching is tested by itself. As patterns, "_" and "%"
        // would match all nine texts, and the quote in "'B" would end a text pasted into the
        // statement too early.
        filtr::Filter f;
        f.add(filtr::Comparison{"UFL:SZCZEGOLY_OPERACJI", filtr::Op::Contains, QString::fromUtf8(c.typed)});
        const auto page = admin::log::czytajStrone(f, admin::log::Porzadek::TekstRosnaco, {}, 50);
        ASSERT_TRUE(page.ok) << page.blad.toStdString();
        QStringList found;
        for (const auto &r : page.wiersze)
            found << r.szczegoly;
        EXPECT_EQ(found, c.found) << c.typed;
    }
}

TEST_F(SzybkiFiltrTest, DateAndTimeBoundsHoldToTheSecondBothEndsIncluded)
{
    // The rows lie one second apart, and each text is the time, cut from character 11 on. With
    // bounds of 10:00:01 and 10:00:02 an excluded end would lose one of the two middle rows.
    for (const char *t : {"2026-03-01 10:00:00", "2026-03-01 10:00:01", "2026-03-01 10:00:02", "2026-03-01 10:00:03"})
        wpis(adam, alfa, alfa2026, "SYS", "I", QString::fromLatin1(t).mid(11), t);
    auto w = otworz();
    auto f = filtr(w);
    zaznaczWszystko(f);
    EXPECT_TRUE(d.disabled(f, "?L_DATA_DOKUMENTU_1"));
    d.choose(f, "?F_LOK_DATA_DOKUMENTU", 2);
    EXPECT_FALSE(d.disabled(f, "?L_DATA_DOKUMENTU_1"));
    EXPECT_EQ(d.value(f, "?L_DATA_DOKUMENTU_1"), coredata::dayText(coredata::today())) << "an empty date becomes today";
    d.type(f, "?L_DATA_DOKUMENTU_1", "01-03-2026");
    d.type(f, "?L_TIME_1", "10:00:01");
    // The hook answers in place of the calendar, so the button yields 1 March 2026. It is emptied
    // right after the press, or later picks would get the same day.
    setKalendarzHook([](int, int, long) { return coredata::toDayNumber(QDate(2026, 3, 1)); });
    d.press(f, "?B_L_DATA_DOKUMENTU_2");
    setKalendarzHook({});
    EXPECT_EQ(d.value(f, "?L_DATA_DOKUMENTU_2"), "01-03-2026");
    d.type(f, "?L_TIME_2", "10:00:02");
    wykonaj(w, f);
    EXPECT_EQ(szczegoly(w), (QStringList{"10:00:02", "10:00:01"}));

    d.press(w, "?SZYBKI_FILTR");
    f = filtr(w);
    EXPECT_EQ(d.value(f, "?L_TIME_1"), "10:00:01");
    d.press(f, "?B_CZYSC");
    EXPECT_EQ(ikony(f, "?LIST3").count("x"), 0);
    EXPECT_EQ(d.value(f, "?L_DATA_DOKUMENTU_1"), "");
    EXPECT_TRUE(d.disabled(f, "?L_TIME_2"));
    anuluj(w, f);
}

TEST_F(SzybkiFiltrTest, CompanyYearsUsersModulesAndKindsAndTheLengthRule)
{
    // The other rows differ from the first in year, company, user, module or kind, so the single
    // row left at the end proves that each condition took part.
    wpis(adam, alfa, alfa2026, "SYS", "I", QStringLiteral("Alfa 2026 SYS"), "2026-03-01 08:00:00");
    wpis(adam, alfa, alfa2025, "SYS", "I", QStringLiteral("Alfa 2025"), "2026-03-01 08:00:01");
    wpis(adam, beta, beta2026, "SYS", "I", QStringLiteral("Beta"), "2026-03-01 08:00:02");
    wpis(ewa, alfa, alfa2026, "SYS", "I", QStringLiteral("Ewa"), "2026-03-01 08:00:03");
    wpis(adam, alfa, alfa2026, "BAN", "I", QStringLiteral("Banki"), "2026-03-01 08:00:04");
    wpis(adam, alfa, alfa2026, "SYS", "X", QStringLiteral("Usunięcie"), "2026-03-01 08:00:05");
    auto w = otworz();
    auto f = filtr(w);
    d.choose(f, "?F_LOK_FIRMA", 2);
    EXPECT_EQ(d.value(f, "?F:NAZWA_ROKU"), "Alfa") << "the working company comes first";
    EXPECT_EQ(d.column(f, "?LIST2"), (QStringList{"2026", "2025"})) << "newest year first";
    d.choose(f, "?LIST2", 1);
    d.key(f, rt::Key::Space);
    d.press(f, "?BUTTON7");               // both users
    d.choose(f, "?LIST1", 2);             // Ewska unticked
    d.key(f, rt::Key::Space);
    d.press(f, "?BUTTON11");
    d.choose(f, "?LIST3", QStringLiteral("Pozostałe"));
    d.key(f, rt::Key::Space);             // POZ unticked: BAN goes too, not being offered
    d.press(f, "?BUTTON9");
    d.choose(f, "?LIST4", QStringLiteral("Zatwierdzanie"));
    d.key(f, rt::Key::Space);             // one kind unticked: X goes, not being offered
    wykonaj(w, f);
    EXPECT_EQ(szczegoly(w), QStringList{"Alfa 2026 SYS"}) << "X, BAN, the other year, company and user are gone";

    d.press(w, "?SZYBKI_FILTR");
    f = filtr(w);
    // This change is cancelled below, so the next opening has "Alfa" and its ticked year again.
    // Otherwise the message about a missing year would come instead of the one about length.
    d.choose(f, "?F:NAZWA_ROKU", QStringLiteral("Beta"));
    EXPECT_EQ(d.column(f, "?LIST2"), QStringList{"B2026"});
    EXPECT_EQ(ikony(f, "?LIST2"), QStringList{"-"}) << "another company's years come unticked";
    anuluj(w, f);

    // many users, half of them ticked: the written-out filter reaches 1000 characters
    for (int i = 0; i < 80; ++i)
        sql(QStringLiteral("insert into UZYTKOWNIK_FK (identyfikator, nazwisko) values (?, ?)"),
            {QStringLiteral("U%1").arg(i), QStringLiteral("Nazwisko %1").arg(i, 2, 10, QLatin1Char('0'))});
    f = filtr(w);
    d.press(f, "?BUTTON7");
    // The 80 new users and the two from before make 82 rows; unticking the odd ones, 1 to 81,
    // leaves 41 ticked. Choosing the row each time makes the loop independent of where Space
    // leaves the selection.
    for (int row = 1; row <= 82; row += 2) {
        d.choose(f, "?LIST1", row);
        d.key(f, rt::Key::Space);
    }
    d.press(f, "?BUTTON11");
    d.press(f, "?BUTTON9");
    d.press(f, "?B_FILTRUJ");
    const auto box = d.expectMessage("Wyrażenie filtrujące jest za długie.");
    EXPECT_EQ(box.request.caption, "KV-Zordi:Ostrzeżenie");
    d.settle(f);
    EXPECT_TRUE(f->isOpen());
    anuluj(w, f);
}

// A click on a row's tick turns it over as Space does, in every list of the filter.
TEST_F(SzybkiFiltrTest, AClickOnTheTickColumnTurnsTheTickOver)
{
    auto w = otworz();
    auto f = filtr(w);
    struct Click {
        const char *list;
        int row;
        const char *after;
    };
    // Each row is clicked twice with a click in the other list between, so the tick must come and
    // go again. Rows count from 1 and marks from 0, hence row - 1.
    const Click clicks[] = {{"?LIST3", 2, "x"}, {"?LIST4", 1, "x"}, {"?LIST3", 2, "-"}, {"?LIST4", 1, "-"}};
    for (const Click &c : clicks) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.list).arg(c.row).toStdString());
        d.clickMark(f, c.list, c.row);
        EXPECT_EQ(ikony(f, c.list).value(c.row - 1), c.after);
    }
    anuluj(w, f);
}
