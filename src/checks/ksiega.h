#pragma once

// The check windows of the ledger, started by name through the registry.

namespace checks {

/** "Funkcje kontrolne/Obroty i salda". */
void FK_Obroty_i_Salda();
/** "Funkcje kontrolne/Dokumenty": one instance at a time. */
void FK_Dokumenty();
/** "Funkcje kontrolne\MPK": one instance at a time. */
void FK_MPK();
/** "Funkcje kontrolne\Klasyfikacja budżetowa": one instance at a time. */
void FK_BT();

} // namespace checks
