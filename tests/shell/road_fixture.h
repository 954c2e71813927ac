#pragma once

// The shell's scenario tests: a fresh embedded database per test, the headless
// view, and the frame run on the test's own thread (thread 1) while a user
// thread drives it.

#include "support/embedded.h"
#include "shell/main.h"
#include "app/register_all.h"
#include "shell/shell.h"

#include <db/connection.h>
#include <db/statement.h>
#include <libs/adminlib/adminlib.h>
#include <libs/coredata/coredata.h>

#include "runtime/calllog.h"
#include "runtime/ini.h"
#include "runtime/input.h"
#include "runtime/register.h"
#include "runtime/threads.h"
#include "ui/headless/driver.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

class ShellTest : public testsupport::EmbeddedTest {
protected:
    void SetUp() override
    {
        rt::adoptCurrentThread();
        view.install();
        rt::IniManager().Init(home.filePath(QStringLiteral("daruvoziro.ini")));
        rt::setHaltHandler([this](int) { halted = true; });
        app::registerProgramProcedures();
        GLO::RIBBONOFF = 1;
    }
    void TearDown() override
    {
        EXPECT_TRUE(testsupport::closeAllWindows(view)) << "a window thread did not end";
        rt::ini::flush();   // the closed windows' places, before the folder goes
        LoginSettings none;
        none.cancelled = true;
        setLoginAnswer(none);
    }

    static long day(int y, int m, int d) { return coredata::toDayNumber(QDate(y, m, d)); }

    void company(long id, const QString &name)
    {
        sql(QStringLiteral("insert into FIRMA (id_firmy, nazwa, nazwa_pelna, zordi) values (?, ?, ?, 1)"), {qlonglong(id), name, name});
    }
    void year(long id, long company, QDate first, QDate last)
    {
        sql(QStringLiteral("insert into LATA_OBROTOWE (id_lata_obrot, id_firmy, rok_obrotowy, poczatek_roku, koniec_roku) values (?, ?, ?, ?, ?)"),
            {qlonglong(id), qlonglong(company), QString::number(first.year()) + QStringLiteral("/") + QString::number(id),
             qlonglong(coredata::toDayNumber(first)), qlonglong(coredata::toDayNumber(last))});
    }
    void thisYear(long id, long company)
    {
        const int y = QDate::currentDate().year();
        year(id, company, QDate(y, 1, 1), QDate(y, 12, 31));
    }
    /** A user with a password; `groups` of (company, group) memberships. */
    void user(const QString &identifier, const QString &password, std::vector<std::pair<long, long>> groups)
    {
        sql(QStringLiteral("insert into UZYTKOWNIK_FK (identyfikator, czy_aktywny) values (?, 1)"), {identifier});
        const long number = one(QStringLiteral("select id_uzytkownika from UZYTKOWNIK_FK where identyfikator = ?"), {identifier}).toLongLong();
        QString hash;
        ASSERT_EQ(EncodePWD(password, hash, number), 1);
        sql(QStringLiteral("update UZYTKOWNIK_FK set haslos = ? where id_uzytkownika = ?"), {hash, qlonglong(number)});
        for (auto [firm, group] : groups)
            sql(QStringLiteral("insert into GRUPA_UZYTKOWNIK (id_firmy, id_grupy, id_uzyt) values (?, ?, ?)"),
                {qlonglong(firm), qlonglong(group), identifier});
    }
    void administrator(const QString &identifier = QStringLiteral("ADMIN")) { user(identifier, QStringLiteral("Tajne-1"), {{0, 0}}); }
    void logInAs(const QString &identifier, const QString &password = QStringLiteral("Tajne-1"))
    {
        LoginSettings s;
        s.identifier = identifier;
        s.password = password;
        setLoginAnswer(s);
    }
    void lastCompany(const QString &name)
    {
        rt::ini::put(QDir(GGG::CUINSTANCE.get()).filePath(QStringLiteral("zodivar.ini")), QStringLiteral("uzytkownik"),
                     QStringLiteral("firma"), name);
    }

