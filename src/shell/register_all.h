#pragma once

namespace shell {

/** Registers every window procedure of the program by name: the shell's own
 *  windows and its stand-ins of what is not built yet, the sibling libraries'
 *  windows and pickers, then the real windows of companies and years, which
 *  replace any stand-in of their name. The program calls it once at start,
 *  before the frame opens; tests call the same, and a call undoes whatever a
 *  test put in the table. */
void registerProgramProcedures();

} // namespace shell
