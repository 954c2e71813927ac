/*
 * Runs the program's main frame from start to end. Main() keeps the MainFrame on its stack; Init()
 * opens it, publishes it in g_running and fills the global values that later windows read. The
 * OpenWindow event then starts the start-up road, and the handlers route commands, size changes
 * and alert keys. On CloseWindow the user's answer is stored in ExitAnswer, which Kill() reads
 * after the window is gone to decide whether to archive.
 */
#include "main.h"

#include "maincommandbars.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>
#include <libs/panel/panel.h>
#include <libs/utility/utility.h>

#include "runtime/events.h"
#include "runtime/ini.h"
#include "runtime/locale.h"
#include "runtime/message.h"
#include "runtime/register.h"
#include "runtime/text.h"
#include "runtime/threads.h"
#include "runtime/toolkit.h"

#include <atomic>

namespace shell {
namespace {
std::atomic<MainFrame *> g_running{nullptr};

// the frame's own menu takes Alt
rt::FrameOptions frameOptions() { return rt::frameOptions(QStringLiteral("Main"), {}, rt::Frame::Resizable | rt::Frame::NoAltAlert); }

const QString kMenuLookClassic = QStringLiteral("pasek ikon");

// The values every window reads once the frame is up.
void writeWorkingContext(MainFrame &frame)
{
    GGG::HELP_PLIK = QStringLiteral("help_zordi.chm");
    GGG::BT_SEPARATOR = QStringLiteral("\\");
    DANE_SEPARATOR_MPK = QStringLiteral(";");
    DANE_WSZYSTKIE_WYROZNIKI = 1;
    GGG::FK_GENERUJ_ROZRACHUNKI_F = 0;
    GGG::FK_GENERUJ_ROZRACHUNKI_H = 0;
    DANE_WERSJA_BAZY = QStringLiteral("20,8106");
    Data_wydania = rt::locale::shortDate(2016, 2, 19);
    GLO::HTM_AKTUALNEZMIANY = QStringLiteral("CzytajTo.htm");
    Ramka_aplikacji.set(frame.window);
    const QRect g = frame.window->geometry();
    DANE_WYSOKOSC_FRAME = long(g.height());
    DANE_DLUGOSC_FRAME = long(g.width());
    GGG::WATEKAPP = long(rt::thread());
    GLO::RIBBONOFF = 0;
    GLO::OCX_LOCATION = rt::joinPath(GGG::PROGCOMMONBELVO.get(), QStringLiteral("CODEJOCK"));
    frame.ArchiverCandidates = {
        QStringLiteral("C:\\Program Files\\Common Files\\Belvo\\Vaultor.exe"),
        rt::joinPath(GGG::PROGCOMMONBELVO.get(), QStringLiteral("Vaultor.exe")),
        rt::joinPath(Katalog_narzedzi.get(), QStringLiteral("Vaultor.exe")),
    };
}

} // namespace

QString helpFile()
{
    return rt::joinPath(GLO::LOCALPATH.get(), GGG::HELP_PLIK.get());
}

MainFrame::MainFrame() : rt::StandardWindow(frameOptions(), mainFrameDecl()), CommandBars(std::make_unique<MainCommandBars>()) {}
MainFrame::~MainFrame()
{
    // a halt leaves the frame without its Kill
    MainFrame *self = this;
    // Clears the pointer only if it still names this frame; after a normal Kill() it is already
    // null and nothing changes. The local copy is needed because compare_exchange_strong may write
    // the found value back into its first argument.
    g_running.compare_exchange_strong(self, nullptr);
}

// Null until the base class's Init() has succeeded and again after Kill(), so callers must test
// the result.
MainFrame *MainFrame::running() { return g_running.load(); }

// The program's locale (collation, case pairs, button captions) is the
// runtime's own and holds for the whole process from its start.
rt::Level MainFrame::Init()
{
    // The base class opens the window first, since the steps below use it. If that fails,
    // g_running is never set.
    const rt::Level level = rt::StandardWindow::Init();
    if (level != rt::Level::Benign)
        return level;
    g_running = this;
    window->setHidden(ctl(QStringLiteral("?TOOLBAR_IKONY")), true);

    NetServer.NetOptions(19, QStringLiteral("100"));
    NetServer.Init(QStringLiteral("Derozode"), 17);
    NetServer.Announce(1);

    rt::GlobalTheme().setLogo(QRZ_LoadLogo(1));
    if (rt::GlobalTheme().ISTHEMEACTIVE()) {
        Theme.SETLISTBOXDEFAULTLINEHEIGHT(11);
        Theme.Init(rt::GlobalTheme(), true);
        Theme.SETAPPFRAMECOLOR();
        Theme.SETLISTBOXHOVERING(0, false);
    } else {
        Theme.INITLOGOBITMAP(rt::GlobalTheme(), true);
    }

    window->alertWindow(rt::Key::Esc);
    window->alertWindow(rt::Key::letter('M', rt::Key::Ctrl | rt::Key::Alt));

    // Comes after the window is open, because its size is read there, and before Help.Init(),
    // which needs the help file's name.
    writeWorkingContext(*this);
    Zablokuj_menu_glowne(*this);
    Help.Init(helpFile(), 123);
    return rt::Level::Benign;
}

rt::Level MainFrame::Kill()
{
    // the information panel the log-in opened goes with the frame: nothing
    // else closes it, and the program's end would wait for its thread
    if (const long panel = GLO::PANELWYSTARTOWANY.get(); panel > 0)
        rt::post(rt::Event::CloseWindow, int(panel));
    NetServer.Kill(18);
    NetServer.Announce(1);
    const rt::Level level = rt::StandardWindow::Kill();
    // Cleared before the level is tested, so running() returns null even when the base class's
    // Kill() fails.
    g_running = nullptr;
    if (level != rt::Level::Benign)
        return level;
    // After a failed log-in CloseWindow skips its own close of ZAPYTANIESQL, so this call covers
    // that way out.
    ZAPYTANIESQL.close();
    // Answer 2 asks for the archive, which waits until the window is down and ZAPYTANIESQL is
    // closed.
    if (ExitAnswer == 2)
        Archiwizacja_przy_wyjsciu();
    return rt::Level::Benign;
}

rt::Level MainFrame::TakeAccepted()
{
    if (field() < 0)
        return TakeCommand(*this);
    return rt::StandardWindow::TakeAccepted();
}

rt::Level MainFrame::TakeEvent()
{
    NetServer.TakeEvent(event());
    const rt::Level level = rt::StandardWindow::TakeEvent();
    if (CommandBars)
        CommandBars->TakeEvent(event());
    return level;
}

// Works in two steps around the base class: the first switch can refuse a close by returning
// Notify before the base class sees it, the second reacts once the event has been handled.
rt::Level MainFrame::TakeWindowEvent()
{
    switch (event()) {
    case rt::Event::CloseDown:
        if (RibbonActive) {
            CommandBars->SETWINDOWHEIGHT();
            CommandBars->CLOSEOCXWINDOW();
        }
        break;
    case rt::Event::CloseWindow:
        // after a failed log-in the program just ends: nobody is logged in to
        // be asked about leaving
        if (LoginFailed)
            break;
        if (rt::DANE_WATKI().hasKind(11)) {
            MSG_INF(QStringLiteral("Przed zamknięciem aplikacji proszę zamknąć okna deklaracji podatkowych."));
            return rt::Level::Notify;
        }
        // 0 keeps the program open, 2 makes Kill() archive, and any other answer just leaves.
        ExitAnswer = Zamknij_system();
        if (ExitAnswer == 0)
            return rt::Level::Notify;
        ZAPYTANIESQL.close();
        break;
    default:
        break;
    }
    CommandBars->TakeWindowEvent(window);

    const rt::Level level = rt::StandardWindow::TakeWindowEvent();
    switch (event()) {
    case rt::Event::Sized:
    case rt::Event::Maximized: {
        const QRect g = window->geometry();
        DANE_WYSOKOSC_FRAME = long(g.height());
        DANE_DLUGOSC_FRAME = long(g.width());
        // the news button keeps to the right edge of the frame's new width
        Ustaw_przycisk_wiadomosci(*this);
        // The panel is told only when the size differs from that of the last Sized: a second 1200
        // x 800 in a row posts nothing. Maximized does not touch the remembered size.
        if (event() == rt::Event::Sized) {
            const long panel = GLO::PANELWYSTARTOWANY.get();
            if (panel > 0 && (g.width() != LastFrameWidth || g.height() != LastFrameHeight))
                rt::post(rt::Event::User, int(panel));
            LastFrameWidth = g.width();
            LastFrameHeight = g.height();
        }
        break;
    }
    case rt::Event::AlertKey:
        // Esc goes through CloseWindow, so the same checks and question apply as for any other
        // close.
        if (keyCode() == rt::Key::Esc) {
            Post(rt::Event::CloseWindow);
        } else if (keyCode() == rt::Key::letter('M', rt::Key::Ctrl | rt::Key::Alt)) {
            if (GETPARAMETRU(75) != kMenuLookClassic) {
                Ustaw_pasek_ikon();
                MSG_INF(QStringLiteral("Ustawiono parametr użytkownika \"Wygląd menu programu\" na wartość: \"pasek ikon\". "
                                       "Aby zmiany zaczęły obowiązywać w aplikacji należy zakończyć program i uruchomić ponownie."));
            }
        }
        break;
    case rt::Event::Redraw:
        Ustaw_przycisk_wiadomosci(*this);
        break;
    case rt::Event::OpenWindow:
        runStartupRoad(*this);
        break;
    case rt::Event::Resume:
        if (TRYB_AWARYJNY.get() == 1) {
            Wczytaj_opcje(*this);
            Sprawdz_rok_obrotowy(*this);
            Buduj_okresy();
        }
        break;
    // This is 1025 arriving at the frame's own thread; it is passed on as GainFocus to each thread
    // listed in DANE_WATKI.
    case rt::Event::User + 1:
        for (const auto &e : rt::DANE_WATKI().entries())
            rt::post(rt::Event::GainFocus, e.thread);
        break;
    default:
        break;
    }
    return level;
}

void Main()
{
    // The frame is a local, so its destructor runs when this function is left and clears g_running
    // if Kill() was skipped.
    MainFrame frame;
    rt::GlobalResponse = frame.Run();
}

} // namespace shell
