#pragma once

namespace checks {

/** The integration of this program's settlements with those of the warehouse
 *  program KV-Kesa; runs until it is closed. */
void FK_Scalenie_Rozrach();

} // namespace checks
