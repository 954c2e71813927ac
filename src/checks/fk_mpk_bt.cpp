// "Funkcje kontrolne\MPK" and "Funkcje kontrolne\Klasyfikacja budżetowa":
// the allocation records of the working year's document lines checked against
// the lines and the flags of their synthetic accounts, listed, sorted and
// printed; the records of unflagged accounts deleted and the records that
// stand twice removed. One window of each at a time; the first two checks
// come back as they were left until the program ends.
//
// The two windows are one design: what differs between them is the row of
// kRodzaje below.

#include "ksiega.h"
#include "kreator_kontroli.h"
#include "raporty_kontroli.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include <db/transaction.h>

#include "runtime/events.h"
#include "runtime/locale.h"
#include "runtime/message.h"
#include "runtime/progress.h"
#include "runtime/toolkit.h"

#include <algorithm>
#include <array>

namespace checks {
namespace {

/** What tells the cost-centre window from the budget-classification window. */
struct Rodzaj {
    QString procedura;
    QString tabela;                // the allocation records
    QString flaga;                 // the flag column of KONTA_SYNT
    QString naprawa;               // the server's removal of records that stand twice
    QString radio0, radio1;
    std::array<QString, 3> kontrole;
    std::array<QString, 2> naprawy;
    bool kontrolePoZapisach;       // checks 1 and 2 read one row per record, not per line side
    std::array<QString, 3> opisy;  // the error lines' descriptions of checks 1 to 3
    QString pytanie1, potwierdzenie1, pytanie2, potwierdzenie2;
    QStringList kolumny;           // the result list
    bool stronaNaLiscie;           // the list shows the side (the budget window's list hides it)
    void (*raport)(const QString &title);
};

const Rodzaj kMpk{
    QStringLiteral("FK_MPK"),
    QStringLiteral("MPK_DANE"),
    QStringLiteral("czy_mpk"),
    QStringLiteral("FK_MPK_NPR"),
    QStringLiteral("Sprawdzenie zapisów MPK"),
    QStringLiteral("Automatyczna naprawa zapisów MPK"),
    {QStringLiteral("Brak zapisu MPK w pozycji dokumentu"), QStringLiteral("Niezgodność kwot"),
     QStringLiteral("Zapisy MPK dla kont bez znacznika MPK")},
    {QStringLiteral("Usunięcie zapisów MPK dla kont bez znacznika MPK"), QStringLiteral("Usunięcie podwojonych zapisów MPK")},
    false,
    {QStringLiteral("Brak zapisów MPK dla pozycji"), QStringLiteral("Niezgodność kwoty"),
     QStringLiteral("Zapisy MPK dla kont bez znacznika MPK")},
    QStringLiteral("Czy chcesz usunąć zapisy MPK dla kont bez znacznika MPK ?"),
    QStringLiteral("Zapisy MPK dla kont bez znacznika MPK zostały usunięte."),
    QStringLiteral("Czy chcesz usunąć zdublowane zapisy MPK ?"),
    QStringLiteral("Zdublowane zapisy MPK zostały usunięte."),
    {QStringLiteral("Nr ewidencyjny"), QStringLiteral("Data księg"), QStringLiteral("Nr"), QStringLiteral("Konto"),
     QStringLiteral("Strona"), QStringLiteral("Kwota pozycji"), QStringLiteral("Opis błędu")},
    true,
    Prn_Raport_Bledne_MPK,
};

const Rodzaj kBt{
    QStringLiteral("FK_BT"),
    QStringLiteral("BT_DANE"),
    QStringLiteral("czy_budzet"),
    QStringLiteral("FK_BT_NPR"),
    QStringLiteral("Sprawdzenie zapisów KB"),
    QStringLiteral("Automatyczna naprawa zapisów KB"),
    {QStringLiteral("Brak dekretacj na konta dla klasyfikacji budżetowej"), QStringLiteral("Niezgodność kwot"),
     QStringLiteral("Zapisy KB dla kont bez znacznika KB")},
    {QStringLiteral("Usunięcie zapisów KB dla kont bez znacznika KB"), QStringLiteral("Usunięcie podwojonych zapisów KB")},
    true,
    {QStringLiteral("Brak dekretacji na konta dla zapisów klasyfikacji budżetowej"),
     QStringLiteral("Niezgodność kwoty - błąd integralności danych"),
     QStringLiteral("Zapisy KB dla kont bez znacznika klasyfikacji budżetowej")},
    QStringLiteral("Czy chcesz usunąć zapisy KB dla kont bez znacznika klasyfikacji budżetowej ?"),
    QStringLiteral("Zapisy KB dla kont bez znacznika klasyfikacji budżetowej zostały usunięte."),
    QStringLiteral("Czy chcesz usunąć zdublowane zapisy klasyfikacji budżetowej ?"),
    QStringLiteral("Zdublowane zapisy klasyfikacji budżetowej zostały usunięte."),
    {QStringLiteral("Nr ewidencyjny"), QStringLiteral("Data księg"), QStringLiteral("Nr"), QStringLiteral("Klasyfikacja"),
     QStringLiteral("Kwota"), QStringLiteral("Opis błędu")},
    false,
    Prn_Raport_Bledne_BT,
};

const std::array<const char *, 3> kKontrole = {"?SPR_BRAK_ZAPISU", "?SPR_NIEZGODNOSC_KWOTY", "?SPR_NIEEMPEKOWE"};
const std::array<const char *, 2> kNaprawy = {"?NPR_USUN_NIEEMPEKOWE", "?NPR_USUN_ZDUBLOWANE"};

const QStringList kSortowanie{QStringLiteral("Nr ewidencyjny"), QStringLiteral("Data księgowania"), QStringLiteral("Konto"),
                              QStringLiteral("Kwota"), QStringLiteral("Opis błędu")};

enum Strona { Wybor = 1, Wyniki };

std::vector<rt::ControlDecl> strony(const Rodzaj &r)
{
    using rt::Ctl;
    std::vector<rt::ControlDecl> k;
    // page 1: the operation; each radio stands over the group it enables
    k.push_back(rt::control("?RODZAJ_OPERACJI", Ctl::Option, {}, "?TAB2"));
    k.push_back(rt::control("?RADIO1", Ctl::Radio, r.radio0, "?RODZAJ_OPERACJI"));
    k.push_back(rt::control("?GR_SPR", Ctl::Group, {}, "?RODZAJ_OPERACJI"));
    for (size_t i = 0; i < kKontrole.size(); ++i)
        k.push_back(rt::control(kKontrole[i], Ctl::Check, r.kontrole[i], "?GR_SPR"));
    k.push_back(rt::control("?RADIO2", Ctl::Radio, r.radio1, "?RODZAJ_OPERACJI"));
    k.push_back(rt::control("?GR_NPR", Ctl::Group, {}, "?RODZAJ_OPERACJI"));
    for (size_t i = 0; i < kNaprawy.size(); ++i)
        k.push_back(rt::control(kNaprawy[i], Ctl::Check, r.naprawy[i], "?GR_NPR"));
    // page 2: the faulty lines
    k.push_back(rt::control("?STRING9", Ctl::String, QStringLiteral("Lista błędnych pozycji dokumentów."), "?TAB3"));
    k.push_back(rt::control("?STR_LICZBA_12", Ctl::String, {}, "?TAB3"));
    k.push_back(rt::control("?S:NAZWA", Ctl::DropList, {}, "?TAB3"));
    rt::ControlDecl lista = rt::control("?LIST1", Ctl::List, {}, "?TAB3");
    lista.columns = r.kolumny;
    {
        constexpr auto R = rt::Align::Right;
        lista.look.columns = rt::columns({{65}, rt::dateColumn(40), {20, R}, {60}, {24}, {53, R}, {200}});
        if (!r.stronaNaLiscie)
            lista.look.columns.erase(lista.look.columns.begin() + 4);
    }
    k.push_back(lista);
    // the key hint comes before its button, as the view pairs them: a hint
    // after the page's last button would have no place of its own
    k.push_back(rt::control("?STR_F3", Ctl::String, QStringLiteral("F3"), "?TAB3"));
    rt::ControlDecl drukuj = rt::control("?B_DRUKUJ", Ctl::Button, QStringLiteral("Drukuj"), "?TAB3");
    drukuj.key = rt::Key::F3;
    k.push_back(drukuj);
    return k;
}

// --- the fill of an error line ------------------------------------------------------

/** A whole number right-aligned in 14 places, without separators. */
QString numer14(long n) { return QString::number(n).rightJustified(14); }

/** An amount right-aligned in 14 places: a leading minus, no separators, a
 *  decimal comma and two decimals. */
QString kwota14(const db::Decimal &amount)
{
    QString t = amount.toString();
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t.rightJustified(14);
}

QString stronaDtCt(const QString &strona)
{
    const QString s = strona.trimmed().toUpper();
    return s == QLatin1String("WN") ? QStringLiteral("Dt") : s == QLatin1String("MA") ? QStringLiteral("Ct") : QString();
}

// --- the statements ---------------------------------------------------------------------
//
// Every statement reads the working year's lines of documents once, with the
// flag of the synthetic account (the first three characters) of one side;
// a missing KONTA_SYNT row or an empty flag counts as unflagged. Amounts are
// compared in whole grosze, which is exact on both databases.

QString grosze(const QString &expr) { return QStringLiteral("round(isnull(%1, 0) * 100, 0)").arg(expr); }

/** from the lines p of the year's documents n with the flag k of side `strona` ("wn"/"ma") where ... */
QString linieStrony(const Rodzaj &r, const QString &strona)
{
    return QStringLiteral("from NAG_DOK n join POZ_DOK p on p.id_nag_dok = n.id_nag_dok "
                          "left join KONTA_SYNT k on k.id_firmy = n.id_firmy and k.id_lata_obrot = n.id_lata_obrot "
                          "and k.nr_konta_syn = substring(p.konto_%1, 1, 3) "
                          "where n.id_firmy = ? and n.id_lata_obrot = ? and %2 ")
        .arg(strona, QStringLiteral("isnull(k.%1, 0)").arg(r.flaga));
}

QString zapisyStrony(const Rodzaj &r) { return QStringLiteral("from %1 d where d.id_poz_dok = p.id_poz_dok and d.strona = ?").arg(r.tabela); }

struct Zapytanie {
    QString tekst;
    db::Params parametry;
    QString strona;   // the side of every row read; empty when the rows carry their record's side
    int kontrola;     // 1 to 3
};

db::Params rok() { return {qlonglong(DANE_ID_FIRMY.get()), qlonglong(DANE_LATA_OBROTOWE.get())}; }

/** Check `kontrola` of side `strona` ("WN"/"MA") over the lines' sides. */
Zapytanie kontrolaStrony(const Rodzaj &r, int kontrola, const QString &strona)
{
    const QString s = strona.toLower();
    QString t = QStringLiteral("select n.nr_ewid_dok, n.data_biezaca, p.nr_poz_dok, p.konto_%1, p.kwota_%1 ").arg(s)
                + linieStrony(r, s);
    db::Params p = rok();
    switch (kontrola) {
    case 1:
        // the sum of no records is 0
        t += QStringLiteral("= 1 and not exists (select 1 %1) and round(p.kwota_%2 * 100, 0) <> 0 ").arg(zapisyStrony(r), s);
        p << strona;
        break;
    case 2:
        t += QStringLiteral("= 1 and exists (select 1 %1) and round(p.kwota_%2 * 100, 0) <> %3 ")
                 .arg(zapisyStrony(r), s, grosze(QStringLiteral("(select sum(d.kwota) %1)").arg(zapisyStrony(r))));
        p << strona << strona;
        break;
    default:
        t += QStringLiteral("<> 1 and exists (select 1 %1) ").arg(zapisyStrony(r));
        p << strona;
        break;
    }
    t += QStringLiteral("order by n.nr_ewid_dok, p.nr_poz_dok");
    return {t, p, strona, kontrola};
}

/** Budget checks 1 and 2: one row per classification record of a year's line. */
Zapytanie kontrolaZapisow(const Rodzaj &r, int kontrola)
{
    const QString wn = grosze(QStringLiteral("p.kwota_wn")), ma = grosze(QStringLiteral("p.kwota_ma"));
    const QString warunek = kontrola == 1
                                ? QStringLiteral("%1 = 0 and %2 = 0").arg(wn, ma)
                                : QStringLiteral("((%1 <> 0 and %1 <> round(d.kwota * 100, 0)) or (%2 <> 0 and %2 <> round(d.kwota * 100, 0)))")
                                      .arg(wn, ma);
    return {QStringLiteral("select n.nr_ewid_dok, n.data_biezaca, p.nr_poz_dok, d.bt_klasyfikacja, d.kwota, d.strona "
                           "from NAG_DOK n join POZ_DOK p on p.id_nag_dok = n.id_nag_dok join %1 d on d.id_poz_dok = p.id_poz_dok "
                           "where n.id_firmy = ? and n.id_lata_obrot = ? and %2 order by n.nr_ewid_dok, p.nr_poz_dok, d.id_bt_dane")
                .arg(r.tabela, warunek),
            rok(), QString(), kontrola};
}

/** The deletion of repair 1 for side `strona`: the records of the side whose
 *  account is not flagged. */
Zapytanie usunNieoznaczone(const Rodzaj &r, const QString &strona)
{
    return {QStringLiteral("delete from %1 where strona = ? and id_poz_dok in (select p.id_poz_dok %2<> 1)")
                .arg(r.tabela, linieStrony(r, strona.toLower())),
            db::Params{strona} + rok(), strona, 0};
}

// --- the window ---------------------------------------------------------------------------

class ThisWindow : public KreatorKontroli {
public:
    explicit ThisWindow(const Rodzaj &r) : KreatorKontroli(oknoKontroli(r.procedura), strony(r)), m_r(r) {}

protected:
    rt::Level Presets() override;
    void Dalej() override;
    void Wstecz() override;
    void Akceptacja(const QString &id) override;

private:
    void operacjaWybrana(int operacja) override;
    void sprawdz();
    void czytaj(const Zapytanie &z);
    void pokazBledy();
    void sortuj(int choice);
    void napraw();
    bool pytaj(const QString &pytanie);

