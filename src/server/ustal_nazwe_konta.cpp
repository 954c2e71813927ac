#include "procedures.h"
#include "server.h"

// USTAL_NAZWE_KONTA(company, year, account): one row (0, account, name) with
// the account's name in the year's chart of accounts in its third column; an
// account the chart does not have gets an empty name, never a failure.

namespace server::Internal {

db::Result USTAL_NAZWE_KONTA(const db::Params &args)
{
    const QString number = textArg(args, 2).trimmed();
    const db::Result found = db::executeNative(
        QStringLiteral("select nazwa_konta from WARTOSCI_KONT where id_firmy = ? and id_lata_obrot = ? and nr_konta = ?"),
        {qlonglong(longArg(args, 0)), qlonglong(longArg(args, 1)), number});
    if (!found.ok)
        return found;
    db::Result r;
    r.rows.push_back({QVariant(0), QVariant(number), QVariant(found.rows.empty() ? QString() : found.rows.front().value(0).toString())});
    return r;
}

} // namespace server::Internal
