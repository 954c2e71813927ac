#pragma once

#include <QString>

namespace db {

/** One user action that writes with several statements: begun on the calling
 *  thread's connection, committed explicitly, rolled back when the scope is
 *  left without a commit (an early return or an exception). Nested objects on
 *  one thread join the outer transaction; only the outermost commits. */
class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool isActive() const { return m_active; }
    /** False with `error()` set when the database refused; the transaction is
     *  then rolled back. */
    bool commit();
    void rollback();
    QString error() const { return m_error; }

private:
    bool m_active = false;
    bool m_outer = false;
    QString m_error;
};

} // namespace db
