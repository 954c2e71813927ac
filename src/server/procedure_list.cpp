#include "procedures.h"

namespace server::Internal {

// One line per procedure. A procedure added in a file of its own gets its
// declaration in procedures.h and its line here.
const std::vector<ProcedureEntry> &procedureList()
{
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
        {"TG_DEL_LOG", TG_DEL_LOG},
        {"OBSLUGA_KONFIG_BROW", OBSLUGA_KONFIG_BROW},
        {"FK_ROZRACHUNKI_SPR", FK_ROZRACHUNKI_SPR},
        {"FK_ROZRACHUNKI_SPR_BO", FK_ROZRACHUNKI_SPR_BO},
        {"FK_ROZRACHUNKI_NPR", FK_ROZRACHUNKI_NPR},
        {"FK_ROZRACHUNKI_AS", FK_ROZRACHUNKI_AS},
        {"DODAJ_UGRUPY_FK_MENU", DODAJ_UGRUPY_FK_MENU},
        {"pr_fk_PobierzListeWydrukow", pr_fk_PobierzListeWydrukow},
        {"SZUKAJ_KONTA", SZUKAJ_KONTA},
        {"SZUKAJ_KONTA_OPCJA", SZUKAJ_KONTA_OPCJA},
        {"USTAL_NAZWE_KONTA", USTAL_NAZWE_KONTA},
    };
    return list;
}

} // namespace server::Internal
