#include "menu_fixture.h"
#include "support/changerecorder.h"
#include "support/waitsteps.h"

#include <server/procedures.h>

#include <QSet>

namespace {

// The frame's window owned by the test's thread, so that the rights routine
// runs here directly.
class RightsTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        view.setAutoAnswer(true);
        frame.Open(shell::mainFrameDecl(), QStringLiteral("Main"));
        DANE_ADMINISTRATOR = 0;
        DANE_ID_UZYT = QStringLiteral("JAN");
        sql(QStringLiteral("insert into GRUPA values (1, 1, 'Księgowi', 1)"));
        sql(QStringLiteral("insert into GRUPA_UZYTKOWNIK values (1, 1, 'JAN')"));
    }
    void TearDown() override
    {
        server::registerProcedure(QStringLiteral("USTAL_PRAWO_DOSTEPU_FUNKCJA"), server::Internal::USTAL_PRAWO_DOSTEPU_FUNKCJA);
        frame.window->close();
        MenuTest::TearDown();
    }
    void grant(const QStringList &keys)
    {
        for (const QString &k : keys)
            sql(QStringLiteral("insert into GRUPA_MENU values (1, 1, ?)"), {k});
    }
    bool disabled(const QString &id) { return frame.window->disabled(frame.ctl(id)); }
    bool hidden(const QString &id) { return frame.window->hidden(frame.ctl(id)); }
    QStringList disabledOf(const QStringList &ids)
    {
        QStringList out;
        for (const QString &id : ids)
            if (disabled(id))
                out << id;
        return out;
    }
    /** Every control a position of the catalogue governs, with the documents' pair. */
    static QStringList governed(int from, int to)
    {
        QStringList out;
        for (int p = from; p <= to; ++p)
            out << shell::rightsPositions()[p - 1].controls;
        return out;
    }
    shell::MainFrame frame;
};

} // namespace

// The frame's routines of the working context that read the database show
// the wait pointer while they work and give the arrow back, also when a
// statement fails and its message is shown.
TEST_F(RightsTest, TheWorkingContextsRoutinesShowTheWaitCursor)
{
    const testsupport::WaitSteps steps = {
        {"Wybierz_firme", [] { shell::Wybierz_firme(); }},
        {"Ustaw_prawa", [&] { shell::Ustaw_prawa(frame); }},
        {"Ustaw_prawa of an administrator", [&] {
             DANE_ADMINISTRATOR = 1;
             shell::Ustaw_prawa(frame);
         }},
        {"Ustaw_prawa without its catalogue", [&] {
             sql(QStringLiteral("alter table MENU rename to MENU_X"));
             shell::Ustaw_prawa(frame);
             sql(QStringLiteral("alter table MENU_X rename to MENU"));
         }},
    };
    EXPECT_EQ(testsupport::stepsWithoutWait(d, [] { return rt::thread(); }, steps), QStringList{});
    EXPECT_EQ(rt::cursor(), rt::Cursor::Arrow);
}

TEST_F(RightsTest, CatalogueOrderOfTheDatabaseIsThePositionTable)
{
    EXECSQL(QStringLiteral("select 0, id_menu from MENU where czy_funkcja <> 1 order by id_menu collate MENUID"));
    QStringList keys;
    while (NEXT(ZAPYTANIESQL))
        keys << ZAPYTANIESQL.KOL2.trimmed();
    QStringList expected;
    for (const auto &p : shell::rightsPositions())
        expected << p.menuKey;
    EXPECT_EQ(expected.size(), 147);
    EXPECT_EQ(keys, expected);
    // every control a position names is a control of the frame
    for (const QString &id : governed(1, 147))
        EXPECT_NE(frame.ctl(id), 0) << id.toStdString();
    // a position's own control is its key in capitals after a question mark
    for (const auto &p : shell::rightsPositions())
        if (!p.controls.isEmpty())
            EXPECT_EQ(p.controls.front(), QLatin1Char('?') + p.menuKey.toUpper()) << p.menuKey.toStdString();
}

