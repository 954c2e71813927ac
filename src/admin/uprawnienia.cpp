/*
 * Shows three trees of rights for one group and lets the user toggle them before saving. Setup
 * checks that a company, a fiscal year and at least one group exist and loads the menu tree;
 * opening the window then posts an accept on the group list, which makes wczytajGrupe load the
 * group's rights. Toggles alter the trees in memory, and Zastosuj passes them to
 * Zapisz_uprawnienia together with the copy made at loading. The enabled state of ?B_ZASTOSUJ
 * doubles as the mark of unsaved changes, read through zmiany().
 */
#include "admin.h"
#include "drzewo_grup.h"
#include "uprawnienia.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include <db/statement.h>

#include "runtime/cursor.h"
#include "runtime/events.h"
#include "runtime/message.h"
#include "runtime/stdwindow.h"
#include "runtime/text.h"
#include "runtime/toolkit.h"

// "Uprawnienia": the rights of one group of the working company to menu
// functions, to resources of the working fiscal year and to prints. The
// changes stay in the window until "Zastosuj" writes them, all sections at
// once or none.

namespace admin {
namespace {

// Counts on the function keys having consecutive codes: F1 plus 8 is F9.
constexpr int kF9 = rt::Key::F1 + 8;
const QString kIkonaTak = QStringLiteral("~Dostep_ok.ico");
const QString kIkonaNie = QStringLiteral("~Dostep_no.ico");

// The values are the tab numbers that ?SHEET1 reports, counted from 1, so they must follow the
// order in which declaration() adds the tabs.
enum Zakladka { TabMenu = 1, TabZasoby = 2, TabWydruki = 3 };

rt::WindowDecl declaration()
{
    rt::WindowDecl d = rt::windowDecl(QStringLiteral("Uprawnienia"), 280, 268);
    d.icon = QStringLiteral("user_uprawnienia.ico");
    d.resizable = true;
    auto &k = d.controls;
    // the top bar the group list stands on: its end piece, then the bar across the window
    k.push_back(rt::control("?IMAGE1", rt::Ctl::Image));
    k.back().icon = QStringLiteral("toolbar1.bmp");
    k.push_back(rt::control("?IMAGE2", rt::Ctl::Image));
    k.back().icon = QStringLiteral("toolbar2.bmp");
    k.push_back(rt::control("?GR_GORA", rt::Ctl::Group));
    k.back().anchor = rt::Anchor::Kept;
    k.push_back(rt::control("?STR_GRUPA", rt::Ctl::Prompt, QStringLiteral("Grupa"), "?GR_GORA"));
    k.push_back(rt::control("?LIST", rt::Ctl::DropList, {}, "?GR_GORA"));
    // the name, and in a narrow column without a heading the group's active
    // flag, by which an inactive group is told from an active one
    k.back().columns = QStringList{QStringLiteral("Nazwa grupy"), QString()};
    k.back().look.columns = rt::columns({{120}, {8}});
    rt::focusBars(k.back().look);
    k.push_back(rt::control("?B_ZWIN", rt::Ctl::Button, {}, "?GR_GORA"));
    k.back().icon = QStringLiteral("drzewo_zwin.ico");
    k.back().tip = QStringLiteral("Zwiń drzewo");
    k.push_back(rt::control("?B_ROZWIN", rt::Ctl::Button, {}, "?GR_GORA"));
    k.back().icon = QStringLiteral("drzewo_rozwin.ico");
    k.back().tip = QStringLiteral("Rozwiń drzewo");
    k.push_back(rt::control("?ST_TEXT", rt::Ctl::String, QStringLiteral("Trwa ładowanie uprawnień. Proszę czekać...")));
    rt::bold(k.back());
    k.push_back(rt::control("?SHEET1", rt::Ctl::Sheet));
    // Adds a tab to the sheet and a tree list inside it; the list's parent is the tab's own
    // identifier.
    auto drzewo = [&k](const char *tab, const char *caption, const char *list) {
        k.push_back(rt::control(tab, rt::Ctl::Tab, QString::fromUtf8(caption), "?SHEET1"));
        k.push_back(rt::control(list, rt::Ctl::List, {}, QLatin1String(tab)));
        k.back().tree = true;
    };
    drzewo("?TAB_MENU", "&Menu", "?LIST1");
    drzewo("?TAB_ZASOBY", "&Zasoby", "?LIST3");
    drzewo("?TAB_WYDRUKI", "&Wydruki", "?LIST4");
    k.push_back(rt::control("?ST_SPACE", rt::Ctl::String, QStringLiteral("Spacja")));
    rt::greyBold(k.back());
    // the toggle and the save at the left edge, "Zamknij" at the right
    k.push_back(rt::control("?B_PRZYDZIEL", rt::Ctl::Button, QStringLiteral("Przydziel/Odbierz")));
    k.back().anchor = rt::Anchor::Left;
    k.push_back(rt::control("?STRING4", rt::Ctl::String, QStringLiteral("F9")));
    rt::greyBold(k.back());
    k.push_back(rt::control("?B_ZASTOSUJ", rt::Ctl::Button, QStringLiteral("Zastosuj")));
    k.back().key = kF9;
    // Starts disabled because zmiany() reads an enabled button as unsaved changes.
    k.back().disabled = true;
    k.back().anchor = rt::Anchor::Left;
    k.push_back(rt::control("?STRING5", rt::Ctl::String, QStringLiteral("Esc")));
    rt::greyBold(k.back());
    k.push_back(rt::control("?CLOSE", rt::Ctl::Button, QStringLiteral("Zamknij")));
    k.back().key = rt::Key::Esc;
    rt::focusBarsOnLists(d);
    return d;
}

rt::FrameOptions frameOptions()
{
    rt::FrameOptions o = rt::frameOptions(QStringLiteral("Uprawnienia"), QStringLiteral("?CLOSE"),
                                          rt::Frame::Guarded | rt::Frame::Registered | rt::Frame::Resizable);
    o.navigatorExcluded = {QStringLiteral("?LIST1"), QStringLiteral("?LIST3"), QStringLiteral("?LIST4")};
    return o;
}

// One overload for each row type lets the wiersz template serve all three trees; print rows take
// the default colours.
rt::RowColors kolory(const KolRow &r) { return {r.FG, r.BG, r.CFG, r.SBG}; }
rt::RowColors kolory(const KRow &r) { return {r.FG, r.BG, r.SFG, r.SBG}; }
rt::RowColors kolory(const KWRow &) { return {}; }

template <class R> rt::Row wiersz(const R &r)
{
    rt::Row row;
    row.cells = QStringList{r.DISPLAY};
    row.level = poziomWiersza(r);
    // The sign of POZIOM holds the folding: a row with -2 is drawn collapsed, one with 2 expanded.
    // The depth itself comes from poziomWiersza.
    row.expanded = r.POZIOM >= 0;
    // Any state other than Nieprzydzielone gets the granted icon.
    row.icon = stanWiersza(r) == Nieprzydzielone ? kIkonaNie : kIkonaTak;
    row.look = kolory(r);
    return row;
}

class ThisWindow : public rt::StandardWindow {
public:
    ThisWindow() : rt::StandardWindow(frameOptions(), declaration()) {}

