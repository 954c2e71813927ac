#include "procedures.h"
#include "server.h"

#include <db/transaction.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <map>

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
// What each criterion finds here (amounts compared exactly, in grosze):
// - 5: a document without lines;
// - 6: a document whose debit and credit sums differ;
// - 7: a line with an amount but no account on that side, or with neither
//   amount;
// - 8: a document whose VAT register entries and VAT postings disagree. The
//   purchase register ("Z") holds input VAT, which is debited on the input
//   VAT account (company option 195), the sales register ("S") output VAT,
//   credited on the output VAT account (option 196); the other registers'
//   entries are not compared. An account counts with
//   its analytic accounts ("221" takes "221-1"). Per document and VAT account
//   the net posting (debit less credit) must equal the input VAT less the
//   output VAT of the registers that book on it, so a posting without a
//   register entry is found as well as an entry without its posting. A
//   register entry with VAT whose account the company has not named cannot
//   be compared and is reported as such;
// - 9: a document that does not close the cost circle. Each row of
//   KONTA_KREGU_KOSZTOW pairs a cost account of team 4 (costs by type) with
//   its counterpart accounts: the one debited again (team 5, costs by
//   function) and the one credited (the settlement of costs, 490). Within one
//   document the net debit of a counterpart debited must equal the net cost
//   by type booked on the team 4 accounts paired with it, and the net credit
//   of a counterpart credited likewise. A line's account belongs to the pair
//   of its longest matching cost account;
// - 10: a posting date outside the month of the document's period;
// - 11: a document date after the month of its period;
// - 12: a VAT register entry whose VAT month is not the month of the
//   document's period (an entry without a VAT month included);
// - 13: a VAT register entry whose net amount and VAT do not add up to its
//   gross amount;
// - 14: a VAT register entry whose VAT group belongs to the other VAT law than
//   the one in force on the posting date: the groups of the law in force from
//   01-05-2004 on documents posted before that day, the earlier law's groups
//   on documents posted from that day on;
// - 15: a document without a journal, or with one that does not exist;
// - 16: a settlement of the document dated otherwise than the document;
// - 17: a VAT register entry whose VAT is not its net amount times its rate,
//   rounded to the grosz half away from zero; entries of the rate "--" (no
//   rate) or of a rate the database does not hold are not compared.
// Answers code 0.

