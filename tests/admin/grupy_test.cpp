/*
 * Drives the groups tree and checks its rows, its keys and menu, and the windows it opens. The
 * tree runs on a thread of its own and shares its rows through admin::DrzewoGrup, which the tests
 * read under its mutex. The rights window is replaced by a procedure that records what the tree
 * handed over: the flag Uprawnienia_z_grup and the selected group. Tests wait for that record with
 * waitStarts before they read it, and the real procedures are registered again in TearDown.
 */
#include "grupy_fixture.h"

#include <shell/shell.h>

#include <atomic>
#include <functional>

namespace {

class GrupyTreeTest : public GrupyTest {
protected:
    void SetUp() override
    {
        GrupyTest::SetUp();
        ksiegowosc = group(alfa, 1, "Księgowość");
        biuro = group(alfa, 2, "Biuro");
        group(beta, 1, "Obca");
        member(alfa, ksiegowosc, "EWA");
        member(alfa, ksiegowosc, "JAN");
        member(beta, 1, "JAN");
        // Replaces the procedure under the name the tree starts. It captures this, so it may be
        // called only while the fixture lives.
        rt::procedures::add(QStringLiteral("Uprawnienia"), [this](const QString &, const QString &, const QString &) {
            // what the rights window does first when it opens
            flag = admin::Uprawnienia_z_grup.exchange(0);
            std::lock_guard l(admin::DrzewoGrup.mutex);
            group_ = admin::DrzewoGrup.L.ID_GRUPY;
            // Counted last, after flag and group_ are stored, so a test that has seen the new
            // count reads the values of that start.
            ++starts;
        });
    }
    void TearDown() override
    {
        GrupyTest::TearDown();
        // the stand-in above must not outlive this fixture
        registerAdminYearsProcedures();
    }

    rt::WindowPtr drzewo()
    {
        d.start("Grupy");
        auto w = d.waitWindow("Grupy");
        d.settle(w);
        return w;
    }
    std::vector<admin::DrzewoGrupRow> queue()
    {
        // The copy is made under the lock and compared after it is released, so the window's
        // thread is not held up by the checks.
        std::lock_guard l(admin::DrzewoGrup.mutex);
        return admin::DrzewoGrup.rows;
    }
    bool waitStarts(int n)
    {
        // The wait is bounded to 200 rounds, so a start that never comes fails the test instead of
        // hanging it.
        for (int i = 0; i < 200 && starts.load() < n; ++i)
            rt::waitEventFor(10);
        return starts.load() >= n;
    }

    long ksiegowosc = 0, biuro = 0;
    // Atomic because the recording procedure and the test may run on different threads. The -1
    // below tells "never ran" apart from a recorded 0.
    std::atomic<int> starts{0};
    std::atomic<int> flag{-1};
    std::atomic<long> group_{-1};
};

} // namespace

TEST_F(GrupyTreeTest, ShowsTheCompanyTheAdministratorsAndEachGroupWithItsMembers)
{
    // A user without first name and surname still gets the brackets, with the separating space
    // left between them: "BOB ( )".
    osoba("BOB", "", "");
    member(alfa, biuro, "BOB");
    auto w = drzewo();
    // After the administrators the groups stand by name, not by number: Biuro is number 2 and
    // Księgowość number 1.
    EXPECT_EQ(d.column(w, "?LIST1"), (QStringList{"Alfa", "Administratorzy", "ADAM (Adam Nowak)", "Biuro", "BOB ( )",
                                                 "Księgowość", "EWA (Ewa Kos)", "JAN (Jan Lis)"}));
    std::vector<int> levels;
    for (const auto &r : d.rows(w, "?LIST1"))
        levels.push_back(r.level);
    // The list counts levels from 1 and the queue's POZIOM from 0, so the company is 1 here and 0
    // in the cases below.
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 2, 3, 2, 3, 3}));

    const auto q = queue();
    ASSERT_EQ(q.size(), 8u);
    // Row numbers are indexes into the queue, from 0. Rows of the company and of groups carry -1
    // for both colours; members share a text colour, but the selection background differs between
    // administrators and members of an ordinary group.
    struct Case { size_t row; int ikona, poziom; long grupa; long uzytkownik; long fg, sbg; } cases[] = {
        {0, 1, 0, 0, 0, -1, -1},
        {1, 2, 1, 0, 0, -1, -1},
        {2, 3, 2, 0, adam, 0x808080, 0xFCFDE1},
        {3, 2, 1, biuro, 0, -1, -1},
        {6, 3, 2, ksiegowosc, ewa, 0x808080, 0xFFFFEE},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(q[c.row].IKONA, c.ikona) << c.row;
        EXPECT_EQ(q[c.row].POZIOM, c.poziom) << c.row;
        EXPECT_EQ(q[c.row].ID_GRUPY, c.grupa) << c.row;
        EXPECT_EQ(q[c.row].ID_UZYTKOWNIKA, c.uzytkownik) << c.row;
        EXPECT_EQ(q[c.row].FG, c.fg) << c.row;
        EXPECT_EQ(q[c.row].SBG, c.sbg) << c.row;
        // ... and the tree's row is drawn in them
        const rt::Row shown = d.rows(w, "?LIST1")[c.row];
        EXPECT_EQ(shown.look.text, c.fg) << c.row;
        EXPECT_EQ(shown.look.selectedBackground, c.sbg) << c.row;
    }
    EXPECT_TRUE(d.hidden(w, "?B_GLOBALNE"));
    // its key is told where the keys of the buttons stand
    EXPECT_FALSE(d.hidden(w, "?HINT_B_GLOBALNE"));
    EXPECT_EQ(d.text(w, "?HINT_B_GLOBALNE"), "Ctrl+G: Uprawnienia globalne");
}

