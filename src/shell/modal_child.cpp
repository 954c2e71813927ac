#include "main.h"

#include "runtime/events.h"
#include "runtime/register.h"
#include "runtime/threads.h"

// The frame waits for a few children it starts on threads of their own; the
// child posts the user event 1024 to the thread number it was given as its
// window closes, before the view sees the window go, so that what the user
// does next on the frame comes after it and is not dropped by the wait.

namespace shell {

QString callerThreadText() { return QString::number(rt::thread()); }

bool startAndWait(const QString &procedure, const QString &p1, const QString &p2, const QString &p3)
{
    const int child = rt::procedures::start(procedure, 25000, p1, p2, p3);
    if (child == 0)
        return false;
    // a view's or driver's marker still runs, so that they can tell the
    // thread is alive; every real event is dropped
    auto ends = [](rt::EventMsg &e) {
        if (e.event == rt::Event::None && e.apply)
            e.apply();
        return e.event == rt::Event::User;
    };
    for (;;) {
        if (auto e = rt::waitEventFor(100)) {
            if (ends(*e))
                return true;
            continue;
        }
        // The child posts before its thread ends, so once it is gone anything
        // it posted is already queued.
        if (!rt::isAlive(child)) {
            while (auto e = rt::waitEventFor(0))
                if (ends(*e))
                    break;
            return true;
        }
    }
}

} // namespace shell
