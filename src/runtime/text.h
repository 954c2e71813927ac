#pragma once

// Texts as the program's fixed-width fields and Windows paths hold them.

#include <QString>

namespace rt {

/** A fixed-width text without the blanks that fill it up. */
QString withoutTrailingBlanks(QString text);

/** A folder and a file name (or a subfolder) as one path: the folder without
 *  the blanks around it and without its trailing separators, the platform's
 *  separator, then the name. Windows path texts are written with the
 *  platform's separator on other systems. */
QString joinPath(const QString &folder, const QString &name);

} // namespace rt
