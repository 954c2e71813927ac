/*
 * Gives the program objects it can drive in place of platform components: a call leaves a line in
 * the call log, a value in a member, or both, and the help object passes its file and topic to the
 * view. The current procedure name lives per thread, while the dragging flag is one atomic for the
 * process. Tooltip registrations and the logo are read and written under their object's mutex. The
 * accessors at the end hand out the shared instances.
 */
#include "standins.h"

#include "calllog.h"
#include "view.h"

namespace rt {
namespace {
thread_local QString tProcedure;
// One earlier name is kept per thread, not a stack of them.
thread_local QString tPreviousProcedure;
std::atomic<bool> g_dragging{true};
} // namespace

void ErrorClass::SETPROCEDURENAME(const QString &name, bool restore)
{
    // A restore ignores the given name and keeps the saved one: after "Main" and then "Firma", it
    // brings back "Main".
    if (restore) {
        tProcedure = tPreviousProcedure;
        return;
    }
    tPreviousProcedure = tProcedure;
    tProcedure = name;
}

QString ErrorClass::procedureName() const { return tProcedure; }

void FuzzyClass::Init() { calllog::record(QStringLiteral("Fuzzy.Init")); }
void FuzzyClass::SetOption(int option, int value)
{
    calllog::record(QStringLiteral("Fuzzy.SetOption %1 %2").arg(option).arg(value));
}
void FuzzyClass::Kill() { calllog::record(QStringLiteral("Fuzzy.Kill")); }

void XTooltipClass::Init(const QString &text)
{
    { std::lock_guard lock(m_mutex); m_text = text; }
    calllog::record(QStringLiteral("Tooltip.Init ") + text);
}
void XTooltipClass::AddWindow(const WindowPtr &w)
{
    if (!w)
        return;
    std::lock_guard lock(m_mutex);
    // The set holds serial numbers, not pointers, so registering does not keep a window alive, and
    // adding it twice leaves one entry.
    m_windows.insert(w->serial());
}
void XTooltipClass::RemoveWindow(const WindowPtr &w)
{
    if (!w)
        return;
    std::lock_guard lock(m_mutex);
    // Erasing a serial that was never added does nothing, so closing code may call this
    // unconditionally.
    m_windows.erase(w->serial());
}
void XTooltipClass::Kill()
{
    { std::lock_guard lock(m_mutex); m_windows.clear(); }
    calllog::record(QStringLiteral("Tooltip.Kill"));
}
bool XTooltipClass::isRegistered(quint64 serial) const
{
    std::lock_guard lock(m_mutex);
    return m_windows.count(serial) > 0;
}
QString XTooltipClass::text() const
{
    std::lock_guard lock(m_mutex);
    return m_text;
}

void PxpGlobalClass::setLogo(const QString &logo)
{
    std::lock_guard lock(m_mutex);
    m_logo = logo;
}
QString PxpGlobalClass::logo() const
{
    std::lock_guard lock(m_mutex);
    return m_logo;
}

void tagHTMLHelp::Init(const QString &file, int)
{
    m_file = file;
    m_inited = true;
}
// Without a view the call has no effect; the empty topic leaves out the one set by SetTopic, which
// only Show passes on.
void tagHTMLHelp::ShowTOC() { if (auto *v = view()) v->showHelp(m_file, QString()); }
void tagHTMLHelp::ShowIndex() { if (auto *v = view()) v->showHelp(m_file, QString()); }
void tagHTMLHelp::Show() { if (auto *v = view()) v->showHelp(m_file, m_topic); }

void NetServer::NetOptions(int option, const QString &value)
{
    calllog::record(QStringLiteral("NetServer.NetOptions %1 %2").arg(option).arg(value));
}
void NetServer::Init(const QString &service, int mode)
{
    m_service = service;
    calllog::record(QStringLiteral("NetServer.Init %1 %2").arg(service).arg(mode));
}
void NetServer::Announce(int on)
{
    // Any nonzero value counts as on, while the log keeps the number itself: 2 sets true and is
    // logged as 2.
    m_announced = on != 0;
    calllog::record(QStringLiteral("NetServer.Announce %1").arg(on));
}
void NetServer::Kill(int code) { calllog::record(QStringLiteral("NetServer.Kill %1").arg(code)); }

void NetDebugTrace(const QString &line) { calllog::record(QStringLiteral("NetDebugTrace ") + line); }
void NetCloseCallBackWindow() { calllog::record(QStringLiteral("NetCloseCallBackWindow")); }

namespace dragging {
bool get()
{
    calllog::record(QStringLiteral("SystemParametersInfo 26h"));
    return g_dragging.load();
}
void set(bool on, int profileFlags)
{
    g_dragging = on;
    calllog::record(QStringLiteral("SystemParametersInfo 25h %1 %2").arg(on ? 1 : 0).arg(profileFlags));
}
// Unlike set, this leaves no log line, so a prepared starting value does not look like a call of
// the program.
void preset(bool on) { g_dragging = on; }
} // namespace dragging

ErrorClass &ErrorManager()
{
    // The object is built on the first call, once even when several threads arrive together.
    static ErrorClass e;
    return e;
}
XTooltipClass &XTOOLTIP()
{
    static XTooltipClass t;
    return t;
}
PxpGlobalClass &GlobalTheme()
{
    static PxpGlobalClass g;
    return g;
}

} // namespace rt
