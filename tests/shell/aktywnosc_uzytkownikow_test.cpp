#include "menu_fixture.h"

#include <admin/admin.h>

// The frame's command "Aktywność użytkowników" starts the activity log on a
// thread of its own, and a second choice brings the open one forward.
TEST_F(MenuTest, TheActivityLogCommandOpensTheLogOnce)
{
    registerAdminYearsProcedures();
    admin::zapomnijUstawieniaLogu();
    startFrame();
    d.press(frameWindow, "?7_4");
    auto w = d.waitWindow(QStringLiteral("Uzytkownik_log"));
    EXPECT_EQ(w->title(), "Aktywność użytkowników");
    EXPECT_NE(w->thread(), frameWindow->thread());
    EXPECT_TRUE(rt::DANE_WATKI().hasThread(w->thread()));
    d.press(frameWindow, "?7_4");
    d.settle(frameWindow);
    d.settle(w);
    int open = 0;
    for (auto &x : view.openWindows())
        open += x->procedure() == QLatin1String("Uzytkownik_log");
    EXPECT_EQ(open, 1);
    d.press(w, "?CLOSE");
    d.waitClosed(w);
}
