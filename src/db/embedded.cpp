#include "embedded.h"

#include "connection.h"
#include "sqliteapi.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <thread>
#include <vector>

#ifndef Q_OS_WIN
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace db {
namespace {

std::mutex g_mutex;
EmbeddedSchema g_schema;
std::set<QString> g_prepared;   // files already checked by this process
std::atomic<int> g_counter{0};

enum class Header { Missing, Empty, Sqlite, Other };

// SQLite's primary result codes, as Qt's driver reports them.
constexpr int SQLITE_BUSY_CODE = 5;
constexpr int SQLITE_LOCKED_CODE = 6;
constexpr int SQLITE_READONLY_CODE = 8;
constexpr int SQLITE_IOERR_CODE = 10;
constexpr int SQLITE_CORRUPT_CODE = 11;
constexpr int SQLITE_FULL_CODE = 13;
constexpr int SQLITE_CANTOPEN_CODE = 14;
constexpr int SQLITE_NOTADB_CODE = 26;

std::atomic<int> g_busyTimeout{10000};

bool isDamage(const QSqlError &e);

Header inspect(const QString &path)
{
    QFile f(path);
    if (!f.exists())
        return Header::Missing;
    if (f.size() == 0)
        return Header::Empty;
    if (!f.open(QIODevice::ReadOnly))
        return Header::Other;
    const QByteArray head = f.read(16);
    return head == QByteArray("SQLite format 3\0", 16) ? Header::Sqlite : Header::Other;
}

QString noDatabaseText(const QString &path)
{
    return QStringLiteral("Plik bazy danych \"%1\" nie jest bazą danych programu KV-Zordi lub jest uszkodzony.|"
                          "Plik nie został zmieniony.")
        .arg(QDir::toNativeSeparators(path));
}

QString damagedText(const QString &path)
{
    return QStringLiteral("Plik bazy danych \"%1\" jest uszkodzony.|"
                          "Program nie zapisze w nim żadnych zmian. Odtwórz bazę danych z kopii zapasowej "
                          "(na przykład wykonanej przy zamykaniu programu) w miejsce tego pliku i uruchom program ponownie.")
        .arg(QDir::toNativeSeparators(path));
}

/** Writable for this account and not marked read-only: a mark is respected
 *  even where the account could write past it (an administrator). */
bool writable(const QFileInfo &fi)
{
    return fi.isWritable() && (fi.permissions() & QFileDevice::WriteOwner);
}

QString readOnlyFolderText(const QString &path)
{
    return QStringLiteral("Folder bazy danych \"%1\" jest tylko do odczytu.|"
                          "Program zapisuje obok pliku bazy danych swoje pliki robocze. Nadaj swojemu kontu prawo zapisu "
                          "w tym folderze albo przenieś plik bazy danych do folderu z prawem zapisu i uruchom program ponownie.")
        .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
}

/** Whether the system keeps the program from making files in the folder.
 *  Windows marks many folders read-only only for their look; there the
 *  attempt itself tells. */
bool folderReadOnly(const QString &path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return false;
#else
    const QFileInfo folder(QFileInfo(path).absolutePath());
    return folder.exists() && !writable(folder);
#endif
}

/** Why the file cannot be written, or nothing. */
QString notWritable(const QString &path, Header header)
{
    if (folderReadOnly(path))
        return readOnlyFolderText(path);
    if (header != Header::Missing && !writable(QFileInfo(path)))
        return readOnlyText(path);
    return QString();
}

/** The files found damaged while the program worked. A commit on one of
 *  them runs under the shared side of the lock, so that a damage is marked
 *  only between commits: none ends after the user was told of it. */
class DamageMarks {
public:
    void mark(const QString &path)
    {
        std::unique_lock l(m_mutex);
        m_files.insert(path);
    }
    bool marked(const QString &path) const
    {
        std::shared_lock l(m_mutex);
        return m_files.count(path) > 0;
    }
    /** Runs `step` unless the file is marked; false when it is. */
    bool unlessMarked(const QString &path, const std::function<void()> &step) const
    {
        std::shared_lock l(m_mutex);
        if (m_files.count(path))
            return false;
        step();
        return true;
    }

private:
    mutable std::shared_mutex m_mutex;
    std::set<QString> m_files;
};
DamageMarks g_damaged;

bool isDamage(const QSqlError &e)
{
    const int code = e.nativeErrorCode().toInt() & 0xff;
    return code == SQLITE_CORRUPT_CODE || code == SQLITE_NOTADB_CODE
           || e.text().contains(QLatin1String("malformed"), Qt::CaseInsensitive);
}

QString busyText()
{
    return QStringLiteral("Baza danych jest zajęta: w tej chwili zapisuje w niej inne stanowisko programu.|"
                          "Operacja nie została wykonana. Spróbuj ponownie za chwilę.");
}

/** The words without the remembering of a damage (the caller holds the lock). */
QString faultText(int code, const QString &path, const QString &detail)
{
    if (!detail.isEmpty())
        qWarning().noquote() << "embedded database" << QDir::toNativeSeparators(path) << "code" << code << ":" << detail;
    const QString file = QDir::toNativeSeparators(path);
    switch (code & 0xff) {
    case SQLITE_BUSY_CODE:
    case SQLITE_LOCKED_CODE: return busyText();
    case SQLITE_READONLY_CODE: return readOnlyText(path);
    case SQLITE_CORRUPT_CODE:
    case SQLITE_NOTADB_CODE: return damagedText(path);
    case SQLITE_IOERR_CODE:
        return QStringLiteral("Nie można odczytać lub zapisać pliku bazy danych \"%1\" (błąd dysku lub połączenia z folderem "
                              "sieciowym).|Operacja nie została wykonana. Sprawdź dysk lub połączenie z folderem, w którym "
                              "leży plik, i spróbuj ponownie.")
            .arg(file);
    case SQLITE_FULL_CODE:
        return QStringLiteral("Na dysku z plikiem bazy danych \"%1\" zabrakło miejsca.|"
                              "Operacja nie została wykonana. Zwolnij miejsce na dysku i spróbuj ponownie.")
            .arg(file);
    case SQLITE_CANTOPEN_CODE:
        return QStringLiteral("Nie można otworzyć pliku bazy danych \"%1\".|"
                              "Sprawdź, czy plik i jego folder są dostępne, i uruchom program ponownie.")
            .arg(file);
    default: return QString();
    }
}

bool usable(OpenStatus st)
{
    return st == OpenStatus::Ready || st == OpenStatus::Created || st == OpenStatus::Upgraded;
}

/** The status and the user's text of a statement that failed on the file
 *  being opened. */
OpenStatus statusOf(const QSqlError &e, const QString &path, QString &text)
{
    const int code = e.nativeErrorCode().toInt() & 0xff;
    if (e.text().contains(QLatin1String("not a database"), Qt::CaseInsensitive)) {
        text = noDatabaseText(path);
        return OpenStatus::NotADatabase;
    }
    if (isDamage(e)) {
        text = damagedText(path);
        return OpenStatus::Damaged;
    }
    if (code == SQLITE_READONLY_CODE || code == SQLITE_CANTOPEN_CODE) {
        text = readOnlyText(path);
        return OpenStatus::ReadOnly;
    }
    text = isEmbeddedFault(code) ? faultText(code, path, e.text()) : e.text();
    return OpenStatus::Failed;
}

/** What the file says it is: our mark, its schema version, how many objects
 *  its schema holds and where each b-tree of theirs begins. */
struct State {
    int appId = -1;
    int version = -1;
    int objects = -1;
    struct Root {
        quint32 page;
        bool index;
    };
    std::vector<Root> roots;
};

bool readState(QSqlDatabase &db, State &state, QSqlError &error)
{
    state = State{};
    QSqlQuery q(db);
    auto one = [&](const char *sql, int &into) {
        if (!q.exec(QLatin1String(sql)) || !q.next()) {
            error = q.lastError();
            return false;
        }
        into = q.value(0).toInt();
        return true;
    };
    if (!one("PRAGMA application_id", state.appId) || !one("PRAGMA user_version", state.version))
        return false;
    if (!q.exec(QStringLiteral("select type, rootpage from sqlite_master"))) {
        error = q.lastError();
        return false;
    }
    state.objects = 0;
    while (q.next()) {
        ++state.objects;
        if (const quint32 page = q.value(1).toUInt(); page > 0)
            state.roots.push_back({page, q.value(0).toString() == QLatin1String("index")});
    }
    // an open read would lock the tables an upgrade changes
    q.finish();
    return true;
}

quint32 bigEndian(const uchar *p, int bytes)
{
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

/** Whether the file is as long as its header says and every b-tree of its
 *  schema begins on a page of a b-tree of its kind: a file cut short, or a
 *  page of the schema zeroed or overwritten, is found in a few reads
 *  whatever the file's size. What lies deeper in a b-tree is met by the
 *  engine as it reads (its words are the program's) and by the look
 *  through every page behind the start. Said of the file alone, so nothing
 *  is said while its log holds pages newer than the file's (another
 *  workstation at work, or a program that ended without closing it). Runs
 *  inside a read transaction, which keeps the log from being put back into
 *  the file meanwhile. */
bool holdsTogether(const QString &path, const State &state)
{
    if (state.objects <= 0 || QFileInfo(path + QStringLiteral("-wal")).size() > 32)
        return true;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return true;   // the engine read it a moment ago: what it says stands
    uchar head[100];
    if (f.read(reinterpret_cast<char *>(head), sizeof head) != qint64(sizeof head))
        return false;
    const quint32 raw = bigEndian(head + 16, 2);
    const qint64 pageSize = raw == 1 ? 65536 : raw;
    const quint32 counter = bigEndian(head + 24, 4);
    // the header's page count holds only where the writer that changed the
    // file last also set it (a version-valid-for number equal to the change
    // counter); else the engine takes the file's length itself
    const quint32 pages = bigEndian(head + 92, 4) == counter ? bigEndian(head + 28, 4) : 0;
    const qint64 size = f.size();
    if (pageSize < 512 || pages * pageSize > size)
        return false;
    const qint64 known = pages ? pages : size / pageSize;
    for (const State::Root &r : state.roots) {
        if (r.page > known)
            return false;
        char kind = 0;
        const qint64 at = (qint64(r.page) - 1) * pageSize + (r.page == 1 ? 100 : 0);
        if (!f.seek(at) || f.read(&kind, 1) != 1)
            return false;
        // 2 and 10 begin an index, 5 and 13 a table (interior and leaf)
        if (r.index ? kind != 2 && kind != 10 : kind != 5 && kind != 13)
            return false;
    }
    return true;
}

/** Whether the engine lets the file be written (Ready), else why not with
 *  the user's text: a write transaction begun and rolled back at once,
 *  without waiting for another workstation's. Its write under way shows
 *  that the file can be written, so a busy answer is no refusal; the
 *  engine's read-only, cannot-open and damage answers are. The
 *  connection's busy timeout is restored. */
OpenStatus writeTest(QSqlDatabase &db, const QString &path, QString &text)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA busy_timeout=0"));
    OpenStatus status = OpenStatus::Ready;
    if (q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        q.exec(QStringLiteral("ROLLBACK"));
    } else {
        const QSqlError e = q.lastError();
        const int code = e.nativeErrorCode().toInt() & 0xff;
        if (code != SQLITE_BUSY_CODE && code != SQLITE_LOCKED_CODE)
            status = statusOf(e, path, text);
    }
    q.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(busyTimeout()));
    return status;
}

std::mutex g_listenerMutex;
DamageListener g_damageListener;

void tellDamage(const QString &text)
{
    DamageListener listener;
    {
        std::lock_guard l(g_listenerMutex);
        listener = g_damageListener;
    }
    if (listener)
        listener(text);
}

/** The look through every page of a file the program opened, behind its
 *  start: on a read connection of its own, at the lowest priority of an
 *  ordinary thread, holding no lock a save waits for. A damage found goes
 *  to the damage listener, and the file is written no more from then on.
 *
 *  The application's end stops the checks still running, and waits for
 *  their threads. The stop is a state the engine reads: a check asks
 *  whether to go on as it runs (SQLite's progress handler), and from the
 *  end on the answer is no, whenever the end came. The engine's walk
 *  through the b-trees, one step of the check's program, asks nothing in
 *  older SQLite; the end interrupts a check in that step, as an interrupt
 *  reaches a statement that is stepping. A thread of the lowest priority
 *  on a busy machine may wait tens of milliseconds for a processor before
 *  it sees that it is to stop, so a look begins only a moment after the
 *  opening: a program started and ended at once ends without it, and the
 *  thread waits for that moment at an ordinary priority, woken at once by
 *  the end. */
class FileChecks {
public:
    static FileChecks &instance()
    {
        static FileChecks c;
        return c;
    }

    void start(const QString &path, std::function<void(QSqlDatabase &)> functions)
    {
        std::lock_guard l(m_mutex);
        if (m_ended || !watch())
            return;
        const int number = ++m_started;
        m_threads.emplace_back([this, path, functions = std::move(functions), number] { run(path, functions, number); });
    }

    /** Has the checks started so far begin at once, and waits for them. */
    void wait()
    {
        std::vector<std::thread> threads;
        {
            std::lock_guard l(m_mutex);
            ++m_hurry;
            m_changed.notify_all();
            threads.swap(m_threads);
        }
        for (std::thread &t : threads)
            t.join();
        std::lock_guard l(m_mutex);
        --m_hurry;
    }

private:
    static constexpr auto kDelay = std::chrono::seconds(2);

    ~FileChecks()
    {
        // the application's end has stopped them; without one nothing started
        std::lock_guard l(m_mutex);
        for (std::thread &t : m_threads)
            t.detach();
    }

    /** Registers the application's end, which stops the checks; false where
     *  there is no application (no check is started then). Under the lock. */
    bool watch()
    {
        if (!m_watching) {
            if (!QCoreApplication::instance())
                return false;
            qAddPostRoutine([] { instance().stop(); });
            m_watching = true;
        }
        return true;
    }

    void stop()
    {
        {
            std::lock_guard l(m_mutex);
            m_ended = true;
            m_changed.notify_all();
            // A check that steps later asks its handler, which now says no.
            const Internal::SqliteApi &api = Internal::sqliteApi();
            if (api.ok)
                for (sqlite3 *h : m_running)
                    api.interrupt(h);
        }
        wait();
    }

public:
    /** What a check's progress handler answers: go on until the end. */
    bool goOn() const { return !m_ended.load(std::memory_order_relaxed); }

private:
    static int progress(void *self) { return static_cast<const FileChecks *>(self)->goOn() ? 0 : 1; }
    /** Asked at every jump of the check's program: the first comes before
     *  its walk through the b-trees begins. */
    static constexpr int kProgressSteps = 1;

    /** Waits for the moment the look begins; false when the application
     *  ended meanwhile. */
    bool waitForTurn()
    {
        std::unique_lock l(m_mutex);
        m_changed.wait_for(l, kDelay, [this] { return m_ended || m_hurry > 0; });
        return !m_ended;
    }

    void run(const QString &path, const std::function<void(QSqlDatabase &)> &functions, int number)
    {
        if (!waitForTurn())
            return;
#ifndef Q_OS_WIN
        setpriority(PRIO_PROCESS, id_t(gettid()), 19);
#endif
        const QString name = QStringLiteral("zordi_check_%1").arg(number);
        bool damaged = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeout()));
            if (db.open()) {
                if (functions)
                    functions(db);
                const Internal::SqliteApi &api = Internal::sqliteApi();
                sqlite3 *handle = api.ok ? Internal::sqliteHandle(db) : nullptr;
                if (handle) {
                    api.progressHandler(handle, kProgressSteps, &FileChecks::progress, this);
                    std::lock_guard l(m_mutex);
                    m_running.push_back(handle);
                }
                // where the engine cannot be reached the check runs only
                // when the end has not come
                if (handle || goOn()) {
                    QSqlQuery q(db);
                    if (!q.exec(QStringLiteral("PRAGMA quick_check(1)")))
                        damaged = isDamage(q.lastError());
                    else
                        damaged = q.next() && q.value(0).toString() != QLatin1String("ok");
                    q.finish();
                }
                std::lock_guard l(m_mutex);
                std::erase(m_running, handle);
                // an interrupted check says nothing
                damaged = damaged && goOn();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        if (!damaged)
            return;
        const QString text = damagedFound(path);
        retireConnections();
        qWarning().noquote() << "embedded database" << QDir::toNativeSeparators(path) << ": quick_check found a damage";
        tellDamage(text);
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::thread> m_threads;
    std::vector<sqlite3 *> m_running;
    int m_started = 0;
    bool m_watching = false;
    std::atomic<bool> m_ended{false};   // set under the lock, read by the checks' handlers without it
    int m_hurry = 0;   // callers of wait() waiting
};

} // namespace

