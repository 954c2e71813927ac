#include "procedures.h"
#include "server.h"

// USTAL_PRAWO_DOSTEPU_FUNKCJA(company, identifier, id_menu): one row, column
// 1 = 1 allowed, 0 refused. Allowed for members of the administrators' group
// (group 0 of company 0), and for a member of an active group of that
// company which holds the menu row in GRUPA_MENU. Identifiers compare without
// case (as on the server); menu ids exactly. An inactive group grants nothing.

namespace server::Internal {

db::Result USTAL_PRAWO_DOSTEPU_FUNKCJA(const db::Params &args)
{
    const long company = longArg(args, 0);
    const QString user = textArg(args, 1);
    const QString menu = textArg(args, 2);
    const db::Result r = db::executeNative(
        QStringLiteral(
            "select case when exists (select 1 from GRUPA_UZYTKOWNIK where id_firmy = 0 and id_grupy = 0 and id_uzyt = ?) "
            "or exists (select 1 from GRUPA_UZYTKOWNIK gu "
            "  join GRUPA g on g.id_firmy = gu.id_firmy and g.id_grupy = gu.id_grupy and g.czy_aktywna = 1 "
            "  join GRUPA_MENU gm on gm.id_firmy = gu.id_firmy and gm.id_grupy = gu.id_grupy "
            "  where gu.id_firmy = ? and gu.id_uzyt = ? and gm.id_menu = ? collate binary) "
            "then 1 else 0 end"),
        {user, qlonglong(company), user, menu});
    return r;
}

} // namespace server::Internal
