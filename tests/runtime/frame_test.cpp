/*
 * Checks how windows live on their threads: one instance of a guarded procedure, the register of
 * window threads, a caller waiting for its child, events left at closing, stored places and the
 * saving of a form. The tests act from outside, through the driver or by posting events to a
 * window's thread, so they settle or wait for a window or thread to end before they read a result.
 * The guard slot, the register and the settings file are shared between threads, which is why many
 * checks look at them after each start and each close.
 */
#include "fixture.h"

#include "runtime/input.h"
#include "runtime/toolkit.h"

#include <thread>

using namespace testsupport;

namespace {

// Guarded lets one ordinary window of the procedure be open at a time, and Registered lists its
// thread in DANE_WATKI while it runs, so a test can compare the slot with the register.
rt::FrameOptions guardedRegistered() { return rt::frameOptions({}, {}, rt::Frame::Guarded | rt::Frame::Registered); }

// Counts by procedure name, so a picker of the same procedure is counted too.
int countOpen(ui::HeadlessView &view, const QString &proc)
{
    int n = 0;
    for (auto &w : view.openWindows())
        n += w->procedure() == proc;
    return n;
}

} // namespace

TEST_F(RuntimeTest, SecondRequestBringsTheGuardedWindowForwardAndOpensNothing)
{
    registerTool("Strzezone", guardedRegistered());
    const int first = d.start("Strzezone");
    auto w = d.waitWindow("Strzezone");
    EXPECT_EQ(rt::instance::holder("Strzezone"), first);
    EXPECT_TRUE(rt::DANE_WATKI().hasThread(first));

    // the user iconizes it, then chooses the command again
    rt::EventMsg iconize;
    // The change travels as a closure and runs on the window's own thread. The window is made both
    // iconized and inactive, so that the checks below show both being undone.
    iconize.apply = [w] { w->setIconized(true); w->setActive(false); };
    rt::post(std::move(iconize), first);
    d.settle(w);
    const int second = d.start("Strzezone");
    // The refused thread ends by itself. The first window may still have to handle the request to
    // come forward, hence the settle that follows.
    ASSERT_TRUE(d.waitThreadEnded(second));
    d.settle(w);

    EXPECT_EQ(countOpen(view, "Strzezone"), 1);
    EXPECT_FALSE(w->isIconized());
    EXPECT_TRUE(w->isActive());
    EXPECT_EQ(rt::instance::holder("Strzezone"), first);
    // One entry, not two: the refused start left nothing in the register.
    EXPECT_EQ(rt::DANE_WATKI().count(), 1);

    // a picker opens beside it and leaves the slot alone
    const int picker = d.start("Strzezone", "4");
    // Waiting by name could be satisfied by the first window, so the picker is recognised by the
    // count reaching 2.
    EXPECT_TRUE(view.waitUntil([&] { return countOpen(view, "Strzezone") == 2; }, 3000));
    rt::post(rt::Event::CloseWindow, picker);
    ASSERT_TRUE(d.waitThreadEnded(picker));
    EXPECT_EQ(rt::instance::holder("Strzezone"), first);

    // closing the only instance frees the slot; the next request opens anew
    rt::post(rt::Event::CloseWindow, first);
    ASSERT_TRUE(d.waitThreadEnded(first));
    EXPECT_EQ(rt::instance::holder("Strzezone"), 0);
    EXPECT_FALSE(rt::DANE_WATKI().hasThread(first));
    const int third = d.start("Strzezone");
    // This window stays open at the end of the test; TearDown posts CloseWindow to it and joins
    // its thread.
    d.waitWindow("Strzezone");
    EXPECT_EQ(rt::instance::holder("Strzezone"), third);
}

