#include "main.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

namespace shell {

std::vector<OkresRow> periodsOf(long firstDay, long lastDay)
{
    const QDate first = coredata::fromDayNumber(firstDay);
    const QDate last = coredata::fromDayNumber(lastDay);
    std::vector<OkresRow> rows;
    if (!first.isValid() || !last.isValid())
        return rows;
    const bool twoYears = first.year() != last.year();
    int m = first.month();
    QDate d(first.year(), m, 2);
    while (rows.size() < 25) {
        if (d.year() > last.year() || (d.year() == last.year() && m > last.month()))
            break;
        QString name = NAZWA_MIESIACA(m);
        if (twoYears)
            name = QString::number(d.year()) + QStringLiteral("  ") + name;
        rows.push_back({name.left(50), coredata::toDayNumber(d)});
        d = m == 12 ? QDate(d.year() + 1, 1, 2) : QDate(d.year(), m + 1, 2);
        m = d.month();
    }
    rows.push_back({QStringLiteral("BZ"), coredata::toDayNumber(QDate(last.year(), last.month(), 28))});
    return rows;
}

void Buduj_okresy()
{
    DOZWOLONE_OKRESY_KOL.set(periodsOf(DANE_POCZATEK_ROKU.get(), DANE_KONIEC_ROKU.get()));
}

} // namespace shell
