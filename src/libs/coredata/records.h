/*
 * Declares row structs without behaviour, then one or more global thread_local objects of each
 * type. Code on a thread shares a row by filling such an object and reading it later, so its
 * values stay until they are overwritten. Numbers start at 0 and texts as null strings. The widths
 * noted beside texts are not enforced, as QString takes any length.
 */
#pragma once

// Record buffers of the CoreData files the program edits in its forms, one
// instance per thread (a form and a list on different threads never share a
// record). Field names are the program's (FIR:NAZWA is FIRMA.NAZWA); dates are
// day numbers.

#include <db/decimal.h>

#include <QString>

#include <cstdint>

namespace coredata {

struct FirmaRecord {
    long ID_FIRMY = 0;
    std::uint8_t AKTYWNA = 0;
    long DATA_REJ = 0;
    long DATA_ROZP_DZIAL = 0;
    long ID_URZEDU_DOMYSLNEGO = 0;
    // An unset text is a null QString, which would bind as NULL; coredata::sqlText turns it into
    // '' for columns that take no nulls.
    QString NAZWA;                 // 50
    QString NAZWA_PELNA;           // 100
    QString NAZWA_REJ;             // 100
    QString NIP;                   // 20
    long ID_RACHUNKU_DOMYSLNEGO = 0;
    std::uint8_t BUDZET_BEZ_VAT = 0;   // cleared with KWARTALNY_VAT under budget ownership forms
    QString NR_W_REJ;              // 25
    QString ORGAN_ZAL;             // 100
    QString REGON;                 // 20
    QString RODZAJ_PLATNIKA;       // 40
    std::uint8_t RODZAJ_DZIAL_H = 0;
    std::uint8_t RODZAJ_DZIAL_P = 0;
    std::uint8_t RODZAJ_DZIAL_U = 0;
    QString STRUKT_WL_FIRMY;       // 30
    std::uint8_t ZORDI = 0;
    std::uint8_t KESA = 0;
    std::uint8_t DRUMEL = 0;
    std::uint8_t PALLO = 0;
    std::uint8_t DARVIX = 0;
    std::uint8_t MP = 0;
    long NR_FK_PULA_OD = 0;
    long NR_FK_PULA_DO = 0;
    long NR_FK_PULA_AKTUALNY = 0;
    long KWARTALNY_VAT = 0;
    QString NAGLOWEK2;             // 500
    QString LOGO_FIRMY;            // 255
    QString FK_ID_JB;              // 10
    std::uint8_t METODA_KASOWA = 0;
    long PLATNIK_VAT = 0;
};

struct UzytkownikRecord {
    std::uint8_t CZY_AKTYWNY = 0;
    QString IDENTYFIKATOR;         // 8
    long ID_UZYTKOWNIKA = 0;
    QString IMIE;                  // 20
    QString NAZWISKO;              // 35
    QString STANOWISKO;            // 35
    QString HASLOS;                // 80
    long HOSTPROCESS = 0;
};

struct LataObrotoweRecord {
    long ID_LATA_OBROT = 0;
    QString ROK_OBROTOWY;          // 50
    long ID_FIRMY = 0;
    // Day numbers count from 28 December 1800, so a year from 01-01-2013 to 31-12-2013 is 77436 to
    // 77800, and its length is the difference plus one, 365.
    long POCZATEK_ROKU = 0;
    long KONIEC_ROKU = 0;
    long DATA_ZAMKNIECIA = 0;
    QString STATUS;
    long ZAMKNIETY_OKRES = 0;
    long ZAMKNIETE_BO = 0;
    std::uint8_t ODCIETY = 0;
};

struct GrupaRecord {
    std::uint8_t CZY_AKTYWNA = 0;
    long ID_FIRMY = 0;
    long ID_GRUPY = 0;
    QString NAZWA_GRUPY;           // 30
};

struct AdresyFirmyRecord {
    long ID_ADRESY_FIRMY = 0;
    long ID_FIRMY = 0;
    QString TYP_ADRESU;            // 'S', 'K', 'D'
    long DATA_OD = 0;
    QString ULICA, NR_DOMU, NR_LOKALU, KOD_POCZTOWY, POCZTA, MIEJSCOWOSC, POWIAT, GMINA,
        WOJEWODZTWO, SKRYTKA, E_MAIL, TELEFON, FAKS;
    QString FK_KOD_GUS_1, FK_KOD_GUS_2, FK_KOD_GUS_3, FK_KOD_GUS_4, FK_KOD_GUS_5, FK_RIO;
};

// Ties a company to an office through ID_FIRMY and ID_URZEDU. TYP_URZEDU is also a field of
// UrzedyRecord, and nothing here keeps the two equal.
struct UrzedyFirmyRecord {
    long ID_URZEDY_FIRMY = 0;
    long ID_FIRMY = 0;
    long ID_URZEDU = 0;
    QString TYP_URZEDU;            // "US"
    long DATA_OD = 0;
};

struct RachunekFirmyRecord {
    long ID_RACHUNKU = 0;
    long ID_FIRMY = 0;
    long KOD_RACHUNKU = 0;
    QString LK;                    // 2
    QString NUMER_RACHUNKU;        // 100
    QString SYM_WALUTY;            // 3
    long ID_BANKU = 0;
};

struct UrzedyRecord {
    long ID_URZEDU = 0;
    QString NAZWA;                 // 60
    QString KOD_POCZTOWY;
    QString MIEJSCOWOSC;
    QString TYP_URZEDU;
};

// There is no numeric id: RachunekFirmyRecord also names its currency by SYM_WALUTY.
struct WalutyRecord {
    QString SYM_WALUTY;            // 3
    QString NAZWA;                 // 30
};

struct KomunikatRecord {
    long ID_KOMUNIKATU = 0;
    long ID_UZYTKOWNIKA = 0;
    QString KONTEKST;              // 20
    // The width holds for each field on the line, so all seven together take at most 5 x 1000 + 2
    // x 255 = 5510 characters.
    QString TEKST1, TEKST2, TEKST3, TEKST4, TEKST5;   // 1000
    QString TEKST6, TEKST7;        // 255
};

// FirmaRecord has an MP of its own, and setting one leaves the other unchanged. A DATA_DO of 0
// means no date.
struct FkFirmaMpRecord {
    long ID_FK_FIRMA_MP = 0;
    long ID_FIRMY = 0;
    long DATA_DO = 0;
    std::uint8_t MP = 0;
};

} // namespace coredata

