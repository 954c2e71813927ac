#include "connection.h"
#include "embedded.h"
#include "sqliteapi.h"
#include "statement.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

namespace db {
namespace {

/** How many engine steps the opening ahead takes between its looks at the
 *  program's end: a schema read is some thousands of steps. */
constexpr int kWarmingProgressSteps = 100;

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

/** The file's device and inode; false when there is no such file. */
bool fileIdentity(const QString &path, quint64 &device, quint64 &inode)
{
#ifndef Q_OS_WIN
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    device = quint64(st.st_dev);
    inode = quint64(st.st_ino);
    return true;
#else
    // an open file cannot be removed there: the name is the file
    device = inode = 0;
    return QFile::exists(path);
#endif
}

} // namespace

/** The embedded connections no thread uses now, each ready for the next
 *  thread that needs one of its file. A connection is used by one thread at
 *  a time: the thread that ends gives it up (its driver then belongs to no
 *  thread) and the one that takes it makes it its own, both under the lock,
 *  so whatever the one wrote the other sees. */
struct IdleConnections {
    struct Idle {
        std::unique_ptr<Connection> connection;
        int generation = -1;
    };
    /** Enough for the windows a user opens one after another; each keeps
     *  its page cache, which is what makes the next window's reads cheap. */
    static constexpr size_t kMost = 4;

    std::mutex mutex;
    std::vector<Idle> idle;
    bool watching = false;   // the application's end closes them
    bool closed = false;     // the application has ended: none is kept any more
    /** A connection being opened ahead of its use (see `warmEmbedded`): a
     *  thread needing one of the file waits for it rather than open another. */
    std::condition_variable warmed;
    bool warming = false;
    std::thread warmer;
    /** The application has ended: an opening ahead goes no further, and
     *  the statement reading the schema stops at its next progress step. */
    std::atomic<bool> ending{false};
    static int stopWhenEnding(void *self) { return static_cast<const IdleConnections *>(self)->ending.load() ? 1 : 0; }

    /** Registers the application's end, which closes the idle connections;
     *  false when there is no application (nothing is kept then). Under the lock. */
    bool watch()
    {
        if (!watching) {
            if (!QCoreApplication::instance())
                return false;
            qAddPostRoutine(closeAtEnd);
            watching = true;
        }
        return true;
    }

    /** Waits for a connection being opened ahead; true when one was. */
    bool waitForWarming()
    {
        std::unique_lock l(mutex);
        if (!warming)
            return false;
        warmed.wait(l, [&] { return !warming; });
        return true;
    }

    static IdleConnections &instance()
    {
        static IdleConnections p;
        return p;
    }

    ~IdleConnections()
    {
        // At the very end of the process Qt's registry of connections may
        // be gone already; the application's end has closed them before.
        for (Idle &i : idle)
            (void)i.connection.release();
        // a process ended without its application's end: the opening ahead
        // is not waited for
        if (warmer.joinable())
            warmer.detach();
    }

    /** Makes the connection the calling thread's (it belongs to none while idle). */
    static void adopt(Connection &c)
    {
        if (QSqlDriver *d = c.m_db.driver(); d && d->thread() != QThread::currentThread())
            d->moveToThread(QThread::currentThread());
    }
    static void close(std::unique_ptr<Connection> c)
    {
        if (c)
            adopt(*c);
        c.reset();
    }

    /** An idle connection of the settings' file opened under `generation`;
     *  idle ones of another generation or of a file no longer there are
     *  closed first, before anything opens the file again. */
    std::unique_ptr<Connection> take(const Settings &s, int generation)
    {
        std::unique_ptr<Connection> found;
        std::vector<std::unique_ptr<Connection>> stale;
        {
            std::lock_guard l(mutex);
            for (auto it = idle.begin(); it != idle.end();) {
                if (it->generation != generation || !it->connection->sameFile(s)) {
                    stale.push_back(std::move(it->connection));
                    it = idle.erase(it);
                } else {
                    ++it;
                }
            }
            if (!idle.empty()) {
                // the one given back last has the warmest cache
                found = std::move(idle.back().connection);
                idle.pop_back();
            }
        }
        for (auto &c : stale)
            close(std::move(c));
        if (found)
            adopt(*found);
        return found;
    }