// The tree is built under the wait pointer, which gives way to the arrow after.
TEST_F(GrupyTreeTest, BuildingTheTreeShowsTheWaitCursor)
{
    // The mark is taken before the window starts, so that the pointer changes made while it is
    // built fall after it.
    const size_t mark = d.cursorMark();
    auto w = drzewo();
    d.settle(w);
    EXPECT_TRUE(d.waited(w->thread(), mark));
}

TEST_F(GrupyTreeTest, CtrlGOpensTheGlobalRightsOfTheUserOnTheSelectedRowOnly)
{
    // Without further rows the tree reads: 1 Alfa, 2 Administratorzy, 3 ADAM, 4 Biuro, 5
    // Księgowość, 6 EWA, 7 JAN. The row numbers in this and the later tests rely on that order.
    auto w = drzewo();
    const int ctrlG = rt::Key::letter('G', rt::Key::Ctrl);
    d.choose(w, "?LIST1", 4);   // a group
    d.key(w, ctrlG);
    d.settle(w);
    EXPECT_EQ(d.findWindow("Uprawnienia_globalne"), nullptr);
    EXPECT_TRUE(d.disabled(w, "?HINT_B_GLOBALNE"));

    d.choose(w, "?LIST1", 6);   // EWA of "Księgowość"
    EXPECT_FALSE(d.disabled(w, "?HINT_B_GLOBALNE"));
    d.key(w, ctrlG);
    auto g = d.waitWindow("Uprawnienia_globalne");
    EXPECT_EQ(g->thread(), w->thread());
    EXPECT_TRUE(d.text(g, "?ACTION_MESSAGE").startsWith("Użytkownik: EWA")) << d.text(g, "?ACTION_MESSAGE").toStdString();
    d.press(g, "?B_ANULUJ");
    d.waitClosed(g);
}

TEST_F(GrupyTreeTest, CollapseKeepsTheCompanyOpenExpandAndRefreshKeepThePlace)
{
    auto w = drzewo();
    d.press(w, "?B_ZWIN");
    // A closed row keeps its level with a negative sign, so Administratorzy and Księgowość turn
    // from 1 to -1 while their members stay in the queue at 2.
    std::vector<short> levels;
    for (const auto &r : queue())
        levels.push_back(r.POZIOM);
    // the company and the group without members keep their signs
    EXPECT_EQ(levels, (std::vector<short>{0, -1, 2, 1, -1, 2, 2}));
    EXPECT_EQ(d.rows(w, "?LIST1")[1].expanded, false);
    EXPECT_EQ(w->selected(w->ctl("?LIST1")), 1);

    d.choose(w, "?LIST1", 6);
    d.press(w, "?B_ROZWIN");
    for (const auto &r : queue())
        EXPECT_GE(r.POZIOM, 0);
    EXPECT_EQ(w->selected(w->ctl("?LIST1")), 6);

    // a refresh finds fewer rows than the selected position: the first is selected
    d.choose(w, "?LIST1", 7);
    // Removes EWA and JAN but not ADAM, whose membership belongs to company 0. Seven rows become
    // five, so position 7 no longer exists.
    sql("delete from GRUPA_UZYTKOWNIK where id_firmy = ?", {qlonglong(alfa)});
    d.press(w, "?B_ODSWIEZ");
    EXPECT_EQ(d.column(w, "?LIST1"), (QStringList{"Alfa", "Administratorzy", "ADAM (Adam Nowak)", "Biuro", "Księgowość"}));
    EXPECT_EQ(w->selected(w->ctl("?LIST1")), 1);
}

TEST_F(GrupyTreeTest, WithoutACompanyTheWindowClosesAtOnce)
{
    DANE_ID_FIRMY = 0;
    const int t = d.start("Grupy");
    // The procedure must end by itself, with neither a window nor a message left for the user to
    // close.
    EXPECT_TRUE(d.waitThreadEnded(t));
    EXPECT_FALSE(d.findWindow("Grupy"));
    EXPECT_TRUE(d.noMessagePending());
}

