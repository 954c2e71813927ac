/*
 * Adds three shell procedures to the runtime's table by name, each wrapped in a lambda of the
 * common three-string form that drops what its target does not take: Main gets nothing, the two
 * messages the first two strings.
 */
#include "main.h"

#include "startmessage.h"

#include "runtime/register.h"

#include <mutex>

namespace shell {

void registerShellProcedures()
{
    static std::once_flag once;
    std::call_once(once, [] {
        rt::procedures::add(QStringLiteral("Main"), [](const QString &, const QString &, const QString &) { Main(); });
        rt::procedures::add(QStringLiteral("StartMessage"),
                            [](const QString &caller, const QString &text, const QString &) { StartMessage(caller, text); });
        rt::procedures::add(QStringLiteral("StartMessageQ"),
                            [](const QString &caller, const QString &text, const QString &) { StartMessageQ(caller, text); });
    });
}

} // namespace shell
