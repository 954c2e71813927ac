#include "transaction.h"
#include "connection.h"

#include <QSqlError>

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
        if (!c->database().transaction()) {
            m_error = c->database().lastError().text();
            return;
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
