#pragma once

#include <QStringList>

#include <functional>

namespace shell {

/** The program main: start-up, the frame, shut-down. `arguments[0]` is the
 *  program's own command path. `frame` runs the frame window (normally
 *  `Main`); it returns when the frame has closed. */
int runProgram(const QStringList &arguments, const std::function<void()> &frame);

/** The program folder: the command path cut before the first "\zodivar.exe"
 *  (exact case); for a program file of another name, the file's own folder. */
QString programFolder(const QString &commandPath);

/** Whether the command line asks for the messaging kit's trace. */
bool traceWanted(const QStringList &arguments);

} // namespace shell
