#include "startmessage.h"

#include "main.h"

#include <libs/commonfuncs/commonfuncs.h>

#include "runtime/events.h"

namespace shell {

rt::WindowDecl startMessageDecl()
{
    rt::WindowDecl d;
    d.width = 56;
    d.height = 15;
    d.hidden = true;
    return d;
}

rt::FrameOptions startMessageOptions(const QString &procedure)
{
    rt::FrameOptions o;
    o.procedure = procedure;
    o.alertAlt = false;
    return o;
}

namespace {

class ThisWindow : public rt::StandardWindow {
public:
    ThisWindow(const QString &caller, const QString &text)
        : rt::StandardWindow(startMessageOptions(QStringLiteral("StartMessage")), startMessageDecl()),
          m_caller(caller), m_text(text) {}

    rt::Level Setup() override
    {
        window->setWindowHidden(true);
        MSG_INF(m_text);
        Post(rt::Event::CloseWindow);
        return rt::Level::Benign;
    }

    rt::Level Kill() override
    {
        const rt::Level level = rt::StandardWindow::Kill();
        notifyCaller(m_caller);
        return level;
    }

private:
    QString m_caller;
    QString m_text;
};

} // namespace

void StartMessage(const QString &callerThread, const QString &text)
{
    ThisWindow w(callerThread, text);
    w.Run();
}

} // namespace shell
