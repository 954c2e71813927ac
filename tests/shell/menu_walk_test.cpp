#include "menu_fixture.h"

namespace {

class MenuWalk : public MenuTest {
protected:
    /** Answers what the command asks and closes what it opened, until the
     *  frame is alone again; returns the titles of the windows it met. */
    QStringList finish(bool expectWindow)
    {
        QStringList seen;
        if (expectWindow)
            view.waitUntil([&] { return view.openWindows().size() > 1 || view.pendingMessage(); }, 5000);
        for (int round = 0; round < 40; ++round) {
            if (auto box = view.pendingMessage()) {
                d.answer(*box, box->request.defaultButton);
                if (expectWindow && seen.isEmpty())
                    view.waitUntil([&] { return view.openWindows().size() > 1 || view.pendingMessage(); }, 5000);
                continue;
            }
            bool any = false;
            for (auto &w : view.openWindows()) {
                if (w == frameWindow)
                    continue;
                any = true;
                seen << w->title();
                if (w->ctl("?ZAMKNIJ") && !w->disabled(w->ctl("?ZAMKNIJ")))
                    d.press(w, "?ZAMKNIJ");
                else
                    d.post(w, rt::Event::CloseWindow);
                d.waitClosed(w);
            }
            // the panel stays until it is closed, and then forgets its thread
            if (const long panel = GLO::PANELWYSTARTOWANY.exchange(0))
                rt::post(rt::Event::CloseWindow, int(panel));
            d.settle(frameWindow);
            // a child the frame waits for may end only after the frame looked
            if (!any && !view.pendingMessage()) {
                if (rt::runningCount() <= 1)
                    break;
                view.waitUntil([] { return rt::runningCount() <= 1; }, 200);
            }
        }
        return seen;
    }
};

bool opensWindow(const shell::CommandRow &row)
{
    if (shell::budgetItems().contains(row.id) || row.id == "?6_15_1")
        return false;
    const shell::CommandRow *r = &row;
    if (!r->startsWindow() && !row.twin.isEmpty())
        r = shell::commandRow(row.twin);
    if (row.id == "?5_5" || row.id == "?5_5_DUBLET" || row.id == "?6_06_3")
        return true;
    // the sibling libraries' windows; the program's own depend on their parts
    return r && r->startsWindow() && !r->library.isEmpty();
}

} // namespace

// Every command of the frame chosen in turn, as a user would: each one that
// starts a registered window opens it, and none crashes or leaves the frame
// waiting.
TEST_F(MenuWalk, EveryCommandOfTheFrame)
{
    startFrame();
    int walked = 0;
    for (const shell::CommandRow &row : shell::commandTable()) {
        if (row.type != rt::Ctl::Item && row.type != rt::Ctl::Button)
            continue;
        // the end of the program and the log-in as another user are tried apart
        if (row.id == "?1_3" || row.id == "?1_2")
            continue;
        const bool expected = opensWindow(row);
        choose(row.id);
        const QStringList seen = finish(expected);
        if (expected) {
            EXPECT_FALSE(seen.isEmpty()) << row.id.toStdString();
        }
        ASSERT_TRUE(rt::isAlive(frameThread)) << row.id.toStdString();
        ++walked;
    }
    EXPECT_EQ(walked, 140);
}
