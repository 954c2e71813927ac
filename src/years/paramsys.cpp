/*
 * Edits a year's company parameters in a window that keeps two maps of values: m_zok with the
 * working values and m_ostatnie with the values last read or written. The visible rows in m_ok are
 * rebuilt from the catalogue table and m_zok whenever the group, topic or search changes, so an
 * edit outlives the row that showed it. Otworz_edytor picks an editor by the row's kind letter,
 * the confirming methods pass the value through ustaw into both row and map, and
 * Ustaw_zaleznosci_opcji then adjusts dependent rows. Saving compares the two maps and writes the
 * differences. The values and the document check must be loaded before the list is first built,
 * because the locking rules read both.
 */
#include "years.h"
#include "edycja_opcji.h"
#include "login_sms.h"
#include "zbior_opcji.h"

#include <libs/commonfuncs/blad_zapisu.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <libs/commonfuncs/data_wpisana.h>
#include <libs/coredata/coredata.h>
#include <libs/pickers/pickers.h>

#include <db/statement.h>
#include <db/transaction.h>

#include "runtime/events.h"
#include "runtime/filedialog.h"
#include "runtime/message.h"
#include "runtime/register.h"
#include "runtime/stdwindow.h"
#include "runtime/text.h"
#include "runtime/toolkit.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <utility>

// "Parametry pracy firmy": the company parameters of the working company and
// fiscal year, narrowed by group, topic and a piece of the name, each value
// edited in place by its kind, with the rules by which one parameter locks,
// greys or forces others. "Zastosuj" stores every edit in one transaction
// together with the account sets, the SMS log-in and one change-log row per
// changed parameter: all of it or, on a failure, none, and the edits stay
// in the window to be saved again.

