#include "embedded.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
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

} // namespace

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

    const Header header = inspect(path);
    if (header == Header::Other)
        return fail(OpenStatus::NotADatabase, noDatabaseText(path));
    if (header == Header::Missing)
        QDir().mkpath(QFileInfo(path).absolutePath());

    OpenStatus result = OpenStatus::Ready;
    const QString name = QStringLiteral("zordi_prepare_%1").arg(++g_counter);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=30000"));
        if (!db.open()) {
            result = fail(OpenStatus::Failed, db.lastError().text());
        } else {
            QSqlQuery q(db);
            // An immediate transaction makes a second process that starts at the
            // same moment wait here and then find the schema already made.
            if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
                const QString err = q.lastError().text();
                result = err.contains(QLatin1String("not a database"), Qt::CaseInsensitive)
                             ? fail(OpenStatus::NotADatabase, noDatabaseText(path))
                             : fail(OpenStatus::Failed, err);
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
