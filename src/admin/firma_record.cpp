/*
 * Moves a company between its FIRMA row and a FirmaRecord, and keeps count of the windows that
 * hold its lock. One table of columns drives the select, the insert and the update, so names and
 * values always come in the same order. czytajFirme fills a record; zapiszFirme stores it and
 * takes a new row's id from nowyIdentyfikator. Zablokuj_firme and Odblokuj_firme put the server's
 * semaphore calls and a local count under one mutex, and each Ustawiona answer has to be matched
 * by one release.
 */
#include "admin.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include <db/connection.h>

#include "runtime/message.h"

#include <map>
#include <mutex>
#include <variant>

// The file manager of FIRMA: the record's fields to its columns and back,
// and the company's record lock as every company window takes it.

namespace admin {
namespace {

using coredata::FirmaRecord;
using Field = std::variant<QString FirmaRecord::*, long FirmaRecord::*, std::uint8_t FirmaRecord::*>;

struct Kolumna {
    const char *name;
    Field field;
    // False keeps the column out of both the insert and the update. czytajFirme still reads it, so
    // a change made to such a field in the record is not stored.
    bool written = true;
};

// Entry i is result column i + 1 in czytajFirme, because id_firmy comes first in the select. A new
// column needs only a line here.
const Kolumna kKolumny[] = {
    {"aktywna", &FirmaRecord::AKTYWNA},
    {"data_rej", &FirmaRecord::DATA_REJ},
    {"data_rozp_dzial", &FirmaRecord::DATA_ROZP_DZIAL},
    {"id_urzedu_domyslnego", &FirmaRecord::ID_URZEDU_DOMYSLNEGO},
    {"nazwa", &FirmaRecord::NAZWA},
    {"nazwa_pelna", &FirmaRecord::NAZWA_PELNA},
    {"nazwa_rej", &FirmaRecord::NAZWA_REJ},
    {"nip", &FirmaRecord::NIP},
    {"id_rachunku_domyslnego", &FirmaRecord::ID_RACHUNKU_DOMYSLNEGO},
    {"znacznik_budzet", &FirmaRecord::BUDZET_BEZ_VAT},
    {"nr_w_rej", &FirmaRecord::NR_W_REJ},
    {"organ_zal", &FirmaRecord::ORGAN_ZAL},
    {"regon", &FirmaRecord::REGON},
    {"rodzaj_platnika", &FirmaRecord::RODZAJ_PLATNIKA},
    {"rodzaj_dzial_h", &FirmaRecord::RODZAJ_DZIAL_H},
    {"rodzaj_dzial_p", &FirmaRecord::RODZAJ_DZIAL_P},
    {"rodzaj_dzial_u", &FirmaRecord::RODZAJ_DZIAL_U},
    {"strukt_wl_firmy", &FirmaRecord::STRUKT_WL_FIRMY},
    {"zordi", &FirmaRecord::ZORDI},
    {"kesa", &FirmaRecord::KESA},
    {"drumel", &FirmaRecord::DRUMEL},
    {"pallo", &FirmaRecord::PALLO},
    {"darvix", &FirmaRecord::DARVIX},
    {"mp", &FirmaRecord::MP},
    {"nr_fk_pula_od", &FirmaRecord::NR_FK_PULA_OD},
    {"nr_fk_pula_do", &FirmaRecord::NR_FK_PULA_DO},
    {"nr_fk_pula_aktualny", &FirmaRecord::NR_FK_PULA_AKTUALNY},
    {"kwartalny_vat", &FirmaRecord::KWARTALNY_VAT},
    {"naglowek2", &FirmaRecord::NAGLOWEK2},
    {"logo_firmy", &FirmaRecord::LOGO_FIRMY},
    {"fk_id_jb", &FirmaRecord::FK_ID_JB},
    {"metoda_kasowa", &FirmaRecord::METODA_KASOWA},
    // the settlement conversion's state: never written by the company windows
    {"platnik_vat", &FirmaRecord::PLATNIK_VAT, false},
};

// The branch is chosen at compile time by the member's type. Both integer types widen to
// qlonglong, so a uint8_t is bound as a number and not as a character.
QVariant value(const FirmaRecord &r, const Field &f)
{
    return std::visit([&](auto member) -> QVariant {
        using T = std::decay_t<decltype(r.*member)>;
        // an empty text is stored as one: the columns take no nulls
        if constexpr (std::is_same_v<T, QString>)
            return (r.*member).isNull() ? QStringLiteral("") : r.*member;
        else
            return qlonglong(r.*member);
    }, f);
}

// The reverse of value(): a null column becomes an empty text or 0. The uint8_t members expect
// numbers from 0 to 255.
void assign(FirmaRecord &r, const Field &f, const QVariant &v)
{
    std::visit([&](auto member) {
        using T = std::decay_t<decltype(r.*member)>;
        if constexpr (std::is_same_v<T, QString>)
            r.*member = v.toString();
        else
            r.*member = T(v.toLongLong());
    }, f);
}

const QString kWarning = QStringLiteral("KV-Zordi: Ostrzeżenie");

// The lock's refusal in the company windows' own warning box.
void pokazBladBlokady(const QString &serverText)
{
    // The search is case-sensitive and finds "Lock" anywhere in the text; other errors are shown
    // as the server worded them.
    const QString text = serverText.contains(QLatin1String("Lock"))
                             ? QStringLiteral("Firma jest aktualizowana przez innego użytkownika.")
                             : serverText;
    rt::Message(text, kWarning, rt::Icon::Exclamation, QStringLiteral("&OK"));
}

} // namespace

bool czytajFirme(long id, FirmaRecord &record, QString *blad)
{
    QStringList columns{QStringLiteral("id_firmy")};
    for (const auto &k : kKolumny)
        columns << QString::fromLatin1(k.name);
    const db::Result r = db::execute(QStringLiteral("select ") + columns.join(QStringLiteral(", ")) +
                                         QStringLiteral(" from FIRMA where id_firmy = ?"),
                                     {qlonglong(id)});
    // A missing row is a failure just like a failed query. The record stays as it was, and blad
    // may be null if the caller wants no reason.
    if (!r.ok || r.rows.empty()) {
        if (blad)
            *blad = bladOdczytu(r);
        return false;
    }
    const auto &row = r.rows.front();
    // Starting from an empty record keeps values of a company read earlier out of fields that
    // kKolumny does not cover.
    record = FirmaRecord{};
    record.ID_FIRMY = long(row.value(0).toLongLong());
    for (size_t i = 0; i < std::size(kKolumny); ++i)
        assign(record, kKolumny[i].field, row.value(int(i) + 1));
    return true;
}

bool zapiszFirme(FirmaRecord &record, bool insert, QString &error)
{
    QStringList columns;
    db::Params params;
    // Names and values grow together, so the nth placeholder gets the nth value. Of the 33 entries
    // one is not written, which leaves 32 in each list.
    for (const auto &k : kKolumny) {
        if (!k.written)
            continue;
        columns << QString::fromLatin1(k.name);
        params << value(record, k.field);
    }
    db::Result r;
    if (insert) {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        r = db::execute(QStringLiteral("insert into FIRMA (") + columns.join(QStringLiteral(", ")) + QStringLiteral(") values (") +
                            marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                        params);
        if (r.ok) {
            // Has to follow the insert directly, before another insert changes the last identity.
            // An id of 0 is turned into a failure, since the caller could not address the new row.
            record.ID_FIRMY = nowyIdentyfikator();
            if (!record.ID_FIRMY)
                r = db::Result::failure(QStringLiteral("Brak identyfikatora nowej firmy."));
        }
    } else {
        for (auto &c : columns)
            c += QStringLiteral(" = ?");
        // The id goes last because its placeholder stands in the where clause, after the 32 of the
        // set list.
        params << qlonglong(record.ID_FIRMY);
        r = db::execute(QStringLiteral("update FIRMA set ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" where id_firmy = ?"),
                        params);
        // An update can succeed and still match no row, which r.ok alone would not tell.
        return wierszZmieniony(r, QStringLiteral("Firmy nie ma już w bazie danych (mógł ją usunąć inny użytkownik)."), error);
    }
    if (!r.ok)
        error = r.error;
    return r.ok;
}

namespace {

// The windows of this program that hold a company's lock, by company. The
// server keeps one lock per user and program instance; this count decides
// when the last of its holders here has let go.
std::mutex g_holdersMutex;
std::map<long, int> g_holders;

} // namespace

Blokada Zablokuj_firme(long id, PytaOBlokade kto)
{
    // the count follows the server's answer in one step, or two forms
    // opening at once could each take the other's lock for its own
    std::unique_lock lock(g_holdersMutex);
    EXECSQL(QStringLiteral("CALL QBV_KartotekaSemaforUstaw(?, ?, ?, ?)"),
            {QStringLiteral("firma"), qlonglong(id), qlonglong(DANE_ID_UZYTKOWNIKA_NR.get()), 1});
    if (ERRORCODE()) {
        // The mutex is let go before the message box, or other windows' lock calls would wait
        // until the user answers.
        lock.unlock();
        const QString error = FILEERROR();
        if (kto == PytaOBlokade::Formularz)
            pokazBladBlokady(error);
        else if (error.contains(QLatin1String("Lock")))
            MSG_INF(QStringLiteral("Firma jest aktualizowana przez innego użytkownika."));
        else
            MSG_OST(error);
        return Blokada::Odmowa;
    }
    // A KOL1 of 0 means this call created the lock. Another value, or no row, leaves the decision
    // to the local count.
    const bool fresh = NEXT(ZAPYTANIESQL) && ZAPYTANIESQL.KOL1.toLongLong() == 0;
    if (fresh) {
        // Set to 1 and not incremented: if the server has only now created the lock, an older
        // count no longer describes it.
        g_holders[id] = 1;
        return Blokada::Ustawiona;
    }
    auto it = g_holders.find(id);
    if (it == g_holders.end())
        return Blokada::Zastana;   // held by this instance, but by no window of ours
    ++it->second;
    return Blokada::Ustawiona;
}

// Only the last holder reaches the server. With two windows on company 7 the count is 2: the first
// release lowers it to 1 and returns, the second brings it to 0, erases the entry and calls the
// server.
void Odblokuj_firme(long id)
{
    std::unique_lock lock(g_holdersMutex);
    auto it = g_holders.find(id);
    if (it != g_holders.end() && --it->second > 0)
        return;
    if (it != g_holders.end())
        g_holders.erase(it);
    // Still under the mutex, so that no window can lock the same company between the erased count
    // and the server's release.
    EXECSQL(QStringLiteral("CALL QBV_KartotekaSemaforPoloz(?, ?, ?)"),
            {QStringLiteral("firma"), qlonglong(id), qlonglong(DANE_ID_UZYTKOWNIKA_NR.get())});
    if (ERRORCODE()) {
        lock.unlock();
        pokazBladBlokady(FILEERROR());
        return;
    }
    NEXT(ZAPYTANIESQL);
}

} // namespace admin

namespace admin {

// Gives 0 when there is no current connection, the query fails or it returns no row, so callers
// must treat 0 as "no id".
long nowyIdentyfikator()
{
    db::Connection *c = db::Connection::current();
    if (!c)
        return 0;
    const db::Result r = db::execute(c->dialect().lastIdentity());
    return r.ok && !r.rows.empty() ? long(r.rows.front().value(0).toLongLong()) : 0;
}

} // namespace admin
