#include "shell/menu_fixture.h"

#include <admin/admin.h>

// The frame's command "&Grupy i użytkownicy" opens the groups tree on a
// thread of its own, entered in the open-window register.
TEST_F(MenuTest, TheGroupsCommandOpensTheGroupsTree)
{
    registerAdminYearsProcedures();
    DANE_NAZWA_FIRMY = QStringLiteral("Alfa");
    startFrame();
    d.press(frameWindow, "?7_2");
    auto w = d.waitWindow(QStringLiteral("Grupy"));
    EXPECT_EQ(w->title(), "Grupy i użytkownicy");
    EXPECT_NE(w->thread(), frameWindow->thread());
    EXPECT_TRUE(rt::DANE_WATKI().hasThread(w->thread()));
    d.settle(w);
    EXPECT_EQ(d.column(w, "?LIST1").value(0), "Alfa");
    d.press(w, "?CLOSE");
    d.waitClosed(w);
}
