/*
 * Keeps one hook per thread; a Scope swaps its own in and puts the outer one back.
 */
#include "progress.h"

#include <utility>

namespace rt::progress {
namespace {
thread_local Hook t_hook;
} // namespace

Scope::Scope(Hook hook) : m_outer(std::exchange(t_hook, std::move(hook))) {}

Scope::~Scope() { t_hook = std::move(m_outer); }

bool report(int percent)
{
    return t_hook ? t_hook(percent) : true;
}

} // namespace rt::progress
