#include "threads.h"

#include "events.h"
#include "ini.h"

#include <QThread>

#ifndef _WIN32
#include <pthread.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

namespace rt {
namespace {

constexpr int kMinimumStack = 1024 * 1024;

// Most threads live for one window. What a window's thread frees stays
// with the allocator for the next window instead of going back to the
// system and being faulted in again page by page (some 4 us a page here):
// up to 32 MB an arena of the allocator (the rows and texts of a list of
// some 30,000 companies), in blocks up to that size taken from its heaps,
// not mapped and unmapped one by one. After a longer list the arena keeps
// those 32 MB too: without them kept at its top, a heap the list emptied
// went back to the system whole.
void keepFreedMemory()
{
#if defined(__GLIBC__)
    static const bool kept = [] {
        // the largest block the allocator lets its heaps hand out
        constexpr int kKept = 32 * 1024 * 1024;
        mallopt(M_TRIM_THRESHOLD, kKept);
        mallopt(M_TOP_PAD, kKept);
        mallopt(M_MMAP_THRESHOLD, kKept);
        return true;
    }();
    (void)kept;
#endif
}

struct ThreadRec {
    int number = 0;
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<EventMsg> queue;
    bool alive = true;
    Pump pump;
    bool hasPump = false;
};

struct Registry {
    std::mutex mutex;
    std::condition_variable allDone;
    std::map<int, std::shared_ptr<ThreadRec>> threads;
    int next = 1;
    int running = 0;
    std::function<void(int)> haltHandler;
};

Registry &registry()
{
    static Registry r;
    return r;
}

thread_local std::shared_ptr<ThreadRec> tCurrent;

std::shared_ptr<ThreadRec> find(int number)
{
    auto &r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.threads.find(number);
    return it == r.threads.end() ? nullptr : it->second;
}

std::shared_ptr<ThreadRec> registerThread()
{
    auto rec = std::make_shared<ThreadRec>();
    auto &r = registry();
    std::lock_guard lock(r.mutex);
    rec->number = r.next++;
    r.threads[rec->number] = rec;
    return rec;
}

void unregister(const std::shared_ptr<ThreadRec> &rec)
{
    {
        std::lock_guard lock(rec->mutex);
        rec->alive = false;
        rec->queue.clear();
    }
    auto &r = registry();
    std::lock_guard lock(r.mutex);
    r.threads.erase(rec->number);
}

} // namespace

int thread() { return tCurrent ? tCurrent->number : 0; }

int adoptCurrentThread()
{
    if (!tCurrent)
        tCurrent = registerThread();
    return tCurrent->number;
}

void releaseCurrentThread()
{
    if (tCurrent) {
        unregister(tCurrent);
        tCurrent.reset();
    }
}

namespace {
struct StartArgs {
    std::shared_ptr<ThreadRec> rec;
    Procedure procedure;
    QString p1, p2, p3;
};

// The thread's end is announced only after every thread-local object of the
// thread (its database connection, its buffers) has been destroyed: this
// object is the thread's first thread-local, so it is destroyed last.
struct ThreadEnd {
    std::shared_ptr<ThreadRec> rec;
    ~ThreadEnd()
    {
        if (!rec)
            return;
        unregister(rec);
        auto &reg = registry();
        std::lock_guard lock(reg.mutex);
        --reg.running;
        reg.allDone.notify_all();
    }
};

void runStarted(StartArgs *args)
{
    static thread_local ThreadEnd end;
    std::unique_ptr<StartArgs> a(args);
    end.rec = a->rec;
    tCurrent = a->rec;
    try {
        a->procedure(a->p1, a->p2, a->p3);
    } catch (const Halted &) {
        // a halt in a test ends only this procedure
    }
    {
        // no further posts reach a thread whose procedure has returned
        std::lock_guard lock(a->rec->mutex);
        a->rec->alive = false;
        a->rec->queue.clear();
    }
    tCurrent.reset();
}

#ifndef _WIN32
void *threadEntry(void *p)
{
    runStarted(static_cast<StartArgs *>(p));
    return nullptr;
}
#endif
} // namespace

int start(Procedure procedure, int stackBytes, const QString &p1, const QString &p2, const QString &p3)
{
    keepFreedMemory();
    auto rec = registerThread();
    auto &r = registry();
    const int number = rec->number;
    auto *args = new StartArgs{rec, std::move(procedure), p1, p2, p3};
    {
        std::lock_guard lock(r.mutex);
        ++r.running;
    }
    const size_t stack = size_t(std::max(stackBytes, kMinimumStack));
#ifndef _WIN32
    // a detached POSIX thread: nothing to reap, and the stack size is ours to set
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, stack);
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    pthread_t handle;
    const int rc = pthread_create(&handle, &attr, threadEntry, args);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        delete args;
        unregister(rec);
        std::lock_guard lock(r.mutex);
        --r.running;
        r.allDone.notify_all();
        return 0;
    }
