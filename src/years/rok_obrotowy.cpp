/*
 * Reads rows of LATA_OBROTOWE into records and answers questions about them: whether a period is
 * closed, whether a later year exists, what the next year should look like. Row reads go through
 * one query helper, so the selected columns and their unpacking have a single definition. The
 * proposal for a new year starts from the company's latest year and falls back on the server's
 * calendar. The choice of a chart-of-accounts template is pure logic and touches no database.
 */
#include "years.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "runtime/text.h"

// The fiscal-year record as every window reads it, and the rules on a year's
// dates and on the template of a year generated without a source year.

namespace years {
namespace {

// The order of the columns is a contract with rokZWiersza, which reads them by position from 1 to
// 10. The trailing blank lets a where clause be appended directly.
const QString kRokKolumny = QStringLiteral(
    "select id_lata_obrot, rok_obrotowy, id_firmy, poczatek_roku, koniec_roku, data_zamkniecia, status, "
    "zamkniety_okres, zamkniete_bo, odciety from LATA_OBROTOWE ");

coredata::LataObrotoweRecord rokZWiersza(const coredata::VaxFkRecord &r)
{
    coredata::LataObrotoweRecord y;
    y.ID_LATA_OBROT = r.num(1).toLongLong();
    y.ROK_OBROTOWY = r.col(2).trimmed();
    y.ID_FIRMY = r.num(3).toLongLong();
    y.POCZATEK_ROKU = r.num(4).toLongLong();
    y.KONIEC_ROKU = r.num(5).toLongLong();
    y.DATA_ZAMKNIECIA = r.num(6).toLongLong();
    y.STATUS = r.col(7).trimmed();
    y.ZAMKNIETY_OKRES = r.num(8).toLongLong();
    y.ZAMKNIETE_BO = r.num(9).toLongLong();
    y.ODCIETY = std::uint8_t(r.num(10).toLongLong());
    return y;
}

// Takes only the first row, so a condition that matches several rows needs an order by to be
// definite. Without a row the result is false and year keeps its previous content.
bool pierwszyRok(const QString &where, const Params &params, coredata::LataObrotoweRecord &year)
{
    EXECVAX(kRokKolumny + where, params);
    if (!NEXT(VAX_FK))
        return false;
    year = rokZWiersza(VAX_FK);
    return true;
}

} // namespace

bool czytajRok(long id, coredata::LataObrotoweRecord &year)
{
    return pierwszyRok(QStringLiteral("where id_lata_obrot = ?"), {qlonglong(id)}, year);
}

bool okresZamkniety(const coredata::LataObrotoweRecord &year, long periodCode)
{
    const QDate d = coredata::fromDayNumber(periodCode);
    if (!d.isValid())
        return false;
    // The day of the month inside the code selects the test: day 1 asks for the opening-balance
    // flag, day 28 for status 2. Another day, such as 31 March, is closed once ZAMKNIETY_OKRES has
    // reached that day number.
    switch (d.day()) {
    case 1: return year.ZAMKNIETE_BO == 1;
    case 28: return year.STATUS.trimmed() == QLatin1String("2");
    default: return year.ZAMKNIETY_OKRES >= periodCode;
    }
}

bool zakresRokuPoprawny(long first, long last, long maxSpan)
{
    // The span is a difference, not a count of days: 1 January to 31 December of a common year
    // gives 364.
    return first > 0 && first < last && last - first <= maxSpan;
}

bool maPozniejszyRok(const coredata::LataObrotoweRecord &year)
{
    EXECSQL(QStringLiteral("select count(*) from LATA_OBROTOWE where id_firmy = ? and poczatek_roku > ?"),
            {qlonglong(year.ID_FIRMY), qlonglong(year.POCZATEK_ROKU)});
    // an answer that cannot be read protects the year as if a later one existed
    if (ERRORCODE() != 0 || !NEXT(ZAPYTANIESQL))
        return true;
    return ZAPYTANIESQL.KOL1.toLongLong() > 0;
}

bool ostatniRok(long company, coredata::LataObrotoweRecord &year)
{
    // The descending id settles ties between years that start on the same day.
    return pierwszyRok(QStringLiteral("where id_firmy = ? order by poczatek_roku desc, id_lata_obrot desc"),
                       {qlonglong(company)}, year);
}

int rokSerwera()
{
    return FUNCVAY(QStringLiteral("select isnull(datepart(year,getdate()),0)")).toInt();
}

PropozycjaRoku propozycjaNowegoRoku(long latestEnd, int serverYear)
{
    PropozycjaRoku p;
    if (latestEnd > 0) {
        const QDate end = coredata::fromDayNumber(latestEnd);
        // An end of 31 December 2023 plus 365 days is 30 December 2024, so the name is 2024 and
        // the year runs from 1 January to 31 December 2024. After an end of 30 June 2023 it runs
        // from 1 July 2023 to 31 December 2024.
        p.nazwa = QString::number(end.addDays(365).year());
        p.poczatek = latestEnd + 1;
        p.koniec = coredata::toDayNumber(QDate(end.addDays(364).year(), 12, 31));
        p.poczatekStaly = true;
    } else if (serverYear > 0) {
        p.nazwa = QString::number(serverYear);
        p.poczatek = coredata::toDayNumber(QDate(serverYear, 1, 1));
        p.koniec = coredata::toDayNumber(QDate(serverYear, 12, 31));
    }
    return p;
}

PropozycjaRoku propozycjaNowegoRoku(long company)
{
    coredata::LataObrotoweRecord latest;
    // The server is asked for its year only when the company has none yet.
    if (ostatniRok(company, latest))
        return propozycjaNowegoRoku(latest.KONIEC_ROKU, 0);
    return propozycjaNowegoRoku(0, rokSerwera());
}

Wzorzec wzorzecPlanuKont(bool budgetUnits, const QString &ownershipForm, long productionMark,
                         const QString &variant)
{
    const QString form = rt::withoutTrailingBlanks(ownershipForm.toLower());
    // The budget-unit forms come first and so win over the production mark. The form is compared
    // in lower case without trailing blanks, while the variant must match exactly.
    if (budgetUnits && form == QStringLiteral("jednostka budżetowa"))
        return {QStringLiteral("-10"), 1};
    if (budgetUnits && form == QStringLiteral("jednostka samorządu teryt."))
        return {QStringLiteral("-11"), 1};
    if (productionMark == 1) {
        if (variant == kTylkoZespol4)
            return {QStringLiteral("-1"), 1};
        if (variant == kTylkoZespol5)
            return {QStringLiteral("-2"), 0};
        return {QStringLiteral("-3"), 0};
    }
    if (productionMark == 0) {
        if (variant == kTylkoZespol4)
            return {QStringLiteral("-4"), 0};
        if (variant == kTylkoZespol5)
            return {QStringLiteral("-5"), 0};
        return {QStringLiteral("-6"), 0};
    }
    return {};
}

} // namespace years
