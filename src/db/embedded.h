#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace db {

/** The embedded database's contents as the stand-in server defines them. */
struct EmbeddedSchema {
    int version = 0;                 // the schema version this program writes
    /** Creates every table, view and trigger and the seed rows on an empty
     *  database, inside the caller's transaction. */
    std::function<bool(QSqlDatabase &db, QString &error)> create;
    /** Brings a database of an older version to `version`. */
    std::function<bool(QSqlDatabase &db, int fromVersion, QString &error)> upgrade;
};
void setEmbeddedSchema(EmbeddedSchema schema);

/** Our mark in the SQLite header, so that another program's database file is
 *  recognised and never written to. */
constexpr int kApplicationId = 0x4B565A44;   // "KVZD"

enum class OpenStatus { Ready, Created, Upgraded, NotADatabase, Foreign, TooNew, Failed };

/** Prepares the file for use: creates it with schema and seed when it does not
 *  exist or is empty, upgrades an older version, and refuses (without
 *  writing) a file that is not a database, another program's database or one
 *  written by a newer version. Safe when two processes start at once. The
 *  message is the text to show the user. */
OpenStatus prepareEmbedded(const QString &path, QString *message = nullptr);

} // namespace db
