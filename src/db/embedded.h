#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace db {

/** The embedded database's contents as the stand-in server defines them. */
struct EmbeddedSchema {
    int version = 0;                 // the schema version this program writes
    /** Registers the functions and collations that the schema's statements
     *  and an older file's declarations use, on the connection that checks,
     *  creates and upgrades the file. */
    std::function<void(QSqlDatabase &db)> functions;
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

enum class OpenStatus { Ready, Created, Upgraded, NotADatabase, Foreign, TooNew, Damaged, ReadOnly, Failed };

/** Prepares the file for use: creates it with schema and seed when it does not
 *  exist or is empty, checks an existing one, upgrades an older version, and
 *  refuses (without writing) a file that is not a database, another
 *  program's database, one written by a newer version, a damaged one and
 *  one that cannot be written (the file or its folder read-only). The
 *  checks at the opening cost the same whatever the file's size: its
 *  header, its length against its page count, its schema and version, the
 *  first page of each of the schema's b-trees, and a write test that holds
 *  the write lock for no longer than it takes and never waits for another
 *  workstation's write (which shows the file can be written); only making
 *  or upgrading the schema waits for it, up to the busy timeout. Every page of an existing file is then looked
 *  through behind the program's work, beginning a moment after the opening,
 *  on a connection of its own: a damage
 *  found there goes to the damage listener and refuses the file from then
 *  on, as a damage the engine meets does. Safe when two processes start at once.
 *  The message is the text to show the user: what is wrong, the file, and
 *  what to do. */
OpenStatus prepareEmbedded(const QString &path, QString *message = nullptr);

/** Is told of a damage that the look through a file's pages behind the
 *  start found, with the user's text of it (what is wrong, the file, what
 *  to do): once per file, on the look's own thread. The program's shell
 *  tells the user; the data layer shows nothing itself. */
using DamageListener = std::function<void(const QString &text)>;
void setDamageListener(DamageListener listener);
/** Has the looks through the files' pages started so far begin at once,
 *  without the moment they wait after the opening, and waits for them to
 *  end. */
void waitForFileChecks();

namespace Internal {
/** What each look through a file's pages asks as it runs: whether to go
 *  on. Yes until the application's end, no from then on. */
bool fileChecksGoOn();
} // namespace Internal

/** The user's text for a damage of the file found while the program works
 *  (SQLite's "malformed"); the file is refused from then on in this process. */
QString damagedFound(const QString &path);
/** Runs `commit`, the end of a transaction on the file `path`, unless the
 *  file was found damaged: then it does not run and the answer is the
 *  user's text of the damage (empty when it ran). A damage found while a
 *  commit runs is remembered, and told, only once it ended: no commit ends
 *  after the user read that nothing more is written. */
QString commitUnlessDamaged(const QString &path, const std::function<void()> &commit);
/** The user's text for a file that the system does not let the program write. */
QString readOnlyText(const QString &path);

/** The user's words for a failure of the embedded database file `path` by
 *  SQLite's result code (primary or extended): the file busy or locked by
 *  another workstation, damaged, on a full disk, read-only, unreadable or
 *  not to be opened. Empty for any other failure (a broken rule of the data,
 *  a fault of the statement): its caller words those. A damage is remembered
 *  as damagedFound() remembers it. The database's own text is not part of
 *  it; `detail`, when given, goes to the program's log with the code. */
QString embeddedFaultText(int code, const QString &path, const QString &detail = {});
/** Whether the code is one of the file's failures embeddedFaultText() words. */
bool isEmbeddedFault(int code);

/** How long a statement on the embedded database waits for another
 *  workstation's write to end before it gives up, in milliseconds: for
 *  every connection opened from now on. */
void setBusyTimeout(int milliseconds);
int busyTimeout();

} // namespace db
