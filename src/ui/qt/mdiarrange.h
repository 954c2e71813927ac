#pragma once

#include "runtime/view.h"

class QMdiArea;

namespace ui {

/** The standard window actions on the frame's MDI area: tile, cascade, and
 *  the minimized windows lined up along the bottom edge from the left. */
void arrangeSubWindows(QMdiArea *mdi, rt::WindowArrangement how);

} // namespace ui
