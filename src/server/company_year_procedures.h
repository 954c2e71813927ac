#pragma once

#include <db/statement.h>

// The stand-in procedures around companies and fiscal years: names,
// record locks, the preparation of a new company and the generation of a
// new year's data.

namespace server {

/** Registers them with the stand-in server; idempotent. */
void registerCompanyYearProcedures();

namespace Internal {
db::Result SPR_UNIKALNOSC(const db::Params &args);
db::Result QBV_KartotekaSemaforUstaw(const db::Params &args);
db::Result QBV_KartotekaSemaforPoloz(const db::Params &args);
db::Result NOWA_FIRMA(const db::Params &args);
db::Result KOPIUJ_TYPY_DOKUMENTOW(const db::Params &args);
db::Result NOWY_ROK(const db::Params &args);
db::Result TG_DEL_LOG(const db::Params &args);
db::Result OBSLUGA_KONFIG_BROW(const db::Params &args);
} // namespace Internal

} // namespace server