    const Rodzaj &m_r;
    // the deletion of records on unflagged accounts removes what check 3
    // lists: it runs only once the user has seen that list in this window
    bool m_sprawdzonoNieoznaczone = false;
};

rt::Level ThisWindow::Presets()
{
    // the first two checks took their kept states; the rest start off
    ustaw("?SPR_NIEEMPEKOWE", 0);
    for (const char *id : kNaprawy)
        ustaw(id, 0);
    wybierzOperacje(0);
    wlaczWstecz(false);
    return rt::Level::Benign;
}

void ThisWindow::operacjaWybrana(int operacja)
{
    wylacz("?GR_SPR", operacja != 0);
    wylacz("?GR_NPR", operacja != 1);
    for (const char *id : kKontrole)
        wylacz(id, operacja != 0);
    for (const char *id : kNaprawy)
        wylacz(id, operacja != 1);
    ustawDalej(operacja == 0 ? QStringLiteral("Dalej") : QStringLiteral("Wykonaj"));
}

void ThisWindow::Akceptacja(const QString &id)
{
    if (wyborOperacji(id))
        return;
    if (id == QLatin1String("?S:NAZWA"))
        sortuj(window->selected(c(id)));
    else if (id == QLatin1String("?B_DRUKUJ"))
        drukuj(QStringLiteral("Błędne zapisy"), {}, m_r.raport);
}

void ThisWindow::Dalej()
{
    if (strona() != Wybor)
        return;
    if (RODZAJ_OPERACJI == 0) {
        if (std::none_of(kKontrole.begin(), kKontrole.end(), [this](const char *id) { return znacznik(id) == 1; })) {
            MSG_INF(QStringLiteral("Proszę zaznaczyć rodzaj kontroli."));
            return;
        }
        sprawdz();
        return;
    }
    if (std::none_of(kNaprawy.begin(), kNaprawy.end(), [this](const char *id) { return znacznik(id) == 1; })) {
        MSG_INF(QStringLiteral("Proszę zaznaczyć rodzaj naprawy."));
        return;
    }
    napraw();
}

void ThisWindow::sprawdz()
{
    std::vector<Zapytanie> zapytania;
    for (int kontrola = 1; kontrola <= 3; ++kontrola) {
        if (znacznik(kKontrole[size_t(kontrola - 1)]) != 1)
            continue;
        if (kontrola < 3 && m_r.kontrolePoZapisach) {
            zapytania.push_back(kontrolaZapisow(m_r, kontrola));
            continue;
        }
        for (const char *strona : {"WN", "MA"})
            zapytania.push_back(kontrolaStrony(m_r, kontrola, QString::fromLatin1(strona)));
    }
    krok([&] {
        listy.BLEDNE_ZAPISY.clear();
        for (const Zapytanie &z : zapytania)
            czytaj(z);
    });
    if (znacznik(kKontrole[2]) == 1)
        m_sprawdzonoNieoznaczone = true;
    ustaw("?STR_LICZBA_12", QStringLiteral("Liczba znalezionych zapisów: %1").arg(listy.BLEDNE_ZAPISY.size()));
    wypelnijSortowanie(kSortowanie);
    szerokoscWynikow(true);
    wlaczDalej(false);
    wlaczWstecz(true);
    pokazStrone(Wyniki);
    pokazBledy();
}

// Every row becomes an error line, put in at its place by the record number;
// a statement that fails is reported and the others still run.
void ThisWindow::czytaj(const Zapytanie &z)
{
    EXECVAX(z.tekst, z.parametry);
    if (ERRORCODE()) {
        MSG_OST(FILEERROR());
        return;
    }
    auto &lista = listy.BLEDNE_ZAPISY;
    while (NEXT(VAX_FK)) {
        BledneZapisy b;
        b.POLE1 = VAX_FK.col(1).trimmed();
        b.POLE2 = dataD6(long(VAX_FK.num(2).toLongLong()));
        b.POLE3 = numer14(long(VAX_FK.num(3).toLongLong()));
        b.POLE4 = VAX_FK.col(4).trimmed();
        b.POLE5 = stronaDtCt(z.strona.isEmpty() ? VAX_FK.col(6) : z.strona);
        b.POLE6 = kwota14(VAX_FK.num(5));
        b.POLE7 = m_r.opisy[size_t(z.kontrola - 1)];
        b.przytnij();
        const auto at = std::upper_bound(lista.begin(), lista.end(), b.POLE1, [](const QString &key, const BledneZapisy &r) {
            return rt::locale::less(key, r.POLE1);
        });
        lista.insert(at, b);
    }
}

void ThisWindow::pokazBledy()
{
    std::vector<rt::Row> rows;
    for (const BledneZapisy &z : listy.BLEDNE_ZAPISY)
        rows.push_back(m_r.stronaNaLiscie ? rt::row({z.POLE1, z.POLE2, z.POLE3, z.POLE4, z.POLE5, z.POLE6, z.POLE7})
                              : rt::row({z.POLE1, z.POLE2, z.POLE3, z.POLE4, z.POLE6, z.POLE7}));
    pokazListe("?LIST1", std::move(rows));
}

void ThisWindow::sortuj(int choice)
{
    using Z = BledneZapisy;
    static const std::vector<KluczeSortu> klucze = {
        {&Z::POLE1, &Z::POLE2, &Z::POLE3}, {&Z::POLE2, &Z::POLE1, &Z::POLE3}, {&Z::POLE4, &Z::POLE1, &Z::POLE2, &Z::POLE3},
        {&Z::POLE6, &Z::POLE1, &Z::POLE2, &Z::POLE3}, {&Z::POLE7, &Z::POLE1, &Z::POLE2, &Z::POLE3},
    };
    if (sortujZapisy(listy.BLEDNE_ZAPISY, klucze, choice))
        pokazBledy();
}

bool ThisWindow::pytaj(const QString &pytanie)
{
    return rt::Message(pytanie, kPytanie, rt::Icon::Question, QStringLiteral("&Tak|&Nie"), 2) == 1;
}

// Each repair is one transaction: the deletions of both sides stand or fall
// together, so a failure leaves the records as they were.
void ThisWindow::napraw()
{
    const bool pierwsza = znacznik(kNaprawy[0]) == 1;
    if (pierwsza && !m_sprawdzonoNieoznaczone)
        MSG_INF(QStringLiteral("Przed usunięciem zapisów proszę wykonać sprawdzenie \"%1\".").arg(m_r.kontrole[2]));
    else if (pierwsza && pytaj(m_r.pytanie1)) {
        QString blad;
        const bool dokonczono = krok([&] {
            // a Cancel after a side, or before the commit, takes everything
            // back: a failure without a text
            const db::Result r = db::inTransaction([&]() -> db::Result {
                for (const char *strona : {"WN", "MA"}) {
                    const Zapytanie z = usunNieoznaczone(m_r, QString::fromLatin1(strona));
                    EXECVAX(z.tekst, z.parametry);
                    if (ERRORCODE())
                        return db::Result::failure(FILEERROR());
                    if (!rt::progress::report(-1))
                        return db::Result::failure(QString());
                }
                return {};
            });
            blad = r.error;
        }, Przerwanie::Tak);
        if (!dokonczono)
            MSG_INF(QStringLiteral("Naprawa została przerwana. Zapisy nie zostały zmienione."));
        else if (blad.isEmpty())
            MSG_INF(m_r.potwierdzenie1);
        else
            MSG_OST(blad);
    }
    if (znacznik(kNaprawy[1]) == 1 && pytaj(m_r.pytanie2)) {
        QString blad;
        // the server's procedure is one transaction of its own
        krok([&] {
            EXECVAX(QStringLiteral("CALL %1(?, ?)").arg(m_r.naprawa), rok());
            if (ERRORCODE())
                blad = FILEERROR();
        });
        if (blad.isEmpty())
            MSG_INF(m_r.potwierdzenie2);
        else
            MSG_OST(blad);
    }
}

void ThisWindow::Wstecz()
{
    if (strona() != Wyniki)
        return;
    Update();
    wlaczDalej(true);
    wlaczWstecz(false);
    szerokoscWynikow(false);
    pokazStrone(Wybor);
}

} // namespace

void FK_MPK()
{
    ThisWindow w(kMpk);
    w.Run();
}

void FK_BT()
{
    ThisWindow w(kBt);
    w.Run();
}

} // namespace checks
