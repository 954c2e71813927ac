#include "server.h"
#include "integracja_rozrachunkow.h"
#include "kody_pocztowe_seed.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <algorithm>

// The embedded database's tables. Names, types and lengths are the program's.
//
// Lengths: every varchar(n) column gets a check that its text holds at most n
// characters, derived from the declaration below, so the embedded database
// refuses what SQL Server would refuse, on every path.
//
// Collations: the file declares only SQLite's own (BINARY, NOCASE), so any
// SQLite tool opens and queries it. The program's orders are applied by the
// statements that sort or compare by them: `order by nazwa collate PL` for
// names in the Polish letter order, `order by id_menu collate MENUID` for menu
// keys ('_' before digits and letters). Both collations are registered on
// every connection of the program; SQL Server's dialect drops the two words
// and leaves the order to the database's own collation. Equality is the same
// under both and BINARY, so unique names and keys mean what they meant.
//
// Money: amounts are decimal(15,2) on both databases. On SQLite such a value
// is stored as an INTEGER when whole and as the REAL nearest to it otherwise;
// every value of up to 15 significant digits (all of decimal(15,2)) comes back
// exactly when rounded to two places (db::Decimal does). What binary floating
// point would spoil is arithmetic over many rows, so the stand-in server
// replaces SQLite's `sum` and `total` on every connection of the program by
// exact decimal aggregates (functions.cpp): a turnover of 0.10 and 0.20 is
// 0.30 and compares equal to 0.30 and to a stored 0.30; a whole result of
// whole inputs is an INTEGER; a result beyond 15 significant digits comes back
// as its exact decimal text, which db::Decimal reads exactly. `dec_cmp(a, b)`
// compares two amounts exactly. A plain SQLite tool sums with its own
// functions; the file itself holds the same values either way.
//
// Zero-balance control: WARTOSCI_KONT marks the accounts of the chart whose
// balance must come to zero at a closing (kontrola_zerowego_salda = 1).
//
// Identities are INTEGER PRIMARY KEY, which also accepts the explicit numbers
// some windows assign (max + 1). A fiscal year's id is AUTOINCREMENT: the
// year's rows in other tables carry it, so it must never be given twice.
// Identifiers compare without case, as on the server (NOCASE).

