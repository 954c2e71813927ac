#include "main.h"

namespace shell {

std::uint8_t Zamknij_system() { return 1; }
void Archiwizacja_przy_wyjsciu() {}

} // namespace shell
