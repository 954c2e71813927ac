/*
 * Drives the ribbon against a frame window that exists but runs no loop. A choice goes into the
 * command bars and comes out as an event on the test's own thread, where the fixture collects it;
 * in the other direction, the state of the menu items is copied to the ribbon by a mirroring run.
 * The two can therefore differ between runs, and several tests set the menu and deliberately leave
 * the ribbon behind. The ribbon must be started before choices or mirroring mean anything.
 */
#include "ribbon_fixture.h"

#include <libs/commonfuncs/commonfuncs.h>

namespace {

class RibbonTest : public FrameWindowsTest {
protected:
    // Empties the queue as it reads, so each call reports only the choices made since the last
    // one. No accepted event gives an empty text and two give a comma between the ids, so an extra
    // post fails the comparison.
    QString posted()
    {
        QStringList ids;
        for (const rt::EventMsg &m : drain())
            if (m.event == rt::Event::Accepted)
                ids << fm->frame.window->idOf(m.control);
        return ids.join(QLatin1Char(','));
    }
    void choose(const QString &name) { fm->bars().NewSelection(fm->frame, name); }
    bool ribbonDisabled(const char *name) const { return model()->disabled(fm->bars().control(name)); }
    bool ribbonHidden(const char *name) const { return model()->hidden(fm->bars().control(name)); }
    rt::WindowPtr model() const { return fm->bars().model(); }
    // Sets both states at once: calling it only to disable an item also makes a hidden one
    // visible.
    void menu(const char *id, bool disabled, bool hidden = false)
    {
        fm->frame.window->setDisabled(fm->ctl(id), disabled);
        fm->frame.window->setHidden(fm->ctl(id), hidden);
    }
    // The count is set to zero so that the mirroring below is the first run, which the test of the
    // run limit builds on.
    void start()
    {
        ASSERT_TRUE(fm->bars().InitPrepare(fm->frame, 0));
        fm->frame.MimicRuns = 0;
        fm->bars().ProcessMimics(fm->frame);
    }
    // Built together with the fixture object, hence before SetUp runs. A test that needs a frame
    // created after its own settings replaces it with a new one.
    std::unique_ptr<FrameModel> fm = std::make_unique<FrameModel>();
};

} // namespace

TEST_F(RibbonTest, StartsInPlaceOfTheClassicMenu)
{
    start();
    EXPECT_EQ(fm->frame.RibbonActive, 1);
    EXPECT_TRUE(fm->bars().active());
    ASSERT_TRUE(model());
    EXPECT_TRUE(model()->isOpen());
    EXPECT_TRUE(fm->frame.window->hidden(fm->ctl("?MENUBAR")));
    EXPECT_EQ(GLO::RIBBONOFF.get(), 0);
    // the four hidden controls, the status bar and, without budget-unit
    // accounting, the budget's tab, group and two controls
    for (const char *name : {"SParametryPrazyFirmy", "SzablonyEmail", "FirmyA1", "Kontrola i naprawa", "STATUSBAR",
                             "PlanFinansowy", "D2", "WydatkiBudzet", "DochodyBudzet"})
        EXPECT_TRUE(ribbonHidden(name)) << name;
    for (const char *name : {"Start", "D1", "DokumentyHandlowe", "SBKoniecPracy", "Aktywneokna"})
        EXPECT_FALSE(ribbonHidden(name)) << name;
    EXPECT_EQ(model()->text(model()->ctl("SB1")), "System");
    EXPECT_EQ(model()->text(model()->ctl("H2")), "Informacje \"on-line\"");
    EXPECT_EQ(model()->value(model()->ctl("F4Imp")).toInt(), 22);
    EXPECT_TRUE(model()->state(model()->ctl("Kaskada")).decl.from.contains("action=3"));
}

// A failed start has to leave a usable frame: the menu bar stays visible, the icon toolbar follows
// the user's setting, and the stored choice of the ribbon is rewritten to "pasek ikon".
TEST_F(RibbonTest, FallsBackToTheClassicMenuWhenTheComponentCannotStart)
{
    sql("insert into OPCJE_UZYTKOWNIKA (id_firmy, id_opcje, id_uzyt, nazwa_wartosci) values (1, 75, 'ADAM', 'WSTĄŻKA')");
    for (int toolbar : {1, 0}) {
        fm = std::make_unique<FrameModel>();
        // The failure of the previous pass left this at 1; without the reset the check below would
        // prove nothing in the second pass.
        GLO::RIBBONOFF = 0;
        GGG::PARAMETR_UZ_TOOLBAR = std::uint8_t(toolbar);
        shell::MainCommandBars::setComponentFailure(true);
        EXPECT_FALSE(fm->bars().InitPrepare(fm->frame, 0));
        fm->bars().ProcessMimics(fm->frame);
        EXPECT_EQ(fm->frame.RibbonActive, 0);
        EXPECT_EQ(fm->frame.MimicRuns, 0) << "no mirroring without a ribbon";
        EXPECT_EQ(GLO::RIBBONOFF.get(), 1);
        EXPECT_FALSE(model());
        EXPECT_FALSE(fm->frame.window->hidden(fm->ctl("?MENUBAR")));
        EXPECT_EQ(fm->frame.window->hidden(fm->ctl("?TOOLBAR_IKONY")), toolbar == 0);
        EXPECT_EQ(GETPARAMETRU(75), "pasek ikon");
        EXPECT_TRUE(view.openWindows().empty());
    }
}

