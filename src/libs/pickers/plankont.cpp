#include "pickers.h"
#include "pickerwindow.h"

#include <db/connection.h>
#include <libs/coredata/coredata.h>

namespace pickers {

namespace {
constexpr long kZnacznikiPlanuKont = 11;

// The accounts a document can post to: those without sub-accounts, whether
// synthetic or analytic. A sub-account's number is its parent's followed by
// "-" ("201-1" under "201"); a fresh chart has synthetic accounts only.
QString bezAnalityki()
{
    const db::Connection *c = db::Connection::current();
    const db::Dialect dialect = c ? c->dialect() : db::Dialect();
    return QStringLiteral(" and not exists (select 1 from WARTOSCI_KONT s where s.id_firmy = k.id_firmy and "
                          "s.id_lata_obrot = k.id_lata_obrot and s.nr_konta like ")
           + dialect.concat(QStringLiteral("k.nr_konta"), QStringLiteral("'-%'")) + QLatin1Char(')');
}
} // namespace

void PLANKONT()
{
    PickerSpec s;
    s.procedure = QStringLiteral("PLANKONT");
    s.title = QStringLiteral("Plan kont");
    s.columns = {QStringLiteral("Konto"), QStringLiteral("Nazwa")};
    QString restriction;
    switch (DANE_STATUS_WYBORU.get()) {
    case 1: restriction = QStringLiteral(" and k.poziom_anal = 1"); break;
    case 2: restriction = bezAnalityki(); break;
    default: break;
    }
    s.statement = QStringLiteral("select k.nr_konta, k.nr_konta, k.nazwa_konta from WARTOSCI_KONT k where k.id_firmy = ? and k.id_lata_obrot = ?")
                  + restriction + QStringLiteral(" order by k.nr_konta");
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
