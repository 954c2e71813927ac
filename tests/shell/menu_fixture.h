#pragma once

// A frame on a fresh embedded database: the frame runs its window on a thread
// of its own (as in the program, without the start-up road) and the test
// drives it through the headless driver.

#include "support/embedded.h"
#include "shell/command_table.h"
#include "shell/main.h"
#include "shell/ustaw_prawa.h"

#include <db/connection.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>
#include <libs/pickers/pickers.h>
#include <libs/placeholders/placeholders.h>

#include "runtime/calllog.h"
#include "runtime/events.h"
#include "runtime/register.h"
#include "runtime/threads.h"
#include "ui/headless/driver.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

/** The frame as the commands see it, without the start-up road and without
 *  the exit dialog; its menus start enabled for an administrator. */
class TestFrame : public shell::MainFrame {
public:
    rt::Level Init() override
    {
        const rt::Level level = MainFrame::Init();
        if (level == rt::Level::Benign && window) {
            for (const shell::CommandRow &r : shell::commandTable())
                window->setDisabled(ctl(r.id), shell::budgetItems().contains(r.id));
            shell::Ustaw_prawa(*this);
        }
        return level;
    }
    rt::Level TakeWindowEvent() override
    {
        if (event() == rt::Event::OpenWindow || event() == rt::Event::CloseWindow)
            return rt::StandardWindow::TakeWindowEvent();
        return MainFrame::TakeWindowEvent();
    }
};

class MenuTest : public testsupport::EmbeddedTest {
protected:
    void SetUp() override
    {
        view.install();
        // the frame's own message windows, which its commands start by name
        shell::registerShellProcedures();
        placeholders::registerPlaceholderProcedures();
        pickers::registerPickerProcedures();
        DANE_ADMINISTRATOR = 1;
        DANE_ID_FIRMY = 1;
        DANE_ID_UZYT = QStringLiteral("ADMIN");
        // a whole working context, so that the year's commands stay enabled
        // after a command that checks it again, whatever ran before
        DANE_LATA_OBROTOWE = 1;
        DANE_DATA_OKRESU = coredata::toDayNumber(QDate(QDate::currentDate().year(), 1, 2));
        DANE_AKTYWNA_WALUTA = QStringLiteral("PLN");
        GLO::RIBBONOFF = 1;
        GGG::PROGRAMPATH = dir.path();
        GGG::PROGCOMMONBELVO = dir.path();
    }
    void TearDown() override
    {
        QString left;
        EXPECT_TRUE(testsupport::closeAllWindows(view, &left)) << "a window thread did not end: " << left.toStdString();
    }

    /** Starts the frame on a thread of its own and waits for its window. */
    rt::WindowPtr startFrame()
    {
        frameThread = rt::start([](const QString &, const QString &, const QString &) {
            TestFrame frame;
            frame.Run();
        }, 25000);
        return frameWindow = d.waitWindow(QStringLiteral("Main"));
    }
    /** Posts the accepted event of a control as any face does, without waiting. */
    void choose(const QString &id)
    {
        rt::EventMsg m;
        m.event = rt::Event::Accepted;
        m.control = frameWindow->ctl(id);
        m.window = frameWindow->serial();
        rt::post(std::move(m), frameWindow->thread());
    }
    /** Runs a change of the frame's window on its own thread. */
    void onFrame(std::function<void(rt::Window &)> change)
    {
        rt::EventMsg m;
        m.apply = [w = frameWindow, change] { change(*w); };
        rt::post(std::move(m), frameWindow->thread());
        d.settle(frameWindow);
    }
    QStringList starts() const { return rt::calllog::matching(QStringLiteral("start ")); }

    testsupport::EmbeddedHome &dir = home;
    ui::HeadlessView view;
    ui::Driver d{view};
    int frameThread = 0;
    rt::WindowPtr frameWindow;
};
