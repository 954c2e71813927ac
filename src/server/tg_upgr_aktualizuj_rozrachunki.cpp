#include "procedures.h"
#include "salda_rozrachunkow.h"
#include "server.h"

// TG_UPGR_AKTUALIZUJ_ROZRACHUNKI: the recomputation of every settlement item
// of the database (every company and year) that the settlement conversion
// asks for once, in the caller's transaction, from the entries as stored
// (both halves of every pair, before one of them is removed). On a server the program creates
// this procedure, calls it and drops it; here it stands in the registry and
// nothing is created. Answers code 0.

namespace server::Internal {

db::Result TG_UPGR_AKTUALIZUJ_ROZRACHUNKI(const db::Params &)
{
    const db::Result r = przeliczSalda(QStringLiteral("1 = 1"), {}, Rozliczenia::Zapisane);
    return r.ok ? code(0) : r;
}

} // namespace server::Internal