// An empty expectation covers several cases: pop-ups, groups, tabs, unknown names, and two
// commands that start a procedure on a thread of its own instead of posting. Those two are
// recognised by the call log.
TEST_F(RibbonTest, AChoicePostsTheBoundItemToTheFramesThread)
{
    start();
    rt::calllog::clear();
    // Recorders are registered under the procedures' names, so the choice leaves a line in the
    // log. The quotes in the second one make an empty first parameter visible.
    rt::procedures::add("PROGI_PODATKOWE", [](const QString &p1, const QString &, const QString &) {
        rt::calllog::record("PROGI_PODATKOWE");
    });
    rt::procedures::add("KONTROLAINAPRAWADANYCH", [](const QString &p1, const QString &, const QString &) {
        rt::calllog::record("KONTROLAINAPRAWADANYCH \"" + p1 + "\"");
    });
    struct { const char *name, *posts; } cases[] = {
        {"SKsiegaWgKont", "?4_1_1_B"},
        {"SKsiegaZestawienia", "?4_6_B"},
        {"SBWyborF|irmy", "?1_LIKE_7_1"},
        {"DeklaracjaK1E", "?5_5"},
        {"EDeklaracje", "?5_5"},
        {"OrotyISalda", "?7_7_1"},
        {"Marginesydlaokienzmaksymalizowanych", "?OKN1"},
        {"SBKoniecPracy", "?1_3"},
        {"A1A", ""},                // a pop-up only opens
        {"F1DA", ""},
        {"Kaskada", ""},            // the component arranges the windows itself
        {"Aktywneokna", ""},
        {"K5", ""},                 // a group
        {"Start", ""},              // a tab
        {"ProgiPodatkowe", ""},
        {"Kontrola i naprawa", ""},
        {"Nieznana", ""},
        {"sksiegawgkont", ""},      // names compare exactly
    };
    for (auto &c : cases) {
        choose(c.name);
        EXPECT_EQ(posted(), c.posts) << c.name;
    }
    // The procedures run on their own threads, so the log is complete only after they have ended.
    ASSERT_TRUE(rt::joinAll(5000));
    QStringList started = rt::calllog::lines();
    started.sort();   // two threads of their own: either may come first
    EXPECT_EQ(started, (QStringList{"KONTROLAINAPRAWADANYCH \"\"", "PROGI_PODATKOWE"}));

    // every posting control reaches its own item (the frame's menu starts
    // with the budget items disabled)
    for (int c : fm->frame.window->controls())
        fm->frame.window->setDisabled(c, false);
    // The expected id comes from the layout table itself, so a control added there is covered
    // without a new case; the fixture's frame declares any bound item the menu lacks.
    for (const auto &c : shell::ribbon::controls())
        if (c.posts()) {
            choose(c.nameText());
            EXPECT_EQ(posted(), QString::fromUtf8(c.runs)) << c.name;
        }
}

// A choice is checked against the menu's state at that moment, not against what the ribbon shows.
// Disabling ?4_7_1 stops SKsiegaZestawienia although that control posts ?4_6_B, and disabling
// ?4_6_B stops it as well, while KsiegiRachunkowe then still posts ?4_7_1. In the same way ?7_1
// holds back the control that posts ?1_LIKE_7_1.
TEST_F(RibbonTest, NoCommandRunsThatTheMenuHasDisabled)
{
    start();
    // the ribbon still shows them enabled: no mirroring run since
    menu("?4_7_1", true);
    choose("SKsiegaZestawienia");
    choose("KsiegiRachunkowe");
    EXPECT_EQ(posted(), "");
    EXPECT_FALSE(ribbonDisabled("SKsiegaZestawienia"));

    menu("?4_7_1", false);
    menu("?4_6_B", true);
    choose("SKsiegaZestawienia");
    choose("KsiegiRachunkowe");
    EXPECT_EQ(posted(), "?4_7_1");

    menu("?7_1", true);
    choose("SBWyborF|irmy");
    EXPECT_EQ(posted(), "");
}

