#pragma once

#include <db/statement.h>

#include <QStringList>

namespace server::Internal {

/** The first of `names` that `table` has as a column (case aside), as the
 *  table spells it; empty when it has none. */
QString kolumnaWlasciciela(const QString &table, const QStringList &names);

/** Deletes an owner's rows (a company's, a fiscal year's) in every table of
 *  the schema that has one of `ownerColumns`, except the tables `kept`, and
 *  before them the rows without such a column that hang on them: document
 *  lines and their allocations, settlement entries, the parts of report
 *  definitions. The tables are found in the schema, so a table added later
 *  goes with its owner without a change here. The owner's own row is the
 *  caller's, and so is the transaction. */
db::Result usunWierszeWlasciciela(const QStringList &ownerColumns, qlonglong owner, const QStringList &kept);

} // namespace server::Internal
