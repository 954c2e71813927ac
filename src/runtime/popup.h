#pragma once

#include <QString>
#include <QStringList>

namespace rt {

/** A pop-up menu at the pointer, written the runtime's way: entries separated
 *  by "|", "-" a separator, a leading "~" a disabled entry. Shown as a small
 *  modal window of one button per entry (procedure "POPUP", buttons "?POPUP1"
 *  ... in entry order, separators not counted) on the calling thread. Returns
 *  the chosen entry's number, separators not counted, or 0 when the menu was
 *  left without a choice. */
int POPUP(const QString &menu);
/** The same with a picture per entry, in entry order (separators not
 *  counted; an empty name or a missing one shows none). */
int POPUP(const QString &menu, const QStringList &icons);

} // namespace rt
