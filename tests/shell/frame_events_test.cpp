/*
 * Sends events to a running frame and observes what it does with them. The frame works on its own
 * thread, so a test posts an event or a change to that thread and lets the window settle before it
 * reads any result. PanelRecorder takes the panel's place as a receiver, which makes the frame's
 * outgoing events countable. Several tests also set globals that the frame consults when it
 * handles the event, so these have to be in place before the event is posted.
 */
#include "menu_fixture.h"

#include "runtime/stdwindow.h"
#include "runtime/toolkit.h"

// The frame's reactions to the events other threads and the view send it:
// the call to come forward, a size change told to the information panel,
// the menu-look key and the return to the frame in emergency mode.

namespace {

/** A thread that stands in for the information panel and counts the user
 *  events 1024 it is sent until it is told to close. */
class PanelRecorder {
public:
    // The thread works on this object through the captured pointer, so finish must be called
    // before the recorder is destroyed. It is started in the body, when both fields are already
    // initialised.
    PanelRecorder()
    {
        thread = rt::start([this](const QString &, const QString &, const QString &) {
            for (;;) {
                rt::EventMsg e = rt::waitEvent();
                if (e.event == rt::Event::User)
                    ++told;
                if (e.event == rt::Event::CloseWindow)
                    return;
            }
        }, 25000);
    }
    /** The count once every event sent before has been taken. */
    int finish(ui::Driver &d)
    {
        // Events are taken in the order they were posted, so the close request is reached after
        // any user event sent earlier. Once the thread has ended, the count can no longer change.
        rt::post(rt::Event::CloseWindow, thread);
        EXPECT_TRUE(d.waitThreadEnded(thread));
        return told;
    }
    int thread = 0;
    // Atomic because the recorder's thread raises it while the object belongs to the test's
    // thread.
    std::atomic<int> told{0};
};

class FrameEventsTest : public MenuTest {
protected:
    void resizeFrame(int width, int height)
    {
        // The new geometry is in place before the Sized event goes out, because onFrame waits for
        // the frame to settle. In the other order the frame would handle the event with the old
        // size.
        onFrame([width, height](rt::Window &w) { w.setGeometry(QRect(0, 0, width, height)); });
        rt::EventMsg m;
        m.event = rt::Event::Sized;
        m.window = frameWindow->serial();
        rt::post(std::move(m), frameWindow->thread());
        d.settle(frameWindow);
    }
    void toFrame(int event)
    {
        rt::post(event, frameWindow->thread());
        d.settle(frameWindow);
    }
};

} // namespace

TEST_F(FrameEventsTest, UserEvent1025BringsEveryRegisteredWindowForward)
{
    const QStringList tools{QStringLiteral("Narzedzie_A"), QStringLiteral("Narzedzie_B"), QStringLiteral("Narzedzie_C")};
    for (const QString &name : tools)
        rt::procedures::add(name, [name](const QString &, const QString &, const QString &) {
            rt::StandardWindow w(rt::frameOptions(name, {}, rt::Frame::Guarded | rt::Frame::Registered), rt::windowDecl(name, 0, 0));
            w.Run();
        });
    startFrame();
    std::vector<rt::WindowPtr> windows;
    for (const QString &name : tools) {
        rt::procedures::start(name, 25000);
        windows.push_back(d.waitWindow(name));
        // the user has gone to another window since
        rt::EventMsg m;
        // The flag is changed on the window's own thread. Without this step the windows might
        // still be active from opening, and the check at the end would prove nothing.
        m.apply = [w = windows.back()] { w->setActive(false); };
        rt::post(std::move(m), windows.back()->thread());
        d.settle(windows.back());
    }
    // Checked before the event is posted: with fewer registered windows the test would not cover
    // what its name says.
    ASSERT_EQ(rt::DANE_WATKI().count(), 3);

    toFrame(rt::Event::User + 1);
    for (const auto &w : windows) {
        d.settle(w);
        EXPECT_TRUE(w->isActive()) << w->procedure().toStdString();
    }
}

TEST_F(FrameEventsTest, ResizingTellsTheStartedPanelOncePerNewSize)
{
    startFrame();
    // This recorder runs but its number is not in the global, so it shows that the frame goes by
    // the global and not by the threads that exist.
    PanelRecorder unnamed;
    GLO::PANELWYSTARTOWANY = 0;
    resizeFrame(900, 600);
    EXPECT_EQ(unnamed.finish(d), 0) << "no panel was started: nothing is posted";
    EXPECT_EQ(DANE_DLUGOSC_FRAME.get(), 900);
    EXPECT_EQ(DANE_WYSOKOSC_FRAME.get(), 600);

    PanelRecorder panel;
    GLO::PANELWYSTARTOWANY = panel.thread;
    // The size differs from the 900 x 600 before it and is told; the repeat brings nothing new,
    // which leaves the count at 1.
    resizeFrame(1000, 700);
    resizeFrame(1000, 700);
    EXPECT_EQ(panel.finish(d), 1) << "the same size twice is told once";
    // The recorder's thread has ended, so its number must not stay where the frame would post to
    // it.
    GLO::PANELWYSTARTOWANY = 0;
}

