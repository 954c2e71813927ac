#pragma once

#include "sqlitestatement.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <algorithm>
#include <list>
#include <memory>
#include <optional>

namespace db::Internal {

/** A bounded map that forgets the least recently used entry first. */
template <class Value>
class LruMap {
public:
    explicit LruMap(int capacity) : m_capacity(capacity) {}

    /** The entry for `key`, now the most recent; null when absent. */
    Value *find(const QString &key)
    {
        const auto it = m_index.constFind(key);
        if (it == m_index.constEnd())
            return nullptr;
        m_order.splice(m_order.begin(), m_order, *it);
        return &(*it)->second;
    }

    /** Adds an entry as the most recent. When full, the oldest entry for
     *  which `evictable` is true goes first. */
    template <class Evictable>
    Value &insert(const QString &key, Value value, Evictable evictable)
    {
        if (int(m_order.size()) >= m_capacity) {
            for (auto it = m_order.end(); it != m_order.begin();) {
                --it;
                if (evictable(it->second)) {
                    m_index.remove(it->first);
                    m_order.erase(it);
                    break;
                }
            }
        }
        m_order.emplace_front(key, std::move(value));
        m_index.insert(key, m_order.begin());
        return m_order.front().second;
    }
    Value &insert(const QString &key, Value value)
    {
        return insert(key, std::move(value), [](const Value &) { return true; });
    }

    void clear()
    {
        m_index.clear();
        m_order.clear();
    }
    template <class Pred>
    void removeIf(Pred pred)
    {
        for (auto it = m_order.begin(); it != m_order.end();) {
            if (pred(it->second)) {
                m_index.remove(it->first);
                it = m_order.erase(it);
            } else {
                ++it;
            }
        }
    }
    template <class Pred>
    bool any(Pred pred) const
    {
        return std::any_of(m_order.begin(), m_order.end(), [&](const Node &n) { return pred(n.second); });
    }
    int size() const { return int(m_order.size()); }
    int capacity() const { return m_capacity; }

private:
    using Node = std::pair<QString, Value>;
    int m_capacity;
    std::list<Node> m_order;   // most recent first
    QHash<QString, typename std::list<Node>::iterator> m_index;
};

/** The prepared statements of one connection, keyed by their text as the
 *  database receives it. Preparing is the dearest part of a short statement,
 *  so a statement run again (the same select in a loop, an insert per line of
 *  a document) is bound and executed on the query prepared the first time. */
class StatementCache {
public:
    static constexpr int kCapacity = 128;

    struct Entry {
        QSqlQuery query;
        /** Parameters bound at the first good run: a later run with another
         *  count would otherwise silently reuse stale bound values. */
        int params = -1;
        bool busy = false;
    };

    /** A statement borrowed for one run; given back (reset, its cursor
     *  closed) when the lease ends. A statement already in use further up the
     *  call stack is run on a query of its own, prepared for this run only. */
    class Lease {
    public:
        Lease(Lease &&other) noexcept : m_entry(std::exchange(other.m_entry, nullptr)), m_own(std::move(other.m_own)) {}
        ~Lease();
        QSqlQuery &query() { return m_entry ? m_entry->query : *m_own; }
        Entry *entry() { return m_entry; }

    private:
        friend class StatementCache;
        explicit Lease(Entry *entry) : m_entry(entry) { m_entry->busy = true; }
        explicit Lease(QSqlQuery own) : m_own(std::move(own)) {}
        Entry *m_entry = nullptr;
        std::optional<QSqlQuery> m_own;
    };

    StatementCache() : m_prepared(kCapacity), m_native(kCapacity), m_translated(kCapacity) {}

    /** The prepared statement for `text`, or nothing with the database's
     *  error text when it cannot be prepared (a failed text is not kept). */
    std::optional<Lease> acquire(QSqlDatabase &db, const QString &text, QString *error);

    /** The statement for `text` prepared on SQLite itself (the embedded
     *  database's direct path), or null with SQLite's error text. A
     *  statement already in use further up the call stack comes back as one
     *  of its own, kept in `own` for this run only. */
    SqliteStatement *native(sqlite3 *db, const QString &text, std::unique_ptr<SqliteStatement> &own, QString *error);

    /** A translation kept for this connection's dialect; null when absent. */
    const QString *translated(const QString &statement) { return m_translated.find(statement); }
    const QString &keepTranslation(const QString &statement, QString text)
    {
        return m_translated.insert(statement, std::move(text));
    }

    /** Finalizes every statement; called before the connection closes. */
    void clear();
    /** Forgets the prepared statements not in use: after a change of the
     *  schema, the driver's record of their columns would be out of date. */
    void forgetPrepared();
    int preparedCount() const { return m_prepared.size() + m_native.size(); }
    /** Whether a statement is lent out for a run that has not ended. */
    bool inUse() const
    {
        return m_prepared.any([](const Entry &e) { return e.busy; })
               || m_native.any([](const std::unique_ptr<SqliteStatement> &s) { return s->busy; });
    }

private:
    LruMap<Entry> m_prepared;
    LruMap<std::unique_ptr<SqliteStatement>> m_native;
    LruMap<QString> m_translated;
};

} // namespace db::Internal
