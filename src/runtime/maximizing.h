#pragma once

// How child windows are maximized: filling the frame as the system does, or
// by the program itself, which leaves the user's margins around them. The
// program sets it from the user's options; the view reads it whenever a
// child window is maximized, from the GUI thread.

namespace rt {

struct MaximizeMargins {
    bool own = false;   // the program's maximizing, with the margins below
    int width = 0;      // pixels left free at the left and at the right; negative reaches past the frame
    int height = 0;     // pixels left free at the top and at the bottom
    bool operator==(const MaximizeMargins &) const = default;
};

void setMaximizeMargins(const MaximizeMargins &margins);
MaximizeMargins maximizeMargins();

} // namespace rt
