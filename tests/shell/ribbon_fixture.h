#pragma once

// The frame's own small windows and the ribbon: a fresh embedded database per
// test, the headless view, and a frame model on the test's own thread 1.

#include "support/embedded.h"
#include "shell/frame_windows.h"
#include "shell/main.h"
#include "shell/maincommandbars.h"
#include "shell/ribbon_layout.h"
#include "shell/shell.h"

#include <db/connection.h>
#include <db/statement.h>
#include <libs/coredata/coredata.h>

#include "runtime/calllog.h"
#include "runtime/ini.h"
#include "runtime/register.h"
#include "runtime/threads.h"
#include "runtime/toolkit.h"
#include "ui/headless/driver.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class FrameWindowsTest : public testsupport::EmbeddedTest {
protected:
    void SetUp() override
    {
        rt::adoptCurrentThread();
        view.install();
        GGG::SCIEZKA_SET = home.filePath(QStringLiteral("cuinstance/daruvoziro.ini"));
        rt::IniManager().Init(GGG::SCIEZKA_SET.get());
        DANE_ID_UZYT = QStringLiteral("ADAM");
        DANE_ID_UZYTKOWNIKA_NR = 7;
        DANE_ID_FIRMY = 1;
        GLO::RIBBONOFF = 0;
        GGG::PARAMETR_UZ_TOOLBAR = 1;
        shell::MainCommandBars::setComponentFailure(false);
        shell::registerFrameWindowProcedures();
        drain();
    }
    void TearDown() override
    {
        EXPECT_TRUE(testsupport::closeAllWindows(view)) << "a window thread did not end";
        rt::ini::flush();   // the closed windows' places, before the folder goes
        drain();
    }

    /** Takes every event queued for thread 1 (the test's own thread). */
    static std::vector<rt::EventMsg> drain()
    {
        std::vector<rt::EventMsg> out;
        while (auto m = rt::waitEventFor(0))
            out.push_back(std::move(*m));
        return out;
    }

    ui::HeadlessView view;
    ui::Driver d{view};
};

/** The frame's declaration with every menu item and toolbar button the ribbon
 *  binds to, whether or not the frame's menu declares it yet. */
inline rt::WindowDecl frameDeclWithBindings()
{
    rt::WindowDecl decl = shell::mainFrameDecl();
    QSet<QString> have;
    bool hasMenuBar = false;
    for (const auto &c : decl.controls) {
        have.insert(c.id);
        hasMenuBar = hasMenuBar || c.type == rt::Ctl::MenuBar;
    }
    if (!hasMenuBar) {
        decl.controls.push_back(rt::control(QStringLiteral("?MENUBAR"), rt::Ctl::MenuBar));
    }
    auto add = [&](const char *id) {
        const QString s = QString::fromUtf8(id);
        if (s.isEmpty() || have.contains(s))
            return;
        have.insert(s);
        decl.controls.push_back(rt::control(s, rt::Ctl::Item, s, QStringLiteral("?MENUBAR")));
    };
    for (const auto &c : shell::ribbon::controls()) {
        add(c.runs);
        add(c.mirrors);
    }
    return decl;
}

/** A frame whose window exists (not running its loop), so that the ribbon
 *  can bind to it and post to its thread. */
struct FrameModel {
    shell::MainFrame frame;
    FrameModel(const rt::WindowDecl &decl = frameDeclWithBindings()) { frame.Open(decl, QStringLiteral("Main")); }
    int ctl(const QString &id) const { return frame.ctl(id); }
    shell::MainCommandBars &bars() { return *frame.CommandBars; }
};
