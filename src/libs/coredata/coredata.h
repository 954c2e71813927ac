#pragma once

// The working context of the program: one copy for the whole process, read by
// windows on every thread, hence each value behind a small locked holder.
// Per-thread state (result buffers, record buffers) is thread_local.

#include "shared.h"
#include "resultbuffers.h"
#include "records.h"

#include <db/decimal.h>

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>

// Day numbers: the runtime's dates, days since 28 December 1800 (day 4 is
// 1 January 1801); 0 means "no date".
namespace coredata {
QDate fromDayNumber(long day);        // invalid QDate for 0 or less
long toDayNumber(const QDate &date);  // 0 for an invalid date
long today();                         // today's day number
/** A day as every window shows it: 31-12-2013; empty for no date. */
QString dayText(long day);
/** 0 when the text is no date of the form dd-mm-yyyy (or d-m-yyyy). */
long dayFromText(const QString &text);
} // namespace coredata

using coredata::Shared;
using coredata::SharedList;

// --- log-in and user ---
inline Shared<QString> DANE_ID_UZYT;                  // identifier, up to 8 characters
inline Shared<long> DANE_ID_UZYTKOWNIKA_NR;           // UZYTKOWNIK_FK.id_uzytkownika
inline Shared<QString> DANE_OWNER_NAME;
inline Shared<std::uint8_t> DANE_ADMINISTRATOR;

// --- company, fiscal year, period ---
inline Shared<long> DANE_ID_FIRMY;                    // 0 = none
inline Shared<std::uint8_t> TRYB_AWARYJNY;
inline Shared<QString> DANE_NAZWA_FIRMY;              // display name, up to 100
inline Shared<long> DANE_LATA_OBROTOWE;               // fiscal year id, 0 = none
inline Shared<QString> DANE_LATA_OBROT_NAZWA;
inline Shared<long> DANE_POCZATEK_ROKU;               // day numbers
inline Shared<long> DANE_KONIEC_ROKU;
inline Shared<long> DANE_DATA_OKRESU;                 // period code
inline Shared<long> DANE_DATA_BIEZACA;                // posting date
inline Shared<long> DANE_DATA_KSIEGOWANIA;
inline Shared<long> DANE_DATA_WYDRUKU;
inline Shared<QString> DANE_AKTYWNA_WALUTA;
inline Shared<QString> DANE_SYMBOL_WALUTY{QStringLiteral("PLN")};   // also the currency picker's answer
inline Shared<db::Decimal> DANE_MNOZNIK_WALUTY;
inline Shared<std::uint8_t> DANE_CZY_WERSJA_BUDZET;
inline Shared<std::uint8_t> DANE_SPOSOB_ZAPISU_VAT;
inline Shared<std::uint8_t> DANE_FLAGA_OKNO_Z_BLOKADA_ROZRACHUNKOW;
inline Shared<std::uint8_t> DANE_WSZYSTKIE_WYROZNIKI;
inline Shared<QString> DANE_SEPARATOR_MPK;
inline Shared<long> DANE_DLUGOSC_FRAME;
inline Shared<long> DANE_WYSOKOSC_FRAME;
inline Shared<long> ID_NOWEJ_FIRMY;

// --- versions ---
inline Shared<QString> DANE_WERSJA_BAZY{QStringLiteral("20,8106")};
inline Shared<QString> DANE_WERSJA_SERWERA;
inline Shared<QString> DANE_NAGLOWEK_STRONY;

// --- report channel ---
inline Shared<QString> DANE_NAGLOWEK_WYDRUKU;         // up to 150
/** Description lines of the next printout; each thread prints its own. */
inline thread_local QStringList DANE_OPIS_PRN;
inline Shared<std::uint8_t> DANE_DRUKARKA_EKRAN;
inline Shared<std::uint8_t> DANE_WYLACZ_SZAROSC;
inline Shared<QString> DANE_ADRES1_FIRMY;
inline Shared<QString> DANE_ADRES2_FIRMY;
inline Shared<QString> DANE_NIP_FIRMY;

// --- picker channel ---
inline Shared<QString> DANE_NUMER_KONTA;
inline Shared<std::uint8_t> DANE_STATUS_WYBORU;       // restriction mode 0, 1, 2
inline Shared<std::uint8_t> FLAGA_POKAZ_B_WYBIERZ;
inline Shared<long> DANE_ID_KARTOTEKI;
inline Shared<long> ID_URZEDU;

