#pragma once

// A frame on a fresh embedded database: the frame runs its window on a thread
// of its own (as in the program, without the start-up road) and the test
// drives it through the headless driver.

#include "shell/command_table.h"
#include "shell/main.h"
#include "shell/ustaw_prawa.h"

#include <db/connection.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>
#include <libs/pickers/pickers.h>
#include <libs/placeholders/placeholders.h>
#include <server/server.h>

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

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("ZORDI_HOME", dir.path().toUtf8());
        server::install();
        db::Settings s;
        s.backend = db::Settings::Backend::Embedded;
        s.embeddedPath = dir.filePath(QStringLiteral("zordi.db"));
        db::setSettings(s);
        db::Connection::closeThreadConnection();
        view.install();
        rt::DANE_WATKI().clear();
        rt::calllog::clear();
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
        TRYB_AWARYJNY = 0;
        DANE_CZY_WERSJA_BUDZET = 0;
        GGG::IS_FUNKCJONALNOSC_CECH = 0;
        GLO::PANELWYSTARTOWANY = 0;
        GLO::RIBBONOFF = 1;
        GGG::PROGRAMPATH = dir.path();
        GGG::PROGCOMMONBELVO = dir.path();
    }
    void TearDown() override
    {
        view.setAutoAnswer(true);
        // windows still opening when the test ends are closed as they come
        bool ended = false;
        for (int round = 0; round < 50 && !ended; ++round) {
            for (auto &w : view.openWindows())
                rt::post(rt::Event::CloseWindow, w->thread());
            if (const long panel = GLO::PANELWYSTARTOWANY.get())
                rt::post(rt::Event::CloseWindow, int(panel));
            ended = rt::joinAll(100);
        }
        QStringList left;
        for (auto &w : view.openWindows())
            left << w->procedure() + QLatin1Char('@') + QString::number(w->thread());
        EXPECT_TRUE(ended) << "a window thread did not end: " << left.join(' ').toStdString();
        db::Connection::closeThreadConnection();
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
    /** Runs SQL on the test's own connection. */
    static void sql(const QString &statement, const Params &params = {})
    {
        EXECSQL(statement, params);
        ASSERT_EQ(ERRORCODE(), 0) << FILEERROR().toStdString();
    }
    QStringList starts() const { return rt::calllog::matching(QStringLiteral("start ")); }

    QTemporaryDir dir;
    ui::HeadlessView view;
    ui::Driver d{view};
    int frameThread = 0;
    rt::WindowPtr frameWindow;
};
