#pragma once

#include <QString>
#include <QStringList>

namespace rt {

/** A process-wide record of calls to the stand-ins of outside components
 *  (sibling libraries, kits, Windows settings), so that tests can see what the
 *  program asked of them and in which order. */
namespace calllog {
void record(const QString &line);
QStringList lines();
/** Lines that start with the prefix. */
QStringList matching(const QString &prefix);
void clear();
} // namespace calllog

} // namespace rt
