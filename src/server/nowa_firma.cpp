#include "procedures.h"
#include "server.h"

// NOWA_FIRMA(company, template company, flag): prepares a company that was
// just created or connected. The company must exist. It becomes active, and
// a company without a contractor number pool gets the full pool 1 to
// 99999999. With the flag 1 and a template company (0 the system row; -1
// none) the template's pool bounds are taken instead. Answers code 0.

namespace server::Internal {

db::Result NOWA_FIRMA(const db::Params &args)
{
    const long company = longArg(args, 0);
    const long templ = longArg(args, 1);
    const long flag = longArg(args, 2);
    const db::Result exists = db::executeNative(QStringLiteral("select 1 from FIRMA where id_firmy = ?"), {qlonglong(company)});
    if (!exists.ok)
        return exists;
    if (exists.rows.empty() || company == 0)
        return db::Result::failure(QStringLiteral("NOWA_FIRMA: firma %1 nie istnieje.").arg(company));

    qlonglong from = 1, to = 99999999;
    if (flag == 1 && templ >= 0) {
        const db::Result t = db::executeNative(
            QStringLiteral("select nr_fk_pula_od, nr_fk_pula_do from FIRMA where id_firmy = ? and nr_fk_pula_do > 0"),
            {qlonglong(templ)});
        if (!t.ok)
            return t;
        if (!t.rows.empty()) {
            from = t.rows.front().value(0).toLongLong();
            to = t.rows.front().value(1).toLongLong();
        }
    }
    db::Result r = db::executeNative(QStringLiteral("update FIRMA set aktywna = 1 where id_firmy = ?"), {qlonglong(company)});
    if (r.ok)
        r = db::executeNative(QStringLiteral("update FIRMA set nr_fk_pula_od = ?, nr_fk_pula_do = ? where id_firmy = ? and nr_fk_pula_do = 0"),
                              {from, to, qlonglong(company)});
    return r.ok ? code(0) : r;
}

} // namespace server::Internal
