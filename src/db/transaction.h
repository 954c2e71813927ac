#pragma once

#include "statement.h"

#include <QString>

#include <functional>

namespace db {

/** Runs `steps` as one transaction on the calling thread's connection: their
 *  statements stand together or not at all.
 *
 *  The steps run only inside a transaction that has begun. When the database
 *  does not let it begin (another workstation holds the embedded file's write
 *  lock past the busy timeout, a lost link), nothing of them runs and the
 *  answer is the refusal in the user's words.
 *
 *  Steps that answer a failure roll everything back and their answer comes
 *  back as it is (an empty text for a stop the caller tells itself). Steps
 *  that succeed are committed and their answer comes back, or the refusal of
 *  the commit. An exception from the steps rolls back and goes on.
 *
 *  Called within the steps of another, it joins that transaction: only the
 *  outermost commits, and a failure inside makes the whole fail. */
[[nodiscard]] Result inTransaction(const std::function<Result()> &steps);

/** The same for steps that answer false with the reason in `error`; the
 *  refusal of the begin or the commit is put there too. */
[[nodiscard]] bool inTransaction(QString &error, const std::function<bool(QString &error)> &steps);

class Connection;
namespace Internal {
/** The calling thread's connection for a statement, or null with the
 *  refusal: the connection cannot be opened, or the thread's transaction
 *  lost the connection it began on (a damaged file, a broken link), and a
 *  statement on a new one would be stored on its own. */
Connection *connectionForStatement(Result &refusal);
} // namespace Internal

} // namespace db
