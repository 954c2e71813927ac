#pragma once

// The back of the frame's client area: the picture the frame's options chose,
// tiled or drawn once to the area's size.

#include "runtime/window.h"

class QMdiArea;

namespace ui {

/** Shows the wallpaper behind the frame's windows; an empty file gives the
 *  area its plain back again. The area keeps the choice as the properties
 *  "wallpaper" (the file) and "wallpaperTiled". */
void showWallpaper(QMdiArea *area, const rt::Wallpaper &wallpaper);

} // namespace ui