namespace server {
namespace {

const char *kSchema = R"SQL(
create table WARTOSCI_SKROCONE (
  tabela varchar(128) not null,
  kolumna varchar(128) not null,
  wiersz integer not null,
  wartosc text not null,
  czas datetime not null default current_timestamp
);
create table FIRMA (
  id_firmy integer primary key,
  aktywna integer not null default 1,
  data_rej integer not null default 0,
  data_rozp_dzial integer not null default 0,
  id_urzedu_domyslnego integer not null default 0,
  nazwa varchar(50) not null default '',
  nazwa_pelna varchar(100) not null default '',
  nazwa_rej varchar(100) not null default '',
  nip varchar(20) not null default '',
  id_rachunku_domyslnego integer not null default 0,
  znacznik_budzet integer not null default 0,
  nr_w_rej varchar(25) not null default '',
  organ_zal varchar(100) not null default '',
  regon varchar(20) not null default '',
  rodzaj_platnika varchar(40) not null default '',
  rodzaj_dzial_h integer not null default 0,
  rodzaj_dzial_p integer not null default 0,
  rodzaj_dzial_u integer not null default 0,
  strukt_wl_firmy varchar(30) not null default '',
  zordi integer not null default 0,
  kesa integer not null default 0,
  drumel integer not null default 0,
  pallo integer not null default 0,
  darvix integer not null default 0,
  mp integer not null default 0,
  nr_fk_pula_od integer not null default 0,
  nr_fk_pula_do integer not null default 0,
  nr_fk_pula_aktualny integer not null default 0,
  kwartalny_vat integer not null default 0,
  naglowek2 varchar(500) not null default '',
  logo_firmy varchar(255) not null default '',
  fk_id_jb varchar(10) not null default '',
  metoda_kasowa integer not null default 0,
  platnik_vat integer
);
create unique index KEY_WG_NAZWA_SKR_FIRMY on FIRMA(nazwa);

create table GRUPA (
  id_firmy integer not null,
  id_grupy integer not null,
  nazwa_grupy varchar(30) not null COLLATE NOCASE,
  czy_aktywna integer not null default 1,
  primary key (id_firmy, id_grupy)
);
create unique index KEY_WG_NAZWA_GRUPY on GRUPA(id_firmy, nazwa_grupy);

create table UZYTKOWNIK_FK (
  id_uzytkownika integer primary key,
  identyfikator varchar(8) not null COLLATE NOCASE,
  czy_aktywny integer not null default 1,
  imie varchar(20) not null default '',
  nazwisko varchar(35) not null default '',
  stanowisko varchar(35) not null default '',
  haslos varchar(80) not null default '',
  hostprocess integer not null default 0
);
create unique index PK_UZYTKOWIK on UZYTKOWNIK_FK(identyfikator);

create table GRUPA_UZYTKOWNIK (
  id_firmy integer not null,
  id_grupy integer not null,
  id_uzyt varchar(8) not null COLLATE NOCASE,
  primary key (id_firmy, id_grupy, id_uzyt)
);

create table MENU (
  poziom integer not null,
  id_menu varchar(20) not null primary key,
  nazwa varchar(100) not null default '',
  czy_funkcja integer
);

create table GRUPA_MENU (
  id_firmy integer not null,
  id_grupy integer not null,
  id_menu varchar(20) not null,
  unique (id_firmy, id_grupy, id_menu)
);

create table GRUPA_ZASOBY (
  id_firmy integer not null,
  id_grupy integer not null,
  typ varchar(1) not null,
  id_typu_funkcji varchar(60) not null,
  id_lata_obrot integer not null default 0
);
create index KEY_GRUPA_ZASOBY on GRUPA_ZASOBY(id_firmy, id_grupy, id_lata_obrot, typ, id_typu_funkcji);

create table WYDRUKI (
  id_wydruku integer not null,
  kod_grupy varchar(50) not null,
  nazwa varchar(150) not null default '',
  sortowanie integer not null default 0,
  primary key (id_wydruku, kod_grupy)
);

create table GRUPA_WYDRUK (
  id_firmy integer not null,
  id_grupy integer not null,
  id_wydruku integer not null,
  unique (id_firmy, id_grupy, id_wydruku)
);

create table OPCJE (
  id_opcje integer primary key,
  nazwa_opcji varchar(200) not null default '',
  kontrolka varchar(1) not null default 'E',
  opis varchar(4000) not null default '',
  czy_sys integer,
  id_grupy_opcje integer not null default 0,
  id_tematy_opcje integer not null default 0,
  sortowanie integer not null default 0
);

create table OPCJE_DOZWOLONE (
  domyslna integer not null default 0,
  id_opcje integer not null,
  nazwa_wartosci varchar(60) not null,
  primary key (id_opcje, nazwa_wartosci)
);

create table OPCJE_UZYTKOWNIKA (
  id_firmy integer not null,
  id_opcje integer not null,
  id_uzyt varchar(8) not null COLLATE NOCASE,
  nazwa_wartosci varchar(300) not null default '',
  primary key (id_firmy, id_uzyt, id_opcje)
);

create table OPCJE_SYSTEMOWE (
  id_firmy integer not null,
  id_lata_obrot integer not null,
  id_opcje integer not null,
  nazwa_wartosci text not null default '',
  primary key (id_firmy, id_lata_obrot, id_opcje)
);

create table OPCJE_ZBIOR (
  element varchar(60) not null,
  id_opcje integer not null,
  id_firmy integer not null,
  id_lata_obrot integer not null
);
create index KEY_OPCJE_ZBIOR on OPCJE_ZBIOR(id_firmy, id_lata_obrot, id_opcje);

create table OPCJE_LOG (
  id_opcje_log integer primary key,
  id_opcje integer not null,
  id_firmy integer not null,
  id_lata_obrot integer not null,
  id_uzytkownika integer not null,
  data_zmiany integer not null,
  zmiana_z varchar(50) not null default '',
  zmiana_na varchar(50) not null default ''
);
create index KEY_DATAZMIANY_ID on OPCJE_LOG(data_zmiany, id_opcje_log);

create table LATA_OBROTOWE (
  id_lata_obrot integer primary key autoincrement,
  id_firmy integer not null,
  rok_obrotowy varchar(50) not null default '',
  poczatek_roku integer not null default 0,
  koniec_roku integer not null default 0,
  data_zamkniecia integer not null default 0,
  status varchar(1) not null default '0',
  zamkniety_okres integer not null default 0,
  zamkniete_bo integer not null default 0,
  odciety integer not null default 0
);
create unique index KEY_LATA_FIRMA_NAZWA on LATA_OBROTOWE(id_firmy, rok_obrotowy);
create index KEY_LATA_FIRMA_POCZATEK on LATA_OBROTOWE(id_firmy, poczatek_roku, id_lata_obrot);

create table BELVODBSTATE (
  prgkod integer primary key,
  start integer not null default 0,
  dbwer decimal(15,2)
);
create table TRYB_PRACY (prgkod integer primary key, status integer not null default 0);
create table SLOWNIKI_CECH (id_slownika integer primary key, id_firmy integer not null default 0, nazwa varchar(100) not null default '');

create table VAT_STAWKI (
  id_stawki integer primary key,
  nazwa varchar(5) not null,
  opis varchar(50) not null default '',
  wartosc decimal(15,2) not null default 0,
  sortowanie integer not null default 0
);
create table VAT_STAWKI_STATUS (
  id_firmy integer not null,
  id_stawki integer not null,
  typ_rejestru varchar(1) not null,
  aktywna integer not null default 1,
  primary key (id_firmy, id_stawki, typ_rejestru)
);
create table VAT_GRUPY_ZNACZNIK (id_vat_grupy_znacznik integer primary key, id_grupy integer not null, nazwa varchar(100) not null default '');
create table DEKLARACJE_FORMULY (
  ID_DEKLARACJE_WZORZEC integer not null,
  POZYCJA_ID decimal(15,2) not null,
  POZYCJA_NAZWA varchar(300) not null default '',
  POZYCJA_OPIS varchar(500) not null default '',
  POZYCJA_RODZAJ integer not null default 0,
  POZYCJA_WYDRUK integer not null default 0,
  POZIOM integer not null default 0,
  STYL integer not null default 0,
  FILTR varchar(3000) not null default '',
  primary key (ID_DEKLARACJE_WZORZEC, POZYCJA_ID)
);
create table VAT_KLASYFIKACJA (ID_VAT_KLASYFIKACJA integer primary key, GRUPA_KLASYFIKACJI integer not null default 0, NAZWA varchar(300) not null default '');
create table VAT_ODLICZENIE (ID_VAT_ODLICZENIE integer primary key, NAZWA1 varchar(20) not null default '', NAZWA2 varchar(20) not null default '', OPIS1 varchar(200) not null default '', OPIS2 varchar(200) not null default '');

create table BROWSER_UZYTKOWNIK_OKNO (
  id_uzytkownika integer not null,
  id_okna varchar(100) not null,
  VSplitPos_1 integer not null default 0,
  HSplitPos_1 integer not null default 0,
  SORTOWANIE_LP integer not null default 0,
  SORTOWANIE_DIR integer not null default 0,
  SORTOWANIE_INTU integer not null default 0,
  szerokosci varchar(1000) not null default '',
  primary key (id_uzytkownika, id_okna)
);

create table ADRESY_FIRMY (
  ID_ADRESY_FIRMY integer primary key,
  ID_FIRMY integer not null,
  TYP_ADRESU varchar(1) not null,
  DATA_OD integer not null default 0,
  ULICA varchar(40) not null default '', NR_DOMU varchar(10) not null default '', NR_LOKALU varchar(10) not null default '',
  KOD_POCZTOWY varchar(10) not null default '', POCZTA varchar(40) not null default '', MIEJSCOWOSC varchar(40) not null default '',
  POWIAT varchar(40) not null default '', GMINA varchar(40) not null default '', WOJEWODZTWO varchar(30) not null default '',
  SKRYTKA varchar(10) not null default '', E_MAIL varchar(50) not null default '', TELEFON varchar(50) not null default '',
  FAKS varchar(50) not null default '',
  FK_KOD_GUS_1 varchar(2) not null default '', FK_KOD_GUS_2 varchar(2) not null default '', FK_KOD_GUS_3 varchar(2) not null default '',
  FK_KOD_GUS_4 varchar(1) not null default '', FK_KOD_GUS_5 varchar(1) not null default '', FK_RIO varchar(50) not null default ''
);
create unique index KEY_WG_ID_FIRMY_TYP_ADRESU_DATA_OD on ADRESY_FIRMY(ID_FIRMY, TYP_ADRESU, DATA_OD);

create table BANKI (ID_BANKU integer primary key, NAZWA varchar(100) not null default '');
create table RACHUNEK_FIRMY (
  ID_RACHUNKU integer primary key,
  ID_FIRMY integer not null,
  KOD_RACHUNKU integer not null default 0,
  LK varchar(2) not null default '',
  NUMER_RACHUNKU varchar(100) not null default '',
  SYM_WALUTY varchar(3) not null default 'PLN',
  ID_BANKU integer not null default 0
);
create index KEY_WG_ID_FIRMY_KOD_RACHUNKU on RACHUNEK_FIRMY(ID_FIRMY, KOD_RACHUNKU);

create table URZEDY (
  ID_URZEDU integer primary key,
  NAZWA varchar(60) not null default '',
  KOD_POCZTOWY varchar(10) not null default '',
  MIEJSCOWOSC varchar(30) not null default '',
  TYP_URZEDU varchar(3) not null default 'US'
);
create index KEY_WG_TYP_URZEDU_NAZWA_URZEDU on URZEDY(TYP_URZEDU, NAZWA);
create table URZEDY_FIRMY (
  ID_URZEDY_FIRMY integer primary key,
  ID_URZEDU integer not null,
  ID_FIRMY integer not null,
  TYP_URZEDU varchar(3) not null default 'US',
  DATA_OD integer not null default 0
);
create index KEY_WG_TYP_URZEDU_ID_FIRMY_DATA_OD on URZEDY_FIRMY(TYP_URZEDU, ID_FIRMY, DATA_OD);
create table KOD_POCZTOWY (kod varchar(6) not null, miasto varchar(40) not null default '', wojewodztwo varchar(30) not null default '');
create index KEY_KOD_POCZTOWY on KOD_POCZTOWY(kod);

create table ZD_ZALACZNIK_FIRMA (ID_FIRMY integer not null, PRGKOD integer not null, LICZBA_ZALACZNIKOW integer not null default 0, primary key (ID_FIRMY, PRGKOD));
create table FK_FIRMA_MP (ID_FK_FIRMA_MP integer primary key, id_firmy integer not null, data_do integer not null, mp integer not null default 0);
create unique index KEY_FK_FIRMA_MP on FK_FIRMA_MP(id_firmy, data_do);

create table WARTOSCI_KONT (id_firmy integer not null, id_lata_obrot integer not null, nr_konta varchar(60) not null, nazwa_konta varchar(150) not null default '', poziom_anal integer not null default 1, kontrola_zerowego_salda integer not null default 0, primary key (id_firmy, id_lata_obrot, nr_konta));
create table TYP_DOK (id_typ_dok integer primary key, id_firmy integer not null, sym_typ_dok_uz varchar(20) not null default '', naz_typ_dok_uz varchar(100) not null default '');
create table PACZKA (id_paczka integer primary key, id_firmy integer not null, id_lata_obrot integer not null, kod_paczki varchar(20) not null default '', opis_paczki varchar(100) not null default '');

create table GLO_UPRAWNIENIA (id_glo_uprawnienia integer primary key, nazwa varchar(100) not null default '');
create table GLO_UPRAWNIENIA_UZYTKOWNIK (id_glo_uprawnienia integer not null, id_uzytkownika integer not null, primary key (id_glo_uprawnienia, id_uzytkownika));

create table UZYTKOWNIK_FK_LOG (
  ID_LOG integer primary key,
  ID_UZYTKOWNIKA integer not null default 0,
  ID_FIRMY integer not null default 0,
  ID_LATA_OBROT integer not null default 0,
  ID_REKORDU integer not null default 0,
  MODUL_OPERACJI varchar(3) not null default '',
  RODZAJ_OPERACJI varchar(1) not null default '',
  SZCZEGOLY_OPERACJI varchar(250) not null default '',
  ZRODLO varchar(1) not null default 'A',
  DATACZAS datetime not null
);
create index KEY_DATA_CZAS_ID on UZYTKOWNIK_FK_LOG(DATACZAS, ID_LOG);
create index KEY_SZCZEGOLYOPERACJI_ID on UZYTKOWNIK_FK_LOG(SZCZEGOLY_OPERACJI, ID_LOG);
create table KONFIGURACJE_DRZEWA_FILTROW (
  id_firmy integer not null,
  identyfikator varchar(8) not null,
  id_przegladarki integer not null,
  nazwa varchar(50) not null,
  lp integer not null,
  display varchar(100) not null default '',
  ikona integer not null default 1,
  poziom integer not null default 0,
  pole varchar(50) not null default '',
  wartosc varchar(50) not null default '',
  warunek varchar(3) not null default '',
  primary key (id_firmy, identyfikator, id_przegladarki, nazwa, lp)
);

create table ZALOGOWANI (
  identyfikator varchar(8) not null COLLATE NOCASE,
  host varchar(255) not null,
  hostprocess integer not null,
  czas_logowania datetime not null,
  primary key (identyfikator, host, hostprocess)
);
create table BLOKADY (
  rodzaj varchar(20) not null COLLATE NOCASE,
  id_rekordu integer not null,
  id_uzytkownika integer not null,
  host varchar(255) not null,
  hostprocess integer not null,
  czas datetime not null,
  primary key (rodzaj, id_rekordu)
);

create table KOMUNIKAT (
  id_komunikatu integer primary key,
  id_uzytkownika integer not null default 0,
  kontekst varchar(20) not null default '',
  tekst1 varchar(1000) not null default '', tekst2 varchar(1000) not null default '', tekst3 varchar(1000) not null default '',
  tekst4 varchar(1000) not null default '', tekst5 varchar(1000) not null default '',
  tekst6 varchar(255) not null default '', tekst7 varchar(255) not null default ''
);
create index KEY_KOMUNIKAT on KOMUNIKAT(id_uzytkownika, kontekst);

create table WALUTY (sym_waluty varchar(3) primary key COLLATE NOCASE, nazwa varchar(30) not null default '');
create table FK_KASA (id_kasy integer primary key, symbol varchar(20) not null, id_firmy integer not null);
create table FORMA_PLATNOSCI (id_formy integer primary key, nazwa varchar(50) not null);
create table KONTRAHENT (id_kontrahenta integer primary key, id_firmy integer not null, kod_kontrahenta varchar(40) not null default '', nazwa varchar(200) not null default '');
create table ZAZNACZENIE (id_uzytkownika integer not null, id_browsera integer not null, opis_elementu varchar(100) not null);
create table ZESTAW_NAG (id_zestaw_nag integer primary key, id_lata_obrot integer not null, typ varchar(2) not null default '');
create table ZESTAW_POZ (id_zestaw_poz integer primary key, id_zestaw_nag integer not null);
create table ZESTAW_SKLADOWE (id_zestaw_skladowe integer primary key, id_zestaw_poz integer not null, czy_wartosc integer not null default 0);
create table ZAMKNIETE_OKRESY_VAT (id_firmy integer not null, data_okresu integer not null, primary key (id_firmy, data_okresu));

create table NAG_DOK (
  id_nag_dok integer primary key,
  id_firmy integer not null,
  id_lata_obrot integer not null,
  nr_ewid_dok integer not null default 0,
  data_biezaca integer not null default 0,
  data_okresu integer not null default 0,
  nr_dok_org varchar(50) not null default '',
  data_dok_org integer not null default 0,
  czy_rk integer,
  czy_korekta integer,
  status integer not null default 1,
  nr_dziennika integer not null default 0,
  id_typ_dok integer not null default 0,
  id_paczka integer not null default 0
);
create table OBROTY_KONT (
  id_firmy integer not null,
  id_lata_obrot integer not null,
  data_okresu integer not null,
  status integer not null,
  nr_konta varchar(60) not null,
  obroty_wn decimal(15,2) not null default 0,
  obroty_ma decimal(15,2) not null default 0,
  primary key (id_firmy, id_lata_obrot, data_okresu, status, nr_konta)
);
create table DUP_NAG_DOK (id_nag_dok integer primary key, id_firmy integer not null, id_lata_obrot integer not null, data_biezaca integer not null default 0, czy_rk integer);
create table POZ_DOK (
  id_poz_dok integer primary key,
  id_nag_dok integer not null,
  nr_poz_dok integer not null default 0,
  konto_wn varchar(60) not null default '',
  konto_ma varchar(60) not null default '',
  kwota_wn decimal(15,2) not null default 0,
  kwota_ma decimal(15,2) not null default 0
);

create table ROZRACHUNEK (
  id_rozrachunku integer primary key,
  id_firmy integer not null, id_lata_obrot integer not null default 0,
  id_nag_dok integer not null default 0, id_poz_dok integer,
  symbol varchar(40) not null default '', sym_waluty varchar(3) not null default 'PLN', strona varchar(2) not null default 'WN',
  kwota decimal(15,2) not null default 0, kwota_w decimal(15,2) not null default 0,
  rozliczono decimal(15,2) not null default 0, rozliczono_w decimal(15,2) not null default 0,
  pozostalo decimal(15,2) not null default 0, pozostalo_w decimal(15,2) not null default 0,
  czy_rozliczony integer not null default 0, czy_przeterminowany integer not null default 0,
  czy_rk integer not null default 0, czy_korekta integer, rodzaj varchar(1) not null default '',
  termin_platnosci integer not null default 0, data_systemowa_p integer not null default 0,
  nr_konta varchar(60) not null default '', nr_dok_org varchar(50) not null default '', data_dok_org integer not null default 0
);
create index KEY_ROZRACHUNEK_FIRMA on ROZRACHUNEK(id_firmy, id_lata_obrot);
create index KEY_ROZRACHUNEK_FIRMA_ID on ROZRACHUNEK(id_firmy, id_rozrachunku);
create table ROZLICZENIE (
  id_rozliczenia integer primary key,
  id_rozrachunku integer not null, id_rozrachunku_zwiazek integer not null default 0,
  id_nag_dok integer not null default 0, id_poz_dok integer not null default 0,
  kwota decimal(15,2) not null default 0, kwota_w decimal(15,2) not null default 0,
  sym_waluty varchar(3) not null default 'PLN', strona varchar(2) not null default 'WN',
  id_uzyt varchar(8) not null default '', data_rozliczenia integer not null default 0,
  czy_przeterminowany integer not null default 0, nr_dok_org varchar(50) not null default '',
  data_dok_org integer not null default 0, czy_korekta integer, nr_poz_dok integer not null default 0
);
create index KEY_ROZLICZENIE_ROZRACHUNEK on ROZLICZENIE(id_rozrachunku, id_rozrachunku_zwiazek);
create index KEY_ROZLICZENIE_ZWIAZEK on ROZLICZENIE(id_rozrachunku_zwiazek, id_rozrachunku);
create table ROZRACHUNEK_KESA (id_rozrachunku integer primary key, id_firmy integer not null, kwota decimal(15,2) not null default 0);

create view ROZRACHUNEK_ZORDI_V as
  select id_rozrachunku, id_firmy, id_lata_obrot, id_nag_dok, id_poz_dok, id_poz_dok as id_poz_dok_f, symbol,
         nr_dok_org as nr_dok, data_dok_org as data_dok, nr_konta, strona, kwota, pozostalo, sym_waluty,
         kwota_w, pozostalo_w, czy_korekta, czy_rk
  from ROZRACHUNEK;
create trigger ROZRACHUNEK_ZORDI_V_INS instead of insert on ROZRACHUNEK_ZORDI_V begin
  insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, id_nag_dok, id_poz_dok, symbol, nr_dok_org,
      data_dok_org, nr_konta, strona, kwota, pozostalo, sym_waluty, kwota_w, pozostalo_w, czy_korekta, czy_rk)
  values (new.id_rozrachunku, new.id_firmy, ifnull(new.id_lata_obrot,0), ifnull(new.id_nag_dok,0),
      coalesce(new.id_poz_dok, new.id_poz_dok_f), ifnull(new.symbol,''), ifnull(new.nr_dok,''), ifnull(new.data_dok,0),
      ifnull(new.nr_konta,''), ifnull(new.strona,'WN'), ifnull(new.kwota,0), ifnull(new.pozostalo,0),
      ifnull(new.sym_waluty,'PLN'), ifnull(new.kwota_w,0), ifnull(new.pozostalo_w,0), new.czy_korekta, ifnull(new.czy_rk,0));
end;
create trigger ROZRACHUNEK_ZORDI_V_DEL instead of delete on ROZRACHUNEK_ZORDI_V begin
  delete from ROZRACHUNEK where id_rozrachunku = old.id_rozrachunku;
end;
create trigger ROZRACHUNEK_ZORDI_V_UPD instead of update on ROZRACHUNEK_ZORDI_V begin
  update ROZRACHUNEK set id_poz_dok = new.id_poz_dok_f, symbol = new.symbol, nr_dok_org = new.nr_dok,
      data_dok_org = new.data_dok, nr_konta = new.nr_konta, strona = new.strona, kwota = new.kwota,
      pozostalo = new.pozostalo, sym_waluty = new.sym_waluty, kwota_w = new.kwota_w, pozostalo_w = new.pozostalo_w,
      czy_korekta = new.czy_korekta, czy_rk = new.czy_rk
  where id_rozrachunku = old.id_rozrachunku;
end;

create view ROZLICZENIE_ZORDI_V as
  select id_rozliczenia, id_rozrachunku, id_rozrachunku_zwiazek, id_nag_dok, id_poz_dok, kwota, kwota_w, sym_waluty,
         strona, id_uzyt, data_rozliczenia, czy_przeterminowany, nr_dok_org, data_dok_org, czy_korekta, nr_poz_dok
  from ROZLICZENIE;
create trigger ROZLICZENIE_ZORDI_V_INS instead of insert on ROZLICZENIE_ZORDI_V begin
  insert into ROZLICZENIE (id_rozliczenia, id_rozrachunku, id_rozrachunku_zwiazek, id_nag_dok, id_poz_dok, kwota,
      kwota_w, sym_waluty, strona, id_uzyt, data_rozliczenia, czy_przeterminowany, nr_dok_org, data_dok_org,
      czy_korekta, nr_poz_dok)
  values (new.id_rozliczenia, new.id_rozrachunku, ifnull(new.id_rozrachunku_zwiazek,0), ifnull(new.id_nag_dok,0),
      ifnull(new.id_poz_dok,0), ifnull(new.kwota,0), ifnull(new.kwota_w,0), ifnull(new.sym_waluty,'PLN'),
      ifnull(new.strona,'WN'), ifnull(new.id_uzyt,''), ifnull(new.data_rozliczenia,0), ifnull(new.czy_przeterminowany,0),
      ifnull(new.nr_dok_org,''), ifnull(new.data_dok_org,0), new.czy_korekta, ifnull(new.nr_poz_dok,0));
end;
create trigger ROZLICZENIE_ZORDI_V_DEL instead of delete on ROZLICZENIE_ZORDI_V begin
  delete from ROZLICZENIE where id_rozliczenia = old.id_rozliczenia;
end;

create view ROZLICZENIE_VIEW as
  select id_rozrachunku, strona, kwota, kwota_w from ROZLICZENIE
  union all
  select p.id_rozrachunku_zwiazek, r.strona, p.kwota, p.kwota_w from ROZLICZENIE p
  join ROZRACHUNEK r on r.id_rozrachunku = p.id_rozrachunku
  where not exists (select 1 from ROZLICZENIE m where m.id_rozrachunku = p.id_rozrachunku_zwiazek
                    and m.id_rozrachunku_zwiazek = p.id_rozrachunku);
create view ROZRACHUNEK_KESA_V as select id_rozrachunku, id_firmy, kwota from ROZRACHUNEK_KESA;

create table MPK_DANE (id_mpk_dane integer primary key, id_poz_dok integer not null, strona varchar(2) not null, mpk varchar(60) not null default '', kwota decimal(15,2) not null default 0);
create table BT_DANE (id_bt_dane integer primary key, id_poz_dok integer not null, strona varchar(2) not null, bt_klasyfikacja varchar(60) not null default '', kwota decimal(15,2) not null default 0);
create index KEY_MPK_DANE_POZ on MPK_DANE(id_poz_dok, strona, mpk, kwota);
create index KEY_BT_DANE_POZ on BT_DANE(id_poz_dok, strona, bt_klasyfikacja, kwota);
create table BT_PLAN (id_bt_plan integer primary key, id_firmy integer not null, id_lata_obrot integer not null, bt_klasyfikacja varchar(60) not null default '');
create table KONTA_SYNT (id_firmy integer not null, id_lata_obrot integer not null, nr_konta_syn varchar(3) not null, czy_mpk integer, czy_budzet integer, primary key (id_firmy, id_lata_obrot, nr_konta_syn));
create table KONTA_KREGU_KOSZTOW (id_firmy integer not null, id_lata_obrot integer not null, nr_konta varchar(60) not null,
  nr_konta_wn varchar(60) not null default '', nr_konta_ma varchar(60) not null default '');
create table VAT_GRUPY (id_grupy_vat integer primary key, nazwa varchar(100) not null default '', od_01_05_2004 integer not null default 1);
create table REJESTR_VAT (
  id_rejestr_vat integer primary key,
  id_nag_dok integer not null,
  typ_rejestru varchar(1) not null default 'Z',
  data_okresu_vat integer not null default 0,
  id_stawki integer not null default 0,
  id_grupy_vat integer not null default 0,
  netto decimal(15,2) not null default 0,
  vat decimal(15,2) not null default 0,
  brutto decimal(15,2) not null default 0
);
create index KEY_REJESTR_VAT_DOK on REJESTR_VAT(id_nag_dok);
create table SERWIS_QX2 (t_id_firmy integer not null, t_id_rozrachunku integer);

create table PARAMETRY_BAZY (nazwa varchar(50) primary key, wartosc varchar(200) not null);
create table INFORMATION_SCHEMA_VIEW_TABLE_USAGE (view_name varchar(128) not null COLLATE NOCASE, table_name varchar(128) not null COLLATE NOCASE);
)SQL";