namespace GGG {
// folders
inline Shared<QString> PROGRAMPATH;
inline Shared<QString> AUINSTANCE;
inline Shared<QString> CUINSTANCE;
inline Shared<QString> AUPROGRAM;
inline Shared<QString> CUPROGRAM;
inline Shared<QString> AUBELVO;
inline Shared<QString> CUBELVO;
inline Shared<QString> PROGCOMMONBELVO;
inline Shared<QString> CUDOCUMENTS;
inline Shared<QString> CUDESKTOP;
inline Shared<QString> CUTEMP;
inline Shared<QString> PATH;
inline Shared<QString> SCIEZKA_SET;
inline Shared<QString> LASTUSERPATH;
// log-in
inline Shared<QString> SERWER;
inline Shared<QString> BAZA;
inline Shared<long> HOSTPROCESS;
inline Shared<quint64> APPFRAMEHWND;
inline Shared<QString> HELP_PLIK;
inline Shared<long> WATEKAPP;
// option flags
inline Shared<std::uint8_t> AUTOUZUPELNIANIE_KONTA;
inline Shared<std::uint8_t> AUTOUZUPELNIANIE_KONTRAHENTA;
inline Shared<std::uint8_t> AUTOUZUPELNIANIE_OPISU;
inline Shared<std::uint8_t> PARAMETR_UZ_TOOLBAR;
inline Shared<std::uint8_t> PARAMETR_UZ_GRAFIKA;
inline Shared<std::uint8_t> OPISY_DLA_FIRMY;
inline Shared<std::uint8_t> SLOWNIK_PALIW_DLA_FIRMY;
inline Shared<std::uint8_t> KOLEJNY_WG_NAZWY;
inline Shared<std::uint8_t> MAKSYMALIZACJA_ZORDI;
inline Shared<long> MAKSYMALIZACJA_MARG_SZER;
inline Shared<long> MAKSYMALIZACJA_MARG_WYS;
inline Shared<std::uint8_t> ISVAT_MARZA;
inline Shared<std::uint8_t> OPIS_ROZRACH_JAKO_KLASYFIKACJA;
inline Shared<std::uint8_t> WYROZNIKI_ZALEZNE;
inline Shared<std::uint8_t> ZAPISZ_KORESPONDENCJE;
inline Shared<std::uint8_t> ISKVKESA;
inline Shared<std::uint8_t> ISKVKESA_FIRMA;
inline Shared<std::uint8_t> IS_FUNKCJONALNOSC_CECH;
inline Shared<long> ID_STAWKI_2_KRESKI;
inline Shared<std::uint8_t> PRN_KRS;
inline Shared<QString> PRN_NAGLOWEK_2;
inline Shared<QString> LOGO_FIRMY;
inline Shared<QString> BT_SEPARATOR;
inline Shared<std::uint8_t> FK_GENERUJ_ROZRACHUNKI_F;
inline Shared<std::uint8_t> FK_GENERUJ_ROZRACHUNKI_H;
inline Shared<std::uint8_t> SERWIS_UKRYJ_OPISY_WYDRUKU;
inline Shared<std::uint8_t> EMAILPDFSAVEAS;           // 1 or 2: mail the previewed report
inline Shared<QString> WWW_KONTRAHENTA;
/** The filter trees handed between a log browse and CommonFuncs's tree
 *  functions, whole trees in row order. Kept per browse id, so that the two
 *  log browses never read each other's tree when they call at once. */
inline coredata::FiltrDrzewoUni FILTR_DRZEWO_UNI;
} // namespace GGG

namespace GLO {
inline Shared<std::uint8_t> RIBBONOFF;                // 1 classic menu, 0 ribbon
inline Shared<long> PANELWYSTARTOWANY;                // thread of the information panel
inline Shared<std::uint8_t> STARTPOAKTUALIZACJI;
inline Shared<QString> LOCALPATH;
inline Shared<QString> AUINSTANCE;
inline Shared<QString> CUINSTANCE;
inline Shared<QString> CUTEMP;
inline Shared<QString> CUDESKTOP;
inline Shared<QString> CUDOCUMENTS;
inline Shared<QString> HTM_AKTUALNEZMIANY;
inline Shared<QString> OCX_LOCATION;
} // namespace GLO
