#include "numeracja.h"
#include "procedures.h"
#include "server.h"

// Popraw_Dokument(document id, user identifier): whether the document may be
// opened for correction: the text "1" while another user holds its lock
// (BLOKADY kind "NAG_DOK"), else "0".

namespace server::Internal {

db::Result Popraw_Dokument(const db::Params &args)
{
    const db::Result r = db::executeNative(
        QStringLiteral("select count(*) from BLOKADY where rodzaj = 'NAG_DOK' and id_rekordu = ? and id_uzytkownika <> ?"),
        {qlonglong(longArg(args, 0)), qlonglong(numerUzytkownika(textArg(args, 1)))});
    if (!r.ok)
        return r;
    db::Result out;
    out.rows.push_back({r.rows.front().value(0).toLongLong() > 0 ? QStringLiteral("1") : QStringLiteral("0")});
    return out;
}

} // namespace server::Internal