    /** Called by a thread as it ends: keeps its connection for the next
     *  thread when it is clean and still of the current settings. */
    void give(std::unique_ptr<Connection> c, int generation)
    {
        if (generation != global().generation.load(std::memory_order_acquire) || !c->readyForAnotherThread())
            return;
        std::unique_ptr<Connection> surplus;
        {
            std::lock_guard l(mutex);
            // without an application (its end, or none at all) nothing is kept
            if (closed || !watch())
                return;
            if (QSqlDriver *d = c->m_db.driver())
                d->moveToThread(nullptr);
            idle.push_back(Idle{std::move(c), generation});
            if (idle.size() > kMost) {
                surplus = std::move(idle.front().connection);
                idle.erase(idle.begin());
            }
        }
        close(std::move(surplus));
    }

    void closeAll()
    {
        std::vector<Idle> all;
        {
            std::lock_guard l(mutex);
            all.swap(idle);
        }
        for (Idle &i : all)
            close(std::move(i.connection));
    }

    static void closeAtEnd()
    {
        IdleConnections &p = instance();
        {
            // the opening ahead reads `ending` before each step it takes, so
            // it ends at once without being interrupted from here
            std::unique_lock l(p.mutex);
            p.ending = true;
            p.warmed.wait(l, [&p] { return !p.warming; });
        }
        if (p.warmer.joinable())
            p.warmer.join();
        {
            std::lock_guard l(p.mutex);
            p.closed = true;
        }
        p.closeAll();
    }
};

namespace {

struct ThreadSlot {
    std::unique_ptr<Connection> connection;
    int generation = -1;
    QString openError;
    ~ThreadSlot()
    {
        if (connection)
            IdleConnections::instance().give(std::move(connection), generation);
    }
};
thread_local ThreadSlot t_slot;
thread_local bool t_warming = false;   // this thread opens a connection ahead of its use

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
    {
        std::lock_guard l(global().mutex);
        global().settings = settings;
        global().generation.fetch_add(1, std::memory_order_release);
    }
    IdleConnections::instance().closeAll();
}

void retireConnections()
{
    global().generation.fetch_add(1, std::memory_order_release);
    IdleConnections::instance().closeAll();
}

bool useSettings(const Settings &s)
{
    bool same;
    {
        std::lock_guard l(global().mutex);
        same = global().settings == s;
    }
    if (!same) {
        setSettings(s);
        Connection::closeThreadConnection();
        return true;
    }
    // a file removed and made again under the same name is another database
    if (t_slot.connection && s.backend == Settings::Backend::Embedded && !t_slot.connection->sameFile(s))
        t_slot.connection.reset();
    return false;
}

void warmEmbedded(const Settings &s)
{
    if (s.backend != Settings::Backend::Embedded || s.embeddedPath.isEmpty() || !QFile::exists(s.embeddedPath))
        return;
    bool install = false;
    {
        std::lock_guard l(global().mutex);
        if (!(global().settings == s)) {
            // settings of another database in force: the log-in decides
            if (!(global().settings == Settings{}))
                return;
            install = true;   // none yet: the process's first log-in
        }
    }
    if (install)
        setSettings(s);
    IdleConnections &p = IdleConnections::instance();
    std::thread done;
    {
        std::lock_guard l(p.mutex);
        const int generation = global().generation.load(std::memory_order_acquire);
        // a log-in asked again goes on on the connection its thread holds
        if (t_slot.connection && t_slot.generation == generation && t_slot.connection->isOpen())
            return;
        const bool open = std::any_of(p.idle.begin(), p.idle.end(), [&](const IdleConnections::Idle &i) { return i.generation == generation; });
        if (p.warming || open || p.closed || !p.watch())
            return;
        p.warming = true;
        done.swap(p.warmer);
    }
    if (done.joinable())
        done.join();
    std::thread warmer([s] {
        t_warming = true;
        bool still;
        {
            std::lock_guard l(global().mutex);
            still = global().settings == s;
        }
        IdleConnections &q = IdleConnections::instance();
        // SQLite reads the file's schema as it prepares the first statement;
        // its progress handler asks whether the program has ended meanwhile
        if (still && !q.ending && Connection::current()) {
            const Internal::SqliteApi &api = Internal::sqliteApi();
            sqlite3 *handle = t_slot.connection->sqliteHandle();
            if (api.ok && handle)
                api.progressHandler(handle, kWarmingProgressSteps, &IdleConnections::stopWhenEnding, &q);
            if (!q.ending)
                executeNative(QStringLiteral("select count(*) from sqlite_master"));
            // a damaged or lost file closes the connection, and its handle, in the statement
            if (api.ok && handle && t_slot.connection && t_slot.connection->sqliteHandle() == handle)
                api.progressHandler(handle, 0, nullptr, nullptr);
        }
        // an opening the end stopped is closed, not kept
        if (t_slot.connection && !q.ending)
            q.give(std::move(t_slot.connection), t_slot.generation);
        t_slot.connection.reset();
        {
            std::lock_guard l(q.mutex);
            q.warming = false;
        }
        q.warmed.notify_all();
    });
    std::lock_guard l(p.mutex);
    p.warmer = std::move(warmer);
}

Settings settings()
{
    std::lock_guard l(global().mutex);
    return global().settings;
}

void setConnectionSetup(ConnectionSetup setup)
{
    {
        std::lock_guard l(global().mutex);
        global().setup = std::move(setup);
        // connections set up the old way are not handed out again
        global().generation.fetch_add(1, std::memory_order_release);
    }
    IdleConnections::instance().closeAll();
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
        if (s.backend == Settings::Backend::Embedded)
            fileIdentity(s.embeddedPath, m_fileDevice, m_fileInode);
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

bool Connection::readyForAnotherThread()
{
    const Internal::SqliteApi &api = Internal::sqliteApi();
    if (!m_sqlite || !api.ok || !isOpen() || m_statements.inUse())
        return false;
    for (sqlite3_stmt *st = api.nextStmt(m_sqlite, nullptr); st; st = api.nextStmt(m_sqlite, st))
        if (api.stmtBusy(st))
            return false;
    if (!api.getAutocommit(m_sqlite)) {
        // what a thread left uncommitted is undone, as closing would undo it
        api.exec(m_sqlite, "ROLLBACK", nullptr, nullptr, nullptr);
        if (!api.getAutocommit(m_sqlite))
            return false;
    }
    m_error.clear();
    return true;
}

bool Connection::sameFile(const Settings &s) const
{
    if (s.backend != Settings::Backend::Embedded || s.embeddedPath != m_db.databaseName() || !m_db.isOpen())
        return false;
    quint64 device = 0, inode = 0;
    return fileIdentity(s.embeddedPath, device, inode) && device == m_fileDevice && inode == m_fileInode;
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
    if (s.backend == Settings::Backend::Embedded) {
        auto idle = IdleConnections::instance().take(s, generation);
        if (!idle && !t_warming && IdleConnections::instance().waitForWarming())
            idle = IdleConnections::instance().take(s, generation);
        if (idle) {
            t_slot.connection = std::move(idle);
            t_slot.generation = generation;
            t_slot.openError.clear();
            return t_slot.connection.get();
        }
    }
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
    IdleConnections::instance().closeAll();
}

QString Connection::lastOpenError()
{
    return t_slot.openError;
}

} // namespace db
