#include "transaction.h"
#include "connection.h"
#include "embedded.h"

#include <QSqlError>
#include <QSqlQuery>

namespace db {
namespace {

thread_local int t_depth = 0;
thread_local bool t_failed = false;   // steps inside failed: the outermost cannot commit
thread_local QString t_connection;    // the name of the connection the transaction began on

const QString kPolaczenieUtracone = QStringLiteral(
    "Połączenie z bazą danych zostało przerwane w trakcie operacji. Operacja nie została wykonana i nic z niej nie "
    "zostało zapisane.");

/** Whether the connection the transaction began on is still the thread's:
 *  a lost one was closed and its name let go. */
bool stillOpen(const QString &name)
{
    return QSqlDatabase::contains(name);
}

bool embedded(Connection &c)
{
    return c.database().driverName() == QLatin1String("QSQLITE");
}

/** The refusal of a begin or a commit in the user's words: the embedded
 *  file's own failures as every statement words them, a site server's text
 *  as the server gave it. */
Result refusal(Connection &c, const QSqlError &e)
{
    const QString own = e.databaseText().trimmed().isEmpty() ? e.text().trimmed() : e.databaseText().trimmed();
    Result r = Result::failure(own.isEmpty() ? QStringLiteral("Błąd wykonania polecenia SQL.") : own);
    if (embedded(c) && settings().backend == Settings::Backend::Embedded) {
        const QString words = embeddedFaultText(e.nativeErrorCode().toInt(), c.database().databaseName(), e.text());
        if (!words.isEmpty()) {
            r.detail = r.error;
            r.error = words;
        }
    }
    return r;
}

Result begin(Connection &c)
{
    // The embedded database takes the write lock at the start. A save
    // reads before it writes, and a read transaction that then wants to
    // write fails at once when another copy of the program wrote in
    // between; a waiting begin is served within the busy timeout.
    // Through ODBC the driver's own begin switches off autocommit.
    if (!embedded(c)) {
        if (!c.database().transaction())
            return refusal(c, c.database().lastError());
        return {};
    }
    QSqlQuery q(c.database());
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return refusal(c, q.lastError());
    return {};
}

Result commit(Connection &c)
{
    // A damage found behind the program's work (the look through the pages)
    // stops the writes; a transaction begun before it is not committed.
    bool committed = false;
    const auto step = [&] { committed = c.database().commit(); };
    if (!embedded(c)) {
        step();
    } else if (const QString damaged = commitUnlessDamaged(c.database().databaseName(), step); !damaged.isEmpty()) {
        c.database().rollback();
        return Result::failure(damaged);
    }
    if (committed)
        return {};
    const Result r = refusal(c, c.database().lastError());
    c.database().rollback();
    return r;
}

/** Leaves one level; the outermost ends the transaction itself. */
struct Level {
    Connection *outer;   // null for a level that joined
    bool ended = false;

    Result end(const Result &steps)
    {
        ended = true;
        --t_depth;
        if (!outer) {
            if (!steps.ok)
                t_failed = true;
            return steps;
        }
        const bool failedInside = std::exchange(t_failed, false);
        if (!stillOpen(std::exchange(t_connection, QString())))   // it went with its connection
            return steps.ok ? Result::failure(kPolaczenieUtracone) : steps;
        if (!steps.ok) {
            outer->database().rollback();
            return steps;
        }
        if (failedInside) {
            outer->database().rollback();
            return Result::failure(QStringLiteral("Operacja nie została wykonana: jeden z jej kroków się nie powiódł. "
                                                  "Nic nie zostało zapisane."));
        }
        const Result c = commit(*outer);
        return c.ok ? steps : c;
    }
    ~Level()
    {
        if (!ended)
            end(Result::failure(QString()));   // an exception is on its way
    }
};

} // namespace

Connection *Internal::connectionForStatement(Result &refusal)
{
    Connection *c = Connection::current();
    if (!c)
        refusal = Result::failure(Connection::lastOpenError());
    else if (t_depth > 0 && c->database().connectionName() != t_connection)
        refusal = Result::failure(kPolaczenieUtracone);
    else
        return c;
    return nullptr;
}

Result inTransaction(const std::function<Result()> &steps)
{
    Connection *c = Connection::current();
    if (!c)
        return Result::failure(Connection::lastOpenError());
    Level level{t_depth == 0 ? c : nullptr};
    if (level.outer) {
        const Result begun = begin(*c);
        if (!begun.ok) {
            level.ended = true;
            return begun;
        }
        t_failed = false;
        t_connection = c->database().connectionName();
    }
    ++t_depth;
    return level.end(steps());
}

bool inTransaction(QString &error, const std::function<bool(QString &error)> &steps)
{
    const Result r = inTransaction([&]() -> Result {
        QString why;
        return steps(why) ? Result{} : Result::failure(why);
    });
    if (!r.ok)
        error = r.error;
    return r.ok;
}

} // namespace db
