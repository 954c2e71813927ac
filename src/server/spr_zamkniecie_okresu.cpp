#include "kontrola_zamkniecia.h"
#include "procedures.h"
#include "server.h"

// SPR_ZAMKNIECIE_OKRESU(company, year, period code, user number, mode): the
// checks and the closing of one period of a fiscal year, the opening balance
// ("BO", day 1 of the first month) included. Answers one row, the code in
// column 1.
//
// Modes: 2 checks before closing a month (VAT control included), 3 checks
// with the zero-balance control, 1 and 0 close the period (1 from the period
// closing, 0 from the opening-balance approval; both close whatever period
// they are given). The tests, in the order a code wins:
//  11  the period is the closing balance "BZ": only the year's approval closes it;
//   2  the period is "BO" and the opening balance is approved (or the year is);
//   1  a month that is closed already (the year approved closes every month);
//   3  a month whose previous month is still open (the first month has none:
//      the opening balance may be approved after the months);
//   4  a document of the period not approved (status other than 2);
//   5  the period's document lines do not post, account by account and side
//      by side, what the period's turnovers hold;
//   6  the period's debit turnovers differ from its credit turnovers (5 and 6
//      are left to modes 2 and 1 for a month: its mode 3 follows mode 2 at once);
// then, mode 2 only:
//  78  company option 190 (VAT control) is not "tak", or option 195 or 196
//      (input and output VAT accounts) is empty;
//  77  otherwise. The VAT registers are the VAT library's and this database
//      keeps none, so the comparison behind 7 finds nothing to compare here;
// mode 3 only: the accounts of the chart with the zero-balance control whose
// balance from "BO" to the end of the period (for "BO": the opening balance
// alone) is not zero replace the user's "KONTROLA SALDA" rows, and the answer
// is 8 when there are any, else 88 (the user's earlier rows are removed
// either way, so they never outlive the check that wrote them);
// modes 1 and 0: a month's code goes into `zamkniety_okres`, "BO" sets
// `zamkniete_bo` = 1, and the period's documents without a journal number get
// the year's next numbers; the answer is 0.
// Each call is one transaction: a failure leaves the year and the rows as
// they were. A period outside the year, an unknown year or mode is a failure.

namespace server::Internal {
namespace {

using namespace zamkniecie;

const QString kProcedura = QStringLiteral("SPR_ZAMKNIECIE_OKRESU");

/** 78 when the company's VAT control is off or its two VAT accounts are not
 *  named, else 77. */
std::optional<long> kontrolaVat(const Rok &rok, db::Result &error)
{
    const db::Result r = db::executeNative(
        QStringLiteral("select id_opcje, trim(nazwa_wartosci) from OPCJE_SYSTEMOWE where id_firmy = ? and id_lata_obrot = ? "
                       "and id_opcje in (190, 195, 196)"),
        {qlonglong(rok.firma), qlonglong(rok.id)});
    if (!r.ok) {
        error = r;
        return std::nullopt;
    }
    bool kontrola = false, naliczony = false, nalezny = false;
    for (const db::ResultRow &row : r.rows) {
        const long id = long(row.value(0).toLongLong());
        const QString v = row.value(1).toString();
        if (id == 190)
            kontrola = v.compare(QLatin1String("tak"), Qt::CaseInsensitive) == 0;
        else if (id == 195)
            naliczony = !v.isEmpty();
        else if (id == 196)
            nalezny = !v.isEmpty();
    }
    return kontrola && naliczony && nalezny ? 77 : 78;
}

/** The refusal codes every mode shares; 0 when none applies. `zapisy`:
 *  whether the lines are compared with the turnovers (5 and 6). */
std::optional<long> odmowa(const Rok &rok, long period, bool zapisy, db::Result &error)
{
    const QDate d = data(period);
    const bool bo = period == rok.kodBo();
    if (period == rok.kodBz())
        return 11;
    if (bo) {
        if (rok.zamknieteBo || rok.zatwierdzony)
            return 2;
    } else {
        if (!rok.maMiesiac(period)) {
            error = db::Result::failure(QStringLiteral("%1: okres %2 nie należy do roku obrotowego %3.")
                                            .arg(kProcedura, d.toString(QStringLiteral("dd-MM-yyyy")))
                                            .arg(rok.id));
            return std::nullopt;
        }
        if (rok.zatwierdzony || rok.zamknietyOkres >= period)
            return 1;
        const QDate prev = d.addMonths(-1);
        const long prevCode = dzien(QDate(prev.year(), prev.month(), 2));
        if (rok.maMiesiac(prevCode) && rok.zamknietyOkres < prevCode)
            return 3;
    }
    const std::optional<long> open = niezatwierdzone(rok, period, error);
    if (!open)
        return std::nullopt;
    if (*open > 0)
        return 4;
    if (!zapisy)
        return 0;
    const std::optional<bool> zgodne = zapisyZgodneZObrotami(rok, period, error);
    if (!zgodne)
        return std::nullopt;
    if (!*zgodne)
        return 5;
    const std::optional<bool> bilans = obrotyBilansujaSie(rok, period, error);
    if (!bilans)
        return std::nullopt;
    if (!*bilans)
        return 6;
    return 0;
}

db::Result zamknij(const Rok &rok, long period)
{
    db::Result r = period == rok.kodBo()
        ? db::executeNative(QStringLiteral("update LATA_OBROTOWE set zamkniete_bo = 1 where id_lata_obrot = ?"), {qlonglong(rok.id)})
        : db::executeNative(QStringLiteral("update LATA_OBROTOWE set zamkniety_okres = ? where id_lata_obrot = ?"),
                            {qlonglong(period), qlonglong(rok.id)});
    if (r.ok)
        r = numerujDziennik(rok, period);
    return r;
}

} // namespace

db::Result SPR_ZAMKNIECIE_OKRESU(const db::Params &args)
{
    const long mode = longArg(args, 4);
    if (mode < 0 || mode > 3)
        return db::Result::failure(QStringLiteral("%1: nieznany tryb %2.").arg(kProcedura).arg(mode));
    return wykonaj(kProcedura, args, [](const Argumenty &a, const Rok &rok, db::Result &error) -> std::optional<long> {
        // a month's zero-balance check comes right after its checks, which
        // compared every line; the closing compares them again (or takes
        // the checks' answer while the file is as they read it)
        const bool zapisy = a.tryb != 3 || a.okres == rok.kodBo();
        const std::optional<long> refused = odmowa(rok, a.okres, zapisy, error);
        if (!refused || *refused != 0)
            return refused;
        if (a.tryb == 2)
            return kontrolaVat(rok, error);
        if (a.tryb == 3) {
            const std::optional<long> found = kontrolaZerowegoSalda(rok, rok.kodBo(), a.okres, a.uzytkownik, error);
            if (!found)
                return std::nullopt;
            return *found > 0 ? 8 : 88;
        }
        error = zamknij(rok, a.okres);
        if (!error.ok)
            return std::nullopt;
        return 0;
    });
}

} // namespace server::Internal
