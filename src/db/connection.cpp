#include "connection.h"
#include "embedded.h"
#include "sqliteapi.h"

#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <memory>
#include <mutex>

namespace db {
namespace {

struct Global {
    std::mutex mutex;
    Settings settings;
    // Read without the lock on every statement: a thread whose connection
    // belongs to the current generation goes straight on.
    std::atomic<int> generation{0};
    ConnectionSetup setup;
};

Global &global()
{
    static Global g;
    return g;
}

std::atomic<int> g_counter{0};

struct ThreadSlot {
    std::unique_ptr<Connection> connection;
    int generation = -1;
    QString openError;
    ~ThreadSlot() { connection.reset(); }
};
thread_local ThreadSlot t_slot;

QString braced(const QString &value)
{
    // ODBC: a value in braces may hold ';'; a closing brace is doubled.
    QString v = value;
    v.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

} // namespace

void setSettings(const Settings &settings)
{
    std::lock_guard l(global().mutex);
    global().settings = settings;
    global().generation.fetch_add(1, std::memory_order_release);
}

Settings settings()
{
    std::lock_guard l(global().mutex);
    return global().settings;
}

void setConnectionSetup(ConnectionSetup setup)
{
    std::lock_guard l(global().mutex);
    global().setup = std::move(setup);
}

QString odbcConnectionString(const QString &server, const QString &database)
{
#ifdef Q_OS_WIN
    return QStringLiteral("DRIVER={ODBC Driver 17 for SQL Server};SERVER=%1;DATABASE=%2;")
        .arg(braced(server), braced(database));
#else
    return QStringLiteral("DRIVER={FreeTDS};SERVER=%1;DATABASE=%2;TDS_Version=7.4;ClientCharset=UTF-8;")
        .arg(braced(server), braced(database));
#endif
}

QString odbcConnectionString(const Settings &s)
{
    QString text = s.odbcConnectionString.isEmpty() ? odbcConnectionString(s.server, s.database) : s.odbcConnectionString;
    if (s.user.isEmpty())
        return text;
    if (!text.endsWith(QLatin1Char(';')))
        text += QLatin1Char(';');
    return text + QStringLiteral("UID=%1;PWD=%2;").arg(braced(s.user), braced(s.password));
}

Connection::Connection(const Settings &s)
    : m_name(QStringLiteral("zordi_%1").arg(++g_counter)),
      m_dialect(s.backend == Settings::Backend::Embedded ? Dialect::Kind::Sqlite : s.odbcDialect)
{
    if (s.backend == Settings::Backend::Embedded) {
        QString message;
        const OpenStatus status = prepareEmbedded(s.embeddedPath, &message);
        if (status != OpenStatus::Ready && status != OpenStatus::Created && status != OpenStatus::Upgraded) {
            m_error = message;
            return;
        }
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(s.embeddedPath);
        m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeout()));
    } else {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_name);
        // Qt would append the user and password to the text as they are
        m_db.setDatabaseName(odbcConnectionString(s));
    }
    if (!m_db.open()) {
        m_error = m_db.lastError().text();
        return;
    }
    if (m_dialect.kind() == Dialect::Kind::Sqlite) {
        if (Internal::sqliteApi().ok)
            m_sqlite = Internal::sqliteHandle(m_db);
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
        q.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(busyTimeout()));
        // Room for the pages of a large transaction and for the sorts of the
        // turnover aggregates before SQLite spills them to temporary files.
        q.exec(QStringLiteral("PRAGMA cache_size=-32768"));
        // Reads of a large year straight from the file's mapped pages instead
        // of copies of them: the turnover and settlement checks read every
        // line of the year. Writes still go through the journal as before.
        q.exec(QStringLiteral("PRAGMA mmap_size=268435456"));
        // the pragma answers with a row: a statement still open would keep
        // the program's functions from being registered below
        q.finish();
        if (s.backend == Settings::Backend::Embedded) {
            ConnectionSetup setup;
            {
                std::lock_guard l(global().mutex);
                setup = global().setup;
            }
            if (setup)
                setup(m_db);
        }
    }
}

Connection::~Connection()
{
    m_statements.clear();
    if (m_db.isValid())
        m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

Connection *Connection::current()
{
    if (t_slot.connection && t_slot.generation == global().generation.load(std::memory_order_acquire)
        && t_slot.connection->isOpen())
        return t_slot.connection.get();
    int generation;
    Settings s;
    {
        std::lock_guard l(global().mutex);
        generation = global().generation.load(std::memory_order_relaxed);
        s = global().settings;
    }
    t_slot.connection.reset();
    auto c = std::make_unique<Connection>(s);
    if (!c->isOpen()) {
        t_slot.openError = c->m_error.isEmpty() ? QStringLiteral("Brak połączenia z bazą danych.") : c->m_error;
        return nullptr;
    }
    t_slot.connection = std::move(c);
    t_slot.generation = generation;
    t_slot.openError.clear();
    return t_slot.connection.get();
}

void Connection::closeThreadConnection()
{
    t_slot.connection.reset();
}

QString Connection::lastOpenError()
{
    return t_slot.openError;
}

} // namespace db
