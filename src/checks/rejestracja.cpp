#include "checks.h"

#include "runtime/message.h"
#include "runtime/register.h"

namespace checks {

void registerChecksProcedures()
{
    // the checks this version does not have yet still answer the menu, so the
    // user learns why nothing opens
    for (const char *name : {"FK_Scalenie_Rozrach"})
        rt::procedures::add(QString::fromLatin1(name), [](const QString &, const QString &, const QString &) {
            rt::Message(QStringLiteral("Ta funkcja nie jest jeszcze dostępna w tej wersji programu."),
                        QStringLiteral("KV-Zordi: Informacja"), rt::Icon::Information, QStringLiteral("&OK"), 1);
        });
    registerLedgerChecks();
    registerSettlementChecks();
}

} // namespace checks
