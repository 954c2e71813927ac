/*
 * Holds the ribbon as static tables and offers two ways into its controls: the order in which they
 * are created, and a lookup by name. Groups refer to tabs by name, controls refer to a group or a
 * pop-up as their parent, and the creation steps name those parents again, so a renamed parent has
 * to change in each table that uses it. The creation order picks rows of the control table step by
 * step, while the lookup indexes the same rows, so both hand out pointers into one shared table.
 * Each table is built on first use and stays unchanged afterwards.
 */
#include "ribbon_layout.h"

#include <QHash>

// The tables are the ribbon. A choice is reported by the control's name, so a
// name is never reused and never changed; captions may repeat across groups.

namespace shell::ribbon {

// Hands out a reference to the one tab table. As a function-local static it is built when the
// first caller asks, so it does not depend on the order in which source files initialise their
// globals, and a reference kept by a caller stays valid until the statics are destroyed at exit.
const std::vector<Tab> &tabs()
{
    // Name first, then caption, and the two need not agree: the tab named Administracja shows
    // Administrator. Groups refer to the name, so a caption can be reworded here alone, while a
    // changed name must be carried into each group row of that tab.
    static const std::vector<Tab> t{
        {"Start", "Start"},
        {"Dokumenty", "&Dokumenty"},
        {"PlanFinansowy", "Plan &finansowy"},
        {"Rozrachunki", "Rozrachunki"},
        {"KsiegaGlowna", "Księga główna"},
        {"EwidencjaVAT", "Ewidencja VAT"},
        {"Kartoteki", "Kartoteki"},
        {"Korespondencja", "Korespondencja"},
        {"Definicje", "Definicje"},
        {"Administracja", "Administrator"},
        {"Okno", "Okno"},
        {"Pomoc", "Pomoc"},
    };
    return t;
}

// A group is tied to its tab by the first field and to its controls by the second. Not every
// parent in the control table has a row here: SB1 has none, and neither have pop-ups such as D5I,
// whose names are those of controls. Code that goes from a control to its group must expect that.
const std::vector<Group> &groups()
{
    // The rows of a tab stand together, and the tabs follow each other as in the tab table. The
    // short names are unique, but the captions are not: Zestawienia heads both R2 and K2,
    // Deklaracje both K4 and V2, and Inne stands over S7, V3 and T2, so a caption cannot identify
    // a group. The last field is 4 except for A1 and O1, which have 0.
    static const std::vector<Group> g{
        {"Start", "S0", "Pulpit", 4}, {"Start", "S1", "Dokumenty", 4}, {"Start", "S2", "Rozrachunki", 4},
        {"Start", "S3", "Księga główna", 4}, {"Start", "S4", "VAT", 4}, {"Start", "S5", "Kartoteki", 4},
        {"Start", "S6", "Ustawienia", 4}, {"Start", "S7", "Inne", 4},
        {"Dokumenty", "D1", "Dokumenty księgowe", 4}, {"Dokumenty", "D2", "Dokumenty handlowe", 4},
        {"Dokumenty", "D3", "Dokumenty kasowe", 4}, {"Dokumenty", "D4", "Noty korygujące", 4},
        {"Dokumenty", "D5", "Wymiana danych", 4},
        {"PlanFinansowy", "P1", "Wprowadzanie planu", 4}, {"PlanFinansowy", "P2", "Przeglądanie planu", 4},
        {"PlanFinansowy", "P3", "Klasyfikacja tradycyjna", 4},
        {"Rozrachunki", "R1", "Rozrachunki", 4}, {"Rozrachunki", "R2", "Zestawienia", 4},
        // the book's groups skip K3
        {"KsiegaGlowna", "K1", "Przeglądanie zapisów", 4}, {"KsiegaGlowna", "K2", "Zestawienia", 4},
        {"KsiegaGlowna", "K4", "Deklaracje", 4}, {"KsiegaGlowna", "K5", "Operacje okresowe", 4},
        {"EwidencjaVAT", "V1", "Przeglądanie", 4}, {"EwidencjaVAT", "V2", "Deklaracje", 4},
        {"EwidencjaVAT", "V3", "Inne", 4},
        {"Kartoteki", "T1", "Firmy", 4}, {"Kartoteki", "T2", "Inne", 4},
        {"Korespondencja", "W1", "Korespondencja", 4},
        {"Definicje", "F1", "Słowniki", 4}, {"Definicje", "F2", "Predefiniowane słowniki", 4},
        {"Definicje", "F3", "Definicje raportów", 4}, {"Definicje", "F4", "Pozostałe definicje", 4},
        {"Administracja", "A1", "Konfiguracja", 0}, {"Administracja", "A2", "Uprawnienia", 4},
        {"Administracja", "A3", "Podstawowe dane firmy", 4}, {"Administracja", "A4", "Funkcje naprawcze", 4},
        {"Okno", "O1", "Okno", 0},
        {"Pomoc", "H1", "Pomoc", 4}, {"Pomoc", "H2", "Informacje \"on-line\"", 4},
    };
    return g;
}

// parent, name, caption, type, icon, icon width and height, height, runs,
// direct start, mirrors, kind, second flag, standard action
const std::vector<Control> &controls()
{
    // Rows of one parent must keep their relative order, since the creation steps take them from
    // the top. Each button has one way to act: a runs entry, a direct start as in ProgiPodatkowe,
    // or a standard action as in Kaskada with 3. Pop-ups and the window list have none of these
    // and carry a height of -1. Mimic rows fill the mirrors field, which may differ from what they
    // run: SKsiegaZestawienia runs ?4_6_B but mirrors ?4_7_1. Normal and Hidden rows leave it
    // empty.
    static const std::vector<Control> c{
    {"SB1", "SBPulpitInformacyjny", "Pulpit informacyjny", Type::Button, "~task_panel2.ico", 0, 0, 0, "?1_0", Direct::None, "", Kind::Normal, false, 0},
    {"SB1", "SBWyborF|irmy", "Wybór firmy", Type::Button, "~firmy.ico", 16, 16, 0, "?1_LIKE_7_1", Direct::None, "?7_1", Kind::Mimic, false, 0},
    {"SB1", "SBZmianaHasla", "Zmiana hasła", Type::Button, "~uprawnienia.ico", 16, 16, 0, "?1_1", Direct::None, "", Kind::Normal, false, 0},
    {"SB1", "SBPonowneWejscie", "Wejdź jako", Type::Button, "~przeloguj.ico", 16, 16, 0, "?1_2", Direct::None, "", Kind::Normal, false, 0},
    {"SB1", "SBKoniecPracy", "Koniec pracy z programem", Type::Button, "~anal_exit.ico", 16, 16, 0, "?1_3", Direct::None, "", Kind::Normal, false, 0},
    {"S0", "SPulpitInformacyjny", "Pulpit informacyjny", Type::Button, "~task_panel2.ico", 0, 0, 0, "?1_0", Direct::None, "", Kind::Normal, false, 0},
    {"S1", "SPrzegladanieDokumentow", "Dokumenty", Type::Button, "~dokumenty_ksiegowe_zordi.ico", 0, 0, 0, "?2_2_B", Direct::None, "?2_2", Kind::Mimic, false, 0},
    {"S2", "SRozrachunki", "Rozrachunki", Type::Button, "~rozrachunki.ico", 0, 0, 0, "?3_1_B", Direct::None, "?3_1", Kind::Mimic, false, 0},
    {"S3", "SKsiegaWgKont", "Według kont", Type::Button, "~ksiegiwgkont.ico", 0, 0, 0, "?4_1_1_B", Direct::None, "?4_1_1", Kind::Mimic, false, 0},
    {"S3", "SKsiegaWgOkresow", "Według okresów", Type::Button, "~ksiegiwgkresow.ico", 0, 0, 0, "?4_1_2_B", Direct::None, "?4_1_2", Kind::Mimic, false, 0},
    {"S3", "SKsiegaZestawienia", "Zestawienia", Type::Button, "~zestawieniaksiegi.ico", 0, 0, 0, "?4_6_B", Direct::None, "?4_7_1", Kind::Mimic, false, 0},
    {"S4", "SRejestrVAT", "Rejestry VAT", Type::Button, "~przegladanierejVAT.ico", 0, 0, 0, "?5_1", Direct::None, "?5_1", Kind::Mimic, false, 0},
    {"S4", "ZestawieniaRejVS", "Zestawienia", Type::Button, "~zestawieniavat.ico", 0, 0, 0, "?5_6", Direct::None, "?5_6", Kind::Mimic, false, 0},
    {"S5", "SKontrahenci", "Kontrahenci", Type::Button, "~kontrahenci.ico", 0, 0, 0, "?6_03_1_B", Direct::None, "?6_03_1", Kind::Mimic, false, 0},
    {"S5", "SPracownicy", "Pracownicy", Type::Button, "~pracownicy.ico", 0, 0, 0, "?6_03_2_B", Direct::None, "?6_03_2", Kind::Mimic, false, 0},
    {"S5", "SPlanKont", "Plan kont", Type::Button, "~planykont.ico", 0, 0, 0, "?6_05_B", Direct::None, "?6_05", Kind::Mimic, false, 0},
    {"S5", "SKursyWalut", "Kursy walut", Type::Button, "~kurswalut.ico", 0, 0, 0, "?6_10_B", Direct::None, "?6_10", Kind::Mimic, false, 0},
    {"S6", "SParametryPracyUz", "Parametry pracy użytkownika", Type::Button, "~konfiguracjauzytkow.ico", 0, 0, 0, "?6_09_B", Direct::None, "?6_09", Kind::Mimic, false, 0},
    {"S6", "SParametryPrazyFirmy", "Konfiguracja firmy", Type::Button, "~konfprogramu.ico", 0, 0, 0, "?7_5_B", Direct::None, "", Kind::Hidden, false, 0},
    {"S7", "Pomoc", "Pomoc", Type::Button, "~pomoc.ico", 0, 0, 0, "?8_2_B", Direct::None, "", Kind::Normal, false, 0},
    {"S7", "SBR", "Znajdź biuro rachunkowe", Type::Button, "~prgdlabiur.ico", 0, 0, 0, "?8_5", Direct::None, "", Kind::Normal, false, 0},
    {"D1", "Przegladaniedokumentow", "&Dokumenty", Type::Button, "~dokumenty_ksiegowe_zordi.ico", 0, 0, 0, "?2_2", Direct::None, "?2_2", Kind::Mimic, false, 0},
    {"D1", "ZestawieniaDokumentow", "Zestawienia", Type::Button, "~zestawieniaksiegi.ico", 0, 0, 0, "?2_5", Direct::None, "?2_5", Kind::Mimic, false, 0},
    {"D1", "Automatycznedekretowanie", "Automatyczne dekretowanie", Type::Button, "~rib_schematy_ksiegowania.ico", 16, 16, 0, "?2_3", Direct::None, "?2_3", Kind::Mimic, true, 0},
    {"D1", "BilansOtwarcia", "Bilans otwarcia", Type::Button, "~bo_small.ico", 16, 16, 0, "?2_4", Direct::None, "?2_4", Kind::Mimic, false, 0},
    {"D2", "DokumentyHandlowe", "Dokumenty handlowe", Type::Button, "~dok_handlowe2.ico", 0, 0, 0, "?2_8_1", Direct::None, "?2_8_1", Kind::Mimic, false, 0},
    {"D2", "Artykuly", "Artykuły", Type::Button, "~kf_artykulu.ico", 16, 16, 0, "?2_8_2", Direct::None, "?2_8_2", Kind::Mimic, false, 0},
    {"D2", "NumeracjaDokumentowD1D", "Numeracja dokumentów", Type::Button, "~rib_numeracja_dokumentow.ico", 16, 16, 0, "?2_8_3", Direct::None, "?2_8_3", Kind::Mimic, false, 0},
    {"D3", "DokumentyKasowe", "Operacje kasowe", Type::Button, "~dok_finansowe2.ico", 0, 0, 0, "?2_7_1", Direct::None, "?2_7_1", Kind::Mimic, false, 0},
    {"D3", "RaportyKasowe", "Raporty kasowe", Type::Button, "~raporty_kasowe.ico", 0, 0, 0, "?2_7_2", Direct::None, "?2_7_2", Kind::Mimic, false, 0},
    {"D3", "Kasy", "Kasy firmy", Type::Button, "~rib_kasa.ico", 16, 16, 22, "?2_7_3", Direct::None, "?2_7_3", Kind::Mimic, false, 0},
    {"D3", "RodzajeOperacji", "Rodzaje operacji kasowych", Type::Button, "~kf_finansowych.ico", 16, 16, 22, "?2_7_4", Direct::None, "?2_7_4", Kind::Mimic, false, 0},
    {"D3", "NumeracjaDokumentowD1C", "Numeracja dokumentów", Type::Button, "~rib_numeracja_dokumentow.ico", 16, 16, 22, "?2_7_5", Direct::None, "?2_7_5", Kind::Mimic, false, 0},
    {"D4", "DokumentyD1E", "Noty korygujące", Type::Button, "~korekta2.ico", 16, 16, 0, "?2_9_1", Direct::None, "?2_9_1", Kind::Mimic, false, 0},
    {"D4", "NumeracjaDokumentowD1E", "Numeracja dokumentów", Type::Button, "~rib_numeracja_dokumentow.ico", 16, 16, 0, "?2_9_2", Direct::None, "?2_9_2", Kind::Mimic, false, 0},
    {"D5", "ImportDokumentow", "Import dokumentów", Type::Button, "~import_dokumentow.ico", 0, 0, 0, "?2_6_A_1", Direct::None, "?2_6_A_1", Kind::Mimic, false, 0},
    {"D5", "D5I", "Importy", Type::Popup, "~import.ico", 16, 16, -1, "", Direct::None, "", Kind::Normal, false, 0},
    {"D5I", "ImportDefinicji", "Import definicji", Type::Button, "~import.ico", 16, 16, 0, "?2_6_A_2", Direct::None, "?2_6_A_2", Kind::Mimic, false, 0},
    {"D5I", "ImportBOzKVKesa", "Import BO z KV-Kesa", Type::Button, "~kesa_small.ico", 16, 16, 0, "?2_6_A_3", Direct::None, "?2_6_A_3", Kind::Mimic, false, 0},
    {"D5I", "ImportyTekstowe", "Importy tekstowe", Type::Button, "~import_txt.ico", 16, 16, 0, "?2_6_A_4", Direct::None, "?2_6_A_4", Kind::Mimic, false, 0},
    {"D5", "D5E", "Eksporty", Type::Popup, "~eksport.ico", 16, 16, -1, "", Direct::None, "", Kind::Normal, false, 0},
    {"D5E", "EksportDokumentowDoKVKesa", "Eksport dokumentów do KV-Kesa", Type::Button, "~kesa_small.ico", 16, 16, 0, "?2_6_B_1", Direct::None, "?2_6_B_1", Kind::Mimic, false, 0},
    {"D5E", "EksportDefinicji", "Eksport definicji", Type::Button, "~eksport.ico", 16, 16, 0, "?2_6_B_2", Direct::None, "?2_6_B_2", Kind::Mimic, false, 0},
    {"D5E", "EksportyTekstowe", "Eksporty tekstowe", Type::Button, "~eksport_txt.ico", 16, 16, 0, "?2_6_B_3", Direct::None, "?2_6_B_3", Kind::Mimic, false, 0},
    {"D5E", "EksportDoPlikuBudzet", "Eksport do pliku (budżet)", Type::Button, "~eksport.ico", 16, 16, 0, "?2_6_B_4", Direct::None, "?2_6_B_4", Kind::Mimic, false, 0},
    {"P1", "WydatkiP1A", "Wydatki", Type::Button, "~plan_wprowadzanie_wyd.ico", 0, 0, 0, "?2A_2_1", Direct::None, "?2A_2_1", Kind::Mimic, false, 0},
    {"P1", "DochodyP1A", "Dochody", Type::Button, "~plan_wprowadzanie_doch.ico", 0, 0, 0, "?2A_2_2", Direct::None, "?2A_2_2", Kind::Mimic, false, 0},
    {"P2", "WydatkiP1B", "Wydatki", Type::Button, "~plan_przegladanie_wyd.ico", 0, 0, 0, "?2A_3_1", Direct::None, "?2A_3_1", Kind::Mimic, false, 0},
    {"P2", "DochodyP1B", "Dochody", Type::Button, "~plan_przegladanie_doch.ico", 0, 0, 0, "?2A_3_2", Direct::None, "?2A_3_2", Kind::Mimic, false, 0},
    {"P3", "KlasyfikacjaTradycyjna", "Klasyfikacja tradycyjna", Type::Button, "~klasyfikacja.ico", 0, 0, 0, "?2A_1", Direct::None, "?2A_1", Kind::Mimic, false, 0},
    {"R1", "Rozrachunki", "Rozrachunki", Type::Button, "~rozrachunki.ico", 0, 0, 0, "?3_1", Direct::None, "?3_1", Kind::Mimic, false, 0},
    {"R1", "Przelewy", "Przelewy", Type::Button, "~przelewy_big.ico", 0, 0, 0, "?3_3", Direct::None, "?3_3", Kind::Mimic, true, 0},
    {"R2", "OperacyjneR1A", "Operacyjne", Type::Button, "~raporty_zestawienia.ico", 0, 0, 0, "?3_4_1", Direct::None, "?3_4_1", Kind::Mimic, false, 0},
    {"R2", "KsiegoweR1A", "Księgowe", Type::Button, "~zestawieniaksiegi.ico", 0, 0, 0, "?3_4_2", Direct::None, "?3_4_2", Kind::Mimic, false, 0},
    {"K1", "WydatkiBudzet", "Wydatki budżetu", Type::Button, "~plan_przegladanie_wyd.ico", 0, 0, 0, "?4_1_5", Direct::None, "?4_1_5", Kind::Mimic, true, 0},
    {"K1", "DochodyBudzet", "Dochody budżetu", Type::Button, "~plan_przegladanie_doch.ico", 0, 0, 0, "?4_1_6", Direct::None, "?4_1_6", Kind::Mimic, false, 0},
    {"K1", "wgKont", "Według kont", Type::Button, "~ksiegiwgkont.ico", 0, 0, 0, "?4_1_1", Direct::None, "?4_1_1", Kind::Mimic, false, 0},
    {"K1", "wgOkresow", "Według okresów", Type::Button, "~ksiegiwgkresow.ico", 0, 0, 0, "?4_1_2", Direct::None, "?4_1_2", Kind::Mimic, false, 0},
    {"K1", "RaportZKonta", "Raport z konta", Type::Button, "~raport_z_konta.ico", 0, 0, 0, "?4_1_3", Direct::None, "?4_1_3", Kind::Mimic, false, 0},
    {"K1", "MPK", "MPK", Type::Button, "~mpk.ico", 0, 0, 0, "?4_1_4", Direct::None, "?4_1_4", Kind::Mimic, false, 0},
    {"K2", "KsiegiRachunkowe", "Księgi rachunkowe", Type::Button, "~zestawieniaksiegi.ico", 0, 0, 0, "?4_7_1", Direct::None, "?4_7_1", Kind::Mimic, false, 0},
    {"K2", "WydrukiBilansoweIKontrolne", "Wydruki bilansowe i kontrolne", Type::Button, "~raporty_zestawienia.ico", 0, 0, 0, "?4_7_3", Direct::None, "?4_7_3", Kind::Mimic, false, 0},
    {"K4", "DeklaracjaPD", "Deklaracje podatku dochodowego", Type::Button, "~rib_pit_cit.ico", 0, 0, 0, "?4_9", Direct::None, "?4_9", Kind::Mimic, false, 0},
    {"K4", "DeklaracjaK1E", "e-Deklaracje", Type::Button, "~epit.ico", 0, 0, 0, "?5_5", Direct::None, "?5_5_DUBLET", Kind::Mimic, false, 0},
    {"K5", "KKupView", "Nierozliczone KUP wg art.15b ust. o pdop.", Type::Button, "~rib_rozliczanie_kup.ico", 0, 0, 0, "?4_60", Direct::None, "?4_60", Kind::Mimic, true, 0},
    {"K5", "MW_MagazynWalut", "Magazyn walut", Type::Button, "~magazyn_walut.ico", 0, 0, 0, "?4_62", Direct::None, "?4_62", Kind::Mimic, true, 0},
    {"K5", "KsiegowaniaAutomatyczne", "Księgowania automatyczne", Type::Button, "~import_online.ico", 16, 16, 22, "?4_2", Direct::None, "?4_2", Kind::Mimic, true, 0},
    {"K5", "WycenaAktywowiPasywow", "Wycena aktywów i pasywów", Type::Button, "~wycena_akty_pasy.ico", 16, 16, 22, "?4_3", Direct::None, "?4_3", Kind::Mimic, false, 0},
    {"K5", "ZamkniecieOkresu", "Zamknięcie okresu", Type::Button, "~zamknij_okres.ico", 16, 16, 22, "?4_5", Direct::None, "?4_5", Kind::Mimic, false, 0},
    {"K5", "BOwNastepnymRoku", "Utworzenie BO w następnym roku", Type::Button, "~bo.ico", 16, 16, 22, "?4_6_1", Direct::None, "?4_6_1", Kind::Mimic, false, 0},
    {"K5", "ZatwierdzenieBO", "Zatwierdzenie BO", Type::Button, "~zatwierdz_bo.ico", 16, 16, 22, "?4_4", Direct::None, "?4_4", Kind::Mimic, false, 0},
    {"K5", "ZatwierdzenieRoku", "Zatwierdzenie roku", Type::Button, "~zamknij_rok.ico", 16, 16, 22, "?4_6_2", Direct::None, "?4_6_2", Kind::Mimic, false, 0},
    {"V1", "RejestrVAT", "Rejestry VAT", Type::Button, "~przegladanierejVAT.ico", 0, 0, 0, "?5_1", Direct::None, "?5_1", Kind::Mimic, false, 0},
    {"V2", "DeklaracjaVAT7", "Deklaracje VAT", Type::Button, "~vat_7.ico", 0, 0, 0, "?5_2", Direct::None, "?5_2", Kind::Mimic, true, 0},
    {"V2", "EDeklaracje", "e-Deklaracje", Type::Button, "~epit.ico", 0, 0, 0, "?5_5", Direct::None, "?5_5", Kind::Mimic, true, 0},
    {"V3", "NierozliczoneFS", "Korekta VAT (art. 89a i 89b ust. o VAT)", Type::Button, "~rib_rozliczanie_vat.ico", 0, 0, 0, "?5_7", Direct::None, "?5_7", Kind::Mimic, false, 0},
    {"V3", "ZestawieniaV1", "Zestawienia", Type::Button, "~zestawieniavat.ico", 0, 0, 0, "?5_6", Direct::None, "?5_6", Kind::Mimic, true, 0},
    {"V3", "ZamkniecieRejestrow", "Zamknięcie rejestrów", Type::Button, "~zatwierdz_rejestry.ico", 0, 0, 0, "?5_4", Direct::None, "?5_4", Kind::Mimic, true, 0},
    {"T1", "Kontrahenci", "Kontrahenci", Type::Button, "~kontrahenci.ico", 0, 0, 0, "?6_03_1", Direct::None, "?6_03_1", Kind::Mimic, false, 0},
    {"T1", "KontrahenciPomocniczy", "Kontrahenci pomocniczy", Type::Button, "~rib_pow_kontrahent.ico", 0, 0, 0, "?6_03_9", Direct::None, "?6_03_9", Kind::Mimic, false, 0},
    {"T1", "Pracownicy", "Pracownicy", Type::Button, "~pracownicy.ico", 0, 0, 0, "?6_03_2", Direct::None, "?6_03_2", Kind::Mimic, false, 0},
    {"T1", "SrodkiTrwale", "Środki trwałe", Type::Button, "~srodki_trwale.ico", 0, 0, 0, "?6_03_8", Direct::None, "?6_03_8", Kind::Mimic, false, 0},
    {"T1", "eDokumenty", "e-Dokumenty", Type::Button, "~ePit.ico", 0, 0, 0, "?2_01", Direct::None, "?2_01", Kind::Mimic, false, 0},
    {"T2", "TabeleKursowWalut", "Tabele kursów walut", Type::Button, "~kurs_walut_copy.ico", 0, 0, 0, "?6_10", Direct::None, "?6_10", Kind::Mimic, false, 0},
    {"T2", "Banki", "Banki", Type::Button, "~rachbank.ico", 16, 16, 22, "?6_03_3", Direct::None, "?6_03_3", Kind::Mimic, false, 0},
    {"T2", "RachunkiBankowe", "Rachunki bankowe", Type::Button, "~przelew.ico", 16, 16, 22, "?6_03_4", Direct::None, "?6_03_4", Kind::Mimic, false, 0},
    {"T2", "Panstwa", "Państwa", Type::Button, "~panstwa.ico", 16, 16, 22, "?6_03_7", Direct::None, "?6_03_7", Kind::Mimic, false, 0},
    {"T2", "Urzedy", "Urzędy", Type::Button, "~rib_us.ico", 16, 16, 22, "?6_03_5", Direct::None, "?6_03_5", Kind::Mimic, false, 0},
    {"T2", "Waluty", "Waluty", Type::Button, "~rib_waluty.ico", 16, 16, 22, "?6_03_6", Direct::None, "?6_03_6", Kind::Mimic, false, 0},
    {"T2", "TabeleOdsetek", "Tabele odsetek", Type::Button, "~rib_tabele_odsetek.ico", 16, 16, 22, "?6_11", Direct::None, "?6_11", Kind::Mimic, false, 0},
    {"T2", "ProgiPodatkowe", "Progi podatkowe", Type::Button, "~progi_rab.ico", 16, 16, 22, "", Direct::ProgiPodatkowe, "", Kind::Normal, false, 0},
    {"W1", "Przegladanie", "Przeglądanie", Type::Button, "~e-mail.ico", 0, 0, 0, "?5A_1", Direct::None, "?5A_1", Kind::Mimic, false, 0},
    {"W1", "SerwerPocztowy", "e-Poczta", Type::Button, "~korespondencja.ico", 0, 0, 0, "?5A_2", Direct::None, "?5A_2", Kind::Mimic, false, 0},
    {"W1", "SzablonyEmail", "Szablony e-mail", Type::Button, "", 0, 0, 0, "?5A_3", Direct::None, "", Kind::Hidden, true, 0},
    {"W1", "SzablonySms", "Szablony sms", Type::Button, "~sms_duza.ico", 0, 0, 0, "?5A_4", Direct::None, "?5A_4", Kind::Mimic, false, 0},
    {"F1", "PlanKont", "Plan kont", Type::Button, "~plan_kont.ico", 0, 0, 0, "?6_05", Direct::None, "?6_05", Kind::Mimic, true, 0},
    {"F1", "SlownikiUzytkownika", "Słowniki użytkownika", Type::Button, "~slowniki_uzytkownika.ico", 0, 0, 0, "?6_04", Direct::None, "?6_04", Kind::Mimic, false, 0},
    {"F1", "GrupyKont", "Grupy kont", Type::Button, "~grupy_kont.ico", 16, 16, 22, "?6_16", Direct::None, "?6_16", Kind::Mimic, true, 0},
    {"F1", "CechyDokumentow", "Cechy dokumentów", Type::Button, "~kartka_yellow.ico", 16, 16, 22, "?6_15_1", Direct::None, "?6_15_1", Kind::Mimic, false, 0},
    {"F1", "OpisyDokumentow", "Opisy dokumentów", Type::Button, "~opis_nrserii.ico", 16, 16, 22, "?6_15_2", Direct::None, "?6_15_2", Kind::Mimic, false, 0},
    {"F2", "Dzienniki", "Dzienniki", Type::Button, "~rib_slowniki_predef.ico", 16, 16, 22, "?6_06_1", Direct::None, "?6_06_1", Kind::Mimic, false, 0},
    {"F2", "TypyDokumentow", "Typy dokumentów", Type::Button, "~rib_typy_dokumentow.ico", 16, 16, 22, "?6_06_2", Direct::None, "?6_06_2", Kind::Mimic, false, 0},
    {"F2", "StawkiVAT", "Stawki VAT", Type::Button, "~stawki_wspolne.ico", 16, 16, 22, "?6_06_3", Direct::None, "?6_06_3", Kind::Mimic, false, 0},
    {"F2", "GrupyVAT", "Grupy VAT", Type::Button, "~rib_grupy_vat.ico", 16, 16, 22, "?6_06_4", Direct::None, "?6_06_4", Kind::Mimic, false, 0},
    {"F3", "RaportyUzytkownika", "Raporty użytkownika", Type::Button, "~raport_uzytkownika.ico", 16, 16, 22, "?6_08_1", Direct::None, "?6_08_1", Kind::Mimic, false, 0},
    {"F3", "RaportyCR", "Raporty Crystal Reports", Type::Button, "~crystal.ico", 16, 16, 22, "?6_08_2", Direct::None, "?6_08_2", Kind::Mimic, false, 0},
    {"F3", "Budzetowanie", "Budżetowanie", Type::Button, "~marza.ico", 16, 16, 22, "?6_08_3", Direct::None, "?6_08_3", Kind::Mimic, false, 0},
    {"F3", "AnalizaMPK", "Raporty KV-Orbeno", Type::Button, "~raport_analizy.ico", 16, 16, 22, "?6_08_5", Direct::None, "?6_08_5", Kind::Mimic, false, 0},
    {"F3", "AnalizaWskaznikowa", "Analiza wskaźnikowa", Type::Button, "~analiza_wskaznikowa.ico", 16, 16, 22, "?6_08_4", Direct::None, "?6_08_4", Kind::Mimic, false, 0},
    {"F3", "RaportyiVelmo", "Raporty Velmo online", Type::Button, "~velmoonlinekonektor.ico", 16, 16, 22, "?6_08_6", Direct::None, "?6_08_6", Kind::Mimic, false, 0},
    {"F4", "AutomatyKsiegujace", "Automaty księgujące", Type::Button, "~automatyczne_dekretowanie.ico", 0, 0, 0, "?6_07", Direct::None, "?6_07", Kind::Mimic, true, 0},
    {"F4", "WyroznikDekretacjiVAT", "Wyróżniki dekretacji VAT", Type::Button, "~konfiguracja_dekretowania.ico", 0, 0, 0, "?6_07_3", Direct::None, "?6_07_3", Kind::Mimic, false, 0},
    {"F4", "F4Imp", "Import - definicje", Type::Popup, "~import.ico", 16, 16, -1, "", Direct::None, "", Kind::Normal, false, 0},
    {"F4Imp", "SchematyKsiegowania", "Import - schematy księgujące", Type::Button, "~import.ico", 16, 16, 22, "?6_14_1", Direct::None, "?6_14_1", Kind::Mimic, false, 0},
    {"F4Imp", "ZrodlaDanych", "Import - źródła danych", Type::Button, "~import_zrodla.ico", 16, 16, 22, "?6_14_3", Direct::None, "?6_14_3", Kind::Mimic, false, 0},
    {"F4Imp", "ImportzKVPALLO", "Import z KV-PALLO", Type::Button, "~kvpallo.ico", 15, 16, 22, "?6_14_2", Direct::None, "?6_14_2", Kind::Mimic, false, 0},
    {"F4", "F4MPK", "MPK - definicje", Type::Popup, "~import_online.ico", 16, 16, -1, "", Direct::None, "?6_12", Kind::Mimic, false, 0},
    {"F4MPK", "AutomatyMPKF1D", "MPK - Automaty", Type::Button, "~import_online.ico", 16, 16, 22, "?6_12_3", Direct::None, "?6_12_3", Kind::Mimic, false, 0},
    {"F4MPK", "F1DA", "MPK - drzewo wskaźników", Type::Popup, "~grupy_kont.ico", 16, 16, -1, "", Direct::None, "?6_12_1", Kind::Mimic, false, 0},
    {"F1DA", "DefinicjaF1DA", "Definicja", Type::Button, "", 0, 0, 22, "?6_12_1_1", Direct::None, "?6_12_1_1", Kind::Mimic, false, 0},
    {"F1DA", "WskaznikiF1DA", "Wskaźniki", Type::Button, "", 0, 0, 22, "?6_12_1_2", Direct::None, "?6_12_1_2", Kind::Mimic, false, 0},
    {"F4MPK", "PozostaleWskaznikiF1D", "MPK - pozostałe wskaźniki", Type::Button, "~pozostale_wskazniki.ico", 16, 16, 22, "?6_12_2", Direct::None, "?6_12_2", Kind::Mimic, false, 0},
    {"F4", "F4EBANK", "eBank - definicje", Type::Popup, "~rachbank.ico", 16, 16, -1, "", Direct::None, "", Kind::Normal, false, 0},
    {"F4EBANK", "DefinicjaPlikuImpEksp", "eBank - plik importu/eksportu", Type::Button, "~rachbank_import.ico", 16, 16, 22, "?6_13_1", Direct::None, "?6_13_1", Kind::Mimic, false, 0},
    {"F4EBANK", "SchematImportuWyciagowBankowych", "eBank - wyciąg bankowy", Type::Button, "~rachbank.ico", 16, 16, 22, "?6_13_2", Direct::None, "?6_13_2", Kind::Mimic, false, 0},
    {"A1", "UstawieniaWlasneUzytkownika", "Konfiguracja użytkownika", Type::Button, "~konfiguracjauzytkow.ico", 0, 0, 0, "?6_09", Direct::None, "?6_09", Kind::Mimic, true, 0},
    {"A1", "ParametryPracyFirmy", "Konfiguracja firmy", Type::Button, "~konfprogramu.ico", 0, 0, 0, "?7_5", Direct::None, "?7_5", Kind::Mimic, false, 0},
    {"A2", "GrupyIUzytkownicy", "Grupy i użytkownicy", Type::Button, "~user_uprawnienia.ico", 0, 0, 0, "?7_2", Direct::None, "?7_2", Kind::Mimic, true, 0},
    {"A2", "AktywnoscUzytkownikow", "Aktywność użytkowników", Type::Button, "~aktywnosc_uzytkownikow.ico", 0, 0, 0, "?7_4", Direct::None, "?7_4", Kind::Mimic, false, 0},
    {"A3", "FirmyA1", "Firmy", Type::Button, "~firmy.ico", 0, 0, 0, "?7_1", Direct::None, "", Kind::Hidden, false, 0},
    {"A3", "DaneFirmy", "Dane teleadresowe, rachunki bankowe", Type::Button, "~konfprogramu.ico", 0, 0, 0, "?6_01", Direct::None, "?6_01", Kind::Mimic, false, 0},
    {"A3", "KonfiguracjaFirmy", "Pozostałe dane firmy", Type::Button, "~konfprogramu.ico", 0, 0, 0, "?7_5A", Direct::None, "?7_5A", Kind::Mimic, false, 0},
    {"A3", "LataObrotowe", "Lata obrotowe", Type::Button, "~rib_lata_obrotowe.ico", 0, 0, 0, "?6_02", Direct::None, "?6_02", Kind::Mimic, false, 0},
    {"A4", "KojarzenieZapisow", "Kojarzenie zapisów", Type::Button, "~rib_kojarzenie_zapisow.ico", 16, 16, 0, "?7_6", Direct::None, "?7_6", Kind::Mimic, true, 0},
    {"A4", "A1A", "Kontrola i naprawa danych", Type::Popup, "~rib_kontrola_naprawa.ico", 16, 16, -1, "", Direct::None, "?7_7", Kind::Mimic, false, 0},
    {"A1A", "OrotyISalda", "Obroty i salda", Type::Button, "", 0, 0, 0, "?7_7_1", Direct::None, "?7_7_1", Kind::Mimic, false, 0},
    {"A1A", "RozrachunkiA1", "Rozrachunki", Type::Button, "", 0, 0, 0, "?7_7_2", Direct::None, "?7_7_2", Kind::Mimic, false, 0},
    {"A1A", "DokumentyA1", "Dokumenty", Type::Button, "", 0, 0, 0, "?7_7_3", Direct::None, "?7_7_3", Kind::Mimic, false, 0},
    {"A1A", "MPKA1", "MPK", Type::Button, "", 0, 0, 0, "?7_7_4", Direct::None, "?7_7_4", Kind::Mimic, false, 0},
    {"A4", "Kontrola i naprawa", "Kontrola i naprawa danych - nowa", Type::Button, "", 0, 0, 0, "", Direct::KontrolaINaprawa, "", Kind::Hidden, false, 0},
    {"O1", "WszystkieWidoczne", "Wszystkie widoczne", Type::Button, "~rib_wszystkie_widoczne.ico", 16, 16, 22, "", Direct::None, "", Kind::Normal, false, 2},
    {"O1", "Kaskada", "Kaskada", Type::Button, "~rib_kaskada.ico", 16, 16, 22, "", Direct::None, "", Kind::Normal, false, 3},
    {"O1", "Wyrownanie", "Wyrównanie", Type::Button, "~rib_wyrownane.ico", 16, 16, 22, "", Direct::None, "", Kind::Normal, false, 4},
    {"O1", "Aktywneokna", "Przełącz okna", Type::WindowList, "", 0, 0, -1, "", Direct::None, "", Kind::Normal, true, 0},
    {"O1", "Marginesydlaokienzmaksymalizowanych", "Marginesy dla okien zmaksymalizowanych", Type::Button, "~rib_marginesy.ico", 16, 16, 22, "?OKN1", Direct::None, "?OKN1", Kind::Mimic, true, 0},
    {"O1", "PrzywrocUstawienia", "Przywróć ustawienia domyślne okien", Type::Button, "~rib_okno_domyslne.ico", 16, 16, 22, "?OKN2", Direct::None, "?OKN2", Kind::Mimic, false, 0},
    {"H1", "ZODivarPomoc", "Zawartość", Type::Button, "~pomoc.ico", 0, 0, 0, "?8_1", Direct::None, "?8_1", Kind::Mimic, false, 0},
    {"H1", "Indeks", "Szukaj", Type::Button, "~pomoc_szukaj.ico", 0, 0, 0, "?8_2", Direct::None, "?8_2", Kind::Mimic, false, 0},
    {"H1", "OProgramie", "O programie...", Type::Button, "~zordi.ico", 0, 0, 0, "?8_3", Direct::None, "?8_3", Kind::Mimic, true, 0},
    {"H2", "StronaProducenta", "Strona producenta", Type::Button, "~idz_do_www.ico", 0, 0, 0, "?8_4", Direct::None, "", Kind::Normal, false, 0},
    {"H2", "HBR", "Znajdź biuro rachunkowe", Type::Button, "~prgdlabiur.ico", 0, 0, 0, "?8_5", Direct::None, "", Kind::Normal, false, 0},

    };
    // The creation order and the name lookup both keep addresses of elements of this vector. That
    // works because the table is static and const: it never grows, so no element moves. Returning
    // it by value would leave those pointers dangling.
    return c;
}

// The application button and the first control of V3 come first; the pop-ups'
// entries come last, so that every pop-up exists before what it holds.
const std::vector<CreationStep> &creationSteps()
{
    // A step takes the next count rows of its parent that earlier steps have left. For V3 the
    // first step takes NierozliczoneFS, and the later one takes ZestawieniaV1 and
    // ZamkniecieRejestrow. F4MPK is split around a nested pop-up: 2 gives AutomatyMPKF1D and F1DA,
    // then F1DA gets its two entries, then 1 gives PozostaleWskaznikiF1D. The counts of each
    // parent add up to its rows in the control table, 151 over all parents, so a control added
    // there needs a count raised here.
    static const std::vector<CreationStep> s{
        {"SB1", 5}, {"V3", 1},
        {"D1", 4}, {"D2", 3}, {"D3", 5}, {"D4", 2}, {"D5", 3},
        {"P1", 2}, {"P2", 2}, {"P3", 1},
        {"R1", 2}, {"R2", 2},
        {"K1", 6}, {"K2", 2}, {"K4", 2}, {"K5", 8},
        {"V1", 1}, {"V2", 2}, {"V3", 2},
        {"T1", 5}, {"T2", 8},
        {"F1", 5}, {"F2", 4}, {"F3", 6}, {"F4", 5},
        {"A1", 2}, {"A2", 2}, {"A3", 4}, {"A4", 3},
        {"O1", 6}, {"H1", 3}, {"H2", 2},
        {"S0", 1}, {"S1", 1}, {"S2", 1}, {"S3", 3}, {"S4", 2}, {"S5", 4}, {"S6", 2}, {"S7", 2}, {"W1", 4},
        {"D5I", 3}, {"D5E", 4}, {"F4Imp", 3}, {"F4MPK", 2}, {"F1DA", 2}, {"F4MPK", 1}, {"F4EBANK", 2}, {"A1A", 4},
    };
    // V3 and F4MPK occur twice, so this list has to be walked in its order and cannot be turned
    // into a map from parent to count.
    return s;
}

// Turns the steps into one flat list of controls. For each step it scans the control table from
// the top and takes rows of that parent until the count is used up. The five SB1 rows get indexes
// 0 to 4, NierozliczoneFS gets 5 and Przegladaniedokumentow 6. The list is worked out afresh on
// each call; the caller owns the vector, but not the controls it points to.
std::vector<const Control *> creationOrder()
{
    // Bound by reference because the addresses taken below must be those of the static table. A
    // local copy would be gone when the function returns, and the pointers with it.
    const auto &all = controls();
    // One flag per table row, kept across all steps. It lets a parent's second step go on where
    // the first stopped: without it the V3 step with 2 would take NierozliczoneFS again and never
    // reach ZamkniecieRejestrow.
    std::vector<bool> taken(all.size(), false);
    std::vector<const Control *> order;
    // A row is taken once at most, so the result cannot outgrow the table and this one reservation
    // is enough.
    order.reserve(all.size());
    // The order of the steps decides the result; the order of the table counts only within a step.
    // ImportDefinicji stands right after its pop-up D5I in the table, yet D5I lands at index 21
    // through the D5 step and ImportDefinicji at 130, once the groups are done.
    for (const CreationStep &step : creationSteps()) {
        // The tally is a copy, because the step belongs to a const table. A count of zero would
        // skip the scan and add nothing.
        int left = step.count;
        // The scan ends when the table runs out or the step has its number. For V3 with 1 it stops
        // after NierozliczoneFS, although two more V3 rows follow. If a parent had fewer free rows
        // than asked for, the step would give those it found and the next step would start, with
        // no sign of the shortfall.
        for (std::size_t i = 0; i < all.size() && left > 0; ++i) {
            // The flag is tested first, which spares the comparison for rows already placed.
            // qstrcmp compares characters, not pointers; equal names in two tables need not share
            // an address. The whole name must match, with its case, so the step for A1 does not
            // pick up rows of A1A, nor the step for F4 those of F4MPK.
            if (taken[i] || qstrcmp(all[i].parent, step.parent) != 0)
                continue;
            // Never cleared again, so no row enters the result twice, even if the counts of a
            // parent added up to more than its rows.
            taken[i] = true;
            // The address of the table element goes in, not a copy, so this entry and the pointer
            // the lookup gives for the same name are equal and can be compared directly.
            order.push_back(&all[i]);
            // Only a taken row counts. For D5 with 3 the tally falls to 0 over ImportDokumentow,
            // D5I and D5E, and the rows between them, whose parent is D5I, do not use it up.
            --left;
        }
    }
    // Holds just the rows some step has reached. A row that no step covers would be absent here,
    // while the lookup by name would still find it, so comparing the size of this list with that
    // of the control table shows whether steps and controls agree.
    return order;
}

// Finds a control by its name and gives null when there is none, so a caller that takes names from
// outside the table has to test the result. The match is exact, with case: the group name D1 or
// the runs entry ?2_2 finds nothing, while the pop-up D5I is found because it has a row of its
// own. Pomoc gives the button in S7, not the tab of that name.
const Control *find(const QString &name)
{
    // Built on the first call and then shared. The language makes other threads wait while a local
    // static is initialised, and afterwards the hash is only read, so lookups need no lock.
    // Filling it inside a lambda allows the finished hash to be const.
    static const QHash<QString, const Control *> byName = [] {
        QHash<QString, const Control *> h;
        // The loop variable is a reference because its address is stored; with a copy, each entry
        // would point to a variable that is gone after its turn. Calling controls() in here also
        // completes the table before the hash, and as statics are destroyed in reverse order, the
        // table outlives the pointers to it.
        for (const Control &c : controls())
            h.insert(QString::fromUtf8(c.name), &c);
        // A repeated name would not be noticed on the way here: insert replaces the earlier
        // pointer, so the later row would win and the first could no longer be found by name,
        // though it would still be created. Names therefore have to be unique over the whole
        // table, not just within a group.
        return h;
    }();
    // For an unknown name, value() returns the given default and leaves the hash as it is. An
    // empty name ends up here as well, since no row has one.
    return byName.value(name, nullptr);
}

} // namespace shell::ribbon