// The turnovers of a company's year (sums by account and period, by side,
// for approved or entered documents) are read from these two indexes alone:
// the headers by company, year, period and status, then each document's
// lines with their accounts and amounts. The lines' index also keeps them in
// their order within the document. Version 2 brought them in this form.
const char *const kDocumentIndexes[] = {
    "drop index if exists KEY_NAG_DOK_FIRMA_ROK",
    "create index KEY_NAG_DOK_FIRMA_ROK on NAG_DOK(id_firmy, id_lata_obrot, data_okresu, status)",
    "drop index if exists KEY_POZ_DOK_NAG",
    "create index KEY_POZ_DOK_NAG on POZ_DOK(id_nag_dok, nr_poz_dok, konto_wn, kwota_wn, konto_ma, kwota_ma)",
    // the record numbers of a year, for the renumbering and the search for gaps
    "drop index if exists KEY_NAG_DOK_NR_EWID",
    "create index KEY_NAG_DOK_NR_EWID on NAG_DOK(id_firmy, id_lata_obrot, nr_ewid_dok)",
};

bool execAll(QSqlDatabase &db, const QStringList &statements, QString &error)
{
    QSqlQuery q(db);
    for (const QString &st : statements) {
        if (!q.exec(st)) {
            error = q.lastError().text() + QStringLiteral(" [") + st.left(60) + QLatin1Char(']');
            return false;
        }
    }
    return true;
}

