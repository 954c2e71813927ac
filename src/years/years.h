#pragma once

// Fiscal years, periods and the working settings: what the other subsystems
// call. Declarations only.

#include <libs/commonfuncs/filtr.h>
#include <libs/coredata/records.h>
#include <libs/coredata/kontekst.h>

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace years {

// --- periods -----------------------------------------------------------------
/** The selectable periods of a year from its first to its last day: every
 *  month (at most 25), prefixed by the calendar year and two blanks when the
 *  year spans two calendar years, each coded by day 2 of the month; then "BZ"
 *  coded by day 28 of the last month. */
std::vector<coredata::OkresRow> okresyRoku(long first, long last);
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

// --- the administrators' service windows of the list (on its thread) --------
/** Undoes the approval of the working year ("R"), the closing of its last
 *  closed period ("O"), the approval of an open period's documents ("D") or
 *  the approval of its opening balance ("B"); opens only when the year's
 *  state allows the mode. */
void Odtwierdzanie(const QString &mode);
/** Replaces the part of the printouts' page header after the program's name
 *  until the program ends. */
void Zmiana_naglowka_wydruku();

// --- closing periods, approving the opening balance and the year ------------
/** The closing of the working period, on a thread of its own. */
void Zamykanie_okresu();
/** The approval of the working year's opening balance, on a thread of its own. */
void Zatwierdzenie_BO();
/** The approval of the working fiscal year, on a thread of its own. */
void Zatwierdzanie_roku();
/** The accounts with the zero-balance control that show a balance, as the
 *  last closing check left them for the user; on the caller's thread, which
 *  waits. Mode 1 prints them as the opening balance's, any other as the
 *  working period's. Returns 0. */
std::uint8_t Kontrola_zerowego_salda(std::uint8_t mode);
/** One row of RAPORT_KZS: a debit account and a credit account with their
 *  balances (decimal text), printed side by side. */
struct RaportKzsRow {
    QString TEKST1, TEKST2, TEKST3, TEKST4;
};
/** The zero-balance report: prints the rows of RAPORT_KZS with the title it
 *  is given, on the caller's thread. The report is the administration's,
 *  which puts it here when it registers its procedures (a report opens no
 *  window of its own, so it is not started by name); unset, nothing prints. */
inline std::function<void(const QString &title)> raportZerowegoSalda;

// --- the working settings windows (on the frame's thread) -------------------
void Ustawienie_daty(const QString &ignored);
void Szybka_zmiana_parametrow(const QString &ignored);

// --- company parameters --------------------------------------------------------
/** "Parametry pracy firmy", on a thread of its own; one instance. The frame
 *  passes the mode "1" and no caller; nothing is posted back. */
void ParamSys(const QString &mode, const QString &callerThread);
/** The account set of one option of the working company and year in
 *  ZBIOR_OPCJI (zbior_opcji.h), on the caller's thread; nothing is written
 *  to the database. */
void Konta_parametry(const QString &caption, long option);
/** The form of one account number: mode 1 adds, 2 changes `number`. The
 *  confirmed number, or empty when the form was cancelled. */
QString Up_konta_parametry(std::uint8_t mode, const QString &number);
/** "Historia zmian parametrów pracy firmy", on the caller's thread. */
void Param_sys_log();
/** The report of the parameter changes the filter selects (the browse's
 *  filter): with the sort choice 1 by the day of the change and the row's
 *  number, ascending with `ascending` 1, else descending; any other choice
 *  by the day ascending. On the caller's thread, after its print protocol;
 *  the third byte is not read. */
void Prn_zmiany_opcji(const QString &title, const filtr::Filter &filter, std::uint8_t reserved, std::uint8_t sortChoice,
                      std::uint8_t ascending);
/** Registers the company-parameter windows by name. */
void registerParametryFirmy();

// --- the user's own settings and their neighbours ----------------------------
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
/** What `SMSLogin` called by name left on the calling thread: the confirmed
 *  texts after a confirmed dialog, both empty otherwise (its result is in
 *  GlobalResponse). The caller takes them and clears them, so the password
 *  does not linger. */
struct SmsLoginOdpowiedz {
    QString login;
    QString haslo;
};
inline thread_local SmsLoginOdpowiedz SMSLogin_ODPOWIEDZ;

} // namespace years

/** The rows of the next zero-balance report. The calling thread's own, like
 *  DANE_OPIS_PRN: the check fills it and prints it on its thread. */
inline thread_local std::vector<years::RaportKzsRow> RAPORT_KZS;
