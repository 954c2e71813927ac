#pragma once

// Checks and repairs of the accounting data: what the other subsystems call.
// Declarations only.

namespace checks {

/** Registers every window procedure of the data checks by name, and their
 *  stand-in server procedures. Called once at start, with the others. */
void registerChecksProcedures();

/** The checks of the ledger: turnovers and balances, documents, cost centres
 *  and the budget classification. */
void registerLedgerChecks();
/** The checks, repairs and conversion of settlements. */
void registerSettlementChecks();

} // namespace checks
