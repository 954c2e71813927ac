#pragma once

#include <db/statement.h>
#include <db/transaction.h>

#include <QString>

#include <vector>

// The stand-in procedures, one function each, and the helpers they share.
// Every procedure is registered from the one list in procedure_list.cpp.

namespace server::Internal {

/** One line of the list: the name a CALL statement gives and its function. */
struct ProcedureEntry {
    const char *name;
    db::Result (*run)(const db::Params &args);
};
/** Every procedure of the stand-in server, in the order they are registered. */
const std::vector<ProcedureEntry> &procedureList();

// log-in, log-out, rights and dead locks
db::Result Zaloguj_uzytkownika(const db::Params &args);
db::Result Wyloguj_uzytkownika(const db::Params &args);
db::Result USTAL_PRAWO_DOSTEPU_FUNKCJA(const db::Params &args);
db::Result USUN_BLOKADY(const db::Params &args);

// companies and fiscal years: names, record locks, the preparation of a new
// company and the generation of a new year's data
db::Result SPR_UNIKALNOSC(const db::Params &args);
db::Result QBV_KartotekaSemaforUstaw(const db::Params &args);
db::Result QBV_KartotekaSemaforPoloz(const db::Params &args);
db::Result QBV_KartotekaZapisSkasuj(const db::Params &args);
db::Result NOWA_FIRMA(const db::Params &args);
db::Result KOPIUJ_TYPY_DOKUMENTOW(const db::Params &args);
db::Result NOWY_ROK(const db::Params &args);
db::Result USUN_ROK(const db::Params &args);
db::Result TG_DEL_LOG(const db::Params &args);
db::Result OBSLUGA_KONFIG_BROW(const db::Params &args);
// whether the shared database holds a KV-Kesa data source of the company
db::Result QK_SPR_ZRD_START(const db::Params &args);

// the accounts of the company parameters' values and sets
db::Result SZUKAJ_KONTA(const db::Params &args);
db::Result SZUKAJ_KONTA_OPCJA(const db::Params &args);
db::Result USTAL_NAZWE_KONTA(const db::Params &args);
// the closings of a fiscal year: periods, the opening balance and the year
db::Result SPR_ZAMKNIECIE_OKRESU(const db::Params &args);
db::Result SPR_ZAMKNIECIE_ROKU(const db::Params &args);
// the data checks of the ledger: turnovers against the documents and their
// rebuild, the document check, renumbering and the gaps in the numbering
db::Result FK_OBROTY_I_SALDA(const db::Params &args);
db::Result ODTWORZ_OBROTY_Z_DOKUMENTOW(const db::Params &args);
db::Result UZUPELNIJ_OBROTY_Z_DOKUMENTOW(const db::Params &args);
db::Result TG_ODTWORZ_OBROTY(const db::Params &args);
db::Result FK_DOKUMENTY_SPR(const db::Params &args);
db::Result PRZENUMERUJ_DOKUMENTY(const db::Params &args);
db::Result TG_POMINIETE_NR_EWIDENCYJNE(const db::Params &args);
db::Result Popraw_Dokument(const db::Params &args);
// settlements: the checks against the documents and the opening balance, the
// repair of marked positions and the recomputation of balances
db::Result FK_ROZRACHUNKI_SPR(const db::Params &args);
db::Result FK_ROZRACHUNKI_SPR_BO(const db::Params &args);
db::Result FK_ROZRACHUNKI_NPR(const db::Params &args);
db::Result FK_ROZRACHUNKI_AS(const db::Params &args);
// cost centres and budget classification: the allocation records that stand twice
db::Result FK_MPK_NPR(const db::Params &args);
db::Result FK_BT_NPR(const db::Params &args);
db::Result TG_UPGR_AKTUALIZUJ_ROZRACHUNKI(const db::Params &args);
// the integration with the warehouse program's settlements: the items that
// agree with ours, and the merge of both programs' settlements
db::Result TG_SERWIS_QX2(const db::Params &args);
db::Result TG_SERWIS_QX3(const db::Params &args);
// groups: the default grants of a new group
db::Result DODAJ_UGRUPY_FK_MENU(const db::Params &args);
// the catalogue of prints a group of users can be granted
db::Result pr_fk_PobierzListeWydrukow(const db::Params &args);
// the accounts of the company parameters' values and sets
db::Result SZUKAJ_KONTA(const db::Params &args);
db::Result SZUKAJ_KONTA_OPCJA(const db::Params &args);
db::Result USTAL_NAZWE_KONTA(const db::Params &args);
// the closings of a fiscal year: periods, the opening balance and the year
db::Result SPR_ZAMKNIECIE_OKRESU(const db::Params &args);
db::Result SPR_ZAMKNIECIE_ROKU(const db::Params &args);
// the data checks of the ledger: turnovers against the documents and their
// rebuild, the document check, renumbering and the gaps in the numbering
db::Result FK_OBROTY_I_SALDA(const db::Params &args);
db::Result ODTWORZ_OBROTY_Z_DOKUMENTOW(const db::Params &args);
db::Result UZUPELNIJ_OBROTY_Z_DOKUMENTOW(const db::Params &args);
db::Result TG_ODTWORZ_OBROTY(const db::Params &args);
db::Result FK_DOKUMENTY_SPR(const db::Params &args);
db::Result PRZENUMERUJ_DOKUMENTY(const db::Params &args);
db::Result TG_POMINIETE_NR_EWIDENCYJNE(const db::Params &args);
db::Result Popraw_Dokument(const db::Params &args);

/** This program instance as the server knows its clients: host name and process id. */
QString hostName();
long hostProcess();
/** Whether the instance (host, process) may still be running. Another host's
 *  instance cannot be checked from here and counts as running. */
bool instanceMayRun(const QString &host, long process);

/** A procedure that writes in one transaction: the steps' failure as it is
 *  (nothing of them stays) or the refusal of the begin or the commit, else
 *  code 0. */
db::Result wTransakcji(const std::function<db::Result()> &steps);

/** The argument as text / number; missing arguments are empty / 0. */
QString textArg(const db::Params &args, int i);
long longArg(const db::Params &args, int i);

} // namespace server::Internal