QStringList documentIndexes()
{
    QStringList list;
    for (const char *st : kDocumentIndexes)
        list << QString::fromLatin1(st);
    return list;
}

/** The parts of a create-table body separated by commas outside parentheses. */
QStringList topLevelParts(const QString &body)
{
    QStringList parts;
    int depth = 0;
    bool quoted = false;
    QString current;
    for (const QChar ch : body) {
        if (ch == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && ch == QLatin1Char('('))
            ++depth;
        else if (!quoted && ch == QLatin1Char(')'))
            --depth;
        if (!quoted && depth == 0 && ch == QLatin1Char(',')) {
            parts << current;
            current.clear();
            continue;
        }
        current += ch;
    }
    parts << current;
    return parts;
}

/** A create-table statement with a length check after each varchar(n) column. */
QString withLengthChecks(const QString &statement)
{
    static const QRegularExpression column(QStringLiteral("^(\\s*)(\\w+)\\s+varchar\\((\\d+)\\)"),
                                           QRegularExpression::CaseInsensitiveOption);
    const int open = statement.indexOf(QLatin1Char('('));
    const int close = statement.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open)
        return statement;
    QStringList parts = topLevelParts(statement.mid(open + 1, close - open - 1));
    for (QString &part : parts) {
        const auto m = column.match(part);
        if (!m.hasMatch())
            continue;
        // before a line's own trailing blanks, so the layout stays as written
        int end = int(part.size());
        while (end > 0 && part[end - 1].isSpace())
            --end;
        part.insert(end, QStringLiteral(" check (length(%1) <= %2)").arg(m.captured(2), m.captured(3)));
    }
    return statement.left(open + 1) + parts.join(QLatin1Char(',')) + statement.mid(close);
}