// The item mirrored need not be the item posted: DeklaracjaK1E and EDeklaracje both post ?5_5, but
// only the first follows ?5_5_DUBLET.
TEST_F(RibbonTest, MirroringCopiesEnabledAndHiddenState)
{
    start();
    menu("?2_2", true);
    menu("?2_3", false, true);
    menu("?4_7_1", true);
    menu("?4_1_5", false, false);
    menu("?5_5_DUBLET", true);
    fm->bars().MirrorAfterRights(fm->frame);
    for (const char *name : {"Przegladaniedokumentow", "SPrzegladanieDokumentow", "SKsiegaZestawienia", "KsiegiRachunkowe", "DeklaracjaK1E"})
        EXPECT_TRUE(ribbonDisabled(name)) << name;
    EXPECT_FALSE(ribbonDisabled("EDeklaracje"));
    EXPECT_TRUE(ribbonHidden("Automatycznedekretowanie"));
    EXPECT_TRUE(ribbonHidden("WydatkiBudzet")) << "hidden again by the budget rule";

    // With budget accounting on, the control follows its menu item again. It is visible only when
    // both allow it, as hiding ?4_1_5 then shows.
    DANE_CZY_WERSJA_BUDZET = 1;
    fm->bars().MirrorAfterRights(fm->frame);
    EXPECT_FALSE(ribbonHidden("WydatkiBudzet"));
    menu("?4_1_5", false, true);
    fm->bars().MirrorAfterRights(fm->frame);
    EXPECT_TRUE(ribbonHidden("WydatkiBudzet"));
    EXPECT_FALSE(ribbonHidden("DokumentyHandlowe"));

    // Mirroring has to work in both directions: a control disabled by an earlier run is enabled
    // again.
    menu("?2_2", false);
    fm->bars().MirrorAfterRights(fm->frame);
    EXPECT_FALSE(ribbonDisabled("Przegladaniedokumentow"));
}

// The start makes run 1 and the loop runs 2 to 11, disabling the item on even requests and
// enabling it on odd ones. Run 11 therefore leaves the control enabled, and the disabling before
// request 12 shows whether anything was still copied.
TEST_F(RibbonTest, ElevenRunsAfterEachResetThenNoneUntilTheNextReset)
{
    start();   // the first run
    for (int request = 2; request <= 11; ++request) {
        menu("?3_1", request % 2 == 0);
        fm->bars().ProcessMimics(fm->frame);
        EXPECT_EQ(ribbonDisabled("Rozrachunki"), request % 2 == 0) << request;
    }
    EXPECT_EQ(fm->frame.MimicRuns, 11);
    menu("?3_1", true);
    fm->bars().ProcessMimics(fm->frame);
    EXPECT_FALSE(ribbonDisabled("Rozrachunki")) << "the twelfth request does nothing";
    EXPECT_EQ(fm->frame.MimicRuns, 11);

    // the rights of a new company reach the ribbon all the same
    menu("?3_1", true);
    // This call mirrors even though the count has reached its limit of 11, which the ordinary
    // request respects.
    fm->bars().MirrorAfterRights(fm->frame);
    EXPECT_TRUE(ribbonDisabled("Rozrachunki"));

    // a re-log-in resets the count
    menu("?3_1", false);
    fm->frame.MimicRuns = 0;
    fm->bars().ProcessMimics(fm->frame);
    EXPECT_FALSE(ribbonDisabled("Rozrachunki"));
}

// The value goes from 1 to 0 once the program's own maximization is on, but only after the call
// that applies it; setting the global alone is not expected to reach the ribbon.
TEST_F(RibbonTest, ControlsOfMaximizedWindowsFollowTheOwnMaximization)
{
    start();
    EXPECT_EQ(model()->value(model()->ctl("RIBBON")).toInt(), 1);
    GGG::MAKSYMALIZACJA_ZORDI = 1;
    fm->bars().MDICtrlsShow();
    EXPECT_EQ(model()->value(model()->ctl("RIBBON")).toInt(), 0);
}

TEST_F(RibbonTest, KillClosesTheComponentOnlyWhenItRuns)
{
    start();
    // The pointer is kept so that the window can still be asked about its state after the command
    // bars have let it go.
    const rt::WindowPtr m = model();
    fm->bars().Kill();
    EXPECT_FALSE(m->isOpen());
    EXPECT_FALSE(fm->bars().active());
    // Nothing runs any more, so this second call has to return without touching a component.
    fm->bars().Kill();
}
