// "Funkcje kontrolne/Dokumenty": the documents of the working year checked
// by up to thirteen criteria, listed, sorted, printed and opened for
// correction; the record numbers of the working period given anew; the
// numbers missing in the numbering found. One window at a time; eight of
// the criteria come back as they were left, until the program ends.

#include "ksiega.h"
#include "kreator_kontroli.h"
#include "raporty_kontroli.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>
#include <libs/voucherslib/voucherslib.h>
#include <shell/shell.h>

#include "runtime/message.h"
#include "runtime/toolkit.h"

#include <algorithm>
#include <array>

namespace checks {
namespace {

// A wizard of seven pages offers three paths from page 1: check (Zakres, then Bledy), renumber
// (Przenumerowanie, then Przenumerowane) and gaps (ZakresLuk, then Luki). Dalej picks the step by
// the current page, Wstecz undoes it, and Akceptacja serves the controls within a page. Each path
// calls a server procedure, then reads its rows back with czytajKomunikaty under the user's number
// and a code: FK_DOK, PD or PNE. All three put those rows in the one listy.BLEDNE_ZAPISY, so it
// holds only the last result, with POLE fields that mean something else on each path. The drop
// lists are read by position in m_okresy and m_grupy, so these must be filled before the page that
// uses them is shown.
const QString kProcedura = QStringLiteral("FK_Dokumenty");
const int kKlawiszDokument = rt::Key::letter('D', rt::Key::Ctrl);
const int kKlawiszPoprzedni = rt::Key::letter('P', rt::Key::Ctrl);

// One row drives both the check box on page 3 and the flag sent to the server. Arguments count
// from 1 and the first four are user, company, year and period, so `argument` must be unique and
// within 5 to 17: sprawdz uses it, less 5, as an index into 13 flags.
struct Kryterium {
    const char *id;
    const char *tekst;
    int argument;   // its flag's position in FK_DOKUMENTY_SPR
};

// in window order; the server takes the flags in the order of their arguments
const std::array<Kryterium, 13> kKryteria = {{
    {"?SPR_BRAK_POZYCJI", "Brak pozycji dokumentu", 5},
    {"?SPR_BILANSOWANIE", "Bilansowanie się dokumentu", 6},
    {"?SPR_BRAK_KONTA_KWOTY", "Brak kwoty/konta", 7},
    {"?SPR_BRAK_DZIENNIKA", "Brak dziennika księgowań", 15},
    {"?SPR_VAT_DOK", "Zgodność zapisów na kontach z rejestrem VAT", 8},
    {"?SPR_KRAG_KOSZTOW", "Kontrola kręgu kosztów", 9},
    {"?SPR_DATAKSIEG_OKRESDOK", "Zgodność daty księgowania z okresem obrotowym", 10},
    {"?SPR_DATADOK_OKRESDOK", "Zgodność daty dokumentu z okresem obrotowym", 11},
    {"?SPR_OKRESVAT_OKRESDOK", "Zgodność okresu dla VAT z okresem obrotowym", 12},
    {"?SPR_KW_NETTO_VAT_BRUTTO", "Zgodność kwot w rejestrze VAT (netto + vat = brutto)", 13},
    {"?SPR_KW_NETTO_KW_VAT", "Zgodność kwoty VAT wg stawki (netto * stawka = VAT)", 17},
    {"?SPR_GRUPAVAT_DATAKSIEG", "Zgodność grupy VAT z datą księgowania (01-05-2004)", 14},
    {"?SPR_DATADOK_DATAROZ", "Zgodność daty dokumentu z datą rozrachunku", 16},
}};

// A choice is passed on by its position, so this order and count must match the `klucze` table in
// sortuj.
const QStringList kSortowanie{QStringLiteral("Nr ewidencyjny"), QStringLiteral("Data księgowania"),
                              QStringLiteral("Okres obrotowy"), QStringLiteral("Nr dokumentu"),
                              QStringLiteral("Data dokumentu"), QStringLiteral("Opis błędu")};

// Shared by doLuk, which puts it in the prompt, and drukujStrone, which compares the prompt with
// it to tell types from journals. Two separate texts could drift apart and print the wrong label.
const QString kWTypie = QStringLiteral("Wyszukaj w obrębie typu dokumentu");

// Builds the controls of all pages at once. The tab names do not follow the page numbers: page 2
// is ?TAB5, page 3 is ?TAB4, page 4 is ?TAB3 and page 5 is ?TAB6.
std::vector<rt::ControlDecl> strony()
{
    using rt::Ctl;
    std::vector<rt::ControlDecl> k;
    // Headings and looks pair up by position, so both lists need the same length.
    auto lista = [&](const char *id, const char *parent, QStringList columns, std::vector<rt::Column> look) {
        rt::ControlDecl l = rt::control(id, Ctl::List, {}, parent);
        l.columns = std::move(columns);
        l.look.columns = std::move(look);
        k.push_back(l);
    };
    constexpr auto R = rt::Align::Right;
    // 1: the operation
    k.push_back(rt::control("?RODZAJ_OPERACJI", Ctl::Option, {}, "?TAB2"));
    // The order of the radios gives RODZAJ_OPERACJI: Dalej takes 0 as the check, 1 as renumbering
    // and anything else as the search for gaps.
    k.push_back(rt::control("?RADIO1", Ctl::Radio, QStringLiteral("Sprawdzenie dokumentów"), "?RODZAJ_OPERACJI"));
    k.push_back(rt::control("?RADIO2", Ctl::Radio, QStringLiteral("Przenumerowanie dokumentów w bieżącym okresie"), "?RODZAJ_OPERACJI"));
    k.push_back(rt::control("?RADIO3", Ctl::Radio, QStringLiteral("Wyszukanie luk w numeracji dokumentów"), "?RODZAJ_OPERACJI"));
    // 2: renumbering
    k.push_back(rt::control("?STR_PRZENUMEROWANIE", Ctl::String, QStringLiteral("Przenumerowanie dokumentów"), "?TAB5"));
    k.push_back(rt::control("?STRING5", Ctl::String, QStringLiteral("Program przenumeruje dokumenty (numer ewidencyjny)"), "?TAB5"));
    k.push_back(rt::control("?STR_ZAKRES_NUMERACJI", Ctl::String, {}, "?TAB5"));
    k.push_back(rt::control("?STRING6", Ctl::String, QStringLiteral("zgodnie z ustawieniami w \"Parametrach pracy firmy\"."), "?TAB5"));
    k.push_back(rt::control("?STRING7", Ctl::String, QStringLiteral("Uwaga! Inni użytkownicy nie mogą pracować"), "?TAB5"));
    k.push_back(rt::control("?STRING8", Ctl::String, QStringLiteral("z dokumentami."), "?TAB5"));
    k.push_back(rt::control("?PROMPT_OKRES", Ctl::Prompt, QStringLiteral("Okres obrotowy:"), "?TAB5"));
    k.push_back(rt::control("?N_OKRESU", Ctl::String, {}, "?TAB5"));
    k.push_back(rt::control("?TXT_NAZWA", Ctl::Prompt, {}, "?TAB5"));
    k.push_back(rt::control("?PT:SYMBOL", Ctl::DropList, {}, "?TAB5"));
    // Leads to page 5 without renumbering anything: it reads again the PD rows the server still
    // holds for this user.
    dodajPrzycisk(k, QStringLiteral("?B_POPRZEDNI"), QStringLiteral("Poprzedni raport"), kKlawiszPoprzedni, QStringLiteral("Ctrl+P"),
                  QStringLiteral("?TAB5"));
    // 3: the check's scope
    k.push_back(rt::control("?GRUPA_OKRES", Ctl::Group, QStringLiteral("Okres obrotowy"), "?TAB4"));
    k.push_back(rt::control("?QL:NAZWA", Ctl::DropList, {}, "?GRUPA_OKRES"));
    k.push_back(rt::control("?GRUPA_ZAKRES", Ctl::Group, QStringLiteral("Zakres kontroli dokumentów"), "?TAB4"));
    // A new criterion in the table gets its box here, but the flag array in sprawdz and the server
    // procedure's argument list must grow with it.
    for (const Kryterium &kr : kKryteria)
        k.push_back(rt::control(kr.id, Ctl::Check, QString::fromUtf8(kr.tekst), "?GRUPA_ZAKRES"));
    // 4: the check's findings
    k.push_back(rt::control("?STRING9", Ctl::String, QStringLiteral("Lista błędnych dokumentów."), "?TAB3"));
    k.push_back(rt::control("?STR_LICZBA", Ctl::String, {}, "?TAB3"));
    k.push_back(rt::control("?S:NAZWA", Ctl::DropList, {}, "?TAB3"));
    // The six columns show POLE1 to POLE6 in order; the document's id stays in POLE7, out of
    // sight, for otworzDokument.
    lista("?LIST1", "?TAB3", {"Nr ewidencyjny", "Data księg", "Okres", "Nr dokumentu", "Data dok.", "Opis błędu"},
          {{65}, rt::dateColumn(40), {30, R}, {60}, rt::dateColumn(40), {200}});
    dodajDrukuj(k, "?B_DRUKUJ", "?TAB3");
    dodajPrzycisk(k, QStringLiteral("?B_DOKUMENT"), QStringLiteral("Dokument"), kKlawiszDokument, QStringLiteral("Ctrl+D"),
                  QStringLiteral("?TAB3"));
    // 5: the renumbered documents
    k.push_back(rt::control("?STRING10", Ctl::String, QStringLiteral("Lista przenumerowanych dokumentów"), "?TAB6"));
    k.push_back(rt::control("?TYLKO_BIEZACY_OKRES", Ctl::Check, QStringLiteral("Pokaż dokumenty przenumerowanie w bieżącym okresie"), "?TAB6"));
    lista("?LIST2", "?TAB6", {"Lp", "Nr ewidencyjny (było)", "Nr ewidencyjny (jest)"}, {{15, R}, {90}, {200}});
    dodajDrukuj(k, "?B_DRUKUJ2", "?TAB6");
    // 6: the gaps' scope
    k.push_back(rt::control("?STR_LUKI", Ctl::String, QStringLiteral("Wyszukiwanie luk w numeracji dokumentów"), "?TAB7"));
    k.push_back(rt::control("?PROMPT_OKRESY", Ctl::Prompt, {}, "?TAB7"));
    k.push_back(rt::control("?QL:NAZWA2", Ctl::DropList, {}, "?TAB7"));
    k.push_back(rt::control("?TXT_NAZWA2", Ctl::Prompt, {}, "?TAB7"));
    k.push_back(rt::control("?PT:SYMBOL2", Ctl::DropList, {}, "?TAB7"));
    // 7: the missing numbers
    k.push_back(rt::control("?STRING11", Ctl::String, QStringLiteral("Lista brakujących numerów ewidencyjnych dokumentów"), "?TAB8"));
    lista("?LIST3", "?TAB8", {"Lp", "Brakujące numery"}, {{30, R}, {200}});
    dodajDrukuj(k, "?B_DRUKUJ3", "?TAB8");
    return k;
}

// One row of a period list: the server gets DATA, the window and the printed heading show NAZWA.
struct Okres {
    QString NAZWA;   // QL:NAZWA
    long DATA = 0;   // QL:DATA, 0 = the whole year
};

// Either a document type or a journal, depending on option 105; the server gets just the ID.
struct Grupa {
    QString SYMBOL;  // PT:SYMBOL
    QString OPIS;    // PT:OPIS
    long ID = 0;     // PT:ID, 0 = all
};

// The values are the page numbers that strona() returns and pokazStrone() takes, so they start at
// 1 and keep the order of the pages built in strony().
enum Strona { Operacja = 1, Przenumerowanie, Zakres, Bledy, Przenumerowane, ZakresLuk, Luki };

// The day of the month is part of a period's code: doPrzenumerowania tells kinds of period apart
// by it. A code that gives no valid date yields 0, which matches none of them.
int dzien(long periodCode)
{
    const QDate d = coredata::fromDayNumber(periodCode);
    return d.isValid() ? d.day() : 0;
}

/** A company parameter of the working year; false when it has no row. */
bool opcja(long id, QString &value)
{
    // Runs on the shared VAX_FK, so it must not be called between the NEXT calls of another VAX_FK
    // query, whose remaining rows would be lost.
    EXECVAX(QStringLiteral("select nazwa_wartosci from OPCJE_SYSTEMOWE where id_firmy = ? and id_lata_obrot = ? and id_opcje = ?"),
            {qlonglong(DANE_ID_FIRMY.get()), qlonglong(DANE_LATA_OBROTOWE.get()), qlonglong(id)});
    // `value` is left as it was here, so the result alone tells a missing row from an empty value.
    if (!NEXT(VAX_FK))
        return false;
    value = VAX_FK.col(1);
    return true;
}

// A missing row reads as an empty text, so in a comparison it counts as "not that setting". Where
// a missing row matters, as with option 105, use the form that returns bool.
QString opcja(long id)
{
    QString v;
    opcja(id, v);
    return v;
}

class ThisWindow : public KreatorKontroli {
public:
    ThisWindow() : KreatorKontroli(oknoKontroli(kProcedura), strony()) {}

protected:
    rt::Level Presets() override;
    void Dalej() override;
    void Wstecz() override;
    void Akceptacja(const QString &id) override;

private:
    void wypelnijOkresy(bool wszystkie);
    bool wypelnijGrupy(const QString &listId, const QString &promptId, const QString &wDzienniku, const QString &wTypie);
    int wybrany(const QString &id, int count) const;
    const Okres &okres(const QString &id) const;
    const Grupa &grupa(const QString &id) const;

