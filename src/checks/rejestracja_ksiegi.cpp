#include "checks.h"

namespace checks {

void registerLedgerChecks() {}

} // namespace checks
