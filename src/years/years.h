#pragma once

// Fiscal years, periods and the working settings: what the other subsystems
// call. Declarations only.

#include <libs/coredata/records.h>
#include <shell/shell.h>

#include <QString>

#include <cstdint>
#include <vector>

namespace years {

// --- periods -----------------------------------------------------------------
/** The selectable periods of a year from its first to its last day: every
 *  month (at most 25), prefixed by the calendar year and two blanks when the
 *  year spans two calendar years, each coded by day 2 of the month; then "BZ"
 *  coded by day 28 of the last month. */
std::vector<shell::OkresRow> okresyRoku(long first, long last);
/** A stored period name back to its code ("BO", "BZ", a month name, or
 *  "YYYY  month"); 0 for a name that is none of them. */
long okresZNazwy(const QString &name, long first, long last);
/** Whether a date lies in the month (and year) of a period code. */
bool dataWOkresie(long date, long periodCode);
/** The last day of the month of a period code. */
long koniecMiesiacaOkresu(long periodCode);

// --- the fiscal-year record ---------------------------------------------------
/** Reads a year by its id; false when there is none. */
bool czytajRok(long id, coredata::LataObrotoweRecord &year);
/** Whether a period of the year is closed: a month up to `zamkniety_okres`,
 *  "BO" by `zamkniete_bo`, "BZ" by the approved status. */
bool okresZamkniety(const coredata::LataObrotoweRecord &year, long periodCode);

/** The longest span of a year (last day minus first day) that the
 *  fiscal-year form accepts; the new-company wizard allows 562. */
constexpr long kMaksRozpietoscRoku = 732;
constexpr long kMaksRozpietoscPierwszegoRoku = 562;
bool zakresRokuPoprawny(long first, long last, long maxSpan = kMaksRozpietoscRoku);

/** Whether the company has a year that starts later than the given one; an
 *  answer that cannot be read counts as a later year. */
bool maPozniejszyRok(const coredata::LataObrotoweRecord &year);
/** The company's year with the latest start; false when it has none. */
bool ostatniRok(long company, coredata::LataObrotoweRecord &year);

/** The name and dates proposed for a company's next year. */
struct PropozycjaRoku {
    QString nazwa;
    long poczatek = 0;
    long koniec = 0;
    bool poczatekStaly = false;   // the first day follows the latest year
};
PropozycjaRoku propozycjaNowegoRoku(long company);
/** The proposal from the latest year's last day (0: none), or the server's year. */
PropozycjaRoku propozycjaNowegoRoku(long latestEnd, int serverYear);
/** The server's calendar year; 0 when it cannot be read. */
int rokSerwera();

/** The cost-accounting variants (company option 110). */
inline const QString kTylkoZespol4 = QStringLiteral("tylko zespół 4");
inline const QString kTylkoZespol5 = QStringLiteral("tylko zespół 5");
inline const QString kZespol4i5 = QStringLiteral("zespół 4 i 5");
inline constexpr long kOpcjaRachunekKosztow = 110;

/** The chart-of-accounts template of a company without a source year. */
struct Wzorzec {
    QString kod;                  // "-1" .. "-6", "-10", "-11"; empty: no generation
    int opcjeDomyslne = 0;        // GENERUJ_OPCJE_SYS of the wizard's call
};
Wzorzec wzorzecPlanuKont(bool budgetUnits, const QString &ownershipForm, long productionMark,
                         const QString &variant);

// --- the fiscal-year list and form --------------------------------------------
/** The list of the working company's years, on a thread of its own. In mode
 *  "1" it posts the user event 1024 to the caller's thread however it closes. */
void Lata_Obrotowe(const QString &callerThread, const QString &mode);
/** The fiscal-year form for the request in `GlobalRequest` on the record in
 *  `LATA_OBROTOWE` (a delete opens no window); the answer in `GlobalResponse`. */
void Up_Lata_Obrotowe();
/** Registers the list and the form by name. */
void registerYearsProcedures();

// --- the working settings windows (on the frame's thread) -------------------
void Ustawienie_daty(const QString &ignored);
void Szybka_zmiana_parametrow(const QString &ignored);

// --- the user's own settings and their neighbours ----------------------------
/** One account of a set-valued option while a parameter window is open
 *  (`ZBIOR_OPCJI`: OKG:NUMER, OKG:NAZWA, OKG:ID_OPCJE). */
struct ZbiorOpcjiRow {
    QString NUMER;
    QString NAZWA;
    long ID_OPCJE = 0;
};
/** The account sets of the working company and year, program-wide, with
 *  the flag that they have been read from the database. */
inline coredata::SharedList<ZbiorOpcjiRow> ZBIOR_OPCJI;
inline coredata::Shared<std::uint8_t> ZBIOR_OPCJI_WCZYTANY;
/** The display text of a set: its numbers joined by ", ", "..." once the
 *  next one would pass 45 characters. */
QString tekstZbioruOpcji(long option);

/** The user's own settings window, on a thread of its own; in mode "0" it
 *  posts the user event 1024 to the caller's thread however it ends. */
void ParamNoSys(const QString &mode, const QString &callerThread);
/** Copies the logged-in user's stored settings to one or every other user;
 *  1 when a copy ran. On the caller's thread. */
std::uint8_t Param_kopiuj();
/** Closing (and, in the hidden mode, opening) of the company's VAT months. */
void Zamykanie_okresu_VAT();
/** The SMS service log-in: 1 with the confirmed log-in (blank-padded to 50)
 *  and password in the two texts, 0 with both unchanged. */
std::uint8_t SMSLogin(QString &login, QString &haslo);
/** What `SMSLogin` called by name left on the calling thread: the two texts
 *  as they stand after the dialog (its result is in GlobalResponse). The
 *  caller takes them and clears them, so the password does not linger. */
struct SmsLoginOdpowiedz {
    QString login;
    QString haslo;
};
inline thread_local SmsLoginOdpowiedz SMSLogin_ODPOWIEDZ;

} // namespace years