TEST_F(RightsTest, UserGetsExactlyTheRowsOfHisGroups)
{
    struct Case {
        QStringList granted;
        QStringList enabled;
        QStringList disabled;
    } cases[] = {
        // a few items with their toolbar twins; the branch menus follow their own rows
        {{"3", "3_1", "7", "7_1", "6", "6_05"},
         {"?3", "?3_1", "?3_1_B", "?7", "?7_1", "?1_LIKE_7_1", "?6", "?6_05", "?6_05_B"},
         {"?3_3", "?3_4", "?4", "?4_1_1_B", "?7_2", "?7_5", "?7_5_B", "?6_01", "?2_01", "?5_5", "?5_5_DUBLET"}},
        // one row of the documents' pair keeps the documents, the other one too
        {{"2", "2_1"}, {"?2", "?2_2", "?2_2_B"}, {"?2_3", "?2_01"}},
        {{"2", "2_2"}, {"?2", "?2_2", "?2_2_B"}, {"?2_3"}},
        {{"2"}, {"?2"}, {"?2_2", "?2_2_B", "?2_3"}},
        // the System and Help menus are never taken away
        {{}, {"?1", "?1_1", "?1_2", "?1_3", "?8", "?8_1", "?8_2", "?8_3", "?1_0", "?8_4", "?8_5", "?7_7_5", "?8_2_B", "?B_DLABIUR", "?NUVELOB"},
         {"?2", "?7", "?7_1", "?1_LIKE_7_1"}},
    };
    for (const Case &c : cases) {
        sql(QStringLiteral("delete from GRUPA_MENU"));
        grant(c.granted);
        shell::Ustaw_prawa(frame);
        const std::string label = c.granted.join(',').toStdString();
        EXPECT_EQ(disabledOf(c.enabled), QStringList{}) << label;
        EXPECT_EQ(disabledOf(c.disabled), c.disabled) << label;
    }
}

TEST_F(RightsTest, AdministratorHasEverythingWithoutAskingTheServer)
{
    std::atomic<int> calls{0};
    server::registerProcedure(QStringLiteral("USTAL_PRAWO_DOSTEPU_FUNKCJA"), [&](const db::Params &) {
        ++calls;
        return server::code(0);
    });
    DANE_ADMINISTRATOR = 1;
    shell::Ustaw_prawa(frame);
    EXPECT_EQ(calls.load(), 0);
    QStringList expectedDisabled;
    for (const QString &id : governed(1, 147))
        if (shell::budgetItems().contains(id))
            expectedDisabled << id;
    EXPECT_EQ(disabledOf(governed(1, 147)), expectedDisabled) << "budget items follow the accounting mode alone";
}

// The year check that finds the working year, currency and period complete
// enables the year's menus and applies the rights anew: a right granted since
// the last reading is in force at once.
TEST_F(RightsTest, TheYearCheckReadsTheRightsAnew)
{
    grant({"2", "2_2", "3", "3_1", "6", "6_05", "7"});
    shell::Ustaw_prawa(frame);
    ASSERT_TRUE(disabled("?4"));
    grant({"4"});
    TRYB_AWARYJNY = 0;
    DANE_LATA_OBROTOWE = 1;
    DANE_AKTYWNA_WALUTA = QStringLiteral("PLN");
    DANE_DATA_OKRESU = 1;
    shell::Sprawdz_rok_obrotowy(frame);
    EXPECT_FALSE(disabled("?4"));
    EXPECT_TRUE(disabled("?5")) << "what is still refused stays so";
}

// Right after the rights were read (the log-in, a company chosen), the year
// check puts them back under the options read since, without asking the
// server again; any other check reads them anew.
TEST_F(RightsTest, TheYearCheckRightAfterTheRightsPutsThemBackAndAnyOtherReadsThemAnew)
{
    grant({"2", "2_2", "3", "3_1", "6", "6_05", "7"});
    TRYB_AWARYJNY = 0;
    DANE_LATA_OBROTOWE = 1;
    DANE_AKTYWNA_WALUTA = QStringLiteral("PLN");
    DANE_DATA_OKRESU = 1;
    std::atomic<int> calls{0};
    server::registerProcedure(QStringLiteral("USTAL_PRAWO_DOSTEPU_FUNKCJA"), [&](const db::Params &p) {
        ++calls;
        return server::Internal::USTAL_PRAWO_DOSTEPU_FUNKCJA(p);
    });
    const QStringList all = governed(1, 147) + QStringList{"?2_2", "?2_2_B"};
    shell::Ustaw_prawa(frame);
    const QStringList refused = disabledOf(all);
    ASSERT_TRUE(refused.contains("?4"));
    ASSERT_GT(calls.load(), 0);
    calls = 0;
    shell::Sprawdz_rok_obrotowy(frame, shell::Rights::JustRead);
    EXPECT_EQ(calls.load(), 0);
    EXPECT_EQ(disabledOf(all), refused);
    grant({"4"});
    shell::Sprawdz_rok_obrotowy(frame);
    EXPECT_GT(calls.load(), 0);
    EXPECT_FALSE(disabled("?4")) << "a right granted since is in force";
    QStringList still = refused;
    still.removeAll("?4");
    EXPECT_EQ(disabledOf(all), still);
}

