#pragma once

// Companies and their administration: what the other subsystems call.
// Declarations only.

#include <libs/printlib1/prn_raport.h>

#include <libs/commonfuncs/blad_zapisu.h>
#include <libs/commonfuncs/filtr.h>
#include <libs/coredata/records.h>
#include <libs/coredata/shared.h>
#include <years/years.h>

#include <cstdint>

#include <QString>

#include <vector>

/** Registers every window procedure of companies, fiscal years and the
 *  working settings by name, and their stand-in server procedures. Called
 *  once at start, before the first window opens. */
void registerAdminYearsProcedures();

namespace admin {

/** The new-company wizard; the caller's thread number as text, which gets
 *  the user event 0x400 when the wizard closes. */
void Kreate_Firm(const QString &callerThread);

/** The company list "Firmy"; the caller's thread number as text, which gets
 *  the user event 0x400 when the list closes. The chosen company is left in
 *  Wybrana_firma; TRYB_AWARYJNY is 1 afterwards when no company is current. */
void Firma(const QString &callerThread);

/** The small-taxpayer history of the company open in the company form
 *  (ID_NOWEJ_FIRMY), on the caller's thread; `status` is the form's present
 *  "Mały podatnik", shown as the last row. */
void Historia_MP(std::uint8_t status);
/** One row of that history: action 0 adds, 1 changes and 2 deletes the row
 *  `id` (at once, without a window). The quarter end stored after "Zapisz",
 *  1 after a delete, 0 when left with "Anuluj". */
long Up_Historia_MP(std::uint8_t akcja, long id);

/** The form of one address of the company open in the company form
 *  (ID_NOWEJ_FIRMY): kind 1 its seat (ADRESY_FIRMY), 2 its correspondence
 *  address (ADRESY_FIRMY_ALIAS_1), 3 its business activity
 *  (ADRESY_FIRMY_ALIAS_2), the row in that kind's record buffer. The request
 *  in GlobalRequest (insert, change, or delete at once without a window);
 *  answers in GlobalResponse. */
void Up_Adresy(int rodzaj);
/** An address row by its id / written whole (an insert takes its id). */
bool czytajAdres(long id, coredata::AdresyFirmyRecord &record);
bool zapiszAdres(coredata::AdresyFirmyRecord &record, bool insert, QString &error);
/** Opens the mail program for one address; refuses an empty address or one
 *  that is not a single recipient. */
void wyslijPoczte(const QString &adres);

/** The form of one dated tax office of the company open in the company
 *  form, the row in the URZEDY_FIRMY buffer; request and answer as above. */
void Up_Urzedy_Firmy();

/** The company form, on the caller's thread: the request in GlobalRequest
 *  (insert, change, or 0 to view) and the company in the FIRMA buffer, or
 *  Edycja_biezacej_firmy 1 (frame) or 2 (wizard) for the company
 *  DANE_ID_FIRMY. Answers in GlobalResponse. */
void Up_Firma();
/** The same with the caller's mode (1 the frame, 2 the wizard) given to this
 *  form alone: two forms started at once cannot take each other's mode from
 *  the program-wide Edycja_biezacej_firmy. */
void Up_Firma(std::uint8_t tryb);

/** The company record by its key; false when it is not found or cannot be
 *  read, with the text for the user in `blad` (see bladOdczytu). */
bool czytajFirme(long id, coredata::FirmaRecord &record, QString *blad = nullptr);
/** Writes the record: an insert takes its id from the database. False with
 *  the server's text in `error`. */
bool zapiszFirme(coredata::FirmaRecord &record, bool insert, QString &error);

// the Polish words for a refused write live with the common functions
using ::bladZapisu;
using ::bladOdczytu;
using ::wierszZmieniony;

/** Why a change was not stored when its activity-log entry was refused. */
inline const QString kBladDziennika =
    QStringLiteral("Nie udało się zapisać wpisu w logu operacji użytkowników, dlatego zmiana nie została zapisana.");

/** What taking a company's record lock gave the caller. */
enum class Blokada {
    Odmowa,      // another user or instance holds it; the refusal has been shown
    Ustawiona,   // the caller is one of its holders and releases it with Odblokuj_firme
    Zastana,     // this user and instance held it already outside the company windows:
                 // the caller may edit and leaves the lock alone
};

/** Which window asks for a company's lock, which decides how a refusal is
 *  told: the list in the information box ("KV-Zordi: Informacja") for a
 *  company held by another user and in a warning for any other error; the
 *  form in its own warning box for both. */
enum class PytaOBlokade { Lista, Formularz };
/** The company's record lock for the logged-in user. The server's lock goes
 *  when the last holder of this program instance releases it. */
Blokada Zablokuj_firme(long id, PytaOBlokade kto);
void Odblokuj_firme(long id);

} // namespace admin

namespace admin {

/** The activity log "Aktywność użytkowników", on a thread of its own. */
void Uzytkownik_log();
/** The quick filter of the activity log, on the caller's thread: the filter
 *  of "Wykonaj", or an empty one when the dialog was left otherwise. */
filtr::Filter Log_Szybki_Filtr();
/** The purge of the activity log, on the caller's thread: 1 when the user
 *  confirmed and the purge was sent to the server (also when it failed). */
std::uint8_t Log_usun();
/** The activity-log report of the rows the filter selects (the browse's
 *  filter), by the moment of the operation: descending for the sort choice 1
 *  ("Data") without the ascending flag, else ascending. On the caller's
 *  thread, after the caller's print protocol; the third byte is not read. */
void Prn_log(const QString &title, const filtr::Filter &filter, std::uint8_t reserved, std::uint8_t sortChoice,
             std::uint8_t ascending);
/** Forgets what the log windows keep for the run of the program: the quick
 *  filter's last settings and the activity log's filter tree. */
void zapomnijUstawieniaLogu();

/** The id the database gave the last insert on this thread's connection; 0 when none. */
long nowyIdentyfikator();
} // namespace admin

namespace admin {

// the rows the zero-balance check of the fiscal years leaves for its report
using RaportKzsRow = years::RaportKzsRow;

/** The zero-balance report of the rows in RAPORT_KZS, on the caller's thread,
 *  after the caller's print protocol. */
void Prn_Raport_KZS(const QString &title);

} // namespace admin

/** The address row last shown by one of the company form's address lists,
 *  and whether a new address starts as its copy (after a change of tab). */
inline coredata::Shared<long> Wyswietlony_adres;
inline coredata::Shared<long> Kopiuj_adres;


namespace admin {

/** The rights of the working company's user groups ("Uprawnienia"), on a
 *  thread of its own; one window at a time. */
void Uprawnienia();
/** The logged-in user's password change ("Zmiana hasła"), one window at a time. */
void Haslo();
/** The global rights of one user (UZYTKOWNIK_FK.id_uzytkownika), on the
 *  caller's thread; `opis` names the user in the header. 1 when the last
 *  way out of the window stored the user's set, else 0. */
std::uint8_t Uprawnienia_globalne(long uzytkownik, const QString &opis);

} // namespace admin
