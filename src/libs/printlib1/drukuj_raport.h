#pragma once

#include <QString>

#include <functional>

namespace printlib1 {

/** The callers' side of every printout: the title into DANE_NAGLOWEK_WYDRUKU,
 *  the print options (PARAM_PRN_BRO), and only when they answer 1, `prepare`
 *  (the description lines into DANE_OPIS_PRN, the report's queue) and
 *  `report` with the title, on the calling thread. False when the user left
 *  the print options without printing. */
bool Drukuj_raport(const QString &title, const std::function<void()> &prepare,
                   const std::function<void(const QString &title)> &report);

/** A balance as the reports and lists show it: 14 places, a leading minus,
 *  a blank between thousands, a decimal comma and two decimals. Text that is
 *  no number is shown as it is. */
QString saldoText(const QString &decimal);

} // namespace printlib1
