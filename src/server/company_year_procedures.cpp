/*
 * Enters the company and fiscal-year procedures with the server, each under the name of its own
 * function.
 */
#include "company_year_procedures.h"

#include "server.h"

#include <mutex>

namespace server {

void registerCompanyYearProcedures()
{
    static std::once_flag once;
    // A concurrent caller waits here until the first registration has finished, so it returns with
    // every name entered. If the lambda throws, the flag stays unset and the next call starts
    // again from the first name.
    std::call_once(once, [] {
        registerProcedure(QStringLiteral("SPR_UNIKALNOSC"), Internal::SPR_UNIKALNOSC);
        registerProcedure(QStringLiteral("QBV_KartotekaSemaforUstaw"), Internal::QBV_KartotekaSemaforUstaw);
        registerProcedure(QStringLiteral("QBV_KartotekaSemaforPoloz"), Internal::QBV_KartotekaSemaforPoloz);
        registerProcedure(QStringLiteral("NOWA_FIRMA"), Internal::NOWA_FIRMA);
        registerProcedure(QStringLiteral("KOPIUJ_TYPY_DOKUMENTOW"), Internal::KOPIUJ_TYPY_DOKUMENTOW);
        registerProcedure(QStringLiteral("NOWY_ROK"), Internal::NOWY_ROK);
        registerProcedure(QStringLiteral("TG_DEL_LOG"), Internal::TG_DEL_LOG);
        registerProcedure(QStringLiteral("OBSLUGA_KONFIG_BROW"), Internal::OBSLUGA_KONFIG_BROW);
    });
}

} // namespace server
