#pragma once

#include "decimal.h"

#include <QByteArrayView>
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
 *  and on failure the text for the user: the embedded file's own failures
 *  (busy, damaged, full, read-only, unreadable) in the user's words with the
 *  database's text in `detail`, any other the database's own text. */
struct Result {
    bool ok = true;
    QString error;
    QString detail;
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
 *  db::inTransaction() when the rows stand or fall together. */
Result executeMany(const QString &statement, const std::vector<Params> &rows);

/** The stand-in server's entry for `CALL` on a database without stored
 *  procedures. Installed by server::install(). */
using CallHandler = std::function<Result(const Call &call)>;
void setCallHandler(CallHandler handler);

/** Runs a statement as written (already in the connection's dialect): the
 *  stand-in procedures use it for their own SQL. */
Result executeNative(const QString &statement, const Params &params = {});

/** The current row of a streamed statement, read column by column in its
 *  own type: no row is copied into values or texts unless asked for. What
 *  it hands out is valid until the next row. */
class Row {
public:
    enum Type { Integer = 1, Float = 2, Text = 3, Blob = 4, Null = 5 };

    int columns() const;
    Type type(int column) const;
    bool isNull(int column) const { return type(column) == Null; }
    qint64 toInt(int column) const;
    double toDouble(int column) const;
    /** The value as UTF-8 text (a number as SQLite writes it). */
    QByteArrayView utf8(int column) const;
    QString toString(int column) const;
    /** The value as toString() gives it, written over `into` in the room it
     *  has: a long read fills one row's texts row after row, without a new
     *  string for every one. */
    void readString(int column, QString &into) const;
    /** A column's value in its own type, looked up once: what type() and
     *  then toInt() or utf8() give, in one call, for a long read of many rows. */
    struct Field {
        Type type = Null;
        qint64 integer = 0;           // an Integer's value
        QByteArrayView utf8;          // a Text's bytes (a blob is left as it is stored)
    };
    Field field(int column) const;
    /** UTF-8 bytes (a Field's) decoded over `into`, as readString() does. */
    static void readUtf8(QByteArrayView utf8, QString &into);
    /** The value as a buffered Result row holds it. */
    QVariant value(int column) const;
    /** The value as Decimal::fromVariant() reads it from that row. */
    Decimal toDecimal(int column) const;

private:
    friend struct RowAccess;
    /** The stepped statement's value of `column`: a column is most often asked
     *  its type and then its value, and the value is looked up once for both. */
    void *cell(int column) const;
    void *m_stmt = nullptr;                       // the stepped statement on the direct path
    mutable void *m_cell = nullptr;               // the value of the column asked last on this row
    mutable int m_cellColumn = -1;
    mutable int m_columns = -1;                   // of the stepped statement, asked once
    const ResultRow *m_values = nullptr;          // otherwise a row of the driver
    mutable std::vector<QByteArray> m_texts;
};

/** Takes each row in turn; answering false ends the statement early, which
 *  is no failure. */
using RowHandler = std::function<bool(const Row &row)>;

/** Runs a statement of the program's dialect (no call) and hands each row to
 *  `each` as it is stepped, keeping none: for lists and reports that put a
 *  row straight into a line or a band. The answer carries no rows. */
Result stream(const QString &statement, const Params &params, const RowHandler &each);

/** As stream(), for a statement written in the connection's dialect. */
Result streamNative(const QString &statement, const Params &params, const RowHandler &each);

} // namespace db
