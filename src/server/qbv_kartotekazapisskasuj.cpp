#include "procedures.h"
#include "server.h"

#include <db/transaction.h>

#include <QStringList>

// QBV_KartotekaZapisSkasuj(kind, record, user number): deletes a record with
// everything that belongs to it. For the kind 'firma' that is the company's
// row of FIRMA and its rows in every table that holds an id_firmy (years,
// parameters, options, addresses, accounts, offices, groups, rights,
// documents, settlements), together with the rows that hang on those
// (document lines, their allocations, settlement links, sets of statements).
// The tables are found in the schema itself, so a table added later goes
// with the company without a change here. The activity log is an audit
// trail and keeps its rows. All of it in one transaction: the company is
// gone whole or stays whole.
//
// Refusals: the system row (id 0) and an unknown kind; a company held by
// another user's or program instance's lock fails with a text containing
// "Lock", which the callers recognise. The caller's own lock goes with the
// company. Answers code 0.

namespace server::Internal {
namespace {

// Tables that keep their company's rows after the company is gone.
const QStringList kKept = {QStringLiteral("UZYTKOWNIK_FK_LOG")};

// Rows without a company column of their own, deleted before their parents:
// (table, its column, the parent's table, the parent's key).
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

// The company column of a table: id_firmy, or its prefixed form.
QString companyColumn(const QString &table)
{
    const db::Result cols = db::executeNative(QStringLiteral("select name from pragma_table_info(?)"), {table});
    for (const auto &row : cols.rows) {
        const QString c = row.value(0).toString();
        if (c.compare(QLatin1String("id_firmy"), Qt::CaseInsensitive) == 0 ||
            c.compare(QLatin1String("t_id_firmy"), Qt::CaseInsensitive) == 0)
            return c;
    }
    return {};
}

QString parentFilter(const Dependent &d, QString &parentColumn)
{
    // the chain ends at a table that holds the company
    const QString parent = QString::fromLatin1(d.parent);
    parentColumn = companyColumn(parent);
    if (!parentColumn.isEmpty())
        return QStringLiteral("select %1 from %2 where %3 = ?").arg(QLatin1String(d.key), parent, parentColumn);
    for (const Dependent &up : kDependents)
        if (qstrcmp(up.table, d.parent) == 0) {
            const QString inner = parentFilter(up, parentColumn);
            return QStringLiteral("select %1 from %2 where %3 in (%4)")
                .arg(QLatin1String(d.key), parent, QLatin1String(up.column), inner);
        }
    return {};
}

} // namespace

db::Result QBV_KartotekaZapisSkasuj(const db::Params &args)
{
    const QString kind = textArg(args, 0);
    const long record = longArg(args, 1);
    const long user = longArg(args, 2);
    if (kind.compare(QLatin1String("firma"), Qt::CaseInsensitive) != 0)
        return db::Result::failure(QStringLiteral("QBV_KartotekaZapisSkasuj: nieznany rodzaj kartoteki \"%1\".").arg(kind));
    if (record == 0)
        return db::Result::failure(QStringLiteral("Nie można usunąć firmy systemowej."));

    db::Transaction tx;
    if (!tx.isActive())
        return db::Result::failure(tx.error());

    const db::Result held = db::executeNative(
        QStringLiteral("select id_uzytkownika, host, hostprocess from BLOKADY where rodzaj = ? and id_rekordu = ?"),
        {kind, qlonglong(record)});
    if (!held.ok)
        return held;
    for (const auto &row : held.rows) {
        const bool mine = row.value(0).toLongLong() == user &&
                          row.value(1).toString().compare(hostName(), Qt::CaseInsensitive) == 0 &&
                          row.value(2).toLongLong() == hostProcess();
        if (!mine && instanceMayRun(row.value(1).toString(), long(row.value(2).toLongLong())))
            return db::Result::failure(QStringLiteral("Lock: firma %1 jest zablokowana przez innego użytkownika.").arg(record));
    }

    for (const Dependent &d : kDependents) {
        QString column;
        const QString parents = parentFilter(d, column);
        if (parents.isEmpty())
            continue;
        const db::Result r = db::executeNative(
            QStringLiteral("delete from %1 where %2 in (%3)").arg(QLatin1String(d.table), QLatin1String(d.column), parents),
            {qlonglong(record)});
        if (!r.ok)
            return r;
    }

    const db::Result tables = db::executeNative(
        QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite_%' order by name"));
    if (!tables.ok)
        return tables;
    for (const auto &row : tables.rows) {
        const QString table = row.value(0).toString();
        if (kKept.contains(table, Qt::CaseInsensitive) || table.compare(QLatin1String("FIRMA"), Qt::CaseInsensitive) == 0)
            continue;
        const QString column = companyColumn(table);
        if (column.isEmpty())
            continue;
        const db::Result r =
            db::executeNative(QStringLiteral("delete from %1 where %2 = ?").arg(table, column), {qlonglong(record)});
        if (!r.ok)
            return r;
    }
    const db::Result unlocked =
        db::executeNative(QStringLiteral("delete from BLOKADY where rodzaj = ? and id_rekordu = ?"), {kind, qlonglong(record)});
    if (!unlocked.ok)
        return unlocked;
    const db::Result gone = db::executeNative(QStringLiteral("delete from FIRMA where id_firmy = ?"), {qlonglong(record)});
    if (!gone.ok)
        return gone;
    if (!tx.commit())
        return db::Result::failure(tx.error());
    return code(0);
}

} // namespace server::Internal
