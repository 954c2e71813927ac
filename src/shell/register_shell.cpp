#include "main.h"

#include "startmessage.h"

#include "runtime/register.h"

namespace shell {

void registerPlaceholders();

void registerShellProcedures()
{
    rt::procedures::add(QStringLiteral("Main"), [](const QString &, const QString &, const QString &) { Main(); });
    rt::procedures::add(QStringLiteral("StartMessage"),
                        [](const QString &caller, const QString &text, const QString &) { StartMessage(caller, text); });
    rt::procedures::add(QStringLiteral("StartMessageQ"),
                        [](const QString &caller, const QString &text, const QString &) { StartMessageQ(caller, text); });
    registerPlaceholders();
}

} // namespace shell
