#pragma once

// The activity log as its browse and its report read it: the log rows joined
// with their user, fiscal year and company, the columns a filter may test,
// the fixed rule that hides the module HID, the key orders, and the reading of
// one page at a time.

#include <libs/commonfuncs/filtr.h>

#include <QString>

#include <functional>
#include <vector>

namespace admin::log {

/** Browse id of the activity log in the tree and column-layout functions. */
constexpr long kIdPrzegladarki = 35;

/** The columns of the browse's list that a filter may name. */
const filtr::ColumnSet &kolumny();

/** "UFL:MODUL_OPERACJI <> 'HID'": rows of the module HID are never shown. */
filtr::Filter bezUkrytych();

enum class Porzadek {
    DataRosnaco,        // KEY_DATA_CZAS_ID
    DataMalejaco,       // KEY_DATA_CZAS_D_ID
    TekstRosnaco,       // KEY_SZCZEGOLYOPERACJI_ID
    TekstMalejaco,      // KEY_SZCZEGOLYOPERACJI_D_ID
};

/** One log row with its look-ups, as the list and the report show it. */
struct Wiersz {
    long idLog = 0;
    QString dataczas;         // "yyyy-MM-dd HH:mm:ss"
    QString szczegoly;
    long idUzytkownika = 0;
    long idFirmy = 0;
    long idRoku = 0;
    QString zrodlo;
    QString modul;            // codes
    QString rodzaj;
    QString identyfikator;    // of the joined rows; empty when missing
    QString nazwisko;
    QString rokObrotowy;
    QString nazwaFirmy;

    /** Company and year names are empty for the company id 0 and the year id 0. */
    QString firmaTekst() const { return idFirmy == 0 ? QString() : nazwaFirmy; }
    QString rokTekst() const { return idRoku == 0 ? QString() : rokObrotowy; }
    QString data() const;     // dd-mm-yyyy
    QString godzina() const;  // HH:mm:ss
    QString dataIGodzina() const;   // the two with a blank between, in one text
    /** The same written over `tekst`, in the room it has (a report's rows). */
    void dataIGodzina(QString &tekst) const;
};

/** Where a page continues: after the last row of the page before. */
struct Pozycja {
    bool poczatek = true;
    QString klucz;            // DATACZAS or SZCZEGOLY_OPERACJI of that row
    long idLog = 0;
};

struct Strona {
    bool ok = true;
    QString blad;
    std::vector<Wiersz> wiersze;
    bool wiecej = false;      // rows follow this page
};

/** Up to `ile` rows of the filter in the order, from `od` on. */
Strona czytajStrone(const filtr::Filter &filter, Porzadek porzadek, const Pozycja &od, int ile);
/** The position right after a row, for the next page. */
Pozycja po(const Wiersz &w, Porzadek porzadek);

/** Every row of the filter in the order, for the report: by `dataczas`,
 *  rows of one moment by their number, the other way round for the newest
 *  first. Rows arrive one by one through `wiersz`. */
bool czytajWszystkie(const filtr::Filter &filter, bool rosnaco, const std::function<void(const Wiersz &)> &wiersz,
                     QString &blad);
/** The number of rows of the filter; -1 when it cannot be counted. */
long policz(const filtr::Filter &filter, QString &blad);

/** The quick filter's last settings are forgotten (as at the program's start). */
void zapomnijOstatniFiltr();

} // namespace admin::log
