#include "main.h"

#include <libs/coredata/coredata.h>
#include <years/years.h>

namespace shell {

// The working settings windows build the same list by the same rule.
void Buduj_okresy()
{
    DOZWOLONE_OKRESY_KOL.set(years::okresyRoku(DANE_POCZATEK_ROKU.get(), DANE_KONIEC_ROKU.get()));
}

} // namespace shell
