#include "procedures.h"
#include "server.h"

// SZUKAJ_KONTA(company, year, account, mode): one row whose first column is 0
// when the number is an account of the year's chart of accounts exactly as
// written (blanks around it do not count), 1 when it needs correcting: no such
// account, or an empty number. The mode is the caller's and not read.

namespace server::Internal {

db::Result SZUKAJ_KONTA(const db::Params &args)
{
    const QString number = textArg(args, 2).trimmed();
    int code = 1;
    if (!number.isEmpty()) {
        const db::Result found = db::executeNative(
            QStringLiteral("select count(*) from WARTOSCI_KONT where id_firmy = ? and id_lata_obrot = ? and nr_konta = ?"),
            {qlonglong(longArg(args, 0)), qlonglong(longArg(args, 1)), number});
        if (!found.ok)
            return found;
        code = !found.rows.empty() && found.rows.front().value(0).toLongLong() > 0 ? 0 : 1;
    }
    db::Result r;
    r.rows.push_back({QVariant(code), QVariant(number)});
    return r;
}

} // namespace server::Internal
