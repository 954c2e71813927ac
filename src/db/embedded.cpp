#include "embedded.h"

#include <QDebug>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <mutex>
#include <set>

namespace db {
namespace {

std::mutex g_mutex;
EmbeddedSchema g_schema;
std::set<QString> g_prepared;   // files already checked by this process
std::atomic<int> g_counter{0};

int pragmaInt(QSqlDatabase &db, const QString &pragma)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA ") + pragma) || !q.next())
        return -1;
    return q.value(0).toInt();
}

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

/** Whether the file's pages and indexes hold together: a zeroed or cut page
 *  is found here, before the program reads or writes anything. Empty when
 *  they do, "-" for a damage, otherwise the text of what kept the check from
 *  running. */
QString quickCheck(QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA quick_check(1)")))
        return isDamage(q.lastError()) ? QStringLiteral("-") : q.lastError().text();
    return q.next() && q.value(0).toString() == QLatin1String("ok") ? QString() : QStringLiteral("-");
}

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

std::set<QString> g_damaged;   // files found damaged while the program worked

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
    g_damaged.insert(path);
    return damagedText(path);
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
    if (g_damaged.count(path))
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
        if (!db.open()) {
            result = fail(OpenStatus::Failed, db.lastError().text());
        } else {
            if (g_schema.functions)
                g_schema.functions(db);
            QSqlQuery q(db);
            // An immediate transaction makes a second process that starts at the
            // same moment wait here and then find the schema already made.
            if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
                const QSqlError e = q.lastError();
                const int code = e.nativeErrorCode().toInt() & 0xff;
                result = e.text().contains(QLatin1String("not a database"), Qt::CaseInsensitive)
                             ? fail(OpenStatus::NotADatabase, noDatabaseText(path))
                         : isDamage(e)               ? fail(OpenStatus::Damaged, damagedText(path))
                         : code == SQLITE_READONLY_CODE || code == SQLITE_CANTOPEN_CODE
                             ? fail(OpenStatus::ReadOnly, readOnlyText(path))
                         : isEmbeddedFault(code) ? fail(OpenStatus::Failed, faultText(code, path, e.text()))
                                                 : fail(OpenStatus::Failed, e.text());
            } else {
                const int appId = pragmaInt(db, QStringLiteral("application_id"));
                const int version = pragmaInt(db, QStringLiteral("user_version"));
                QSqlQuery c(db);
                c.exec(QStringLiteral("select count(*) from sqlite_master"));
                const int objects = c.next() ? c.value(0).toInt() : -1;
                c.finish();   // an open read would lock the tables an upgrade changes
                QString error;
                if (appId < 0 || objects < 0) {
                    result = fail(OpenStatus::NotADatabase, noDatabaseText(path));
                } else if (const QString check = objects > 0 ? quickCheck(db) : QString(); !check.isEmpty()) {
                    result = check == QLatin1String("-") ? fail(OpenStatus::Damaged, damagedText(path))
                                                         : fail(OpenStatus::Failed, check);
                } else if (appId == 0 && objects == 0) {
                    if (!g_schema.create || !g_schema.create(db, error)) {
                        result = fail(OpenStatus::Failed,
                                      QStringLiteral("Nie można utworzyć bazy danych.|") + error);
                    } else {
                        QSqlQuery p(db);
                        p.exec(QStringLiteral("PRAGMA application_id=%1").arg(kApplicationId));
                        p.exec(QStringLiteral("PRAGMA user_version=%1").arg(g_schema.version));
                        result = OpenStatus::Created;
                    }
                } else if (appId != kApplicationId) {
                    result = fail(OpenStatus::Foreign, noDatabaseText(path));
                } else if (version > g_schema.version) {
                    result = fail(OpenStatus::TooNew,
                                  QStringLiteral("Baza danych została utworzona przez nowszą wersję programu "
                                                 "(wersja %1, program obsługuje wersję %2).|"
                                                 "Zainstaluj aktualną wersję programu KV-Zordi.")
                                      .arg(version)
                                      .arg(g_schema.version));
                } else if (version < g_schema.version) {
                    if (!g_schema.upgrade || !g_schema.upgrade(db, version, error)) {
                        result = fail(OpenStatus::Failed,
                                      QStringLiteral("Nie można uaktualnić bazy danych.|") + error);
                    } else {
                        QSqlQuery p(db);
                        p.exec(QStringLiteral("PRAGMA user_version=%1").arg(g_schema.version));
                        result = OpenStatus::Upgraded;
                    }
                }
                QSqlQuery end(db);
                const bool good = result == OpenStatus::Ready || result == OpenStatus::Created
                                  || result == OpenStatus::Upgraded;
                end.exec(good ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
                if (good) {
                    // WAL lets several running copies read while one writes.
                    end.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
                }
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    if (result == OpenStatus::Ready || result == OpenStatus::Created || result == OpenStatus::Upgraded)
        g_prepared.insert(path);
    return result;
}

} // namespace db
