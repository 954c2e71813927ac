/*
 * Judges whether a process on a given host may still be running, and reads procedure arguments by
 * position, a missing one becoming empty text or 0.
 */
#include "procedures.h"
#include "server.h"

#include <db/decimal.h>

#include <QCoreApplication>
#include <QSysInfo>

#ifndef Q_OS_WIN
#include <cerrno>
#include <csignal>
#endif

namespace server::Internal {

QString hostName()
{
    const QString h = QSysInfo::machineHostName();
    return h.isEmpty() ? QStringLiteral("localhost") : h;
}

long hostProcess() { return long(QCoreApplication::applicationPid()); }

bool instanceMayRun(const QString &host, long process)
{
    // Another machine's processes cannot be checked from here, so they count as running.
    if (host.compare(hostName(), Qt::CaseInsensitive) != 0)
        return true;
    if (process == hostProcess())
        return true;
#ifndef Q_OS_WIN
    // kill() takes zero and negative numbers for process groups, not for one process.
    if (process <= 0)
        return false;
    // Signal 0 delivers nothing and only checks; EPERM still proves that the process exists.
    return ::kill(pid_t(process), 0) == 0 || errno == EPERM;
#else
    return true;
#endif
}

QString textArg(const db::Params &args, int i)
{
    return i < args.size() ? args[i].toString().trimmed() : QString();
}

long longArg(const db::Params &args, int i)
{
    return i < args.size() ? long(db::Decimal::fromVariant(args[i]).toLongLong()) : 0;
}

} // namespace server::Internal
