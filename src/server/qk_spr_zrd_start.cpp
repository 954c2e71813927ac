#include "procedures.h"
#include "server.h"

// QK_SPR_ZRD_START(company): one row whose first column is 0 when the shared
// database already holds a data source of KV-Kesa for the company, 1 when it
// holds none. Here the company's own flag that it works with KV-Kesa (FIRMA.kesa)
// stands for that data source: the exchange library that defines sources is
// another program's. An unknown company has none.

namespace server::Internal {

db::Result QK_SPR_ZRD_START(const db::Params &args)
{
    const db::Result r = db::executeNative(QStringLiteral("select kesa from FIRMA where id_firmy = ?"),
                                           {qlonglong(longArg(args, 0))});
    if (!r.ok)
        return r;
    const bool found = !r.rows.empty() && r.rows.front().value(0).toLongLong() == 1;
    return code(found ? 0 : 1);
}

} // namespace server::Internal