/** Every statement of the schema in order, length checks in place. Statements
 *  end with ';' at the end of a line; trigger bodies keep their inner ';'
 *  because those are followed by more text on the line or by "end;". */
QStringList schemaStatements()
{
    QStringList statements;
    QString current;
    for (const QString &line : QString::fromUtf8(kSchema).split(QLatin1Char('\n'))) {
        current += line + QLatin1Char('\n');
        const QString t = line.trimmed();
        const bool inTrigger = current.trimmed().startsWith(QLatin1String("create trigger"), Qt::CaseInsensitive);
        if (t.endsWith(QLatin1Char(';')) && (!inTrigger || t.compare(QLatin1String("end;"), Qt::CaseInsensitive) == 0)) {
            QString st = current.trimmed();
            if (st.startsWith(QLatin1String("create table"), Qt::CaseInsensitive))
                st = withLengthChecks(st);
            statements << st;
            current.clear();
        }
    }
    return statements;
}

/** n of a declared "varchar(n)"; 0 for any other type. */
int varcharLength(const QString &type)
{
    static const QRegularExpression re(QStringLiteral("^\\s*varchar\\s*\\(\\s*(\\d+)\\s*\\)"), QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(type);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString tableOf(const QString &createTable)
{
    static const QRegularExpression name(QStringLiteral("^create\\s+table\\s+(\\w+)"), QRegularExpression::CaseInsensitiveOption);
    return name.match(createTable).captured(1);
}

QStringList columnsOf(QSqlDatabase &db, const QString &table)
{
    QStringList out;
    QSqlQuery q(db);
    q.exec(QStringLiteral("select name from pragma_table_info('%1')").arg(table));
    while (q.next())
        out << q.value(0).toString().toLower();
    return out;
}

bool tableExists(QSqlDatabase &db, const QString &table)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select count(*) from sqlite_master where type = 'table' and name = ? collate nocase"));
    q.addBindValue(table);
    return q.exec() && q.next() && q.value(0).toInt() > 0;
}

/** Builds every table again from the schema of this version and copies the
 *  rows over: column types, collations and checks change only this way in
 *  SQLite. Views and triggers go first and come back from the schema; the
 *  indexes come back with their tables. A text that an older version stored
 *  past its column's length (which SQL Server would have refused) is cut to
 *  the length, so that the file passes its own checks, and kept whole in
 *  WARTOSCI_SKROCONE (table, column, the row's old rowid, the whole text):
 *  nothing is lost. */
bool rebuildTables(QSqlDatabase &db, QString &error)
{
    QSqlQuery q(db);
    QStringList dropped;
    q.exec(QStringLiteral("select type, name from sqlite_master where type in ('view', 'trigger')"));
    while (q.next())
        dropped << QStringLiteral("drop %1 if exists %2").arg(q.value(0).toString(), q.value(1).toString());
    q.finish();
    if (!execAll(db, dropped, error))
        return false;
    QStringList later;   // indexes, views and triggers, once every table stands
    QStringList steps;
    for (const QString &st : schemaStatements()) {
        if (!st.startsWith(QLatin1String("create table"), Qt::CaseInsensitive)) {
            later << st;
            continue;
        }
        const QString table = tableOf(st);
        if (!tableExists(db, table)) {
            steps << st;
            continue;
        }
        const QString fresh = table + QStringLiteral("__nowa");
        QString create = st;
        create.replace(QRegularExpression(QStringLiteral("^create\\s+table\\s+\\w+"), QRegularExpression::CaseInsensitiveOption),
                       QStringLiteral("create table ") + fresh);
        // the new table's columns are known only once it is made
        if (!execAll(db, {QStringLiteral("drop table if exists ") + fresh, create}, error))
            return false;
        const QStringList before = columnsOf(db, table);
        QStringList common, values;
        QSqlQuery info(db);
        info.exec(QStringLiteral("select name, type from pragma_table_info('%1')").arg(fresh));
        while (info.next()) {
            const QString c = info.value(0).toString().toLower();
            if (!before.contains(c))
                continue;
            common << c;
            const int n = varcharLength(info.value(1).toString());
            if (n == 0 || table == QLatin1String("WARTOSCI_SKROCONE")) {
                values << c;
                continue;
            }
            values << QStringLiteral("substr(%1, 1, %2)").arg(c).arg(n);
            steps << QStringLiteral("insert into WARTOSCI_SKROCONE (tabela, kolumna, wiersz, wartosc) "
                                    "select '%1', '%2', rowid, %2 from %1 where length(%2) > %3").arg(table, c).arg(n);
        }
        info.finish();
        steps << QStringLiteral("insert into %1 (%3) select %4 from %2")
                     .arg(fresh, table, common.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")))
              << QStringLiteral("drop table ") + table
              << QStringLiteral("alter table %1 rename to %2").arg(fresh, table);
        if (!execAll(db, steps, error))
            return false;
        steps.clear();
    }
    return execAll(db, steps + later + documentIndexes(), error);
}

/** Amounts that binary arithmetic once left with noise ("0.30000000000000004")
 *  become the two-place values they stand for. */
bool roundAmounts(QSqlDatabase &db, QString &error)
{
    QStringList steps;
    QSqlQuery q(db);
    q.exec(QStringLiteral("select name from sqlite_master where type = 'table'"));
    QStringList tables;
    while (q.next())
        tables << q.value(0).toString();
    q.finish();
    for (const QString &table : tables) {
        QSqlQuery c(db);
        c.exec(QStringLiteral("select name, type from pragma_table_info('%1')").arg(table));
        while (c.next()) {
            if (c.value(1).toString().simplified().remove(QLatin1Char(' ')).compare(QLatin1String("decimal(15,2)"), Qt::CaseInsensitive) != 0)
                continue;
            const QString col = c.value(0).toString();
            steps << QStringLiteral("update %1 set %2 = round(%2, 2) where typeof(%2) = 'real' and %2 <> round(%2, 2)").arg(table, col);
        }
    }
    return execAll(db, steps, error);
}

/** Two groups of one company whose names differ only in their letters' case
 *  could not both stand under the names' unique key: every one after the
 *  first takes its number after its name, so nothing is lost and the users
 *  can still tell them apart. */
bool renameGroupsOfOneName(QSqlDatabase &db, QString &error)
{
    if (!tableExists(db, QStringLiteral("GRUPA")))
        return true;
    return execAll(db,
                   {QStringLiteral("update GRUPA set nazwa_grupy = substr(trim(nazwa_grupy), 1, 20) || ' (' || id_grupy || ')' "
                                   "where exists (select 1 from GRUPA g where g.id_firmy = GRUPA.id_firmy "
                                   "and g.id_grupy < GRUPA.id_grupy and lower(trim(g.nazwa_grupy)) = lower(trim(GRUPA.nazwa_grupy)))")},
                   error);
}

/** The catalogue of the views' base tables, as SQLite has none: each view
 *  of the schema that it does not name yet, with the table the schema puts
 *  it over. */
bool fillViewCatalogue(QSqlDatabase &db, QString &error)
{
    const char *views[][2] = {{"ROZRACHUNEK_ZORDI_V", "ROZRACHUNEK"},
                              {"ROZLICZENIE_ZORDI_V", "ROZLICZENIE"},
                              {"ROZLICZENIE_VIEW", "ROZLICZENIE"},
                              {"ROZRACHUNEK_KESA_V", "ROZRACHUNEK_KESA"}};
    QSqlQuery q(db);
    for (auto &v : views) {
        q.prepare(QStringLiteral("insert into INFORMATION_SCHEMA_VIEW_TABLE_USAGE (view_name, table_name) select ?, ? "
                                 "where not exists (select 1 from INFORMATION_SCHEMA_VIEW_TABLE_USAGE where view_name = ?)"));
        q.addBindValue(QString::fromLatin1(v[0]));
        q.addBindValue(QString::fromLatin1(v[1]));
        q.addBindValue(QString::fromLatin1(v[0]));
        if (!q.exec()) {
            error = q.lastError().text();
            return false;
        }
    }
    return true;
}

/** A rebuild makes every view again from the schema, where the warehouse
 *  program's view reads its own table; once the settlements were merged it
 *  must go on reading the common one, as the catalogue records. */
bool keepMergedSettlements(QSqlDatabase &db, QString &error)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("select count(*) from INFORMATION_SCHEMA_VIEW_TABLE_USAGE where view_name = ? and table_name = ?"));
    q.addBindValue(Internal::kWidokKesa);
    q.addBindValue(Internal::kTabelaWspolna);
    if (!q.exec() || !q.next()) {
        error = q.lastError().text();
        return false;
    }
    const bool merged = q.value(0).toInt() > 0;
    q.finish();
    return !merged || execAll(db, Internal::widokKesaNaWspolnejTabeli(), error);
}

} // namespace