#else
    auto *qt = QThread::create([args] { runStarted(args); });
    qt->setStackSize(uint(stack));
    QObject::connect(qt, &QThread::finished, qt, &QObject::deleteLater);
    qt->start();
#endif
    return number;
}

bool post(EventMsg msg, int number)
{
    std::vector<EventMsg> one;
    one.push_back(std::move(msg));
    return post(std::move(one), number);
}

bool post(std::vector<EventMsg> msgs, int number)
{
    auto rec = find(number);
    if (!rec)
        return false;
    const quint64 action = newAction();
    std::function<void()> wake;
    {
        std::lock_guard lock(rec->mutex);
        if (!rec->alive)
            return false;
        for (EventMsg &m : msgs) {
            if (!m.action)
                m.action = action;
            rec->queue.push_back(std::move(m));
        }
        if (rec->hasPump)
            wake = rec->pump.wake;
    }
    rec->cv.notify_one();
    if (wake)
        wake();
    return true;
}

quint64 newAction()
{
    static std::atomic<quint64> actions{0};
    return ++actions;
}

bool post(int event, int number)
{
    EventMsg m;
    m.event = event;
    return post(std::move(m), number);
}

void notifyCaller(const QString &callerThread)
{
    const int thread = callerThread.trimmed().toInt();
    if (thread > 0)
        post(Event::User, thread);
}

bool post(int event, int control, int number)
{
    EventMsg m;
    m.event = event;
    m.control = control;
    return post(std::move(m), number);
}

bool isAlive(int number) { return find(number) != nullptr; }

std::vector<int> liveThreads()
{
    auto &r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<int> out;
    for (auto &[n, rec] : r.threads)
        out.push_back(n);
    return out;
}

std::optional<EventMsg> waitEventFor(int ms)
{
    auto rec = tCurrent;
    if (!rec)
        adoptCurrentThread(), rec = tCurrent;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms < 0 ? 0 : ms);
    for (;;) {
        std::unique_lock lock(rec->mutex);
        if (!rec->queue.empty()) {
            EventMsg m = std::move(rec->queue.front());
            rec->queue.pop_front();
            return m;
        }
        if (ms >= 0 && std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        if (rec->hasPump) {
            auto pump = rec->pump.pumpOnce;
            lock.unlock();
            int slice = 50;
            if (ms >= 0) {
                auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
                slice = int(std::max<long long>(0, std::min<long long>(left, 50)));
            }
            pump(slice);
        } else if (ms < 0) {
            rec->cv.wait(lock);
        } else {
            rec->cv.wait_until(lock, deadline);
        }
    }
}

EventMsg waitEvent() { return *waitEventFor(-1); }

std::vector<EventMsg> takeEvents(const std::function<bool(const EventMsg &)> &match)
{
    std::vector<EventMsg> out;
    auto rec = tCurrent;
    if (!rec)
        return out;
    std::lock_guard lock(rec->mutex);
    for (auto it = rec->queue.begin(); it != rec->queue.end();) {
        if (match(*it)) {
            out.push_back(std::move(*it));
            it = rec->queue.erase(it);
        } else {
            ++it;
        }
    }
    return out;
}

void waitForUserEvent(int userEvent)
{
    for (;;) {
        EventMsg m = waitEvent();
        if (m.event == userEvent)
            return;
        // a view's or driver's marker still runs, so that they can tell the
        // thread is alive; every real event is dropped
        if (m.event == 0 && m.apply)
            m.apply();
    }
}

void setPump(Pump pump)
{
    adoptCurrentThread();
    std::lock_guard lock(tCurrent->mutex);
    tCurrent->pump = std::move(pump);
    tCurrent->hasPump = bool(tCurrent->pump.pumpOnce);
}

bool hasPump()
{
    if (!tCurrent)
        return false;
    std::lock_guard lock(tCurrent->mutex);
    return tCurrent->hasPump;
}

void setHaltHandler(std::function<void(int)> handler)
{
    auto &r = registry();
    std::lock_guard lock(r.mutex);
    r.haltHandler = std::move(handler);
}

void halt(int exitCode)
{
    std::function<void(int)> handler;
    {
        auto &r = registry();
        std::lock_guard lock(r.mutex);
        handler = r.haltHandler;
    }
    if (handler) {
        handler(exitCode);
        throw Halted{exitCode};
    }
    // an end without the process's end handlers: the settings written
    // behind the closed windows go to the disk first
    ini::flush();
    std::_Exit(exitCode);
}

bool joinAll(int timeoutMs)
{
    auto &r = registry();
    std::unique_lock lock(r.mutex);
    return r.allDone.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return r.running == 0; });
}

int runningCount()
{
    auto &r = registry();
    std::lock_guard lock(r.mutex);
    return r.running;
}

} // namespace rt
