#pragma once

// Companies and their administration: what the other subsystems call.
// Declarations only.

#include <libs/commonfuncs/filtr.h>
#include <libs/coredata/records.h>

#include <cstdint>

#include <QString>

/** Registers every window procedure of companies, fiscal years and the
 *  working settings by name, and their stand-in server procedures. Called
 *  once at start, before the first window opens. */
void registerAdminYearsProcedures();

namespace admin {

/** The new-company wizard; the caller's thread number as text, which gets
 *  the user event 0x400 when the wizard closes. */
void Kreate_Firm(const QString &callerThread);

/** The company form, on the caller's thread: the request in GlobalRequest
 *  (insert, change, or 0 to view) and the company in the FIRMA buffer, or
 *  Edycja_biezacej_firmy 1 (frame) or 2 (wizard) for the company
 *  DANE_ID_FIRMY. Answers in GlobalResponse. */
void Up_Firma();

/** The company record by its key. */
bool czytajFirme(long id, coredata::FirmaRecord &record);
/** Writes the record: an insert takes its id from the database. False with
 *  the server's text in `error`. */
bool zapiszFirme(coredata::FirmaRecord &record, bool insert, QString &error);

/** The company's record lock for the logged-in user; a refusal has been
 *  shown when it returns false. */
bool Zablokuj_firme(long id);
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
/** Forgets what the log windows keep for the run of the program: the quick
 *  filter's last settings and the activity log's filter tree. */
void zapomnijUstawieniaLogu();

/** The id the database gave the last insert on this thread's connection; 0 when none. */
long nowyIdentyfikator();
} // namespace admin