bool isEmbeddedFault(int code)
{
    return !faultText(code, QString(), QString()).isEmpty();
}

QString embeddedFaultText(int code, const QString &path, const QString &detail)
{
    const int primary = code & 0xff;
    if (primary == SQLITE_CORRUPT_CODE || primary == SQLITE_NOTADB_CODE) {
        faultText(code, path, detail);   // for the log
        return damagedFound(path);
    }
    return faultText(code, path, detail);
}

void setDamageListener(DamageListener listener)
{
    std::lock_guard l(g_listenerMutex);
    g_damageListener = std::move(listener);
}

void setBusyTimeout(int milliseconds)
{
    g_busyTimeout = milliseconds;
}

int busyTimeout()
{
    return g_busyTimeout;
}

QString readOnlyText(const QString &path)
{
    if (folderReadOnly(path))
        return readOnlyFolderText(path);
    return QStringLiteral("Plik bazy danych \"%1\" jest tylko do odczytu.|"
                          "Program nie może zapisywać w nim zmian. Zdejmij z pliku atrybut \"tylko do odczytu\" "
                          "albo nadaj swojemu kontu prawo zapisu i uruchom program ponownie.")
        .arg(QDir::toNativeSeparators(path));
}

QString damagedFound(const QString &path)
{
    std::lock_guard l(g_mutex);
    g_prepared.erase(path);
    g_damaged.mark(path);
    return damagedText(path);
}

