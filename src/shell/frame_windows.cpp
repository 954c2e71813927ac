/*
 * Gives each of the frame's small windows the text name under which rt::procedures::start can run
 * it. The lambdas fit functions with fewer parameters to the common three-text signature; the
 * ribbon adds its own entry last.
 */
#include "frame_windows.h"

#include "maincommandbars.h"

#include "runtime/register.h"

namespace shell {

void registerFrameWindowProcedures()
{
    rt::procedures::add(QStringLiteral("InfoWersja"),
                        [](const QString &mode, const QString &caller, const QString &) { InfoWersja(mode, caller); });
    rt::procedures::add(QStringLiteral("Maksymalizacja_marginesy"),
                        [](const QString &, const QString &, const QString &) { Maksymalizacja_marginesy(); });
    rt::procedures::add(QStringLiteral("UsunIniOkienWindow"),
                        [](const QString &, const QString &, const QString &) { UsunIniOkienWindow(); });
    registerRibbonProcedures();
}

} // namespace shell
