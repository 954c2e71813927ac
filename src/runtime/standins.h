#pragma once

#include "window.h"

#include <QString>

#include <atomic>
#include <mutex>
#include <set>

// Stand-ins for components of the original platform that the program only
// drives: they keep what they are told, so that tests and the views can see it.
namespace rt {

/** The class library's global error manager. The procedure name is per thread
 *  because every window thread tells it its own. */
class ErrorClass {
public:
    void Init() { m_inited = true; }
    void SETPROCEDURENAME(const QString &name = {}, bool restore = false);
    QString procedureName() const;
    bool inited() const { return m_inited; }
private:
    std::atomic<bool> m_inited{false};
};

class FuzzyClass {
public:
    void Init();
    void SetOption(int option, int value);
    void Kill();
};

/** The tooltip manager: windows register with it. */
class XTooltipClass {
public:
    void Init(const QString &text);
    void AddWindow(const WindowPtr &w);
    void RemoveWindow(const WindowPtr &w);
    void Kill();
    bool isRegistered(quint64 serial) const;
    QString text() const;
private:
    mutable std::mutex m_mutex;
    std::set<quint64> m_windows;
    QString m_text;
};

/** The global window theme and the per-window theme object: look only. */
class PxpGlobalClass {
public:
    bool ISTHEMEACTIVE() const { return m_active.load(); }
    void setActive(bool on) { m_active = on; }
    void setLogo(const QString &logo);
    QString logo() const;
private:
    std::atomic<bool> m_active{false};
    mutable std::mutex m_mutex;
    QString m_logo;
};

class PxpWindowClass {
public:
    void SETLISTBOXDEFAULTLINEHEIGHT(int h) { lineHeight = h; }
    void Init(PxpGlobalClass &global, bool frame) { inited = true; isFrame = frame; }
    void SETAPPFRAMECOLOR() {}
    void SETLISTBOXHOVERING(int, bool) {}
    void INITLOGOBITMAP(PxpGlobalClass &, bool) {}
    int lineHeight = 0;
    bool inited = false;
    bool isFrame = false;
};

/** The help wrapper: F1 opens the window's topic in a viewer when one exists. */
class tagHTMLHelp {
public:
    void Init(const QString &file, int mode);
    void SetTopic(const QString &topic) { m_topic = topic; }
    void ShowTOC();
    void ShowIndex();
    void Show();
    void Kill() { m_inited = false; }
    QString file() const { return m_file; }
    QString topic() const { return m_topic; }
private:
    QString m_file;
    QString m_topic;
    bool m_inited = false;
};

class ToolbarClass {
public:
    bool registered = false;
};

/** Resizer: the window's minimum size; how controls follow is the view's. */
class WindowResizeClass {
public:
    void Init(int strategy = 0) { this->strategy = strategy; }
    void SetStrategy(int control, int position, int size) {}
    void SetParentControl(int control, int parent) {}
    void Resize() {}
    int strategy = 0;
    bool registered = false;
};

/** A lock the frame holds while it copies menu state to the ribbon. */
class CriticalSection {
public:
    void Wait() { m_mutex.lock(); }
    void Release() { m_mutex.unlock(); }
private:
    std::recursive_mutex m_mutex;
};

/** The messaging kit: the frame announces its service and handles nothing. */
class NetServer {
public:
    void NetOptions(int option, const QString &value);
    void Init(const QString &service, int mode);
    void Announce(int on);
    void TakeEvent(int event) {}
    void Kill(int code);
    QString service() const { return m_service; }
    bool announced() const { return m_announced; }
private:
    QString m_service;
    bool m_announced = false;
};
void NetDebugTrace(const QString &line);
void NetCloseCallBackWindow();

/** Windows' "show window contents while dragging": read with action 26h, set
 *  with 25h. Here it is a process-wide flag that tests can preset. */
namespace dragging {
bool get();
void set(bool on, int profileFlags);
void preset(bool on);
} // namespace dragging

/** The process-wide objects of the class library. */
ErrorClass &ErrorManager();
XTooltipClass &XTOOLTIP();
PxpGlobalClass &GlobalTheme();

} // namespace rt
