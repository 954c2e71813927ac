#pragma once

// The settlement checks of FK_Rozrachunki and their repairs, each as one
// operation the window runs on its own thread while it shows its busy text:
// the two server checks (against the document positions and against the
// opening balance), the four consistency queries, the repair of the marked
// positions, the balance update, the deletion of orphaned entries, the
// insertion of missing mirror entries and the deletion of items not linked to
// a document position. The window asks the questions and shows the outcome;
// the operations read the working context (company, year, user).

#include "listy_bledow.h"

#include <QString>

#include <vector>

namespace checks::rozrachunki {

/** The values of `RODZAJ_OPERACJI`. */
enum Operacja : int {
    kPozycje = 0,          // settlements against the document positions (server)
    kAktualizacja = 1,     // balance update (server)
    kRk = 13,              // entries paired with RK items against primary ones
    kNiepowiazane = 14,    // entries without their items, whole database
    kSalda = 15,           // stored balance against the entries
    kSumy = 16,            // entries exceeding the amount
    kBilansOtwarcia = 30,  // settlements against the opening balance (server)
};

/** Check 30 is offered only while the company has no fiscal year that begins
 *  before the working one. */
bool bilansOtwarciaDostepny();

/** Check 0 or 30: the server's findings into BLEDNE_DOKUMENTY, every row
 *  marked. Returns the number of rows. */
long sprawdzPozycje(ListyBledow &listy, int operacja);
/** Checks 13, 14, 15 and 16 into BLEDNE_ZAPISY (15 and 16 in symbol order).
 *  Returns the number of rows. */
long sprawdzZapytaniem(ListyBledow &listy, int operacja);

/** The information shown when a check finds nothing. */
QString brakWynikow(int operacja);
/** "Liczba znalezionych rekordów: n". */
QString liczbaRekordow(long n);

/** What a repair came to. `blad` holds the server's text after a failure. */
struct Wynik {
    enum Stan { Wykonana, Nieudana, NicNieZaznaczono, ZnacznikiNieUsuniete } stan = Wykonana;
    QString blad;
};

/** The marks go back to the server and FK_ROZRACHUNKI_NPR repairs the marked
 *  positions. The old marks that cannot be deleted stop the repair. */
Wynik naprawZaznaczone(ListyBledow &listy);
/** FK_ROZRACHUNKI_AS for the company. */
Wynik aktualizujSalda();
/** The entries whose item or paired item does not exist, in every company. */
Wynik usunOsieroconeRozliczenia();
/** The mirror entry of every entry of the company's year that lacks one. */
Wynik wstawLustrzane();
/** The company's items not linked to a document position, in every year. */
Wynik usunNiepowiazaneRozrachunki();

// --- the conversion of every company's settlements ---------------------------------------

/** One company under conversion: `F:NAZWA`, `F:ID`, `F:ID_ROK`. */
struct FirmaKonwersji {
    QString nazwa;
    long id = 0;
    long idRok = 0;
};

/** The check of positions for a company's chosen year: every finding read,
 *  without the block question, marked. */
long sprawdzPozycjeKonwersji(ListyBledow &listy, long firma, long rok);
/** The marks back and FK_ROZRACHUNKI_NPR for the company's year; `naprawione`
 *  is false when the server answered that some item stayed as it was. */
Wynik naprawPozycjeKonwersji(ListyBledow &listy, long firma, long rok, bool &naprawione);
/** The company's items linked to no document position, every year. */
Wynik usunNiepowiazaneRozrachunki(long firma);
/** The entries of the company's year that lack their mirror entry
 *  (BLEDNE_ZAPISY, the block question every 500 rows). */
long sprawdzLustrzane(ListyBledow &listy, long firma, long rok);
/** The mirror entries of the company's year. */
Wynik wstawLustrzane(long firma, long rok);
/** The steps over the whole database after the last company: every item
 *  recomputed, one entry of each mirror pair kept, corrections marked and
 *  their entries signed, each company left with the items of its chosen year.
 *  One transaction: a failure changes nothing. */
Wynik krokiKoncowe(const std::vector<FirmaKonwersji> &firmy);
/** Every company's items whose balance disagrees with their entries, the
 *  company's name in BZ:POLE11, sorted by company and symbol. */
long sprawdzSaldaKonwersji(ListyBledow &listy, const std::vector<FirmaKonwersji> &firmy);

} // namespace checks::rozrachunki