TEST_F(RightsTest, EnablingAMenuSetPutsTheRightsReadBackWithoutAskingAgain)
{
    grant({"2", "2_2", "3", "3_1", "6", "6_05", "7"});
    shell::Ustaw_prawa(frame);
    const QStringList all = governed(1, 147) + QStringList{"?2_2", "?2_2_B"};
    const QStringList refused = disabledOf(all);
    ASSERT_FALSE(refused.isEmpty());
    std::atomic<int> calls{0};
    server::registerProcedure(QStringLiteral("USTAL_PRAWO_DOSTEPU_FUNKCJA"), [&](const db::Params &) {
        ++calls;
        return server::code(1);
    });
    const std::pair<const char *, void (*)(shell::MainFrame &)> sets[] = {
        {"year", shell::Odblokuj_menu_roku}, {"emergency", shell::Odblokuj_menu_awaryjne}, {"main", shell::Odblokuj_menu_glowne}};
    for (const auto &[name, enable] : sets) {
        shell::Zablokuj_menu_glowne(frame);
        shell::Zablokuj_menu_roku(frame);
        shell::Zablokuj_menu_awaryjne(frame);
        enable(frame);
        EXPECT_EQ(disabledOf(all), refused) << name;
    }
    EXPECT_EQ(calls.load(), 0) << "the rights were read once, by the rights routine";
}

TEST_F(RightsTest, AnyAnswerButYesBlocks)
{
    const std::function<db::Result(const db::Params &)> answers[] = {
        [](const db::Params &) { db::Result r; r.ok = false; r.error = QStringLiteral("brak połączenia"); return r; },
        [](const db::Params &) { db::Result r; r.ok = true; return r; },
        [](const db::Params &) { return server::code(2); },
    };
    grant({"2", "2_2", "3", "3_1"});
    for (const auto &answer : answers) {
        server::registerProcedure(QStringLiteral("USTAL_PRAWO_DOSTEPU_FUNKCJA"), answer);
        shell::Ustaw_prawa(frame);
        EXPECT_EQ(disabledOf(governed(5, 143)), governed(5, 143));
        EXPECT_TRUE(disabled("?2_2"));
        EXPECT_EQ(disabledOf(governed(1, 4) + governed(144, 147)), QStringList{});
    }
    EXPECT_TRUE(view.messageHistory().empty()) << "a refused right shows nothing";
}

TEST_F(RightsTest, UnreadableCatalogueBlocksTheBusinessMenusOfAUser)
{
    grant({"2", "2_2", "3", "3_1"});
    sql(QStringLiteral("alter table MENU rename to MENU_STARE"));
    shell::Ustaw_prawa(frame);
    ASSERT_FALSE(view.messageHistory().empty());
    EXPECT_EQ(view.messageHistory().front().request.caption, "KV-Zordi: Ostrzeżenie");
    EXPECT_EQ(disabledOf(governed(5, 143)), governed(5, 143));
    EXPECT_EQ(disabledOf({"?1_1", "?1_2", "?1_3", "?8_1", "?8_3", "?2_2_B"}), QStringList{"?2_2_B"});

    DANE_ADMINISTRATOR = 1;
    shell::Ustaw_prawa(frame);
    EXPECT_FALSE(disabled("?3_1"));
    EXPECT_FALSE(disabled("?7_1"));
}

TEST_F(RightsTest, FeatureSwitchesHideTheirItemsEvenForAnAdministrator)
{
    DANE_ADMINISTRATOR = 1;
    for (int on : {0, 1}) {
        DANE_CZY_WERSJA_BUDZET = on;
        GGG::IS_FUNKCJONALNOSC_CECH = on;
        shell::Ustaw_prawa(frame);
        for (const char *id : {"?2A", "?2A_2_1", "?2_6_B_4", "?4_1_5", "?4_1_6", "?7_5A"}) {
            EXPECT_EQ(hidden(id), !on) << id << " budget " << on;
            EXPECT_EQ(disabled(id), !on) << id << " budget " << on;
        }
        EXPECT_EQ(hidden("?6_15_1"), !on);
        EXPECT_FALSE(hidden("?6_15_2"));
    }
}

