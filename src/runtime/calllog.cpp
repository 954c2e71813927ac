/*
 * Keeps one list of lines for all threads behind one mutex; readers get copies, so they can go
 * through them while other threads record.
 */
#include "calllog.h"

#include <mutex>

namespace rt::calllog {
namespace {
std::mutex g_mutex;
QStringList g_lines;
constexpr int kLimit = 20000;   // a long session must not grow without end
} // namespace

void record(const QString &line)
{
    std::lock_guard lock(g_mutex);
    // At 20000 lines the oldest is dropped before the new one is added.
    if (g_lines.size() >= kLimit)
        g_lines.removeFirst();
    g_lines.append(line);
}

QStringList lines()
{
    std::lock_guard lock(g_mutex);
    return g_lines;
}

QStringList matching(const QString &prefix)
{
    std::lock_guard lock(g_mutex);
    QStringList out;
    for (const auto &l : g_lines)
        if (l.startsWith(prefix))
            out.append(l);
    return out;
}

void clear()
{
    std::lock_guard lock(g_mutex);
    g_lines.clear();
}

} // namespace rt::calllog
