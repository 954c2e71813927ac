#include "statement.h"
#include "connection.h"
#include "sqliteapi.h"
#include "sqlitestatement.h"
#include "transaction.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QSqlError>
#include <QSqlQuery>


// Many rows through one statement: the lines of a document, a copied list.
// On the embedded database the rows go straight to SQLite, bound on a
// statement prepared once per call, and a plain insert takes a group of rows
// per step; Qt's binding costs more than SQLite's own work on rows this
// small. Elsewhere the statement is prepared once and run per row.

namespace db {
namespace {

using Statement = Internal::SqliteStatement;

/** "insert into T (a, b) values (?, ?)": the part before the row of marks, and the count of marks. */
bool plainInsert(const QString &statement, QString *head, int *marks)
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*(insert\\s+into\\s+[\\w.]+\\s*\\([^()]*\\)\\s*values)\\s*\\(((?:\\s*\\?\\s*,)*\\s*\\?\\s*)\\)\\s*;?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(statement);
    if (!m.hasMatch())
        return false;
    *head = m.captured(1);
    *marks = int(m.captured(2).count(QLatin1Char('?')));
    return true;
}

Result bulkSqlite(sqlite3 *handle, const QString &text, const std::vector<Params> &rows)
{
    Result r;
    r.affected = 0;
    QString head;
    int columns = 0;
    // Small enough to stay within SQLite's limit of bound values at any build.
    const bool grouped = plainInsert(text, &head, &columns) && columns > 0;
    const int groupRows = grouped ? std::max(1, std::min(128, 999 / columns)) : 1;
    size_t done = 0;
    auto runRows = [&](Statement &st, size_t count) -> bool {
        int index = 1;
        for (size_t i = 0; i < count; ++i) {
            const Params &row = rows[done + i];
            for (const QVariant &v : row) {
                if (st.bind(index++, v) != SQLITE_OK) {
                    r = Result::failure(st.error());
                    return false;
                }
            }
        }
        if (!st.run()) {
            r = Result::failure(st.error());
            return false;
        }
        r.affected += st.changes();
        done += count;
        return true;
    };
    auto checkWidth = [&](const Params &row, int expected) {
        if (row.size() == expected)
            return true;
        r = Result::failure(QStringLiteral("Liczba parametrów (%1) nie zgadza się z poleceniem (%2).")
                                .arg(row.size())
                                .arg(expected));
        return false;
    };
    if (groupRows > 1 && rows.size() >= size_t(groupRows)) {
        QString group = head;
        const QString one = QLatin1Char('(') + QStringList(columns, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
        for (int i = 0; i < groupRows; ++i)
            group += (i ? QStringLiteral(",") : QStringLiteral(" ")) + one;
        Statement st(handle, group);
        if (!st.isValid())
            return Result::failure(st.error());
        while (rows.size() - done >= size_t(groupRows)) {
            for (int i = 0; i < groupRows; ++i)
                if (!checkWidth(rows[done + i], columns))
                    return r;
            if (!runRows(st, groupRows))
                return r;
        }
    }
    if (done < rows.size()) {
        Statement st(handle, text);
        if (!st.isValid())
            return Result::failure(st.error());
        const int width = st.parameters();
        while (done < rows.size()) {
            if (!checkWidth(rows[done], width) || !runRows(st, 1))
                return r;
        }
    }
    return r;
}

} // namespace

Result executeMany(const QString &statement, const std::vector<Params> &rows)
{
    Result refusal;
    Connection *c = Internal::connectionForStatement(refusal);
    if (!c)
        return refusal;
    auto eachRow = [&rows](auto run) {
        Result total;
        total.affected = 0;
        for (const Params &row : rows) {
            Result one = run(row);
            if (!one.ok)
                return one;
            total.affected += std::max(0, one.affected);
        }
        return total;
    };
    Call call;
    if (parseCall(statement, {}, call))   // each call is the procedure's own unit of work
        return eachRow([&](const Params &row) { return execute(statement, row); });
    const QString text = c->dialect().translate(statement);
    if (sqlite3 *handle = c->sqliteHandle())
        return bulkSqlite(handle, text, rows);
    return eachRow([&](const Params &row) { return executeNative(text, row); });
}

} // namespace db
