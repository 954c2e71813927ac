#include "support/testwindow.h"
#include "ui/headless/driver.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <runtime/ini.h>
#include <runtime/threads.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(HeaderStyle, BothCallsGiveTheHeaderTheirLookAndTouchNothingElse)
{
    rt::adoptCurrentThread();
    ui::HeadlessView view;
    view.install();
    QTemporaryDir dir;
    rt::IniManager().Init(dir.filePath("daruvoziro.ini"));
    ui::Driver d{view};
    testsupport::registerTool("Naglowki", {}, [](testsupport::ToolWindow &w) {
        w.onAccepted = [](testsupport::ToolWindow &t) {
            if (t.field() != t.ctl("?B1"))
                return;
            STRSTYLNAGLOWEK(t.ctl("?STATUS"), 12);
            STRSTYLTOOLBAR(t.ctl("?TXT"));
            STRSTYLTOOLBAR(0);   // no such control: nothing happens
        };
    });
    d.start("Naglowki");
    auto w = d.waitWindow("Naglowki");
    d.press(w, "?B1");
    for (const char *id : {"?STATUS", "?TXT"}) {
        const rt::ControlState c = w->state(w->ctl(id));
        EXPECT_EQ(c.fontStyle, 700) << id;
        EXPECT_NE(c.background, -1) << id;
    }
    const rt::ControlState other = w->state(w->ctl("?E2"));
    EXPECT_EQ(other.fontStyle, 400);
    EXPECT_EQ(other.background, -1);
    d.press(w, "?Cancel");
    EXPECT_TRUE(rt::joinAll(5000));
}

} // namespace
