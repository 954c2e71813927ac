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
    if (entry)
        return Lease(std::move(q));
    Entry &kept = m_prepared.insert(text, Entry{std::move(q)}, [](const Entry &e) { return !e.busy; });
    return Lease(&kept);
}

void StatementCache::forgetPrepared()
{
    m_prepared.removeIf([](const Entry &e) { return !e.busy; });
}

void StatementCache::clear()
{
    m_prepared.clear();
    m_translated.clear();
}

} // namespace db::Internal
