#pragma once

/** Registers every window procedure of the program by name: the real ones
 *  first, then the placeholders of functions that are not built yet. */
void registerProcedures();
