#pragma once

// Stands in for the views and records which controls the windows tell them
// were changed (0: the window itself).

#include "runtime/window.h"

#include <vector>

struct ChangeRecorder : rt::WindowObserver {
    std::vector<int> changes;
    void windowOpened(const rt::WindowPtr &) override {}
    void windowChanged(const rt::WindowPtr &, int control) override { changes.push_back(control); }
    void windowClosed(const rt::WindowPtr &) override {}
};
