#include "checks.h"

namespace checks {

void registerSettlementChecks() {}

} // namespace checks
