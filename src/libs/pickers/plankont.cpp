#include "pickers.h"
#include "pickerwindow.h"

#include <libs/coredata/coredata.h>

namespace pickers {

namespace {
constexpr long kZnacznikiPlanuKont = 11;
} // namespace

void PLANKONT()
{
    PickerSpec s;
    s.procedure = QStringLiteral("PLANKONT");
    s.title = QStringLiteral("Plan kont");
    s.columns = {QStringLiteral("Konto"), QStringLiteral("Nazwa")};
    QString restriction;
    switch (DANE_STATUS_WYBORU.get()) {
    case 1: restriction = QStringLiteral(" and poziom_anal = 1"); break;
    case 2: restriction = QStringLiteral(" and poziom_anal > 1"); break;
    default: break;
    }
    s.statement = QStringLiteral("select nr_konta, nr_konta, nazwa_konta from WARTOSCI_KONT where id_firmy = ? and id_lata_obrot = ?")
                  + restriction + QStringLiteral(" order by nr_konta");
    s.params = {qlonglong(DANE_ID_FIRMY.get()), qlonglong(DANE_LATA_OBROTOWE.get())};
    chooseByFlag(s, DANE_NUMER_KONTA.get());
    // mode 20: the accounts are marked, and the marks read back by the caller
    if (DANE_STATUS_WYBORU.get() == 20) {
        s.marking = true;
        s.markBrowser = kZnacznikiPlanuKont;
    }
    if (s.choosing)
        s.answer = [](const QString &key) { DANE_NUMER_KONTA = key.left(60); };
    runPicker(std::move(s));
}

} // namespace pickers
