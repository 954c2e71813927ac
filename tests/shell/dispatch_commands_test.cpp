/*
 * Works commands of the frame window and checks what they set going: which procedure, with which
 * arguments and on which thread. Starts of library procedures are read from the call log, which is
 * cleared before the command so that only its own lines are compared. Other procedures are
 * replaced by recorders that append to a shared list, and tests poll that list where the procedure
 * runs on a thread of its own. The fixture empties the list and registers the recorders before it
 * starts the frame.
 */
#include "menu_fixture.h"

#include <admin/admin.h>
#include <libs/adminlib/adminlib.h>

#include <QFile>
#include <QMutex>

namespace {

// Windows of the program that other parts build, as the commands start them:
// each records its parameters and its thread, opens nothing and, when it was
// given a caller, tells it that it closed.
struct Recorded {
    QString procedure;
    QStringList args;
    int thread;
};
// Guards g_recorded, which procedures on other threads append to while the test thread reads it.
QMutex g_mutex;
std::vector<Recorded> g_recorded;

// Registers a procedure that only notes its call. callerParam counts from 1, and 0 means there is
// no caller to tell. ParamNoSys is registered with 2, so for the arguments "0", the frame's thread
// number and "" it takes args[1] and posts User to the frame.
void recordingProcedure(const QString &name, int callerParam = 0)
{
    rt::procedures::add(name, [name, callerParam](const QString &a, const QString &b, const QString &c) {
        {
            // The lock ends with this block, before the post below, so a caller that is woken can
            // read the list at once.
            QMutexLocker l(&g_mutex);
            g_recorded.push_back({name, {a, b, c}, rt::thread()});
        }
        const QStringList args{a, b, c};
        // An empty or non-numeric argument converts to 0, and then nothing is posted.
        if (callerParam > 0 && args[callerParam - 1].toInt() > 0)
            rt::post(rt::Event::User, args[callerParam - 1].toInt());
    });
}
// Returns copies made under the lock, in the order of recording, so a test may index and compare
// them while other threads go on appending.
std::vector<Recorded> recorded(const QString &name)
{
    QMutexLocker l(&g_mutex);
    std::vector<Recorded> out;
    for (const auto &r : g_recorded)
        if (r.procedure == name)
            out.push_back(r);
    return out;
}

class DispatchTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        {
            // The list is global and outlives a single test; without this the size checks would
            // count the runs of earlier tests.
            QMutexLocker l(&g_mutex);
            g_recorded.clear();
        }
        recordingProcedure(QStringLiteral("ParamSys"));
        recordingProcedure(QStringLiteral("ParamNoSys"), 2);
        recordingProcedure(QStringLiteral("Szybka_zmiana_parametrow"));
        recordingProcedure(QStringLiteral("Firma"), 1);
        // This number comes back in the expected results: in the arguments of ROZRACHUNEK(, 7), in
        // the option and company rows inserted below, and among the linking tool's arguments.
        DANE_ID_FIRMY = 7;
        startFrame();
    }
};

} // namespace

TEST_F(DispatchTest, IrregularStartsOfTheTable)
{
    // A null start means the command must leave no start in the log. The two settlement commands
    // differ only in stack size, 35000 against 25000, so the whole line is compared.
    struct Case {
        const char *control;
        const char *start;
    } cases[] = {
        {"?3_1", "start SettlementsLib ROZRACHUNEK(, 7) stack 35000"},
        {"?3_1_B", "start SettlementsLib ROZRACHUNEK(, 7) stack 25000"},
        {"?4_3", "start VouchersLib PRZESZACOWANIE_WALUT() stack 30000"},
        {"?6_03_8", "start PartnersLib SRODKI_TRWALE_NEW(, 0, 0) stack 30000"},
        {"?4_6_B", "start ReportDesignLib ZESTAWIENIA_CRS(ZBIOR) stack 25000"},
        {"?5A_3", nullptr},
    };
    for (const Case &c : cases) {
        rt::calllog::clear();
        d.press(frameWindow, c.control);
        EXPECT_EQ(starts(), c.start ? QStringList{c.start} : QStringList{}) << c.control;
    }
    // The settlement window has to be on a thread other than the frame's, in contrast to EDOKVIEW
    // in the next test.
    auto settlements = d.waitWindow(QStringLiteral("Rozrachunki"));
    EXPECT_NE(settlements->thread(), frameThread);
}

