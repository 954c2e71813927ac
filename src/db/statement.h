#pragma once

#include "decimal.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <vector>

namespace db {

using Params = QVariantList;
using ResultRow = QVariantList;

/** The answer of one statement: its rows (the first result set with rows),
 *  and on failure the database's own error text. */
struct Result {
    bool ok = true;
    QString error;
    std::vector<ResultRow> rows;
    int affected = -1;

    static Result failure(const QString &text) { Result r; r.ok = false; r.error = text; return r; }
};

/** A parsed `CALL name(arg, ...)`: `?` takes the next parameter in order;
 *  numbers and quoted texts written in the statement are taken as values. */
struct Call {
    QString name;
    Params args;
};

/** Recognises "CALL name", "CALL name(...)", "{call name(...)}"; false for
 *  every other statement. On a malformed call `error` is set. */
bool parseCall(const QString &statement, const Params &params, Call &call, QString *error = nullptr);

/** Runs one statement on the calling thread's connection, values bound in
 *  order to the `?` marks. A call goes to the server's procedure or, on the
 *  embedded database, to the stand-in registry. A db::Decimal parameter binds
 *  exactly. Never throws; a lost connection comes back as a failure with the
 *  driver's text. */
Result execute(const QString &statement, const Params &params = {});

/** Runs one statement once for each row of values (the lines of a document,
 *  a copied list), on a statement prepared once for the whole call: never a
 *  prepare per row. On the embedded database a plain `insert ... values
 *  (?, ...)` takes a group of rows per step. Stops at the first failure with
 *  the database's text; `affected` counts the rows written. Run it inside a
 *  db::Transaction when the rows stand or fall together. */
Result executeMany(const QString &statement, const std::vector<Params> &rows);

/** The stand-in server's entry for `CALL` on a database without stored
 *  procedures. Installed by server::install(). */
using CallHandler = std::function<Result(const Call &call)>;
void setCallHandler(CallHandler handler);

/** Runs a statement as written (already in the connection's dialect): the
 *  stand-in procedures use it for their own SQL. */
Result executeNative(const QString &statement, const Params &params = {});

} // namespace db