QString commitUnlessDamaged(const QString &path, const std::function<void()> &commit)
{
    return g_damaged.unlessMarked(path, commit) ? QString() : damagedText(path);
}

void setEmbeddedSchema(EmbeddedSchema schema)
{
    std::lock_guard l(g_mutex);
    g_schema = std::move(schema);
}

OpenStatus prepareEmbedded(const QString &path, QString *message)
{
    std::lock_guard l(g_mutex);
    if (g_prepared.count(path))
        return OpenStatus::Ready;
    auto fail = [&](OpenStatus st, const QString &text) {
        if (message)
            *message = text;
        return st;
    };
    if (path.isEmpty())
        return fail(OpenStatus::Failed, QStringLiteral("Nie określono pliku bazy danych."));
    if (g_damaged.marked(path))
        return fail(OpenStatus::Damaged, damagedText(path));

    const Header header = inspect(path);
    if (header == Header::Other)
        return fail(OpenStatus::NotADatabase, noDatabaseText(path));
    if (const QString why = notWritable(path, header); !why.isEmpty())
        return fail(OpenStatus::ReadOnly, why);
    if (header == Header::Missing)
        QDir().mkpath(QFileInfo(path).absolutePath());

    OpenStatus result = OpenStatus::Ready;
    const QString name = QStringLiteral("zordi_prepare_%1").arg(++g_counter);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeout()));
        auto refused = [&](const QSqlError &e) {
            QString text;
            const OpenStatus st = statusOf(e, path, text);
            return fail(st, text);
        };
        if (!db.open()) {
            result = fail(OpenStatus::Failed, db.lastError().text());
        } else {
            if (g_schema.functions)
                g_schema.functions(db);
            QSqlQuery q(db);
            // What the file is, read under a read lock only: another
            // workstation's save goes on meanwhile.
            State state;
            QSqlError error;
            if (!q.exec(QStringLiteral("BEGIN")) || !readState(db, state, error)) {
                result = refused(error.isValid() ? error : q.lastError());
            } else if (state.appId < 0 || state.objects < 0) {
                result = fail(OpenStatus::NotADatabase, noDatabaseText(path));
            } else if (!holdsTogether(path, state)) {
                result = fail(OpenStatus::Damaged, damagedText(path));
            }
            q.exec(QStringLiteral("COMMIT"));
            const bool fresh = state.appId == 0 && state.objects == 0;
            if (result != OpenStatus::Ready) {
            } else if (!fresh && state.appId != kApplicationId) {
                result = fail(OpenStatus::Foreign, noDatabaseText(path));
            } else if (state.version > g_schema.version) {
                result = fail(OpenStatus::TooNew,
                              QStringLiteral("Baza danych została utworzona przez nowszą wersję programu "
                                             "(wersja %1, program obsługuje wersję %2).|"
                                             "Zainstaluj aktualną wersję programu KV-Zordi.")
                                  .arg(state.version)
                                  .arg(g_schema.version));
            } else if (!fresh && state.version == g_schema.version) {
                // nothing to write: only whether the file may be written
                QString why;
                if (const OpenStatus st = writeTest(db, path, why); st != OpenStatus::Ready)
                    result = fail(st, why);
            } else if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
                // the schema is made or upgraded under the write lock: here
                // another workstation's write is waited for
                result = refused(q.lastError());
            } else {
                // A second process that starts at the same moment waits for
                // this write and then finds the schema made: what the file
                // holds is read again under the lock.
                QString why;
                if (!readState(db, state, error)) {
                    result = refused(error);
                } else if (state.appId == 0 && state.objects == 0) {
                    if (!g_schema.create || !g_schema.create(db, why)) {
                        result = fail(OpenStatus::Failed, QStringLiteral("Nie można utworzyć bazy danych.|") + why);
                    } else {
                        QSqlQuery p(db);
                        p.exec(QStringLiteral("PRAGMA application_id=%1").arg(kApplicationId));
                        p.exec(QStringLiteral("PRAGMA user_version=%1").arg(g_schema.version));
                        result = OpenStatus::Created;
                    }
                } else if (state.appId == kApplicationId && state.version < g_schema.version) {
                    if (!g_schema.upgrade || !g_schema.upgrade(db, state.version, why)) {
                        result = fail(OpenStatus::Failed, QStringLiteral("Nie można uaktualnić bazy danych.|") + why);
                    } else {
                        QSqlQuery p(db);
                        p.exec(QStringLiteral("PRAGMA user_version=%1").arg(g_schema.version));
                        result = OpenStatus::Upgraded;
                    }
                }
                QSqlQuery end(db);
                end.exec(usable(result) ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
            }
            if (usable(result)) {
                // WAL lets several running copies read while one writes.
                QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            }
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (usable(result)) {
        g_prepared.insert(path);
        // a file just made has nothing to look through
        if (result != OpenStatus::Created)
            FileChecks::instance().start(path, g_schema.functions);
    }
    return result;
}

void waitForFileChecks()
{
    FileChecks::instance().wait();
}

bool Internal::fileChecksGoOn()
{
    return FileChecks::instance().goOn();
}

} // namespace db