TEST_F(RuntimeTest, TwoThreadsRacingForOneGuardedProcedureOpenOneWindow)
{
    registerTool("Wyscig", guardedRegistered());
    // Which thread gets the slot depends on timing, so the race is run ten times, and each round
    // must leave the register empty for the next.
    for (int round = 0; round < 10; ++round) {
        const int a = d.start("Wyscig");
        const int b = d.start("Wyscig");
        d.waitWindow("Wyscig");
        // one of them is refused and ends; the other keeps its window
        ASSERT_TRUE(view.waitUntil([&] { return !rt::isAlive(a) || !rt::isAlive(b); }, 3000));
        EXPECT_EQ(countOpen(view, "Wyscig"), 1);
        EXPECT_EQ(rt::DANE_WATKI().count(), 1);
        // The wait ended with one of the threads gone, so the one still alive is the one that
        // holds the window.
        const int winner = rt::isAlive(a) ? a : b;
        rt::post(rt::Event::CloseWindow, winner);
        ASSERT_TRUE(d.waitThreadEnded(winner));
        EXPECT_EQ(rt::DANE_WATKI().count(), 0);
    }
}

TEST_F(RuntimeTest, EachClosingWindowRemovesExactlyItsOwnRegisterEntry)
{
    rt::FrameOptions o;
    o.registered = true;
    registerTool("Rejestrowane", o);
    rt::DANE_WATKI().add(999, 11);   // a declaration window of another library
    std::vector<int> threads;
    for (int i = 0; i < 3; ++i) {
        threads.push_back(d.start("Rejestrowane"));
        // Waiting for each entry before the next start makes the register's order follow the order
        // of the starts, which the comparison of the whole list needs.
        ASSERT_TRUE(view.waitUntil([&] { return rt::DANE_WATKI().hasThread(threads.back()); }, 3000));
    }
    rt::post(rt::Event::CloseWindow, threads[1]);
    ASSERT_TRUE(d.waitThreadEnded(threads[1]));
    std::vector<int> left;
    for (auto &e : rt::DANE_WATKI().entries())
        left.push_back(e.thread);
    EXPECT_EQ(left, (std::vector<int>{999, threads[0], threads[2]}));
    EXPECT_TRUE(rt::DANE_WATKI().hasKind(11));
    // No window stands behind 999, so no closing would take this entry out.
    rt::DANE_WATKI().removeThread(999);
}

TEST_F(RuntimeTest, CallerWaitingForItsChildIgnoresCommandsAndResumesOnItsSignal)
{
    // the child tells the thread it was given that its window closes, before
    // anyone can see the window gone
    rt::procedures::add("Dziecko", [](const QString &callerThread, const QString &, const QString &) {
        ToolWindow w(rt::frameOptions("Dziecko", "?Cancel"), toolDecl("Dziecko"));
        // The caller's thread number arrives as text in the first start parameter. It is set
        // before Run, because Run returns only after the window has closed.
        w.notifyOnClose(callerThread);
        w.Run();
    });
    registerTool("Rodzic", {}, [](ToolWindow &w) {
        w.onAccepted = [](ToolWindow &t) {
            // Adds to the status instead of replacing it, so the text keeps the order in which
            // things happened.
            auto note = [&t](const char *what) { t.status(t.window->valueText(t.ctl("?STATUS")) + QString::fromUtf8(what) + u' '); };
            if (t.field() == t.ctl("?B1")) {
                rt::procedures::start("Dziecko", 25000, QString::number(rt::thread()));
                // The handler stays here until the child's User event comes, so "wrócono" cannot
                // be noted before the child has signalled.
                rt::waitForUserEvent(rt::Event::User);
                note("wrócono");
            } else if (t.field() == t.ctl("?C1")) {
                note("komenda");
            }
        };
    });
    d.start("Rodzic");
    auto parent = d.waitWindow("Rodzic");
    QString seen;
    // a few rounds: the child's thread ending late must never matter
    for (int round = 1; round <= 20; ++round) {
        d.press(parent, "?B1");
        auto child = d.waitWindow("Dziecko");
        d.press(parent, "?C1");           // a command while waiting: dropped
        EXPECT_EQ(d.value(parent, "?STATUS").toStdString(), seen.toStdString());
        d.press(child, "?Cancel");
        // Waits for the window only, not for the child's thread, which may still be ending when
        // the next command is pressed.
        d.waitClosed(child);
        // the user's first command once the child's window has gone is the caller's
        d.press(parent, "?C1");
        // Every round adds one return and one command, so after round 2 the status reads "wrócono
        // komenda wrócono komenda ". A dropped press of ?C1 that came back later would show as an
        // extra "komenda".
        seen += QStringLiteral("wrócono komenda ");
        ASSERT_EQ(d.value(parent, "?STATUS").toStdString(), seen.toStdString()) << "round " << round;
    }
}

