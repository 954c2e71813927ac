/*
 * Commits only after a successful last statement; the first error is returned, otherwise code 0.
 */
#include "procedures.h"
#include "server.h"

namespace server::Internal {

db::Result commitOrFail(db::Transaction &tx, const db::Result &last)
{
    if (!last.ok)
        return last;
    if (!tx.commit())
        return db::Result::failure(tx.error());
    return code(0);
}

} // namespace server::Internal
