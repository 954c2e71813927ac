/*
 * Routes stored-procedure calls by name, ignoring letter case, to functions in this program.
 * install() gives the db layer the embedded schema, a setup for connections and a call handler
 * that ends in callProcedure. One mutex guards both the procedure table and the replaceable clock.
 */
#include "server.h"
#include "clock.h"
#include "procedures.h"

#include <db/connection.h>
#include <db/embedded.h>

#include <QHash>

#include <mutex>

namespace server {
namespace {

std::mutex g_mutex;
QHash<QString, Procedure> g_procedures;   // keyed by upper-case name
std::function<QDateTime()> g_clock;

} // namespace

QDateTime now()
{
    // Copied under the lock but called after it, so a clock that uses this registry cannot
    // deadlock on the non-recursive mutex.
    std::function<QDateTime()> c;
    {
        std::lock_guard l(g_mutex);
        c = g_clock;
    }
    return c ? c() : QDateTime::currentDateTime();
}

void setClock(std::function<QDateTime()> clock)
{
    std::lock_guard l(g_mutex);
    g_clock = std::move(clock);
}

void registerProcedure(const QString &name, Procedure procedure)
{
    std::lock_guard l(g_mutex);
    g_procedures.insert(name.toUpper(), std::move(procedure));
}

bool hasProcedure(const QString &name)
{
    std::lock_guard l(g_mutex);
    return g_procedures.contains(name.toUpper());
}

void unregisterProcedure(const QString &name)
{
    std::lock_guard l(g_mutex);
    g_procedures.remove(name.toUpper());
}

db::Result callProcedure(const db::Call &call)
{
    // Run from a copy outside the lock: procedures call now(), which takes the same mutex. An
    // unknown name leaves this empty.
    Procedure p;
    {
        std::lock_guard l(g_mutex);
        p = g_procedures.value(call.name.toUpper());
    }
    if (!p)
        return db::Result::failure(QStringLiteral("Could not find stored procedure '%1'.").arg(call.name));
    return p(call.args);
}

db::Result code(long resultCode)
{
    db::Result r;
    r.rows.push_back({QVariant(qlonglong(resultCode))});
    return r;
}

void install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        db::EmbeddedSchema schema;
        schema.version = schemaVersion();
        schema.functions = registerFunctions;
        // Seeding runs only when createSchema succeeded; either failure fails the creation.
        schema.create = [](QSqlDatabase &d, QString &error) { return createSchema(d, error) && seed(d, error); };
        schema.upgrade = upgradeSchema;
        db::setEmbeddedSchema(schema);
        db::setConnectionSetup([](QSqlDatabase &d) { registerFunctions(d); });
        db::setCallHandler([](const db::Call &call) { return callProcedure(call); });
        resetProcedures();
    });
}

void resetProcedures()
{
    QHash<QString, Procedure> standard;
    for (const Internal::ProcedureEntry &e : Internal::procedureList())
        standard.insert(QString::fromLatin1(e.name).toUpper(), e.run);
    // The finished table replaces the old one whole, so procedures registered since are dropped
    // and unregistered standard ones return.
    std::lock_guard l(g_mutex);
    g_procedures = std::move(standard);
}

} // namespace server
