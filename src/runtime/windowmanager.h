#pragma once

#include "events.h"
#include "threads.h"
#include "window.h"

#include <chrono>
#include <map>
#include <set>
#include <utility>

namespace rt {

class ErrorClass;
class ToolbarClass;
class WindowResizeClass;

/** The class library's window manager: the base of every window procedure.
 *  `Run` opens the window through `Init`, runs its event loop (`Ask`) and closes
 *  it through `Kill`; the overrides keep the class library's slot order. */
class WindowManager {
public:
    WindowManager();
    virtual ~WindowManager();

    virtual Level Ask();
    virtual Level Init();
    virtual Level Kill();
    virtual int Run();
    /** Opening a form for a browse: the number names the form, the request is 1..4. */
    virtual int Run(int number, int request);
    virtual Level TakeAccepted();
    virtual Level TakeCompleted();
    virtual Level TakeEvent();
    virtual Level TakeFieldEvent();
    virtual Level TakeNewSelection();
    virtual Level TakeSelected();
    virtual Level TakeWindowEvent();

    /** A button that ends the window with a response. */
    void AddItem(int button, int response);
    /** The form's save button: accepting it runs `TakeCompleted`, which
     *  re-accepts every field in window order; only when all of them pass is
     *  the window ended with the completed response. */
    int OkControl = 0;
    void AddItem(ToolbarClass &toolbar);
    void AddItem(WindowResizeClass &resizer);
    void SetAlerts();
    void Update();
    void Reset(bool force = false);

    /** Opens the window of a declaration on the current thread. */
    void Open(WindowDecl decl, const QString &procedure);
    /** Posts an event to this window (on its own thread's queue). */
    void Post(int event, int control = 0);
    /** The window's timer in hundredths of a second; 0 stops it. While it
     *  runs, the loop hands the window Event::Timer whenever the time has
     *  come, between the other events. */
    void setTimer(int hundredths);
    int timer() const { return m_timer; }
    /** The running timer's next tick comes once the events waiting are
     *  taken, the later ones at its pace. */
    void tickAtOnce() { m_nextTick = std::chrono::steady_clock::now(); }
    /** Tests step the timers themselves: while on, no timer ticks by itself
     *  and a tick is an Event::Timer posted to the window. */
    static void setTimersStepped(bool on);

    /** Ends the event loop: posts the close request. */
    void Close() { Post(Event::CloseWindow); }
    /** The thread that waits for this window to end (its number in text, as
     *  the caller passed it) is told with Event::User by `Run`, after
     *  `Kill` and before the view sees the window close: whatever the user
     *  does once the window has gone reaches the caller after the news, not
     *  while the caller still waits and lets the user's events go. */
    void notifyOnClose(const QString &callerThread) { m_caller = callerThread; }

    // The fields of the class library's window manager.
    int REQUEST = 0;
    int FIRSTFIELD = 0;
    int VCRREQUEST = 0;
    ErrorClass *ERRORS = nullptr;
    bool FILESOPENED = false;
    bool OPENED = false;
    int DELETEACTION = 0;
    int Response = Response::None;

    // The event being handled.
    int event() const { return m_event.event; }
    int field() const { return m_event.control; }
    int keyCode() const { return m_event.keyCode; }
    const EventMsg &currentEvent() const { return m_event; }

    WindowPtr window;
    /** Control number by id in this window. */
    int ctl(const QString &id) const { return window ? window->ctl(id) : 0; }

    /** Routes a key press into the window as the runtime does: an alerted key
     *  becomes the alert-key event, a bound key presses its button, Tab and
     *  Shift+Tab move the focus. */
    void pressKey(int keyCode);
    /** Ctrl+Tab and Ctrl+Shift+Tab: the next (or the previous) open tab of the
     *  sheet that holds the focus comes forward. */
    void turnSheet(bool forward);
    /** Moves the focus to a control; it receives the selected event next. */
    void select(int control);
    /** While `TakeCompleted` re-accepts the fields: a handler that finds its
     *  field wrong calls this (after selecting the field) to stop the save. */
    void cancelCompletion() { m_completionCancelled = true; }
    bool completing() const { return m_completing; }
    /** True the first time, within the user's action at hand, that `control`
     *  is refused for `text`: a field checked again in one action (as the
     *  key that saves leaves it, then by the save itself) tells the user
     *  once. What comes of no user action is told each time. */
    bool firstRefusal(int control, const QString &text);

    /** The window manager whose event loop runs on the current thread (innermost). */
    static WindowManager *current();

protected:
    /** Dispatches one event through TakeEvent; returns false when the loop ends. */
    bool dispatch(EventMsg msg);

private:
    std::map<int, int> m_buttons;     // button -> response
    EventMsg m_event;
    bool m_loopEnded = false;
    bool m_inited = false;
    bool m_completing = false;
    bool m_completionCancelled = false;
    WindowManager *m_outer = nullptr;
    QString m_caller;                 // told by Run when the window ends
    std::vector<EventMsg> m_pending;  // synthesised by pressKey, handled next
    quint64 m_action = 0;             // the user's action the event at hand is part of
    quint64 m_refusalsOf = 0;         // the action the refusals told belong to
    std::set<std::pair<int, QString>> m_refusals;
    int m_timer = 0;
    std::chrono::steady_clock::time_point m_nextTick;
};

} // namespace rt
