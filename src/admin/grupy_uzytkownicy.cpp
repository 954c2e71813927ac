/*
 * Reads and writes groups, users and memberships for the windows that manage them, and keeps the
 * administrators' group (company 0, group 0) from losing its last real member. Functions that talk
 * to the database hand failures back as a result value with a text, except nazwaWolna, which shows
 * the text itself, and liczbaAdministratorow, which returns a bare number. Deletions go through
 * usunRazem, which wraps a condition, the statements and the log entry in one call of zapiszRazem.
 */
#include "grupy_uzytkownicy.h"

#include "admin.h"
#include "formularz.h"

#include <libs/commonfuncs/commonfuncs.h>

#include <db/statement.h>


namespace admin {

namespace {

// Removes any white space at the end, tabs included, and leaves leading blanks alone, so "
// Administratorzy" is a different name from "Administratorzy ".
QString bezKoncowychSpacji(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

// A record not found or not read: false, with what the user is told.
bool nieOdczytany(const db::Result &r, QString *blad)
{
    // Returns false in every case, so that a reader can report and leave in one return statement.
    // A successful query with no rows comes here too, which is why the whole result is passed on
    // and not just its error text.
    if (blad)
        *blad = bladOdczytu(r);
    return false;
}

} // namespace

// Case matters here: "administratorzy" is not the administrators' group by this test, though
// nazwaZastrzezona refuses it as a new name.
bool grupaAdministratorow(const QString &nazwa) { return bezKoncowychSpacji(nazwa) == kAdministratorzy; }

bool nazwaZastrzezona(const QString &nazwa)
{
    return bezKoncowychSpacji(nazwa).toUpper() == QLatin1String("ADMINISTRATORZY");
}

Czlonkostwo czlonkostwo(long firma, long grupa, const QString &identyfikator, QString *blad)
{
    const db::Result r = db::execute(
        QStringLiteral("select 1 from GRUPA_UZYTKOWNIK where id_firmy = ? and id_grupy = ? and id_uzyt = ?"),
        {qlonglong(firma), qlonglong(grupa), identyfikator});
    // A failed query is kept apart from an empty one; otherwise usunCzlonka would report a member
    // as absent when the server merely did not answer.
    if (!r.ok) {
        nieOdczytany(r, blad);
        return Czlonkostwo::Blad;
    }
    return r.rows.empty() ? Czlonkostwo::NieCzlonek : Czlonkostwo::Czlonek;
}

bool dodajCzlonka(long firma, long grupa, const QString &identyfikator, QString &error)
{
    // No test for an existing membership is made first; if the server refuses the row, its text
    // comes back in error.
    const db::Result r = db::execute(QStringLiteral("insert into GRUPA_UZYTKOWNIK (id_firmy, id_grupy, id_uzyt) values (?, ?, ?)"),
                                     {qlonglong(firma), qlonglong(grupa), identyfikator});
    if (!r.ok)
        error = r.error;
    return r.ok;
}

Usuniecie usunCzlonka(long firma, long grupa, const QString &identyfikator, QString &error)
{
    db::Result r;
    if (firma == 0 && grupa == 0) {
        // The identifier is bound twice: once for the row to delete, once to leave that person out
        // of the search for another administrator. The join skips memberships whose user no longer
        // exists. With A and B as members, both users, removing A affects one row; removing B
        // afterwards finds nobody else and affects none.
        r = db::execute(QStringLiteral("delete from GRUPA_UZYTKOWNIK where id_firmy = 0 and id_grupy = 0 and id_uzyt = ? "
                                       "and exists (select 1 from GRUPA_UZYTKOWNIK g join UZYTKOWNIK_FK u "
                                       "on u.identyfikator = g.id_uzyt where g.id_firmy = 0 and g.id_grupy = 0 "
                                       "and g.id_uzyt <> ?)"),
                        {identyfikator, identyfikator});
    } else {
        r = db::execute(QStringLiteral("delete from GRUPA_UZYTKOWNIK where id_firmy = ? and id_grupy = ? and id_uzyt = ?"),
                        {qlonglong(firma), qlonglong(grupa), identyfikator});
    }
    if (!r.ok) {
        error = r.error;
        return Usuniecie::Blad;
    }
    if (r.affected > 0)
        return Usuniecie::Usuniety;
    // No deleted row has two possible meanings, so the membership is read again: a row still there
    // means the administrators' condition held it back, a missing row means there was nothing to
    // delete. If this read fails, error already has its text and the result is Blad.
    switch (czlonkostwo(firma, grupa, identyfikator, &error)) {
    case Czlonkostwo::Czlonek: return Usuniecie::Ostatni;
    case Czlonkostwo::NieCzlonek: return Usuniecie::Brak;
    case Czlonkostwo::Blad: break;
    }
    return Usuniecie::Blad;
}

long liczbaAdministratorow()
{
    // Counts with the same join as the delete in usunCzlonka, so the two agree on who is an
    // administrator. A failed query also gives 0.
    const db::Result r = db::execute(QStringLiteral("select count(*) from GRUPA_UZYTKOWNIK g join UZYTKOWNIK_FK u "
                                                    "on u.identyfikator = g.id_uzyt where g.id_firmy = 0 and g.id_grupy = 0"));
    return r.ok && !r.rows.empty() ? long(r.rows.front().value(0).toLongLong()) : 0;
}

int nazwaZajeta(long firma, const QString &rodzaj, long id, const QString &nazwa, QString &error)
{
    const db::Result r = db::execute(QStringLiteral("CALL SPR_UNIKALNOSC(?, ?, ?, ?, ?)"),
                                     {qlonglong(firma), rodzaj, qlonglong(id), 0, nazwa});
    if (!r.ok) {
        error = r.error;
        return -1;
    }
    // The answer is taken from the second column (index 1), so a row with fewer than two columns
    // is treated as no answer, not as a free name.
    if (r.rows.empty() || r.rows.front().size() < 2) {
        error = QStringLiteral("Serwer nie odpowiedział na sprawdzenie unikalności.");
        return -1;
    }
    // Only the text "1", blanks aside, means taken; any other value counts as free.
    return r.rows.front().value(1).toString().trimmed() == QLatin1String("1") ? 1 : 0;
}

bool nazwaWolna(long firma, const QString &rodzaj, long id, const QString &nazwa, const std::function<void()> &zajeta)
{
    QString error;
    // Both 1 and -1 end in false, each after its own message, so the caller should not add
    // another. The callback is called without a null test and must therefore be set.
    switch (nazwaZajeta(firma, rodzaj, id, nazwa, error)) {
    case 0: return true;
    case 1: zajeta(); break;
    default: MSG_OST(error); break;
    }
    return false;
}

bool czytajGrupe(long firma, long grupa, coredata::GrupaRecord &record, QString *blad)
{
    const db::Result r = db::execute(
        QStringLiteral("select czy_aktywna, nazwa_grupy from GRUPA where id_firmy = ? and id_grupy = ?"),
        {qlonglong(firma), qlonglong(grupa)});
    // The record is written only after this test, so a failed read leaves the caller's data as it
    // was.
    if (!r.ok || r.rows.empty())
        return nieOdczytany(r, blad);
    record.ID_FIRMY = firma;
    record.ID_GRUPY = grupa;
    record.CZY_AKTYWNA = std::uint8_t(r.rows.front().value(0).toInt());
    // The name is kept as the server returns it, without trimming; callers that show or compare it
    // remove the blanks themselves.
    record.NAZWA_GRUPY = r.rows.front().value(1).toString();
    return true;
}

bool czytajUzytkownika(long id, coredata::UzytkownikRecord &record, QString *blad)
{
    const db::Result r = db::execute(
        QStringLiteral("select czy_aktywny, identyfikator, imie, nazwisko, stanowisko, hostprocess "
                       "from UZYTKOWNIK_FK where id_uzytkownika = ?"),
        {qlonglong(id)});
    if (!r.ok || r.rows.empty())
        return nieOdczytany(r, blad);
    const auto &row = r.rows.front();
    // Cleared after the read has succeeded, so fields the query does not select get their default
    // values instead of those of the user read before.
    record = {};
    record.ID_UZYTKOWNIKA = id;
    record.CZY_AKTYWNY = std::uint8_t(row.value(0).toInt());
    record.IDENTYFIKATOR = row.value(1).toString();
    record.IMIE = row.value(2).toString();
    record.NAZWISKO = row.value(3).toString();
    record.STANOWISKO = row.value(4).toString();
    record.HOSTPROCESS = long(row.value(5).toLongLong());
    return true;
}

bool usunRazem(const std::function<bool(QString &error)> &warunek,
               const std::vector<std::pair<QString, db::Params>> &kroki, const WpisDziennika &wpis, QString &error)
{
    return zapiszRazem(
        [&](QString &error) {
            // An empty function means no condition. One that returns false ends the work before
            // the first statement runs.
            if (warunek && !warunek(error))
                return false;
            for (const auto &[statement, params] : kroki) {
                // Only a failed statement stops the sequence. Deleting no rows is accepted, so a
                // group without members or rights can still be removed.
                const db::Result r = db::execute(statement, params);
                if (!r.ok) {
                    error = r.error;
                    return false;
                }
            }
            return zapiszWDzienniku(wpis, error);
        },
        error);
}

bool zapiszWDzienniku(const WpisDziennika &wpis, QString &error)
{
    // The text is cut to 250 characters, so a long name shortens the entry instead of growing past
    // that length.
    if (LOG_ADD(wpis.id, kLogInformacja, kLogSystem, LogDetails(wpis.tekst.left(250))))
        return true;
    error = kBladDziennika;
    return false;
}

QString opisUzytkownika(const QString &identyfikator, const QString &imie, const QString &nazwisko)
{
    // Each part is trimmed but the punctuation is fixed: "ABC  ", "Jan " and an empty surname give
    // "ABC (Jan )".
    return identyfikator.trimmed() + QStringLiteral(" (") + imie.trimmed() + QLatin1Char(' ') + nazwisko.trimmed() +
           QLatin1Char(')');
}

} // namespace admin
