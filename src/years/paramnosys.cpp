/*
 * Shows one user's option values as editable rows, writes the changed ones to the database, then
 * rebuilds the session's working context from them. Setup reads the stored values into m_zok.
 * Buduj_liste_opcji then joins them with the catalogue rows passing the group, topic and name
 * filters to form m_ok, the rows on screen. The editors hand their result to ustaw, which updates
 * the row and the working value, and most of them then let Ustaw_zaleznosci_opcji adjust dependent
 * options. Zapisz_opcje compares m_zok, not m_ok, with the database, so a change that stays in the
 * row alone is not written.
 */
#include "years.h"
#include "edycja_opcji.h"
#include "ustawienia_pracy.h"
#include "zbior_opcji.h"

#include <libs/commonfuncs/blad_zapisu.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <libs/commonfuncs/data_wpisana.h>
#include <libs/coredata/coredata.h>
#include <libs/pickers/pickers.h>

#include <db/transaction.h>

#include "runtime/cursor.h"
#include "runtime/events.h"
#include "runtime/filedialog.h"
#include "runtime/message.h"
#include "runtime/register.h"
#include "runtime/stdwindow.h"
#include "runtime/text.h"
#include "runtime/toolkit.h"

#include <map>

// The user's own settings: the user options of the catalogue with their
// values in the working company, edited in place in the option list and
// saved for the working company alone or for all the user's companies. A
// save then gives the working context the year, period, currency, posting
// date and company name it names.
//
// The working values keep the stored text whole; the list shows 50
// characters of it, so a value the user leaves alone is never shortened.

