#pragma once

#include <QString>
#include <QStringList>

namespace rt::locale {

/** The program's collation order: each Polish letter follows its base letter,
 *  upper case before lower case. */
QString collationOrder();
/** Compares in the program's collation: <0, 0, >0. */
int compare(const QString &a, const QString &b);
inline bool less(const QString &a, const QString &b) { return compare(a, b) < 0; }

/** Case functions that know the Polish pairs "ĄĆĘŁŃÓŚŹŻ,ąćęłńóśźż". */
QString upper(const QString &s);
QString lower(const QString &s);

/** "OK,&Tak,&Nie,&Wyjdź,&Powtórz,&Ignoruj,&Anuluj,&Pomoc" as a list. */
QStringList buttonCaptions();

/** The system's short date form (dd.MM.yyyy, as a Polish system shows it). */
QString shortDate(int year, int month, int day);

} // namespace rt::locale
