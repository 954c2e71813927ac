#pragma once

// Steps of a window that must each show the wait pointer and give the arrow
// back: run in turn, each judged by the pointers its thread asked for.

#include "ui/headless/driver.h"

#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace testsupport {

using WaitSteps = std::vector<std::pair<const char *, std::function<void()>>>;

/** The names of the steps that did not wait; `thread` is read after each
 *  step (the first may open the window it names). */
inline QStringList stepsWithoutWait(ui::Driver &d, const std::function<int()> &thread, const WaitSteps &steps,
                                    const std::function<void()> &settle = {})
{
    QStringList missing;
    for (const auto &[name, step] : steps) {
        const size_t mark = d.cursorMark();
        step();
        if (settle)
            settle();
        if (!d.waited(thread(), mark))
            missing << QString::fromUtf8(name);
    }
    return missing;
}

} // namespace testsupport
