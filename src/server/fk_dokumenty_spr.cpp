#include "procedures.h"
#include "server.h"

#include <db/transaction.h>

#include <array>

// FK_DOKUMENTY_SPR(user number, company, year, period code (0 = the whole
// year), then thirteen flags 0/1 in this order: 5 lines missing, 6 balance,
// 7 amount or account missing, 8 postings against the VAT register, 9 cost
// circle, 10 posting date against the period, 11 document date against the
// period, 12 VAT period against the period, 13 net + VAT = gross, 14 VAT
// group against the posting date, 15 journal missing, 16 document date
// against the settlement's date, 17 net * rate = VAT): one KOMUNIKAT row per
// faulty document and criterion under "FK_DOK" and the user: tekst1 the
// record number, tekst2 the posting date, tekst3 the period code, tekst4 the
// document number, tekst5 the document date (day numbers as decimal text),
// tekst6 the document id, tekst7 what is wrong. The user's earlier rows of
// the context go first.
//
// What each criterion finds here:
// - 5: a document without lines;
// - 6: a document whose debit and credit sums differ (exactly);
// - 7: a line with an amount but no account on that side, or with neither
//   amount;
// - 10: a posting date outside the month of the document's period;
// - 11: a document date after the month of its period;
// - 15: a document without a journal, or with one that does not exist;
// - 16: a settlement of the document dated otherwise than the document.
// This database keeps neither VAT registers nor the pairing of cost
// accounts: criteria 8, 9, 12, 13, 14 and 17 are accepted and find nothing. Answers code 0.

namespace server::Internal {
namespace {

// Month and year of a day number (days since 28 December 1800).
#define MIESIAC(x) "strftime('%Y-%m', date('1800-12-28', '+' || (" x ") || ' days'))"

const char *const kWstaw =
    "insert into KOMUNIKAT (id_uzytkownika, kontekst, tekst1, tekst2, tekst3, tekst4, tekst5, tekst6, tekst7) "
    "select ?, 'FK_DOK', cast(n.nr_ewid_dok as text), cast(n.data_biezaca as text), cast(n.data_okresu as text), "
    "       n.nr_dok_org, cast(n.data_dok_org as text), cast(n.id_nag_dok as text), ? "
    "from NAG_DOK n where n.id_firmy = ? and n.id_lata_obrot = ? and (? = 0 or n.data_okresu = ?) and ";

struct Kryterium {
    int argument;          // 1-based position of its flag
    const char *opis;
    const char *warunek;   // on the document n
};

const std::array<Kryterium, 7> kKryteria = {{
    {5, "Brak pozycji dokumentu", "not exists (select 1 from POZ_DOK p where p.id_nag_dok = n.id_nag_dok)"},
    {6, "Dokument nie bilansuje się",
     "exists (select 1 from POZ_DOK p where p.id_nag_dok = n.id_nag_dok) and "
     "dec_cmp((select total(kwota_wn) from POZ_DOK p where p.id_nag_dok = n.id_nag_dok), "
     "        (select total(kwota_ma) from POZ_DOK p where p.id_nag_dok = n.id_nag_dok)) <> 0"},
    {7, "Brak kwoty lub konta w pozycji dokumentu",
     "exists (select 1 from POZ_DOK p where p.id_nag_dok = n.id_nag_dok and "
     "((dec_cmp(p.kwota_wn, 0) <> 0 and p.konto_wn = '') or (dec_cmp(p.kwota_ma, 0) <> 0 and p.konto_ma = '') "
     " or (dec_cmp(p.kwota_wn, 0) = 0 and dec_cmp(p.kwota_ma, 0) = 0)))"},
    {10, "Data księgowania spoza okresu obrotowego",
     "n.data_biezaca > 0 and " MIESIAC("n.data_biezaca") " <> " MIESIAC("n.data_okresu")},
    {11, "Data dokumentu późniejsza niż okres obrotowy",
     "n.data_dok_org > 0 and " MIESIAC("n.data_dok_org") " > " MIESIAC("n.data_okresu")},
    {15, "Brak dziennika księgowań",
     "not exists (select 1 from PACZKA k where k.id_paczka = n.id_paczka)"},
    {16, "Data dokumentu niezgodna z datą rozrachunku",
     "exists (select 1 from ROZRACHUNEK r where r.id_nag_dok = n.id_nag_dok and r.data_dok_org <> n.data_dok_org)"},
}};

#undef MIESIAC

} // namespace

db::Result FK_DOKUMENTY_SPR(const db::Params &args)
{
    const qlonglong user = longArg(args, 0), company = longArg(args, 1), year = longArg(args, 2), period = longArg(args, 3);
    db::Transaction tx;
    db::Result r = db::executeNative(QStringLiteral("delete from KOMUNIKAT where id_uzytkownika = ? and kontekst = 'FK_DOK'"), {user});
    for (const Kryterium &k : kKryteria) {
        if (!r.ok)
            return r;
        if (longArg(args, k.argument - 1) != 1)
            continue;
        r = db::executeNative(QString::fromLatin1(kWstaw) + QString::fromLatin1(k.warunek),
                              {user, QString::fromUtf8(k.opis), company, year, period, period});
    }
    return commitOrFail(tx, r);
}

} // namespace server::Internal
