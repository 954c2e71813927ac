/*
 * Shows one text from a hidden window, so that the thread which asked for it can wait meanwhile.
 * All the work happens in Setup, and the window then closes itself.
 */
#include "startmessage.h"

#include "main.h"

#include <libs/commonfuncs/commonfuncs.h>

#include "runtime/events.h"
#include "runtime/toolkit.h"

namespace shell {

rt::WindowDecl startMessageDecl()
{
    rt::WindowDecl d = rt::windowDecl({}, 56, 15);
    d.hidden = true;
    return d;
}

rt::FrameOptions startMessageOptions(const QString &procedure) { return rt::frameOptions(procedure, {}, rt::Frame::NoAltAlert); }

StartMessageWindow::StartMessageWindow(const QString &procedure, const QString &callerThread)
    : rt::StandardWindow(startMessageOptions(procedure), startMessageDecl())
{
    // Registered in the constructor, so the caller is already known when Setup posts the close.
    notifyOnClose(callerThread);
}

namespace {

class ThisWindow : public StartMessageWindow {
public:
    ThisWindow(const QString &caller, const QString &text)
        : StartMessageWindow(QStringLiteral("StartMessage"), caller), m_text(text) {}

    rt::Level Setup() override
    {
        window->setWindowHidden(true);
        MSG_INF(m_text);
        // The user cannot see this window to close it; without this post Run would go on and the
        // caller would keep waiting.
        Post(rt::Event::CloseWindow);
        return rt::Level::Benign;
    }

private:
    QString m_text;
};

} // namespace

void StartMessage(const QString &callerThread, const QString &text)
{
    ThisWindow w(callerThread, text);
    w.Run();
}

} // namespace shell
