#pragma once

// User groups, users and their membership, with the administrators' group
// (company 0, group 0) and the rules that protect it. One model for the
// groups tree, the definitions window and the two forms.

#include <libs/coredata/records.h>
#include <libs/coredata/shared.h>

#include <db/statement.h>

#include <QString>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace admin {

/** The windows of groups and users, on the caller's thread unless named. */
void Grupy();          // the tree "Grupy i użytkownicy", on a thread of its own
void Def_GR_UZ();      // "Definiowanie grup i użytkowników"
/** The forms: the request in GlobalRequest (insert, change, or delete at once
 *  without a window), the record in the GRUPA / UZYTKOWNIK buffer; the answer
 *  in GlobalResponse. */
void Grupy_Up();
void Uzyt_Up();

/** Set by the definitions window for the form it opens next: 1 adds. */
inline coredata::Shared<std::uint8_t> Nowa_grupa;
inline coredata::Shared<std::uint8_t> Nowy_uzytkownik;

/** The administrators' group by the name the program shows and checks. */
inline const QString kAdministratorzy = QStringLiteral("Administratorzy");
/** The group's name is exactly the administrators' (trailing blanks aside). */
bool grupaAdministratorow(const QString &nazwa);
/** A name no other group may take: the administrators' in any case of letters. */
bool nazwaZastrzezona(const QString &nazwa);

/** The membership test by the key (company, group, identifier). */
enum class Czlonkostwo { Czlonek, NieCzlonek, Blad };
/** `Blad` with the text for the user in `blad` (see bladOdczytu). */
Czlonkostwo czlonkostwo(long firma, long grupa, const QString &identyfikator, QString *blad = nullptr);

/** One membership row written; false with the server's text. */
bool dodajCzlonka(long firma, long grupa, const QString &identyfikator, QString &error);

/** What removing a member came to. */
enum class Usuniecie {
    Usuniety,
    Brak,       // no such membership row
    Ostatni,    // the last administrator: refused
    Blad,       // the statement failed; `error` says why
};
/** Removes one membership row. From the administrators' group only while
 *  another member who is a user of the database stays: the test and the
 *  delete are one statement, so two workstations cannot together take away
 *  the last two administrators. */
Usuniecie usunCzlonka(long firma, long grupa, const QString &identyfikator, QString &error);

/** The administrators' members that are users of the database. */
long liczbaAdministratorow();

/** The uniqueness check of the server (kind "G" a group name within the
 *  company, "Z" a user identifier in the database): 1 taken, 0 free, -1 the
 *  statement failed (its text in `error`). */
int nazwaZajeta(long firma, const QString &rodzaj, long id, const QString &nazwa, QString &error);
/** The forms' use of it: true when the name is free; otherwise `zajeta`
 *  tells the user it is taken, or the failed check's text is shown. */
bool nazwaWolna(long firma, const QString &rodzaj, long id, const QString &nazwa, const std::function<void()> &zajeta);

/** Records by their keys; false when not found or the read failed, with
 *  the text for the user in `blad` (see bladOdczytu). */
bool czytajGrupe(long firma, long grupa, coredata::GrupaRecord &record, QString *blad = nullptr);
bool czytajUzytkownika(long id, coredata::UzytkownikRecord &record, QString *blad = nullptr);

/** An entry of the activity log: the group's or the user's number (0 for
 *  a membership) and its text. */
struct WpisDziennika {
    long id = 0;
    QString tekst;
};

/** One entry of the activity log about groups and users (kind "I", module
 *  "SYS"). Written inside the transaction of the change it records, so that
 *  no change stays without its entry: false with the user's text in `error`
 *  when the entry was refused, and the caller's transaction must not commit. */
bool zapiszWDzienniku(const WpisDziennika &wpis, QString &error);

/** Deletes a record with what hangs on it, in one transaction: `warunek`
 *  (run first, inside it) may refuse with its text in `error`; then the
 *  statements in order, then the log entry. All of it or nothing. */
bool usunRazem(const std::function<bool(QString &error)> &warunek,
               const std::vector<std::pair<QString, db::Params>> &kroki, const WpisDziennika &wpis, QString &error);

/** A user's name as the lists show it: identifier, " (", first name, " ",
 *  surname, ")". */
QString opisUzytkownika(const QString &identyfikator, const QString &imie, const QString &nazwisko);

} // namespace admin
