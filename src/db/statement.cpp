#include "statement.h"
#include "connection.h"
#include "dialect.h"
#include "embedded.h"
#include "sqliteapi.h"
#include "sqlitestatement.h"
#include "transaction.h"
#include "utf8.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringDecoder>

#include <cmath>
#include <cstdint>
#include <mutex>

namespace db {

struct RowAccess {
    static void set(Row &row, sqlite3_stmt *stmt)
    {
        if (row.m_stmt != stmt)
            row.m_columns = -1;
        row.m_stmt = stmt;
        row.m_values = nullptr;
        row.m_cellColumn = -1;
    }
    static void set(Row &row, const ResultRow &values)
    {
        row.m_stmt = nullptr;
        row.m_values = &values;
        row.m_texts.clear();
    }
};

namespace {

std::mutex g_mutex;
CallHandler g_handler;

// SQLSTATE class 08: the link to the server is gone (a dropped network, a
// restarted server). The driver still calls the connection open.
thread_local bool t_linkLost = false;
// SQLite's primary code of the last failure on this thread.
thread_local int t_sqliteCode = 0;

QString errorText(const QSqlError &e)
{
    const auto codes = e.nativeErrorCode().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &code : codes)
        if (code.trimmed().startsWith(QLatin1String("08")))
            t_linkLost = true;
    t_sqliteCode = e.nativeErrorCode().toInt() & 0xff;
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    if (t.isEmpty())
        t = QStringLiteral("Błąd wykonania polecenia SQL.");
    return t;
}

QVariant bindable(const QVariant &v, const Dialect &dialect)
{
    if (v.userType() == qMetaTypeId<Decimal>()) {
        const Decimal d = v.value<Decimal>();
        // SQLite keeps NUMERIC values as integers when they are whole and as
        // REAL otherwise; the server takes the exact text.
        if (dialect.kind() == Dialect::Kind::Sqlite)
            return d.units() % 100 == 0 ? QVariant(qlonglong(d.toLongLong())) : QVariant(d.toDouble());
        return d.toString();
    }
    if (v.typeId() == QMetaType::Bool)
        return int(v.toBool());
    // a text left empty is an empty text, not a missing value: Qt would bind
    // a null QString as NULL and a NOT NULL text column would refuse it
    if (v.typeId() == QMetaType::QString && static_cast<const QString *>(v.constData())->isNull())
        return QStringLiteral("");
    return v;
}

bool startsWithWord(const QString &statement, QLatin1String word)
{
    int i = 0;
    while (i < statement.size() && statement[i].isSpace())
        ++i;
    return QStringView(statement).mid(i, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

bool changesSchema(const QString &statement)
{
    return startsWithWord(statement, QLatin1String("create")) || startsWithWord(statement, QLatin1String("alter"))
           || startsWithWord(statement, QLatin1String("drop"));
}

Result paramCountMismatch(qsizetype given, int expected)
{
    return Result::failure(QStringLiteral("Liczba parametrów (%1) nie zgadza się z poleceniem (%2).").arg(given).arg(expected));
}

// The embedded database's direct path: the statement prepared, bound and
// stepped on SQLite itself, its rows read as Qt's driver reads them or handed
// to `each` as they come.
Result runNative(Connection &c, sqlite3 *handle, const QString &text, const Params &params, const RowHandler *each)
{
    QString error;
    std::unique_ptr<Internal::SqliteStatement> own;
    Internal::SqliteStatement *st = c.statements().native(handle, text, own, &error);
    if (!st) {
        // a damaged or locked schema already refuses the preparing
        t_sqliteCode = Internal::sqliteApi().errcode(handle) & 0xff;
        return Result::failure(error.isEmpty() ? QStringLiteral("Błąd wykonania polecenia SQL.") : error);
    }
    if (st->parameters() != params.size())
        return paramCountMismatch(params.size(), st->parameters());
    struct Busy {
        Internal::SqliteStatement *st;
        ~Busy() { st->busy = false; }
    } busy{st};
    st->busy = true;
    for (int i = 0; i < params.size(); ++i)
        if (st->bind(i + 1, params[i]) != SQLITE_OK) {
            t_sqliteCode = Internal::sqliteApi().errcode(handle) & 0xff;
            return Result::failure(st->error());
        }
    Result r;
    bool done;
    if (each) {
        Row row;
        done = st->each([&](sqlite3_stmt *stepped) {
            RowAccess::set(row, stepped);
            return (*each)(row);
        });
    } else {
        done = st->run(&r.rows);
    }
    if (!done) {
        t_sqliteCode = st->runCode();
        return Result::failure(st->runError().isEmpty() ? QStringLiteral("Błąd wykonania polecenia SQL.") : st->runError());
    }
    if (!st->returnsRows())
        r.affected = st->changes();
    if (changesSchema(text))
        c.statements().forgetPrepared();
    return r;
}

Result run(Connection &c, const QString &text, const Params &params, const RowHandler *each)
{
    if (sqlite3 *handle = c.sqliteHandle())
        return runNative(c, handle, text, params, each);
    QString error;
    auto lease = c.statements().acquire(c.database(), text, &error);
    if (!lease)
        return Result::failure(error.isEmpty() ? QStringLiteral("Błąd wykonania polecenia SQL.") : error);
    Internal::StatementCache::Entry *entry = lease->entry();
    if (entry && entry->params >= 0 && entry->params != params.size())
        return paramCountMismatch(params.size(), entry->params);
    QSqlQuery &q = lease->query();
    for (int i = 0; i < params.size(); ++i)
        q.bindValue(i, bindable(params[i], c.dialect()));
    if (!q.exec())
        return Result::failure(errorText(q.lastError()));
    if (entry)
        entry->params = int(params.size());
    if (changesSchema(text))
        c.statements().forgetPrepared();
    Result r;
    // A procedure on the server may answer with several result sets; the
    // program reads the first one that has columns.
    do {
        if (q.isSelect()) {
            const int columns = q.record().count();
            while (q.next()) {
                ResultRow row;
                row.reserve(columns);
                for (int i = 0; i < columns; ++i)
                    row.append(q.value(i));
                r.rows.push_back(std::move(row));
            }
            if (q.lastError().isValid() && q.lastError().type() != QSqlError::NoError)
                return Result::failure(errorText(q.lastError()));
            if (each) {
                // the driver has read them already; handed on one by one all the same
                Row row;
                for (const ResultRow &values : r.rows) {
                    RowAccess::set(row, values);
                    if (!(*each)(row))
                        break;
                }
                r.rows.clear();
            }
            break;
        }
        r.affected = q.numRowsAffected();
    } while (q.nextResult());
    return r;
}

// Most statements are not calls: a look at the first word spares them the
// full pattern.
bool mayBeCall(const QString &statement)
{
    return startsWithWord(statement, QLatin1String("{")) || startsWithWord(statement, QLatin1String("call"));
}

bool nameStart(QChar c)
{
    return c == QLatin1Char('_') || (c.unicode() < 0x80 && c.isLetter());
}

bool nameCharacter(QChar c)
{
    return nameStart(c) || c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

/** A call's head, "{call name(args)};" with any blanks, the braces, the
 *  arguments and the semicolon each optional: its procedure's name and the
 *  text between its parentheses (a null text without them). False for any
 *  other statement. */
bool callHead(const QString &s, QString &name, QString &args)
{
    qsizetype i = 0;
    auto skip = [&] {
        while (i < s.size() && sqlBlank(s[i]))
            ++i;
    };
    // blanks, at most one closing brace and one semicolon, blanks, the end
    auto tail = [&](qsizetype from) {
        i = from;
        skip();
        if (i < s.size() && s[i] == QLatin1Char('}'))
            ++i;
        skip();
        if (i < s.size() && s[i] == QLatin1Char(';'))
            ++i;
        skip();
        return i == s.size();
    };
    skip();
    if (i < s.size() && s[i] == QLatin1Char('{'))
        ++i;
    skip();
    if (QStringView(s).mid(i, 4).compare(QLatin1String("call"), Qt::CaseInsensitive) != 0)
        return false;
    i += 4;
    if (i >= s.size() || !sqlBlank(s[i]))
        return false;
    skip();
    const qsizetype from = i;
    if (i >= s.size() || !nameStart(s[i]))
        return false;
    while (i < s.size() && nameCharacter(s[i]))
        ++i;
    name = s.mid(from, i - from);
    skip();
    if (i < s.size() && s[i] == QLatin1Char('(')) {
        const qsizetype open = i;
        const qsizetype close = s.lastIndexOf(QLatin1Char(')'));
        if (close <= open || !tail(close + 1))
            return false;
        args = s.mid(open + 1, close - open - 1);
        return true;
    }
    args = QString();
    return tail(i);
}

} // namespace

int Row::columns() const
{
    if (!m_stmt)
        return int(m_values->size());
    // a statement's rows all have its columns
    if (m_columns < 0)
        m_columns = Internal::sqliteApi().columnCount(static_cast<sqlite3_stmt *>(m_stmt));
    return m_columns;
}

// The value is read on the thread that steps the statement, on a connection
// no other thread uses: what a column's own reads would do, without asking
// the statement for the column again. Asked for every column of every row:
// written into each read of this file rather than called.
inline void *Row::cell(int column) const
{
    if (m_cellColumn != column) {
        m_cell = Internal::sqliteApi().columnValue(static_cast<sqlite3_stmt *>(m_stmt), column);
        m_cellColumn = column;
    }
    return m_cell;
}

Row::Type Row::type(int column) const
{
    if (m_stmt)
        return Type(Internal::sqliteApi().valueType(static_cast<sqlite3_value *>(cell(column))));
    const QVariant &v = m_values->at(column);
    if (v.isNull())
        return Null;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return Float;
    case QMetaType::QByteArray:
        return Blob;
    default:
        return Text;
    }
}

qint64 Row::toInt(int column) const
{
    return m_stmt ? Internal::sqliteApi().valueInt64(static_cast<sqlite3_value *>(cell(column)))
                  : m_values->at(column).toLongLong();
}

double Row::toDouble(int column) const
{
    return m_stmt ? Internal::sqliteApi().valueDouble(static_cast<sqlite3_value *>(cell(column)))
                  : m_values->at(column).toDouble();
}

QByteArrayView Row::utf8(int column) const
{
    if (m_stmt) {
        auto *v = static_cast<sqlite3_value *>(cell(column));
        const unsigned char *t = Internal::sqliteApi().valueText(v);
        return QByteArrayView(reinterpret_cast<const char *>(t), t ? Internal::sqliteApi().valueBytes(v) : 0);
    }
    if (m_texts.size() < size_t(m_values->size()))
        m_texts.resize(m_values->size());
    const QVariant &v = m_values->at(column);
    m_texts[size_t(column)] = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
    return m_texts[size_t(column)];
}

QString Row::toString(int column) const
{
    if (m_stmt)
        return QString::fromUtf8(utf8(column));
    return m_values->at(column).toString();
}

void Row::readString(int column, QString &into) const
{
    if (!m_stmt) {
        into = m_values->at(column).toString();
        return;
    }
    readUtf8(utf8(column), into);
}

namespace {

bool isAscii(QByteArrayView u)
{
    const char *p = u.data();
    const char *const end = p + u.size();
    for (; end - p >= 8; p += 8)
        if (!utf8::eightAscii(p))
            return false;
    for (; p != end; ++p)
        if (std::uint8_t(*p) >= 0x80)
            return false;
    return true;
}

/** Decodes `u` into `out` (room for as many units as it has bytes) where it
 *  holds only letters of one or two bytes, as the Latin and Polish ones are:
 *  the length it took, or -1 where it holds anything else, left to the full
 *  decoder. */
qsizetype decodeTwoByteLetters(QByteArrayView u, char16_t *out)
{
    const auto *p = reinterpret_cast<const unsigned char *>(u.data());
    const auto *const end = p + u.size();
    char16_t *o = out;
    while (p != end) {
        if (end - p >= 8 && utf8::eightAscii(p)) {
            for (int k = 0; k < 8; ++k)
                o[k] = p[k];
            p += 8;
            o += 8;
            continue;
        }
        const int c = utf8::nextShort(p, end);
        if (c < 0)
            return -1;
        *o++ = char16_t(c);
    }
    return o - out;
}

} // namespace

void Row::readUtf8(QByteArrayView u, QString &into)
{
    // most texts are plain ASCII, which is Latin-1 too: widened straight into
    // the room the string has
    if (!u.isEmpty() && isAscii(u)) [[likely]] {
        into = QLatin1StringView(u.data(), u.size());
        return;
    }
    // a text is never longer in UTF-16 than in UTF-8: decoded straight into
    // the room, then cut to what it took (a string another shares is left to it)
    into.resize(u.size());
    const qsizetype decoded = decodeTwoByteLetters(u, reinterpret_cast<char16_t *>(into.data()));
    if (decoded >= 0) {
        into.truncate(decoded);
        return;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QChar *end = decoder.appendToBuffer(into.data(), u);
    into.truncate(end - into.constData());
}

Row::Field Row::field(int column) const
{
    Field f;
    if (!m_stmt) {
        f.type = type(column);
        if (f.type == Integer)
            f.integer = toInt(column);
        else if (f.type == Text)
            f.utf8 = utf8(column);
        return f;
    }
    const Internal::SqliteApi &api = Internal::sqliteApi();
    auto *v = static_cast<sqlite3_value *>(cell(column));
    f.type = Type(api.valueType(v));
    if (f.type == Integer) {
        f.integer = api.valueInt64(v);
    } else if (f.type == Text) {
        const unsigned char *t = api.valueText(v);
        f.utf8 = QByteArrayView(reinterpret_cast<const char *>(t), t ? api.valueBytes(v) : 0);
    }
    return f;
}

QVariant Row::value(int column) const
{
    return m_stmt ? Internal::SqliteStatement::value(static_cast<sqlite3_stmt *>(m_stmt), column) : m_values->at(column);
}

Decimal Row::toDecimal(int column) const
{
    switch (type(column)) {
    case Null:
        return {};
    case Integer:
        return Decimal(static_cast<long long>(toInt(column)));
    case Float: {
        const double d = toDouble(column);
        return std::isfinite(d) ? Decimal::fromUnits(std::llround(d * 100.0)) : Decimal();
    }
    default:
        return Decimal::fromVariant(value(column));
    }
}

bool parseCall(const QString &statement, const Params &params, Call &call, QString *error)
{
    if (!mayBeCall(statement))
        return false;
    QString name, args;
    if (!callHead(statement, name, args))
        return false;
    call = Call{};
    call.name = name;
    if (call.name.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive))
        call.name = call.name.mid(4);
    int next = 0;
    int i = 0;
    auto bad = [&](const QString &why) {
        if (error)
            *error = why;
        return true;
    };
    auto skipBlanks = [&] { while (i < args.size() && args[i].isSpace()) ++i; };
    skipBlanks();
    if (i >= args.size())
        return true;
    for (;;) {
        skipBlanks();
        if (i >= args.size())
            return bad(QStringLiteral("Niepełna lista argumentów procedury %1.").arg(call.name));
        const QChar ch = args[i];
        if (ch == QLatin1Char('?')) {
            if (next >= params.size())
                return bad(QStringLiteral("Za mało parametrów dla procedury %1.").arg(call.name));
            call.args.append(params[next++]);
            ++i;
        } else if (ch == QLatin1Char('\'') || (ch == QLatin1Char('N') && i + 1 < args.size() && args[i + 1] == QLatin1Char('\''))) {
            if (ch == QLatin1Char('N'))
                ++i;
            ++i;
            QString text;
            for (;;) {
                if (i >= args.size())
                    return bad(QStringLiteral("Niezamknięty tekst w wywołaniu %1.").arg(call.name));
                if (args[i] == QLatin1Char('\'')) {
                    if (i + 1 < args.size() && args[i + 1] == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += args[i++];
            }
            call.args.append(text);
        } else {
            int start = i;
            while (i < args.size() && args[i] != QLatin1Char(',') && !args[i].isSpace())
                ++i;
            const QString word = args.mid(start, i - start);
            bool ok = false;
            const qlonglong whole = word.toLongLong(&ok);
            if (ok) {
                call.args.append(whole);
            } else {
                const Decimal d = Decimal::fromString(word, &ok);
                if (!ok)
                    return bad(QStringLiteral("Niedozwolony argument \"%1\" procedury %2.").arg(word, call.name));
                call.args.append(QVariant::fromValue(d));
            }
        }
        skipBlanks();
        if (i >= args.size())
            break;
        if (args[i] != QLatin1Char(','))
            return bad(QStringLiteral("Niedozwolony argument procedury %1.").arg(call.name));
        ++i;
    }
    return true;
}

void setCallHandler(CallHandler handler)
{
    std::lock_guard l(g_mutex);
    g_handler = std::move(handler);
}

namespace {

Result executeOn(Connection &connection, const QString &statement, const Params &params, const RowHandler *each = nullptr)
{
    Connection *c = &connection;
    t_linkLost = false;
    t_sqliteCode = 0;
    Result r = run(*c, statement, params, each);
    if (!r.ok && c->dialect().kind() == Dialect::Kind::Sqlite && settings().backend == Settings::Backend::Embedded) {
        // the user is told what happened to the file and what to do, not SQLite's words
        constexpr int corrupt = 11, notADatabase = 26;
        const QString words = embeddedFaultText(t_sqliteCode, c->database().databaseName(), r.error);
        if (!words.isEmpty()) {
            r.detail = r.error;
            r.error = words;
        }
        if (t_sqliteCode == corrupt || t_sqliteCode == notADatabase) {
            Connection::closeThreadConnection();
            return r;
        }
    }
    // The failed statement reports the driver's text; the next one opens a
    // new connection.
    if (!r.ok && (t_linkLost || !c->isOpen()))
        Connection::closeThreadConnection();
    return r;
}

QString translatedText(Connection &c, const QString &statement)
{
    const QString *translated = c.statements().translated(statement);
    if (!translated)
        translated = &c.statements().keepTranslation(statement, c.dialect().translate(statement));
    return *translated;
}

} // namespace

Result executeNative(const QString &statement, const Params &params)
{
    Result refusal;
    Connection *c = Internal::connectionForStatement(refusal);
    if (!c)
        return refusal;
    return executeOn(*c, statement, params);
}

Result streamNative(const QString &statement, const Params &params, const RowHandler &each)
{
    Result refusal;
    Connection *c = Internal::connectionForStatement(refusal);
    if (!c)
        return refusal;
    return executeOn(*c, statement, params, &each);
}

Result stream(const QString &statement, const Params &params, const RowHandler &each)
{
    Result refusal;
    Connection *c = Internal::connectionForStatement(refusal);
    if (!c)
        return refusal;
    return executeOn(*c, translatedText(*c, statement), params, &each);
}

Result execute(const QString &statement, const Params &params)
{
    Result refusal;
    Connection *c = Internal::connectionForStatement(refusal);
    if (!c)
        return refusal;
    Call call;
    QString error;
    if (parseCall(statement, params, call, &error)) {
        if (!error.isEmpty())
            return Result::failure(error);
        if (c->dialect().hasStoredProcedures()) {
            QStringList marks;
            for (int i = 0; i < call.args.size(); ++i)
                marks << QStringLiteral("?");
            const QString text = marks.isEmpty() ? QStringLiteral("{CALL %1}").arg(call.name)
                                                 : QStringLiteral("{CALL %1(%2)}").arg(call.name, marks.join(QLatin1Char(',')));
            return executeNative(text, call.args);
        }
        CallHandler handler;
        {
            std::lock_guard l(g_mutex);
            handler = g_handler;
        }
        if (!handler)
            return Result::failure(QStringLiteral("Could not find stored procedure '%1'.").arg(call.name));
        return handler(call);
    }
    // Copied: the run may itself translate statements and push this entry out.
    return executeOn(*c, translatedText(*c, statement), params);
}

} // namespace db