TEST_F(DispatchTest, ElectronicDocumentsHoldTheFrame)
{
    rt::calllog::clear();
    d.press(frameWindow, "?2_01");
    auto edok = d.waitWindow(QStringLiteral("EDOKVIEW"));
    EXPECT_EQ(edok->thread(), frameThread);
    EXPECT_TRUE(rt::calllog::lines().contains("EFilingLib EDOKVIEW(0, 0)")) << rt::calllog::lines().join(" / ").toStdString();
    // EDOKVIEW runs on the frame's own thread, so a command chosen while it is open must not open
    // the document posting window.
    choose(QStringLiteral("?2_3"));
    d.settle(edok);
    EXPECT_EQ(d.findWindow(QStringLiteral("KSIEGOWANIE_DOKUMENTOW")), nullptr);
    d.press(edok, "?ZAMKNIJ");
    d.waitClosed(edok);
}

TEST_F(DispatchTest, OwnSettingsWaitTheQuickChangeRunsOnTheFrame)
{
    d.press(frameWindow, "?6_09");
    // ParamNoSys runs on another thread, so its record is waited for; the recorder then posts to
    // the frame, and settling lets the frame take that in before the next press.
    ASSERT_TRUE(view.waitUntil([] { return recorded("ParamNoSys").size() == 1; }, 5000));
    d.settle(frameWindow);
    EXPECT_EQ(recorded("ParamNoSys")[0].args, (QStringList{"0", QString::number(frameThread), ""}));
    EXPECT_NE(recorded("ParamNoSys")[0].thread, frameThread);

    d.press(frameWindow, "?6_09_B");
    // No wait is needed here, because the quick change runs on the frame's thread. The last check
    // makes sure it did not start ParamNoSys a second time.
    ASSERT_EQ(recorded("Szybka_zmiana_parametrow").size(), 1u);
    EXPECT_EQ(recorded("Szybka_zmiana_parametrow")[0].thread, frameThread);
    EXPECT_TRUE(recorded("ParamNoSys").size() == 1u);
}

TEST_F(DispatchTest, CompanyParametersStartOnceFromEitherFace)
{
    d.press(frameWindow, "?7_5_B");
    d.press(frameWindow, "?7_5");
    // Both commands start the same procedure, so two presses must give two runs with equal
    // arguments, and it does not matter which run is recorded first.
    ASSERT_TRUE(view.waitUntil([] { return recorded("ParamSys").size() == 2; }, 5000));
    const auto runs = recorded("ParamSys");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].args, (QStringList{"1", "", ""}));
    EXPECT_EQ(runs[1].args, runs[0].args);
}

TEST_F(DispatchTest, CompanyChangeWaitsForTheListAndTheShortcutPostsIt)
{
    d.press(frameWindow, "?1_LIKE_7_1");
    ASSERT_TRUE(view.waitUntil([] { return recorded("Firma").size() == 1; }, 5000));
    // Firma is registered with caller parameter 1 and reports its closing to the frame through
    // args[0]. Settling before the second count gives a repeated start the chance to show.
    d.settle(frameWindow);
    EXPECT_EQ(recorded("Firma").size(), 1u);
    EXPECT_EQ(recorded("Firma")[0].args.value(0), QString::number(frameThread));
}

TEST_F(DispatchTest, DisabledOrHiddenCommandsRunNothingWhoeverAsks)
{
    // Each case disables or hides one control and then chooses a command, which may be that
    // control, an entry below it or a button beside it. Disabling the menu ?2 must stop ?2_3, and
    // hiding ?2_6_A must stop ?2_6_A_1, while ?2_2_B still starts although ?2_2 is disabled.
    struct Case {
        const char *change;
        bool hide;
        const char *chosen;
    } cases[] = {
        {"?2_3", false, "?2_3"},
        {"?2", false, "?2_3"},
        {"?2_6_A", true, "?2_6_A_1"},
        {"?3_1_B", false, "?3_1_B"},
        {"?6_09_B", true, "?6_09_B"},
        {"?2_2", false, "?2_2_B"},
    };
    for (const Case &c : cases) {
        rt::calllog::clear();
        onFrame([&](rt::Window &w) {
            const int n = w.ctl(c.change);
            c.hide ? w.setHidden(n, true) : w.setDisabled(n, true);
        });
        choose(c.chosen);
        d.settle(frameWindow);
        if (QString(c.change) == "?2_2") {
            // the button answers to its own state, not to its menu item's
            EXPECT_EQ(starts().size(), 1) << c.chosen;
        } else {
            EXPECT_EQ(starts(), QStringList{}) << c.chosen;
        }
        // Both states are undone whichever was set, so that one case cannot block the commands of
        // the next.
        onFrame([&](rt::Window &w) {
            const int n = w.ctl(c.change);
            w.setHidden(n, false);
            w.setDisabled(n, false);
        });
    }
    // The quick change is noted by its recorder, so the case of the hidden ?6_09_B is proved here
    // as well as by the empty call log.
    EXPECT_TRUE(recorded("Szybka_zmiana_parametrow").empty());
}