namespace years {
namespace {

// Lies outside the 0xBBGGRR range, so it can mean "no colour of its own"; stan() writes it to take
// the grey off a row again.
constexpr long kDomyslny = -1;
constexpr long kSzary = 0x808080;
// Read as 0xBBGGRR, this is blue 4F, green 4F, red FF: a light red, not a light blue.
constexpr long kCzerwony = 0x4F4FFF;
constexpr long kCzerwonyZaznaczony = 0xDFDFFF;
constexpr long kZamkniety = 0x808000;              // 0xBBGGRR: teal
constexpr long kZamknietyZaznaczony = 0xF3FED6;
// Shared cut for shown values and for choices in the drop list. Both sides need the same length,
// because edytuj finds the current choice by comparing the two texts.
constexpr int kSzerokoscWartosci = 50;

const QString kInneOkna = QStringLiteral("W celu wykonania tej operacji, konieczne jest zamknięcie wszystkich innych okien aplikacji.");
const QString kTytul = QStringLiteral("Ustawienia własne użytkownika");
const QString kCaptionPytanie = QStringLiteral("KV-Zordi: Pytanie");

// Options written for the working company only; every other one goes to all
// the user's companies.
bool tylkoBiezacaFirma(long option)
{
    // Decides which update Zapisz_opcje runs: a changed option 7 is written with id_firmy in its
    // condition, while a changed option 69 is written to the user's rows in all companies.
    return option == 7 || option == 8 || option == 9 || option == 10 || option == 58 || option == 70 || option == 71;
}
// These two are stored as a day number and shown as date text. pokazana converts one way and
// przyjmijPole the other, so an option added here changes its stored form as well as its look.
bool opcjaDaty(long option) { return option == 10 || option == 11; }
// Accounts the chart offers restricted to sub-accounts and takes unchecked.
bool kontoBezSprawdzenia(long option)
{
    // Consulted in two places: kontoZPlanu turns it into the picker's status 2, and oknoWpisu
    // passes it on as the combo's kontoBezKontroli.
    return option == 130 || option == 150 || option == 195 || option == 196 || option == 200 || option == 201 || option == 227;
}

rt::ControlDecl at(const char *id, rt::Ctl type, const QString &text, int x, int y, int w = 0, int h = 0)
{
    return rt::control(QString::fromLatin1(id), type, text, QRect(x, y, w, h));
}

// Each k.back() line sets a property of the control pushed just before it, so those lines must
// stay directly under their push_back. The ids are looked up as text throughout the class, so a
// renamed control has to be renamed there too.
rt::WindowDecl declaration()
{
    rt::WindowDecl d = rt::windowDecl(kTytul, 468, 241);
    d.icon = QStringLiteral("konfiguracjauzytkow.ico");
    d.resizable = true;
    auto &k = d.controls;
    // the header band's end piece at its left, beside the header text
    k.push_back(at("?IMAGE1", rt::Ctl::Image, {}, 2, 2, 7, 15));
    k.back().icon = QStringLiteral("toolbar1.bmp");
    // the band behind the header and the search; the second piece runs on to the window's right edge
    k.push_back(at("?IMAGE2", rt::Ctl::Image, {}, 9, 2, 283, 15));
    k.back().icon = QStringLiteral("toolbar2.bmp");
    k.push_back(at("?IMAGE3", rt::Ctl::Image, {}, 260, 2, 0, 15));
    k.back().icon = QStringLiteral("toolbar2.bmp");
    k.push_back(at("?STR_PPF", rt::Ctl::String, kTytul, 14, 4, 200, 12));
    k.back().look.font = {12, 700};
    k.push_back(at("?STR_SZUKAJ", rt::Ctl::Prompt, QStringLiteral("Szukaj wg nazwy"), 290, 6, 70, 10));
    k.push_back(at("?SZUKAJ", rt::Ctl::Entry, {}, 366, 4, 98, 12));
    k.back().tip = QStringLiteral("Szukaj wg nazwy");
    k.back().picture = QStringLiteral("@s50");
    k.push_back(at("?LIST4", rt::Ctl::DropList, {}, 4, 22, 150, 12));
    k.back().tip = QStringLiteral("Grupa opcji");
    k.push_back(at("?LIST1", rt::Ctl::List, {}, 4, 40, 150, 125));
    k.back().tree = true;
    // the group list and the topic tree on the splitter's left, the option list on its right
    k.push_back(at("?VSPLIT", rt::Ctl::Region, {}, 155, 22, 3, 143));
    k.back().splitFirst = {QStringLiteral("?LIST4"), QStringLiteral("?LIST1")};
    k.back().splitSecond = {QStringLiteral("?LIST2")};
    k.push_back(at("?LIST2", rt::Ctl::List, {}, 159, 22, 305, 143));
    k.back().columns = QStringList{QStringLiteral("Nazwa"), QStringLiteral("Użyta wartość")};
    k.back().look.columns = rt::columns({{200}, {70}});
    // the in-place editors of the value column
    k.push_back(at("?DPK:NAZWA", rt::Ctl::DropList, {}, 364, 22, 100, 12));
    k.back().tip = QStringLiteral("Użyta wartość");
    k.back().belongsTo = QStringLiteral("?LIST2");
    // Columns count from 1 here: 2 is "Użyta wartość", the value column.
    k.back().editsColumn = 2;
    k.back().hidden = true;
    k.push_back(at("?ENTRY_KONTROL", rt::Ctl::Entry, {}, 364, 22, 100, 12));
    k.back().tip = QStringLiteral("Użyta wartość");
    k.back().picture = QStringLiteral("@s50");
    k.back().belongsTo = QStringLiteral("?LIST2");
    k.back().editsColumn = 2;
    k.back().hidden = true;
    k.push_back(at("?C:NAZWA", rt::Ctl::Combo, {}, 364, 22, 88, 12));
    k.back().tip = QStringLiteral("Użyta wartość");
    k.back().belongsTo = QStringLiteral("?LIST2");
    k.back().editsColumn = 2;
    k.back().hidden = true;
    k.push_back(at("?B_C_NAZWA", rt::Ctl::Button, {}, 452, 22, 12, 12));
    k.back().icon = QStringLiteral("~m_book.ico");
    k.back().belongsTo = QStringLiteral("?C:NAZWA");
    k.back().hidden = true;
    k.push_back(at("?TXT_OPIS", rt::Ctl::Text, {}, 4, 169, 460, 45));
    k.back().readOnly = true;
    k.push_back(at("?STR_HISTORIA", rt::Ctl::String, QStringLiteral("Ctrl+H"), 8, 215, 40, 8));
    k.push_back(at("?B_HISTORIA", rt::Ctl::Button, QStringLiteral("Historia zmian"), 4, 224, 50, 14));
    k.back().key = rt::Key::letter('H', rt::Key::Ctrl);
    k.push_back(at("?STRING1", rt::Ctl::String, QStringLiteral("F9"), 61, 215, 40, 8));
    k.push_back(at("?B_ZASTOSUJ", rt::Ctl::Button, QStringLiteral("Zastosuj"), 57, 224, 50, 14));
    k.back().key = 0x78;   // F9
    // Starts disabled because nothing has changed yet; zmiana enables it and wyczyscZmiany
    // disables it again.
    k.back().disabled = true;
    k.push_back(at("?STR_KOPIUJ", rt::Ctl::String, QStringLiteral("Ctrl+C"), 115, 215, 40, 8));
    k.back().hidden = true;
    k.push_back(at("?B_KOPIUJ", rt::Ctl::Button, QStringLiteral("Kopiuj do innego użytkownika"), 111, 224, 135, 14));
    k.back().key = rt::Key::letter('C', rt::Key::Ctrl);
    // Stays hidden unless Setup finds DANE_ADMINISTRATOR equal to 1.
    k.back().hidden = true;
    // "OK" stays with the other buttons at the left; only "Zamknij" keeps to the right edge
    k.push_back(at("?GROUP1", rt::Ctl::Group, {}, 360, 214, 50, 26));
    k.back().hidden = true;
    k.back().anchor = rt::Anchor::Left;
    // These two controls name ?GROUP1 instead of giving a rectangle of their own, and the group
    // above is hidden.
    k.push_back(rt::control("?STRING2", rt::Ctl::String, QStringLiteral("F10"), QStringLiteral("?GROUP1")));
    k.push_back(rt::control("?B_OK", rt::Ctl::Button, QStringLiteral("OK"), QStringLiteral("?GROUP1")));
    k.back().key = rt::Key::F10;
    k.push_back(at("?STRING3", rt::Ctl::String, QStringLiteral("Esc"), 418, 215, 40, 8));
    k.push_back(at("?B_ANULUJ", rt::Ctl::Button, QStringLiteral("Zamknij"), 414, 224, 50, 14));
    k.back().key = rt::Key::Esc;
    rt::focusBarsOnLists(d);
    return d;
}

rt::FrameOptions frameOptions()
{
    rt::FrameOptions o = rt::frameOptions(QStringLiteral("ParamNoSys"), QStringLiteral("?B_ANULUJ"),
                                          rt::Frame::Guarded | rt::Frame::Registered | rt::Frame::Resizable);
    o.navigatorExcluded = {QStringLiteral("?LIST4"), QStringLiteral("?LIST1"), QStringLiteral("?LIST2"),
                           QStringLiteral("?C:NAZWA"), QStringLiteral("?ENTRY_KONTROL")};
    return o;
}

// A row of the group filter. poziom counts from 0 and is raised by one for the list; id is kept as
// text, where "-1" stands for no filter.
struct Grupa {      // GOK
    QString nazwa;
    int poziom;
    QString id;
};
// The order is also the lookup: list row n is kGrupy[n - 1]. Choosing row 3 gives kGrupy[2], so
// the query filters on group 2. Reordering the entries is harmless, but sorting or filtering the
// displayed rows alone would select wrong groups.
const Grupa kGrupy[] = {
    {QStringLiteral("<wszystkie grupy>"), 0, QStringLiteral("-1")}, {QStringLiteral("dokumenty"), 1, QStringLiteral("1")},
    {QStringLiteral("księga główna"), 1, QStringLiteral("2")},      {QStringLiteral("rozrachunki"), 1, QStringLiteral("3")},
    {QStringLiteral("rejestr VAT"), 1, QStringLiteral("4")},        {QStringLiteral("pozostałe"), 1, QStringLiteral("0")},
};

struct Temat {      // GTK
    QString nazwa;
    int poziom;
    long id;
};
// Looked up by position like the groups: row 2 is kTematy[1], topic 53. Topic 0 is a real filter
// value; -1 alone switches the filter off.
const Temat kTematy[] = {
    {QStringLiteral("Wszystkie tematy"), 0, -1},
    {QStringLiteral("Rok, okres, data księgowania"), 1, 53},
    {QStringLiteral("Automatyczne uzupełnianie danych"), 1, 50},
    {QStringLiteral("Automatyczne otwieranie formularzy"), 1, 51},
    {QStringLiteral("Przenoszenie z poprzednich pozycji"), 1, 52},
    {QStringLiteral("Wprowadzanie dokumentów"), 1, 55},
    {QStringLiteral("Konfiguracja wyświetlania"), 1, 54},
    {QStringLiteral("Pozostałe"), 1, 0},
};

// One row of the option list. Rebuilt from the catalogue and m_zok at each filter change, so
// nothing that must survive a change of filter may live here alone.
struct Opcja {      // OK
    QString nazwa;
    // The suffix 1 marks the name column and 2 the value column; fg and bg colour the plain row,
    // sfg and sbg the selected one.
    long fg1 = kDomyslny, bg1 = kDomyslny, sfg1 = kDomyslny, sbg1 = kDomyslny;
    QString wartosc;                       // as shown, 50 characters
    long fg2 = kDomyslny, bg2 = kDomyslny, sfg2 = kDomyslny, sbg2 = kDomyslny;
    long id = 0;
    // Chooses the editor: 'C' opens the drop list, 'E' the plain entry, anything else the combo,
    // whose button then knows 'S', 'D', 'K', 'W' and 'P'.
    QChar kontrolka;
    // Tested by edytuj, which opens no editor on such a row. The flag is set by the dependency
    // rules, not read from the database.
    bool nieEdytowalny = false;
};

// One choice of the drop list, with colours for the plain and the selected state.
struct Wartosc {    // DPK
    QString nazwa;
    long fg = kDomyslny, bg = kDomyslny, sfg = kDomyslny, sbg = kDomyslny;
    // Day number of a period, filled in for option 8; the other value lists leave it 0.
    long data = 0;
};

// Tells which editor is open. TakeAccepted compares it before taking a value, so an acceptance
// arriving after the editor has closed changes nothing.
enum class Edytor { Brak, Lista, Pole, Combo };

/** A LIKE pattern that finds the text itself: its wildcards count as letters. */
QString wzorzecZawiera(const QString &text)
{
    QString t = text;
    // The escape sign itself must be doubled first; done later, it would also double the signs
    // added for the wildcards. The text 50%! becomes 50%!!, then 50!%!!, and the result is
    // %50!%!!%. The query has to name the same sign in its escape clause.
    t.replace(QLatin1Char('!'), QStringLiteral("!!"));
    t.replace(QLatin1Char('%'), QStringLiteral("!%"));
    t.replace(QLatin1Char('_'), QStringLiteral("!_"));
    t.replace(QLatin1Char('['), QStringLiteral("!["));
    return QLatin1Char('%') + t + QLatin1Char('%');
}

/** The server's date ("d-m-yyyy"); the local date when it gives none. */
long dataSerwera()
{
    // The text is put together from Day, Month and Year, so its order does not depend on the
    // server's language or date format.
    const QString text = FUNCVAY(QStringLiteral("select convert(varchar(10),Day(GetDate()))+'-'+convert(varchar(10),Month(GetDate()))"
                                                "+'-'+convert(varchar(10),Year(GetDate()))"));
    const long day = coredata::dayFromText(text);
    // A day number of 0 means the text gave no date, for instance after a query without a result.
    return day ? day : coredata::today();
}

class ThisWindow : public rt::StandardWindow {
public:
    explicit ThisWindow(std::uint8_t mode) : rt::StandardWindow(frameOptions(), declaration()), m_tryb(mode) {}

    rt::Level Setup() override;
    rt::Level TakeAccepted() override;
    rt::Level TakeEvent() override;
    rt::Level TakeNewSelection() override;
    rt::Level TakeSelected() override;
    rt::Level TakeWindowEvent() override;

private:
    void Wczytaj_grupy_opcji();
    void Wczytaj_tematy_uzytkownika();
    void Wczytaj_opcje_uzytkownika();
    void Buduj_liste_opcji();
    void Pokaz_opis_opcji();
    void Ustaw_zaleznosci_opcji(size_t row);
    void Wczytaj_wartosci_opcji(long option);
    void Wczytaj_okresy_opcji();
    void wczytajListe(const QString &statement, const db::Params &params, bool emptyFirst, bool warn);
    bool Zapisz_opcje();
    bool Zapisz_zbior_opcji(QString &error);
    void Zastosuj_ustawienia_uzytkownika();