TEST_F(RightsTest, SeparatorsFollowTheirHiddenGroups)
{
    struct Case {
        QStringList hiddenItems;
        QStringList hiddenSeparators;
    } cases[] = {
        {{}, {}},
        {{"?2_4"}, {"?2_3_S", "?2_4_S"}},
        {{"?2_6_A"}, {}},
        {{"?2_6_A", "?2_6_B"}, {"?2_5_S", "?2_6_S"}},
        {{"?6_16"}, {"?6_05_S", "?6_16_S"}},
        {{"?7_5", "?7_5A", "?7_6"}, {"?7_4_S", "?7_5_S", "?7_6_S"}},
    };
    for (const Case &c : cases) {
        shell::Pokaz_separatory(frame);
        for (const QString &id : shell::budgetItems() + QStringList{"?6_15_1"} + QStringList{"?2_4", "?2_6_A", "?2_6_B", "?6_16", "?7_5", "?7_6"})
            frame.window->setHidden(frame.ctl(id), c.hiddenItems.contains(id));
        shell::Ukryj_separatory(frame);
        QStringList hiddenNow;
        for (const QString &id : shell::managedSeparators())
            if (hidden(id))
                hiddenNow << id;
        EXPECT_EQ(hiddenNow, c.hiddenSeparators) << c.hiddenItems.join(',').toStdString();
    }
    // shown again with the rest, also those the rules alone hide
    frame.window->setHidden(frame.ctl("?2_6_S"), true);
    shell::Pokaz_separatory(frame);
    EXPECT_FALSE(hidden("?2_6_S"));
}

TEST_F(RightsTest, DeadLocksOfTheUserAreRemovedForAdministratorsToo)
{
    DANE_ADMINISTRATOR = 1;
    DANE_ID_UZYT = QStringLiteral("ADMIN");
    sql(QStringLiteral("insert into UZYTKOWNIK_FK (id_uzytkownika, identyfikator) values (3, 'ADMIN')"));
    sql(QStringLiteral("insert into BLOKADY values ('FIRMA', 1, 3, ?, 999999, '2024-01-01 10:00:00')"),
        {server::Internal::hostName()});
    shell::Ustaw_prawa(frame);
    EXPECT_EQ(FUNCVAY(QStringLiteral("select count(*) from BLOKADY")), "0");
}

// Whichever way the year check goes on, the emergency set it enables first
// gets the rights back: what is refused there stays disabled, under a year
// set locked for want of a period as well as under one enabled.
TEST_F(RightsTest, TheYearCheckLeavesTheRefusedItemsOfTheSetsItEnablesDisabledOnEveryWay)
{
    grant({"2", "2_2", "3", "3_1", "7", "7_4"});
    TRYB_AWARYJNY = 0;
    DANE_LATA_OBROTOWE = 1;
    DANE_AKTYWNA_WALUTA = QStringLiteral("PLN");
    shell::Ustaw_prawa(frame);
    const QStringList sets = shell::emergencyMenuSet() + shell::yearMenuSet();
    const QStringList refused = disabledOf(sets);
    ASSERT_TRUE(refused.contains("?6")) << "the emergency set holds a refused item";
    ASSERT_FALSE(refused.contains("?7_4")) << "and the year set a granted one";
    struct Way {
        const char *name;
        long period;
        shell::Rights read;
    };
    for (const Way &w : {Way{"no period", 0, shell::Rights::JustRead}, Way{"complete, just read", 1, shell::Rights::JustRead},
                         Way{"complete, read anew", 1, shell::Rights::ReadAnew}}) {
        shell::Zablokuj_menu_awaryjne(frame);
        shell::Odblokuj_menu_roku(frame);
        DANE_DATA_OKRESU = w.period;
        shell::Sprawdz_rok_obrotowy(frame, w.read);
        for (const QString &id : shell::emergencyMenuSet())
            EXPECT_EQ(disabled(id), refused.contains(id)) << w.name << " " << id.toStdString();
        for (const QString &id : shell::yearMenuSet())
            EXPECT_EQ(disabled(id), w.period == 0 || refused.contains(id)) << w.name << " " << id.toStdString();
    }
}

// Rights put back as they already stand change nothing on the screen: a
// refused item is not enabled and disabled again, nor a separator of hidden
// items shown and hidden again, each time a menu set is enabled.
TEST_F(RightsTest, RightsPutBackAsTheyStandTellTheViewsNothing)
{
    grant({"2", "2_2", "3", "3_1", "6", "6_05", "7"});
    DANE_CZY_WERSJA_BUDZET = 0;
    frame.window->open();   // the views hear of an open window's changes
    shell::Ustaw_prawa(frame);
    ASSERT_TRUE(disabled("?4")) << "a refused item";
    ChangeRecorder recorder;
    rt::WindowObserver *before = rt::Window::observer();
    rt::Window::setObserver(&recorder);
    shell::Przywroc_prawa(frame);
    rt::Window::setObserver(before);
    QStringList changed;
    for (const int c : recorder.changes)
        changed << frame.window->idOf(c);
    EXPECT_TRUE(changed.isEmpty()) << "changed: " << changed.join(',').toStdString();
    EXPECT_TRUE(disabled("?4"));
}