    rt::Level Setup() override;
    rt::Level TakeAccepted() override;
    rt::Level TakeEvent() override;
    rt::Level TakeNewSelection() override;
    rt::Level TakeWindowEvent() override;

private:
    int c(const char *id) const { return ctl(QLatin1String(id)); }
    int zakladka() const;
    int listaZakladki() const;
    void czytajGrupy();
    void wybierzZDrzewaGrup();
    void wczytajGrupe();
    void ustawDrzewoGrup();
    void pokaz(int lista);
    void Przelacz();
    void zwinLubRozwin();
    void Zwin_drzewo();
    void Rozwin_drzewo();
    bool Zastosuj();
    // Anything that enables or disables this button also changes whether the window believes it
    // has something to save.
    bool zmiany() const { return !window->disabled(c("?B_ZASTOSUJ")); }
    // Takes a pointer to the flag of the toggled section, so one method serves all three.
    void zmieniono(bool ZmianyUprawnien::*sekcja);

    std::vector<coredata::GrupaRecord> m_grupy;
    coredata::GrupaRecord m_grupa;        // the group whose rights the trees show
    // Stays false until a group's rights have been loaded; toggling, saving and the questions
    // about changes all depend on it.
    bool m_wczytana = false;
    // Set in TakeNewSelection and used up by the next accept of the group list.
    bool m_odrzucWybor = false;           // the save before a change of group failed
    std::vector<KolRow> m_menu;
    std::vector<KRow> m_zasoby;
    std::vector<KWRow> m_wydruki;
    DrzewaUprawnien m_wczytane;           // the trees as loaded or last saved
    ZmianyUprawnien m_zmiany;
};

rt::Level ThisWindow::Setup()
{
    // Without a company the window closes with no message; the fiscal year and the groups are
    // checked afterwards, each with its own explanation.
    if (DANE_ID_FIRMY.get() == 0) {
        Close();
        return rt::Level::Benign;
    }
    if (DANE_LATA_OBROTOWE.get() == 0) {
        rt::Message(QStringLiteral("Brak określonego roku obrotowego danej firmy."), kCaptionOstrzezenie, rt::Icon::Exclamation,
                    rt::Buttons::Ok);
        Close();
        return rt::Level::Benign;
    }
    czytajGrupy();
    if (m_grupy.empty()) {
        rt::Message(QStringLiteral("Uprawnienia nadawane są grupom użytkowników.|W bieżącej firmie nie ma zdefiniowanych grup użytkowników."),
                    kCaptionInformacja, rt::Icon::Information, rt::Buttons::Ok);
        Close();
        return rt::Level::Benign;
    }
    // These settings are passed to Wczytaj_menu, so they have to be filled in before the menu tree
    // is read.
    UkryteMenu ukryte;
    ukryte.budzet = DANE_CZY_WERSJA_BUDZET.get() == 1;
    ukryte.cechy = GGG::IS_FUNKCJONALNOSC_CECH.get() == 1;
    {
        rt::WaitCursor czekaj;
        Wczytaj_menu(m_menu, ukryte);
        pokaz(c("?LIST1"));
        // Starts on the sixth row, or on the last one in a shorter tree: 4 rows give 4, an empty
        // tree gives 0.
        window->setSelected(c("?LIST1"), std::min<int>(6, int(m_menu.size())));
    }
    // Registers Space and Enter for each tree; TakeEvent receives them as AlertKey and toggles or
    // folds the row.
    for (const char *lista : {"?LIST1", "?LIST3", "?LIST4"}) {
        window->alert(c(lista), 1, rt::Key::Space);
        window->alert(c(lista), 2, rt::Key::Enter);
    }
    Help.SetTopic(QStringLiteral("05_18_uprawnienia_do_pracy_w_programie.htm"));
    return rt::Level::Benign;
}

void ThisWindow::czytajGrupy()
{
    m_grupy.clear();
    std::vector<rt::Row> rows;
    const db::Result r = db::execute(QStringLiteral("select id_firmy, id_grupy, nazwa_grupy, czy_aktywna from GRUPA "
                                                    "where id_firmy = ? order by id_firmy, nazwa_grupy collate PL"),
                                     {qlonglong(DANE_ID_FIRMY.get())});
    if (!r.ok)
        MSG_OST(r.error);
    // The list rows and m_grupy are filled in the same pass, so list row n is m_grupy[n - 1].
    // Other methods rely on that, and sorting or filtering just one of them would load the wrong
    // group.
    for (const auto &row : r.rows) {
        coredata::GrupaRecord g;
        g.ID_FIRMY = long(row.value(0).toLongLong());
        g.ID_GRUPY = long(row.value(1).toLongLong());
        g.NAZWA_GRUPY = rt::withoutTrailingBlanks(row.value(2).toString());
        g.CZY_AKTYWNA = std::uint8_t(row.value(3).toInt());
        rows.push_back(rt::row({g.NAZWA_GRUPY, QString::number(g.CZY_AKTYWNA)}));
        m_grupy.push_back(std::move(g));
    }
    window->setRows(c("?LIST"), std::move(rows));
    if (!m_grupy.empty()) {
        // The selected row and the text shown in the drop list are set separately, here and
        // wherever the group is changed from code.
        window->setSelected(c("?LIST"), 1);
        window->setValue(c("?LIST"), m_grupy.front().NAZWA_GRUPY);
    }
}

// Started from the groups tree: the group of its current entry, when that
// group still exists.
void ThisWindow::wybierzZDrzewaGrup()
{
    // Reads and clears the request in one step, so it serves a single opening and a later one
    // starts on the first group.
    if (Uprawnienia_z_grup.exchange(0) != 1)
        return;
    long id = 0;
    {
        std::lock_guard lock(DrzewoGrup.mutex);
        id = DrzewoGrup.L.ID_GRUPY;
    }
    if (id == 0)
        return;
    const QString nazwa = FUNCVAY(QStringLiteral("select nazwa_grupy from GRUPA where id_firmy = ? and id_grupy = ?"),
                                  {qlonglong(DANE_ID_FIRMY.get()), qlonglong(id)});
    // An empty name means the group was not found, and the first group stays selected. The rights
    // are not loaded here; that follows from the accept posted in TakeWindowEvent.
    for (size_t i = 0; i < m_grupy.size(); ++i)
        if (!nazwa.isEmpty() && m_grupy[i].ID_GRUPY == id) {
            window->setSelected(c("?LIST"), int(i) + 1);
            window->setValue(c("?LIST"), m_grupy[i].NAZWA_GRUPY);
        }
}

int ThisWindow::zakladka() const
{
    const int tab = window->value(c("?SHEET1")).toInt();
    // A value outside 1 to 3, such as 0, counts as the menu tab.
    return tab >= TabMenu && tab <= TabWydruki ? tab : TabMenu;
}

int ThisWindow::listaZakladki() const
{
    switch (zakladka()) {
    case TabZasoby: return c("?LIST3");
    case TabWydruki: return c("?LIST4");
    default: return c("?LIST1");
    }
}

void ThisWindow::pokaz(int lista)
{
    std::vector<rt::Row> rows;
    // A generic lambda, because the three trees hold different row types.
    auto wypelnij = [&rows](const auto &tree) {
        rows.reserve(tree.size());
        for (const auto &r : tree)
            rows.push_back(wiersz(r));
    };
    if (lista == c("?LIST1"))
        wypelnij(m_menu);
    else if (lista == c("?LIST3"))
        wypelnij(m_zasoby);
    else
        wypelnij(m_wydruki);
    // Read before the rows are replaced, so the user's place can be restored afterwards.
    const int selected = window->selected(lista);
    const int n = int(rows.size());
    window->setRows(lista, std::move(rows));
    // Keeps the selection within the new rows: 9 of 5 rows becomes 5, and 0 becomes 1. An empty
    // list is handled apart, since std::clamp requires a lower bound no greater than the upper
    // one.
    window->setSelected(lista, n == 0 ? 0 : std::clamp(selected, 1, n));
}

void ThisWindow::wczytajGrupe()
{
    const int row = window->selected(c("?LIST"));
    // With no valid row selected, the previously loaded group and its trees remain as they were.
    if (row < 1 || row > int(m_grupy.size()))
        return;
    window->setDisabled(c("?B_ZASTOSUJ"), true);
    rt::WaitCursor czekaj;
    m_grupa = m_grupy[size_t(row - 1)];
    // The menu tree was read once in Setup and only gets this group's states here, while the
    // resource and print trees are read anew for the group.
    wczytajStanyMenu(m_menu, m_grupa);
    m_zasoby = Wczytaj_zasoby(m_grupa, DANE_LATA_OBROTOWE.get());
    m_wydruki = Wczytaj_wydruki(m_grupa, DANE_CZY_WERSJA_BUDZET.get() == 1);
    // Taken after all three trees are loaded and before any toggle, because Zastosuj hands this
    // copy over as the state to compare against.
    m_wczytane = {m_menu, m_zasoby, m_wydruki};
    m_wczytana = true;
    ustawDrzewoGrup();
    pokaz(c("?LIST1"));
    for (const char *lista : {"?LIST3", "?LIST4"}) {
        // pokaz keeps the current selection, so the two newly read trees are put on their first
        // row beforehand. The menu tree keeps its place from one group to the next.
        window->setSelected(c(lista), 1);
        pokaz(c(lista));
    }
    window->setHidden(c("?ST_TEXT"), true);
}

// The groups tree follows the group loaded here.
void ThisWindow::ustawDrzewoGrup()
{
    // Held for the whole search, as both the rows and the current entry are shared. The first row
    // whose text equals the group's name is taken, and pozycja counts from 1.
    std::lock_guard lock(DrzewoGrup.mutex);
    for (size_t i = 0; i < DrzewoGrup.rows.size(); ++i)
        if (DrzewoGrup.rows[i].DISPLAY == m_grupa.NAZWA_GRUPY) {
            DrzewoGrup.L = DrzewoGrup.rows[i];
            DrzewoGrup.pozycja = int(i) + 1;
            return;
        }
}

void ThisWindow::zmieniono(bool ZmianyUprawnien::*sekcja)
{
    m_zmiany.*sekcja = true;
    window->setDisabled(c("?B_ZASTOSUJ"), false);
}

void ThisWindow::Przelacz()
{
    if (!m_wczytana)
        return;
    const int lista = listaZakladki();
    // List rows count from 1 and the trees from 0: the third row gives 2, and no selection gives
    // -1.
    const int row = window->selected(lista) - 1;
    if (lista == c("?LIST1")) {
        // An empty result means nothing was toggled, so the section is not marked and the save
        // button keeps its state.
        if (przelacz(m_menu, row, Kaskada::Menu).empty())
            return;
        zmieniono(&ZmianyUprawnien::menu);
    } else if (lista == c("?LIST3")) {
        if (row < 0 || row >= int(m_zasoby.size()))
            return;
        // The range was checked just above, so the section can be marked without looking at the
        // result.
        przelacz(m_zasoby, row, Kaskada::Zasoby);
        zmieniono(&ZmianyUprawnien::zasoby);
    } else {
        if (row < 0 || row >= int(m_wydruki.size()))
            return;
        Przelacz_wydruk(m_wydruki, row);
        zmieniono(&ZmianyUprawnien::wydruki);
    }
    // The whole list is rebuilt, not just one row, so rows changed along with this one are redrawn
    // too.
    pokaz(lista);
    window->setSelected(lista, row + 1);
}

void ThisWindow::zwinLubRozwin()
{
    const int lista = listaZakladki();
    const int row = window->selected(lista) - 1;
    // The admin:: prefix is required: inside the class the member of the same name hides the
    // namespace functions that work on the trees.
    const bool zmiana = lista == c("?LIST1")   ? admin::zwinLubRozwin(m_menu, row)
                        : lista == c("?LIST3") ? admin::zwinLubRozwin(m_zasoby, row)
                                               : admin::zwinLubRozwin(m_wydruki, row);
    if (zmiana)
        pokaz(lista);
}

void ThisWindow::Zwin_drzewo()
{
    zwinWszystko(m_menu, true);
    pokaz(c("?LIST1"));
    // The former row may lie in a branch that is now folded, so the selection returns to the top.
    // Rozwin_drzewo has no such step and keeps the selection.
    window->setSelected(c("?LIST1"), m_menu.empty() ? 0 : 1);
}

void ThisWindow::Rozwin_drzewo()
{
    zwinWszystko(m_menu, false);
    pokaz(c("?LIST1"));
}

// False when the database refused: the window keeps the changes and asks
// again, as nothing of them was stored.
bool ThisWindow::Zastosuj()
{
    if (!m_wczytana)
        return true;
    QString error;
    // A separate copy, so that m_wczytane still describes the stored rights if the write fails.
    DrzewaUprawnien teraz{m_menu, m_zasoby, m_wydruki};
    if (!Zapisz_uprawnienia(m_grupa, DANE_LATA_OBROTOWE.get(), m_wczytane, teraz, m_zmiany, error)) {
        MSG_OST(bladZapisu(error));
        return false;
    }
    // Only after a successful write does the saved state become the new base for comparison, with
    // the flags and the button reset alongside it.
    m_wczytane = std::move(teraz);
    m_zmiany = {};
    window->setDisabled(c("?B_ZASTOSUJ"), true);
    return true;
}

rt::Level ThisWindow::TakeEvent()
{
    if (event() == rt::Event::DroppingDown && field() == c("?LIST")) {
        // asked before the list drops down, while the group in force is still this one
        if (m_wczytana && zmiany()) {
            if (rt::Message(QStringLiteral("Czy chcesz zapisać zmiany ?"), QStringLiteral("KV-Zordi: Pytanie"), rt::Icon::Question,
                            QStringLiteral("&Tak|&Nie"), 2)
                == 1)
                Post(rt::Event::Accepted, c("?B_ZASTOSUJ"));
            else
                window->setDisabled(c("?B_ZASTOSUJ"), true);
        }
        return rt::Level::Benign;
    }
    if (event() == rt::Event::AlertKey && field() != 0
        && (field() == c("?LIST1") || field() == c("?LIST3") || field() == c("?LIST4"))) {
        if (keyCode() == rt::Key::Space)
            Przelacz();
        else if (keyCode() == rt::Key::Enter)
            zwinLubRozwin();
        return rt::Level::Benign;
    }
    return rt::StandardWindow::TakeEvent();
}

rt::Level ThisWindow::TakeNewSelection()
{
    if (field() == c("?SHEET1")) {
        const bool menu = zakladka() == TabMenu;
        // Folding the whole tree works on the menu tree alone, so its two buttons are disabled on
        // the other tabs.
        window->setDisabled(c("?B_ZWIN"), !menu);
        window->setDisabled(c("?B_ROZWIN"), !menu);
    } else if (field() == c("?LIST") && m_wczytana && zmiany()) {
        // a choice made without dropping the list down (the keyboard) would
        // drop the changes of this one as well
        if (rt::Message(QStringLiteral("Czy chcesz zapisać zmiany ?"), QStringLiteral("KV-Zordi: Pytanie"), rt::Icon::Question,
                        QStringLiteral("&Tak|&Nie"), 2)
            == 1) {
            // m_grupa still names the group whose changes are pending, because wczytajGrupe has
            // not run for the new choice. After a failed save the list is put back to it.
            if (!Zastosuj()) {
                for (size_t i = 0; i < m_grupy.size(); ++i)
                    if (m_grupy[i].ID_GRUPY == m_grupa.ID_GRUPY) {
                        window->setSelected(c("?LIST"), int(i) + 1);
                        window->setValue(c("?LIST"), m_grupa.NAZWA_GRUPY);
                    }
                m_odrzucWybor = true;
            }
        } else {
            window->setDisabled(c("?B_ZASTOSUJ"), true);
        }
    }
    return rt::StandardWindow::TakeNewSelection();
}

rt::Level ThisWindow::TakeAccepted()
{
    const int f = field();
    if (f == c("?LIST")) {
        // After a failed save, loading would replace the trees and lose the toggles, so this one
        // accept is skipped and the flag is cleared for the next.
        if (!m_odrzucWybor)
            wczytajGrupe();
        m_odrzucWybor = false;
    } else if (f == c("?LIST1") || f == c("?LIST3") || f == c("?LIST4") || f == c("?B_PRZYDZIEL")) {
        Przelacz();
    } else if (f == c("?B_ZASTOSUJ")) {
        // The accept may come from a posted event, so the mark of unsaved changes is checked again
        // before saving.
        if (zmiany())
            Zastosuj();
    } else if (f == c("?B_ZWIN")) {
        Zwin_drzewo();
    } else if (f == c("?B_ROZWIN")) {
        Rozwin_drzewo();
    }
    return rt::StandardWindow::TakeAccepted();
}

rt::Level ThisWindow::TakeWindowEvent()
{
    switch (event()) {
    case rt::Event::OpenWindow:
        // Must come before the posted accept, which loads whichever group is selected when it is
        // handled.
        wybierzZDrzewaGrup();
        Post(rt::Event::Accepted, c("?LIST"));
        break;
    case rt::Event::GainFocus:
        Help.SetTopic(QStringLiteral("05_18_uprawnienia_do_pracy_w_programie.htm"));
        break;
    case rt::Event::CloseWindow:
        // The tests run in order: the window must exist before zmiany() reads its button, the
        // question appears only with unsaved changes, and saving follows only a yes. If that save
        // fails, the event is not passed to the base class.
        if (window && m_wczytana && zmiany()
            && rt::Message(QStringLiteral("Czy chcesz zapisać zmiany?"), QStringLiteral("Nadawanie uprawnień"),
                           rt::Icon::Exclamation, QStringLiteral("&Tak|&Nie"), 2)
                   == 1
            && !Zastosuj())
            return rt::Level::Notify;
        break;
    default:
        break;
    }
    return rt::StandardWindow::TakeWindowEvent();
}

} // namespace

void Uprawnienia()
{
    ThisWindow w;
    w.Run();
}

} // namespace admin