    void pokazOpcje();
    int wiersz(long option) const;
    Opcja *opcja(long option);
    void ustaw(long option, const QString &shown, bool working, const QString &value = {});
    void zmiana();
    void wyczyscZmiany();
    void edytuj();
    void schowajEdytor();
    void przyjmijListe();
    void przyjmijPole();
    void przyjmijCombo();
    OknoWpisu oknoWpisu(long id);
    void wybierzPrzyciskiem();
    void kontaParametry(const Opcja &o);
    QString kontoZPlanu(long option, const QString &start, bool restricted);
    void zastosuj();
    void zamknij();
    void kopiuj();
    bool sprawdzDate();
    // One entry in the thread list is taken as this window itself, so other windows begin at a
    // count of 2.
    bool inneOkna() const { return rt::DANE_WATKI().count() > 1; }
    bool budzet() const { return DANE_CZY_WERSJA_BUDZET.get() == 1; }
    int lista() const { return ctl(QStringLiteral("?LIST2")); }

    std::uint8_t m_tryb;
    // Same order as the rows of ?LIST2: list row n is m_ok[n - 1].
    std::vector<Opcja> m_ok;
    std::map<long, QString> m_zok;           // ZOK: every stored option of the company, whole
    // The choices behind the rows of ?DPK:NAZWA, in the same order; przyjmijListe indexes it by
    // the selected row, so the two must be filled together.
    std::vector<Wartosc> m_dpk;
    Edytor m_edytor = Edytor::Brak;
    long m_edytowana = 0;                    // the option under the editor
    bool m_czyZmiany = false;                // CZY_ZMIANY
    // Set when the account set has been opened for editing. It makes the next save write the set
    // too and is cleared once that save has succeeded.
    bool m_czyZmianaZbioru = false;          // CZY_ZMIANA_ZBIORU
    int m_licznikAkceptacji = 0;             // LICZNIK_AKCEPTACJI of the entry
    WpisZPrzyciskiem m_wpis;                 // and of the combo
    // Day number of the chosen period. It travels beside the text of option 8 and becomes
    // DANE_DATA_OKRESU after a save.
    long m_wybranyOkres = 0;                 // WYBRANY_OKRES
    bool m_zamykanie = false;                // the closing question has been answered
};

rt::Level ThisWindow::Setup()
{
    window->setTitle(kTytul);
    window->setText(ctl(QStringLiteral("?STR_PPF")), kTytul);
    for (const char *label : {"?STR_HISTORIA", "?STRING1", "?STR_KOPIUJ", "?STRING2", "?STRING3"})
        window->setFontColor(ctl(QString::fromLatin1(label)), kSzary);
    // the change log belongs to the company parameters
    window->setHidden(ctl(QStringLiteral("?B_HISTORIA")), true);
    window->setHidden(ctl(QStringLiteral("?STR_HISTORIA")), true);
    // Shows the copy button and its key label together; kopiuj tests the same condition again.
    if (DANE_ADMINISTRATOR.get() == 1) {
        window->setHidden(ctl(QStringLiteral("?STR_KOPIUJ")), false);
        window->setHidden(ctl(QStringLiteral("?B_KOPIUJ")), false);
    }
    Wyczysc_zbior_opcji();

    rt::WaitCursor czekaj;
    Wczytaj_grupy_opcji();
    // Starts from the period in use, so a save in which option 8 was not touched puts the same
    // period back.
    m_wybranyOkres = DANE_DATA_OKRESU;
    Wczytaj_tematy_uzytkownika();
    // Has to come before Buduj_liste_opcji, which takes the shown values from m_zok.
    Wczytaj_opcje_uzytkownika();
    // The keys registered from here on arrive in TakeEvent as AlertKey events. A key registered
    // here without a branch there goes on to the base class.
    window->alert(ctl(QStringLiteral("?SZUKAJ")), 1, rt::Key::Enter);
    window->alert(lista(), 1, rt::Key::Enter);
    window->alert(ctl(QStringLiteral("?ENTRY_KONTROL")), 1, rt::Key::Enter);
    window->alert(ctl(QStringLiteral("?C:NAZWA")), 1, rt::Key::Enter);
    // Enter on the drop list takes the value chosen in it, rather than moving on and losing it
    window->alert(ctl(QStringLiteral("?DPK:NAZWA")), 1, rt::Key::Enter);
    // Esc in an editor ends the edit alone; the window's own Esc is the next one
    for (const char *id : {"?DPK:NAZWA", "?ENTRY_KONTROL", "?C:NAZWA", "?B_C_NAZWA"})
        window->alert(ctl(QString::fromLatin1(id)), 2, rt::Key::Esc);
    // Up and Down go to wybierzSasiedniaWartosc in TakeEvent, which handles the step to a
    // neighbouring value.
    window->alert(ctl(QStringLiteral("?DPK:NAZWA")), 3, rt::Key::Up);
    window->alert(ctl(QStringLiteral("?DPK:NAZWA")), 4, rt::Key::Down);
    Help.SetTopic(QStringLiteral("05_20_parametry_globalne_pracy_firmy.htm"));

    const int drzewo = ctl(QStringLiteral("?LIST1"));
    // Row 1 is the "all topics" entry. The selection must stand before Buduj_liste_opcji reads it,
    // so that the first list comes up unfiltered.
    window->setSelected(drzewo, 1);
    window->setFocus(drzewo);
    FIRSTFIELD = drzewo;
    Buduj_liste_opcji();
    return rt::Level::Benign;
}

void ThisWindow::Wczytaj_grupy_opcji()
{
    std::vector<rt::Row> rows;
    for (const Grupa &g : kGrupy) {
        rt::Row r = rt::row({g.nazwa});
        // The tables count levels from 0 and the list from 1: "<wszystkie grupy>" goes from 0 to
        // 1, the groups below it from 1 to 2.
        r.level = g.poziom + 1;
        rows.push_back(std::move(r));
    }
    Internal::pokazListe(*window, ctl(QStringLiteral("?LIST4")), std::move(rows), 1);
}

void ThisWindow::Wczytaj_tematy_uzytkownika()
{
    std::vector<rt::Row> rows;
    for (const Temat &t : kTematy) {
        rt::Row r = rt::row({t.nazwa});
        r.level = t.poziom + 1;
        r.icon = QStringLiteral("~firma.ico");
        rows.push_back(std::move(r));
    }
    window->setRows(ctl(QStringLiteral("?LIST1")), std::move(rows));
}

void ThisWindow::Wczytaj_opcje_uzytkownika()
{
    // Cleared before the query, so a failed read leaves the map empty. The options then show no
    // value, and a save updates none of them, since it passes over options missing from the map.
    m_zok.clear();
    EXECVAX(QStringLiteral("select id_opcje, nazwa_wartosci from OPCJE_UZYTKOWNIKA where id_firmy = ? and id_uzyt = ?"),
            {qlonglong(DANE_ID_FIRMY.get()), DANE_ID_UZYT.get()});
    if (ERRORCODE())
        return;
    // Trailing blanks are dropped here just as in Zapisz_opcje; if one side kept them, untouched
    // values would count as changed and be written.
    while (NEXT(VAX_FK))
        m_zok[long(VAX_FK.num(1).toLongLong())] = rt::withoutTrailingBlanks(VAX_FK.col(2));
}

// Turns a stored value into the text of the value column. The full stored text stays in m_zok.
QString pokazana(long option, const QString &value)
{
    if (opcjaDaty(option)) {
        bool number = false;
        const long day = value.trimmed().toLong(&number);
        // A date option whose stored text is not a number is shown as it stands, cut like any
        // other value.
        return number ? coredata::dayText(day) : value.left(kSzerokoscWartosci);
    }
    return value.left(kSzerokoscWartosci);
}

// Rebuilds the option list from the filters. Unsaved edits survive a change of filter because the
// values come from m_zok, not from the old rows. All filters in force are combined with "and".
void ThisWindow::Buduj_liste_opcji()
{
    rt::WaitCursor czekaj;
    // The editor belongs to a row about to be discarded, so it is closed before m_ok is emptied.
    schowajEdytor();
    const int grupa = window->selected(ctl(QStringLiteral("?LIST4")));
    const int temat = window->selected(ctl(QStringLiteral("?LIST1")));
    // No selection, or one outside the table, falls back to "-1" and so to no filter.
    const QString grupaId = grupa >= 1 && grupa <= int(std::size(kGrupy)) ? kGrupy[grupa - 1].id : QStringLiteral("-1");
    const long tematId = temat >= 1 && temat <= int(std::size(kTematy)) ? kTematy[temat - 1].id : -1;
    const QString szukaj = window->valueText(ctl(QStringLiteral("?SZUKAJ"))).trimmed();
    m_ok.clear();

    // Each condition added to where must push its parameter in the same step, since the question
    // marks are matched by position. Group 2 with the search text "konto" gives two conditions and
    // the parameters 2 and "%konto%".
    QString where;
    db::Params params;
    if (grupaId != QLatin1String("-1")) {
        where += QStringLiteral("id_grupy_opcje = ? and ");
        params.push_back(grupaId.toInt());
    }
    if (tematId != -1) {
        where += QStringLiteral("id_tematy_opcje = ? and ");
        params.push_back(qlonglong(tematId));
    }
    if (!szukaj.isEmpty()) {
        where += QStringLiteral("nazwa_opcji like ? escape '!' and ");
        params.push_back(wzorzecZawiera(szukaj));
    }
    // Each optional part ends in "and", so the fixed isnull condition must stay last; it also
    // keeps the statement valid when no filter is set. A null czy_sys counts as 0 and the option
    // is listed.
    EXECVAX(QStringLiteral("select id_opcje, nazwa_opcji, kontrolka from OPCJE where ") + where
                + QStringLiteral("isnull(czy_sys,0) = 0 order by id_tematy_opcje, sortowanie"),
            params);
    if (ERRORCODE()) {
        MSG_OST(FILEERROR());
    } else {
        while (NEXT(VAX_FK)) {
            const long id = long(VAX_FK.num(1).toLongLong());
            // Left out of the list in both variants of the program; their stored values still sit
            // in m_zok.
            if (id == 76 || id == 78 || id == 63 || id == 64)
                continue;
            // Listed in the budget variant alone.
            if (!budzet() && (id == 233 || id == 48 || id == 194 || id == 74))
                continue;
            Opcja o;
            o.id = id;
            o.nazwa = rt::withoutTrailingBlanks(VAX_FK.col(2)).left(200);
            if (budzet() && id == 224)
                o.nazwa = QStringLiteral("Czy używać klasyfikacji rozrachunków");
            if (budzet() && id == 225)
                o.nazwa = QStringLiteral("Czy używać transakcji rozrachunków");
            // An option the user has no stored row for is listed with an empty value.
            const auto it = m_zok.find(id);
            o.wartosc = it == m_zok.end() ? QString() : pokazana(id, it->second);
            {
                // Only the first letter counts. A blank control type becomes a null character,
                // which edytuj sends to the combo and for which the combo's button does nothing.
                const QString k = VAX_FK.col(3).trimmed();
                o.kontrolka = k.isEmpty() ? QChar() : k.front();
            }
            m_ok.push_back(o);
        }
    }
    // A second pass, after all rows are in place: the rules look up other options by number, and
    // inside the loop above they would miss those sorted further down. The rules may also alter
    // m_zok here, without enabling Zastosuj.
    for (size_t i = 0; i < m_ok.size(); ++i)
        Ustaw_zaleznosci_opcji(i);
    pokazOpcje();
    // pokazOpcje keeps the old row number where it can, but after a new filter that number means
    // another option, so the bar goes back to the top.
    window->setSelected(lista(), m_ok.empty() ? 0 : 1);
    Pokaz_opis_opcji();
}

// Redraws the list from m_ok without reading the database. Whoever changes a row's text, colour or
// lock has to call this for it to be seen.
void ThisWindow::pokazOpcje()
{
    std::vector<rt::Row> rows;
    rows.reserve(m_ok.size());
    for (const Opcja &o : m_ok) {
        rt::Row r = rt::row({o.nazwa, o.wartosc});
        // each column keeps its own text and background; the bar takes the name's
        const rt::RowColors name = rt::rowColorsFromColorRefs(o.fg1, o.bg1, o.sfg1, o.sbg1);
        const rt::RowColors value = rt::rowColorsFromColorRefs(o.fg2, o.bg2, o.sfg2, o.sbg2);
        r.colors = {name.text, value.text};
        r.backgrounds = {name.background, value.background};
        r.look.selectedText = name.selectedText;
        r.look.selectedBackground = name.selectedBackground;
        rows.push_back(std::move(r));
    }
    // Read before the rows are replaced and put back afterwards if the row still exists; otherwise
    // the first row is taken, or 0 for an empty list.
    const int sel = window->selected(lista());
    window->setRows(lista(), std::move(rows));
    window->setSelected(lista(), sel >= 1 && sel <= int(m_ok.size()) ? sel : (m_ok.empty() ? 0 : 1));
}

void ThisWindow::Pokaz_opis_opcji()
{
    QString opis;
    const int sel = window->selected(lista());
    // Without a selected row the text stays empty, which clears the description of the previous
    // option.
    if (sel >= 1 && sel <= int(m_ok.size())) {
        const long id = m_ok[size_t(sel - 1)].id;
        opis = FUNCVAZ(QStringLiteral("select opis from OPCJE where id_opcje = ?"), {qlonglong(id)});
        // Goes with the renamed labels in Buduj_liste_opcji: in the budget variant 224 speaks of
        // classification and 225 of transactions, so the descriptions swap the same words.
        if (budzet() && id == 224)
            opis = ZAMIEN_WYRAZENIE(opis, QStringLiteral("Transakcja"), QStringLiteral("Klasyfikacja"));
        else if (budzet() && id == 225)
            opis = ZAMIEN_WYRAZENIE(opis, QStringLiteral("Klasyfikacja"), QStringLiteral("Transakcja"));
    }
    window->setValue(ctl(QStringLiteral("?TXT_OPIS")), opis.left(4000));
}

// Returns the position counted from 0, or -1 when the current filter hides the option. List
// selections count from 1, so one has to be added before using it as a selection.
int ThisWindow::wiersz(long option) const
{
    for (size_t i = 0; i < m_ok.size(); ++i)
        if (m_ok[i].id == option)
            return int(i);
    return -1;
}

// The pointer leads into m_ok and is good only until the vector is rebuilt. It is null when the
// option is filtered out, which each caller has to expect.
Opcja *ThisWindow::opcja(long option)
{
    const int i = wiersz(option);
    return i < 0 ? nullptr : &m_ok[size_t(i)];
}

// The shown value of a listed option and, when `working`, the working value
// of an option the user has a stored row for (`value`, or the shown text).
void ThisWindow::ustaw(long option, const QString &shown, bool working, const QString &value)
{
    if (Opcja *o = opcja(option))
        o->wartosc = shown.left(kSzerokoscWartosci);
    // Runs even when the option is not on the list, so a rule can change a hidden option. No entry
    // is created for an option without a stored row, as the save does updates and no inserts. A
    // null value means "store the shown text"; date options pass their day number instead.
    if (working) {
        auto it = m_zok.find(option);
        if (it != m_zok.end())
            it->second = value.isNull() ? shown : value;
    }
}

// Sets the lock and the grey of a dependent row together, for both columns. Passing false for both
// gives the row back to the user.
void stan(Opcja &o, bool readOnly, bool grey)
{
    o.nieEdytowalny = readOnly;
    o.fg1 = o.fg2 = grey ? kSzary : kDomyslny;
}

// Applies what the value of one option means for others. It looks at the shown value, acts on rows
// by option number and does not call itself, so a value set here does not trigger the rules of the
// option it is set on. It leaves the redraw and the change flag to the caller.
void ThisWindow::Ustaw_zaleznosci_opcji(size_t row)
{
    if (row >= m_ok.size())
        return;
    const long id = m_ok[row].id;
    const QString v = m_ok[row].wartosc;
    if (id == 12) {
        Opcja *data = opcja(10);
        // The user is asked for the date, so option 10 becomes editable again after an earlier
        // lock.
        if (v == QLatin1String("pytaj")) {
            if (data)
                stan(*data, false, false);
        } else if (v == QLatin1String("z systemu")) {
            if (data) {
                data->wartosc = coredata::dayText(dataSerwera());
                stan(*data, true, true);
            }
            ustaw(10, data ? data->wartosc : QString(), true, QString::number(coredata::today()));
            // Option 11 follows the current date when option 13 is listed and says so; its day
            // number goes in beside the shown text.
            const Opcja *rule = opcja(13);
            if (rule && rule->wartosc == QLatin1String("z daty bieżącej"))
                ustaw(11, coredata::dayText(coredata::today()), true, QString::number(coredata::today()));
        }
    } else if (id == 105 || id == 120 || id == 223 || id == 230) {
        // Marks these options in red in both columns and both states; they remain editable.
        Opcja &o = m_ok[row];
        o.nieEdytowalny = false;
        o.fg1 = o.fg2 = kCzerwony;
        o.sfg1 = o.sfg2 = kCzerwonyZaznaczony;
    } else if (id == 185) {
        // Automatic mode fixes option 190 at "tak" and locks its row; manual mode unlocks the row
        // and leaves its value alone. The ustaw call stands outside the row check so that the
        // working value follows even when 190 is filtered out.
        Opcja *vat = opcja(190);
        if (v == QLatin1String("automatycznie")) {
            if (vat) {
                vat->wartosc = QStringLiteral("tak");
                stan(*vat, true, true);
            }
            ustaw(190, QStringLiteral("tak"), true);
        } else if (v == QLatin1String("ręcznie") && vat) {
            stan(*vat, false, false);
        }
    } else if (id == kOpcjaRachunekKosztow) {
        // Cost accounting in one account group fixes the variant in option 115: kTylkoZespol4
        // gives "porównawczy", kTylkoZespol5 gives "kalkulacyjny". Options 131, 109 and 115 are
        // then locked, and kZespol4i5 unlocks them. Each pointer can be null under a filter.
        Opcja *o131 = opcja(131), *o109 = opcja(109), *o115 = opcja(115);
        if (v == kTylkoZespol4 || v == kTylkoZespol5) {
            const bool zespol4 = v == kTylkoZespol4;
            const QString wariant = zespol4 ? QStringLiteral("porównawczy") : QStringLiteral("kalkulacyjny");
            if (o131)
                stan(*o131, true, true);
            if (o109) {
                if (!zespol4)
                    o109->wartosc = QStringLiteral("ignoruj");
                stan(*o109, true, true);
            }
            if (o115) {
                o115->wartosc = wariant;
                stan(*o115, true, true);
            }
            ustaw(115, wariant, true);
        } else if (v == kZespol4i5) {
            if (o131)
                stan(*o131, false, false);
            if (o109) {
                if (o109->wartosc == QLatin1String("ignoruj"))
                    o109->wartosc = QStringLiteral("ostrzegaj");
                stan(*o109, false, false);
            }
            if (o115)
                stan(*o115, false, false);
        }
    }
}

// --- value lists ---------------------------------------------------------------

void ThisWindow::wczytajListe(const QString &statement, const db::Params &params, bool emptyFirst, bool warn)
{
    // The blank first row lets the user choose no value at all.
    if (emptyFirst)
        m_dpk.push_back(Wartosc{});
    EXECVAX(statement, params);
    // A failed query leaves no choices, the blank row included, so there is no selection for
    // przyjmijListe to accept. The message is shown only where the caller asked for it.
    if (ERRORCODE()) {
        if (warn)
            MSG_OST(FILEERROR());
        m_dpk.clear();
        return;
    }
    // Trimmed and cut exactly as the values in the option list, so that edytuj can find the
    // current one among the choices.
    while (NEXT(VAX_FK))
        m_dpk.push_back({rt::withoutTrailingBlanks(VAX_FK.col(1)).left(kSzerokoscWartosci)});
}

// Refills m_dpk for the option about to be edited. Options whose choices are records of their own
// have a case here; the rest take their choices from OPCJE_DOZWOLONE.
void ThisWindow::Wczytaj_wartosci_opcji(long option)
{
    m_dpk.clear();
    const qlonglong firma = DANE_ID_FIRMY.get();
    switch (option) {
    case 7:    // Wczytaj_lata_opcji
        wczytajListe(QStringLiteral("select rok_obrotowy from LATA_OBROTOWE where id_firmy = ?"), {firma}, true, false);
        break;
    case 8:
        Wczytaj_okresy_opcji();
        break;
    case 9:    // Wczytaj_waluty_opcji
        wczytajListe(QStringLiteral("select sym_waluty from WALUTY"), {}, false, true);
        break;
    case 58:   // Wczytaj_kasy_opcji
        wczytajListe(QStringLiteral("select symbol from FK_KASA where id_firmy = ?"), {firma}, true, true);
        break;
    case 177:
    case 182:  // Wczytaj_typy_dokumentow_opcji
        wczytajListe(QStringLiteral("select sym_typ_dok_uz from TYP_DOK where id_firmy = ?"), {firma}, true, false);
        break;
    case 178:
    case 183:  // Wczytaj_paczki_opcji
        // Uses the year the session works in, not a year just picked in option 7 and still
        // unsaved.
        wczytajListe(QStringLiteral("select kod_paczki from PACZKA where id_firmy = ? and id_lata_obrot = ?"),
                     {firma, qlonglong(DANE_LATA_OBROTOWE.get())}, true, false);
        break;
    default:
        wczytajListe(QStringLiteral("select nazwa_wartosci from OPCJE_DOZWOLONE where id_opcje = ?"), {qlonglong(option)},
                     false, false);
        break;
    }
}

// Builds the periods of the year shown in option 7, so a year picked but not yet saved already
// counts.
void ThisWindow::Wczytaj_okresy_opcji()
{
    // With option 7 filtered out there is no year to go by and the list stays empty.
    const Opcja *rok = opcja(7);
    if (!rok)
        return;
    EXECVAX(QStringLiteral("select poczatek_roku, koniec_roku from LATA_OBROTOWE where id_firmy = ? and rok_obrotowy = ?"),
            {qlonglong(DANE_ID_FIRMY.get()), rok->wartosc});
    if (ERRORCODE() || !NEXT(VAX_FK))
        return;
    // Taken out before the next query, which reads its result through the same cursor.
    const long first = long(VAX_FK.num(1).toLongLong()), last = long(VAX_FK.num(2).toLongLong());

    // Odczytaj_status_roku: the closed months are those of the working year
    long zamkniety = 0;
    bool zatwierdzony = false;
    EXECVAX(QStringLiteral("select isnull(zamkniety_okres,0), isnull(status,0) from LATA_OBROTOWE where id_lata_obrot = ?"),
            {qlonglong(DANE_LATA_OBROTOWE.get())});
    if (!ERRORCODE() && NEXT(VAX_FK)) {
        zamkniety = long(VAX_FK.num(1).toLongLong());
        zatwierdzony = VAX_FK.col(2).trimmed() == QLatin1String("2");
    }
    for (const coredata::OkresRow &o : okresyRoku(first, last)) {
        Wartosc w{o.NAZWA};
        w.data = o.DATA;
        const bool bz = coredata::fromDayNumber(o.DATA).day() == 28;
        // Periods dated on the 28th follow the year's status; the others are compared with the
        // closing day. With zamkniety at 80100, a period dated 80070 is coloured and one dated
        // 80131 is not. The colour is a hint only: przyjmijListe does not refuse such a period.
        if (bz ? zatwierdzony : o.DATA <= zamkniety) {
            w.fg = kZamkniety;
            w.sfg = kZamknietyZaznaczony;
        }
        m_dpk.push_back(w);
    }
}

// --- editing ---------------------------------------------------------------------

void ThisWindow::zmiana()
{
    // Flag and button change together here and in wyczyscZmiany: zamknij asks its question by the
    // flag, while Zastosuj depends on the button.
    m_czyZmiany = true;
    window->setDisabled(ctl(QStringLiteral("?B_ZASTOSUJ")), false);
}

void ThisWindow::wyczyscZmiany()
{
    m_czyZmiany = false;
    window->setDisabled(ctl(QStringLiteral("?B_ZASTOSUJ")), true);
}

// Hides all four editor controls whatever is open, and may be called with none open. It also
// resets m_edytowana, so code that still needs the option's number must copy it first.
void ThisWindow::schowajEdytor()
{
    for (const char *id : {"?DPK:NAZWA", "?ENTRY_KONTROL", "?C:NAZWA", "?B_C_NAZWA"})
        window->setHidden(ctl(QString::fromLatin1(id)), true);
    m_edytor = Edytor::Brak;
    m_edytowana = 0;
}

void ThisWindow::edytuj()
{
    const int sel = window->selected(lista());
    if (sel < 1 || sel > int(m_ok.size()))
        return;
    const Opcja o = m_ok[size_t(sel - 1)];
    schowajEdytor();
    // Checked after the old editor has been closed, so trying to edit a locked row still ends the
    // edit in progress.
    if (o.nieEdytowalny)
        return;
    m_edytowana = o.id;
    m_licznikAkceptacji = 0;
    if (o.kontrolka == QLatin1Char('C')) {
        Wczytaj_wartosci_opcji(o.id);
        std::vector<rt::Row> rows;
        int wybrany = 0;
        for (size_t i = 0; i < m_dpk.size(); ++i) {
            const Wartosc &w = m_dpk[i];
            rt::Row r = rt::row({w.nazwa});
            r.look = rt::rowColorsFromColorRefs(w.fg, w.bg, w.sfg, w.sbg);
            rows.push_back(std::move(r));
            // The first match wins. A blank value finds the blank first row where the list has
            // one, giving selection 1; without a match the selection is 0.
            if (!wybrany && w.nazwa == o.wartosc)
                wybrany = int(i) + 1;
        }
        const int c = ctl(QStringLiteral("?DPK:NAZWA"));
        Internal::pokazListe(*window, c, std::move(rows), wybrany);
        window->setHidden(c, false);
        window->setFocus(c);
        m_edytor = Edytor::Lista;
    } else if (o.kontrolka == QLatin1Char('E')) {
        const int c = ctl(QStringLiteral("?ENTRY_KONTROL"));
        window->setValue(c, o.wartosc);
        window->setHidden(c, false);
        window->setFocus(c);
        m_edytor = Edytor::Pole;
    } else {
        const int c = ctl(QStringLiteral("?C:NAZWA"));
        window->setValue(c, o.wartosc);
        window->setHidden(c, false);
        window->setHidden(ctl(QStringLiteral("?B_C_NAZWA")), false);
        window->setFocus(c);
        m_edytor = Edytor::Combo;
        // Gives the combo's state object the option and its control letter; przyjmijCombo asks
        // that object, not m_edytowana, which option is being entered.
        m_wpis.otworz(o.id, o.kontrolka);
    }
}

// Takes the chosen row of the drop list. Without a valid choice it returns with the editor still
// open and the value as it was.
void ThisWindow::przyjmijListe()
{
    const long id = m_edytowana;
    const int sel = window->selected(ctl(QStringLiteral("?DPK:NAZWA")));
    const int row = wiersz(id);
    if (row < 0 || sel < 1 || sel > int(m_dpk.size()))
        return;
    const Wartosc w = m_dpk[size_t(sel - 1)];
    if (id == 7) {
        // the period names a month of the year chosen before
        if (Opcja *okres = opcja(8))
            okres->wartosc.clear();
    }
    // The list text alone does not give the date, so the period's day number is kept here for the
    // time after the save.
    if (id == 8)
        m_wybranyOkres = w.data;
    // Compared before ustaw overwrites the row. Choosing the value already shown does not mark the
    // window as changed.
    if (w.nazwa != m_ok[size_t(row)].wartosc)
        zmiana();
    ustaw(id, w.nazwa, true);
    schowajEdytor();
    // The rules need the new value in the row, and the redraw must come after them to show what
    // they changed.
    Ustaw_zaleznosci_opcji(size_t(row));
    pokazOpcje();
    window->setFocus(lista());
}

// Takes the text of the plain entry. An empty or unchanged text is no error; only the date options
// are checked.
void ThisWindow::przyjmijPole()
{
    const long id = m_edytowana;
    const int row = wiersz(id);
    if (row < 0)
        return;
    ++m_licznikAkceptacji;
    const QString text = window->valueText(ctl(QStringLiteral("?ENTRY_KONTROL")));
    if (opcjaDaty(id)) {
        // refused where it was typed: the option keeps its value
        long dzien = 0;
        // The leading :: is needed: the class has its own sprawdzDate without parameters, which
        // would hide the library function.
        if (::sprawdzDate(text, dzien) == DataWpisana::NieData) {
            MSG_INF(bladDaty(text));
            window->setFocus(ctl(QStringLiteral("?ENTRY_KONTROL")));
            return;
        }
        zmiana();
        // The row gets the date as text, m_zok the day number, which is the form pokazana and
        // Zastosuj_ustawienia_uzytkownika read.
        ustaw(id, coredata::dayText(dzien), true, QString::number(dzien));
    } else if (text != m_ok[size_t(row)].wartosc) {
        // an unchanged text keeps the working value whole
        zmiana();
        ustaw(id, text, true);
    }
    schowajEdytor();
    pokazOpcje();
    window->setFocus(lista());
}

// Opens the account set of an option and marks the set for saving, whether or not the user changed
// something in it.
void ThisWindow::kontaParametry(const Opcja &o)
{
    Konta_parametry(o.nazwa, o.id);
    m_czyZmianaZbioru = true;
}

// The chart of accounts takes its input and gives its result through the global DANE_NUMER_KONTA;
// if the picker leaves it alone, the starting account comes back.
QString ThisWindow::kontoZPlanu(long option, const QString &start, bool restricted)
{
    DANE_NUMER_KONTA = start;
    FLAGA_POKAZ_B_WYBIERZ = 1;
    // Restricted calls give status 2 for the options of kontoBezSprawdzenia, 1 for option 155 and
    // 0 for the rest: 130 gives 2, 155 gives 1, 210 gives 0. Unrestricted calls give 0.
    DANE_STATUS_WYBORU = std::uint8_t(!restricted ? 0 : kontoBezSprawdzenia(option) ? 2 : option == 155 ? 1 : 0);
    pickers::PLANKONT();
    return DANE_NUMER_KONTA.get();
}

// The combo's drop button: the picker of the option's kind.
void ThisWindow::wybierzPrzyciskiem()
{
    const int row = wiersz(m_edytowana);
    if (row < 0)
        return;
    // A copy, because the pickers below can run for a long time and the row itself is only written
    // at the end.
    const Opcja o = m_ok[size_t(row)];
    QString value;
    switch (o.kontrolka.unicode()) {
    case 'S':
        kontaParametry(o);
        value = tekstZbioruOpcji(o.id);
        break;
    case 'D': {
        rt::FileDialogRequest r;
        r.title = QStringLiteral("Wybierz plik graficzny tła aplikacji");
        r.file = o.wartosc;
        r.filter = QStringLiteral("Pliki graficzne|*.jpg;*.bmp|Wszystkie pliki|*.*");
        r.thread = rt::thread();
        const QString file = rt::FileDialog(r);
        // No file chosen: the value stays and the editor remains open.
        if (file.isEmpty())
            return;
        value = file.left(kSzerokoscWartosci);
        break;
    }
    case 'K':
        pickers::KONTRAH(o.wartosc, QStringLiteral("1"), QString());
        value = QString::number(DANE_ID_KARTOTEKI.get());
        break;
    case 'W':
        FLAGA_POKAZ_B_WYBIERZ = 1;
        pickers::WALUTY();
        value = DANE_SYMBOL_WALUTY.get();
        break;
    case 'P':
        // Starts the picker from what is typed in the combo at this moment, accepted or not.
        value = kontoZPlanu(o.id, window->valueText(ctl(QStringLiteral("?C:NAZWA"))), true);
        // Option 150 takes the first three characters only, after telling the user: "201-05"
        // becomes "201".
        if (o.id == 150 && value.size() > 3) {
            MSG_INF(QStringLiteral("Konto księgowe dla tego parametru należy określić na poziomie syntetyki."));
            value = value.left(3);
        }
        break;
    default:
        // A control letter without a picker leaves the value and the open editor untouched.
        return;
    }
    ustaw(o.id, value, true);
    zmiana();
    schowajEdytor();
    Ustaw_zaleznosci_opcji(size_t(row));
    pokazOpcje();
    window->setFocus(lista());
}

// Gives the combo's state object access to this window through callbacks. They capture the option
// number and look the row up at each call, because a pointer into m_ok would not survive a rebuild
// of the list.
OknoWpisu ThisWindow::oknoWpisu(long id)
{
    OknoWpisu o;
    o.pokazana = [this, id] {
        const Opcja *op = opcja(id);
        return op ? op->wartosc : QString();
    };
    // Changes the row alone; the working value, and so what a save writes, changes through the
    // ustaw callback below.
    o.pokaz = [this, id](const QString &v) { ustaw(id, v, false); };
    o.ustaw = [this, id](const QString &v) { ustaw(id, v, true); };
    // The set is edited first and its text read afterwards, so the row shows the accounts as they
    // are after the edit.
    o.zbiorKont = [this, id] {
        if (const Opcja *op = opcja(id))
            kontaParametry(*op);
        ustaw(id, tekstZbioruOpcji(id), true);
    };
    o.zmiana = [this] { zmiana(); };
    // Ends the edit in the same order as the other editors: hide, redraw, then focus back on the
    // list.
    o.koniecEdycji = [this] {
        schowajEdytor();
        pokazOpcje();
        window->setFocus(lista());
    };
    o.kontoBezKontroli = kontoBezSprawdzenia;
    return o;
}

// An accepted combo: what was typed is shown at once and checked against
// what it names (a contractor, a currency, an account) at the second
// acceptance, where a picker opens when it names nothing.
void ThisWindow::przyjmijCombo()
{
    const long id = m_wpis.opcja();
    // 0 means that no option is being entered; a row hidden by the filter is passed over too.
    if (!id || wiersz(id) < 0)
        return;
    m_wpis.potwierdz(oknoWpisu(id), window->valueText(ctl(QStringLiteral("?C:NAZWA"))));
}

// --- saving ----------------------------------------------------------------------

// Everything a save writes goes in one transaction: on a refusal nothing is
// written, the working context stays as it was and the window keeps its
// unsaved values.
bool ThisWindow::Zapisz_opcje()
{
    rt::WaitCursor czekaj;
    const qlonglong firma = DANE_ID_FIRMY.get();
    const QString uzytkownik = DANE_ID_UZYT.get();
    QString error;
    // Returning false ends the transaction as failed, with the reason in why. The block changes no
    // member of the window, so the values in it can be saved again.
    const bool zapisano = db::inTransaction(error, [&](QString &why) {
        if (m_czyZmianaZbioru && !Zapisz_zbior_opcji(why))
            return false;
        // The rows are copied out before the updates start, since those run through the same
        // EXECVAX whose result is being read here.
        std::vector<std::pair<long, QString>> stored;
        EXECVAX(QStringLiteral("select id_opcje, nazwa_wartosci from OPCJE_UZYTKOWNIKA where id_firmy = ? and id_uzyt = ?"),
                {firma, uzytkownik});
        if (ERRORCODE()) {
            why = FILEERROR();
            return false;
        }
        while (NEXT(VAX_FK))
            stored.emplace_back(long(VAX_FK.num(1).toLongLong()), rt::withoutTrailingBlanks(VAX_FK.col(2)));
        // the company deleted meanwhile at another workstation took the
        // settings with it: nothing would be written, and the user must know
        if (stored.empty() && !m_zok.empty()) {
            why = QStringLiteral("Ustawienia nie zostały zapisane: bieżącej firmy nie ma już w bazie danych (mógł ją w tym "
                                 "czasie usunąć inny użytkownik).|Zmiany pozostały w oknie.");
            return false;
        }
        for (const auto &[option, value] : stored) {
            // Only values that differ from the database are written. An option with no entry in
            // m_zok is passed over.
            const auto it = m_zok.find(option);
            if (it == m_zok.end() || it->second == value)
                continue;
            // Whether an option is written depends on its value in the working company. For a
            // shared option the update then brings the user's rows in all companies to the same
            // value, including those that differed before.
            if (tylkoBiezacaFirma(option))
                EXECVAX(QStringLiteral("update OPCJE_UZYTKOWNIKA set nazwa_wartosci = ? where id_opcje = ? and id_firmy = ? and id_uzyt = ?"),
                        {coredata::sqlText(it->second), qlonglong(option), firma, uzytkownik});
            else
                EXECVAX(QStringLiteral("update OPCJE_UZYTKOWNIKA set nazwa_wartosci = ? where id_opcje = ? and id_uzyt = ?"),
                        {coredata::sqlText(it->second), qlonglong(option), uzytkownik});
            if (ERRORCODE()) {
                why = FILEERROR();
                return false;
            }
        }
        return true;
    });
    if (!zapisano) {
        MSG_OST(bladZapisu(error));
        return false;
    }
    // Reached only after a successful transaction. The context is rebuilt last, as it starts by
    // zeroing the working year that Zapisz_zbior_opcji needs. Clearing m_czyZmiany is left to the
    // caller.
    m_czyZmianaZbioru = false;
    Zastosuj_ustawienia_uzytkownika();
    return true;
}

bool ThisWindow::Zapisz_zbior_opcji(QString &error)
{
    // The years:: prefix reaches the free function; without it the name would find this member.
    return years::Zapisz_zbior_opcji(DANE_ID_FIRMY.get(), DANE_LATA_OBROTOWE.get(), error);
}

// Rebuilds the session globals through GETPARAMETRU, not from m_zok, so it belongs after the
// values have been written. It ends by refreshing the status bar from those globals.
void ThisWindow::Zastosuj_ustawienia_uzytkownika()
{
    // Reset first, so that nothing of the former year remains if option 7 is empty or names a year
    // the company does not have.
    DANE_LATA_OBROTOWE = 0;
    DANE_POCZATEK_ROKU = 0;
    DANE_KONIEC_ROKU = 0;
    DANE_DATA_OKRESU = 0;
    DANE_DATA_BIEZACA = 0;
    DANE_LATA_OBROT_NAZWA = QString();
    DANE_AKTYWNA_WALUTA = QString();
    DANE_SYMBOL_WALUTY = QString();
    DANE_NAZWA_FIRMY = QString();

    const qlonglong firma = DANE_ID_FIRMY.get();
    const QString rok = GETPARAMETRU(7);
    if (!rok.isEmpty()) {
        EXECVAX(QStringLiteral("select id_lata_obrot, rok_obrotowy, poczatek_roku, koniec_roku from LATA_OBROTOWE "
                               "where id_firmy = ? and rok_obrotowy = ?"),
                {firma, rok});
        if (!ERRORCODE() && NEXT(VAX_FK)) {
            DANE_LATA_OBROTOWE = long(VAX_FK.num(1).toLongLong());
            DANE_LATA_OBROT_NAZWA = rt::withoutTrailingBlanks(VAX_FK.col(2)).left(50);
            DANE_POCZATEK_ROKU = long(VAX_FK.num(3).toLongLong());
            DANE_KONIEC_ROKU = long(VAX_FK.num(4).toLongLong());
            // Period, currency and posting date are set only once the year has been found;
            // otherwise they keep the empty values given above.
            DANE_DATA_OKRESU = m_wybranyOkres;
            const QString waluta = GETPARAMETRU(9);
            if (!waluta.isEmpty()) {
                DANE_AKTYWNA_WALUTA = waluta.left(3);
                DANE_SYMBOL_WALUTY = waluta.left(3);
            }
            const QString data = GETPARAMETRU(10);
            if (!data.isEmpty()) {
                DANE_DATA_BIEZACA = data.trimmed().toLong();
                // Not among the globals reset above: with option 10 empty it keeps its former
                // date, while DANE_DATA_BIEZACA stays 0.
                DANE_DATA_KSIEGOWANIA = DANE_DATA_BIEZACA.get();
            }
        }
    }
    // Option 69 set to "tak", in upper or lower case, asks for the full company name.
    if (rt::withoutTrailingBlanks(GETPARAMETRU(69)).toLower() == QLatin1String("tak"))
        DANE_NAZWA_FIRMY = rt::withoutTrailingBlanks(FUNCVAY(QStringLiteral("select nazwa_pelna from FIRMA where id_firmy = ?"), {firma})).left(100);
    // Serves both when the full name was not asked for and when it came back empty, so the short
    // name is the fallback.
    if (DANE_NAZWA_FIRMY.get().isEmpty())
        DANE_NAZWA_FIRMY = rt::withoutTrailingBlanks(FUNCVAY(QStringLiteral("select nazwa from FIRMA where id_firmy = ?"), {firma})).left(100);

    // the print date follows a new posting date unless option 73 keeps it at today
    DANE_DATA_WYDRUKU = Internal::dataWydruku(DANE_DATA_BIEZACA.get());

    // A period that gives no valid date leaves the month blank in the status bar instead of naming
    // a wrong one.
    const QDate okres = coredata::fromDayNumber(DANE_DATA_OKRESU.get());
    Ramka_aplikacji.setStatus(3, QStringLiteral("Firma:") + DANE_NAZWA_FIRMY.get());
    Ramka_aplikacji.setStatus(4, QStringLiteral("Rok obrotowy:") + DANE_LATA_OBROT_NAZWA.get());
    Ramka_aplikacji.setStatus(5, QStringLiteral("Okres obrotowy:")
                                     + (okres.isValid() ? NAZWA_MIESIACA(okres.month(), okres.year()) : QString()));
    Ramka_aplikacji.setStatus(6, QStringLiteral("Data księgowania:") + coredata::dayText(DANE_DATA_BIEZACA.get()));
}

// Checks the posting date against the period in the session globals, so it belongs after
// Zapisz_opcje, which sets them. A period of 0 has nothing to compare with and passes.
bool ThisWindow::sprawdzDate()
{
    if (DANE_DATA_OKRESU.get() == 0)
        return true;
    return Internal::potwierdzDateKsiegowania(DANE_ID_FIRMY.get(), DANE_LATA_OBROTOWE.get(), DANE_DATA_BIEZACA.get(),
                                             DANE_DATA_OKRESU.get());
}

void ThisWindow::zastosuj()
{
    // Saving replaces the year, period and currency of the whole session, so it is refused while
    // other windows are open.
    if (inneOkna()) {
        MSG_INF(kInneOkna);
        return;
    }
    // The order matters: the date is checked only after a successful save, and the change flag is
    // cleared only when both have passed.
    if (!Zapisz_opcje() || !sprawdzDate())
        return;
    window->setFocus(lista());
    wyczyscZmiany();
}

// The close button and Esc: a window with unsaved values asks first.
void ThisWindow::zamknij()
{
    if (!m_czyZmiany) {
        // Set before Close, so that TakeWindowEvent lets a CloseWindow event through instead of
        // coming back here.
        m_zamykanie = true;
        Close();
        return;
    }
    const int answer = rt::Message(QStringLiteral("Czy chcesz zapisać zmiany?"), kCaptionPytanie, rt::Icon::Question,
                                   QStringLiteral("&Tak|&Nie|&Anuluj"));
    // Answers count from 1 in the order of the buttons: 1 saves and closes, 2 closes without
    // saving, anything else stays in the window.
    if (answer == 1) {
        if (inneOkna()) {
            MSG_INF(kInneOkna);
            return;
        }
        // After a failed save or a refused date the window stays open.
        if (!Zapisz_opcje() || !sprawdzDate())
            return;
    } else if (answer != 2) {
        window->setFocus(ctl(QStringLiteral("?LIST1")));
        return;
    }
    m_zamykanie = true;
    Close();
}

void ThisWindow::kopiuj()
{
    // Tested here as well, so the operation does not rest on the button being hidden.
    if (DANE_ADMINISTRATOR.get() != 1)
        return;
    // Unsaved values have to be saved or the copy given up; any answer but the first gives it up.
    // The other-windows rule applies to this save as well.
    if (m_czyZmiany) {
        if (rt::Message(QStringLiteral("W celu wykonania tej operacji należy zapisać ustawione parametry."), kCaptionInformacja,
                        rt::Icon::Information, QStringLiteral("&Zapisz|&Anuluj"))
            != 1)
            return;
        if (inneOkna()) {
            MSG_INF(kInneOkna);
            return;
        }
        if (!Zapisz_opcje())
            return;
        wyczyscZmiany();
    }
    Param_kopiuj();
}

// --- events ----------------------------------------------------------------------

rt::Level ThisWindow::TakeEvent()
{
    // The combo's state object sees each event first; what it takes over does not reach the
    // branches below.
    if (m_wpis.przechwyc(*this, lista(), ctl(QStringLiteral("?C:NAZWA"))))
        return rt::Level::Benign;
    // Caught before the base class sees it, so Esc closes the open editor and not the window. With
    // no editor open this branch is passed over.
    if (event() == rt::Event::AlertKey && keyCode() == rt::Key::Esc && m_edytor != Edytor::Brak) {
        schowajEdytor();
        window->setFocus(lista());
        return rt::Level::Benign;
    }
    if (event() == rt::Event::AlertKey && field() == ctl(QStringLiteral("?DPK:NAZWA"))
        && wybierzSasiedniaWartosc(*window, field(), keyCode()))
        return rt::Level::Benign;
    // Enter in the editors and the search completes their input
    if (event() == rt::Event::AlertKey && keyCode() == rt::Key::Enter) {
        const int f = field();
        // Enter in the combo goes through m_wpis, which keeps track of the acceptances; the other
        // fields below get a posted Accepted and are handled in TakeAccepted.
        if (f == ctl(QStringLiteral("?C:NAZWA"))) {
            m_wpis.enter(*this, f);
            return rt::Level::Benign;
        }
        if (f == ctl(QStringLiteral("?SZUKAJ")) || f == ctl(QStringLiteral("?ENTRY_KONTROL")) || f == ctl(QStringLiteral("?DPK:NAZWA"))) {
            Post(rt::Event::Accepted, f);
            return rt::Level::Benign;
        }
        // Enter on the list is a double click on it
        if (f == lista()) {
            if (dwuklikOtwieraEdytor(*window, f))
                edytuj();
            else
                schowajEdytor();
            return rt::Level::Benign;
        }
    }
    return rt::StandardWindow::TakeEvent();
}

// Moving in the topic tree drops the search text and rebuilds the list. Moving in the option list
// closes the editor, which would otherwise stand over a row it does not belong to.
rt::Level ThisWindow::TakeNewSelection()
{
    const int f = field();
    if (f == ctl(QStringLiteral("?LIST1"))) {
        window->setValue(ctl(QStringLiteral("?SZUKAJ")), QString());
        Buduj_liste_opcji();
    } else if (f == lista()) {
        schowajEdytor();
        Pokaz_opis_opcji();
    }
    return rt::StandardWindow::TakeNewSelection();
}

rt::Level ThisWindow::TakeSelected()
{
    // Going from the combo to its own button counts as staying in the editor; otherwise the button
    // would hide the combo before its picker could open.
    const int f = field();
    const bool editor = f == ctl(QStringLiteral("?DPK:NAZWA")) || f == ctl(QStringLiteral("?ENTRY_KONTROL"))
                        || f == ctl(QStringLiteral("?C:NAZWA")) || f == ctl(QStringLiteral("?B_C_NAZWA"));
    if (f == ctl(QStringLiteral("?ENTRY_KONTROL")) || f == ctl(QStringLiteral("?C:NAZWA")))
        m_licznikAkceptacji = 0;
    // Entering the combo again starts its count of acceptances afresh.
    if (f == ctl(QStringLiteral("?C:NAZWA")))
        m_wpis.zeruj();
    if (!editor && m_edytor != Edytor::Brak)
        schowajEdytor();
    if (f == lista())
        Pokaz_opis_opcji();
    return rt::StandardWindow::TakeSelected();
}

// Sends each accepted control to its handler. The branches for the editors first check that the
// matching editor is really open.
rt::Level ThisWindow::TakeAccepted()
{
    const QString id = window->idOf(field());
    if (id == QLatin1String("?LIST4")) {
        window->setValue(ctl(QStringLiteral("?SZUKAJ")), QString());
        Buduj_liste_opcji();
    } else if (id == QLatin1String("?SZUKAJ")) {
        // The search is applied on top of the chosen group and topic, whereas choosing a group or
        // topic clears the search.
        Buduj_liste_opcji();
        window->setFocus(lista());
    } else if (id == QLatin1String("?LIST2")) {
        if (dwuklikOtwieraEdytor(*window, field()))
            edytuj();
        else
            schowajEdytor();
    } else if (id == QLatin1String("?DPK:NAZWA")) {
        if (m_edytor == Edytor::Lista)
            przyjmijListe();
    } else if (id == QLatin1String("?ENTRY_KONTROL")) {
        if (m_edytor == Edytor::Pole)
            przyjmijPole();
    } else if (id == QLatin1String("?C:NAZWA")) {
        if (m_wpis.potwierdza(m_edytowana))
            przyjmijCombo();
    } else if (id == QLatin1String("?B_C_NAZWA")) {
        if (m_edytor == Edytor::Combo)
            wybierzPrzyciskiem();
    } else if (id == QLatin1String("?B_ZASTOSUJ")) {
        zastosuj();
    } else if (id == QLatin1String("?B_KOPIUJ")) {
        kopiuj();
    } else if (id == QLatin1String("?B_ANULUJ")) {
        zamknij();
        // Returns without the base handler, leaving it to zamknij whether the window ends.
        return rt::Level::Benign;
    }
    return rt::StandardWindow::TakeAccepted();
}

rt::Level ThisWindow::TakeWindowEvent()
{
    // A close that did not come through zamknij is turned into a call of it, so unsaved values
    // lead to the question here too. The event goes no further; zamknij calls Close itself when
    // the window may end.
    if (event() == rt::Event::CloseWindow && !m_zamykanie) {
        zamknij();
        return rt::Level::Notify;
    }
    if (event() == rt::Event::GainFocus)
        Help.SetTopic(QStringLiteral("05_20_parametry_globalne_pracy_firmy.htm"));
    return rt::StandardWindow::TakeWindowEvent();
}

} // namespace

// Opens the window for the company and year in use. mode is read as a number, and blank or
// non-numeric text counts as 0, which means that callerThread is waiting for a notice.
void ParamNoSys(const QString &mode, const QString &callerThread)
{
    // the waiting frame hears of every way the window ends: a second start
    // turned away and a start without a company or year included
    const bool waited = mode.trimmed().toInt() == 0;
    // without a company or year there is nothing to set: no window opens
    if (DANE_ID_FIRMY.get() == 0 || DANE_LATA_OBROTOWE.get() == 0) {
        // The window that would send the notice on closing is never created on this path, so it is
        // sent directly.
        if (waited)
            rt::notifyCaller(callerThread);
        return;
    }
    ThisWindow w(std::uint8_t(mode.trimmed().toInt()));
    // Arranged before Run, so the notice is in place however the window ends.
    if (waited)
        w.notifyOnClose(callerThread);
    w.Run();
}

} // namespace years
