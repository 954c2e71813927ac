#include "checks.h"
#include "fk_rozrachunki.h"

#include "runtime/register.h"

namespace checks {

void registerSettlementChecks()
{
    rt::procedures::add(QStringLiteral("FK_Rozrachunki"), [](const QString &, const QString &, const QString &) { FK_Rozrachunki(); });
    rt::procedures::add(QStringLiteral("Update_Rozrachunki"),
                        [](const QString &, const QString &, const QString &) { Update_Rozrachunki(); });
}

} // namespace checks
