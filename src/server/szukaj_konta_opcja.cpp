#include "procedures.h"
#include "server.h"

// SZUKAJ_KONTA_OPCJA(company, year, account, mode): whether a number may stand
// in an option's account set. An option's set names accounts or whole
// branches of the chart, so a number is accepted (first column 0) when it is
// an account of the year's chart or the start of one of its sub-accounts
// ("201" for "201-1"); otherwise 1. The mode is the caller's and not read.

namespace server::Internal {

db::Result SZUKAJ_KONTA_OPCJA(const db::Params &args)
{
    const QString number = textArg(args, 2).trimmed();
    int code = 1;
    if (!number.isEmpty()) {
        const db::Result found = db::executeNative(
            QStringLiteral("select nr_konta from WARTOSCI_KONT where id_firmy = ? and id_lata_obrot = ? and "
                           "(nr_konta = ? or substr(nr_konta, 1, ?) = ?)"),
            {qlonglong(longArg(args, 0)), qlonglong(longArg(args, 1)), number, qlonglong(number.size() + 1),
             number + QLatin1Char('-')});
        if (!found.ok)
            return found;
        code = found.rows.empty() ? 1 : 0;
    }
    db::Result r;
    r.rows.push_back({QVariant(code), QVariant(number)});
    return r;
}

} // namespace server::Internal
