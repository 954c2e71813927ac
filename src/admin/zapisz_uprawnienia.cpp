#include "uprawnienia.h"

#include <db/statement.h>
#include <db/transaction.h>

#include "runtime/cursor.h"

#include <QSet>

#include <functional>
#include <map>

// The save of the rights window. A section writes only the keys whose state
// the window changed since it loaded the group: a key it did not touch keeps
// whatever is stored now, so a change another workstation saved meanwhile
// stays; a key both changed takes the later save. A written key is deleted
// when withdrawn and inserted when granted, against what is stored at the
// time of the save. Grants of keys the window does not show (rows hidden by
// the feature switches, accounts that are no longer synthetic, prints of
// hidden groups, the fixed menu rows) are never touched. All flagged
// sections are one transaction: a group's rights are never left half
// written.

namespace admin {
namespace {

// A key of a section with whether the tree grants it.
using Stany = std::map<QString, bool>;

const QChar kSeparator = QLatin1Char('\x1f');

Stany stanyMenu(const std::vector<KolRow> &menu, const QString &nazwaGrupy)
{
    Stany out;
    for (const KolRow &r : menu)
        if (r.ICON != Stale && !staleMenu(r.ID_MENU, nazwaGrupy))
            out.emplace(r.ID_MENU + kSeparator, r.ICON == Przydzielone);
    return out;
}

Stany stanyZasobow(const std::vector<KRow> &zasoby)
{
    Stany out;
    for (const KRow &r : zasoby)
        // headers are never stored; the switch row is, although at level 1
        if (poziomWiersza(r) > 1 || r.TYP == QLatin1String("O"))
            out.emplace(r.TYP + kSeparator + r.ID, r.IKONA == Przydzielone);
    return out;
}

Stany stanyWydrukow(const std::vector<KWRow> &wydruki)
{
    // one print listed under several headers is one grant, granted when
    // any of its rows is
    Stany out;
    for (const KWRow &r : wydruki)
        if (poziomWiersza(r) > 1) {
            bool &przydzielony = out[QString::number(r.ID) + kSeparator];
            przydzielony = przydzielony || r.IKONA == Przydzielone;
        }
    return out;
}

// One section: what is stored now, the keys the window changed, and the
// statements that write them (the key's two parts travel as parameters).
struct Sekcja {
    QString odczyt;                  // two columns: the key's parts
    db::Params klucz;                // the section's rows of the group
    QString usun, dodaj;
    std::function<db::Params(const QString &a, const QString &b)> usunParams, dodajParams;
};

bool zapisz(const Sekcja &s, const Stany &wczytane, const Stany &teraz, QString &error)
{
    const db::Result r = db::execute(s.odczyt, s.klucz);
    if (!r.ok) {
        error = r.error;
        return false;
    }
    QSet<QString> juz;
    for (const auto &row : r.rows)
        juz.insert(row.value(0).toString().trimmed() + kSeparator + row.value(1).toString().trimmed());
    std::vector<db::Params> usun, dodaj;
    for (const auto &[klucz, przydzielony] : teraz) {
        const auto byl = wczytane.find(klucz);
        if (byl != wczytane.end() && byl->second == przydzielony)
            continue;   // not changed here
        const QString a = klucz.section(kSeparator, 0, 0), b = klucz.section(kSeparator, 1);
        const bool jest = juz.contains(klucz);
        if (przydzielony && !jest)
            dodaj.push_back(s.dodajParams(a, b));
        else if (!przydzielony && jest)
            usun.push_back(s.usunParams(a, b));
    }
    for (const auto &[statement, params] : {std::pair{&s.usun, &usun}, std::pair{&s.dodaj, &dodaj}}) {
        if (params->empty())
            continue;
        const db::Result w = db::executeMany(*statement, *params);
        if (!w.ok) {
            error = w.error;
            return false;
        }
    }
    return true;
}

bool zapiszMenu(const coredata::GrupaRecord &g, const Stany &wczytane, const Stany &teraz, QString &error)
{
    const qlonglong firma = g.ID_FIRMY, grupa = g.ID_GRUPY;
    const Sekcja s{QStringLiteral("select id_menu, '' from GRUPA_MENU where id_firmy = ? and id_grupy = ?"),
                   {firma, grupa},
                   QStringLiteral("delete from GRUPA_MENU where id_firmy = ? and id_grupy = ? and id_menu = ?"),
                   QStringLiteral("insert into GRUPA_MENU (id_grupy, id_firmy, id_menu) values (?, ?, ?)"),
                   [=](const QString &id, const QString &) { return db::Params{firma, grupa, id}; },
                   [=](const QString &id, const QString &) { return db::Params{grupa, firma, id}; }};
    return zapisz(s, wczytane, teraz, error);
}

bool zapiszZasoby(const coredata::GrupaRecord &g, long rok, const Stany &wczytane, const Stany &teraz, QString &error)
{
    const qlonglong firma = g.ID_FIRMY, grupa = g.ID_GRUPY, r = rok;
    const Sekcja s{QStringLiteral("select typ, id_typu_funkcji from GRUPA_ZASOBY where id_firmy = ? and id_grupy = ? and id_lata_obrot = ?"),
                   {firma, grupa, r},
                   QStringLiteral("delete from GRUPA_ZASOBY where id_firmy = ? and id_grupy = ? and id_lata_obrot = ? "
                                  "and typ = ? and id_typu_funkcji = ?"),
                   QStringLiteral("insert into GRUPA_ZASOBY (id_grupy, id_firmy, typ, id_typu_funkcji, id_lata_obrot) "
                                  "values (?, ?, ?, ?, ?)"),
                   [=](const QString &typ, const QString &id) { return db::Params{firma, grupa, r, typ, id}; },
                   [=](const QString &typ, const QString &id) { return db::Params{grupa, firma, typ, id, r}; }};
    return zapisz(s, wczytane, teraz, error);
}

bool zapiszWydruki(const coredata::GrupaRecord &g, const Stany &wczytane, const Stany &teraz, QString &error)
{
    const qlonglong firma = g.ID_FIRMY, grupa = g.ID_GRUPY;
    const Sekcja s{QStringLiteral("select id_wydruku, '' from GRUPA_WYDRUK where id_firmy = ? and id_grupy = ?"),
                   {firma, grupa},
                   QStringLiteral("delete from GRUPA_WYDRUK where id_firmy = ? and id_grupy = ? and id_wydruku = ?"),
                   QStringLiteral("insert into GRUPA_WYDRUK (id_grupy, id_firmy, id_wydruku) values (?, ?, ?)"),
                   [=](const QString &id, const QString &) { return db::Params{firma, grupa, id.toLongLong()}; },
                   [=](const QString &id, const QString &) { return db::Params{grupa, firma, id.toLongLong()}; }};
    return zapisz(s, wczytane, teraz, error);
}

} // namespace

bool Zapisz_uprawnienia(const coredata::GrupaRecord &grupa, long rok, const DrzewaUprawnien &wczytane,
                        const DrzewaUprawnien &teraz, ZmianyUprawnien zmiany, QString &error)
{
    if (!zmiany.any())
        return true;
    rt::WaitCursor czekaj;
    const QString &nazwa = grupa.NAZWA_GRUPY;
    return db::inTransaction(error, [&](QString &why) {
        return (!zmiany.menu || zapiszMenu(grupa, stanyMenu(wczytane.menu, nazwa), stanyMenu(teraz.menu, nazwa), why))
               && (!zmiany.zasoby || zapiszZasoby(grupa, rok, stanyZasobow(wczytane.zasoby), stanyZasobow(teraz.zasoby), why))
               && (!zmiany.wydruki || zapiszWydruki(grupa, stanyWydrukow(wczytane.wydruki), stanyWydrukow(teraz.wydruki), why));
    });
}

} // namespace admin
