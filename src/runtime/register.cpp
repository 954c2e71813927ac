/*
 * Holds three process-wide tables, each under its own lock: open windows by thread and kind, the
 * thread holding each single-instance procedure, and procedures by name. An instance slot keeps a
 * thread number, 0 meaning free; claim() and release() change it. start() and call() copy a
 * procedure out through lookup() and run it with the lock released, so it may use the table
 * itself.
 */
#include "register.h"

#include <algorithm>

namespace rt {

void ThreadRegister::add(int thread, int kind)
{
    std::lock_guard lock(m_mutex);
    // Duplicates are kept: a thread that adds two entries needs two calls of removeThread().
    m_entries.push_back({thread, kind});
}

bool ThreadRegister::removeThread(int thread)
{
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &e) { return e.thread == thread; });
    if (it == m_entries.end())
        return false;
    m_entries.erase(it);
    return true;
}

bool ThreadRegister::hasThread(int thread) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry &e) { return e.thread == thread; });
}

bool ThreadRegister::hasKind(int kind) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry &e) { return e.kind == kind; });
}

int ThreadRegister::count() const
{
    std::lock_guard lock(m_mutex);
    return int(m_entries.size());
}

std::vector<ThreadRegister::Entry> ThreadRegister::entries() const
{
    std::lock_guard lock(m_mutex);
    // A copy, so the caller can walk it while other threads change the register.
    return m_entries;
}

void ThreadRegister::clear()
{
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

ThreadRegister &DANE_WATKI()
{
    static ThreadRegister r;
    return r;
}

namespace instance {
namespace {
std::mutex g_mutex;
std::map<QString, int> g_slots;
} // namespace

int claim(const QString &procedure, int thread)
{
    std::lock_guard lock(g_mutex);
    // A name not seen before gets a slot of 0, which counts as free.
    int &slot = g_slots[procedure];
    // A slot whose thread is no longer alive is taken over, so a missed release() doesn't block
    // the procedure for good. A live holder that claims again gets its own number, not 0.
    if (slot != 0 && isAlive(slot))
        return slot;
    slot = thread;
    return 0;
}

void release(const QString &procedure, int thread)
{
    std::lock_guard lock(g_mutex);
    auto it = g_slots.find(procedure);
    // Another thread may have taken the slot over meanwhile; its claim must stay.
    if (it != g_slots.end() && it->second == thread)
        it->second = 0;
}

int holder(const QString &procedure)
{
    std::lock_guard lock(g_mutex);
    auto it = g_slots.find(procedure);
    return it == g_slots.end() ? 0 : it->second;
}
} // namespace instance

namespace procedures {
namespace {
std::mutex g_mutex;
std::map<QString, Procedure> &table()
{
    // Made on first use, so add() also works from the initialisers of other static objects.
    static std::map<QString, Procedure> t;
    return t;
}
Procedure lookup(const QString &name)
{
    std::lock_guard lock(g_mutex);
    auto it = table().find(name);
    return it == table().end() ? Procedure() : it->second;
}
} // namespace

void add(const QString &name, Procedure procedure)
{
    std::lock_guard lock(g_mutex);
    table()[name] = std::move(procedure);
}

bool has(const QString &name) { return bool(lookup(name)); }

std::vector<QString> names()
{
    std::lock_guard lock(g_mutex);
    std::vector<QString> out;
    for (const auto &[name, p] : table())
        out.push_back(name);
    return out;
}

int start(const QString &name, int stackBytes, const QString &p1, const QString &p2, const QString &p3)
{
    Procedure p = lookup(name);
    return p ? rt::start(std::move(p), stackBytes, p1, p2, p3) : 0;
}

bool call(const QString &name, const QString &p1, const QString &p2, const QString &p3)
{
    Procedure p = lookup(name);
    if (!p)
        return false;
    p(p1, p2, p3);
    return true;
}
} // namespace procedures

} // namespace rt
