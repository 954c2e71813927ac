#include "rozrachunki_kontrole.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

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

// the entries of item f in ROZLICZENIE_VIEW: other side minus same side, and all
QString innaMinusTa(const char *column, const QString &nolock)
{
    return QStringLiteral("isnull((select sum(%1) from ROZLICZENIE_VIEW v%2 where v.id_rozrachunku = f.id_rozrachunku), 0)")
        .arg(grosze(QStringLiteral("case when v.strona <> f.strona then v.%1 when v.strona = f.strona then -v.%1 end")
                        .arg(QLatin1String(column))),
             nolock);
}
QString wszystkie(const char *column, const QString &nolock)
{
    return QStringLiteral("isnull((select sum(%1) from ROZLICZENIE_VIEW v%2 where v.id_rozrachunku = f.id_rozrachunku), 0)")
        .arg(grosze(QStringLiteral("v.%1").arg(QLatin1String(column))), nolock);
}

const char *kKolumnySald = "select f.symbol, f.nr_dok, f.data_dok, f.nr_konta, f.strona, f.kwota, f.pozostalo, "
                           "f.sym_waluty, f.kwota_w, f.pozostalo_w from ROZRACHUNEK_ZORDI_V f ";

// Check 15: the stored balance against the entries, not corrections / corrections.
QStringList zapytaniaSald()
{
    const QString k = QLatin1String(kKolumnySald);
    const QString warunek = QStringLiteral("where f.id_firmy = ? and isnull(f.id_poz_dok_f, 0) > 0 and ");
    auto rozne = [](const char *stored, const char *amount, const QString &settled) {
        return QStringLiteral("%1 <> %2 - %3").arg(grosze(QStringLiteral("f.%1").arg(QLatin1String(stored))),
                                                   grosze(QStringLiteral("f.%1").arg(QLatin1String(amount))), settled);
    };
    return {
        k + warunek + QStringLiteral("f.czy_korekta <> 1 and (%1 or %2)")
                          .arg(rozne("pozostalo", "kwota", innaMinusTa("kwota", {})),
                               rozne("pozostalo_w", "kwota_w", innaMinusTa("kwota_w", {}))),
        k + warunek + QStringLiteral("f.czy_korekta = 1 and (%1 or %2)")
                          .arg(rozne("pozostalo", "kwota", wszystkie("kwota", {})),
                               rozne("pozostalo_w", "kwota_w", wszystkie("kwota_w", {}))),
    };
}

// Check 16: the computed balance has the opposite sign to the amount.
QStringList zapytaniaSum()
{
    const QString nolock = QStringLiteral(" with (NOLOCK)");
    auto saldo = [&](const char *column) {
        const QString x = grosze(QStringLiteral("f.%1").arg(QLatin1String(column)));
        return QStringLiteral("(case when isnull(f.czy_korekta, 0) = 0 then %1 - %2 when f.czy_korekta = 1 then %1 - %3 end)")
            .arg(x, innaMinusTa(column, nolock), wszystkie(column, nolock));
    };
    auto znak = [](const QString &e) { return QStringLiteral("(case when %1 > 0 then 1 when %1 < 0 then -1 else 0 end)").arg(e); };
    auto zapytanie = [&](const char *column, const char *waluta) {
        const QString b = saldo(column);
        return QLatin1String(kKolumnySald)
            + QStringLiteral("where f.id_firmy = ? and %1 and %2 <> 0 and %3 <> %4")
                  .arg(QLatin1String(waluta), b, znak(b), znak(QStringLiteral("f.%1").arg(QLatin1String(column))));
    };
    return {zapytanie("kwota", "f.sym_waluty = 'PLN'"), zapytanie("kwota_w", "f.sym_waluty <> 'PLN'")};
}

const char *kZapytanieRk =
    "select n.nr_ewid_dok, n.data_biezaca, n.nr_dok_org, n.data_dok_org, r.symbol, r.kwota, r.kwota_w, r.sym_waluty, "
    "r.id_rozrachunku, e.id_rozrachunku_zwiazek "
    "from ROZRACHUNEK_ZORDI_V r join NAG_DOK n on n.id_nag_dok = r.id_nag_dok "
    "join ROZLICZENIE_ZORDI_V e on e.id_rozrachunku = r.id_rozrachunku "
    "join ROZRACHUNEK_ZORDI_V z on z.id_rozrachunku = e.id_rozrachunku_zwiazek "
    "where r.id_firmy = ? and r.id_lata_obrot = ? and z.czy_rk = 1 "
    "and (select count(*) from ROZLICZENIE_ZORDI_V e1 join ROZRACHUNEK_ZORDI_V z1 on z1.id_rozrachunku = e1.id_rozrachunku_zwiazek "
    "     where e1.id_rozrachunku = r.id_rozrachunku and z1.czy_rk = 1) "
    "<> (select count(*) from ROZLICZENIE_ZORDI_V e0 join ROZRACHUNEK_ZORDI_V z0 on z0.id_rozrachunku = e0.id_rozrachunku_zwiazek "
    "     where e0.id_rozrachunku = r.id_rozrachunku and z0.czy_rk = 0)";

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
            if (!pytanie.poWierszu())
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
    auto &lista = listy.BLEDNE_DOKUMENTY;
    lista.clear();
    EXECSQL(bo ? QStringLiteral("CALL FK_ROZRACHUNKI_SPR_BO(?, ?, ?)") : QStringLiteral("CALL FK_ROZRACHUNKI_SPR(?, ?, ?)"),
            {firma(), rok(), uzytkownik()});
    if (ERRORCODE() != 0)
        MSG_OST(FILEERROR());
    PytanieOBlok pytanie(500);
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
                                         d.TEKST7 = k.TEKST[5].trimmed();
                                         d.TEKST8 = k.TEKST[6].trimmed();
                                         d.IKON1 = kZaznaczony;
                                         d.przytnij();
                                         lista.push_back(std::move(d));
                                         return pytanie.poWierszu();
                                     },
                                     blad);
    if (!ok)
        MSG_OST(blad);
    return long(lista.size());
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
        const QStringList q = zapytaniaSald();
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
    db::Transaction t;
    // marks of an earlier repair that stay would be repaired again
    EXECSQL(QStringLiteral("delete from KOMUNIKAT where id_uzytkownika = ? and kontekst = ?"), {uzytkownik(), kKontekstNpr});
    if (ERRORCODE() != 0)
        return {Wynik::ZnacznikiNieUsuniete, FILEERROR()};
    if (!listy.wyslijZnaczniki(kCaptionOstrzezenie))
        return {Wynik::NicNieZaznaczono, {}};
    EXECSQL(QStringLiteral("CALL FK_ROZRACHUNKI_NPR(?, ?, ?)"), {firma(), rok(), uzytkownik()});
    if (ERRORCODE() != 0)
        return {Wynik::Nieudana, FILEERROR()};
    if (!t.commit())
        return {Wynik::Nieudana, t.error()};
    return {};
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

Wynik wstawLustrzane()
{
    return wTransakcji({{lustrzane(false), {firma(), rok()}}, {lustrzane(true), {firma(), rok()}}});
}

Wynik usunNiepowiazaneRozrachunki()
{
    return wTransakcji({{QStringLiteral("delete from ROZRACHUNEK_ZORDI_V where id_firmy = ? and isnull(id_poz_dok_f, 0) = 0"),
                         {firma()}}});
}

} // namespace checks::rozrachunki
