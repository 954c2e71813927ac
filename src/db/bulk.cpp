#include "statement.h"
#include "connection.h"
#include "sqliteapi.h"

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

using Internal::sqliteHandle;
const Internal::SqliteApi &api() { return Internal::sqliteApi(); }

class Statement {
public:
    Statement(sqlite3 *db, const QString &text) : m_db(db)
    {
        const QByteArray utf8 = text.toUtf8();
        if (api().prepare(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr) != SQLITE_OK)
            m_stmt = nullptr;
    }
    ~Statement()
    {
        if (m_stmt)
            api().finalize(m_stmt);
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool isValid() const { return m_stmt != nullptr; }
    int parameters() const { return api().parameterCount(m_stmt); }
    QString error() const { return QString::fromUtf8(api().errmsg(m_db)); }

    // Values are bound as Qt's driver binds them, so rows written either way
    // read back alike. The texts stay alive in the caller's rows until the
    // step is done.
    int bind(int index, const QVariant &value)
    {
        switch (value.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            return api().bindNull(m_stmt, index);
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return value.isNull() ? api().bindNull(m_stmt, index) : api().bindInt64(m_stmt, index, value.toLongLong());
        case QMetaType::ULongLong:
            return api().bindInt64(m_stmt, index, qint64(value.toULongLong()));
        case QMetaType::Double:
        case QMetaType::Float:
            return api().bindDouble(m_stmt, index, value.toDouble());
        case QMetaType::QString: {
            const QString *s = static_cast<const QString *>(value.constData());
            if (s->isNull())
                return api().bindText(m_stmt, index, "", 0, SQLITE_STATIC);
            // Encoded once into this step's own buffer: SQLite then keeps the
            // text as it is, without a conversion and a copy of its own.
            const qsizetype start = m_utf8.size();
            m_utf8.resize(start + s->size() * 3);
            char *end = m_encoder.appendToBuffer(m_utf8.data() + start, *s);
            m_utf8.resize(end - m_utf8.data());
            m_texts.push_back({start, int(end - m_utf8.data() - start), index});
            return SQLITE_OK;
        }
        case QMetaType::QByteArray: {
            const QByteArray *b = static_cast<const QByteArray *>(value.constData());
            return api().bindBlob(m_stmt, index, b->constData(), int(b->size()), SQLITE_STATIC);
        }
        default:
            break;
        }
        if (value.userType() == qMetaTypeId<Decimal>()) {
            const Decimal d = value.value<Decimal>();
            return d.units() % 100 == 0 ? api().bindInt64(m_stmt, index, d.toLongLong())
                                        : api().bindDouble(m_stmt, index, d.toDouble());
        }
        QString text;
        if (value.typeId() == QMetaType::QDateTime)
            text = value.toDateTime().toString(Qt::ISODateWithMs);
        else if (value.typeId() == QMetaType::QDate)
            text = value.toDate().toString(Qt::ISODate);
        else
            text = value.toString();
        return api().bindText16(m_stmt, index, text.utf16(), int(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
    }

    /** Runs the bound statement to its end; rows it may return are not read. */
    bool run()
    {
        // The texts are bound only now: the buffer no longer moves.
        for (const auto &t : m_texts) {
            if (api().bindText(m_stmt, t.index, m_utf8.constData() + t.start, t.size, SQLITE_STATIC) != SQLITE_OK) {
                m_texts.clear();
                m_utf8.resize(0);
                return false;
            }
        }
        int rc;
        while ((rc = api().step(m_stmt)) == SQLITE_ROW) {
        }
        api().reset(m_stmt);
        m_texts.clear();
        m_utf8.resize(0);
        return rc == SQLITE_DONE;
    }
    int changes() const { return api().changes(m_db); }

private:
    struct Text {
        qsizetype start;
        int size;
        int index;
    };
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    QStringEncoder m_encoder{QStringEncoder::Utf8};
    QByteArray m_utf8;           // keeps its capacity from step to step
    std::vector<Text> m_texts;
};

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
    Connection *c = Connection::current();
    if (!c)
        return Result::failure(Connection::lastOpenError());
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
    if (sqlite3 *handle = api().ok ? sqliteHandle(c->database()) : nullptr)
        return bulkSqlite(handle, text, rows);
    return eachRow([&](const Params &row) { return executeNative(text, row); });
}

} // namespace db
