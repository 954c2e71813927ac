/*
 * Lends prepared statements, through QSqlQuery or straight on SQLite, and keeps them by text for
 * reuse. An idle match is lent again; otherwise a new one is prepared, and kept only if the text
 * had no entry. The busy flag shields an entry from reuse, eviction and forgetting.
 */
#include "statementcache.h"

#include <QSqlError>

namespace db::Internal {
namespace {

QString prepareError(const QSqlQuery &q)
{
    QString t = q.lastError().databaseText().trimmed();
    return t.isEmpty() ? q.lastError().text().trimmed() : t;
}

} // namespace

StatementCache::Lease::~Lease()
{
    // A reset statement holds no read snapshot and no lock, so another
    // process can write and checkpoint while this one keeps it prepared.
    if (m_entry) {
        m_entry->query.finish();
        m_entry->busy = false;
    }
}

std::optional<StatementCache::Lease> StatementCache::acquire(QSqlDatabase &db, const QString &text, QString *error)
{
    Entry *entry = m_prepared.find(text);
    if (entry && !entry->busy)
        return Lease(entry);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(text)) {
        if (error)
            *error = prepareError(q);
        return std::nullopt;
    }
    // A second insert under the same key would leave two nodes with only one indexed.
    if (entry)
        return Lease(std::move(q));
    // With all 128 entries busy nothing is evicted and the map grows to 129.
    Entry &kept = m_prepared.insert(text, Entry{std::move(q)}, [](const Entry &e) { return !e.busy; });
    return Lease(&kept);
}

SqliteStatement *StatementCache::native(sqlite3 *db, const QString &text, std::unique_ptr<SqliteStatement> &own,
                                        QString *error)
{
    std::unique_ptr<SqliteStatement> *kept = m_native.find(text);
    if (kept && !(*kept)->busy)
        return kept->get();
    auto fresh = std::make_unique<SqliteStatement>(db, text);
    if (!fresh->isValid()) {
        if (error)
            *error = fresh->error();
        return nullptr;
    }
    if (kept) {
        // The pointer returned lives only as long as the caller's `own`.
        own = std::move(fresh);
        return own.get();
    }
    return m_native.insert(text, std::move(fresh), [](const std::unique_ptr<SqliteStatement> &s) { return !s->busy; }).get();
}

void StatementCache::forgetPrepared()
{
    // Busy entries stay because a live Lease points into them.
    m_prepared.removeIf([](const Entry &e) { return !e.busy; });
    m_native.removeIf([](const std::unique_ptr<SqliteStatement> &s) { return !s->busy; });
}

void StatementCache::clear()
{
    // Busy entries go too, so no lease may outlive this call.
    m_native.clear();
    m_prepared.clear();
    m_translated.clear();
}

} // namespace db::Internal