TEST_F(FrameEventsTest, CtrlAltMStoresTheIconBarOnce)
{
    startFrame();
    const int key = rt::Key::letter('M', rt::Key::Ctrl | rt::Key::Alt);
    // Gives the number of stored rows and their text. The count shows a second row that the text
    // alone would hide, and -1 stands for a query that returned nothing.
    auto stored = [] {
        EXECSQL(QStringLiteral("select count(*), max(nazwa_wartosci) from OPCJE_UZYTKOWNIKA where id_firmy = ? and id_uzyt = ? "
                               "and id_opcje = 75"),
                {qlonglong(DANE_ID_FIRMY.get()), DANE_ID_UZYT.get()});
        return NEXT(ZAPYTANIESQL) ? std::make_pair(ZAPYTANIESQL.KOL1.toInt(), ZAPYTANIESQL.KOL2.trimmed()) : std::make_pair(-1, QString());
    };
    // If the icon bar were already chosen, the first key press would do nothing and the wait for
    // its message would fail.
    ASSERT_NE(GETPARAMETRU(75), "pasek ikon");

    d.key(frameWindow, key);
    d.expectMessage(QStringLiteral("Ustawiono parametr użytkownika \"Wygląd menu programu\" na wartość: \"pasek ikon\". "
                                   "Aby zmiany zaczęły obowiązywać w aplikacji należy zakończyć program i uruchomić ponownie."));
    EXPECT_EQ(stored(), std::make_pair(1, QStringLiteral("pasek ikon")));

    d.key(frameWindow, key);
    d.settle(frameWindow);
    EXPECT_TRUE(d.noMessagePending()) << "already the icon bar: nothing happens";
    EXPECT_EQ(d.messages().size(), 1u);
    EXPECT_EQ(stored(), std::make_pair(1, QStringLiteral("pasek ikon")));
}

// Returning to the frame reloads the options and the period list only while
// no company or year can be opened.
TEST_F(FrameEventsTest, ResumeInEmergencyModeReloadsOptionsAndPeriods)
{
    startFrame();
    const int year = QDate::currentDate().year();
    DANE_POCZATEK_ROKU = coredata::toDayNumber(QDate(year, 1, 1));
    DANE_KONIEC_ROKU = coredata::toDayNumber(QDate(year, 12, 31));
    struct { int emergency; bool reloads; } cases[] = {{0, false}, {1, true}};
    for (auto &c : cases) {
        TRYB_AWARYJNY = std::uint8_t(c.emergency);
        // The list and the call log are emptied for each case, so 13 periods or a logged call can
        // only come from this case's event.
        DOZWOLONE_OKRESY_KOL.clear();
        rt::calllog::clear();
        toFrame(rt::Event::Resume);
        EXPECT_EQ(rt::calllog::lines().contains(QStringLiteral("LADUJOPERACJEDODATKOWE")), c.reloads) << c.emergency;
        EXPECT_EQ(DOZWOLONE_OKRESY_KOL.size(), c.reloads ? 13u : 0u) << c.emergency;
        if (c.reloads) {
            EXPECT_TRUE(d.disabled(frameWindow, QStringLiteral("?4"))) << "the year's menus stay disabled";
        }
    }
    EXPECT_TRUE(d.noMessagePending());
}

TEST_F(FrameEventsTest, TheNewsButtonKeepsToTheFramesRightEdge)
{
    startFrame();
    const int news = frameWindow->ctl(QStringLiteral("?NUVELOB"));
    for (const int width : {900, 1200, 640}) {
        resizeFrame(width, 600);
        const QRect r = frameWindow->rect(news);
        // The gap to the edge is 2: a button 100 wide stands at 798 in a frame of 900 and at 538
        // in one of 640.
        EXPECT_EQ(r.x(), width - r.width() - 2) << width;
    }
    // an invisible button stays where it is
    onFrame([news](rt::Window &w) { w.setHidden(news, true); });
    resizeFrame(1000, 600);
    // The frame is now 1000 wide, but the expected place is still the one for 640, the last width
    // set while the button was visible.
    EXPECT_EQ(frameWindow->rect(news).x(), 640 - frameWindow->rect(news).width() - 2);
}

TEST_F(FrameEventsTest, TheOptionsGiveTheFrameItsWallpaper)
{
    startFrame();
    struct { const char *choice; const char *file; bool tiled; } cases[] = {
        {"tak", "~1280_bg_belvo.jpg", false}, {"nie", "", false}, {"własna", "/obrazy/tlo.png", true},
    };
    // The width set here is the 1280 in the first case's file name.
    shell::setScreenWidth(1280);
    // The path stays stored through all three cases, so the empty file expected for "nie" shows
    // that option 59 decides whether it is used.
    PUTPARAMETRU(60, QStringLiteral("/obrazy/tlo.png"), 0);
    for (auto &c : cases) {
        PUTPARAMETRU(59, QString::fromUtf8(c.choice), 0);
        TRYB_AWARYJNY = 1;   // returning to the frame reloads the options
        toFrame(rt::Event::Resume);
        TRYB_AWARYJNY = 0;
        EXPECT_EQ(frameWindow->wallpaper().file, QString::fromUtf8(c.file)) << c.choice;
        EXPECT_EQ(frameWindow->wallpaper().tiled, c.tiled) << c.choice;
    }
}
