/*
 * Turns a span of day numbers into the rows of a period list and turns a row's name back into its
 * code. A period code is itself a day number: day 2 stands for a plain month, day 1 for BO and day
 * 28 for BZ. Both directions build names the same way, so a change to the format in okresyRoku()
 * must be matched in okresZNazwy(). The last two functions look only at the month of a code.
 */
#include "years.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

namespace years {
namespace {
constexpr int kMaksMiesiecy = 25;
} // namespace

std::vector<coredata::OkresRow> okresyRoku(long first, long last)
{
    std::vector<coredata::OkresRow> rows;
    const QDate a = coredata::fromDayNumber(first);
    const QDate b = coredata::fromDayNumber(last);
    if (!a.isValid() || !b.isValid() || b < a)
        return rows;
    const bool twoYears = a.year() != b.year();
    // Day 2 exists in every month, and giving both ends the same day makes the loop compare whole
    // months: 15 March to 3 May yields March, April and May.
    QDate m(a.year(), a.month(), 2);
    const QDate lastMonth(b.year(), b.month(), 2);
    for (int n = 0; m <= lastMonth && n < kMaksMiesiecy; ++n, m = m.addMonths(1)) {
        QString name = NAZWA_MIESIACA(m.month(), 0);
        if (twoYears)
            name = QString::number(m.year()) + QStringLiteral("  ") + name;
        rows.push_back({name, coredata::toDayNumber(m)});
    }
    rows.push_back({QStringLiteral("BZ"), coredata::toDayNumber(QDate(b.year(), b.month(), 28))});
    return rows;
}

long okresZNazwy(const QString &name, long first, long last)
{
    const QDate a = coredata::fromDayNumber(first);
    const QDate b = coredata::fromDayNumber(last);
    if (!a.isValid() || !b.isValid())
        return 0;
    if (name == QLatin1String("BO"))
        return coredata::toDayNumber(QDate(a.year(), a.month(), 1));
    if (name == QLatin1String("BZ"))
        return coredata::toDayNumber(QDate(b.year(), b.month(), 28));
    auto month = [](const QString &text) {
        for (int m = 1; m <= 12; ++m)
            if (text == NAZWA_MIESIACA(m, 0))
                return m;
        return 0;
    };
    if (a.year() == b.year()) {
        const int m = month(name);
        return m ? coredata::toDayNumber(QDate(a.year(), m, 2)) : 0;
    }
    bool ok = false;
    // Undoes the two-year format: four digits of year, two spaces, then the month name from
    // position 6.
    const int year = name.left(4).toInt(&ok);
    const int m = month(name.mid(6));
    return ok && m ? coredata::toDayNumber(QDate(year, m, 2)) : 0;
}

bool dataWOkresie(long date, long periodCode)
{
    const QDate d = coredata::fromDayNumber(date);
    const QDate p = coredata::fromDayNumber(periodCode);
    return d.isValid() && p.isValid() && d.year() == p.year() && d.month() == p.month();
}

long koniecMiesiacaOkresu(long periodCode)
{
    const QDate p = coredata::fromDayNumber(periodCode);
    if (!p.isValid())
        return 0;
    // The first of the next month less one day: for February 2024, 1 March gives 29 February.
    return coredata::toDayNumber(QDate(p.year(), p.month(), 1).addMonths(1).addDays(-1));
}

} // namespace years
