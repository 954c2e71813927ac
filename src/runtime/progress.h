#pragma once

#include <functional>

// Long work that runs on a window's thread (a rebuild over a whole year)
// tells that window how far it has come and learns whether the user asked
// to stop. The window installs a hook for the time of the work; the work,
// wherever it runs on that thread, calls `report` between its steps.
namespace rt::progress {

/** Gets the percentage done (0..100) and answers false when the user asked
 *  to stop the work. */
using Hook = std::function<bool(int percent)>;

/** The hook of the calling thread while the scope lives; scopes nest, the
 *  inner one replacing the outer until it ends. */
class Scope {
public:
    explicit Scope(Hook hook);
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

private:
    Hook m_outer;
};

/** Between two steps of long work: true to go on. Without a hook the work
 *  always goes on. */
bool report(int percent);

} // namespace rt::progress
