#pragma once

#include <QString>

class QKeyEvent;

namespace ui {

/** The runtime's code of a key press (low byte the virtual-key code, 100h
 *  Shift, 200h Ctrl, 400h Alt); 0 for a key the runtime has no code for. */
int runtimeKey(const QKeyEvent *event);

/** How a button shows the key bound to it: "F2", "Ctrl+S", "Esc". */
QString keyName(int code);

} // namespace ui
