/*
 * Asks the print options before a printout and runs the caller's steps only on a yes, and formats
 * decimal text as the balance picture of the reports.
 */
#include "drukuj_raport.h"
#include "printlib1.h"

#include <libs/coredata/coredata.h>

#include <db/decimal.h>

namespace printlib1 {

bool Drukuj_raport(const QString &title, const std::function<void()> &prepare,
                   const std::function<void(const QString &title)> &report)
{
    DANE_NAGLOWEK_WYDRUKU = title.left(150);
    if (PARAM_PRN_BRO(2) != 1)
        return false;
    if (prepare)
        prepare();
    report(DANE_NAGLOWEK_WYDRUKU.get());
    return true;
}

QString saldoText(const QString &decimal)
{
    const QString t = decimal.trimmed();
    if (t.isEmpty())
        return QString();
    bool ok = false;
    const db::Decimal d = db::Decimal::fromString(t, &ok);
    if (!ok)
        return decimal;
    qint64 units = d.units();
    const bool negative = units < 0;
    if (negative)
        units = -units;
    // The units are hundredths, made positive first so that neither / nor % yields a minus:
    // -123456789 gives "1234567", then "1 234 567", then "-1 234 567,89", padded by one blank to
    // 14.
    QString whole = QString::number(units / 100);
    for (int i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(' '));
    const QString text = (negative ? QStringLiteral("-") : QString()) + whole + QLatin1Char(',')
                         + QStringLiteral("%1").arg(units % 100, 2, 10, QLatin1Char('0'));
    return text.rightJustified(14);
}

} // namespace printlib1