    void doPrzenumerowania();
    void doLuk();
    void sprawdz();
    void pokazBledy();
    void sortuj(int choice);
    void przenumeruj();
    void doPrzenumerowanych();
    void wczytajPrzenumerowane();
    void szukajLuk();
    void otworzDokument();
    void drukujStrone();

    // The rows of both period lists, in list order: row n of the window is element n - 1.
    std::vector<Okres> m_okresy;
    // The rows of whichever group list was filled last; ?PT:SYMBOL and ?PT:SYMBOL2 share it, and
    // each is filled anew on the way to its page.
    std::vector<Grupa> m_grupy;
};

// Sets the state of page 1: first operation chosen, no way back. The period's name is put on page
// 2 already here; a period code without a valid date leaves it blank.
rt::Level ThisWindow::Presets()
{
    const QDate okres = coredata::fromDayNumber(DANE_DATA_OKRESU.get());
    ustaw("?N_OKRESU", okres.isValid() ? cstring(NAZWA_MIESIACA(okres.month(), okres.year()), 20) : QString());
    window->setFontStyle(c("?N_OKRESU"), 700);
    ustaw("?TYLKO_BIEZACY_OKRES", 0);
    wybierzOperacje(0);
    wlaczWstecz(false);
    return rt::Level::Benign;
}

// The operation's radios are tried first, by wyborOperacji. The three print buttons share one
// prefix and one handler, which goes by the page shown, so a new control whose id starts with
// ?B_DRUKUJ would print too.
void ThisWindow::Akceptacja(const QString &id)
{
    if (wyborOperacji(id))
        return;
    if (id == QLatin1String("?S:NAZWA"))
        sortuj(window->selected(c(id)));
    else if (id == QLatin1String("?B_POPRZEDNI"))
        doPrzenumerowanych();
    else if (id == QLatin1String("?TYLKO_BIEZACY_OKRES"))
        wczytajPrzenumerowane();
    else if (id == QLatin1String("?B_DOKUMENT"))
        otworzDokument();
    else if (id.startsWith(QLatin1String("?B_DRUKUJ")))
        drukujStrone();
}

// Turns a list's selection into a row number from 1 to `count`: with 13 rows, 0 (nothing selected)
// gives 1 and 15 gives 13. The inner max keeps the upper bound at 1 for an empty list, because
// std::clamp is undefined when the bounds cross; callers must still test for empty before
// indexing.
int ThisWindow::wybrany(const QString &id, int count) const
{
    return std::clamp(window->selected(c(id)), 1, std::max(1, count));
}

// Returns a reference into m_okresy, valid until the next wypelnijOkresy.
const Okres &ThisWindow::okres(const QString &id) const
{
    // Static, so that the reference outlives the call. Its DATA of 0 means that an empty list asks
    // for the whole year.
    static const Okres none;
    return m_okresy.empty() ? none : m_okresy[size_t(wybrany(id, int(m_okresy.size())) - 1)];
}

// Works as okres() does; with no groups loaded the ID is 0, which stands for all.
const Grupa &ThisWindow::grupa(const QString &id) const
{
    static const Grupa none;
    return m_grupy.empty() ? none : m_grupy[size_t(wybrany(id, int(m_grupy.size())) - 1)];
}

// Fills the lists of pages 3 and 6 together, so that both always match m_okresy. With `wszystkie`
// a row for the whole year comes first and is selected; without it the current period is.
void ThisWindow::wypelnijOkresy(bool wszystkie)
{
    m_okresy.clear();
    if (wszystkie)
        m_okresy.push_back({QStringLiteral("<wszystkie okresy>"), 0});
    for (const shell::OkresRow &o : DOZWOLONE_OKRESY_KOL.get())
        m_okresy.push_back({cstring(o.NAZWA, 20), o.DATA});
    // Counted from 1: if the current period is the third allowed one, i is 2 and wybor becomes 3.
    // If it is not among the allowed periods, the first row stays selected.
    int wybor = 1;
    if (!wszystkie)
        for (size_t i = 0; i < m_okresy.size(); ++i)
            if (m_okresy[i].DATA == DANE_DATA_OKRESU.get())
                wybor = int(i) + 1;
    std::vector<rt::Row> rows;
    for (const Okres &o : m_okresy)
        rows.push_back(rt::row({o.NAZWA}));
    for (const char *id : {"?QL:NAZWA", "?QL:NAZWA2"}) {
        window->setRows(c(id), rows);
        window->setSelected(c(id), rows.empty() ? 0 : wybor);
        // The empty case is tested before indexing, since wybor is still 1 when there are no
        // periods.
        ustaw(id, rows.empty() ? QString() : m_okresy[size_t(wybor - 1)].NAZWA);
    }
}

// The types or the journals, as the company numbers its documents; false
// when the numbering is not set (option 105 has no row).
bool ThisWindow::wypelnijGrupy(const QString &listId, const QString &promptId, const QString &wDzienniku, const QString &wTypie)
{
    QString numeracja;
    // Asked before m_grupy is cleared, so a failure leaves the former groups and lists untouched;
    // the callers then stay on their page.
    if (!opcja(105, numeracja))
        return false;
    // Only this exact word means journals; any other value of the option means document types.
    const bool dzienniki = numeracja == QLatin1String("dziennika");
    m_grupy.clear();
    m_grupy.push_back({QStringLiteral("<wszystkie>"), QString(), 0});
    // Both queries return id, symbol and description in the same order, so one loop reads either.
    // Journals belong to a year and are limited to it; types are limited to the company alone.
    if (dzienniki)
        EXECVAX(QStringLiteral("select id_paczka, kod_paczki, opis_paczki from PACZKA where id_firmy = ? and id_lata_obrot = ? order by kod_paczki"),
                {qlonglong(DANE_ID_FIRMY.get()), qlonglong(DANE_LATA_OBROTOWE.get())});
    else
        EXECVAX(QStringLiteral("select id_typ_dok, sym_typ_dok_uz, naz_typ_dok_uz from TYP_DOK where id_firmy = ? order by sym_typ_dok_uz"),
                {qlonglong(DANE_ID_FIRMY.get())});
    while (NEXT(VAX_FK))
        m_grupy.push_back({cstring(VAX_FK.col(2), 20), cstring(VAX_FK.col(3), 101), long(VAX_FK.num(1).toLongLong())});
    std::vector<rt::Row> rows;
    for (const Grupa &g : m_grupy)
        rows.push_back(rt::row({g.SYMBOL, g.OPIS}));
    window->setRows(c(listId), rows);
    // Row 1 is "<wszystkie>" with ID 0. When the list is disabled below, the user cannot leave
    // this row and the server is asked for all groups.
    window->setSelected(c(listId), 1);
    ustaw(listId, m_grupy.front().SYMBOL);
    window->setText(c(promptId), dzienniki ? wDzienniku : wTypie);
    // journal numbering without partial journals runs over all journals at once
    const bool jedenNaWszystkie = dzienniki && opcja(120) != QLatin1String("dzienniki częściowe");
    wylacz(listId, jedenNaWszystkie);
    wylacz(promptId, jedenNaWszystkie);
    return true;
}

// The button runs the server's work on pages 2, 3 and 6, and on page 1 only prepares the next
// page. The result pages 4, 5 and 7 have no next step and fall to the default.
void ThisWindow::Dalej()
{
    switch (strona()) {
    case Operacja:
        if (RODZAJ_OPERACJI == 0) {
            wlaczWstecz(true);
            wypelnijOkresy(true);
            pokazStrone(Zakres);
        } else if (RODZAJ_OPERACJI == 1) {
            doPrzenumerowania();
        } else {
            doLuk();
        }
        return;
    case Przenumerowanie: przenumeruj(); return;
    case Zakres: sprawdz(); return;
    case ZakresLuk: szukajLuk(); return;
    default: return;
    }
}

// Goes to page 2 only if the current period may be renumbered; every refusal returns with page 1
// still shown.
void ThisWindow::doPrzenumerowania()
{
    const long okres = DANE_DATA_OKRESU.get();
    const int d = dzien(okres);
    if (d != 2 && d != 28)
        return;   // the opening balance is not renumbered here
    EXECVAX(QStringLiteral("select ZAMKNIETY_OKRES, status from LATA_OBROTOWE where ID_LATA_OBROT = ?"),
            {qlonglong(DANE_LATA_OBROTOWE.get())});
    if (ERRORCODE()) {
        rt::Message(FILEERROR(), kInformacja, rt::Icon::Information, QStringLiteral("&OK"), 1);
        return;
    }
    long zamkniety = 0, status = 0;
    // A year without a row leaves both values 0, so it does not count as closed.
    if (NEXT(VAX_FK)) {
        zamkniety = long(VAX_FK.num(1).toLongLong());
        status = long(VAX_FK.num(2).toLongLong());
    }
    // Two tests by the kind of period. For day 2 the closing mark is compared as a number: every
    // period up to and including ZAMKNIETY_OKRES is closed. For day 28 that mark is ignored and
    // only the year's status 2 closes it.
    if ((d == 2 && zamkniety >= okres) || (d == 28 && status == 2)) {
        rt::Message(QStringLiteral("Bieżący okres obrotowy jest zamknięty."), kInformacja, rt::Icon::Information, QStringLiteral("&OK"), 1);
        return;
    }
    wlaczWstecz(true);
    // Tells the user how far the change reaches: any value of option 230 but "okresu", even a
    // missing one, announces the following periods as well.
    ustaw("?STR_ZAKRES_NUMERACJI", opcja(230) == QLatin1String("okresu")
                                       ? QStringLiteral("w bieżącym okresie obrotowym")
                                       : QStringLiteral("w bieżącym okresie obrotowym oraz w okresach następnych"));
    if (!wypelnijGrupy("?PT:SYMBOL", "?TXT_NAZWA", QStringLiteral("Przenumeruj w obrębie dziennika"),
                       QStringLiteral("Przenumeruj w obrębie typu dokumentu")))
        return;
    // On this page the next button changes data, so its caption says so; Wstecz and
    // doPrzenumerowanych put "Dalej" back.
    ustawDalej(QStringLiteral("Wykonaj"));
    pokazStrone(Przenumerowanie);
}

void ThisWindow::doLuk()
{
    wlaczWstecz(true);
    if (!wypelnijGrupy("?PT:SYMBOL2", "?TXT_NAZWA2", QStringLiteral("Wyszukaj w obrębie dziennika"), kWTypie))
        return;
    // No row for the whole year here: the search needs a period to search in or up to, and the
    // current one is offered.
    wypelnijOkresy(false);
    // The same period is either the only one searched or the last one, depending on how far the
    // numbering runs by option 230.
    window->setText(c("?PROMPT_OKRESY"), opcja(230) == QLatin1String("okresu") ? QStringLiteral("Wyszukaj w okresie obrotowym")
                                                                               : QStringLiteral("Wyszukaj do wybranego okresu włącznie"));
    ustawDalej(QStringLiteral("Wykonaj"));
    pokazStrone(ZakresLuk);
}

// Sends the chosen criteria to the server, gathers the findings sorted by record number and moves
// to page 4.
void ThisWindow::sprawdz()
{
    db::Params args{qlonglong(DANE_ID_UZYTKOWNIKA_NR.get()), qlonglong(DANE_ID_FIRMY.get()), qlonglong(DANE_LATA_OBROTOWE.get()),
                    qlonglong(okres("?QL:NAZWA").DATA)};
    std::array<int, 13> flagi{};
    // The window's order differs from the server's, so each flag goes to its argument's place:
    // ?SPR_BRAK_DZIENNIKA is fourth in the window but has argument 15, hence flagi[10].
    for (const Kryterium &k : kKryteria)
        flagi[size_t(k.argument - 5)] = znacznik(QString::fromLatin1(k.id)) == 1 ? 1 : 0;
    // Four marks for the leading arguments; the loop adds a mark with each flag, which keeps marks
    // and values at 17 each.
    QStringList marks{"?", "?", "?", "?"};
    for (int f : flagi) {
        args << f;
        marks << QStringLiteral("?");
    }
    auto &lista = listy.BLEDNE_ZAPISY;
    krok([&] {
        lista.clear();
        EXECVAX(QStringLiteral("CALL FK_DOKUMENTY_SPR(%1)").arg(marks.join(QStringLiteral(", "))), args);
        if (ERRORCODE())
            rt::Message(FILEERROR(), kOstrzezenie, rt::Icon::Exclamation, QStringLiteral("&OK"), 1);
        // Asked after every row taken; its answer is what the callback returns to
        // czytajKomunikaty, whereas the other two readers return true for each row.
        PytanieOBlok pytanie(500);
        QString blad;
        const bool ok = czytajKomunikaty(DANE_ID_UZYTKOWNIKA_NR.get(), QStringLiteral("FK_DOK"), [&](const Komunikat &k) {
            BledneZapisy z;
            z.POLE1 = k.TEKST[0];
            z.POLE2 = dataD6(dzienZTekstu(k.TEKST[1]));
            z.POLE3 = okresMR(dzienZTekstu(k.TEKST[2]));
            z.POLE4 = k.TEKST[3];
            z.POLE5 = dataD6(dzienZTekstu(k.TEKST[4]));
            // Crossed on purpose of the columns: text 6 is the error's description, shown last in
            // the list, and text 5 is the document's id, kept hidden in POLE7.
            z.POLE6 = k.TEKST[6];
            z.POLE7 = k.TEKST[5];
            // Before the search for a place, so that the key compared is the one that will be
            // stored.
            z.przytnij();
            // Inserts each row after those with an equal number, so several errors of one document
            // keep the order in which they came. The comparison is of texts, character by
            // character: "10" comes before "9".
            const auto at = std::upper_bound(lista.begin(), lista.end(), z.POLE1,
                                             [](const QString &key, const BledneZapisy &r) { return key < r.POLE1; });
            lista.insert(at, z);
            return pytanie.poWierszu();
        }, blad);
        if (!ok)
            rt::Message(blad, kOstrzezenie, rt::Icon::Exclamation, QStringLiteral("&OK"), 1);
    });
    ustaw("?STR_LICZBA", QStringLiteral("Liczba znalezionych dokumentów: %1").arg(lista.size()));
    wypelnijSortowanie(kSortowanie);
    szerokoscWynikow(true);
    wlaczDalej(false);
    pokazStrone(Bledy);
    pokazBledy();
}

void ThisWindow::pokazBledy()
{
    std::vector<rt::Row> rows;
    for (const BledneZapisy &z : listy.BLEDNE_ZAPISY)
        rows.push_back(rt::row({z.POLE1, z.POLE2, z.POLE3, z.POLE4, z.POLE5, z.POLE6}));
    pokazListe("?LIST1", std::move(rows));
}

// Reorders the shared list itself, not just the view, so the row number selected in the window
// still finds the right document in otworzDokument.
void ThisWindow::sortuj(int choice)
{
    using Z = BledneZapisy;
    // One entry per choice in kSortowanie, the later fields breaking ties: the third choice sorts
    // by period, then record number, then posting date.
    static const std::vector<KluczeSortu> klucze = {
        {&Z::POLE1, &Z::POLE2}, {&Z::POLE2, &Z::POLE1}, {&Z::POLE3, &Z::POLE1, &Z::POLE2},
        {&Z::POLE4, &Z::POLE5}, {&Z::POLE5, &Z::POLE4}, {&Z::POLE6, &Z::POLE1, &Z::POLE2},
    };
    if (sortujZapisy(listy.BLEDNE_ZAPISY, klucze, choice))
        pokazBledy();
}

// Renumbers after a confirmation and only while no other windows are open. The outcome is kept in
// local variables and told once the step has ended.
void ThisWindow::przenumeruj()
{
    if (rt::Message(QStringLiteral("Czy chcesz wykonać operację przenumerowania dokumentów ?"), kPytanie, rt::Icon::Question,
                    QStringLiteral("&Tak|&Nie"), 1) != 1)
        return;
    if (inneOknaOtwarte()) {
        rt::Message(kZamknijInneOkna, kInformacja, rt::Icon::Information, QStringLiteral("&OK"), 1);
        return;
    }
    QString blad;
    // Stays -1 if the procedure returns no row; the switch then ends without a message and page 2
    // remains.
    long wynik = -1;
    krok([&] {
        EXECSQL(QStringLiteral("CALL PRZENUMERUJ_DOKUMENTY(?, ?, ?, ?, ?)"),
                {qlonglong(DANE_ID_FIRMY.get()), qlonglong(DANE_LATA_OBROTOWE.get()), qlonglong(DANE_DATA_OKRESU.get()),
                 DANE_ID_UZYT.get(), qlonglong(grupa("?PT:SYMBOL").ID)});
        if (ERRORCODE())
            blad = FILEERROR();
        else if (NEXT(ZAPYTANIESQL))
            wynik = long(ZAPYTANIESQL.KOL1.toLongLong());
    });
    if (!blad.isEmpty()) {
        rt::Message(blad, kOstrzezenie, rt::Icon::Exclamation, QStringLiteral("&OK"), 1);
        return;
    }
    switch (wynik) {
    case 0:
        rt::Message(QStringLiteral("Przenumerowanie dokumentów zostało wykonane."), kInformacja, rt::Icon::Information, QStringLiteral("&OK"), 1);
        // Shows at once what was changed, from the rows the procedure left for this user.
        doPrzenumerowanych();
        return;
    case 1:
        rt::Message(QStringLiteral("Operacja nie została wykonana.|Isnieją dokumenty zablokowane przez innego użytkownika."), kInformacja,
                    rt::Icon::Information, QStringLiteral("&OK"), 1);
        return;
    case 2:
        rt::Message(QStringLiteral("Operacja nie została wykonana.|W wybranym okresie lub w okresach późniejszych isnieją zatwierdzone dokumenty."),
                    kInformacja, rt::Icon::Information, QStringLiteral("&OK"), 1);
        return;
    default:
        return;
    }
}

// Reached both after a successful run and by the button for the previous report. Either way the
// user stands on page 2, which is where Wstecz returns.
void ThisWindow::doPrzenumerowanych()
{
    wczytajPrzenumerowane();
    wlaczWstecz(true);
    wlaczDalej(false);
    ustawDalej(QStringLiteral("Dalej"));
    pokazStrone(Przenumerowane);
}

// Also runs when the check box for the current period changes: the rows are read again from the
// server, not filtered from the list, since the list holds only what passed the last time.
void ThisWindow::wczytajPrzenumerowane()
{
    auto &lista = listy.BLEDNE_ZAPISY;
    lista.clear();
    const bool biezacy = znacznik("?TYLKO_BIEZACY_OKRES") == 1;
    QString blad;
    if (!czytajKomunikaty(DANE_ID_UZYTKOWNIKA_NR.get(), QStringLiteral("PD"), [&](const Komunikat &k) {
            // Returning true skips this row and reads on.
            if (biezacy && dzienZTekstu(k.TEKST[2]) != DANE_DATA_OKRESU.get())
                return true;
            BledneZapisy z;
            // Numbers the rows kept, not those read: if the first of three rows is filtered out,
            // the other two get 1 and 2.
            z.POLE1 = QString::number(lista.size() + 1);
            z.POLE2 = k.TEKST[0];
            z.POLE3 = k.TEKST[1];
            z.przytnij();
            lista.push_back(z);
            return true;
        }, blad))
        rt::Message(blad, kOstrzezenie, rt::Icon::Exclamation, QStringLiteral("&OK"), 1);
    std::vector<rt::Row> rows;
    for (const BledneZapisy &z : lista)
        rows.push_back(rt::row({z.POLE1, z.POLE2, z.POLE3}));
    pokazListe("?LIST2", std::move(rows));
}

// A failed call keeps page 6 and the former list. A failure in reading is only told, and page 7
// opens with the rows read so far.
void ThisWindow::szukajLuk()
{
    QString blad;
    krok([&] {
        EXECVAX(QStringLiteral("CALL TG_POMINIETE_NR_EWIDENCYJNE(?, ?, ?, ?, ?)"),
                {qlonglong(DANE_ID_FIRMY.get()), qlonglong(DANE_LATA_OBROTOWE.get()), qlonglong(okres("?QL:NAZWA2").DATA),
                 qlonglong(DANE_ID_UZYTKOWNIKA_NR.get()), qlonglong(grupa("?PT:SYMBOL2").ID)});
        if (ERRORCODE()) {
            blad = FILEERROR();
            // Leaves only the lambda; the error is told after krok, where the method itself
            // returns.
            return;
        }
        auto &lista = listy.BLEDNE_ZAPISY;
        lista.clear();
        QString bladOdczytu;
        if (!czytajKomunikaty(DANE_ID_UZYTKOWNIKA_NR.get(), QStringLiteral("PNE"), [&](const Komunikat &k) {
                BledneZapisy z;
                z.POLE1 = QString::number(lista.size() + 1);
                z.POLE2 = k.TEKST[0];
                z.przytnij();
                lista.push_back(z);
                return true;
            }, bladOdczytu))
            rt::Message(bladOdczytu, kOstrzezenie, rt::Icon::Exclamation, QStringLiteral("&OK"), 1);
    });
    if (!blad.isEmpty()) {
        rt::Message(blad, kOstrzezenie, rt::Icon::Exclamation, QStringLiteral("&OK"), 1);
        return;
    }
    std::vector<rt::Row> rows;
    for (const BledneZapisy &z : listy.BLEDNE_ZAPISY)
        rows.push_back(rt::row({z.POLE1, z.POLE2}));
    wlaczDalej(false);
    pokazStrone(Luki);
    pokazListe("?LIST3", std::move(rows));
}

// Opens the selected finding's document for correction, after asking the server whether it is
// free. The list is not read again afterwards, so a corrected document stays on it until the next
// check.
void ThisWindow::otworzDokument()
{
    const int row = window->selected(c("?LIST1"));
    if (row < 1 || row > int(listy.BLEDNE_ZAPISY.size()))
        return;
    const long id = long(db::Decimal::fromString(listy.BLEDNE_ZAPISY[size_t(row - 1)].POLE7).toLongLong());
    // A text that gives 0 names no document, so nothing is asked of the server.
    if (id == 0)
        return;
    QString odpowiedz;
    bool jest = false;
    krok([&] {
        EXECVAX(QStringLiteral("CALL Popraw_Dokument(?, ?)"), {qlonglong(id), DANE_ID_UZYT.get()});
        jest = NEXT(VAX_FK);
        // Copied out at once, because VAX_FK is shared and later queries may overwrite it.
        odpowiedz = VAX_FK.col(1).trimmed();
    });
    if (!jest)
        return;
    // "0" lets the document be opened and "1" means another user holds it; any other answer does
    // nothing.
    if (odpowiedz == QLatin1String("0")) {
        // The year is read from the document itself, since the right to correct is judged for that
        // year.
        const long rok = long(db::Decimal::fromString(FUNCVAY(QStringLiteral("select id_lata_obrot from NAG_DOK where id_nag_dok = ?"),
                                                               {qlonglong(id)})).toLongLong());
        // 0 grants the correction and opens the document with 2 as the second argument; any other
        // result opens it with 4, and the step after correction is then left out.
        if (voucherslib::UPRAWNIENIA_POPRAW_DOKUMENT(1, id, rok) == 0) {
            if (voucherslib::UP_DOKUMENTY(id, 2, 0, 0) == 1)
                voucherslib::DOKUMENTY_RK_DEL(QStringLiteral("U"));
        } else {
            voucherslib::UP_DOKUMENTY(id, 4, 0, 0);
        }
    } else if (odpowiedz == QLatin1String("1")) {
        MSG_INF(QStringLiteral("Wybrany dokument jest zablokowany przez innego użytkownika."));
    }
}

// Each case restores what the page returned to needs: the caption "Dalej" on pages 1 and 3,
// "Wykonaj" on pages 2 and 6, and the next button, which the result pages had disabled.
void ThisWindow::Wstecz()
{
    switch (strona()) {
    case Przenumerowanie:
    case Zakres:
    case ZakresLuk:
        ustawDalej(QStringLiteral("Dalej"));
        wlaczDalej(true);
        // Page 1 is the start, so only this group of cases turns the back button off.
        wlaczWstecz(false);
        pokazStrone(Operacja);
        return;
    case Bledy:
        ustawDalej(QStringLiteral("Dalej"));
        wlaczDalej(true);
        // Undoes the widening that sprawdz made for the list of findings.
        szerokoscWynikow(false);
        pokazStrone(Zakres);
        return;
    case Przenumerowane:
        wlaczDalej(true);
        ustawDalej(QStringLiteral("Wykonaj"));
        pokazStrone(Przenumerowanie);
        return;
    case Luki:
        wlaczDalej(true);
        ustawDalej(QStringLiteral("Wykonaj"));
        pokazStrone(ZakresLuk);
        return;
    default:
        return;
    }
}

// Prints the list of the page shown; the three reports read the same shared rows, so the page
// decides which layout fits them.
void ThisWindow::drukujStrone()
{
    switch (strona()) {
    case Bledy:
        drukuj(QStringLiteral("Błędne dokumenty"), {}, Prn_Raport_Bledne_Dok_1);
        return;
    case Przenumerowane:
        drukuj(QStringLiteral("Przenumerowanie dokumentów - raport"), {}, Prn_Raport_Przenum_Dok);
        return;
    case Luki: {
        // Whether documents are numbered by type or by journal is not kept in a field; the prompt
        // set by doLuk is the record of it.
        const QString w = window->text(c("?TXT_NAZWA2")) == kWTypie ? QStringLiteral("Typ dokumentu :") : QStringLiteral("Dziennik :");
        drukuj(QStringLiteral("Brakujące numery ewidencyjne dokumentów - raport"),
               {QStringLiteral("Okres ograniczający: ") + okres("?QL:NAZWA2").NAZWA, w + grupa("?PT:SYMBOL2").SYMBOL},
               Prn_Raport_Luki_Dok);
        return;
    }
    default:
        return;
    }
}

} // namespace

// The window lives for one run, and its periods and groups go with it; a new call starts again at
// page 1.
void FK_Dokumenty()
{
    ThisWindow w;
    w.Run();
}

} // namespace checks
