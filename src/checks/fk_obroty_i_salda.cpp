// "Funkcje kontrolne/Obroty i salda": the account turnovers of the working
// year compared with the documents' postings, listed and printed, or made
// again from the documents for the year or one period; Ctrl+Shift+S shows the
// rebuild of every company in the database.

#include "ksiega.h"
#include "kreator_kontroli.h"
#include "raporty_kontroli.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>
#include <shell/shell.h>

#include "runtime/message.h"
#include "runtime/toolkit.h"

#include <algorithm>

namespace checks {
namespace {

// Drives a three-page wizard: choice of operation, choice of scope, list of findings. Dalej
// branches on the current page and on RODZAJ_OPERACJI: operation 2 runs straight from page 1,
// while 0 and 1 first go through page 2, where sprawdz or odtworz does the work. The calculation
// itself is done by server procedures; a check leaves its rows in KOMUNIKAT, and wczytajBledy
// reads them into listy.BLEDNE_ZAPISY, which feeds page 3. The period picked on page 2 is kept in
// m_okres and shared by the check, the rebuild and the printout.
const QString kProcedura = QStringLiteral("FK_Obroty_i_Salda");
const QString kKontekst = QStringLiteral("FK_OBROTY");
// Registered with the window in Presets and compared in Klawisz; both must use this one constant.
const int kUkryteKlawisze = rt::Key::letter('S', rt::Key::Ctrl | rt::Key::Shift);

// The tab names do not follow the page order: ?TAB2 holds page 1, ?TAB3 page 2 and ?TAB1 page 3. A
// control added here needs the tab of the page that pokazStrone is to show it on.
std::vector<rt::ControlDecl> strony()
{
    using rt::Ctl;
    std::vector<rt::ControlDecl> k;
    // page 1: the operation
    k.push_back(rt::control("?STRING1", Ctl::String, QStringLiteral("Funkcja umożliwia sprawdzenie obrotów kont z zapisami w dokumentach"), "?TAB2"));
    k.push_back(rt::control("?STRING2", Ctl::String, QStringLiteral("lub ich odtworzenie na podstawie szczegółowych zapisów księgowych."), "?TAB2"));
    // Dalej reads the choice as a number from 0: 0 is the check, 1 the rebuild for the working
    // year or a period, 2 the rebuild for all companies.
    k.push_back(rt::control("?RODZAJ_OPERACJI", Ctl::Option, {}, "?TAB2"));
    k.push_back(rt::control("?RADIO1", Ctl::Radio, QStringLiteral("Sprawdzenie zgodności obrotów kont z zapisami w dokumentach"), "?RODZAJ_OPERACJI"));
    k.push_back(rt::control("?RADIO2", Ctl::Radio, QStringLiteral("Odtworzenie obrotów kont na podstawie dokumentów "), "?RODZAJ_OPERACJI"));
    rt::ControlDecl wszystkie = rt::control("?RADIO3", Ctl::Radio, QStringLiteral("Odtworzenie obrotów dla wszystkich firm w bazie danych"), "?RODZAJ_OPERACJI");
    // Stays out of sight until Klawisz receives the key combination.
    wszystkie.hidden = true;
    k.push_back(wszystkie);
    // page 2: the scope
    k.push_back(rt::control("?STR_ZAKRES1", Ctl::String, {}, "?TAB3"));
    k.push_back(rt::control("?STR_ZAKRES2", Ctl::String, {}, "?TAB3"));
    k.push_back(rt::control("?GRUPA_DOKUMENTY", Ctl::Group, QStringLiteral("Sprawdź dla dokumentów"), "?TAB3"));
    k.push_back(rt::control("?CZY_NIEZATWIERDZONE", Ctl::Check, QStringLiteral("Zaksięgowanych"), "?GRUPA_DOKUMENTY"));
    k.push_back(rt::control("?CZY_ZATWIERDZONE", Ctl::Check, QStringLiteral("Zatwierdzonych"), "?GRUPA_DOKUMENTY"));
    k.push_back(rt::control("?GRUPA_OKRES", Ctl::Group, QStringLiteral("Okres obrotowy"), "?TAB3"));
    k.push_back(rt::control("?O:NAZWA", Ctl::DropList, {}, "?GRUPA_OKRES"));
    // page 3: the findings
    k.push_back(rt::control("?STRING3", Ctl::String, QStringLiteral("Lista przedstawia niezgodności zapisów w obrotach i saldach"), "?TAB1"));
    k.push_back(rt::control("?STRING4", Ctl::String, QStringLiteral("z dokumentami źródłowymi dla wybranego zakresu."), "?TAB1"));
    rt::ControlDecl lista = rt::control("?LIST1", Ctl::List, {}, "?TAB1");
    // Seven headings, matched by the seven widths below and by the POLE1 to POLE7 order of the
    // rows built in sprawdz; a column added or moved has to change in all three places.
    lista.columns = QStringList{"Lp", "Konto", "Okres", "Kwota (dok.)", "Kwota (obr.)", "Strona", "Status"};
    {
        constexpr auto R = rt::Align::Right;
        lista.look.columns = rt::columns({{20}, {70}, {40, R}, {60, R}, {60, R}, {30}, {50}});
    }
    k.push_back(lista);
    dodajDrukuj(k, "?B_DRUKUJ", "?TAB1");
    return k;
}

// One row of the period list. DATA is a day number that also tells the kind of row: 0 is the whole
// year, and a date on the first of a month is treated as the opening balance.
struct Okres {
    QString NAZWA;   // O:NAZWA, CSTRING(20)
    long DATA = 0;   // O:DATA, 0 = the whole year
};

// An invalid date gives 0, which cannot be mistaken for the 1 that marks the opening balance.
int dzien(long periodCode)
{
    const QDate d = coredata::fromDayNumber(periodCode);
    return d.isValid() ? d.day() : 0;
}

class ThisWindow : public KreatorKontroli {
public:
    ThisWindow() : KreatorKontroli(oknoKontroli(kProcedura), strony()) {}

protected:
    rt::Level Presets() override;
    void Dalej() override;
    void Wstecz() override;
    void Akceptacja(const QString &id) override;
    void Klawisz(int keyCode) override;

private:
    void wypelnijOkresy();
    void operacjaWybrana(int operacja) override;
    void wybierzOkres(int row);
    void odtworz();
    void sprawdz();
    void wczytajBledy();
    void drukujListe();
    // m_okres counts from 1 as the list does, so row 1 is element 0. The vector must not be empty;
    // wypelnijOkresy ensures this by putting the whole-year row in first.
    const Okres &okres() const { return m_okresy[size_t(std::max(0, m_okres - 1))]; }

