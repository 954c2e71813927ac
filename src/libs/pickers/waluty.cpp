/*
 * Lists currencies with the symbol as both row key and first shown column, and stores the chosen
 * symbol cut to three characters.
 */
#include "pickers.h"
#include "pickerwindow.h"

#include <libs/coredata/coredata.h>

namespace pickers {

void WALUTY()
{
    PickerSpec s;
    s.procedure = QStringLiteral("WALUTY");
    s.title = QStringLiteral("Waluty");
    s.columns = {QStringLiteral("Symbol"), QStringLiteral("Nazwa")};
    s.statement = QStringLiteral("select sym_waluty, sym_waluty, nazwa from WALUTY order by sym_waluty");
    // Must run before choosing is tested below, because it sets it.
    chooseByFlag(s, DANE_SYMBOL_WALUTY.get());
    if (s.choosing)
        s.answer = [](const QString &key) { DANE_SYMBOL_WALUTY = key.left(3); };
    runPicker(std::move(s));
}

} // namespace pickers
