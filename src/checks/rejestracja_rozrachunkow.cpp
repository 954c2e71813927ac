/*
 * Puts the settlement procedures into the runtime's table by name, through lambdas that ignore
 * their three text arguments.
 */
#include "checks.h"
#include "fk_rozrachunki.h"
#include "fk_scalenie_rozrach.h"

#include "runtime/register.h"

namespace checks {

void registerSettlementChecks()
{
    rt::procedures::add(QStringLiteral("FK_Rozrachunki"), [](const QString &, const QString &, const QString &) { FK_Rozrachunki(); });
    // The name is plain text apart from the function: renaming the function leaves the registered
    // name as it was.
    rt::procedures::add(QStringLiteral("Update_Rozrachunki"),
                        [](const QString &, const QString &, const QString &) { Update_Rozrachunki(); });
    rt::procedures::add(QStringLiteral("FK_Scalenie_Rozrach"),
                        [](const QString &, const QString &, const QString &) { FK_Scalenie_Rozrach(); });
}

} // namespace checks