TEST_F(GrupyTreeTest, EnterOpensTheDefinitionsOnTheCompanyAndTheRightsOnAGroup)
{
    auto w = drzewo();
    struct Case { int row; bool rights; long group; } cases[] = {
        {5, true, ksiegowosc},   // a group: that group preselected
        {2, true, 0},            // the administrators: no group preselected
        {6, false, 0},           // a member: nothing
    };
    // Counts the starts so far, since the counter is not reset between the cases: 1 after the
    // group, 2 after the administrators, and still 2 after the member.
    int expected = 0;
    for (const auto &c : cases) {
        d.choose(w, "?LIST1", c.row);
        d.focus(w, "?LIST1");
        d.key(w, rt::Key::Enter);
        d.settle(w);
        if (c.rights) {
            ASSERT_TRUE(waitStarts(++expected)) << c.row;
            EXPECT_EQ(flag.load(), 1) << c.row;
            EXPECT_EQ(group_.load(), c.group) << c.row;
        } else {
            // A start that must not happen gives nothing to wait for, so a late one gets a short
            // time to show itself before the count is compared.
            rt::waitEventFor(50);
            EXPECT_EQ(starts.load(), expected) << "row " << c.row << " started the rights";
        }
    }
    EXPECT_EQ(admin::Uprawnienia_z_grup.get(), 0);

    // the company row opens the definitions on this window's thread, and the
    // tree is built again when they close
    d.choose(w, "?LIST1", 1);
    d.key(w, rt::Key::Enter);
    auto def = d.waitWindow("Def_GR_UZ");
    EXPECT_EQ(def->thread(), w->thread());
    // Written past the open window, straight into the database, so the name can reach the tree
    // only if the rows are read again after the definitions close.
    sql("insert into GRUPA (id_firmy, id_grupy, nazwa_grupy) values (?, 9, 'Zarząd')", {qlonglong(alfa)});
    d.press(def, "?CLOSE");
    d.waitClosed(def);
    d.settle(w);
    EXPECT_TRUE(d.column(w, "?LIST1").contains("Zarząd"));
}

TEST_F(GrupyTreeTest, TheRightClickMenuOpensTheRightsOfTheSelectedGroup)
{
    auto w = drzewo();
    // the right mouse button on a row makes it the current one first
    d.choose(w, "?LIST1", 1);
    // Row 4 is Biuro while row 1 is current. Had the click not moved the selection, the recorded
    // group would not be Biuro's number.
    d.contextMenu(w, "?LIST1", 4);
    auto menu = d.waitWindow("POPUP");
    EXPECT_EQ(d.text(menu, "?POPUP1"), "Definicje");
    d.press(menu, "?POPUP2");
    ASSERT_TRUE(waitStarts(1));
    EXPECT_EQ(group_.load(), biuro);
}

TEST_F(GrupyTreeTest, EveryWayFromTheTreeIntoTheRightsAsksTheRightOfTheirMenuItem)
{
    // Ewa's group may open "Grupy i użytkownicy", not "Uprawnienia"
    for (const char *k : {"7", "7_2"})
        sql("insert into GRUPA_MENU (id_firmy, id_grupy, id_menu) values (?, ?, ?)", {qlonglong(alfa), qlonglong(ksiegowosc), QLatin1String(k)});
    // EWA is a member of Księgowość in Alfa, so the two grants above apply to her once she is the
    // current user and the administrator flag is off.
    DANE_ID_UZYT = QStringLiteral("EWA");
    DANE_ID_UZYTKOWNIKA_NR = ewa;
    DANE_ADMINISTRATOR = 0;
    EXPECT_TRUE(shell::wolnoOtworzyc("Grupy"));
    EXPECT_FALSE(shell::wolnoOtworzyc("Uprawnienia"));

    auto w = drzewo();
    const QString odmowa = QStringLiteral("Nie posiadasz uprawnień do funkcji \"Uprawnienia\".");
    // The three ways are kept as functions so that the loop can select the group again before each
    // of them and expect the same refusal.
    auto sposoby = std::vector<std::function<void()>>{
        [&] { d.key(w, rt::Key::letter('U', rt::Key::Ctrl)); },
        [&] { d.press(w, "?B_UPRAWNIENIA"); },
        [&] {
            d.focus(w, "?LIST1");
            d.key(w, rt::Key::Enter);
        },
    };
    for (size_t i = 0; i < sposoby.size(); ++i) {
        d.choose(w, "?LIST1", 5);   // the group "Księgowość"
        sposoby[i]();
        d.expectMessage(odmowa);
        d.settle(w);
        EXPECT_EQ(starts.load(), 0) << "way " << i;
    }
    // A refused way must not leave the flag set, or a later opening of the rights from elsewhere
    // would look like one from the tree.
    EXPECT_EQ(admin::Uprawnienia_z_grup.get(), 0);

    // with the right granted the same key opens the window
    sql("insert into GRUPA_MENU (id_firmy, id_grupy, id_menu) values (?, ?, '7_3')", {qlonglong(alfa), qlonglong(ksiegowosc)});
    // The tree has stayed open since before the grant, so the right has to be looked up at the
    // moment of use and not remembered from the opening.
    d.choose(w, "?LIST1", 5);
    d.key(w, rt::Key::letter('U', rt::Key::Ctrl));
    EXPECT_TRUE(waitStarts(1));
}
