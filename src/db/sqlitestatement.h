#pragma once

#include "decimal.h"
#include "sqliteapi.h"
#include "statement.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringEncoder>
#include <QVariant>

#include <vector>

namespace db::Internal {

/** One statement prepared on SQLite itself, bound and stepped without Qt's
 *  driver in between: Qt's binding costs more than SQLite's own work on a
 *  short statement. Values are bound and read as Qt's driver binds and reads
 *  them, so rows written and read either way are alike. */
class SqliteStatement {
public:
    SqliteStatement(sqlite3 *db, const QString &text) : m_db(db)
    {
        const QByteArray utf8 = text.toUtf8();
        if (sqliteApi().prepare(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr) != SQLITE_OK)
            m_stmt = nullptr;
    }
    ~SqliteStatement()
    {
        if (m_stmt)
            sqliteApi().finalize(m_stmt);
    }
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool isValid() const { return m_stmt != nullptr; }
    int parameters() const { return sqliteApi().parameterCount(m_stmt); }
    QString error() const { return QString::fromUtf8(sqliteApi().errmsg(m_db)); }

    // Values are bound as Qt's driver binds them, so rows written either way
    // read back alike. The texts stay alive in the caller's rows until the
    // step is done.
    int bind(int index, const QVariant &value)
    {
        switch (value.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            return sqliteApi().bindNull(m_stmt, index);
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return value.isNull() ? sqliteApi().bindNull(m_stmt, index) : sqliteApi().bindInt64(m_stmt, index, value.toLongLong());
        case QMetaType::ULongLong:
            return sqliteApi().bindInt64(m_stmt, index, qint64(value.toULongLong()));
        case QMetaType::Double:
        case QMetaType::Float:
            return sqliteApi().bindDouble(m_stmt, index, value.toDouble());
        case QMetaType::QString: {
            const QString *s = static_cast<const QString *>(value.constData());
            if (s->isNull())
                return sqliteApi().bindText(m_stmt, index, "", 0, SQLITE_STATIC);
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
            return sqliteApi().bindBlob(m_stmt, index, b->constData(), int(b->size()), SQLITE_STATIC);
        }
        default:
            break;
        }
        if (value.userType() == qMetaTypeId<Decimal>()) {
            const Decimal d = value.value<Decimal>();
            return d.units() % 100 == 0 ? sqliteApi().bindInt64(m_stmt, index, d.toLongLong())
                                        : sqliteApi().bindDouble(m_stmt, index, d.toDouble());
        }
        QString text;
        if (value.typeId() == QMetaType::QDateTime)
            text = value.toDateTime().toString(Qt::ISODateWithMs);
        else if (value.typeId() == QMetaType::QDate)
            text = value.toDate().toString(Qt::ISODate);
        else
            text = value.toString();
        return sqliteApi().bindText16(m_stmt, index, text.utf16(), int(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
    }

    /** Runs the bound statement to its end; rows it returns are added to
     *  `rows` when given (read as Qt's driver reads them), else not read. */
    bool run(std::vector<QVariantList> *rows = nullptr)
    {
        const int columns = rows ? sqliteApi().columnCount(m_stmt) : 0;
        return each([&](sqlite3_stmt *) {
            if (rows) {
                QVariantList row;
                row.reserve(columns);
                for (int i = 0; i < columns; ++i)
                    row.append(column(i));
                rows->push_back(std::move(row));
            }
            return true;
        });
    }

    /** Runs the bound statement, handing every row to `row` as it is
     *  stepped; `row` answering false ends the run early, which is no
     *  failure. */
    template <class RowFn>
    bool each(RowFn &&row)
    {
        // The texts are bound only now: the buffer no longer moves.
        for (const auto &t : m_texts) {
            if (sqliteApi().bindText(m_stmt, t.index, m_utf8.constData() + t.start, t.size, SQLITE_STATIC) != SQLITE_OK) {
                m_texts.clear();
                m_utf8.resize(0);
                return false;
            }
        }
        int rc;
        while ((rc = sqliteApi().step(m_stmt)) == SQLITE_ROW) {
            if (!row(m_stmt)) {
                rc = SQLITE_DONE;
                break;
            }
        }
        m_code = rc == SQLITE_DONE ? 0 : sqliteApi().errcode(m_db);
        if (rc != SQLITE_DONE)
            m_error = QString::fromUtf8(sqliteApi().errmsg(m_db));
        sqliteApi().reset(m_stmt);
        m_texts.clear();
        m_utf8.resize(0);
        return rc == SQLITE_DONE;
    }

    /** A column of the current row as Qt's driver reads it. */
    static QVariant value(sqlite3_stmt *stmt, int i)
    {
        switch (sqliteApi().columnType(stmt, i)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqliteApi().columnInt64(stmt, i)));
        case SQLITE_FLOAT:
            return QVariant(sqliteApi().columnDouble(stmt, i));
        case SQLITE_BLOB: {
            const void *b = sqliteApi().columnBlob(stmt, i);
            return QVariant(QByteArray(static_cast<const char *>(b), sqliteApi().columnBytes(stmt, i)));
        }
        case SQLITE_NULL:
            return QVariant(QMetaType::fromType<QString>());
        default: {
            // the stored UTF-8 read by the program's own decoder: SQLite's
            // UTF-16 translation would build a second copy of every text
            const unsigned char *t = sqliteApi().columnText(stmt, i);
            QString text;
            Row::readUtf8(QByteArrayView(reinterpret_cast<const char *>(t), t ? sqliteApi().columnBytes(stmt, i) : 0), text);
            return QVariant(text);
        }
        }
    }

    int changes() const { return sqliteApi().changes(m_db); }
    /** Whether the statement answers with rows (a select). */
    bool returnsRows() const { return sqliteApi().columnCount(m_stmt) > 0; }
    /** The text and primary code of the last failed run. */
    QString runError() const { return m_error; }
    int runCode() const { return m_code & 0xff; }
    /** Taken by a run in progress (a statement asked again further up the stack). */
    bool busy = false;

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
    QString m_error;
    int m_code = 0;

    QVariant column(int i) const { return value(m_stmt, i); }
};


} // namespace db::Internal
