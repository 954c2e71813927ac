#pragma once

// The change log of company parameters as its browse and its report read it:
// the log rows of every company and year joined with their company, year,
// user and option (a row whose company, year, user or option is gone is read
// all the same, with the name empty), the columns a filter may test, and the
// two orders by the day of the change.

#include <libs/commonfuncs/filtr.h>

#include <QString>

#include <functional>

namespace years::opcjelog {

/** Browse id of the parameter change log in the filter-tree functions. */
constexpr long kIdPrzegladarki = 33;

/** The columns a filter of the browse (and so of its report) may name. */
const filtr::ColumnSet &kolumny();

struct Wiersz {
    long idLog = 0;
    long idOpcje = 0;
    long idFirmy = 0;
    long idRoku = 0;
    long idUzytkownika = 0;
    long dataZmiany = 0;      // day number
    QString zmianaZ;
    QString zmianaNa;
    QString firma;            // names of the joined rows; empty when missing
    QString rok;
    QString identyfikator;
    QString nazwisko;
    QString opcja;
};

/** Every row of the filter: by the day of the change and then the row's
 *  number, both ascending or both descending; `tylkoData` orders by the day
 *  alone, ascending. False with the server's (or the filter's) text. */
bool czytaj(const filtr::Filter &filter, bool rosnaco, bool tylkoData, const std::function<void(const Wiersz &)> &wiersz,
            QString &blad);
/** The number of rows of the filter; -1 when it cannot be counted. */
long policz(const filtr::Filter &filter, QString &blad);

} // namespace years::opcjelog
