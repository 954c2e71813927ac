/*
 * Fills the list of companies the current user may open and settles which one is current.
 * Wybierz_firme first finds out whether the user is an administrator, because that picks the
 * query, then sorts the rows, chooses a company and publishes the list. DANE_ID_UZYT must hold the
 * user before it runs, and a request left in Wybrana_firma is used once and then cleared.
 */
#include "main.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include <db/statement.h>

#include "runtime/cursor.h"
#include "runtime/ini.h"
#include "runtime/locale.h"
#include "runtime/text.h"

#include <algorithm>

namespace shell {
namespace {

// Each company straight into its row: hundreds of them, two columns each.
std::vector<FirmaRow> companiesOfUser(bool administrator)
{
    const db::Result r =
        administrator
            ? db::execute(QStringLiteral("select f.id_firmy, f.nazwa from FIRMA f with (NOLOCK) "
                                         "where f.id_firmy <> 0 AND f.zordi = 1 order by f.nazwa collate PL asc"))
            // one row per company, however many of its groups the user is in
            : db::execute(QStringLiteral("select distinct f.id_firmy, f.nazwa from FIRMA f with (NOLOCK) "
                                         "join GRUPA_UZYTKOWNIK g with (NOLOCK) on g.id_firmy = f.id_firmy "
                                         "where f.id_firmy <> 0 AND f.zordi = 1 AND upper(g.id_uzyt) = upper(?) "
                                         "order by f.nazwa collate PL asc"),
                          {DANE_ID_UZYT.get()});
    std::vector<FirmaRow> rows;
    // A failed query is shown and gives an empty list, which the caller handles just like a user
    // without companies.
    if (!r.ok) {
        MSG_OST(r.error);
        return rows;
    }
    rows.reserve(r.rows.size());
    for (const db::ResultRow &row : r.rows)
        rows.push_back({rt::withoutTrailingBlanks(coredata::cellText(row.value(1)).left(255)).left(50), long(row.value(0).toLongLong())});
    return rows;
}

// Needs at least one row, since front() is the fallback. With ids 7, 3, 9 a request for 3 gives 3,
// while a request for 5 gives 7 without looking at the remembered name.
long chosenCompany(const std::vector<FirmaRow> &rows)
{
    const long wanted = Wybrana_firma.get();
    if (wanted != 0) {
        for (const FirmaRow &r : rows)
            if (r.ID_FIRMY == wanted)
                return r.ID_FIRMY;
        return rows.front().ID_FIRMY;
    }
    const QString last = rt::ini::get(rt::joinPath(GGG::CUINSTANCE.get(), QStringLiteral("zodivar.ini")),
                                      QStringLiteral("uzytkownik"), QStringLiteral("firma"));
    if (last.isEmpty())
        return rows.front().ID_FIRMY;
    // Rows hold at most 50 characters of a name, so the remembered one is cut alike; a longer name
    // could not match otherwise.
    const QString name = last.left(50);
    for (const FirmaRow &r : rows)
        if (r.NAZWA_FIRMY == name)
            return r.ID_FIRMY;
    return rows.front().ID_FIRMY;
}

} // namespace

void Wybierz_firme()
{
    rt::WaitCursor czekaj;
    Lista_firm.clear();

    const QString administrators = FUNCVAY(
        QStringLiteral("select 1 from GRUPA_UZYTKOWNIK with (NOLOCK) where id_firmy = 0 AND id_grupy = 0 AND id_uzyt = ?"),
        {DANE_ID_UZYT.get()});
    DANE_ADMINISTRATOR = std::uint8_t(administrators.trimmed() == QLatin1String("1") ? 1 : 0);

    std::vector<FirmaRow> rows = companiesOfUser(DANE_ADMINISTRATOR.get() == 1);
    // the file's own order is the program's as a rule; a server's may differ
    const auto byName = [](const FirmaRow &a, const FirmaRow &b) { return rt::locale::less(a.NAZWA_FIRMY, b.NAZWA_FIRMY); };
    if (!std::is_sorted(rows.begin(), rows.end(), byName))
        std::stable_sort(rows.begin(), rows.end(), byName);

    // With no company the id becomes 0 and TRYB_AWARYJNY 1. The choice must be made before the
    // rows are moved away and Wybrana_firma is reset below.
    if (!rows.empty()) {
        TRYB_AWARYJNY = 0;
        DANE_ID_FIRMY = chosenCompany(rows);
    } else {
        TRYB_AWARYJNY = 1;
        DANE_ID_FIRMY = 0;
    }
    Lista_firm.set(std::move(rows));
    Wybrana_firma = 0;
}

} // namespace shell
