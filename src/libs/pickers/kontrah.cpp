/*
 * Lists the current company's contractors by name through the shared picker window and, when asked
 * for a choice, writes the chosen id to a global.
 */
#include "pickers.h"
#include "pickerwindow.h"

#include <libs/coredata/coredata.h>

namespace pickers {

void KONTRAH(const QString &text, const QString &mode, const QString &value)
{
    PickerSpec s;
    s.procedure = QStringLiteral("KONTRAH");
    s.title = QStringLiteral("Kontrahenci");
    s.columns = {QStringLiteral("Kod"), QStringLiteral("Nazwa")};
    s.statement = QStringLiteral("select id_kontrahenta, kod_kontrahenta, nazwa from KONTRAHENT where id_firmy = ? order by nazwa collate PL");
    s.params = {qlonglong(DANE_ID_FIRMY.get())};
    const long given = chooseByMode(s, text, mode, value);
    if (s.choosing) {
        s.answer = [](const QString &key) { DANE_ID_KARTOTEKI = key.toLong(); };
        // Leaving without a choice writes back the id passed in, or 0 if value was no number.
        s.cancelled = [given] { DANE_ID_KARTOTEKI = given; };
    }
    runPicker(std::move(s));
}

} // namespace pickers
