#pragma once

namespace checks {

/** The settlement check window; runs until it is closed. */
void FK_Rozrachunki();
/** The conversion of every company's settlements at start-up, on the
 *  caller's thread; its answer (1 finished or nothing to do, 0 not
 *  finished) in the thread's GlobalResponse. */
void Update_Rozrachunki();

} // namespace checks
