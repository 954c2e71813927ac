/*
 * Registers the ledger procedures first, then the settlement ones, keeping no state.
 */
#include "checks.h"


namespace checks {

void registerChecksProcedures()
{
    registerLedgerChecks();
    registerSettlementChecks();
}

} // namespace checks
