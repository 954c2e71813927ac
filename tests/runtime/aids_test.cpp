/*
 * Drives tool windows through a headless view to check which keys move the focus, which stay with
 * the control, and what box is drawn around the focused control. Each test registers a window
 * under a name, starts it by that name, waits for it, sends keys or text through the driver and
 * then reads the window. Each test ends by pressing ?Cancel, so the window's thread can end before
 * the fixture joins the threads.
 */
#include "fixture.h"

using namespace testsupport;
namespace Key = rt::Key;

namespace {

// A case where to equals from says that the control keeps the key and the focus stays put.
struct NavCase {
    const char *from;
    int key;
    const char *to;           // where the focus ends
    const char *note;
};

class NavigatorTest : public RuntimeTest, public ::testing::WithParamInterface<NavCase> {};

rt::WindowPtr openNavWindow(ui::Driver &d)
{
    rt::FrameOptions o;
    // ?LX is the counterpart of ?LIST: Right and Enter leave ?LIST, but must stay with ?LX because
    // it is named here.
    o.navigatorExcluded = QStringList{"?LX"};
    registerTool("Nawigacja", o);
    d.start("Nawigacja");
    return d.waitWindow("Nawigacja");
}

} // namespace

TEST_P(NavigatorTest, KeyMovesFocusByControlType)
{
    const NavCase c = GetParam();
    auto w = openNavWindow(d);
    d.focus(w, c.from);
    d.key(w, c.key);
    EXPECT_EQ(w->idOf(w->focus()), QString(c.to)) << c.note;
    d.press(w, "?Cancel");
}

INSTANTIATE_TEST_SUITE_P(Keys, NavigatorTest, ::testing::Values(
    NavCase{"?E1", Key::Enter, "?E2", "Enter in an entry moves on"},
    NavCase{"?E1", Key::Down, "?E2", "Down in an entry moves on"},
    NavCase{"?E2", Key::Up, "?E1", "Up in an entry goes back"},
    NavCase{"?B1", Key::Right, "?C1", "arrows move off a button"},
    NavCase{"?B1", Key::Left, "?N1", "Left on a button goes back"},
    NavCase{"?C1", Key::Down, "?R1", "arrows move off a check box"},
    NavCase{"?R1", Key::Down, "?R1", "arrows on a radio keep their own meaning"},
    NavCase{"?R1", Key::Enter, "?R2", "Enter on a radio moves on"},
    NavCase{"?LIST", Key::Right, "?TXT", "Right leaves a list"},
    NavCase{"?LIST", Key::Left, "?R2", "Left leaves a list backwards"},
    NavCase{"?LIST", Key::Down, "?LIST", "Down moves within a list"},
    NavCase{"?LIST", Key::Enter, "?TXT", "Enter leaves a list"},
    NavCase{"?TXT", Key::Enter, "?TXT", "Enter in a multi-line text stays there"},
    NavCase{"?LX", Key::Right, "?LX", "an excluded list keeps its keys"},
    NavCase{"?LX", Key::Enter, "?LX", "an excluded list keeps Enter"}));

TEST_F(RuntimeTest, NavigatorKeepsTheWindowsOwnAlertsAndTakesOnlyItsKeys)
{
    registerTool("Alerty", {}, [](ToolWindow &w) {
        w.onSetup = [](ToolWindow &t) {
            t.window->alert(t.ctl("?E1"), 1, Key::F2);
            // Enter is also a key of the navigator, so on ?E2 the two claims meet; F2 on ?E1 has
            // no rival.
            t.window->alert(t.ctl("?E2"), 1, Key::Enter);
        };
    });
    d.start("Alerty");
    auto w = d.waitWindow("Alerty");
    EXPECT_EQ(w->alertSlot(w->ctl("?E1"), 1), Key::F2);
    // The window itself set only slot 1, so the Enter in slot 254 is the navigator's, kept apart
    // from the window's own slot.
    EXPECT_EQ(w->alertSlot(w->ctl("?E1"), 254), Key::Enter);

    d.focus(w, "?E1");
    d.key(w, Key::F2);
    EXPECT_EQ(d.value(w, "?STATUS"), "alert 71") << "an own alert reaches the window";

    d.focus(w, "?E2");
    // The status still holds "alert 71" from F2 and has to be emptied, or the last check could not
    // tell whether Enter was reported.
    d.type(w, "?STATUS", "");
    d.focus(w, "?E2");
    d.key(w, Key::Enter);
    EXPECT_EQ(w->idOf(w->focus()), "?N1") << "the navigator takes Enter";
    EXPECT_EQ(d.value(w, "?STATUS"), "") << "and the window's own handler never sees it";
    d.press(w, "?Cancel");
}

TEST_F(RuntimeTest, MultiLineTextReceivesALineBreakOnEnter)
{
    registerTool("Tekst", {});
    d.start("Tekst");
    auto w = d.waitWindow("Tekst");
    d.type(w, "?TXT", "pierwsza");
    d.key(w, Key::Enter);
    EXPECT_EQ(d.value(w, "?TXT"), "pierwsza\n");
    d.press(w, "?Cancel");
}

namespace {
// the box the highlighter leaves on the window around the focused control
long boxBorder(const rt::WindowPtr &w)
{
    auto ds = w->drawings();
    // -2 means that nothing is drawn at all, while -1 comes from a box that is there but carries
    // no mark.
    if (ds.empty())
        return -2;
    return ds.back().border;
}
} // namespace

TEST_F(RuntimeTest, HighlighterFramesAnEmptyRequiredControlInRedOnly)
{
    registerTool("Wyroznienie", {});
    d.start("Wyroznienie");
    auto w = d.waitWindow("Wyroznienie");

    d.focus(w, "?E1");
    ASSERT_EQ(w->drawings().size(), 1u);
    // QRect takes x, y, width and height, so an entry at 10,10 of 50 by 12 gives 9,9 and 52 by 14.
    EXPECT_EQ(w->drawings()[0].rect, QRect(9, 9, 52, 14)) << "one unit outside the entry";
    EXPECT_EQ(boxBorder(w), 0xFF);

    d.type(w, "?E1", "x");
    EXPECT_EQ(boxBorder(w), 0xFF) << "typing leaves the frame in place";

    d.focus(w, "?E2");
    ASSERT_EQ(w->drawings().size(), 1u) << "leaving erases the old frame";
    EXPECT_EQ(boxBorder(w), -1) << "a control that is not required gets no mark";

    d.focus(w, "?E1");
    EXPECT_EQ(boxBorder(w), -1) << "a filled required entry gets no frame";

    d.type(w, "?N1", "0");
    d.focus(w, "?N1");
    EXPECT_EQ(boxBorder(w), 0xFF) << "a required number showing 0";
    d.type(w, "?N1", "12,50");
    // The box is settled when the focus arrives, not while typing, so the focus has to leave ?N1
    // and return before 12,50 counts.
    d.focus(w, "?E2");
    d.focus(w, "?N1");
    EXPECT_EQ(boxBorder(w), -1);

    d.focus(w, "?B1");
    EXPECT_TRUE(w->drawings().empty()) << "buttons are never highlighted";
    d.press(w, "?Cancel");
}
