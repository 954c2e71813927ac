#pragma once

#include <db/statement.h>

#include <QString>

namespace server::Internal {

void registerLoginProcedures();

db::Result Zaloguj_uzytkownika(const db::Params &args);
db::Result Wyloguj_uzytkownika(const db::Params &args);
db::Result USTAL_PRAWO_DOSTEPU_FUNKCJA(const db::Params &args);
db::Result USUN_BLOKADY(const db::Params &args);

/** This program instance as the server knows its clients: host name and process id. */
QString hostName();
long hostProcess();
/** Whether the instance (host, process) may still be running. Another host's
 *  instance cannot be checked from here and counts as running. */
bool instanceMayRun(const QString &host, long process);

/** The argument as text / number; missing arguments are empty / 0. */
QString textArg(const db::Params &args, int i);
long longArg(const db::Params &args, int i);

} // namespace server::Internal
