#include "main.h"

#include "maincommandbars.h"

#include "runtime/events.h"
#include "runtime/register.h"
#include "runtime/message.h"
#include "runtime/threads.h"

#include <atomic>

namespace shell {
namespace {
std::atomic<MainFrame *> g_running{nullptr};

rt::FrameOptions frameOptions()
{
    rt::FrameOptions o;
    o.procedure = QStringLiteral("Main");
    o.resizable = true;
    o.alertAlt = false;     // the frame's own menu takes Alt
    return o;
}
} // namespace

MainFrame::MainFrame() : rt::StandardWindow(frameOptions(), mainFrameDecl()), CommandBars(std::make_unique<MainCommandBars>()) {}
MainFrame::~MainFrame() = default;

MainFrame *MainFrame::running() { return g_running.load(); }

rt::Level MainFrame::Init()
{
    const rt::Level level = rt::StandardWindow::Init();
    if (level != rt::Level::Benign)
        return level;
    g_running = this;
    window->alertWindow(rt::Key::Esc);
    window->alertWindow(rt::Key::letter('M', rt::Key::Ctrl | rt::Key::Alt));
    Ramka_aplikacji.set(window);
    NetServer.NetOptions(19, QStringLiteral("100"));
    NetServer.Init(QStringLiteral("Derozode"), 17);
    NetServer.Announce(1);
    return rt::Level::Benign;
}

rt::Level MainFrame::Kill()
{
    NetServer.Kill(18);
    NetServer.Announce(1);
    const rt::Level level = rt::StandardWindow::Kill();
    g_running = nullptr;
    if (level != rt::Level::Benign)
        return level;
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

rt::Level MainFrame::TakeWindowEvent()
{
    if (event() == rt::Event::CloseWindow && !LoginFailed) {
        if (rt::DANE_WATKI().hasKind(11)) {
            rt::Message(QStringLiteral("Przed zamknięciem aplikacji proszę zamknąć okna deklaracji podatkowych."),
                        QStringLiteral("KV-Zordi: Informacja"), rt::Icon::Information, rt::Buttons::Ok);
            return rt::Level::Notify;
        }
        ExitAnswer = Zamknij_system();
        if (ExitAnswer == 0)
            return rt::Level::Notify;
    }
    const rt::Level level = rt::StandardWindow::TakeWindowEvent();
    if (event() == rt::Event::AlertKey && keyCode() == rt::Key::Esc)
        Post(rt::Event::CloseWindow);
    return level;
}

void Main()
{
    MainFrame frame;
    rt::GlobalResponse = frame.Run();
}

} // namespace shell
