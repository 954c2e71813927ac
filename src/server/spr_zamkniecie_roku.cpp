#include "kontrola_zamkniecia.h"
#include "procedures.h"
#include "server.h"

// SPR_ZAMKNIECIE_ROKU(company, year, closing-balance code, user number, mode):
// the checks (mode 1) and the approval (mode 0) of a fiscal year. Answers one
// row, the code in column 1. The tests, in the order a code wins:
//   1  the year is approved already (status 2);
//   9  the company's previous year (the latest that starts before this one)
//      is not approved;
//   6  the opening balance is not approved;
//   2  a month of the year is still open (`zamkniety_okres` short of the last month);
//   8  a document of the closing-balance period "BZ" not approved;
// then, mode 1 only: the accounts of the chart with the zero-balance control
// whose balance over the whole year ("BO" to "BZ") is not zero replace the
// user's "KONTROLA SALDA" rows; 7 when there are any, else 77 (the user's
// earlier rows are removed either way);
// mode 0: `status` := '2' and the documents of "BZ" without a journal number
// get the year's next numbers; the answer is 0.
// One transaction a call; the code must be day 28 of the year's last month,
// anything else (or an unknown year or mode) is a failure.

namespace server::Internal {
namespace {

using namespace zamkniecie;

const QString kProcedura = QStringLiteral("SPR_ZAMKNIECIE_ROKU");

std::optional<long> odmowa(const Rok &rok, db::Result &error)
{
    if (rok.zatwierdzony)
        return 1;
    const db::Result prev = db::executeNative(
        QStringLiteral("select trim(status) from LATA_OBROTOWE where id_firmy = ? and poczatek_roku < ? "
                       "order by poczatek_roku desc, id_lata_obrot desc limit 1"),
        {qlonglong(rok.firma), qlonglong(rok.poczatek)});
    if (!prev.ok) {
        error = prev;
        return std::nullopt;
    }
    if (!prev.rows.empty() && prev.rows.front().value(0).toString() != QLatin1String("2"))
        return 9;
    if (!rok.zamknieteBo)
        return 6;
    if (rok.zamknietyOkres < rok.kodOstatniegoMiesiaca())
        return 2;
    const std::optional<long> open = niezatwierdzone(rok, rok.kodBz(), error);
    if (!open)
        return std::nullopt;
    if (*open > 0)
        return 8;
    return 0;
}

} // namespace

db::Result SPR_ZAMKNIECIE_ROKU(const db::Params &args)
{
    const long mode = longArg(args, 4);
    if (mode != 0 && mode != 1)
        return db::Result::failure(QStringLiteral("%1: nieznany tryb %2.").arg(kProcedura).arg(mode));
    return wykonaj(kProcedura, args, [](const Argumenty &a, const Rok &rok, db::Result &error) -> std::optional<long> {
        if (a.okres != rok.kodBz()) {
            error = db::Result::failure(QStringLiteral("%1: %2 nie jest okresem bilansu zamknięcia roku obrotowego %3.")
                                            .arg(kProcedura, data(a.okres).toString(QStringLiteral("dd-MM-yyyy")))
                                            .arg(rok.id));
            return std::nullopt;
        }
        const std::optional<long> refused = odmowa(rok, error);
        if (!refused || *refused != 0)
            return refused;
        if (a.tryb == 1) {
            const std::optional<long> found = kontrolaZerowegoSalda(rok, rok.kodBo(), rok.kodBz(), a.uzytkownik, error);
            if (!found)
                return std::nullopt;
            return *found > 0 ? 7 : 77;
        }
        error = db::executeNative(QStringLiteral("update LATA_OBROTOWE set status = '2' where id_lata_obrot = ?"), {qlonglong(rok.id)});
        if (error.ok)
            error = numerujDziennik(rok, rok.kodBz());
        if (!error.ok)
            return std::nullopt;
        return 0;
    });
}

} // namespace server::Internal
