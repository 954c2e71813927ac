/*
 * Lets the user pick a tax office, storing its id or 0 in a global, and registers the four pickers
 * by name so that they can be started with text parameters.
 */
#include "pickers.h"
#include "pickerwindow.h"

#include <libs/coredata/coredata.h>

#include "runtime/register.h"

namespace pickers {

void URZEDY(const QString &text, const QString &mode, const QString &current)
{
    PickerSpec s;
    s.procedure = QStringLiteral("URZEDY");
    s.title = QStringLiteral("Urzędy");
    s.columns = {QStringLiteral("Nazwa"), QStringLiteral("Miejscowość")};
    s.statement = QStringLiteral("select ID_URZEDU, NAZWA, MIEJSCOWOSC from URZEDY order by NAZWA collate PL");
    // The returned id is not needed, since leaving without a choice stores 0 and not the office
    // passed in.
    chooseByMode(s, text, mode, current);
    if (s.choosing) {
        s.answer = [](const QString &key) { ID_URZEDU = key.toLong(); };
        s.cancelled = [] { ID_URZEDU = 0; };
    }
    runPicker(std::move(s));
}

void registerPickerProcedures()
{
    rt::procedures::add(QStringLiteral("KONTRAH"), [](const QString &a, const QString &b, const QString &c) { KONTRAH(a, b, c); });
    // WALUTY and PLANKONT take their request from globals, so the three parameters are dropped.
    rt::procedures::add(QStringLiteral("WALUTY"), [](const QString &, const QString &, const QString &) { WALUTY(); });
    rt::procedures::add(QStringLiteral("PLANKONT"), [](const QString &, const QString &, const QString &) { PLANKONT(); });
    rt::procedures::add(QStringLiteral("URZEDY"), [](const QString &a, const QString &b, const QString &c) { URZEDY(a, b, c); });
}

} // namespace pickers
