// The catalogues behind the rights of groups and users: the prints a group
// can be granted, under the print groups the rights window shows them in,
// and the global rights a user can hold.
#pragma once

namespace server::Internal {

/** One row of WYDRUKI: a print under one print group. A print listed under
 *  several groups has one id and one row per group; the rows come back in
 *  this order, grouped by their code. */
struct WydrukSeed { int id; const char *kod; const char *nazwa; };

inline constexpr WydrukSeed kWydrukiSeed[] = {
    {101, "DOK", "Dokument księgowy"},
    {102, "DOK", "Zestawienie dokumentów księgowych"},
    {103, "DOK", "Zestawienie dokumentów wg typów"},
    {201, "KSIEGA_K_1", "Księga główna wg kont"},
    {211, "KSIEGA_K_2", "Obroty i salda kont syntetycznych"},
    {212, "KSIEGA_K_2", "Obroty i salda kont analitycznych"},
    {221, "KSIEGA_O_1", "Księga główna wg okresów"},
    {231, "KSIEGA_O_2", "Obroty i salda wg okresów"},
    {241, "KSIEGA_R", "Raport z konta"},
    {242, "KSIEGA_R", "Kartoteka konta"},
    {301, "MDF", "Dokument kasowy KP"},
    {302, "MDF", "Dokument kasowy KW"},
    {311, "MRK", "Raport kasowy"},
    {321, "MDH", "Faktura VAT"},
    {322, "MDH", "Faktura korygująca"},
    {331, "MPK", "Zestawienie kosztów wg MPK"},
    {341, "PLANKONT", "Plan kont"},
    {342, "PLANKONT", "Plan kont z analityką"},
    {351, "ROZRACH", "Rozrachunki z kontrahentami"},
    {352, "ROZRACH", "Wezwanie do zapłaty"},
    {353, "ROZRACH", "Potwierdzenie salda"},
    {361, "ROZRACH_K", "Rozrachunki wg kont"},
    {401, "VAT6", "Rejestr VAT - wszystkie rejestry"},
    {411, "VAT4_D", "Rejestr wewnątrzwspólnotowych dostaw towarów"},
    {421, "VAT5_N", "Rejestr wewnątrzwspólnotowych nabyć towarów"},
    {431, "VAT2_S", "Rejestr VAT sprzedaży"},
    {441, "VAT3_Z", "Rejestr VAT zakupu"},
    {451, "VAT1_W", "Zestawienie z rejestrów VAT"},
    {501, "WBIK", "Bilans"},
    {502, "WBIK", "Rachunek zysków i strat"},
    {503, "WBIK", "Zestawienie kontrolne obrotów i sald"},
    {511, "ZBIOR", "Dziennik"},
    {201, "ZBIOR", "Księga główna wg kont"},
    {211, "ZBIOR", "Obroty i salda kont syntetycznych"},
    {521, "PRZELEW", "Polecenie przelewu"},
    {531, "NOT", "Nota korygująca"},
    {601, "BTD", "Wykonanie planu dochodów"},
    {611, "BTW", "Wykonanie planu wydatków"},
    {701, "DEKLARACJE", "Deklaracja VAT-7"},
};

/** The global rights of GLO_UPRAWNIENIA. */
struct GloUprawnienieSeed { int id; const char *nazwa; };

inline constexpr GloUprawnienieSeed kGloUprawnieniaSeed[] = {
    {101, "Edycja dokumentów innych użytkowników"},
    {102, "Usuwanie dokumentów zatwierdzonych"},
    {103, "Zmiana tabel kursów walut"},
};

} // namespace server::Internal
