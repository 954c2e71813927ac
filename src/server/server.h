#pragma once

// The stand-in for the database server: the embedded database's schema and
// seed, the scalar functions and collations the statements rely on, and the
// procedures run for `CALL name(args)`.

#include <db/statement.h>

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace server {

/** Installs the stand-in into the data layer: schema and seed for new
 *  embedded databases, functions and collations for every new connection, and
 *  the procedure registry for CALL. Idempotent; call before the first statement. */
void install();

/** The schema version this program writes. */
int schemaVersion();

/** Creates every table, view and trigger (inside the caller's transaction).
 *  The file declares only SQLite's own collations: any SQLite client opens it. */
bool createSchema(QSqlDatabase &db, QString &error);
/** Brings a database written by an older version to `schemaVersion()`
 *  (inside the caller's transaction). */
bool upgradeSchema(QSqlDatabase &db, int fromVersion, QString &error);
/** A new random value for the salts of the password encoding. */
QString newPasswordPepper();
/** The seed rows the program needs to run. */
bool seed(QSqlDatabase &db, QString &error);
/** The catalogues of prints and of global rights, each filled only while it
 *  is empty (a new database, or one upgraded from before the catalogues). */
bool seedRightsCatalogues(QSqlDatabase &db, QString &error);

/** Registers the scalar functions and collations on an SQLite connection. */
void registerFunctions(QSqlDatabase &db);

/** A stand-in procedure: arguments in call order; answers with rows (result
 *  code in column 1) or fails with the server's text. Runs on the caller's
 *  thread and connection; its statements go through db::executeNative. */
using Procedure = std::function<db::Result(const db::Params &args)>;

/** Names compare case-insensitively, as on the server. A second registration
 *  under one name replaces the first. */
void registerProcedure(const QString &name, Procedure procedure);
bool hasProcedure(const QString &name);
void unregisterProcedure(const QString &name);
/** Back to the server's own procedures: a procedure a test put in place of
 *  one of them, or added, is gone. */
void resetProcedures();
/** Runs a registered procedure; an unknown name fails with the server's wording. */
db::Result callProcedure(const db::Call &call);

/** A single-row answer with the given result code in column 1. */
db::Result code(long resultCode);

// The program's orders, applied by the statements that sort by them
// ("order by nazwa collate PL"); registered on every connection.
inline constexpr const char *kCollationPolish = "PL";       // names: Polish letter order
inline constexpr const char *kCollationMenuId = "MENUID";   // id_menu: '_' before digits and letters

/** Comparison of the two collations (exposed for tests and for sorting in C++). */
int comparePolish(const QString &a, const QString &b);
/** The same order over UTF-8 texts, without converting them. */
int comparePolishUtf8(const char *a, int la, const char *b, int lb);
int compareMenuId(const QString &a, const QString &b);
/** The same order on the UTF-8 bytes SQLite hands over. */
int compareMenuIdUtf8(const char *a, int la, const char *b, int lb);

} // namespace server