    /** Runs `body` on thread 1 while `userWork` drives it from another thread;
     *  a failure of the user ends every window so that `body` returns. */
    void drive(const std::function<void()> &body, const std::function<void()> &userWork)
    {
        std::atomic<bool> done{false};
        std::string failure;
        std::thread t([&] {
            try {
                userWork();
            } catch (const std::exception &e) {
                failure = e.what();
                endEverything(done, failure);
            }
        });
        std::string thrown;
        try {
            body();
        } catch (const rt::Halted &) {
        } catch (const std::exception &e) {
            thrown = e.what();
        }
        done = true;
        view.notifyAll();
        t.join();
        if (!failure.empty())
            ADD_FAILURE() << failure;
        if (!thrown.empty())
            ADD_FAILURE() << "the frame's thread threw: " << thrown;
    }
    /** The program's frame, driven by `userWork` until it closes. */
    void runFrame(const std::function<void()> &userWork)
    {
        drive([] { shell::Main(); }, userWork);
    }
    /** The same with the frame on a thread of its own: a halt unwinds only
     *  that thread, so the test's thread keeps a clean window stack. */
    void runHaltingFrame(const std::function<void()> &userWork)
    {
        drive([this] {
            const int t = rt::start([](const QString &, const QString &, const QString &) { shell::Main(); }, 25000);
            EXPECT_TRUE(view.waitUntil([t] { return !rt::isAlive(t); }, 20000));
        }, userWork);
    }
    /** The working settings window, confirmed as offered (or with a period).
     *  A posting date outside the chosen period is accepted as it is. */
    void confirmSettings(const QString &period = {})
    {
        auto w = d.waitWindow(QStringLiteral("Ustawienie_daty"));
        if (!period.isEmpty())
            d.choose(w, QStringLiteral("?DOK:NAZWA"), period);
        d.press(w, QStringLiteral("?B_OK"));
        view.waitUntil([&] { return !w->isOpen() || bool(view.pendingMessage()); }, 5000);
        if (w->isOpen())
            d.expectMessage(QStringLiteral("Domyślna data księgowania znajduje się poza wybranym okresem obrotowym."), 1);
        d.waitClosed(w);
    }
    /** Waits until the frame has finished its start-up road, then closes it. */
    void closeFrame()
    {
        auto frame = d.waitWindow(QStringLiteral("Main"));
        d.settle(frame);
        d.key(frame, rt::Key::Esc);
        answerExit();
    }
    /** Leaves the program in the exit dialog that a close request opens. */
    void answerExit()
    {
        d.press(d.waitWindow(kExitDialog), kLeave);
    }

    ui::HeadlessView view;
    ui::Driver d{view};
    std::atomic<bool> halted{false};

private:
    static inline const QString kExitDialog = QStringLiteral("Zamknij_system");
    static inline const QString kLeave = QStringLiteral("?BUTTON1");

    /** After the user's part failed: every box answered, every window asked
     *  to close and the program left through its exit dialog (closing that
     *  dialog is its "no", which keeps the frame open) until `done`. A
     *  program that will not end so fails the run at once instead of
     *  holding it to the test runner's timeout. */
    void endEverything(const std::atomic<bool> &done, const std::string &failure)
    {
        view.setAutoAnswer(true);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done) {
            if (std::chrono::steady_clock::now() > deadline) {
                std::string open;
                for (auto &w : view.openWindows())
                    open += " " + w->procedure().toStdString();
                std::fprintf(stderr, "%s\nthe program did not end after the failure above; still open:%s\n", failure.c_str(),
                             open.c_str());
                std::abort();
            }
            if (auto box = view.pendingMessage())
                view.answer(box->id, box->request.defaultButton);
            const std::vector<rt::WindowPtr> open = view.openWindows();
            for (const rt::WindowPtr &w : open) {
                if (w->procedure() == kExitDialog && w->ctl(kLeave))
                    rt::input::post(w, rt::input::press(w, w->ctl(kLeave)));
                else
                    rt::input::post(w, rt::input::close(w));
            }
            // the next round once a window opened or closed; a window that
            // refused is asked again after a while
            view.waitUntil([&] { return done || view.openWindows() != open || view.pendingMessage(); }, 1000,
                           ui::HeadlessView::Wake::OnAnnounced);
        }
    }
};
