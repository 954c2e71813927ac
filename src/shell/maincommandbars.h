#pragma once

#include "runtime/window.h"

#include <QString>

namespace shell {

class MainFrame;

/** The ribbon of the frame: it mirrors the classic menu's enabled and hidden
 *  state and turns every choice into the accepted event of the bound menu
 *  item, posted to the frame's thread. */
class MainCommandBars {
public:
    /** Builds the ribbon; false when it cannot start (the frame keeps its classic menu). */
    bool InitPrepare(MainFrame &frame, int mode) { return false; }
    /** Copies enabled and hidden state from the bound menu items. */
    void ProcessMimics(MainFrame &frame) {}
    void TakeEvent(int event) {}
    void TakeWindowEvent(const rt::WindowPtr &frame) {}
    void SETWINDOWHEIGHT() {}
    void CLOSEOCXWINDOW() {}
    void Kill() {}
    bool active() const { return false; }
};

} // namespace shell