// These are not Shared values, so resetWorkingContext leaves them as they are. A new thread starts
// with default records, so a row meant for it has to be copied across.
inline thread_local coredata::FirmaRecord FIRMA;
inline thread_local coredata::UzytkownikRecord UZYTKOWNIK;
inline thread_local coredata::LataObrotoweRecord LATA_OBROTOWE;
inline thread_local coredata::LataObrotoweRecord LATA_OBROTOWE_ALIAS_1;
inline thread_local coredata::GrupaRecord GRUPA;
// Three separate address rows per thread: filling one leaves the others alone, so three can be
// held at once.
inline thread_local coredata::AdresyFirmyRecord ADRESY_FIRMY;
inline thread_local coredata::AdresyFirmyRecord ADRESY_FIRMY_ALIAS_1;
inline thread_local coredata::AdresyFirmyRecord ADRESY_FIRMY_ALIAS_2;
inline thread_local coredata::UrzedyFirmyRecord URZEDY_FIRMY;
inline thread_local coredata::RachunekFirmyRecord RACHUNEK_FIRMY;
inline thread_local coredata::UrzedyRecord URZEDY;
inline thread_local coredata::WalutyRecord WALUTY;
inline thread_local coredata::KomunikatRecord KOMUNIKAT;
inline thread_local coredata::FkFirmaMpRecord FK_FIRMA_MP;