TEST_F(DispatchTest, ReloginIsRefusedWhileAToolWindowIsOpen)
{
    // The prepared answer refuses the log-in. If one were tried, the frame's thread would end, as
    // the next test shows, so a living frame proves that the refusal came earlier.
    LoginSettings refused;
    refused.cancelled = true;
    setLoginAnswer(refused);
    // An entry in DANE_WATKI is enough to count as an open tool window; the test starts no thread
    // under this number.
    rt::DANE_WATKI().add(4242, 0);
    view.setAutoAnswer(true);
    d.press(frameWindow, "?1_2");
    ASSERT_TRUE(view.waitUntil([&] { return !view.messageHistory().empty(); }, 5000));
    EXPECT_EQ(view.messageHistory().back().request.text,
              "W celu wykonania tej operacji konieczne jest zamknięcie wszystkich okien aplikacji.");
    EXPECT_TRUE(rt::isAlive(frameThread)) << "no log-in was tried";
    EXPECT_TRUE(frameWindow->isOpen());
    // Nothing else in this test takes the entry out again, and it would go on counting as an open
    // window.
    rt::DANE_WATKI().clear();
}

TEST_F(DispatchTest, FailedReloginEndsTheProgram)
{
    LoginSettings refused;
    refused.cancelled = true;
    setLoginAnswer(refused);
    // Starting from -1 tells a halt with code 0 from no halt at all. The value is atomic because
    // the handler may be called on another thread.
    std::atomic<int> exitCode{-1};
    rt::setHaltHandler([&](int code) { exitCode = code; });
    view.setAutoAnswer(true);
    choose(QStringLiteral("?1_2"));
    EXPECT_TRUE(d.waitThreadEnded(frameThread));
    EXPECT_EQ(exitCode.load(), 0);
}

TEST_F(DispatchTest, EDeclarationsTakeTheWayOfOption306)
{
    // The option is compared with regard to case but not to trailing blanks: "Do bazy" opens the
    // file window, while "do bazy  " takes the way into the database. That way ends in the start
    // error here, as no document library is installed. Answering no leaves the option without
    // effect.
    struct Case {
        const char *answer;
        const char *option;     // nullptr: no row
        const char *expected;   // what opens: a window, a message part, or nothing
    } cases[] = {
        {"&Nie", "do bazy", nullptr},
        {"&Tak", nullptr, "EDEKLARACJEPLIK"},
        {"&Tak", "Do bazy", "EDEKLARACJEPLIK"},
        {"&Tak", "do bazy  ", "Wystąpił błąd podczas uruchamiania programu e-Deklaracja."},
    };
    for (const Case &c : cases) {
        // Emptying the table first makes the case without a row real and keeps an earlier case's
        // option from being read.
        sql(QStringLiteral("delete from OPCJE_SYSTEMOWE"));
        if (c.option)
            sql(QStringLiteral("insert into OPCJE_SYSTEMOWE values (7, 1, 306, ?)"), {QString::fromUtf8(c.option)});
        choose(QStringLiteral("?5_5_DUBLET"));
        auto question = d.waitMessage();
        EXPECT_EQ(question.request.text, "Czy chcesz uruchomić moduł e-Deklaracji?");
        EXPECT_EQ(question.request.caption, "KV-Zordi: Pytanie");
        d.answer(question, c.answer);
        const QString expected = QString::fromUtf8(c.expected ? c.expected : "");
        if (expected == "EDEKLARACJEPLIK") {
            auto w = d.waitWindow(expected);
            EXPECT_EQ(w->thread(), frameThread);
            d.press(w, "?ZAMKNIJ");
        } else if (!expected.isEmpty()) {
            d.expectMessage(expected);
        }
        // After settling, any message still pending is one the case did not expect, such as an
        // error shown beside the window.
        d.settle(frameWindow);
        EXPECT_TRUE(d.noMessagePending()) << c.option;
    }
}

