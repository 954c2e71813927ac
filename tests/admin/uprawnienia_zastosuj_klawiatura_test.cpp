#include "uprawnienia_fixture.h"

// F9 writes the rights and greys "Zastosuj": the keyboard stays in the tree
// the user changed, not on the next button.

namespace {

TEST_F(UprawnieniaTest, FNineLeavesTheKeyboardInTheTreeItWasIn)
{
    struct Przypadek {
        int tab;
        const char *tree;
    };
    const Przypadek przypadki[] = {{1, "?LIST1"}, {2, "?LIST3"}, {3, "?LIST4"}};
    auto w = otworz();
    d.choose(w, "?LIST", "Księgowi");
    d.settle(w);
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.tree);
        zakladka(w, p.tab);
        ASSERT_FALSE(d.rows(w, p.tree).empty());
        // the first row whose right the user may turn over
        for (int row = 1; row <= int(d.rows(w, p.tree).size()) && d.disabled(w, "?B_ZASTOSUJ"); ++row)
            przelacz(w, p.tree, row);
        ASSERT_FALSE(d.disabled(w, "?B_ZASTOSUJ")) << "the change is not pending";
        ASSERT_EQ(w->idOf(w->focus()).toStdString(), p.tree);
        d.key(w, rt::Key::F1 + 8);
        d.settle(w);
        EXPECT_TRUE(d.disabled(w, "?B_ZASTOSUJ")) << "F9 applies nothing";
        EXPECT_EQ(w->idOf(w->focus()).toStdString(), p.tree);
    }
    zamknij(w);
}

} // namespace
