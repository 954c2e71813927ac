#include "uprawnienia.h"

#include <db/statement.h>
#include <db/transaction.h>

#include <QSet>

#include <map>

// The save of the rights window. A section is written as the difference
// between what is stored for the keys its tree shows and what the tree shows:
// the withdrawn keys are deleted, the new grants inserted. The result is the
// tree's state for every shown key, while grants of keys the window does not
// show (rows hidden by the feature switches, accounts that are no longer
// synthetic, prints of hidden groups, the fixed menu rows) stay as stored.
// All flagged sections are one transaction: a group's rights are never left
// half written.

namespace admin {
namespace {

struct Sekcja {
    std::vector<db::Params> usun;
    std::vector<db::Params> dodaj;
};

bool zapisz(const QString &usun, const QString &dodaj, const Sekcja &s, QString &error)
{
    if (!s.usun.empty()) {
        const db::Result r = db::executeMany(usun, s.usun);
        if (!r.ok) {
            error = r.error;
            return false;
        }
    }
    if (!s.dodaj.empty()) {
        const db::Result r = db::executeMany(dodaj, s.dodaj);
        if (!r.ok) {
            error = r.error;
            return false;
        }
    }
    return true;
}

bool stored(const QString &statement, const db::Params &params, QSet<QString> &out, QString &error)
{
    const db::Result r = db::execute(statement, params);
    if (!r.ok) {
        error = r.error;
        return false;
    }
    for (const auto &row : r.rows)
        out.insert(row.value(0).toString().trimmed() + QLatin1Char('\x1f') + row.value(1).toString().trimmed());
    return true;
}

bool zapiszMenu(const coredata::GrupaRecord &g, const std::vector<KolRow> &menu, QString &error)
{
    const qlonglong firma = g.ID_FIRMY, grupa = g.ID_GRUPY;
    QSet<QString> juz;
    if (!stored(QStringLiteral("select id_menu, '' from GRUPA_MENU where id_firmy = ? and id_grupy = ?"), {firma, grupa}, juz, error))
        return false;
    Sekcja s;
    for (const KolRow &r : menu) {
        if (r.ICON == Stale || staleMenu(r.ID_MENU, g.NAZWA_GRUPY))
            continue;
        const bool jest = juz.contains(r.ID_MENU + QLatin1Char('\x1f'));
        if (r.ICON == Przydzielone && !jest)
            s.dodaj.push_back({grupa, firma, r.ID_MENU});
        else if (r.ICON != Przydzielone && jest)
            s.usun.push_back({firma, grupa, r.ID_MENU});
    }
    return zapisz(QStringLiteral("delete from GRUPA_MENU where id_firmy = ? and id_grupy = ? and id_menu = ?"),
                  QStringLiteral("insert into GRUPA_MENU (id_grupy, id_firmy, id_menu) values (?, ?, ?)"), s, error);
}

bool zapiszZasoby(const coredata::GrupaRecord &g, long rok, const std::vector<KRow> &zasoby, QString &error)
{
    const qlonglong firma = g.ID_FIRMY, grupa = g.ID_GRUPY;
    QSet<QString> juz;
    if (!stored(QStringLiteral("select typ, id_typu_funkcji from GRUPA_ZASOBY where id_firmy = ? and id_grupy = ? and id_lata_obrot = ?"),
                {firma, grupa, qlonglong(rok)}, juz, error))
        return false;
    Sekcja s;
    QSet<QString> widziane;
    for (const KRow &r : zasoby) {
        // headers are never stored; the switch row is, although at level 1
        if (poziomWiersza(r) <= 1 && r.TYP != QLatin1String("O"))
            continue;
        const QString k = r.TYP + QLatin1Char('\x1f') + r.ID;
        if (widziane.contains(k))
            continue;
        widziane.insert(k);
        const bool jest = juz.contains(k);
        if (r.IKONA == Przydzielone && !jest)
            s.dodaj.push_back({grupa, firma, r.TYP, r.ID, qlonglong(rok)});
        else if (r.IKONA != Przydzielone && jest)
            s.usun.push_back({firma, grupa, qlonglong(rok), r.TYP, r.ID});
    }
    return zapisz(QStringLiteral("delete from GRUPA_ZASOBY where id_firmy = ? and id_grupy = ? and id_lata_obrot = ? "
                                 "and typ = ? and id_typu_funkcji = ?"),
                  QStringLiteral("insert into GRUPA_ZASOBY (id_grupy, id_firmy, typ, id_typu_funkcji, id_lata_obrot) "
                                 "values (?, ?, ?, ?, ?)"),
                  s, error);
}

bool zapiszWydruki(const coredata::GrupaRecord &g, const std::vector<KWRow> &wydruki, QString &error)
{
    const qlonglong firma = g.ID_FIRMY, grupa = g.ID_GRUPY;
    QSet<QString> juz;
    if (!stored(QStringLiteral("select id_wydruku, '' from GRUPA_WYDRUK where id_firmy = ? and id_grupy = ?"), {firma, grupa}, juz, error))
        return false;
    // one print listed under several headers is one grant, granted when
    // any of its rows is
    std::map<long, bool> pokazane;
    for (const KWRow &r : wydruki)
        if (poziomWiersza(r) > 1)
            pokazane[r.ID] = pokazane[r.ID] || r.IKONA == Przydzielone;
    Sekcja s;
    for (const auto &[id, przydzielony] : pokazane) {
        const bool jest = juz.contains(QString::number(id) + QLatin1Char('\x1f'));
        if (przydzielony && !jest)
            s.dodaj.push_back({grupa, firma, qlonglong(id)});
        else if (!przydzielony && jest)
            s.usun.push_back({firma, grupa, qlonglong(id)});
    }
    return zapisz(QStringLiteral("delete from GRUPA_WYDRUK where id_firmy = ? and id_grupy = ? and id_wydruku = ?"),
                  QStringLiteral("insert into GRUPA_WYDRUK (id_grupy, id_firmy, id_wydruku) values (?, ?, ?)"), s, error);
}

} // namespace

bool Zapisz_uprawnienia(const coredata::GrupaRecord &grupa, long rok, const std::vector<KolRow> &menu,
                        const std::vector<KRow> &zasoby, const std::vector<KWRow> &wydruki, ZmianyUprawnien zmiany,
                        QString &error)
{
    if (!zmiany.any())
        return true;
    db::Transaction tx;
    if (!tx.isActive()) {
        error = tx.error();
        return false;
    }
    if ((zmiany.menu && !zapiszMenu(grupa, menu, error)) || (zmiany.zasoby && !zapiszZasoby(grupa, rok, zasoby, error))
        || (zmiany.wydruki && !zapiszWydruki(grupa, wydruki, error)))
        return false;   // rolled back as the transaction goes
    if (!tx.commit()) {
        error = tx.error();
        return false;
    }
    return true;
}

} // namespace admin
