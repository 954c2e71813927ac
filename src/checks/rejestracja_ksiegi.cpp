/*
 * Puts the ledger checks into the runtime's procedure table under text names, each wrapped in a
 * lambda that captures nothing.
 */
#include "checks.h"
#include "ksiega.h"

#include "runtime/register.h"

namespace checks {

void registerLedgerChecks()
{
    // The lambda drops its three strings, so arguments given with the name never reach the check.
    rt::procedures::add(QStringLiteral("FK_Obroty_i_Salda"), [](const QString &, const QString &, const QString &) { FK_Obroty_i_Salda(); });
    rt::procedures::add(QStringLiteral("FK_Dokumenty"), [](const QString &, const QString &, const QString &) { FK_Dokumenty(); });
    rt::procedures::add(QStringLiteral("FK_MPK"), [](const QString &, const QString &, const QString &) { FK_MPK(); });
    rt::procedures::add(QStringLiteral("FK_BT"), [](const QString &, const QString &, const QString &) { FK_BT(); });
}

} // namespace checks
