#pragma once

// The program's composition: which windows exist. Only the program's main and
// the tests that stand in for it know every subsystem; the subsystems know
// one another through their public headers and start windows by name.

namespace app {

/** Registers every window procedure of the program by name: the shell's own
 *  windows and its stand-ins of what is not built yet, the sibling libraries'
 *  windows and pickers, then the real windows of companies, years and checks,
 *  which replace any stand-in of their name. The program calls it once at
 *  start, before the frame opens; tests call the same, and a call undoes
 *  whatever a test put in the table. Every window it opens takes the help
 *  file of the program's folder, the frame's. */
void registerProgramProcedures();

} // namespace app
