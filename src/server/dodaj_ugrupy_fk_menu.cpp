#include "procedures.h"
#include "server.h"

// DODAJ_UGRUPY_FK_MENU(company, group, menu id): grants the group of the
// company one menu row. The group must exist; a grant it holds already stays
// as it is, so that a repeated call changes nothing. Answers code 0.

namespace server::Internal {

db::Result DODAJ_UGRUPY_FK_MENU(const db::Params &args)
{
    const long company = longArg(args, 0);
    const long group = longArg(args, 1);
    const QString menu = textArg(args, 2).trimmed();
    if (menu.isEmpty())
        return db::Result::failure(QStringLiteral("DODAJ_UGRUPY_FK_MENU: brak identyfikatora funkcji menu."));
    const db::Result exists = db::executeNative(QStringLiteral("select 1 from GRUPA where id_firmy = ? and id_grupy = ?"),
                                                {qlonglong(company), qlonglong(group)});
    if (!exists.ok)
        return exists;
    if (exists.rows.empty())
        return db::Result::failure(QStringLiteral("DODAJ_UGRUPY_FK_MENU: grupa %1 firmy %2 nie istnieje.").arg(group).arg(company));
    const db::Result r = db::executeNative(
        QStringLiteral("insert into GRUPA_MENU (id_firmy, id_grupy, id_menu) select ?, ?, ? "
                       "where not exists (select 1 from GRUPA_MENU where id_firmy = ? and id_grupy = ? and id_menu = ?)"),
        {qlonglong(company), qlonglong(group), menu, qlonglong(company), qlonglong(group), menu});
    return r.ok ? code(0) : r;
}

} // namespace server::Internal
