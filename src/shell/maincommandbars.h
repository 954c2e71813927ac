#pragma once

#include "runtime/window.h"

#include <QString>

namespace shell {

/** The ribbon of the frame. */
class MainCommandBars {
public:
    void TakeEvent(int event) {}
    void TakeWindowEvent(const rt::WindowPtr &frame) {}
};

} // namespace shell
