#pragma once

namespace checks {

/** The settlement check window; runs until it is closed. */
void FK_Rozrachunki();

} // namespace checks
