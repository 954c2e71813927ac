/*
 * Checks two separate parts of the common functions: the calls that style header controls, and the
 * lookup that turns log codes into the texts shown for them. The first needs a window, so it runs
 * a small tool in a headless view, presses its button and reads the state of the controls
 * afterwards. The second is a table of plain calls.
 */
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
            // The handler is told of accepted controls in general, so it lets only the press of
            // ?B1 through to the styling calls.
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
        // -1 is the background of a control left alone, as ?E2 shows below, so a styled one must
        // have some other value.
        EXPECT_NE(c.background, -1) << id;
    }
    const rt::ControlState other = w->state(w->ctl("?E2"));
    EXPECT_EQ(other.fontStyle, 400);
    EXPECT_EQ(other.background, -1);
    d.press(w, "?Cancel");
    EXPECT_TRUE(rt::joinAll(5000));
}

} // namespace

// An unknown code under a known type gets that type's catch-all text, "Pozostałe" for M and "Inne
// operacje" for R, while an unknown type gives an empty text. Blanks are dropped only for the
// comparison of codes: "VAT  " is found, "SY" and "SYSX" are not.
TEST(LogDisplay, ACodeReadsAsItsTextOnlyWhenSpelledAsTheLogKeepsIt)
{
    struct Case {
        const char *type, *code, *shown;
    } cases[] = {
        {"M", "SYS", "System"},
        {"M", "VAT  ", "Rejestr VAT"},          // the column's blanks do not count
        {"M", "SRO", "Środki trwałe"},
        {"M", "sys", "Pozostałe"},               // case counts
        {"M", "SY", "Pozostałe"},
        {"M", "SYSX", "Pozostałe"},
        {"M", "", "Pozostałe"},
        {"R", "X", "Usunięcie logu"},
        {"R", "D ", "Dodawanie"},
        {"R", "I", "Inne operacje"},
        {"R", "", "Inne operacje"},
        {"m", "SYS", ""},                        // no such kind of code
        {"MR", "SYS", ""},
        {"", "P", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LOG_DISPLAY(QString::fromUtf8(c.type), QString::fromUtf8(c.code)), QString::fromUtf8(c.shown))
            << c.type << " " << c.code;
    EXPECT_EQ(LOG_KODY(QStringLiteral("R")).size(), 5u);
    EXPECT_TRUE(LOG_KODY(QStringLiteral("r")).empty());
}