TEST_F(RuntimeTest, LoneAltOpensTheMenuOnlyOnTheFramesThread)
{
    registerTool("Alt", {});
    // a window on another thread: nothing
    d.start("Alt");
    auto other = d.waitWindow("Alt");
    d.key(other, rt::Key::Alt);
    EXPECT_EQ(view.menuOpened(), 0);
    d.press(other, "?Cancel");
    d.waitClosed(other);

    // a window on the frame's thread (this one): the menu opens
    ASSERT_EQ(rt::thread(), 1);
    // call runs the window on this thread and comes back when it is closed, so the keys have to be
    // sent from another thread, started beforehand.
    std::thread user([&] {
        auto w = d.waitWindow("Alt");
        d.key(w, rt::Key::Alt);
        d.press(w, "?Cancel");
    });
    rt::procedures::call("Alt");
    user.join();
    EXPECT_EQ(view.menuOpened(), 1);
}

TEST_F(RuntimeTest, AWindowClosedWithEventsStillQueuedEndsCleanly)
{
    registerTool("Szybkie", {});
    const int t = d.start("Szybkie");
    auto w = d.waitWindow("Szybkie");
    // CloseWindow is posted first, so the Accepted events line up behind it and may still be
    // queued when the window goes.
    rt::post(rt::Event::CloseWindow, t);
    for (int i = 0; i < 50; ++i)
        rt::post(rt::Event::Accepted, w->ctl("?B1"), t);
    ASSERT_TRUE(d.waitThreadEnded(t));
    EXPECT_FALSE(rt::post(rt::Event::Accepted, t)) << "a post to an ended thread is ignored";
    EXPECT_FALSE(rt::post(rt::Event::User, 424242));
}

TEST_F(RuntimeTest, WindowPlaceIsKeptUnderItsProcedureName)
{
    registerTool("Miejsce", {});
    d.start("Miejsce");
    auto w = d.waitWindow("Miejsce");
    EXPECT_EQ(w->geometry().size(), QSize(200, 120)) << "no section: the design size";
    // Moved before ?Cancel is pressed, because the place is stored when the window closes.
    rt::EventMsg move;
    move.apply = [w] { w->setGeometry(QRect(40, 50, 300, 180)); };
    rt::post(std::move(move), w->thread());
    d.press(w, "?Cancel");
    d.waitClosed(w);
    EXPECT_EQ(rt::ini::get(rt::IniManager().file(), "Miejsce", "Width"), "300");

    d.start("Miejsce");
    auto again = d.waitWindow("Miejsce");
    EXPECT_EQ(again->geometry(), QRect(40, 50, 300, 180));
    d.press(again, "?Cancel");
}

