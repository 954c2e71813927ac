#pragma once

#include "dialect.h"
#include "statementcache.h"

#include <sqlite3.h>

#include <QHash>
#include <QSqlDatabase>
#include <QVariant>
#include <QString>

#include <functional>

namespace db {

/** Where the program's data lives; chosen at log-in and shared by every thread. */
struct Settings {
    enum class Backend { Embedded, Odbc };
    Backend backend = Backend::Embedded;
    /** The embedded database's file (in the user's instance folder). */
    QString embeddedPath;
    /** SQL server and database as the log-in names them. */
    QString server;
    QString database;
    QString user;            // empty: the operating system's account (trusted connection)
    QString password;        // kept in memory only
    /** A complete ODBC connection string; when set it replaces the one built
     *  from server and database (a site's own DSN, the tests' SQLite driver). */
    QString odbcConnectionString;
    /** The dialect of the database behind ODBC (SQL Server at sites). */
    Dialect::Kind odbcDialect = Dialect::Kind::SqlServer;

    bool operator==(const Settings &) const = default;
};

/** The text the log-in shows for the embedded database in the server field. */
inline const QString kEmbeddedServerName = QStringLiteral("(lokalna baza danych)");

/** Installs the settings for connections opened from now on. Threads that
 *  already hold a connection keep it until `closeThreadConnection`. */
void setSettings(const Settings &settings);
Settings settings();
/** Every connection opened so far goes: the idle ones at once, each
 *  thread's own at its next statement, which opens the file anew (a file
 *  found damaged behind the program's work is then refused). */
void retireConnections();
/** Installs the settings a log-in chose. When they are the ones in force the
 *  connections opened under them stay: the calling thread's own (unless its
 *  file was replaced meanwhile) and the idle ones, whose file is checked as
 *  they are taken. Other settings are installed as `setSettings` does and
 *  the calling thread's connection is closed. True when they changed. */
bool useSettings(const Settings &settings);

/** Opens a connection of the embedded file the settings name on a thread of
 *  its own, reads the file's schema and leaves it idle, so that a log-in
 *  under these settings finds the file open: for the time the log-in window
 *  waits for the password. Nothing when settings of another database are in
 *  force, when the file is not there, or when an idle connection of it is
 *  there already; with no settings installed yet (the process's first
 *  log-in) these are installed. A thread needing a connection of the file
 *  meanwhile waits for this one rather than open another. */
void warmEmbedded(const Settings &settings);

/** The ODBC connection string for a server and database: FreeTDS on Linux,
 *  the native driver on Windows. Values are brace-quoted so that a ';' in a
 *  name cannot add attributes. Credentials are not part of it. */
QString odbcConnectionString(const QString &server, const QString &database);
/** The connection string of the settings: the site's own or the one built
 *  from server and database, with the user and password (when the site names
 *  them) added brace-quoted like the names, never as typed. */
QString odbcConnectionString(const Settings &settings);

/** The calling thread's connection, used by that thread alone. An embedded
 *  connection comes from the idle ones of the same file when there is one
 *  (opening the file and reading its schema again costs more than most
 *  statements a window runs) and goes back to them when its thread ends,
 *  with no transaction left open and no statement running; every other is
 *  opened on first use and closed when its thread ends. */
class Connection {
public:
    /** Null when the connection could not be opened; `error()` then says why. */
    static Connection *current();
    /** Closes this thread's connection and every idle one: the next
     *  `current()` opens the file anew (after a change of settings, a file
     *  found damaged or replaced). */
    static void closeThreadConnection();

    QSqlDatabase &database() { return m_db; }
    /** SQLite's own handle of an embedded connection, for the direct path;
     *  null for any other (and where the driver's library cannot be reached). */
    sqlite3 *sqliteHandle() const { return m_sqlite; }
    const Dialect &dialect() const { return m_dialect; }
    /** This connection's prepared statements and translated texts. */
    Internal::StatementCache &statements() { return m_statements; }
    bool isOpen() const { return m_db.isOpen(); }
    /** Values read once per connection (the database's own settings); they
     *  go with the connection. */
    QHash<QString, QVariant> &remembered() { return m_remembered; }
    /** The reason the last opening failed on this thread. */
    static QString lastOpenError();

    Connection(const Settings &settings);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

private:
    /** Whether the connection can serve another thread as it is, after an
     *  open transaction was rolled back; called by its thread as it ends. */
    bool readyForAnotherThread();
    /** Whether the settings' file is still the one this connection opened. */
    bool sameFile(const Settings &settings) const;

    QString m_name;
    QSqlDatabase m_db;
    Dialect m_dialect;
    QString m_error;
    Internal::StatementCache m_statements;
    QHash<QString, QVariant> m_remembered;
    sqlite3 *m_sqlite = nullptr;
    /** The opened file as the system knows it (device and inode): a file
     *  removed and made again under the same name is another file. */
    quint64 m_fileDevice = 0, m_fileInode = 0;
    friend struct ConnectionOpener;
    friend bool useSettings(const Settings &settings);
    friend struct IdleConnections;
};

/** Called on every new embedded connection before first use (scalar
 *  functions and collations of the stand-in server are registered here). */
using ConnectionSetup = std::function<void(QSqlDatabase &db)>;
void setConnectionSetup(ConnectionSetup setup);

} // namespace db
