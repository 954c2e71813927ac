#pragma once

#include "window.h"

#include <QString>

namespace rt {

/** The control a window's focus goes to when nothing else names one: the
 *  first field the user can reach and type into, in declaration order, else
 *  the first control that takes the focus at all (a list, a button). With
 *  `within` only the controls on that page or group count. 0 when none. */
int firstField(const Window &w, const QString &within = {});

/** Gives the focus to the first field when the window's focus is on no
 *  control the user can reach (none yet, or one on a page now behind). */
void focusFirstFieldIfLost(Window &w, const QString &within = {});

} // namespace rt
