#include "transaction.h"
#include "connection.h"

#include <QSqlError>
#include <QSqlQuery>

namespace db {
namespace {
thread_local int t_depth = 0;
thread_local bool t_failed = false;   // an inner scope rolled back: the outer cannot commit
}

Transaction::Transaction()
{
    Connection *c = Connection::current();
    if (!c) {
        m_error = Connection::lastOpenError();
        return;
    }
    if (t_depth == 0) {
        // The embedded database takes the write lock at the start. A save
        // reads before it writes, and a read transaction that then wants to
        // write fails at once when another copy of the program wrote in
        // between; a waiting begin is served within the busy timeout.
        // Through ODBC the driver's own begin switches off autocommit.
        const bool embedded = c->database().driverName() == QLatin1String("QSQLITE");
        if (!embedded) {
            if (!c->database().transaction()) {
                m_error = c->database().lastError().text();
                return;
            }
        } else {
            QSqlQuery q(c->database());
            if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
                m_error = q.lastError().text();
                return;
            }
        }
        m_outer = true;
        t_failed = false;
    }
    ++t_depth;
    m_active = true;
}

Transaction::~Transaction()
{
    if (m_active)
        rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    --t_depth;
    if (!m_outer)
        return !t_failed;
    Connection *c = Connection::current();
    if (t_failed || !c || !c->database().commit()) {
        m_error = t_failed ? QStringLiteral("Transakcja została wycofana.")
                           : (c ? c->database().lastError().text() : Connection::lastOpenError());
        if (c)
            c->database().rollback();
        t_failed = false;
        return false;
    }
    return true;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    --t_depth;
    if (!m_outer) {
        t_failed = true;
        return;
    }
    if (Connection *c = Connection::current())
        c->database().rollback();
    t_failed = false;
}

} // namespace db
