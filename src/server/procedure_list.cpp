/*
 * Ties the name a CALL statement gives to the function that runs it, as one table handed out by
 * reference. The name is plain text beside the function pointer, so the compiler catches an
 * undeclared function but not a misspelt name, a repeated entry or a procedure left out. All
 * entries share one signature: they take the argument list and return a result.
 */
#include "procedures.h"

namespace server::Internal {

// One line per procedure. A procedure added in a file of its own gets its
// declaration in procedures.h and its line here.
const std::vector<ProcedureEntry> &procedureList()
{
    // Being local and static, the list is built once, on the first call, and later calls get the
    // same object. A caller in another file's static initialiser thus still finds it filled.
    static const std::vector<ProcedureEntry> list = {
        {"Zaloguj_uzytkownika", Zaloguj_uzytkownika},
        {"Wyloguj_uzytkownika", Wyloguj_uzytkownika},
        {"USTAL_PRAWO_DOSTEPU_FUNKCJA", USTAL_PRAWO_DOSTEPU_FUNKCJA},
        {"USUN_BLOKADY", USUN_BLOKADY},
        {"SPR_UNIKALNOSC", SPR_UNIKALNOSC},
        {"QBV_KartotekaSemaforUstaw", QBV_KartotekaSemaforUstaw},
        {"QBV_KartotekaSemaforPoloz", QBV_KartotekaSemaforPoloz},
        {"QBV_KartotekaZapisSkasuj", QBV_KartotekaZapisSkasuj},
        {"NOWA_FIRMA", NOWA_FIRMA},
        {"KOPIUJ_TYPY_DOKUMENTOW", KOPIUJ_TYPY_DOKUMENTOW},
        {"NOWY_ROK", NOWY_ROK},
        {"USUN_ROK", USUN_ROK},
        {"TG_DEL_LOG", TG_DEL_LOG},
        {"OBSLUGA_KONFIG_BROW", OBSLUGA_KONFIG_BROW},
        {"QK_SPR_ZRD_START", QK_SPR_ZRD_START},
        {"FK_ROZRACHUNKI_SPR", FK_ROZRACHUNKI_SPR},
        {"FK_ROZRACHUNKI_SPR_BO", FK_ROZRACHUNKI_SPR_BO},
        {"FK_ROZRACHUNKI_NPR", FK_ROZRACHUNKI_NPR},
        {"FK_ROZRACHUNKI_AS", FK_ROZRACHUNKI_AS},
        {"FK_MPK_NPR", FK_MPK_NPR},
        {"FK_BT_NPR", FK_BT_NPR},
        {"TG_UPGR_AKTUALIZUJ_ROZRACHUNKI", TG_UPGR_AKTUALIZUJ_ROZRACHUNKI},
        {"TG_SERWIS_QX2", TG_SERWIS_QX2},
        {"TG_SERWIS_QX3", TG_SERWIS_QX3},
        {"DODAJ_UGRUPY_FK_MENU", DODAJ_UGRUPY_FK_MENU},
        {"pr_fk_PobierzListeWydrukow", pr_fk_PobierzListeWydrukow},
        {"SZUKAJ_KONTA", SZUKAJ_KONTA},
        {"SZUKAJ_KONTA_OPCJA", SZUKAJ_KONTA_OPCJA},
        {"USTAL_NAZWE_KONTA", USTAL_NAZWE_KONTA},
        {"SPR_ZAMKNIECIE_OKRESU", SPR_ZAMKNIECIE_OKRESU},
        {"SPR_ZAMKNIECIE_ROKU", SPR_ZAMKNIECIE_ROKU},
        {"FK_OBROTY_I_SALDA", FK_OBROTY_I_SALDA},
        {"ODTWORZ_OBROTY_Z_DOKUMENTOW", ODTWORZ_OBROTY_Z_DOKUMENTOW},
        {"UZUPELNIJ_OBROTY_Z_DOKUMENTOW", UZUPELNIJ_OBROTY_Z_DOKUMENTOW},
        {"TG_ODTWORZ_OBROTY", TG_ODTWORZ_OBROTY},
        {"FK_DOKUMENTY_SPR", FK_DOKUMENTY_SPR},
        {"PRZENUMERUJ_DOKUMENTY", PRZENUMERUJ_DOKUMENTY},
        {"TG_POMINIETE_NR_EWIDENCYJNE", TG_POMINIETE_NR_EWIDENCYJNE},
        {"Popraw_Dokument", Popraw_Dokument},
    };
    // The reference stays valid after the return because the list is static; const keeps callers
    // from changing what they all share.
    return list;
}

} // namespace server::Internal
