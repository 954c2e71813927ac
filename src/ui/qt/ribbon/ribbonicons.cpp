/*
 * Gives the ribbon its icons by handing names to pictureIcon.
 */
#include "ribbonwidget.h"

#include "../pictures.h"

#include <QIcon>

namespace ui {

QIcon ribbonIcon(const QString &picture) { return pictureIcon(picture); }

} // namespace ui
