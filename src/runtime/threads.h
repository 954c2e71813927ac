#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace rt {

/** One event in a thread's queue. The view attaches the user's input (a typed
 *  value, a chosen row, a pressed key) so that the owner thread applies it to
 *  its window before handling the event. */
struct EventMsg {
    int event = 0;
    int control = 0;
    int keyCode = 0;
    quint64 window = 0;      // serial of the target window, 0 = the thread's current window
    bool hasValue = false;
    QVariant value;
    std::function<void()> apply;   // runs on the owner thread before dispatch
    /** The user's action the event is part of: the events of one post share
     *  it (a field left and the key that left it); 0 for none. */
    quint64 action = 0;
};

using Procedure = std::function<void(const QString &p1, const QString &p2, const QString &p3)>;

/** Starts a procedure on a new thread and returns its number. The requested
 *  stack is a floor: it is raised to a safe minimum for the platform. */
int start(Procedure procedure, int stackBytes, const QString &p1 = {}, const QString &p2 = {},
          const QString &p3 = {});

/** The calling thread's number; 0 for a thread the runtime does not know. */
int thread();

/** Makes the calling thread a runtime thread. The first thread adopted is
 *  thread 1, the frame's thread. */
int adoptCurrentThread();
void releaseCurrentThread();

/** Posting from any thread. A post to a thread that has ended is ignored
 *  (the result is false). */
bool post(int event, int thread);
bool post(int event, int control, int thread);
bool post(EventMsg msg, int thread);
/** Posts the events as one: the thread finds them all in its queue at once,
 *  as one action of the user (`EventMsg::action`), unless they already carry
 *  the action they belong to. */
bool post(std::vector<EventMsg> msgs, int thread);
/** A new number for one action of the user, for a poster that sends the
 *  action's events one at a time (`EventMsg::action`). */
quint64 newAction();

/** Tells a caller that waits for this thread's window that it closed: the
 *  user event 1024 to the thread whose number the caller passed as text
 *  (nothing when the text names no thread). */
void notifyCaller(const QString &callerThread);

bool isAlive(int thread);
std::vector<int> liveThreads();

/** Blocks the calling thread until an event arrives. On a thread with a view
 *  pump (the GUI thread) the view keeps working while it waits. */
EventMsg waitEvent();
std::optional<EventMsg> waitEventFor(int milliseconds);

/** Takes out of the calling thread's queue, in order, every event that
 *  `match` picks (keys typed ahead, events of a window that has closed). */
std::vector<EventMsg> takeEvents(const std::function<bool(const EventMsg &)> &match);

/** The local wait of a caller for its child: every event is taken and dropped
 *  until `userEvent` arrives. */
void waitForUserEvent(int userEvent = 0x400);

/** The view pump of a thread that must keep a GUI alive while it waits. */
struct Pump {
    std::function<void(int timeoutMs)> pumpOnce;   // process GUI events, wait at most timeout
    std::function<void()> wake;                    // called from any thread after a post
};
void setPump(Pump pump);            // for the calling thread
bool hasPump();

/** Ends the process at once without any shut-down step. Tests replace the
 *  handler so that a halt only ends the halting thread's procedure. */
[[noreturn]] void halt(int exitCode = 0);
void setHaltHandler(std::function<void(int)> handler);
struct Halted { int exitCode; };

/** Waits until every started thread has ended; false on timeout. */
bool joinAll(int timeoutMs);

/** Number of threads started so far and still running (not counting adopted ones). */
int runningCount();

/** Per-thread state of the class library's form protocol. */
inline thread_local int GlobalRequest = 0;
inline thread_local int GlobalResponse = 0;
inline thread_local int VCRRequest = 0;

} // namespace rt