    std::vector<Okres> m_okresy;
    int m_okres = 1;
};

rt::Level ThisWindow::Presets()
{
    window->alertWindow(kUkryteKlawisze);
    ustaw("?CZY_NIEZATWIERDZONE", 1);
    ustaw("?CZY_ZATWIERDZONE", 1);
    wypelnijOkresy();
    // The list has to be filled before this call, as wybierzOkres clamps the row to its size and
    // then reads the element.
    wybierzOkres(1);
    wybierzOperacje(0);
    wlaczWstecz(false);
    ustawDalej(QStringLiteral("Dalej"));
    return rt::Level::Benign;
}

void ThisWindow::wypelnijOkresy()
{
    m_okresy.clear();
    m_okresy.push_back({QStringLiteral("<Wszystkie>"), 0});
    // The query's result comes back as text and is turned into a day number; 0 means no start of
    // the year is known, and the list then gets no "BO" row.
    const long poczatek = long(db::Decimal::fromString(FUNCVAY(QStringLiteral("select poczatek_roku from LATA_OBROTOWE where id_lata_obrot = ?"),
                                                                {qlonglong(DANE_LATA_OBROTOWE.get())})).toLongLong());
    if (poczatek != 0) {
        const QDate p = coredata::fromDayNumber(poczatek);
        // The start of the year is moved back to the first of its month, because wybierzOkres
        // recognises "BO" by day 1. A year starting on 15 March gives 1 March.
        m_okresy.push_back({QStringLiteral("BO"), coredata::toDayNumber(QDate(p.year(), p.month(), 1))});
    }
    for (const shell::OkresRow &o : DOZWOLONE_OKRESY_KOL.get())
        m_okresy.push_back({cstring(o.NAZWA, 20), o.DATA});
    std::vector<rt::Row> rows;
    for (const Okres &o : m_okresy)
        rows.push_back(rt::row({o.NAZWA}));
    window->setRows(c("?O:NAZWA"), rows);
}

void ThisWindow::operacjaWybrana(int operacja)
{
    // Operation 2 is carried out from page 1, hence "Wykonaj"; the other two only lead on to page
    // 2, where Dalej sets that caption itself.
    if (strona() == 1)
        ustawDalej(operacja == 2 ? QStringLiteral("Wykonaj") : QStringLiteral("Dalej"));
}

// "BO" takes every document of the opening balance, registered or approved.
void ThisWindow::wybierzOkres(int row)
{
    // A row of 0 becomes 1, the whole year, and a row past the end becomes the last one, so
    // okres() stays within the vector.
    m_okres = std::clamp(row, 1, int(m_okresy.size()));
    window->setSelected(c("?O:NAZWA"), m_okres);
    ustaw("?O:NAZWA", okres().NAZWA);
    // For the opening balance both boxes are ticked and locked. Moving on to another period
    // unlocks them but leaves both ticked; an earlier choice is not brought back.
    const bool bo = dzien(okres().DATA) == 1;
    if (bo) {
        ustaw("?CZY_NIEZATWIERDZONE", 1);
        ustaw("?CZY_ZATWIERDZONE", 1);
    }
    wylacz("?CZY_NIEZATWIERDZONE", bo);
    wylacz("?CZY_ZATWIERDZONE", bo);
}

void ThisWindow::Akceptacja(const QString &id)
{
    // The radios are offered to wyborOperacji first; when it takes the event, nothing below may
    // handle it again.
    if (wyborOperacji(id))
        return;
    if (id == QLatin1String("?O:NAZWA"))
        wybierzOkres(window->selected(c(id)));
    else if (id == QLatin1String("?B_DRUKUJ"))
        drukujListe();
}

void ThisWindow::Klawisz(int keyCode)
{
    // Only reveals the third radio; the operation must still be chosen, started with Dalej and
    // confirmed.
    if (keyCode == kUkryteKlawisze)
        ukryj("?RADIO3", false);
}

void ThisWindow::Dalej()
{
    if (strona() == 1) {
        if (RODZAJ_OPERACJI == 2) {
            // Only the first button, Tak, gives 1; any other answer leaves before the server is
            // called.
            if (rt::Message(QStringLiteral("Uwaga funkcja czasochłonna!|Czy chcesz odtworzyć obroty i salda kont dla wszystkich firm w bazie danych ?"),
                            kPytanie, rt::Icon::Question, QStringLiteral("&Tak|&Nie"), 2) != 1)
                return;
            QString blad;
            const bool dokonczono = krok([&] {
                EXECSQL(QStringLiteral("CALL TG_ODTWORZ_OBROTY()"));
                if (ERRORCODE())
                    blad = FILEERROR();
            }, Przerwanie::Tak);
            // The interruption is tested before the error text, so a cancelled run is reported as
            // cancelled whatever blad holds.
            if (!dokonczono)
                MSG_INF(QStringLiteral("Odtwarzanie obrotów i sald zostało przerwane. Obroty nie zostały zmienione."));
            else if (!blad.isEmpty())
                MSG_OST(blad);
            else
                MSG_INF(QStringLiteral("Funkcja odtworzenia obrotów i sald na podstawie dokumentów dla wszystkich firm w bazie została wykonana."));
            return;
        }
        ustawDalej(QStringLiteral("Wykonaj"));
        wlaczWstecz(true);
        pokazStrone(2);
        window->setFocus(c("?O:NAZWA"));
        // The rebuild procedures take no document flags, only company, year and period, so the
        // document boxes are hidden for operation 1 and shown again for the check.
        ukryj("?GRUPA_DOKUMENTY", RODZAJ_OPERACJI == 1);
        if (RODZAJ_OPERACJI == 1) {
            ustaw("?STR_ZAKRES1", QStringLiteral("Określenie zakresu czasu,"));
            ustaw("?STR_ZAKRES2", QStringLiteral("dla którego nastąpi odtworzenie obrotów i sald."));
        } else {
            ustaw("?STR_ZAKRES1", QStringLiteral("Określenie zakresu czasu i rodzaju dokumentów,"));
            ustaw("?STR_ZAKRES2", QStringLiteral("dla których nastąpi kontrola poprawności obrotów i sald z dokumentami."));
        }
        return;
    }
    if (strona() == 2) {
        if (RODZAJ_OPERACJI == 1)
            odtworz();
        else
            sprawdz();
    }
}

void ThisWindow::odtworz()
{
    const QString pytanie = okres().DATA == 0
                                ? QStringLiteral("Czy chcesz odtworzyć obroty i salda kont w bieżącym roku obrotowym ?")
                                : QStringLiteral("Czy chcesz odtworzyć obroty i salda kont w okresie: ") + okres().NAZWA + QStringLiteral(" ?");
    if (rt::Message(pytanie, kPytanie, rt::Icon::Question, QStringLiteral("&Tak|&Nie"), 2) != 1)
        return;
    // Tested after the question and before the call, so with other windows open the rebuild does
    // not start.
    if (inneOknaOtwarte()) {
        MSG_INF(kZamknijInneOkna);
        return;
    }
    QString blad;
    const bool dokonczono = krok([&] {
        // The whole year has a procedure of its own; a single period goes to the other one with
        // its day number as the third argument.
        if (okres().DATA == 0)
            EXECSQL(QStringLiteral("CALL ODTWORZ_OBROTY_Z_DOKUMENTOW(?, ?)"),
                    {qlonglong(DANE_ID_FIRMY.get()), qlonglong(DANE_LATA_OBROTOWE.get())});
        else
            EXECSQL(QStringLiteral("CALL UZUPELNIJ_OBROTY_Z_DOKUMENTOW(?, ?, ?)"),
                    {qlonglong(DANE_ID_FIRMY.get()), qlonglong(DANE_LATA_OBROTOWE.get()), qlonglong(okres().DATA)});
        // The error is read straight after the call, and NEXT runs only if there was none, so blad
        // holds the call's own error.
        if (ERRORCODE())
            blad = FILEERROR();
        else
            NEXT(ZAPYTANIESQL);
    }, Przerwanie::Tak, 43);
    if (!dokonczono) {
        MSG_INF(QStringLiteral("Odtwarzanie obrotów i sald zostało przerwane. Obroty nie zostały zmienione."));
        return;
    }
    if (!blad.isEmpty()) {
        // a failed rebuild is never reported as done
        rt::Message(blad, kOstrzezenie, rt::Icon::Exclamation, QStringLiteral("&OK"), 1);
        MSG_OST(QStringLiteral("Operacja odtworzenia obrotów i sald została wykonana nieprawidłowo."));
        return;
    }
    MSG_INF(QStringLiteral("Operacja odtworzenia obrotów i sald została wykonana."));
}

void ThisWindow::sprawdz()
{
    const int niezatwierdzone = znacznik("?CZY_NIEZATWIERDZONE"), zatwierdzone = znacznik("?CZY_ZATWIERDZONE");
    // "BO" always passes this test, since wybierzOkres ticks both boxes for it.
    if (niezatwierdzone == 0 && zatwierdzone == 0) {
        MSG_INF(QStringLiteral("Proszę wybrać przynajmniej jeden rodzaj dokumentów."));
        return;
    }
    krok([&] {
        // The arguments go by position: company, year, period (0 for the whole year), then the two
        // document flags in the order of the boxes.
        EXECSQL(QStringLiteral("CALL FK_OBROTY_I_SALDA(?, ?, ?, ?, ?)"),
                {qlonglong(DANE_ID_FIRMY.get()), qlonglong(DANE_LATA_OBROTOWE.get()), qlonglong(okres().DATA),
                 niezatwierdzone, zatwierdzone});
        if (ERRORCODE())
            MSG_OST(FILEERROR());
        postep(83);
        wczytajBledy();
    }, Przerwanie::Nie, 43);
    // Dalej stays off on page 3, which has no next step, until Wstecz turns it on again. With no
    // findings the window remains on page 2, so it is turned back on there at once.
    wlaczDalej(false);
    if (listy.BLEDNE_ZAPISY.empty()) {
        MSG_INF(QStringLiteral("Obroty kont zgadzają się z zapisami w dokumentach źródłowych dla użytych parametrów."));
        wlaczDalej(true);
        return;
    }
    pokazStrone(3);
    std::vector<rt::Row> rows;
    // The amounts stay in the records as the server's text and are formatted only here, for
    // display.
    for (const BledneZapisy &z : listy.BLEDNE_ZAPISY)
        rows.push_back(rt::row({z.POLE1, z.POLE2, z.POLE3, kwotaN14(db::Decimal::fromString(z.POLE4)),
                                kwotaN14(db::Decimal::fromString(z.POLE5)), z.POLE6, z.POLE7}));
    pokazListe("?LIST1", std::move(rows));
}

// The server writes this check's rows under user 0 for every user; the
// company and year in tekst7 keep another company's check out of this list.
void ThisWindow::wczytajBledy()
{
    auto &lista = listy.BLEDNE_ZAPISY;
    // Cleared before the query, so findings of an earlier check cannot mix with the new ones.
    lista.clear();
    // The key in tekst7 is company and year joined by an exclamation mark: company 3 with year 12
    // looks for "3!12".
    EXECVAX(QStringLiteral("select tekst1,tekst2,tekst3,tekst4,tekst5,tekst6 from KOMUNIKAT where id_uzytkownika=0 AND "
                           "kontekst='FK_OBROTY' AND tekst7=?"),
            {QStringLiteral("%1!%2").arg(DANE_ID_FIRMY.get()).arg(DANE_LATA_OBROTOWE.get())});
    if (ERRORCODE()) {
        rt::Message(FILEERROR(), kOstrzezenie, rt::Icon::Exclamation, QStringLiteral("&OK"), 1);
        return;
    }
    while (NEXT(VAX_FK)) {
        BledneZapisy z;
        // The columns land one field further on, tekst1 in POLE2 and so on, because POLE1 is kept
        // for the ordinal number.
        z.POLE2 = VAX_FK.col(1);
        z.POLE3 = okresMR(dzienZTekstu(VAX_FK.col(2)));
        z.POLE4 = VAX_FK.col(3);
        z.POLE5 = VAX_FK.col(4);
        z.POLE6 = VAX_FK.col(5);
        z.POLE7 = VAX_FK.col(6);
        z.przytnij();
        lista.push_back(z);
    }
    // Ordered by account, then by the period as text. The sort is stable, so rows equal in both
    // keep the order in which they were read.
    std::stable_sort(lista.begin(), lista.end(), [](const BledneZapisy &a, const BledneZapisy &b) {
        const int k = a.POLE2.compare(b.POLE2);
        return k != 0 ? k < 0 : a.POLE3 < b.POLE3;
    });
    // Numbered only after sorting, so the Lp column runs 1, 2, 3 in the order shown.
    for (size_t i = 0; i < lista.size(); ++i)
        lista[i].POLE1 = QString::number(i + 1);
}

void ThisWindow::Wstecz()
{
    if (strona() == 2) {
        // "Dalej" is right for either operation that can reach page 2, as operation 2 does not
        // leave page 1.
        ustawDalej(QStringLiteral("Dalej"));
        wlaczWstecz(false);
        pokazStrone(1);
    } else if (strona() == 3) {
        // Undoes the switching off in sprawdz; the period and boxes are untouched, so the check
        // can be repeated with a changed scope.
        wlaczDalej(true);
        pokazStrone(2);
    }
}

void ThisWindow::drukujListe()
{
    // Built from the boxes on page 2, which still hold the scope of the listed check while page 3
    // is open. With both ticked the line reads "Dokumenty: zarejestrowane, zatwierdzone".
    QString dokumenty = QStringLiteral("Dokumenty: ");
    if (znacznik("?CZY_NIEZATWIERDZONE") == 1)
        dokumenty += QStringLiteral("zarejestrowane, ");
    if (znacznik("?CZY_ZATWIERDZONE") == 1)
        dokumenty += QStringLiteral("zatwierdzone");
    drukuj(QStringLiteral("Niezgodność obrotów z dokumentami źródłowymi"),
           {QStringLiteral("Okres obrotowy: ") + okres().NAZWA, dokumenty}, Prn_Raport_Bledne_Obroty);
}

} // namespace

void FK_Obroty_i_Salda()
{
    ThisWindow w;
    w.Run();
}

} // namespace checks
