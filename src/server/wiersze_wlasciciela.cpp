#include "wiersze_wlasciciela.h"

namespace server::Internal {
namespace {

// Rows without an owner column of their own, deleted before their parents:
// (table, its column, the parent's table, the parent's key). A table of the
// list that has an owner column itself goes with the other owned tables.
struct Dependent {
    const char *table, *column, *parent, *key;
};
const Dependent kDependents[] = {
    {"MPK_DANE", "id_poz_dok", "POZ_DOK", "id_poz_dok"},
    {"BT_DANE", "id_poz_dok", "POZ_DOK", "id_poz_dok"},
    {"REJESTR_VAT", "id_nag_dok", "NAG_DOK", "id_nag_dok"},
    {"POZ_DOK", "id_nag_dok", "NAG_DOK", "id_nag_dok"},
    {"ROZLICZENIE", "id_rozrachunku", "ROZRACHUNEK", "id_rozrachunku"},
    {"ZESTAW_SKLADOWE", "id_zestaw_poz", "ZESTAW_POZ", "id_zestaw_poz"},
    {"ZESTAW_POZ", "id_zestaw_nag", "ZESTAW_NAG", "id_zestaw_nag"},
    {"ZESTAW_NAG", "id_lata_obrot", "LATA_OBROTOWE", "id_lata_obrot"},
};

/** The statement selecting the parent keys of the owner's rows; the chain of
 *  parents ends at a table that holds the owner. */
QString parentFilter(const Dependent &d, const QStringList &ownerColumns)
{
    const QString parent = QString::fromLatin1(d.parent);
    const QString owner = kolumnaWlasciciela(parent, ownerColumns);
    if (!owner.isEmpty())
        return QStringLiteral("select %1 from %2 where %3 = ?").arg(QLatin1String(d.key), parent, owner);
    for (const Dependent &up : kDependents)
        if (qstrcmp(up.table, d.parent) == 0) {
            const QString inner = parentFilter(up, ownerColumns);
            if (inner.isEmpty())
                return {};
            return QStringLiteral("select %1 from %2 where %3 in (%4)").arg(QLatin1String(d.key), parent, QLatin1String(up.column), inner);
        }
    return {};
}

} // namespace

QString kolumnaWlasciciela(const QString &table, const QStringList &names)
{
    const db::Result cols = db::executeNative(QStringLiteral("select name from pragma_table_info(?)"), {table});
    for (const QString &name : names)
        for (const auto &row : cols.rows) {
            const QString c = row.value(0).toString();
            if (c.compare(name, Qt::CaseInsensitive) == 0)
                return c;
        }
    return {};
}

db::Result usunWierszeWlasciciela(const QStringList &ownerColumns, qlonglong owner, const QStringList &kept)
{
    for (const Dependent &d : kDependents) {
        if (!kolumnaWlasciciela(QString::fromLatin1(d.table), ownerColumns).isEmpty())
            continue;
        const QString parents = parentFilter(d, ownerColumns);
        if (parents.isEmpty())
            continue;
        const db::Result r = db::executeNative(
            QStringLiteral("delete from %1 where %2 in (%3)").arg(QLatin1String(d.table), QLatin1String(d.column), parents), {owner});
        if (!r.ok)
            return r;
    }
    const db::Result tables = db::executeNative(
        QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite_%' order by name"));
    if (!tables.ok)
        return tables;
    for (const auto &row : tables.rows) {
        const QString table = row.value(0).toString();
        if (kept.contains(table, Qt::CaseInsensitive))
            continue;
        const QString column = kolumnaWlasciciela(table, ownerColumns);
        if (column.isEmpty())
            continue;
        const db::Result r = db::executeNative(QStringLiteral("delete from %1 where %2 = ?").arg(table, column), {owner});
        if (!r.ok)
            return r;
    }
    return db::Result{};
}

} // namespace server::Internal
