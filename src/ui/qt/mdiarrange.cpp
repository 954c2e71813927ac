#include "mdiarrange.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace ui {
namespace {

// Where the desktop puts minimized windows: in rows along the bottom edge,
// the oldest at the left, a new row above when one is full. A window the
// user dragged away comes back to its place in the row.
void arrangeMinimized(QMdiArea *mdi)
{
    const QRect area = mdi->viewport()->rect();
    int x = 0;
    int bottom = area.bottom() + 1;
    for (QMdiSubWindow *w : mdi->subWindowList(QMdiArea::CreationOrder)) {
        if (!w->isMinimized() || w->isHidden())
            continue;
        const QSize size = w->size();
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            bottom -= size.height();
        }
        w->move(x, bottom - size.height());
        x += size.width();
    }
}

} // namespace

void arrangeSubWindows(QMdiArea *mdi, rt::WindowArrangement how)
{
    if (!mdi)
        return;
    switch (how) {
    case rt::WindowArrangement::Tile:
        mdi->tileSubWindows();
        break;
    case rt::WindowArrangement::Cascade:
        mdi->cascadeSubWindows();
        break;
    case rt::WindowArrangement::ArrangeIcons:
        arrangeMinimized(mdi);
        break;
    }
}

} // namespace ui
