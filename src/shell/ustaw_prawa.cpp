#include "main.h"

namespace shell {

void Ustaw_prawa(MainFrame &) {}

} // namespace shell
