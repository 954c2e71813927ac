// The Okno menu's tile, cascade and arrange, chosen in the classic menu or on
// the ribbon, ask the view to arrange the frame's open windows.
#include "menu_fixture.h"

#include "shell/frame_windows.h"

#include "runtime/view.h"

namespace {

using rt::WindowArrangement;

class WindowArrangementTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        shell::registerFrameWindowProcedures();
        startFrame();
    }
    /** The arrangements asked for since `before`, once `count` of them came. */
    std::vector<WindowArrangement> asked(std::size_t before, std::size_t count)
    {
        view.waitUntil([&] { return view.arrangements().size() >= before + count; }, 5000);
        d.settle(frameWindow);
        const auto all = view.arrangements();
        return {all.begin() + std::min(before, all.size()), all.end()};
    }
};

} // namespace

TEST_F(WindowArrangementTest, BothFacesAskTheViewForTheSameArrangement)
{
    struct Case {
        const char *classicItem;
        const char *ribbonButton;
        WindowArrangement how;
    } cases[] = {
        {"?OKNOPOZIOMO", "WszystkieWidoczne", WindowArrangement::Tile},
        {"?OKNOKASKADA", "Kaskada", WindowArrangement::Cascade},
        {"?OKNOPIONOWO", "Wyrownanie", WindowArrangement::ArrangeIcons},
    };
    for (const Case &c : cases) {
        std::size_t before = view.arrangements().size();
        d.press(frameWindow, c.classicItem);
        EXPECT_EQ(asked(before, 1), std::vector<WindowArrangement>{c.how}) << c.classicItem;

        // the ribbon's widget reports its choice by name, as here
        before = view.arrangements().size();
        rt::procedures::call(QStringLiteral("MainCommandBars"), QString::fromUtf8(c.ribbonButton));
        EXPECT_EQ(asked(before, 1), std::vector<WindowArrangement>{c.how}) << c.ribbonButton;
    }
}

TEST_F(WindowArrangementTest, AnItemOfADisabledMenuArrangesNothing)
{
    onFrame([](rt::Window &w) { w.setDisabled(w.ctl(QStringLiteral("?OKNO")), true); });
    const std::size_t before = view.arrangements().size();
    choose(QStringLiteral("?OKNOKASKADA"));
    d.settle(frameWindow);
    EXPECT_TRUE(asked(before, 0).empty());
}
