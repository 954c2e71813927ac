#pragma once

#include "threads.h"

#include <QString>

#include <map>
#include <mutex>
#include <vector>

namespace rt {

/** The open-window register: one entry (thread, kind) per open tool window of
 *  the process. Every access is under one lock. */
class ThreadRegister {
public:
    struct Entry { int thread; int kind; };
    void add(int thread, int kind);
    /** Deletes the first entry of the thread; false when it has none. */
    bool removeThread(int thread);
    bool hasThread(int thread) const;
    bool hasKind(int kind) const;
    int count() const;
    std::vector<Entry> entries() const;
    void clear();
private:
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

/** `DANE_WATKI`: this program's windows enter kind 0; a tax-declaration window
 *  of a sibling library enters kind 11. */
ThreadRegister &DANE_WATKI();

/** Instance slots of the procedures that must exist only once. */
namespace instance {
/** Test-and-claim in one step: claims the slot for `thread` and returns 0, or
 *  returns the thread that already holds it. */
int claim(const QString &procedure, int thread);
/** Frees the slot when `thread` holds it. */
void release(const QString &procedure, int thread);
int holder(const QString &procedure);
} // namespace instance

/** Procedures by name, so that the frame, the views and the tests can start
 *  any of them without knowing its module. */
namespace procedures {
void add(const QString &name, Procedure procedure);
bool has(const QString &name);
/** Every registered name, in order. */
std::vector<QString> names();
/** Starts a registered procedure on a new thread; 0 when it is unknown. */
int start(const QString &name, int stackBytes, const QString &p1 = {}, const QString &p2 = {},
          const QString &p3 = {});
/** Calls it on the current thread. */
bool call(const QString &name, const QString &p1 = {}, const QString &p2 = {}, const QString &p3 = {});
} // namespace procedures

} // namespace rt
