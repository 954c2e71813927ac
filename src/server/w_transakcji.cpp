/*
 * Runs the given steps in one transaction; success becomes code 0, a failure passes through
 * unchanged.
 */
#include "procedures.h"
#include "server.h"

#include <db/transaction.h>

namespace server::Internal {

db::Result wTransakcji(const std::function<db::Result()> &steps)
{
    const db::Result r = db::inTransaction(steps);
    return r.ok ? code(0) : r;
}

} // namespace server::Internal
