/*
 * Describes each option in one constant row: how it is edited, whether it belongs to the company
 * or the user, and which values it may take. To use an option, find its row by number and read all
 * the rest from that row. User settings stand first and company parameters after them, so the
 * numbers do not rise throughout: 48 follows 78. A search by number must therefore go through the
 * rows and cannot halve the range.
 */
#pragma once

// The option catalogue: every option number the program reads or edits,
// with its kind (C list, E entry, D image file, P account, S account set,
// F SMS form, W currency, K contractor), scope (company parameter or user
// setting), group, topic and allowed values; the first value listed is the
// default a new user row receives.

namespace server::Internal {

// A plain aggregate filled by position, so the order of the fields is part of every row below.
// czySys, grupa and temat are all int, and swapping two of them still compiles: option 109 reads
// 1, 2, 4 for company parameter, group 2, topic 4.
struct OptionSeed {
    // Each number stands once in the table, counted over both scopes; the compiler does not check
    // this. The number does not tell the scope: 48 is a company parameter although it lies between
    // the user settings 20 and 50.
    int id;
    const char *nazwa;
    char kontrolka;
    int czySys;       // 1 company parameter, 0 user setting
    int grupa;
    // A topic does not belong to one group: topic 5 stands under group 3 for option 155 but under
    // group 0 for 310 and 325.
    int temat;
    // Sorting the values would change defaults: "TAK|NIE" of option 20 starts as TAK, "NIE|TAK" of
    // option 50 as NIE. Letter case differs between rows too, as in "nie|tak" of option 59, so an
    // exact comparison needs that row's own spelling.
    const char *wartosci;   // "|"-separated, default first; empty for free values
};

// The size is counted from the rows, so a new row needs no other change here. inline gives all
// files that include the header one shared array instead of a copy each.
inline constexpr OptionSeed kOptionSeed[] = {
    // user settings
    {7, "Rok obrotowy", 'C', 0, 0, 53, ""},
    {8, "Okres obrotowy", 'C', 0, 0, 53, ""},
    {9, "Waluta aktywna", 'C', 0, 0, 53, ""},
    {10, "Data księgowania", 'E', 0, 0, 53, ""},
    {11, "Data dokumentu", 'E', 0, 0, 53, ""},
    {12, "Ustalanie daty księgowania", 'C', 0, 0, 53, "pytaj|z systemu"},
    {13, "Ustalanie daty dokumentu", 'C', 0, 0, 53, "z daty bieżącej|pytaj"},
    {20, "Szare tło tytułów na wydrukach", 'C', 0, 0, 54, "TAK|NIE"},
    {50, "Automatyczne uzupełnianie numeru konta", 'C', 0, 0, 50, "NIE|TAK"},
    {58, "Kasa", 'C', 0, 0, 53, ""},
    {59, "Tapeta", 'C', 0, 0, 54, "nie|tak"},
    {60, "Plik tapety", 'D', 0, 0, 54, ""},
    {61, "Wygląd okien", 'C', 0, 0, 54, "STYL NOWOCZESNY|STYL KLASYCZNY"},
    {62, "Maksymalizacja okien", 'C', 0, 0, 54, "WINDOWS|KV-ZORDI"},
    {63, "Margines szerokości okien zmaksymalizowanych", 'E', 0, 0, 54, ""},
    {64, "Margines wysokości okien zmaksymalizowanych", 'E', 0, 0, 54, ""},
    {65, "Automatyczne uzupełnianie kontrahenta", 'C', 0, 0, 50, "TAK|NIE"},
    {66, "Automatyczne uzupełnianie opisu", 'C', 0, 0, 50, "TAK|NIE"},
    {67, "Pasek narzędzi z ikonami", 'C', 0, 0, 54, "TAK|NIE"},
    {68, "Wyłączenie grafiki w oknach", 'C', 0, 0, 54, "NIE|TAK"},
    {69, "Wyświetlanie pełnej nazwy firmy", 'C', 0, 0, 54, "nie|tak"},
    {70, "Opisy dla firmy", 'C', 0, 0, 0, "NIE|TAK"},
    {71, "Słownik paliw dla firmy", 'C', 0, 0, 0, "NIE|TAK"},
    {72, "Kolejny numer analityki według", 'C', 0, 0, 0, "NAZWY|NUMERU ANALITYKI"},
    {73, "Data wydruku według", 'C', 0, 0, 54, "daty systemowej|daty księgowania"},
    {74, "Klasyfikacja budżetowa w dokumentach", 'C', 0, 0, 0, "NIE|TAK"},
    {75, "Wygląd menu", 'C', 0, 0, 54, "pasek ikon|WSTĄŻKA"},
    {76, "Ustawienie wewnętrzne 76", 'E', 0, 0, 0, ""},
    {77, "Pulpit informacyjny przy starcie", 'C', 0, 0, 54, "tak|nie"},
    {78, "Ustawienie wewnętrzne 78", 'E', 0, 0, 0, ""},
    // company parameters
    {48, "Klasyfikacja budżetowa", 'C', 1, 0, 0, "NIE|TAK"},
    {105, "Numeracja dokumentów według", 'C', 1, 1, 1, "dziennika|typu dokumentu"},
    {109, "Kontrola kręgu kosztów", 'C', 1, 2, 4, "ostrzegaj|ignoruj"},
    {110, "Zespoły kont kosztowych", 'C', 1, 2, 11, "zespół 4 i 5|tylko zespół 4|tylko zespół 5"},
    {115, "Wariant rachunku zysków i strat", 'C', 1, 2, 11, "porównawczy|kalkulacyjny"},
    {120, "Dziennik księgowań", 'C', 1, 2, 10, "dzienniki częściowe|dziennik główny"},
    {130, "Konto rozliczenia kosztów", 'P', 1, 2, 11, ""},
    {131, "Przeksięgowanie kosztów zespołu 4", 'C', 1, 2, 11, "NIE|TAK"},
    {150, "Konto syntetyczne rozrachunków", 'P', 1, 3, 9, ""},
    {155, "Konto różnic kursowych", 'P', 1, 3, 5, ""},
    {169, "Parametr wewnętrzny 169", 'E', 1, 0, 0, ""},
    {170, "Parametr wewnętrzny 170", 'E', 1, 0, 0, ""},
    {177, "Typ dokumentu kompensaty", 'C', 1, 3, 6, ""},
    {178, "Dziennik dokumentu kompensaty", 'C', 1, 3, 6, ""},
    {182, "Typ dokumentu noty odsetkowej", 'C', 1, 3, 7, ""},
    {183, "Dziennik noty odsetkowej", 'C', 1, 3, 7, ""},
    {185, "Zapis VAT", 'C', 1, 4, 8, "automatycznie|ręcznie"},
    {190, "Kontrola zapisów VAT", 'C', 1, 4, 2, "tak|nie"},
    {191, "Parametr wewnętrzny 191", 'E', 1, 0, 0, ""},
    {192, "VAT marża", 'C', 1, 4, 8, "NIE|TAK"},
    {194, "Opis rozrachunku jako klasyfikacja", 'C', 1, 3, 9, "TAK|NIE"},
    {195, "Konto VAT naliczonego", 'P', 1, 4, 2, ""},
    {196, "Konto VAT należnego", 'P', 1, 4, 2, ""},
    {200, "Konto odsetek przychodowych", 'P', 1, 3, 7, ""},
    {201, "Konto odsetek kosztowych", 'P', 1, 3, 7, ""},
    {222, "Data księgowania spoza okresu", 'C', 1, 1, 3, "ostrzegaj|blokuj"},
    {223, "Kontrola dat dokumentów", 'C', 1, 1, 3, "NIE|TAK"},
    {224, "Czy używać klasyfikacji", 'C', 1, 3, 9, "NIE|TAK"},
    {225, "Czy używać transakcji", 'C', 1, 3, 9, "NIE|TAK"},
    {227, "Konto kompensat", 'P', 1, 3, 6, ""},
    {230, "Numeracja w obrębie", 'C', 1, 1, 1, "okresu|roku"},
    {232, "Wyróżniki zależne", 'C', 1, 1, 13, "NIE|TAK"},
    {233, "Klasyfikacja budżetowa pozycji", 'C', 1, 1, 13, "NIE|TAK"},
    {234, "Zapisz korespondencję", 'C', 1, 1, 13, "NIE|TAK"},
    {301, "Parametr wewnętrzny 301", 'E', 1, 0, 0, ""},
    {302, "Parametr wewnętrzny 302", 'E', 1, 0, 0, ""},
    {303, "Parametr wewnętrzny 303", 'E', 1, 0, 0, ""},
    {304, "Parametr wewnętrzny 304", 'E', 1, 0, 0, ""},
    {305, "Jednostka budżetowa: sprawozdania", 'C', 1, 0, 0, "NIE|TAK"},
    {306, "Przechowywanie e-deklaracji", 'C', 1, 0, 0, "do pliku|do bazy"},
    {307, "Konto przeksięgowań", 'P', 1, 2, 11, ""},
    {310, "Pobieranie kursów walut przy starcie", 'C', 1, 0, 5, "nie|tak"},
    {314, "Wysyłka SMS", 'C', 1, 0, 12, "NIE|TAK"},
    {315, "Logowanie do serwisu SMS", 'F', 1, 0, 12, ""},
    {316, "Powiadomienia SMS o terminach", 'C', 1, 0, 12, "NIE|TAK"},
    {317, "Powiadomienia SMS o saldach", 'C', 1, 0, 12, "NIE|TAK"},
    {318, "Suma kontrolna", 'E', 1, 0, 0, ""},
    {319, "Dane logowania serwisu SMS", 'E', 1, 0, 0, ""},
    {320, "Konta rozrachunkowe", 'S', 1, 3, 9, ""},
    {322, "Data graniczna", 'E', 1, 0, 0, ""},
    {325, "Magazyn walut", 'C', 1, 0, 5, "NIE|TAK"},
    {329, "Domyślna forma płatności", 'C', 1, 0, 0, ""},
};

} // namespace server::Internal