int schemaVersion() { return 6; }

// Version 2 brought the document indexes; version 3 the built-in collations,
// the length checks, exact amounts and the password pepper made with the
// database; version 4 group names unique within a company whatever their
// letters' case, the catalogue of prints and the global rights, with resource
// keys as wide as account numbers, the postal-code dictionary, the account
// turnovers (OBROTY_KONT) with the chart's zero-balance control, the index of
// the documents' record numbers, and the settlement entries seen from both of
// their items (ROZLICZENIE_VIEW adds the half of a pair that is not stored).
// Version 5: the catalogue of the views' base tables filled in files that
// came without it, the warehouse program's view kept on the common
// settlements once they were merged, and the allocation records of cost
// centres and budget classification indexed by their line and side.
// Version 5 also: settlement entries indexed by both of their items (the mirror
// of a pair is one look-up either way) and the items of a company in key
// order (the balance checks and the balance update group each item with its
// entries without sorting them).
// Version 6: cost-centre records that name their cost centre, the pairs of
// the cost circle with their counterpart accounts, and the VAT register
// entries of the documents with the VAT groups.
// Version 6 also: fiscal-year ids counted on past deleted years, so that a new
// year never takes the id of a deleted one.
// Any older file is brought to the current
// schema in one rebuild.
bool upgradeSchema(QSqlDatabase &db, int fromVersion, QString &error)
{
    if (fromVersion >= schemaVersion())
        return true;
    if (!renameGroupsOfOneName(db, error) || !rebuildTables(db, error) || !roundAmounts(db, error)
        || !fillViewCatalogue(db, error) || !keepMergedSettlements(db, error))
        return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("insert into PARAMETRY_BAZY (nazwa, wartosc) select 'sol_hasel', ? "
                             "where not exists (select 1 from PARAMETRY_BAZY where nazwa = 'sol_hasel')"));
    q.addBindValue(newPasswordPepper());
    if (!q.exec()) {
        error = q.lastError().text();
        return false;
    }
    return seedRightsCatalogues(db, error) && uzupelnijKodyPocztowe(db, error);
}

bool createSchema(QSqlDatabase &db, QString &error)
{
    return execAll(db, schemaStatements() + documentIndexes(), error) && fillViewCatalogue(db, error);
}

} // namespace server