namespace years {
namespace {

const QString kTytul = QStringLiteral("Parametry pracy firmy");
const QString kInneOkna = QStringLiteral("W celu wykonania tej operacji, konieczne jest zamknięcie wszystkich innych okien aplikacji.");
const QString kNiedostepna = QStringLiteral("Ta funkcja nie jest jeszcze dostępna w tej wersji programu.");

// The year's name is read when the text is built, so it is the name of the year selected at that
// moment. The save uses this text both when the year's row is gone and as the message handed over
// with each parameter update.
QString rokUsuniety()
{
    return QStringLiteral("Parametry firmy nie zostały zapisane: roku obrotowego \"%1\" nie ma już w bazie danych "
                          "(mógł go w tym czasie usunąć inny użytkownik).|Zmiany pozostały w oknie.")
        .arg(rt::withoutTrailingBlanks(DANE_LATA_OBROT_NAZWA.get()));
}

// Grey marks a row locked by a rule. Red marks one of the four options that can be changed only
// while the year has no documents.
constexpr long kSzary = 0x808080;
constexpr long kCzerwony = 0xFF4F4F;
constexpr long kCzerwonyWybrany = 0xFFDFDF;

struct Grupa { const char *nazwa; int id; };
// The position in this array is the link to the drop list: the selected entry n, counted from 1,
// is kGrupy[n - 1]. Entry 2 is thus "dokumenty" with id 1. The id -1 means no filter, while 0 is a
// real group and does filter. Reordering is harmless, but filling the list from anything else
// would break the mapping.
const Grupa kGrupy[] = {{"<wszystkie grupy>", -1}, {"dokumenty", 1}, {"księga główna", 2},
                        {"rozrachunki", 3},        {"rejestr VAT", 4}, {"pozostałe", 0}};

struct Temat { int id; const char *nazwa; };
// The order here is the order of the tree rows, and the selected row is mapped back by position,
// not by id: row 3 is kTematy[2], id 10. As with the groups, -1 switches the filter off and 0 is a
// topic of its own.
const Temat kTematy[] = {{-1, "Wszystkie tematy"},
                         {1, "Numeracja dokumentów"},
                         {10, "Dziennik księgowań"},
                         {3, "Kontrola dat dokumentów"},
                         {2, "Kontrola zapisów VAT"},
                         {8, "Wprowadzanie zapisów VAT"},
                         {9, "Wprowadzanie rozrachunku"},
                         {13, "Wprowadzanie pozycji dokumentu"},
                         {4, "Kontrola kręgu kosztów"},
                         {11, "Koszty uzyskania przychodu"},
                         {5, "Różnice kursowe / magazyn walut"},
                         {6, "Dokument kompensaty"},
                         {7, "Nota odsetkowa"},
                         {12, "Wysyłka SMS"},
                         {0, "Pozostałe"}};

bool wsrod(long id, std::initializer_list<long> ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

/** Never listed: internal parameters and the SMS log-in's own store. */
bool pomijana(long id, bool budzet)
{
    // These ids are hidden in both editions, the ones in the next test only outside the budget
    // edition. Hiding affects the list alone: Wczytaj_opcje_systemowe still loads their values
    // into m_zok.
    if (wsrod(id, {63, 64, 169, 170, 191, 301, 302, 303, 304, 318, 319}))
        return true;
    return !budzet && wsrod(id, {48, 194, 233, 305});
}
/** Parameters written alike into every fiscal year of the company. */
bool wKazdymRoku(long id) { return wsrod(id, {192, 310, 314, 315, 316, 317, 322, 325, 329}); }
// The value of such an option is a day number written as text. pokazana turns it into a readable
// date for the row, while m_zok and the database keep the number.
bool jestData(long id) { return wsrod(id, {10, 11, 322}); }
/** Account parameters whose typed number is taken unchecked. */
bool kontoBezKontroli(long id) { return wsrod(id, {130, 150, 195, 196, 200, 201, 227, 307}); }

/** One row of the option list (`OK:`). */
struct OkRow {
    // The caption as listed, cut to 200 characters; the budget edition replaces it for two ids.
    QString NAZWA_OPCJI;
    // -1 stands for no colour of its own. The fields ending in 1 belong to the name column, those
    // ending in 2 to the value column.
    long FG1 = -1, BG1 = -1, SFG1 = -1, SBG1 = -1;
    // The text shown, not necessarily the one stored: at most 50 characters, and a formatted date
    // for the day-number options. The raw value is in m_zok under the same id.
    QString NAZWA_WARTOSCI;
    long FG2 = -1, BG2 = -1, SFG2 = -1, SBG2 = -1;
    long ID_OPCJI = 0;
    // First letter of the catalogue's kind, in upper case, or a null character when the column is
    // empty. It decides which editor opens and what the button beside the entry does.
    QChar KONTROLKA;
    bool NIE_EDYTOWALNY = false;

    void szary()
    {
        NIE_EDYTOWALNY = true;
        FG1 = FG2 = kSzary;
    }
    void edytowalny()
    {
        NIE_EDYTOWALNY = false;
        FG1 = FG2 = -1;
    }
};

// Each control is pushed first and then adjusted through k.back(), so the lines that set its
// properties must follow its push directly. A push inserted between them would send the rest of
// the settings to the wrong control.
rt::WindowDecl declaration()
{
    rt::WindowDecl d = rt::windowDecl(kTytul, 468, 207);
    d.icon = QStringLiteral("parametry.ico");
    d.resizable = true;
    auto &k = d.controls;
    // the header with the search at its right, in one band across the top
    k.push_back(rt::control("?STR_TYTUL", rt::Ctl::String, kTytul, QRect(8, 4, 200, 14)));
    k.back().look.font = {12, 700};
    k.push_back(rt::control("?PROMPT_SZUKAJ", rt::Ctl::Prompt, QStringLiteral("Szukaj wg nazwy"), QRect(290, 6, 70, 10)));
    k.push_back(rt::control("?SZUKAJ", rt::Ctl::Entry, QString(), QRect(366, 4, 98, 12)));
    k.back().picture = QStringLiteral("@s50");
    k.back().tip = QStringLiteral("Szukaj wg nazwy");
    k.push_back(rt::control("?LIST4", rt::Ctl::DropList));
    k.back().tip = QStringLiteral("Grupa parametrów");
    // The names are plain char literals with Polish letters, hence the conversion from UTF-8. The
    // loop keeps the order of kGrupy, on which the mapping of the selection depends.
    for (const Grupa &g : kGrupy)
        k.back().from << QString::fromUtf8(g.nazwa);
    k.push_back(rt::control("?LIST1", rt::Ctl::List));
    k.back().tree = true;
    // the group list and the topic tree on the splitter's left, the option list on its right
    k.push_back(rt::control("?VSPLIT", rt::Ctl::Region));
    // Controls are tied together by name here, so ?LIST2 may be named before it is pushed further
    // down.
    k.back().splitFirst = {QStringLiteral("?LIST4"), QStringLiteral("?LIST1")};
    k.back().splitSecond = {QStringLiteral("?LIST2")};
    k.push_back(rt::control("?LIST2", rt::Ctl::List));
    k.back().columns = QStringList{QStringLiteral("Nazwa"), QStringLiteral("Użyta wartość")};
    // the three editors of the value column, shown only while a value is edited
    k.push_back(rt::control("?DPK:NAZWA", rt::Ctl::DropList));
    k.back().belongsTo = QStringLiteral("?LIST2");
    // Columns count from 1: the second is "Użyta wartość", so the editor lies over the value and
    // not over the name.
    k.back().editsColumn = 2;
    k.back().hidden = true;
    k.push_back(rt::control("?ENTRY_KONTROL", rt::Ctl::Entry, {}, {}, "@s50"));
    k.back().belongsTo = QStringLiteral("?LIST2");
    k.back().editsColumn = 2;
    k.back().hidden = true;
    k.push_back(rt::control("?C:NAZWA", rt::Ctl::Entry, {}, {}, "@s50"));
    k.back().belongsTo = QStringLiteral("?LIST2");
    k.back().editsColumn = 2;
    k.back().hidden = true;
    k.push_back(rt::control("?B_C", rt::Ctl::Button));
    k.back().hidden = true;
    k.back().icon = QStringLiteral("~m_book.ico");
    k.back().tip = QStringLiteral("Wybierz");
    k.back().belongsTo = QStringLiteral("?C:NAZWA");
    k.push_back(rt::control("?TXT_OPIS", rt::Ctl::Text));
    k.back().readOnly = true;
    k.push_back(rt::control("?HINT_HISTORIA", rt::Ctl::String, QStringLiteral("Ctrl+H")));
    // every button but "Zamknij" at the bottom left
    k.push_back(rt::control("?B_HISTORIA", rt::Ctl::Button, QStringLiteral("Historia zmian")));
    k.back().key = rt::Key::letter('H', rt::Key::Ctrl);
    k.back().anchor = rt::Anchor::Left;
    k.push_back(rt::control("?HINT_KOPIUJ", rt::Ctl::String, QStringLiteral("Ctrl+C")));
    // Hidden by default together with its button; Setup shows both to an administrator.
    k.back().hidden = true;
    k.push_back(rt::control("?B_KOPIUJ", rt::Ctl::Button, QStringLiteral("Kopiuj do innego użytkownika")));
    k.back().hidden = true;
    k.back().key = rt::Key::letter('C', rt::Key::Ctrl);
    k.back().anchor = rt::Anchor::Left;
    k.push_back(rt::control("?HINT_ZASTOSUJ", rt::Ctl::String, QStringLiteral("F9")));
    k.push_back(rt::control("?B_ZASTOSUJ", rt::Ctl::Button, QStringLiteral("Zastosuj")));
    // Starts disabled, since nothing has been edited yet. zmiana enables it and a successful
    // Zastosuj disables it again.
    k.back().disabled = true;
    // Key codes of the function keys are consecutive, so F1 + 8 is F9, the key named in the hint.
    k.back().key = rt::Key::F1 + 8;
    k.back().anchor = rt::Anchor::Left;
    k.push_back(rt::control("?HINT_ANULUJ", rt::Ctl::String, QStringLiteral("Esc")));
    k.push_back(rt::control("?B_ANULUJ", rt::Ctl::Button, QStringLiteral("Zamknij")));
    k.back().key = rt::Key::Esc;
    rt::focusBarsOnLists(d);
    return d;
}

rt::FrameOptions frameOptions()
{
    rt::FrameOptions o = rt::frameOptions(QStringLiteral("ParamSys"), QStringLiteral("?B_ANULUJ"),
                                          rt::Frame::Guarded | rt::Frame::Registered | rt::Frame::Resizable);
    o.navigatorExcluded = {QStringLiteral("?LIST2"), QStringLiteral("?LIST1"), QStringLiteral("?LIST4"),
                           QStringLiteral("?ENTRY_KONTROL"), QStringLiteral("?C:NAZWA")};
    return o;
}

// The window and all the state of one editing session. Rows are found by option id rather than by
// position, because every change of filter rebuilds m_ok and any pointer into it is void
// afterwards.
class ThisWindow : public rt::StandardWindow {
public:
    ThisWindow() : rt::StandardWindow(frameOptions(), declaration()) {}

    rt::Level Setup() override;
    rt::Level TakeEvent() override;
    rt::Level TakeAccepted() override;
    rt::Level TakeNewSelection() override;
    rt::Level TakeSelected() override;
    rt::Level TakeWindowEvent() override;

private:
    int c(const char *id) const { return ctl(QLatin1String(id)); }

    void Wczytaj_grupy_opcji();
    void Wczytaj_tematy_systemowe();
    void Wczytaj_opcje_systemowe();
    bool Sprawdz_dokumenty() const;
    void Buduj_liste_opcji();
    void Pokaz_opis_opcji();
    void pokazListe();

    void Otworz_edytor();
    void Zakoncz_edycje();
    void Wczytaj_wartosci_opcji(long id);
    void Ustaw_zaleznosci_opcji(int row);
    void potwierdzListe();
    void potwierdzWpis();
    void potwierdzWpisZPrzyciskiem();
    OknoWpisu oknoWpisu(long id);
    void przyciskWyboru();
    void Odczytaj_login_SMS();
    void loginSMS(OkRow &r);

    bool Zastosuj();
    bool Zapisz_opcje();
    void Odswiez_flagi_opcji();
    /** Answers the close request: false keeps the window open. */
    bool Zamykanie();
    void nowyTemat();

    OkRow *wiersz(long id);
    OkRow *edytowany();
    QString pokazana(long id, const QString &value) const;
    void ustaw(OkRow &r, const QString &value);
    /** The edit's value taken: a different one is an unsaved change. */
    void przyjmij(OkRow &r, const QString &value);
    void zmiana();
    /** The edit ends, the rules run for the edited row when asked, and the
     *  focus returns to the option list. */
    void wrocDoListy(const OkRow *reguly = nullptr);

    // Only the options that pass the current filters. It is cleared and refilled by
    // Buduj_liste_opcji, so a pointer or reference to a row must not be kept across a call that
    // can run that method.
    std::vector<OkRow> m_ok;
    WpisZPrzyciskiem m_wpis;
    std::map<long, QString> m_zok;          // the current values
    std::map<long, QString> m_ostatnie;     // as last read or written
    // Choices of the open drop list, in the order shown. potwierdzListe turns the selection n into
    // m_dpk[n - 1], so the two must not drift apart.
    QStringList m_dpk;
    QString m_szukaj;
    // Id of the option whose editor is open, 0 for none. Keeping the id instead of an index lets
    // edytowany find the row again, or return null when the filter no longer lists it.
    long m_edytowana = 0;
    // Says that something was edited, not that it differs from the database: typing a value and
    // then the old one leaves it set, and the save then finds no difference to write for that
    // option.
    bool m_zmiany = false;
    // Account sets and the SMS log-in live outside the two maps, so comparing the maps cannot show
    // that they changed. These flags tell the save to write them.
    bool m_zbioryZmienione = false;
    bool m_smsZmieniony = false;
    // Prevents reading the stored log-in again each time its window is opened, which would replace
    // a log-in entered but not yet saved.
    bool m_smsOdczytany = false;
    // Counted once in Setup. Documents entered while the window is open do not change it.
    bool m_dokumenty = false;
    QString m_login;
    QString m_haslo;
};

rt::Level ThisWindow::Setup()
{
    // Every query below is bound to a company and a year, so with either missing there is nothing
    // to load, and the window gives up before touching any data.
    if (DANE_ID_FIRMY.get() == 0 || DANE_LATA_OBROTOWE.get() == 0)
        return rt::Level::Fatal;
    window->setTitle(kTytul);
    {
        rt::WaitCursor czekaj;
        Wyczysc_zbior_opcji();
        m_dokumenty = false;
        Wczytaj_grupy_opcji();
        // This and the loading of the values must come before Buduj_liste_opcji: the rules read
        // m_dokumenty to lock rows, and an option absent from m_zok is shown read-only.
        m_dokumenty = Sprawdz_dokumenty();
        Wczytaj_tematy_systemowe();
        Wczytaj_opcje_systemowe();
    }
    if (DANE_ADMINISTRATOR.get() == 1) {
        window->setHidden(c("?B_KOPIUJ"), false);
        window->setHidden(c("?HINT_KOPIUJ"), false);
    }
    Help.SetTopic(QStringLiteral("05_20_parametry_globalne_pracy_firmy.htm"));
    // Makes Enter in this entry arrive as an alert key, which TakeEvent hands to m_wpis instead of
    // leaving it to the base window.
    window->alert(c("?C:NAZWA"), 1, rt::Key::Enter);
    window->setSelected(c("?LIST1"), 1);
    window->setFocus(c("?LIST1"));
    Buduj_liste_opcji();
    return rt::Level::Benign;
}

void ThisWindow::Wczytaj_grupy_opcji()
{
    window->setSelected(c("?LIST4"), 1);
    window->setValue(c("?LIST4"), QString::fromUtf8(kGrupy[0].nazwa));
}

void ThisWindow::Wczytaj_tematy_systemowe()
{
    std::vector<rt::Row> rows;
    for (const Temat &t : kTematy) {
        rt::Row r;
        r.cells = QStringList{QString::fromUtf8(t.nazwa)};
        // The entry with id -1 becomes the root of the tree and the topics lie one level below it.
        // The root is an ordinary row too and takes position 1 in the mapping.
        r.level = t.id == -1 ? 1 : 2;
        r.icon = QStringLiteral("~firma.ico");
        rows.push_back(std::move(r));
    }
    window->setRows(c("?LIST1"), std::move(rows));
}

void ThisWindow::Wczytaj_opcje_systemowe()
{
    m_zok.clear();
    const db::Result r = db::execute(QStringLiteral("select id_opcje, nazwa_wartosci from OPCJE_SYSTEMOWE where id_firmy = ? and id_lata_obrot = ?"),
                                     {qlonglong(DANE_ID_FIRMY.get()), qlonglong(DANE_LATA_OBROTOWE.get())});
    // An id left out of the map has no row for this year. The rest of the window relies on that:
    // ustaw adds no key, and such a row cannot be opened for editing.
    for (const auto &row : r.rows)
        m_zok[long(row.value(0).toLongLong())] = row.value(1).toString();
    // Both maps start equal, so a save with no edits writes no parameter and no log row.
    m_ostatnie = m_zok;
}

// Looks in both tables and stops at the first one holding a document.
bool ThisWindow::Sprawdz_dokumenty() const
{
    const db::Params p{qlonglong(DANE_ID_FIRMY.get()), qlonglong(DANE_LATA_OBROTOWE.get())};
    for (const char *table : {"NAG_DOK", "DUP_NAG_DOK"}) {
        // A table name cannot be a bound parameter, so it is inserted into the text, from the
        // fixed list in the loop. coalesce makes a null czy_rk count as 0; without it, null <> 10
        // would be unknown and the row would be left out.
        const QString n = FUNCVAY(QStringLiteral("select count(*) from %1 where id_firmy = ? and id_lata_obrot = ? and coalesce(czy_rk, 0) <> 10")
                                      .arg(QLatin1String(table)),
                                  p);
        if (n.toLongLong() > 0)
            return true;
    }
    return false;
}

// Gives the form for the list only. The result must not be written back as a day-number option's
// value, since it is a formatted date.
QString ThisWindow::pokazana(long id, const QString &value) const
{
    if (jestData(id))
        return coredata::dayText(value.trimmed().toLong());
    return value.left(50);
}

void ThisWindow::Buduj_liste_opcji()
{
    rt::WaitCursor czekaj;
    // Nothing selected is 0, which the clamp raises to 1; minus 1 that gives kGrupy[0], id -1, and
    // no filter. The upper bound keeps the index inside the array. The topic is read the same way.
    const int grupa = kGrupy[std::clamp(window->selected(c("?LIST4")), 1, int(std::size(kGrupy))) - 1].id;
    const int temat = kTematy[std::clamp(window->selected(c("?LIST1")), 1, int(std::size(kTematy))) - 1].id;
    const bool budzet = DANE_CZY_WERSJA_BUDZET.get() == 1;
    m_ok.clear();
    QString sql = QStringLiteral("select id_opcje, nazwa_opcji, kontrolka from OPCJE where czy_sys = 1");
    db::Params params;
    if (grupa != -1) {
        sql += QStringLiteral(" and id_grupy_opcje = ?");
        params << grupa;
    }
    if (temat != -1) {
        sql += QStringLiteral(" and id_tematy_opcje = ?");
        params << temat;
    }
    if (!m_szukaj.isEmpty()) {
        // SQL receives a single backslash as the escape character of the pattern. The percent
        // signs around the text make it match anywhere in the name.
        sql += QStringLiteral(" and nazwa_opcji like ? escape '\\'");
        params << QLatin1Char('%') + filtr::likeLiteral(m_szukaj) + QLatin1Char('%');
    }
    sql += QStringLiteral(" order by id_tematy_opcje, sortowanie");
    const db::Result r = db::execute(sql, params);
    if (!r.ok)
        MSG_OST(r.error);
    for (const auto &row : r.rows) {
        const long id = long(row.value(0).toLongLong());
        if (pomijana(id, budzet))
            continue;
        OkRow o;
        o.ID_OPCJI = id;
        o.NAZWA_OPCJI = row.value(1).toString().left(200);
        // The budget edition names these two options differently from the catalogue;
        // Pokaz_opis_opcji changes the wording of their descriptions to agree.
        if (budzet && id == 224)
            o.NAZWA_OPCJI = QStringLiteral("Czy używać klasyfikacji rozrachunków");
        else if (budzet && id == 225)
            o.NAZWA_OPCJI = QStringLiteral("Czy używać transakcji rozrachunków");
        const QString kind = row.value(2).toString().trimmed().toUpper();
        o.KONTROLKA = kind.isEmpty() ? QChar() : kind.at(0);
        const auto it = m_zok.find(id);
        o.NAZWA_WARTOSCI = it == m_zok.end() ? QString() : pokazana(id, it->second);
        // an option without its row in the year could take a value that no save would keep
        o.NIE_EDYTOWALNY = it == m_zok.end();
        m_ok.push_back(std::move(o));
    }
    // Runs only after every row is in place, because a rule looks up other rows by id: applied
    // while filling, option 110 would miss a row 115 that had not been added yet.
    for (int i = 0; i < int(m_ok.size()); ++i)
        Ustaw_zaleznosci_opcji(i);
    pokazListe();
    // pokazListe has just restored the old position, which means nothing in a newly filtered list,
    // so the first row is chosen, or 0 when the list is empty. The description is then read for
    // that row.
    window->setSelected(c("?LIST2"), m_ok.empty() ? 0 : 1);
    Pokaz_opis_opcji();
}

void ThisWindow::pokazListe()
{
    std::vector<rt::Row> rows;
    rows.reserve(m_ok.size());
    for (const OkRow &o : m_ok) {
        rt::Row r;
        r.cells = QStringList{o.NAZWA_OPCJI, o.NAZWA_WARTOSCI};
        r.colors = {o.FG1, o.FG2};
        rows.push_back(std::move(r));
    }
    // The position is read before the rows are replaced and put back afterwards, cut to the new
    // length: with row 12 selected and 5 rows left, row 5 is selected, and with none left, 0.
    const int selected = window->selected(c("?LIST2"));
    window->setRows(c("?LIST2"), std::move(rows));
    window->setSelected(c("?LIST2"), std::min(selected, int(m_ok.size())));
}

void ThisWindow::Pokaz_opis_opcji()
{
    const int row = window->selected(c("?LIST2"));
    // Stays empty when no row is selected, so the description of an earlier option is cleared
    // instead of lingering.
    QString opis;
    if (row >= 1 && row <= int(m_ok.size())) {
        const long id = m_ok[size_t(row - 1)].ID_OPCJI;
        opis = FUNCVAZ(QStringLiteral("select opis from OPCJE where id_opcje = ?"), {qlonglong(id)}).left(3999);
        if (DANE_CZY_WERSJA_BUDZET.get() == 1 && id == 224)
            opis = ZAMIEN_WYRAZENIE(opis, QStringLiteral("Transakcja"), QStringLiteral("Klasyfikacja"));
        else if (DANE_CZY_WERSJA_BUDZET.get() == 1 && id == 225)
            opis = ZAMIEN_WYRAZENIE(opis, QStringLiteral("Klasyfikacja"), QStringLiteral("Transakcja"));
    }
    window->setValue(c("?TXT_OPIS"), opis);
}

// Returns null when the option is filtered out, which is an ordinary case the callers must check.
// The pointer holds until m_ok is next rebuilt.
OkRow *ThisWindow::wiersz(long id)
{
    for (OkRow &o : m_ok)
        if (o.ID_OPCJI == id)
            return &o;
    return nullptr;
}

OkRow *ThisWindow::edytowany() { return m_edytowana ? wiersz(m_edytowana) : nullptr; }

void ThisWindow::ustaw(OkRow &r, const QString &value)
{
    // The row gets the display form while the map below gets the raw value. For a date option that
    // is the formatted date in one and the day number in the other.
    r.NAZWA_WARTOSCI = pokazana(r.ID_OPCJI, value);
    const auto it = m_zok.find(r.ID_OPCJI);
    // An option without a row in the year is not added: the save only updates rows that exist, so
    // a new key would never reach the database.
    if (it != m_zok.end())
        it->second = value;
}

void ThisWindow::przyjmij(OkRow &r, const QString &value)
{
    // Must be tested before ustaw, which overwrites the shown text being compared. The comparison
    // is with the displayed form, so it suits options whose raw and shown values are the same.
    if (value != r.NAZWA_WARTOSCI)
        zmiana();
    ustaw(r, value);
}

void ThisWindow::wrocDoListy(const OkRow *reguly)
{
    // The pointer is turned into an index at once, because the rules work by position in m_ok. It
    // must therefore point into m_ok, or be null to skip the rules.
    const int index = reguly ? int(reguly - m_ok.data()) : -1;
    Zakoncz_edycje();
    if (index >= 0)
        Ustaw_zaleznosci_opcji(index);
    window->setFocus(c("?LIST2"));
    // Redrawn last, so that values forced and rows greyed by the rules appear together with the
    // edited value.
    pokazListe();
}

void ThisWindow::zmiana()
{
    m_zmiany = true;
    window->setDisabled(c("?B_ZASTOSUJ"), false);
}

// --- the rules between options ---------------------------------------------------------

void ThisWindow::Ustaw_zaleznosci_opcji(int index)
{
    // Called for every row when the list is built and again for a row just edited. A rule starts
    // from the controlling row, so it is applied only when that row is listed; its dependents may
    // be missing from the list.
    if (index < 0 || index >= int(m_ok.size()))
        return;
    OkRow &r = m_ok[size_t(index)];
    const QString v = r.NAZWA_WARTOSCI;
    // a dependent option changes in the list when it is listed, and its value whenever the year has it
    auto wymus = [this](long id, const QString &value) {
        if (OkRow *d = wiersz(id))
            d->NAZWA_WARTOSCI = value;
        // Writing the map as well means the save stores and logs a forced value like a typed one,
        // even when the dependent option is filtered out of view.
        const auto it = m_zok.find(id);
        if (it != m_zok.end())
            it->second = value;
    };
    auto szary = [this](long id) {
        if (OkRow *d = wiersz(id))
            d->szary();
    };
    auto edytowalny = [this](long id) {
        if (OkRow *d = wiersz(id))
            d->edytowalny();
    };
    switch (r.ID_OPCJI) {
    case 105:
    case 120:
    case 223:
    case 230:
        // Once the year has documents these options are locked for good in this window. Before
        // that they are red, and editable if the year has a row for them, which is why the lock is
        // set again from m_zok.
        if (m_dokumenty) {
            r.szary();
        } else {
            r.NIE_EDYTOWALNY = !m_zok.count(r.ID_OPCJI);
            r.FG1 = r.FG2 = kCzerwony;
            r.SFG1 = r.SFG2 = kCzerwonyWybrany;
        }
        break;
    case 185:
        // With the automatic setting, option 190 must be "tak" and is locked. The manual setting
        // only unlocks it and leaves its value alone; any other text changes nothing.
        if (v == QLatin1String("automatycznie")) {
            wymus(190, QStringLiteral("tak"));
            szary(190);
        } else if (v == QStringLiteral("ręcznie")) {
            edytowalny(190);
        }
        break;
    case 110:
        // The choice of cost accounts governs three options. With group 4 alone, 115 is forced to
        // "porównawczy" and 109 is locked at its present value; with group 5 alone, 115 becomes
        // "kalkulacyjny" and 109 "ignoruj". In both cases 131 is locked. With both groups all
        // three are unlocked, and 115 keeps whatever was forced last until the user changes it.
        if (v == kTylkoZespol4) {
            szary(131);
            szary(109);
            wymus(115, QStringLiteral("porównawczy"));
            szary(115);
        } else if (v == kTylkoZespol5) {
            szary(131);
            wymus(109, QStringLiteral("ignoruj"));
            szary(109);
            wymus(115, QStringLiteral("kalkulacyjny"));
            szary(115);
        } else if (v == kZespol4i5) {
            edytowalny(131);
            edytowalny(109);
            // only what the list shows: the stored "ignoruj" stays until the user chooses
            if (OkRow *d = wiersz(109); d && d->NAZWA_WARTOSCI == QLatin1String("ignoruj"))
                d->NAZWA_WARTOSCI = QStringLiteral("ostrzegaj");
            edytowalny(115);
        }
        break;
    default:
        break;
    }
}

// --- editing in place ------------------------------------------------------------------

void ThisWindow::Zakoncz_edycje()
{
    // All editors are hidden whichever was open, and text typed but not confirmed is dropped.
    for (const char *id : {"?DPK:NAZWA", "?ENTRY_KONTROL", "?C:NAZWA", "?B_C"})
        window->setHidden(c(id), true);
    window->setReadOnly(c("?C:NAZWA"), false);
    // After this a late accept event from a hidden editor finds no edited row, since edytowany
    // returns null, and the confirming method returns without writing.
    m_edytowana = 0;
}

void ThisWindow::Wczytaj_wartosci_opcji(long id)
{
    m_dpk.clear();
    const long firma = DANE_ID_FIRMY.get();
    db::Result r;
    if (id == 177 || id == 182) {
        // The leading empty entry lets the user clear the option. Payment forms and the general
        // list of allowed values get no such entry.
        m_dpk << QString();
        r = db::execute(QStringLiteral("select sym_typ_dok_uz from TYP_DOK where id_firmy = ?"), {qlonglong(firma)});
    } else if (id == 178 || id == 183) {
        m_dpk << QString();
        r = db::execute(QStringLiteral("select kod_paczki from PACZKA where id_firmy = ? and id_lata_obrot = ?"),
                        {qlonglong(firma), qlonglong(DANE_LATA_OBROTOWE.get())});
    } else if (id == 329) {
        r = db::execute(QStringLiteral("select nazwa from FORMA_PLATNOSCI order by nazwa"));
    } else {
        r = db::execute(QStringLiteral("select nazwa_wartosci from OPCJE_DOZWOLONE where id_opcje = ?"), {qlonglong(id)});
    }
    // Trailing blanks are cut so that the shown value can be found in the list by exact comparison
    // when the editor opens.
    for (const auto &row : r.rows)
        m_dpk << rt::withoutTrailingBlanks(row.value(0).toString()).left(50);
}

void ThisWindow::Otworz_edytor()
{
    const int row = window->selected(c("?LIST2"));
    if (row < 1 || row > int(m_ok.size()))
        return;
    // Comes before the read-only test, so that opening a locked row still closes the editor left
    // on another one.
    Zakoncz_edycje();
    OkRow &r = m_ok[size_t(row - 1)];
    if (r.NIE_EDYTOWALNY)
        return;
    const QChar kind = r.KONTROLKA;
    // This kind is edited in a window of its own. It returns before m_edytowana is set, because no
    // editor in the list is open.
    if (kind == QLatin1Char('F')) {
        if (r.ID_OPCJI == 315)
            loginSMS(r);
        return;
    }
    m_edytowana = r.ID_OPCJI;
    if (kind == QLatin1Char('C')) {
        Wczytaj_wartosci_opcji(r.ID_OPCJI);
        const int list = c("?DPK:NAZWA");
        window->setFrom(list, m_dpk);
        // indexOf counts from 0 and gives -1 for a value not found, so adding 1 yields the
        // selection: third entry 3, unknown value 0. The next line sets the text as well, so a
        // value that is no longer among the choices is not lost from view.
        window->setSelected(list, int(m_dpk.indexOf(r.NAZWA_WARTOSCI)) + 1);
        window->setValue(list, r.NAZWA_WARTOSCI);
        window->setHidden(list, false);
        window->setFocus(list);
    } else if (kind == QLatin1Char('E')) {
        const int entry = c("?ENTRY_KONTROL");
        window->setValue(entry, r.NAZWA_WARTOSCI);
        window->setHidden(entry, false);
        window->setFocus(entry);
    } else {
        const int entry = c("?C:NAZWA");
        window->setValue(entry, r.NAZWA_WARTOSCI);
        // For kind S the text only describes a set of accounts, so it cannot be typed over and
        // changes through the button.
        window->setReadOnly(entry, kind == QLatin1Char('S'));
        m_wpis.otworz(r.ID_OPCJI, kind);
        window->setHidden(entry, false);
        window->setHidden(c("?B_C"), false);
        window->setFocus(entry);
    }
}

void ThisWindow::potwierdzListe()
{
    OkRow *r = edytowany();
    if (!r)
        return;
    const int list = c("?DPK:NAZWA");
    const int chosen = window->selected(list);
    // With nothing chosen the option keeps its value and the editor just closes.
    if (chosen >= 1 && chosen <= int(m_dpk.size())) {
        przyjmij(*r, m_dpk[chosen - 1]);
    }
    // Passing the row makes the rules run again, so a choice that governs other options takes
    // effect at once.
    wrocDoListy(r);
}

void ThisWindow::potwierdzWpis()
{
    OkRow *r = edytowany();
    if (!r)
        return;
    const QString text = window->valueText(c("?ENTRY_KONTROL")).trimmed();
    if (r->ID_OPCJI == 10 || r->ID_OPCJI == 322) {
        long day = 0;
        const DataWpisana typed = sprawdzDate(text, day);
        if (typed == DataWpisana::NieData) {
            // refused where it was typed: the option keeps its value
            MSG_INF(bladDaty(text));
            window->setFocus(c("?ENTRY_KONTROL"));
            // Leaves without wrocDoListy, so the editor stays open with the typed text and
            // m_edytowana still names the option.
            return;
        }
        // the bounds hold for a date; an empty entry stays empty
        if (r->ID_OPCJI == 322 && typed == DataWpisana::Data) {
            const long od = coredata::toDayNumber(QDate(2013, 12, 31)), doDnia = coredata::toDayNumber(QDate(2014, 12, 31));
            // A date outside the bounds is moved to the nearest one without a message: 1 March
            // 2015 becomes 31 December 2014. Option 10 has no such bounds.
            day = std::clamp(day, od, doDnia);
        }
        // przyjmij is not used here, because it would compare a day number with the formatted date
        // in the row and find them different each time. The edit is therefore marked as a change
        // even when the same date is typed.
        zmiana();
        ustaw(*r, day == 0 ? QString() : QString::number(day));
    } else {
        przyjmij(*r, text.left(50));
    }
    wrocDoListy();
}

// Packs the access to one option into callbacks for m_wpis. They capture the id and look the row
// up at each call, as the list may be rebuilt between calls and a captured pointer would dangle.
// They also capture this, so they must not outlive the window.
OknoWpisu ThisWindow::oknoWpisu(long id)
{
    OknoWpisu o;
    o.pokazana = [this, id] {
        const OkRow *r = wiersz(id);
        return r ? r->NAZWA_WARTOSCI : QString();
    };
    // Changes the listed text alone and leaves m_zok as it was, unlike ustaw below. Neither marks
    // an unsaved change; that has its own callback.
    o.pokaz = [this, id](const QString &v) {
        if (OkRow *r = wiersz(id))
            r->NAZWA_WARTOSCI = pokazana(id, v);
    };
    o.ustaw = [this, id](const QString &v) {
        if (OkRow *r = wiersz(id))
            ustaw(*r, v);
    };
    o.zbiorKont = [this, id] {
        const OkRow *r = wiersz(id);
        Konta_parametry(r ? r->NAZWA_OPCJI : QString(), id);
        if (OkRow *again = wiersz(id))   // the window ran its own loop on this thread
            ustaw(*again, tekstZbioruOpcji(id));
        m_zbioryZmienione = true;
    };
    o.zmiana = [this] { zmiana(); };
    o.koniecEdycji = [this] { wrocDoListy(); };
    o.kontoBezKontroli = kontoBezKontroli;
    return o;
}

void ThisWindow::potwierdzWpisZPrzyciskiem()
{
    // The option comes from m_wpis rather than from m_edytowana, and must still be listed, because
    // the callbacks act on its row.
    const long id = m_wpis.opcja();
    if (!id || !wiersz(id))
        return;
    m_wpis.potwierdz(oknoWpisu(id), window->valueText(c("?C:NAZWA")).trimmed().left(50));
}

// The pickers report through globals, and each branch copies what it needs into the option. The id
// is saved first and the row looked up anew after each window, since the list may have been
// rebuilt meanwhile. Every branch that gets a value joins at the end, where the rules run and the
// editor closes.
void ThisWindow::przyciskWyboru()
{
    OkRow *r = edytowany();
    if (!r)
        return;
    const QChar kind = r->KONTROLKA;
    const long id = r->ID_OPCJI;
    if (kind == QLatin1Char('S')) {
        Konta_parametry(r->NAZWA_OPCJI, id);
        if (!(r = wiersz(id)))
            return;
        ustaw(*r, tekstZbioruOpcji(id));
        m_zbioryZmienione = true;
        zmiana();
    } else if (kind == QLatin1Char('D')) {
        rt::FileDialogRequest q;
        q.title = QStringLiteral("Wybierz plik graficzny tła aplikacji");
        q.filter = QStringLiteral("Pliki graficzne|*.jpg;*.bmp|Wszystkie pliki|*.*");
        q.file = window->valueText(c("?C:NAZWA")).left(300);
        q.thread = rt::thread();
        const QString file = rt::FileDialog(q);
        if (file.isEmpty() || !(r = wiersz(id)))
            return;   // the editor stays
        ustaw(*r, file.left(50));
        zmiana();
    } else if (kind == QLatin1Char('K')) {
        // The chosen contractor is returned in DANE_ID_KARTOTEKI, so the option stores the number
        // as text and not a name.
        pickers::KONTRAH(QString(), QStringLiteral("1"), r->NAZWA_WARTOSCI);
        if (!(r = wiersz(id)))
            return;
        ustaw(*r, QString::number(DANE_ID_KARTOTEKI.get()));
        zmiana();
    } else if (kind == QLatin1Char('W')) {
        FLAGA_POKAZ_B_WYBIERZ = 1;
        pickers::WALUTY();
        if (!(r = wiersz(id)))
            return;
        ustaw(*r, DANE_SYMBOL_WALUTY.get());
        zmiana();
    } else if (kind == QLatin1Char('P')) {
        // The same global carries the typed number into the picker and the chosen account back
        // out.
        DANE_NUMER_KONTA = window->valueText(c("?C:NAZWA")).trimmed();
        // The value is 2 for accounts taken unchecked, 1 for option 155 and 0 for the others.
        // Testing the unchecked list first settles which applies.
        DANE_STATUS_WYBORU = std::uint8_t(kontoBezKontroli(id) ? 2 : id == 155 ? 1 : 0);
        FLAGA_POKAZ_B_WYBIERZ = 1;
        pickers::PLANKONT();
        QString konto = DANE_NUMER_KONTA.get();
        // Option 150 takes only the first three characters, the synthetic account: "401-02" is
        // reported and stored as "401".
        if (id == 150 && konto.size() > 3) {
            MSG_INF(QStringLiteral("Konto księgowe dla tego parametru należy określić na poziomie syntetyki."));
            konto = konto.left(3);
        }
        if (!(r = wiersz(id)))
            return;
        ustaw(*r, konto.left(50));
        zmiana();
    } else {
        // An unknown kind does nothing and leaves the editor open, without reaching the common
        // ending.
        return;
    }
    wrocDoListy(r);
}

void ThisWindow::Odczytaj_login_SMS()
{
    if (m_smsOdczytany)
        return;
    // Set before the result is known, so a missing or unreadable log-in is not looked for again on
    // every opening. The fields then stay as they were.
    m_smsOdczytany = true;
    // Prefers the latest year's row that is not empty, because a newer year may exist with no
    // log-in in it.
    const QString stored = FUNCVAZ(QStringLiteral("select nazwa_wartosci from OPCJE_SYSTEMOWE where id_firmy = ? and id_opcje = 319 "
                                                  "and nazwa_wartosci <> '' order by id_lata_obrot desc"),
                                   {qlonglong(DANE_ID_FIRMY.get())});
    QString login, haslo;
    if (odczytajLoginSMS(stored, login, haslo)) {
        m_login = login;
        m_haslo = haslo;
    }
}

void ThisWindow::loginSMS(OkRow &r)
{
    Odczytaj_login_SMS();
    if (!rt::procedures::has(QStringLiteral("SMSLogin"))) {
        MSG_INF(kNiedostepna);
        return;
    }
    // The answer and the response code are reset before the call, so nothing left by an earlier
    // use can pass for this one's result.
    SMSLogin_ODPOWIEDZ = {};
    rt::GlobalResponse = 0;
    rt::procedures::call(QStringLiteral("SMSLogin"), m_login.leftJustified(50, QLatin1Char(' ')), m_haslo);
    // Takes the answer and empties the global in one step, so the password does not remain there,
    // even when the window was cancelled.
    const SmsLoginOdpowiedz answer = std::exchange(SMSLogin_ODPOWIEDZ, {});
    if (rt::GlobalResponse != 1)
        return;
    m_login = answer.login.left(50);
    m_haslo = answer.haslo.left(99);
    // The option shows only the login. The pair itself waits in m_login and m_haslo until the save
    // protects it and writes it under id 319.
    ustaw(r, rt::withoutTrailingBlanks(m_login));
    // Needed because a new password with the same login leaves the shown text unchanged, and the
    // maps alone would reveal nothing to save.
    m_smsZmieniony = true;
    zmiana();
    pokazListe();
}

// --- saving --------------------------------------------------------------------------

bool ThisWindow::Zastosuj()
{
    if (rt::DANE_WATKI().count() > 1) {
        MSG_INF(kInneOkna);
        return false;
    }
    // On failure the change flag and the enabled button stay as they are, so the user can try
    // again. The return value also decides whether a closing window may go.
    if (!Zapisz_opcje())
        return false;
    window->setFocus(c("?LIST2"));
    window->setDisabled(c("?B_ZASTOSUJ"), true);
    m_zmiany = false;
    return true;
}

bool ThisWindow::Zapisz_opcje()
{
    rt::WaitCursor czekaj;
    const qlonglong firma = DANE_ID_FIRMY.get(), rok = DANE_LATA_OBROTOWE.get();
    // Gathers what was written, to be copied into m_ostatnie after the transaction succeeds.
    // Updating m_ostatnie inside it would mark values as stored that a later failure undoes, and
    // the next attempt would skip them.
    std::map<long, QString> zapisane;
    QString blad;
    const bool ok = db::inTransaction(blad, [&](QString &why) {
        // a year deleted meanwhile at another workstation takes its parameters
        // with it: nothing would be written, and the user must know
        const db::Result rokIstnieje = db::execute(
            QStringLiteral("select count(*) from LATA_OBROTOWE where id_lata_obrot = ? and id_firmy = ?"), {rok, firma});
        if (!rokIstnieje.ok) {
            why = rokIstnieje.error;
            return false;
        }
        if (rokIstnieje.rows.empty() || rokIstnieje.rows.front().value(0).toLongLong() == 0) {
            why = rokUsuniety();
            return false;
        }
        if (m_zbioryZmienione && !Zapisz_zbior_opcji(firma, rok, why))
            return false;
        if (m_smsZmieniony) {
            const QString chroniony = chronionyLoginSMS(m_login, m_haslo);
            // An empty result means the log-in could not be protected. The save then stops with a
            // message instead of writing an empty value over the stored one.
            if (chroniony.isEmpty()) {
                why = QStringLiteral("Nie można zapisać klucza danych logowania w pliku %1.").arg(plikKluczaSMS());
                return false;
            }
            // There is no condition on the year, so the log-in goes into all years of the company.
            // The checksum under id 318 follows only if this update succeeded.
            db::Result r = db::execute(QStringLiteral("update OPCJE_SYSTEMOWE set nazwa_wartosci = ? where id_firmy = ? and id_opcje = 319"),
                                       {chroniony, firma});
            if (r.ok)
                r = db::execute(QStringLiteral("update OPCJE_SYSTEMOWE set nazwa_wartosci = AZ_Func_CheckSum() where id_firmy = ? and id_opcje = 318"),
                                {firma});
            if (!r.ok) {
                why = r.error;
                return false;
            }
        }
        // Read again inside the transaction, so the log's old value is what the database holds
        // now, not what it held when the window was opened.
        const db::Result stored = db::execute(QStringLiteral("select id_opcje, nazwa_wartosci from OPCJE_SYSTEMOWE where id_firmy = ? and id_lata_obrot = ?"),
                                              {firma, rok});
        if (!stored.ok) {
            why = stored.error;
            return false;
        }
        for (const db::ResultRow &row : stored.rows) {
            const long id = long(row.value(0).toLongLong());
            const QString before = row.value(1).toString();
            const auto current = m_zok.find(id);
            // The log-in rows have their own branch above, and m_zok still holds their values from
            // the start, so they must stay out of this loop. Rows not in the map were not loaded
            // here and are left alone.
            if (id == 318 || id == 319 || current == m_zok.end())
                continue;
            const auto last = m_ostatnie.find(id);
            // Compares with the value last seen by this window, not with the stored one. A
            // parameter changed by another user but untouched here is therefore not overwritten.
            if (last != m_ostatnie.end() && last->second == current->second)
                continue;
            db::Result r = wKazdymRoku(id)
                ? db::execute(QStringLiteral("update OPCJE_SYSTEMOWE set nazwa_wartosci = ? where id_firmy = ? and id_opcje = ?"),
                              {coredata::sqlText(current->second), firma, qlonglong(id)})
                : db::execute(QStringLiteral("update OPCJE_SYSTEMOWE set nazwa_wartosci = ? where id_firmy = ? and id_lata_obrot = ? and id_opcje = ?"),
                              {coredata::sqlText(current->second), firma, rok, qlonglong(id)});
            if (!wierszZmieniony(r, rokUsuniety(), why))
                return false;
            // One log row is written, under the current year, even for a parameter just updated in
            // every year. Both values are cut to 50 characters.
            r = db::execute(QStringLiteral("insert into OPCJE_LOG (id_opcje, id_firmy, id_lata_obrot, id_uzytkownika, data_zmiany, zmiana_z, zmiana_na) "
                                           "values (?, ?, ?, ?, ?, ?, ?)"),
                            {qlonglong(id), firma, rok, qlonglong(DANE_ID_UZYTKOWNIKA_NR.get()), qlonglong(coredata::today()),
                             coredata::sqlText(before.left(50)), coredata::sqlText(current->second.left(50))});
            if (!r.ok) {
                why = r.error;
                return false;
            }
            zapisane[id] = current->second;
        }
        return true;
    });
    if (!ok) {
        MSG_OST(blad);
        return false;
    }
    for (const auto &[id, value] : zapisane)
        m_ostatnie[id] = value;
    m_zbioryZmienione = false;
    if (m_smsZmieniony) {
        m_smsZmieniony = false;
        // The next opening of the log-in window reads back what was stored, instead of using the
        // copy in memory.
        m_smsOdczytany = false;
    }
    // Follows the committed save, because the flags are read from the database and not from m_zok.
    Odswiez_flagi_opcji();
    return true;
}

void ThisWindow::Odswiez_flagi_opcji()
{
    const db::Params p{qlonglong(DANE_ID_FIRMY.get()), qlonglong(DANE_LATA_OBROTOWE.get())};
    auto tak = [&p](long id) {
        db::Params q = p;
        q << qlonglong(id);
        const QString v = FUNCVAY(QStringLiteral("select nazwa_wartosci from OPCJE_SYSTEMOWE where id_firmy = ? and id_lata_obrot = ? and id_opcje = ?"), q);
        // Case and surrounding blanks do not matter: "tak" and "Tak" both give 1. Any other text
        // gives 0, as does an empty one.
        return std::uint8_t(v.trimmed().toUpper() == QLatin1String("TAK") ? 1 : 0);
    };
    GGG::ISVAT_MARZA = tak(192);
    GGG::WYROZNIKI_ZALEZNE = tak(232);
}

void ThisWindow::nowyTemat()
{
    // A new group or topic starts without the search text, otherwise the old text would keep
    // narrowing the new choice. Edits survive the rebuild, since they are in m_zok.
    m_szukaj.clear();
    window->setValue(c("?SZUKAJ"), QString());
    Zakoncz_edycje();
    Buduj_liste_opcji();
}

bool ThisWindow::Zamykanie()
{
    if (!m_zmiany)
        return true;
    const int answer = rt::Message(QStringLiteral("Czy chcesz zapisać zmiany?"), QStringLiteral("KV-Zordi: Pytanie"), rt::Icon::Exclamation,
                                   QStringLiteral("&Tak|&Nie|&Anuluj"));
    // Closing depends on the save: if it is refused or fails, the window stays open with its
    // edits.
    if (answer == 1)
        return Zastosuj();
    if (answer == 2)
        return true;
    // Reached by "Anuluj" or any other answer. The window stays, and the list is rebuilt from
    // m_zok with the edits still in it.
    window->setFocus(c("?LIST1"));
    nowyTemat();
    return false;
}

// --- events ---------------------------------------------------------------------------

rt::Level ThisWindow::TakeAccepted()
{
    const QString id = window->idOf(field());
    if (id == QLatin1String("?LIST4")) {
        nowyTemat();
    } else if (id == QLatin1String("?SZUKAJ")) {
        // The steps of nowyTemat are repeated here without its first two, since calling it would
        // erase the text just typed. The group and topic filters remain in force.
        m_szukaj = window->valueText(field()).trimmed().left(50);
        Zakoncz_edycje();
        Buduj_liste_opcji();
        window->setFocus(c("?LIST2"));
    } else if (id == QLatin1String("?LIST2")) {
        if (dwuklikOtwieraEdytor(*window, field()))
            Otworz_edytor();
        else
            Zakoncz_edycje();
    } else if (id == QLatin1String("?DPK:NAZWA")) {
        potwierdzListe();
    } else if (id == QLatin1String("?ENTRY_KONTROL")) {
        potwierdzWpis();
    } else if (id == QLatin1String("?C:NAZWA")) {
        // Both m_wpis and the edited option must agree before the text is taken, so an accept
        // event alone does not confirm it.
        if (m_wpis.potwierdza(m_edytowana))
            potwierdzWpisZPrzyciskiem();
    } else if (id == QLatin1String("?B_C")) {
        przyciskWyboru();
    } else if (id == QLatin1String("?B_ZASTOSUJ")) {
        // Closes an open editor without taking its text; only values already confirmed are saved.
        Zakoncz_edycje();
        Zastosuj();
    } else if (id == QLatin1String("?B_HISTORIA")) {
        Zakoncz_edycje();
        Param_sys_log();
    } else if (id == QLatin1String("?B_KOPIUJ")) {
        Zakoncz_edycje();
        // The procedure is found by name at run time, and false from the call is answered with the
        // message that the function is not available.
        if (!rt::procedures::call(QStringLiteral("Param_kopiuj")))
            MSG_INF(kNiedostepna);
    } else {
        return rt::StandardWindow::TakeAccepted();
    }
    return rt::Level::Benign;
}

rt::Level ThisWindow::TakeEvent()
{
    // m_wpis gets each event first, and one it consumes goes no further. The Enter test after it
    // relies on the alert set in Setup.
    if (m_wpis.przechwyc(*this, c("?LIST2"), c("?C:NAZWA")))
        return rt::Level::Benign;
    if (event() == rt::Event::AlertKey && keyCode() == rt::Key::Enter && field() == c("?C:NAZWA")) {
        m_wpis.enter(*this, field());
        return rt::Level::Benign;
    }
    return rt::StandardWindow::TakeEvent();
}

rt::Level ThisWindow::TakeNewSelection()
{
    const int f = field();
    if (f == c("?LIST1")) {
        nowyTemat();
    } else if (f == c("?LIST2")) {
        // Moving to another option abandons the open editor before the new description is shown,
        // so an editor never stays over a row that is no longer selected.
        Zakoncz_edycje();
        Pokaz_opis_opcji();
    }
    return rt::StandardWindow::TakeNewSelection();
}

rt::Level ThisWindow::TakeSelected()
{
    const int f = field();
    if (f == c("?C:NAZWA"))
        m_wpis.zeruj();
    if (f == c("?LIST1"))
        nowyTemat();
    else if (f != c("?DPK:NAZWA") && f != c("?ENTRY_KONTROL") && f != c("?C:NAZWA") && f != c("?B_C"))
        Zakoncz_edycje();
    return rt::StandardWindow::TakeSelected();
}

rt::Level ThisWindow::TakeWindowEvent()
{
    // Returns without calling the base class, so a refused close never reaches the handling that
    // would carry it out.
    if (event() == rt::Event::CloseWindow && !Zamykanie())
        return rt::Level::Notify;
    const rt::Level level = rt::StandardWindow::TakeWindowEvent();
    // The window is tested because the base class has already handled the event, and the pointer
    // may be null by now.
    if (event() == rt::Event::User + 1 && window)
        window->setActive(true);
    // Another window may have set its own help topic in the meantime, so it is set again whenever
    // this one regains the focus.
    if (event() == rt::Event::GainFocus)
        Help.SetTopic(QStringLiteral("05_20_parametry_globalne_pracy_firmy.htm"));
    return level;
}

} // namespace

void ParamSys(const QString &, const QString &)
{
    // The window object lives on the stack for as long as Run lasts, so each opening starts with
    // empty maps and cleared flags. Both arguments are ignored.
    ThisWindow w;
    w.Run();
}

// Must run before anything calls these procedures by name, since a name not yet added is not
// found.
void registerParametryFirmy()
{
    rt::procedures::add(QStringLiteral("ParamSys"),
                        [](const QString &mode, const QString &caller, const QString &) { ParamSys(mode, caller); });
    rt::procedures::add(QStringLiteral("Param_sys_log"), [](const QString &, const QString &, const QString &) { Param_sys_log(); });
    // by name too, for the editors that start them without this subsystem's header
    rt::procedures::add(QStringLiteral("Konta_parametry"), [](const QString &caption, const QString &option, const QString &) {
        // Arguments arrive as text. One that is not a number converts to 0.
        Konta_parametry(caption, option.toLong());
    });
    rt::procedures::add(QStringLiteral("Up_konta_parametry"), [](const QString &mode, const QString &number, const QString &) {
        Up_konta_parametry(std::uint8_t(mode.toUInt()), number);
    });
}

} // namespace years
