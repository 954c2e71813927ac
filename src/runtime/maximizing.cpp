/*
 * Holds one process-wide copy of the margins; setter and getter share a lock, so a reader gets
 * matching values.
 */
#include "maximizing.h"

#include <mutex>

namespace rt {
namespace {

std::mutex g_mutex;
MaximizeMargins g_margins;

} // namespace

void setMaximizeMargins(const MaximizeMargins &margins)
{
    std::lock_guard lock(g_mutex);
    g_margins = margins;
}

MaximizeMargins maximizeMargins()
{
    std::lock_guard lock(g_mutex);
    return g_margins;
}

} // namespace rt