namespace server::Internal {
namespace {

// Month and year of a day number (days since 28 December 1800).
#define MIESIAC(x) "strftime('%Y-%m', date('1800-12-28', '+' || (" x ") || ' days'))"
// The day number of 1 May 2004, when the VAT law of that year came into force.
#define DZIEN_01_05_2004 "cast(julianday('2004-05-01') - julianday('1800-12-28') as integer)"

const char *const kWstaw =
    "insert into KOMUNIKAT (id_uzytkownika, kontekst, tekst1, tekst2, tekst3, tekst4, tekst5, tekst6, tekst7) "
    "select ?, 'FK_DOK', cast(n.nr_ewid_dok as text), cast(n.data_biezaca as text), cast(n.data_okresu as text), "
    "       n.nr_dok_org, cast(n.data_dok_org as text), cast(n.id_nag_dok as text), ? "
    "from NAG_DOK n where n.id_firmy = ? and n.id_lata_obrot = ? and (? = 0 or n.data_okresu = ?) and ";

// The documents a check looks at, as the source of a join.
const char *const kZakres =
    " join NAG_DOK n on n.id_nag_dok = %1.id_nag_dok where n.id_firmy = ? and n.id_lata_obrot = ? and (? = 0 or n.data_okresu = ?)";

struct Zakres {
    qlonglong firma, rok, okres;
    db::Params params() const { return {firma, rok, okres, okres}; }
};

/** Faulty documents and what is wrong with each. */
using Bledy = std::map<qlonglong, QString>;
using Wykrywanie = std::function<db::Result(const Zakres &, Bledy &)>;

struct Kryterium {
    int argument;            // 1-based position of its flag
    const char *opis;
    const char *warunek;     // on the document n; null when `wykryj` finds the documents
    Wykrywanie wykryj = {};
};

db::Result wiersze(const char *zrodlo, const char *alias, const Zakres &z)
{
    return db::executeNative(QString::fromLatin1(zrodlo) + QString::fromLatin1(kZakres).arg(QLatin1String(alias)), z.params());
}

db::Decimal kwota(const QVariant &v) { return db::Decimal::fromVariant(v); }

/** Whether `konto` is the account `wzor` or one of its analytic accounts. */
bool naKoncie(const QString &konto, const QString &wzor)
{
    return !wzor.isEmpty() && konto.startsWith(wzor) && (konto.size() == wzor.size() || konto.at(wzor.size()) == QLatin1Char('-'));
}

/** A line of a document: both sides. */
struct Linia {
    QString kontoWn, kontoMa;
    db::Decimal wn, ma;
};

db::Result linie(const Zakres &z, std::map<qlonglong, std::vector<Linia>> &out)
{
    const db::Result r = wiersze("select p.id_nag_dok, trim(p.konto_wn), p.kwota_wn, trim(p.konto_ma), p.kwota_ma from POZ_DOK p", "p", z);
    for (const db::ResultRow &row : r.rows)
        out[row.value(0).toLongLong()].push_back({row.value(1).toString(), row.value(3).toString(), kwota(row.value(2)), kwota(row.value(4))});
    return r;
}

/** Net debit (debit less credit) of the lines on `konto` and its analytic accounts. */
db::Decimal saldoWn(const std::vector<Linia> &linie, const QString &konto)
{
    db::Decimal s;
    for (const Linia &l : linie) {
        if (naKoncie(l.kontoWn, konto))
            s += l.wn;
        if (naKoncie(l.kontoMa, konto))
            s -= l.ma;
    }
    return s;
}

db::Result vatNaKontach(const Zakres &z, Bledy &bledy)
{
    db::Result r = db::executeNative(QStringLiteral("select id_opcje, trim(nazwa_wartosci) from OPCJE_SYSTEMOWE where id_firmy = ? "
                                                    "and id_lata_obrot = ? and id_opcje in (195, 196)"),
                                     {z.firma, z.rok});
    if (!r.ok)
        return r;
    QString naliczony, nalezny;
    for (const db::ResultRow &row : r.rows)
        (row.value(0).toInt() == 195 ? naliczony : nalezny) = row.value(1).toString();

    // per document: the net debit each VAT account should show
    std::map<qlonglong, std::map<QString, db::Decimal>> oczekiwane;
    r = wiersze("select r.id_nag_dok, r.typ_rejestru, r.vat from REJESTR_VAT r", "r", z);
    if (!r.ok)
        return r;
    for (const db::ResultRow &row : r.rows) {
        const qlonglong dok = row.value(0).toLongLong();
        const QString typ = row.value(1).toString().trimmed().toUpper();
        const db::Decimal vat = kwota(row.value(2));
        if (typ != QLatin1String("Z") && typ != QLatin1String("S"))
            continue;
        const bool zakup = typ == QLatin1String("Z");
        const QString &konto = zakup ? naliczony : nalezny;
        if (konto.isEmpty()) {
            if (!vat.isZero())
                bledy.emplace(dok, zakup ? QStringLiteral("Brak konta VAT naliczonego w parametrach firmy")
                                         : QStringLiteral("Brak konta VAT należnego w parametrach firmy"));
            continue;
        }
        oczekiwane[dok][konto] += zakup ? vat : -vat;
    }
    std::map<qlonglong, std::vector<Linia>> poDokumentach;
    r = linie(z, poDokumentach);
    if (!r.ok)
        return r;
    QStringList konta;
    for (const QString &k : {naliczony, nalezny})
        if (!k.isEmpty() && !konta.contains(k))
            konta << k;
    for (const auto &[dok, ls] : poDokumentach)
        for (const QString &k : konta)
            if (saldoWn(ls, k) != oczekiwane[dok][k])
                bledy.emplace(dok, QStringLiteral("Zapisy na kontach VAT niezgodne z rejestrem VAT"));
    // entries of a document without lines
    for (const auto &[dok, konto] : oczekiwane)
        if (!poDokumentach.count(dok))
            for (const auto &[k, v] : konto)
                if (!v.isZero())
                    bledy.emplace(dok, QStringLiteral("Zapisy na kontach VAT niezgodne z rejestrem VAT"));
    return r;
}

db::Result kragKosztow(const Zakres &z, Bledy &bledy)
{
    struct Para {
        QString koszt, wn, ma;
    };
    std::vector<Para> pary;
    db::Result r = db::executeNative(QStringLiteral("select trim(nr_konta), trim(nr_konta_wn), trim(nr_konta_ma) from KONTA_KREGU_KOSZTOW "
                                                    "where id_firmy = ? and id_lata_obrot = ?"),
                                     {z.firma, z.rok});
    if (!r.ok || r.rows.empty())
        return r;
    for (const db::ResultRow &row : r.rows)
        pary.push_back({row.value(0).toString(), row.value(1).toString(), row.value(2).toString()});
    // the pair of a cost account: the longest cost account it matches
    const auto para = [&pary](const QString &konto) -> const Para * {
        const Para *best = nullptr;
        for (const Para &p : pary)
            if (naKoncie(konto, p.koszt) && (!best || p.koszt.size() > best->koszt.size()))
                best = &p;
        return best;
    };
    std::map<qlonglong, std::vector<Linia>> poDokumentach;
    r = linie(z, poDokumentach);
    if (!r.ok)
        return r;
    for (const auto &[dok, ls] : poDokumentach) {
        // what each counterpart should show: net debit (Wn) or net credit (Ma)
        std::map<QString, db::Decimal> wn, ma;
        for (const Linia &l : ls) {
            if (const Para *p = para(l.kontoWn)) {
                wn[p->wn] += l.wn;
                ma[p->ma] += l.wn;
            }
            if (const Para *p = para(l.kontoMa)) {
                wn[p->wn] -= l.ma;
                ma[p->ma] -= l.ma;
            }
        }
        for (const Para &p : pary) {
            wn.try_emplace(p.wn);
            ma.try_emplace(p.ma);
        }
        bool zamkniety = true;
        for (const auto &[konto, v] : wn)
            zamkniety = zamkniety && (konto.isEmpty() || saldoWn(ls, konto) == v);
        for (const auto &[konto, v] : ma)
            zamkniety = zamkniety && (konto.isEmpty() || -saldoWn(ls, konto) == v);
        if (!zamkniety)
            bledy.emplace(dok, QStringLiteral("Koszty zespołu 4 nie przeksięgowane na konta kręgu kosztów"));
    }
    return r;
}

/** VAT of `netto` at `stawka` percent, rounded to the grosz half away from zero. */
db::Decimal vatWgStawki(db::Decimal netto, db::Decimal stawka)
{
    const std::int64_t q = netto.units() * stawka.units();   // hundredths of a grosz times 100
    const std::int64_t grosze = (std::llabs(q) + 5000) / 10000;
    return db::Decimal::fromUnits(q < 0 ? -grosze : grosze);
}

/** The register entries of the documents (`zrodlo` reads the document id
 *  first, from REJESTR_VAT r), each tested by `blad`, which answers the
 *  description of its fault or an empty text. */
Wykrywanie wpisyRejestru(const char *zrodlo, std::function<QString(const db::ResultRow &)> blad)
{
    return [zrodlo, blad](const Zakres &z, Bledy &bledy) {
        const db::Result r = wiersze(zrodlo, "r", z);
        for (const db::ResultRow &row : r.rows)
            if (const QString opis = blad(row); !opis.isEmpty())
                bledy.emplace(row.value(0).toLongLong(), opis);
        return r;
    };
}

const std::array<Kryterium, 13> kKryteria = {{
    {5, "Brak pozycji dokumentu", "not exists (select 1 from POZ_DOK p where p.id_nag_dok = n.id_nag_dok)"},
    {6, "Dokument nie bilansuje się",
     "exists (select 1 from POZ_DOK p where p.id_nag_dok = n.id_nag_dok) and "
     "dec_cmp((select total(kwota_wn) from POZ_DOK p where p.id_nag_dok = n.id_nag_dok), "
     "        (select total(kwota_ma) from POZ_DOK p where p.id_nag_dok = n.id_nag_dok)) <> 0"},
    {7, "Brak kwoty lub konta w pozycji dokumentu",
     "exists (select 1 from POZ_DOK p where p.id_nag_dok = n.id_nag_dok and "
     "((dec_cmp(p.kwota_wn, 0) <> 0 and p.konto_wn = '') or (dec_cmp(p.kwota_ma, 0) <> 0 and p.konto_ma = '') "
     " or (dec_cmp(p.kwota_wn, 0) = 0 and dec_cmp(p.kwota_ma, 0) = 0)))"},
    {8, nullptr, nullptr, vatNaKontach},
    {9, nullptr, nullptr, kragKosztow},
    {10, "Data księgowania spoza okresu obrotowego",
     "n.data_biezaca > 0 and " MIESIAC("n.data_biezaca") " <> " MIESIAC("n.data_okresu")},
    {11, "Data dokumentu późniejsza niż okres obrotowy",
     "n.data_dok_org > 0 and " MIESIAC("n.data_dok_org") " > " MIESIAC("n.data_okresu")},
    {12, "Okres VAT niezgodny z okresem obrotowym",
     "exists (select 1 from REJESTR_VAT r where r.id_nag_dok = n.id_nag_dok and "
     "(r.data_okresu_vat <= 0 or " MIESIAC("r.data_okresu_vat") " <> " MIESIAC("n.data_okresu") "))"},
    {13, nullptr, nullptr,
     wpisyRejestru("select r.id_nag_dok, r.netto, r.vat, r.brutto from REJESTR_VAT r", [](const db::ResultRow &w) {
         return kwota(w.value(1)) + kwota(w.value(2)) != kwota(w.value(3))
                    ? QStringLiteral("Kwota netto + VAT różna od kwoty brutto w rejestrze VAT")
                    : QString();
     })},
    {14, "Grupa VAT niezgodna z datą księgowania (01-05-2004)",
     "exists (select 1 from REJESTR_VAT r join VAT_GRUPY g on g.id_grupy_vat = r.id_grupy_vat "
     "where r.id_nag_dok = n.id_nag_dok and (case when g.od_01_05_2004 = 1 then 1 else 0 end) <> "
     "(case when n.data_biezaca >= " DZIEN_01_05_2004 " then 1 else 0 end))"},
    {15, "Brak dziennika księgowań",
     "not exists (select 1 from PACZKA k where k.id_paczka = n.id_paczka)"},
    {16, "Data dokumentu niezgodna z datą rozrachunku",
     "exists (select 1 from ROZRACHUNEK r where r.id_nag_dok = n.id_nag_dok and r.data_dok_org <> n.data_dok_org)"},
    {17, nullptr, nullptr,
     wpisyRejestru("select r.id_nag_dok, r.netto, r.vat, s.wartosc from REJESTR_VAT r "
                   "join VAT_STAWKI s on s.id_stawki = r.id_stawki and trim(s.nazwa) <> '--'",
                   [](const db::ResultRow &w) {
                       return vatWgStawki(kwota(w.value(1)), kwota(w.value(3))) != kwota(w.value(2))
                                  ? QStringLiteral("Kwota VAT niezgodna ze stawką VAT w rejestrze VAT")
                                  : QString();
                   })},
}};

#undef MIESIAC
#undef DZIEN_01_05_2004

} // namespace

db::Result FK_DOKUMENTY_SPR(const db::Params &args)
{
    const qlonglong user = longArg(args, 0), company = longArg(args, 1), year = longArg(args, 2), period = longArg(args, 3);
    const Zakres zakres{company, year, period};
    return wTransakcji([&]() -> db::Result {
        db::Result r = db::executeNative(QStringLiteral("delete from KOMUNIKAT where id_uzytkownika = ? and kontekst = 'FK_DOK'"), {user});
        for (const Kryterium &k : kKryteria) {
            if (!r.ok)
                return r;
            if (longArg(args, k.argument - 1) != 1)
                continue;
            if (k.warunek) {
                r = db::executeNative(QString::fromLatin1(kWstaw) + QString::fromLatin1(k.warunek),
                                      {user, QString::fromUtf8(k.opis), company, year, period, period});
                continue;
            }
            Bledy bledy;
            r = k.wykryj(zakres, bledy);
            for (auto it = bledy.begin(); r.ok && it != bledy.end(); ++it)
                r = db::executeNative(QString::fromLatin1(kWstaw) + QStringLiteral("n.id_nag_dok = ?"),
                                      {user, it->second, company, year, period, period, it->first});
        }
        return r;
    });
}

} // namespace server::Internal