TEST_F(DispatchTest, LinkingToolGetsItsArgumentsOneByOne)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "the stand-in tool is a shell script";
#else
    const QString out = dir.filePath("linkor.args");
    QFile tool(dir.filePath("linkor"));
    ASSERT_TRUE(tool.open(QIODevice::WriteOnly));
    // The script writes each argument on a line of its own, so an owner text split at its blanks
    // or semicolon would give more than four lines.
    tool.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '%1'\n").arg(out).toUtf8());
    tool.close();
    tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The trailing blanks must be gone in the tool's argument, while the blanks inside the text
    // stay.
    DANE_OWNER_NAME = QStringLiteral("Server=(lokalna baza danych); Database=zordi   ");
    DANE_ID_UZYTKOWNIKA_NR = 3;
    d.press(frameWindow, "?7_6");
    QFile args(out);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts),
              (QStringList{"ZORDI", "Server=(lokalna baza danych); Database=zordi", "7", "3"}));
#endif
}

TEST_F(DispatchTest, PanelStartsOnceThenHearsOfThePages)
{
    rt::procedures::add(QStringLiteral("PULPITPROGRAMU"), [](const QString &page, const QString &, const QString &) {
        {
            QMutexLocker l(&g_mutex);
            g_recorded.push_back({QStringLiteral("PULPITPROGRAMU"), {page}, rt::thread()});
        }
        // The loop keeps the panel's thread alive between commands, so later commands find it
        // running. Events from User upwards are noted by number, and others are passed over.
        for (;;) {
            const rt::EventMsg e = rt::waitEvent();
            if (e.event == rt::Event::CloseWindow)
                return;
            if (e.event >= rt::Event::User) {
                QMutexLocker l(&g_mutex);
                g_recorded.push_back({QStringLiteral("panel event"), {QString::number(e.event)}, rt::thread()});
            }
        }
    });
    // Only the first command starts the panel; the next two must reach it as events 1025 and 1027,
    // in the order of the presses.
    d.press(frameWindow, "?8_4");
    d.press(frameWindow, "?1_0");
    d.press(frameWindow, "?8_5");
    ASSERT_TRUE(view.waitUntil([] { return recorded("PULPITPROGRAMU").size() == 1u; }, 5000));
    EXPECT_EQ(recorded("PULPITPROGRAMU")[0].args, QStringList{"2"});
    const int panel = recorded("PULPITPROGRAMU")[0].thread;
    EXPECT_EQ(GLO::PANELWYSTARTOWANY.get(), panel);
    ASSERT_TRUE(view.waitUntil([] { return recorded("panel event").size() == 2; }, 5000));
    EXPECT_EQ(recorded("panel event")[0].args, QStringList{"1025"});
    EXPECT_EQ(recorded("panel event")[1].args, QStringList{"1027"});
    // The panel's loop returns on CloseWindow alone, so without this post its thread would go on
    // waiting.
    rt::post(rt::Event::CloseWindow, panel);
}

// "Dane firmy" pressed twice, the second time before the first form has
// opened: one form, on the working company, holding its lock.
TEST_F(DispatchTest, CompanyDataPressedTwiceOpensOneForm)
{
    registerAdminYearsProcedures();
    sql(QStringLiteral("insert into FIRMA (id_firmy, nazwa, nazwa_pelna, zordi) values (7, 'Alfa', 'Alfa', 1)"));
    d.press(frameWindow, QStringLiteral("?6_01"));
    auto form = d.waitWindow(QStringLiteral("Up_Firma"));
    d.settle(form);
    // The condition is never true, so this waits out the full 500 ms.
    view.waitUntil([] { return false; }, 500);   // time for a second form to show
    int forms = 0;
    for (const auto &w : view.openWindows())
        forms += w->procedure() == QLatin1String("Up_Firma") ? 1 : 0;
    EXPECT_EQ(forms, 1);
    EXPECT_EQ(d.value(form, QStringLiteral("?FIR:NAZWA")), "Alfa");
    EXPECT_TRUE(view.messageHistory().empty());
    d.press(form, QStringLiteral("?CANCEL"));
    d.waitClosed(form);
}

TEST_F(DispatchTest, TheNewsViewerGivesItsButtonATipAndAnIcon)
{
    const int news = frameWindow->ctl(QStringLiteral("?NUVELOB"));
    // The tip must be empty beforehand, or the check after the press would prove nothing.
    EXPECT_EQ(frameWindow->state(news).tip, QString());
    d.press(frameWindow, "?NUVELOB");
    d.settle(frameWindow);
    EXPECT_EQ(frameWindow->state(news).tip, QStringLiteral("Nuvelo Belvo"));
    EXPECT_EQ(frameWindow->look(news).icon, QStringLiteral("~mail2.ico"));
}