// A window left maximized keeps the place it goes back to, not the size it
// had maximized: the next start opens it there, maximized on top of it.
TEST_F(RuntimeTest, AMaximizedWindowKeepsItsNormalPlace)
{
    registerTool("Miejsce", {});
    const QRect normal(40, 50, 300, 180);
    // the view tells the place it had; or it tells nothing and the model keeps its last
    for (bool told : {true, false}) {
        SCOPED_TRACE(told);
        d.start("Miejsce");
        auto w = d.waitWindow("Miejsce");
        rt::EventMsg place;
        // When the view tells the place, the model is first put elsewhere, at 0,0 and 200 by 120,
        // so that 40,50 can come only from the maximize event. Otherwise the model itself has to
        // hold it.
        place.apply = [w, normal, told] { w->setGeometry(told ? QRect(0, 0, 200, 120) : normal); };
        rt::post(std::move(place), w->thread());
        rt::input::post(w, told ? rt::input::maximize(w, normal) : rt::input::maximize(w, true));
        // what a window manager may report while it grows
        rt::input::post(w, rt::input::resize(w, QRect(0, 0, 1440, 881)));
        d.settle(w);
        EXPECT_TRUE(w->isMaximized());
        // The 1440 by 881 reported while maximized must not replace the place the window goes back
        // to.
        EXPECT_EQ(w->normalGeometry(), normal);
        d.press(w, "?Cancel");
        d.waitClosed(w);
        const QString f = rt::IniManager().file();
        EXPECT_EQ(rt::ini::get(f, "Miejsce", "XPos"), "40");
        EXPECT_EQ(rt::ini::get(f, "Miejsce", "YPos"), "50");
        EXPECT_EQ(rt::ini::get(f, "Miejsce", "Width"), "300");
        EXPECT_EQ(rt::ini::get(f, "Miejsce", "Height"), "180");
        EXPECT_EQ(rt::ini::get(f, "Miejsce", "Maximize"), "1");

        d.start("Miejsce");
        auto again = d.waitWindow("Miejsce");
        EXPECT_EQ(again->geometry(), normal);
        EXPECT_TRUE(again->isMaximized());
        // given back its size, it stands where it stood
        rt::input::post(again, rt::input::maximize(again, false));
        d.settle(again);
        EXPECT_EQ(again->normalGeometry(), normal);
        d.press(again, "?Cancel");
        d.waitClosed(again);
        // The second round must start from a window that is not maximized, and the section still
        // holds Maximize=1.
        rt::ini::put(f, "Miejsce", "Maximize", "0");
    }
}

TEST_F(RuntimeTest, SavingAFormReacceptsEveryFieldAndStopsAtAWrongOne)
{
    registerTool("Formularz", {}, [](ToolWindow &w) {
        // Pressing the control named here starts the completion, in which the fields are accepted
        // again.
        w.onSetup = [](ToolWindow &t) { t.OkControl = t.ctl("?OK"); };
        w.onAccepted = [](ToolWindow &t) {
            // completing() keeps out the ordinary acceptance of a field, so the status lists only
            // what the save went through.
            if (t.field() == t.ctl("?E1") && t.completing()) {
                t.status(t.window->valueText(t.ctl("?STATUS")) + "E1 ");
                if (t.window->valueText(t.ctl("?E1")).isEmpty()) {
                    t.select(t.ctl("?E1"));
                    // Keeps the window open and ends the pass at this field, so ?E2 is not
                    // reached; select has already chosen ?E1 for the focus.
                    t.cancelCompletion();
                }
            }
            if (t.field() == t.ctl("?E2") && t.completing())
                t.status(t.window->valueText(t.ctl("?STATUS")) + "E2 ");
        };
    });
    d.start("Formularz");
    auto w = d.waitWindow("Formularz");
    d.press(w, "?OK");
    EXPECT_TRUE(w->isOpen()) << "an empty required field stops the save";
    EXPECT_EQ(d.value(w, "?STATUS"), "E1 ") << "fields after the wrong one are not accepted";
    EXPECT_EQ(w->idOf(w->focus()), "?E1");
    d.type(w, "?E1", "Nazwa");
    // Removes the "E1 " of the failed save, so that "E1 E2 " at the end belongs to the second save
    // alone.
    d.type(w, "?STATUS", "");
    d.press(w, "?OK");
    d.waitClosed(w);
    // The window is closed, but w still holds the object, so its last status can be read from it
    // directly.
    EXPECT_EQ(w->valueText(w->ctl("?STATUS")), "E1 E2 ");
}
