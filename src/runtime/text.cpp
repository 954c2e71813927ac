/*
 * Cleans fixed-width texts and builds paths on copies, leaving the caller's strings unchanged.
 */
#include "text.h"

#include <QDir>

namespace rt {

QString withoutTrailingBlanks(QString text)
{
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

QString joinPath(const QString &folder, const QString &name)
{
    QString f = folder.trimmed();
    // Both kinds go, so "data\/" and "x" join with one separator.
    while (f.endsWith(QLatin1Char('\\')) || f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return f + QDir::separator() + name;
}

} // namespace rt
