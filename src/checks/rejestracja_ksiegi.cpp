#include "checks.h"
#include "ksiega.h"

#include "runtime/register.h"

namespace checks {

void registerLedgerChecks()
{
    rt::procedures::add(QStringLiteral("FK_Obroty_i_Salda"), [](const QString &, const QString &, const QString &) { FK_Obroty_i_Salda(); });
    rt::procedures::add(QStringLiteral("FK_Dokumenty"), [](const QString &, const QString &, const QString &) { FK_Dokumenty(); });
}

} // namespace checks
