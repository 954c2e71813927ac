#include "rozrachunki_kontrole.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include <db/connection.h>
#include <db/transaction.h>

#include "runtime/message.h"

#include <algorithm>

namespace checks::rozrachunki {
namespace {

const QString kOstrzezenieBezSpacji = QStringLiteral("KV-Zordi:Ostrzeżenie");

void ostrzez(const QString &caption, const QString &text)
{
    rt::Message(text, caption, rt::Icon::Exclamation, rt::Buttons::Ok);
}

qlonglong firma() { return qlonglong(DANE_ID_FIRMY.get()); }
qlonglong rok() { return qlonglong(DANE_LATA_OBROTOWE.get()); }
qlonglong uzytkownik() { return qlonglong(DANE_ID_UZYTKOWNIKA_NR.get()); }

// --- amounts compared in whole grosze -------------------------------------------
//
// An amount times 100, rounded to a whole number, is exact on both databases
// (SQLite keeps non-whole decimals as binary fractions): sums and differences
// of such values never drift, so a balance that is right compares equal.

QString grosze(const QString &expr) { return QStringLiteral("round((%1) * 100, 0)").arg(expr); }

// The balance checks read each item f once with its rows v of
// ROZLICZENIE_VIEW (a left join, grouped by the item) and test the sums in
// HAVING: other side minus same side, and all rows, a missing sum as 0.
QString innaMinusTa(const char *column)
{
    return QStringLiteral("isnull(sum(%1), 0)")
        .arg(grosze(QStringLiteral("case when v.strona <> f.strona then v.%1 when v.strona = f.strona then -v.%1 end")
                        .arg(QLatin1String(column))));
}
QString wszystkie(const char *column) { return QStringLiteral("isnull(sum(%1), 0)").arg(grosze(QStringLiteral("v.%1").arg(QLatin1String(column)))); }

/** select ... from the items f with their entries v, where ..., grouped by the
 *  item, having .... */
QString saldaZapytanie(bool konwersja, const QString &warunek, const QString &having, const QString &nolock = {})
{
    const QString kolumny = konwersja ? QStringLiteral("f.symbol, f.nr_dok_org, f.data_dok_org, f.nr_konta, f.strona, f.kwota, "
                                                       "f.pozostalo, f.sym_waluty, f.kwota_w, f.pozostalo_w")
                                      : QStringLiteral("f.symbol, f.nr_dok, f.data_dok, f.nr_konta, f.strona, f.kwota, "
                                                       "f.pozostalo, f.sym_waluty, f.kwota_w, f.pozostalo_w");
    return QStringLiteral("select %1 from %2 f left join ROZLICZENIE_VIEW v%3 on v.id_rozrachunku = f.id_rozrachunku "
                          "where %4 group by f.id_rozrachunku, f.czy_korekta, %1 having %5")
        .arg(kolumny, konwersja ? QStringLiteral("ROZRACHUNEK") : QStringLiteral("ROZRACHUNEK_ZORDI_V"), nolock, warunek, having);
}

// Check 15: the stored balance against the entries, not corrections / corrections.
// The conversion's balance check asks the same of every item of a company,
// linked or not, with empty amounts in the currency counting as 0.
QStringList zapytaniaSald(bool konwersja)
{
    const QString warunek = konwersja ? QStringLiteral("f.id_firmy = ? and ")
                                      : QStringLiteral("f.id_firmy = ? and isnull(f.id_poz_dok_f, 0) > 0 and ");
    auto kolumna = [konwersja](const char *c) {
        const QString n = QStringLiteral("f.%1").arg(QLatin1String(c));
        return konwersja && QByteArray(c).endsWith("_w") ? QStringLiteral("isnull(%1, 0)").arg(n) : n;
    };
    auto rozne = [&](const char *stored, const char *amount, const QString &settled) {
        return QStringLiteral("%1 <> %2 - %3").arg(grosze(kolumna(stored)), grosze(kolumna(amount)), settled);
    };
    return {
        saldaZapytanie(konwersja, warunek + QStringLiteral("f.czy_korekta <> 1"),
                       QStringLiteral("%1 or %2").arg(rozne("pozostalo", "kwota", innaMinusTa("kwota")),
                                                      rozne("pozostalo_w", "kwota_w", innaMinusTa("kwota_w")))),
        saldaZapytanie(konwersja, warunek + QStringLiteral("f.czy_korekta = 1"),
                       QStringLiteral("%1 or %2").arg(rozne("pozostalo", "kwota", wszystkie("kwota")),
                                                      rozne("pozostalo_w", "kwota_w", wszystkie("kwota_w")))),
    };
}

// Check 16: the computed balance has the opposite sign to the amount.
QStringList zapytaniaSum()
{
    auto saldo = [&](const char *column) {
        const QString x = grosze(QStringLiteral("f.%1").arg(QLatin1String(column)));
        return QStringLiteral("(case when isnull(f.czy_korekta, 0) = 0 then %1 - %2 when f.czy_korekta = 1 then %1 - %3 end)")
            .arg(x, innaMinusTa(column), wszystkie(column));
    };
    auto znak = [](const QString &e) { return QStringLiteral("(case when %1 > 0 then 1 when %1 < 0 then -1 else 0 end)").arg(e); };
    auto zapytanie = [&](const char *column, const char *waluta) {
        const QString b = saldo(column);
        return saldaZapytanie(false, QStringLiteral("f.id_firmy = ? and %1").arg(QLatin1String(waluta)),
                              QStringLiteral("%1 <> 0 and %2 <> %3").arg(b, znak(b), znak(QStringLiteral("f.%1").arg(QLatin1String(column)))),
                              QStringLiteral(" with (NOLOCK)"));
    };
    return {zapytanie("kwota", "f.sym_waluty = 'PLN'"), zapytanie("kwota_w", "f.sym_waluty <> 'PLN'")};
}

// Check 13: the counts of an item's entries by the kind of their paired item,
// in one grouped pass over the entries of the company's year.
const char *kZapytanieRk =
    "select n.nr_ewid_dok, n.data_biezaca, n.nr_dok_org, n.data_dok_org, r.symbol, r.kwota, r.kwota_w, r.sym_waluty, "
    "r.id_rozrachunku, e.id_rozrachunku_zwiazek "
    "from ROZRACHUNEK_ZORDI_V r join NAG_DOK n on n.id_nag_dok = r.id_nag_dok "
    "join (select e1.id_rozrachunku, sum(case when z1.czy_rk = 1 then 1 else 0 end) rk, "
    "      sum(case when z1.czy_rk = 0 then 1 else 0 end) pierwotne "
    "      from ROZLICZENIE_ZORDI_V e1 join ROZRACHUNEK_ZORDI_V z1 on z1.id_rozrachunku = e1.id_rozrachunku_zwiazek "
    "      join ROZRACHUNEK_ZORDI_V r1 on r1.id_rozrachunku = e1.id_rozrachunku "
    "      where r1.id_firmy = ? and r1.id_lata_obrot = ? group by e1.id_rozrachunku) k "
    "  on k.id_rozrachunku = r.id_rozrachunku and k.rk <> k.pierwotne "
    "join ROZLICZENIE_ZORDI_V e on e.id_rozrachunku = r.id_rozrachunku "
    "join ROZRACHUNEK_ZORDI_V z on z.id_rozrachunku = e.id_rozrachunku_zwiazek "
    "where z.czy_rk = 1";

const char *kZapytanieLustrzane =
    "select z.nr_ewid_dok, z.data_biezaca, z.nr_dok_org, z.data_dok_org, x.symbol, p.kwota, p.kwota_w, x.sym_waluty, "
    "p.id_rozrachunku, p.id_rozrachunku_zwiazek "
    "from ROZLICZENIE p join ROZRACHUNEK x on x.id_rozrachunku = p.id_rozrachunku join NAG_DOK z on z.id_nag_dok = x.id_nag_dok "
    "where x.id_firmy = ? and x.id_lata_obrot = ? and not exists (select 1 from ROZLICZENIE p2 "
    "where p2.id_rozrachunku_zwiazek = p.id_rozrachunku and p2.id_rozrachunku = p.id_rozrachunku_zwiazek)";

// --- the final steps of the conversion ------------------------------------------------------
//
// The recomputation of every item: on a server with stored procedures the
// program's procedure is created, called once and dropped; on the embedded
// database the stand-in server runs the same statements under its name, and
// nothing is created.

const char *kUsunProcedure =
    "if exists (select * from dbo.sysobjects where id = object_id(N'TG_UPGR_AKTUALIZUJ_ROZRACHUNKI') and "
    "OBJECTPROPERTY(id, N'IsProcedure') = 1) drop procedure TG_UPGR_AKTUALIZUJ_ROZRACHUNKI";

QString procedura()
{
    auto suma = [](const QString &e) {
        return QStringLiteral("isnull((select sum(%1) from ROZLICZENIE z where z.id_rozrachunku = ROZRACHUNEK.id_rozrachunku), 0)").arg(e);
    };
    auto strona = [&](const char *s) {
        const QString side = QLatin1String(s);
        return QStringLiteral("update ROZRACHUNEK set rozliczono = %1, rozliczono_w = %2 where strona = '%3'\n")
            .arg(suma(QStringLiteral("case when z.strona <> '%1' then z.kwota else -z.kwota end").arg(side)),
                 suma(QStringLiteral("case when z.strona <> '%1' then z.kwota_w else -z.kwota_w end").arg(side)), side);
    };
    auto znak = [&](const char *c) {
        return QStringLiteral("case when %1 < 0 then -abs(%2) else abs(%2) end")
            .arg(QLatin1String(c), suma(QStringLiteral("z.%1").arg(QLatin1String(c))));
    };
    const QString late = QStringLiteral("exists (select 1 from ROZLICZENIE z where z.id_rozrachunku = ROZRACHUNEK.id_rozrachunku "
                                        "and z.data_rozliczenia > ROZRACHUNEK.termin_platnosci)");
    QString t = QStringLiteral("create procedure TG_UPGR_AKTUALIZUJ_ROZRACHUNKI as\nbegin\n");
    t += strona("WN") + strona("MA");
    t += QStringLiteral("update ROZRACHUNEK set rozliczono = %1, rozliczono_w = %2 where czy_rk = 1\n")
             .arg(suma(QStringLiteral("z.kwota")), suma(QStringLiteral("z.kwota_w")));
    t += QStringLiteral("update ROZRACHUNEK set rozliczono = %1, rozliczono_w = 0 where czy_korekta = 1 and kwota <> 0\n").arg(znak("kwota"));
    t += QStringLiteral("update ROZRACHUNEK set rozliczono_w = %1 where czy_korekta = 1 and kwota_w <> 0\n").arg(znak("kwota_w"));
    t += QStringLiteral("update ROZRACHUNEK set pozostalo = kwota - isnull(rozliczono, 0), pozostalo_w = kwota_w - isnull(rozliczono_w, 0), "
                        "data_systemowa_p = convert(int, getdate()) + 36163\n");
    // the settlement state: the home currency by its amounts, the others by theirs
    const char *const stany[][3] = {{"sym_waluty = 'PLN'", "rozliczono", "kwota"}, {"sym_waluty <> 'PLN'", "rozliczono_w", "kwota_w"}};
    for (const auto &[w, r, k] : stany) {
        const QString a = QLatin1String(w), b = QLatin1String(r), c = QLatin1String(k);
        t += QStringLiteral("update ROZRACHUNEK set czy_rozliczony = 0 where %1 and %2 = 0\n").arg(a, b);
        t += QStringLiteral("update ROZRACHUNEK set czy_rozliczony = 1 where %1 and %2 <> 0 and %2 <> %3\n").arg(a, b, c);
        t += QStringLiteral("update ROZRACHUNEK set czy_rozliczony = 2 where %1 and %2 <> 0 and %2 = %3\n").arg(a, b, c);
    }
    t += QStringLiteral("update ROZRACHUNEK set czy_przeterminowany = 2 where rodzaj <> 'P' and not %1\n").arg(late);
    t += QStringLiteral("update ROZRACHUNEK set czy_przeterminowany = 1 where rodzaj <> 'P' and %1\n").arg(late);
    t += QStringLiteral("update ROZRACHUNEK set czy_przeterminowany = 0 where rodzaj = 'P' or (czy_rozliczony = 2 and not %1)\n").arg(late);
    return t + QStringLiteral("end");
}

std::vector<std::pair<QString, db::Params>> przeliczenieWszystkich()
{
    const db::Connection *c = db::Connection::current();
    if (!c || !c->dialect().hasStoredProcedures())
        return {{QStringLiteral("CALL TG_UPGR_AKTUALIZUJ_ROZRACHUNKI"), {}}};
    return {{QLatin1String(kUsunProcedure), {}},
            {procedura(), {}},
            {QStringLiteral("CALL TG_UPGR_AKTUALIZUJ_ROZRACHUNKI"), {}},
            {QLatin1String(kUsunProcedure), {}}};
}

// after the recomputation, in this order
const char *const kKrokiKoncowe[] = {
    "delete from ROZLICZENIE where id_rozrachunku_zwiazek<id_rozrachunku",
    "update ROZRACHUNEK set czy_korekta=1 from ROZRACHUNEK r where r.id_nag_dok in (select n.id_nag_dok from NAG_DOK n where n.czy_rk=3)",
    "update NAG_DOK set czy_korekta=1 where czy_rk=3",
    "update ROZLICZENIE set kwota = -kwota, kwota_w = -isnull(kwota_w, 0) where kwota > 0 and id_rozrachunku in "
    "(select n.id_rozrachunku from ROZRACHUNEK n where n.czy_korekta = 1 and n.kwota < 0)",
    "update ROZLICZENIE set kwota = -kwota, kwota_w = -isnull(kwota_w, 0) where kwota > 0 and id_rozrachunku_zwiazek in "
    "(select n.id_rozrachunku from ROZRACHUNEK n where n.czy_korekta = 1 and n.kwota < 0)",
};

const char *kZapytanieNiepowiazane =
    "select p.nr_dok_org, p.data_dok_org, p.kwota, p.kwota_w, p.id_rozliczenia, p.id_rozrachunku, p.id_rozrachunku_zwiazek "
    "from ROZLICZENIE_ZORDI_V p where (not exists (select 1 from ROZRACHUNEK_ZORDI_V n where n.id_rozrachunku = p.id_rozrachunku) "
    "OR not exists (select 1 from ROZRACHUNEK_ZORDI_V nn where nn.id_rozrachunku = p.id_rozrachunku_zwiazek))";

QString kol(int n) { return VAX_FK.col(std::size_t(n)); }
QString kwota(int n) { return kwotaN14(VAX_FK.num(std::size_t(n))); }
QString data(int n) { return dataD6(dzienZTekstu(kol(n))); }
QString identyfikator(int n) { return numerN14(long(VAX_FK.num(std::size_t(n)).toLongLong())); }

BledneZapisy wierszRk()
{
    BledneZapisy z;
    z.POLE1 = kol(1); z.POLE2 = data(2); z.POLE3 = kol(3); z.POLE4 = data(4); z.POLE5 = kol(5);
    z.POLE6 = kwota(6); z.POLE7 = kwota(7); z.POLE8 = kol(8); z.POLE9 = identyfikator(9); z.POLE10 = identyfikator(10);
    return z;
}

BledneZapisy wierszNiepowiazany()
{
    BledneZapisy z;
    z.POLE1 = kol(1); z.POLE2 = data(2); z.POLE3 = kwota(3); z.POLE4 = kwota(4);
    z.POLE5 = kol(5); z.POLE6 = kol(6); z.POLE7 = kol(7);
    return z;
}

BledneZapisy wierszSalda()
{
    BledneZapisy z;
    z.POLE1 = kol(1); z.POLE2 = kol(2); z.POLE3 = data(3); z.POLE4 = kol(4);
    z.POLE5 = kol(5).trimmed().toUpper() == QLatin1String("WN") ? QStringLiteral("Dt") : QStringLiteral("Ct");
    z.POLE6 = kwota(6); z.POLE7 = kwota(7); z.POLE8 = kol(8); z.POLE9 = kwota(9); z.POLE10 = kwota(10);
    return z;
}

struct Zapytanie {
    QString tekst;
    db::Params parametry;
    QString podpisOstrzezenia;
};

/** Reads each query into the list with its own block counter; a list in
 *  symbol order takes every row at its place. */
long czytaj(ListyBledow &listy, const std::vector<Zapytanie> &zapytania, int interwal, BledneZapisy (*wiersz)(),
            bool wgSymbolu)
{
    auto &lista = listy.BLEDNE_ZAPISY;
    lista.clear();
    for (const Zapytanie &z : zapytania) {
        EXECVAX(z.tekst, z.parametry);
        if (ERRORCODE() != 0)
            ostrzez(z.podpisOstrzezenia, FILEERROR());
        PytanieOBlok pytanie(interwal);
        while (NEXT(VAX_FK)) {
            BledneZapisy r = wiersz();
            r.przytnij();
            if (wgSymbolu) {
                auto at = std::upper_bound(lista.begin(), lista.end(), r, [](const BledneZapisy &a, const BledneZapisy &b) {
                    return a.POLE1 < b.POLE1;
                });
                lista.insert(at, std::move(r));
            } else {
                lista.push_back(std::move(r));
            }
            if (interwal && !pytanie.poWierszu())
                break;
        }
    }
    return long(lista.size());
}

/** Statements of one repair, in one transaction: the first failure rolls
 *  everything back and comes back with the server's text. */
Wynik wTransakcji(const std::vector<std::pair<QString, db::Params>> &instrukcje)
{
    db::Transaction t;
    for (const auto &[tekst, parametry] : instrukcje) {
        EXECSQL(tekst, parametry);
        if (ERRORCODE() != 0)
            return {Wynik::Nieudana, FILEERROR()};
    }
    if (!t.commit())
        return {Wynik::Nieudana, t.error()};
    return {};
}

QString lustrzane(bool ujemneKorekty)
{
    const QString znak = ujemneKorekty ? QStringLiteral("-") : QString();
    return QStringLiteral(
               "insert into ROZLICZENIE_ZORDI_V (id_rozrachunku, id_rozrachunku_zwiazek, id_nag_dok, id_poz_dok, kwota, kwota_w, "
               "sym_waluty, strona, id_uzyt, data_rozliczenia, czy_przeterminowany, nr_dok_org, data_dok_org, czy_korekta, nr_poz_dok) "
               "select p.id_rozrachunku_zwiazek, p.id_rozrachunku, n.id_nag_dok, pd.id_poz_dok, %1p.kwota, %1p.kwota_w, "
               "p.sym_waluty, r.strona, p.id_uzyt, p.data_rozliczenia, p.czy_przeterminowany, n.nr_dok_org, n.data_dok_org, "
               "p.czy_korekta, p.nr_poz_dok "
               "from ROZLICZENIE_ZORDI_V p join ROZRACHUNEK_ZORDI_V r on r.id_rozrachunku = p.id_rozrachunku "
               "join POZ_DOK pd on pd.id_poz_dok = r.id_poz_dok join NAG_DOK n on n.id_nag_dok = pd.id_nag_dok "
               "where r.id_firmy = ? and r.id_lata_obrot = ? and %2 "
               "and not exists (select 1 from ROZLICZENIE_ZORDI_V m where m.id_rozrachunku = p.id_rozrachunku_zwiazek "
               "and m.id_rozrachunku_zwiazek = p.id_rozrachunku)")
        .arg(znak, ujemneKorekty ? QStringLiteral("isnull(r.czy_korekta, 0) = 1 and r.kwota < 0")
                                 : QStringLiteral("(isnull(r.czy_korekta, 0) <> 1 or r.kwota > 0)"));
}

/** The user's findings of the check into BLEDNE_DOKUMENTY, every row marked;
 *  with an interval, the block question. The server's text when the reading failed. */
QString czytajPozycje(ListyBledow &listy, bool bo, int interwal)
{
    auto &lista = listy.BLEDNE_DOKUMENTY;
    lista.clear();
    PytanieOBlok pytanie(interwal);
    QString blad;
    const bool ok = czytajKomunikaty(long(uzytkownik()), bo ? QStringLiteral("FK_ROZRACH_BO") : QStringLiteral("FK ROZRACHUNKI"),
                                     [&](const Komunikat &k) {
                                         BledneDokumenty d;
                                         d.ID = long(db::Decimal::fromString(k.TEKST[0].trimmed()).toLongLong());
                                         const auto [waluta, strona] = rozdziel(k.TEKST[4], 3, 2);
                                         if (bo) {
                                             d.TEKST1 = k.TEKST[1].trimmed();
                                             d.TEKST2 = 0;
                                         } else {
                                             const auto [numer, pozycja] = rozdziel(k.TEKST[1], 30, 10);
                                             d.TEKST1 = numer;
                                             d.TEKST2 = pozycja.toLong();
                                         }
                                         d.TEKST3 = strona;
                                         d.TEKST4 = db::Decimal::fromString(k.TEKST[2].trimmed());
                                         d.TEKST5 = db::Decimal::fromString(k.TEKST[3].trimmed());
                                         d.TEKST6 = waluta;
                                         if (interwal) {
                                             // the conversion's list shows no accounts
                                             d.TEKST7 = k.TEKST[5].trimmed();
                                             d.TEKST8 = k.TEKST[6].trimmed();
                                         }
                                         d.IKON1 = kZaznaczony;
                                         d.przytnij();
                                         lista.push_back(std::move(d));
                                         return interwal == 0 || pytanie.poWierszu();
                                     },
                                     blad);
    return ok ? QString() : blad;
}

Wynik naprawPozycje(ListyBledow &listy, qlonglong firma, qlonglong rok, bool &naprawione, const QString &podpis)
{
    naprawione = false;
    db::Transaction t;
    // marks of an earlier repair that stay would be repaired again
    EXECSQL(QStringLiteral("delete from KOMUNIKAT where id_uzytkownika = ? and kontekst = ?"), {uzytkownik(), kKontekstNpr});
    if (ERRORCODE() != 0)
        return {Wynik::ZnacznikiNieUsuniete, FILEERROR()};
    if (!listy.wyslijZnaczniki(podpis))
        return {Wynik::NicNieZaznaczono, {}};
    EXECSQL(QStringLiteral("CALL FK_ROZRACHUNKI_NPR(?, ?, ?)"), {firma, rok, uzytkownik()});
    if (ERRORCODE() != 0)
        return {Wynik::Nieudana, FILEERROR()};
    // the answer of this call: 1 when some item stayed as it was
    naprawione = !(NEXT(ZAPYTANIESQL) && ZAPYTANIESQL.KOL1 == db::Decimal(1));
    if (!t.commit())
        return {Wynik::Nieudana, t.error()};
    return {};
}

} // namespace

bool bilansOtwarciaDostepny()
{
    EXECVAX(QStringLiteral("select poczatek_roku from LATA_OBROTOWE where id_lata_obrot = ?"), {rok()});
    const qlonglong poczatek = NEXT(VAX_FK) ? VAX_FK.num(1).toLongLong() : 0;
    EXECVAX(QStringLiteral("select top 1 id_lata_obrot from LATA_OBROTOWE where id_firmy = ? and poczatek_roku < ? "
                           "order by id_firmy, poczatek_roku desc"),
            {firma(), poczatek});
    return !(NEXT(VAX_FK) && VAX_FK.num(1).toLongLong() != 0);
}

long sprawdzPozycje(ListyBledow &listy, int operacja)
{
    const bool bo = operacja == kBilansOtwarcia;
    EXECSQL(bo ? QStringLiteral("CALL FK_ROZRACHUNKI_SPR_BO(?, ?, ?)") : QStringLiteral("CALL FK_ROZRACHUNKI_SPR(?, ?, ?)"),
            {firma(), rok(), uzytkownik()});
    if (ERRORCODE() != 0)
        MSG_OST(FILEERROR());
    const QString blad = czytajPozycje(listy, bo, 500);
    if (!blad.isEmpty())
        MSG_OST(blad);
    return long(listy.BLEDNE_DOKUMENTY.size());
}

long sprawdzPozycjeKonwersji(ListyBledow &listy, long firma, long rok)
{
    EXECSQL(QStringLiteral("CALL FK_ROZRACHUNKI_SPR(?, ?, ?)"), {qlonglong(firma), qlonglong(rok), uzytkownik()});
    if (ERRORCODE() != 0)
        ostrzez(kOstrzezenieBezSpacji, FILEERROR());
    const QString blad = czytajPozycje(listy, false, 0);
    if (!blad.isEmpty())
        ostrzez(kOstrzezenieBezSpacji, blad);
    return long(listy.BLEDNE_DOKUMENTY.size());
}

long sprawdzZapytaniem(ListyBledow &listy, int operacja)
{
    switch (operacja) {
    case kRk:
        return czytaj(listy, {{QLatin1String(kZapytanieRk), {firma(), rok()}, kOstrzezenieBezSpacji}}, 500, wierszRk, false);
    case kNiepowiazane:
        return czytaj(listy, {{QLatin1String(kZapytanieNiepowiazane), {}, kOstrzezenieBezSpacji}}, 500, wierszNiepowiazany,
                      false);
    case kSalda: {
        const QStringList q = zapytaniaSald(false);
        return czytaj(listy, {{q[0], {firma()}, kCaptionOstrzezenie}, {q[1], {firma()}, kOstrzezenieBezSpacji}}, 1000,
                      wierszSalda, true);
    }
    case kSumy: {
        // this check warns through CommonFuncs, whose caption is the spaced one
        const QStringList q = zapytaniaSum();
        return czytaj(listy, {{q[0], {firma()}, kCaptionOstrzezenie}, {q[1], {firma()}, kCaptionOstrzezenie}}, 1000,
                      wierszSalda, true);
    }
    default:
        return 0;
    }
}

QString brakWynikow(int operacja)
{
    switch (operacja) {
    case kPozycje:
        return QStringLiteral("Rozrachunki są zgodne z dokumentami w bieżącym roku obrotowym.");
    case kBilansOtwarcia:
        return QStringLiteral("Rozrachunki są zgodne z BO w bieżącym roku obrotowym.");
    case kRk:
        return QStringLiteral("Nie ma takich rozrachunków walutowych, dla których liczba rozliczeń pochodzących z RK jest różna "
                              "od liczby rozliczeń pierwotnych.");
    case kNiepowiazane:
        return QStringLiteral("Nie ma takich rozliczeń, które nie są powiązane z rozrachunkami bezpośrednio lub przez związek.");
    case kSalda:
        return QStringLiteral("Nie ma takich rozrachunków, których saldo nie zgadza się z sumą rozliczeń.");
    case kSumy:
        return QStringLiteral("Nie ma takich rozrachunków, których suma rozliczeń jest większa od kwoty rozrachunku.");
    default:
        return {};
    }
}

QString liczbaRekordow(long n) { return QStringLiteral("Liczba znalezionych rekordów: %1").arg(n); }

Wynik naprawZaznaczone(ListyBledow &listy)
{
    bool naprawione = true;
    return naprawPozycje(listy, firma(), rok(), naprawione, kCaptionOstrzezenie);
}

Wynik naprawPozycjeKonwersji(ListyBledow &listy, long firma, long rok, bool &naprawione)
{
    return naprawPozycje(listy, qlonglong(firma), qlonglong(rok), naprawione, kOstrzezenieBezSpacji);
}

Wynik aktualizujSalda()
{
    return wTransakcji({{QStringLiteral("CALL FK_ROZRACHUNKI_AS(?, ?)"), {firma(), uzytkownik()}}});
}

Wynik usunOsieroconeRozliczenia()
{
    return wTransakcji({
        {QStringLiteral("delete from ROZLICZENIE_ZORDI_V where id_rozrachunku not in (select n.id_rozrachunku from ROZRACHUNEK_ZORDI_V n)"), {}},
        {QStringLiteral("delete from ROZLICZENIE_ZORDI_V where id_rozrachunku_zwiazek not in (select n.id_rozrachunku from ROZRACHUNEK_ZORDI_V n)"), {}},
    });
}

Wynik wstawLustrzane() { return wstawLustrzane(long(firma()), long(rok())); }

Wynik wstawLustrzane(long firma, long rok)
{
    return wTransakcji({{lustrzane(false), {qlonglong(firma), qlonglong(rok)}}, {lustrzane(true), {qlonglong(firma), qlonglong(rok)}}});
}

Wynik usunNiepowiazaneRozrachunki() { return usunNiepowiazaneRozrachunki(long(firma())); }

Wynik usunNiepowiazaneRozrachunki(long firma)
{
    return wTransakcji({{QStringLiteral("delete from ROZRACHUNEK_ZORDI_V where id_firmy = ? and isnull(id_poz_dok_f, 0) = 0"),
                         {qlonglong(firma)}}});
}

long sprawdzLustrzane(ListyBledow &listy, long firma, long rok)
{
    return czytaj(listy, {{QLatin1String(kZapytanieLustrzane), {qlonglong(firma), qlonglong(rok)}, kOstrzezenieBezSpacji}}, 500,
                  wierszRk, false);
}

Wynik krokiKoncowe(const std::vector<FirmaKonwersji> &firmy)
{
    db::Transaction t;
    std::vector<std::pair<QString, db::Params>> kroki = przeliczenieWszystkich();
    for (const char *k : kKrokiKoncowe)
        kroki.push_back({QLatin1String(k), {}});
    for (const FirmaKonwersji &f : firmy)
        if (f.id != 0 && f.idRok != 0)
            kroki.push_back({QStringLiteral("delete from ROZRACHUNEK where id_firmy = ? and id_lata_obrot <> ?"),
                             {qlonglong(f.id), qlonglong(f.idRok)}});
    Wynik w = wTransakcji(kroki);
    if (w.stan == Wynik::Wykonana && !t.commit())
        w = {Wynik::Nieudana, t.error()};
    return w;
}

long sprawdzSaldaKonwersji(ListyBledow &listy, const std::vector<FirmaKonwersji> &firmy)
{
    std::vector<BledneZapisy> wszystkie;
    for (const FirmaKonwersji &f : firmy) {
        const QStringList q = zapytaniaSald(true);
        czytaj(listy, {{q[0], {qlonglong(f.id)}, kOstrzezenieBezSpacji}, {q[1], {qlonglong(f.id)}, kOstrzezenieBezSpacji}}, 0,
               wierszSalda, false);
        for (BledneZapisy &z : listy.BLEDNE_ZAPISY) {
            z.POLE11 = f.nazwa;
            z.przytnij();
            wszystkie.push_back(std::move(z));
        }
    }
    std::stable_sort(wszystkie.begin(), wszystkie.end(), [](const BledneZapisy &a, const BledneZapisy &b) {
        return a.POLE11 != b.POLE11 ? a.POLE11 < b.POLE11 : a.POLE1 < b.POLE1;
    });
    listy.BLEDNE_ZAPISY = std::move(wszystkie);
    return long(listy.BLEDNE_ZAPISY.size());
}

} // namespace checks::rozrachunki
