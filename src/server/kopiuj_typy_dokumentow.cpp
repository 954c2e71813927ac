#include "procedures.h"
#include "plan_kont_wzorzec.h"
#include "server.h"

// KOPIUJ_TYPY_DOKUMENTOW(company, template company): gives the company the
// document types of the template company that it does not have yet (by
// symbol). The system row 0 without document types of its own stands for the
// standard set. Template -1 copies nothing. Answers the number of types added.

namespace server::Internal {

db::Result KOPIUJ_TYPY_DOKUMENTOW(const db::Params &args)
{
    const long company = longArg(args, 0);
    const long templ = longArg(args, 1);
    const db::Result exists = db::executeNative(QStringLiteral("select 1 from FIRMA where id_firmy = ?"), {qlonglong(company)});
    if (!exists.ok)
        return exists;
    if (exists.rows.empty() || company == 0)
        return db::Result::failure(QStringLiteral("KOPIUJ_TYPY_DOKUMENTOW: firma %1 nie istnieje.").arg(company));
    if (templ < 0 || templ == company)
        return code(0);

    const db::Result source = db::executeNative(
        QStringLiteral("select sym_typ_dok_uz, naz_typ_dok_uz from TYP_DOK where id_firmy = ? order by id_typ_dok"),
        {qlonglong(templ)});
    if (!source.ok)
        return source;
    std::vector<KontoWzorca> types;
    for (const auto &row : source.rows)
        types.push_back({row.value(0).toString(), row.value(1).toString()});
    if (types.empty() && templ == 0)
        types = typyDokumentowWzorca();

    long added = 0;
    for (const auto &t : types) {
        const db::Result r = db::executeNative(
            QStringLiteral("insert into TYP_DOK (id_firmy, sym_typ_dok_uz, naz_typ_dok_uz) select ?, ?, ? "
                           "where not exists (select 1 from TYP_DOK where id_firmy = ? and sym_typ_dok_uz = ?)"),
            {qlonglong(company), t.numer, t.nazwa, qlonglong(company), t.numer});
        if (!r.ok)
            return r;
        added += r.affected > 0 ? r.affected : 0;
    }
    return code(added);
}

} // namespace server::Internal
