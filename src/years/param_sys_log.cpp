/*
 * Shows the log in a list beside a filter tree and prints it on request. Setup loads the tree and
 * takes its filter; after that a new choice in the tree takes the filter again, while a change of
 * direction only reads the log again with the filter already held. The report is given that same
 * filter and direction, not the rows read for the list. The window enters its thread in a shared
 * register during Setup and takes it out in Kill.
 */
#include "years.h"
#include "opcje_log.h"

#include <libs/commonfuncs/drzewo_filtrow.h>

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/commonfuncs/drzewo.h>
#include <libs/coredata/coredata.h>
#include <libs/printlib1/printlib1.h>

#include "runtime/register.h"
#include "runtime/stdwindow.h"
#include "runtime/threads.h"
#include "runtime/toolkit.h"

// "Historia zmian parametrów pracy firmy": the change log of the company
// parameters of every company and year, the latest first, narrowed only by
// the filter tree on its left, which is read anew at every opening.

namespace years {
namespace {

const QString kTytul = QStringLiteral("Historia zmian parametrów pracy firmy");

rt::WindowDecl declaration()
{
    rt::WindowDecl d = rt::windowDecl(kTytul, 527, 216);
    d.icon = QStringLiteral("Butterf3.ico");
    d.resizable = true;
    auto &k = d.controls;
    admin::DrzewoFiltrow::deklarujSortowanie(k, {QStringLiteral("Data zmiany")});
    admin::DrzewoFiltrow::deklaruj(k);
    k.push_back(rt::control("?LIST1", rt::Ctl::List));
    k.back().columns = QStringList{QStringLiteral("Firma"),    QStringLiteral("Rok obrotowy"), QStringLiteral("Użytkownik"),
                                   QStringLiteral("Data zmiany"), QStringLiteral("Parametr"),   QStringLiteral("Było..."),
                                   QStringLiteral("Zmieniono na...")};
    // The widths pair one for one with the headings above, and the cells built in czytaj() follow
    // the same order. Index 3 below is the date column, counted from 0.
    k.back().look.columns = rt::columns({{60}, {50}, {40}, {45, rt::Align::Right}, {100}, {60}, {80}});
    k.back().look.lineHeight = 12;
    k.back().look.columns[3].sample = QStringLiteral("00-00-0000");   // a date is read whole
    rt::centreHeaders(k.back().look);
    k.push_back(rt::control("?HINT_AKTYWNOSC", rt::Ctl::String, QStringLiteral("F3")));
    k.push_back(rt::control("?B_AKTYWNOSC", rt::Ctl::Button, QStringLiteral("Drukuj")));
    k.back().key = rt::Key::F3;
    k.push_back(rt::control("?HINT_CLOSE", rt::Ctl::String, QStringLiteral("Esc")));
    k.push_back(rt::control("?CLOSE", rt::Ctl::Button, QStringLiteral("Zamknij")));
    k.back().key = rt::Key::Esc;
    rt::focusBarsOnLists(d);
    return d;
}

rt::FrameOptions frameOptions()
{
    // guarded, but not through the frame's register: the editor's thread enters it a second time below
    rt::FrameOptions o = rt::frameOptions(QStringLiteral("Param_sys_log"), QStringLiteral("?CLOSE"),
                                          rt::Frame::Guarded | rt::Frame::Resizable);
    o.navigatorExcluded = {QStringLiteral("?LIST1"), QStringLiteral("?LIST2")};
    return o;
}

class ThisWindow : public rt::StandardWindow {
public:
    // The tree works with the browse id and the column set of opcjelog, the same set that later
    // turns its filter into SQL.
    ThisWindow() : rt::StandardWindow(frameOptions(), declaration()), m_drzewo(*this, opcjelog::kIdPrzegladarki, opcjelog::kolumny(), nullptr) {}

    rt::Level Setup() override;
    rt::Level Kill() override;
    rt::Level TakeAccepted() override;
    rt::Level TakeFieldEvent() override;
    rt::Level TakeNewSelection() override;
    rt::Level TakeSelected() override;

private:
    int c(const char *id) const { return ctl(QLatin1String(id)); }
    void Wypelnij_sortowania();
    void Zastosuj_filtr();
    void czytaj();
    void Drukuj();

    admin::DrzewoFiltrow m_drzewo;
    // The filter last taken from the tree, kept for re-reading in the other direction and for
    // printing.
    filtr::Filter m_filtr;
    // False means descending, so the window opens with the latest change on top.
    bool m_rosnaco = false;
    // True from the entry in the thread register until Kill() removes it.
    bool m_wpisany = false;
    // In the order of the list: list row n is element n - 1.
    std::vector<opcjelog::Wiersz> m_wiersze;
};

rt::Level ThisWindow::Setup()
{
    // The entry and its flag come before the check below, so Kill() knows there is an entry to
    // remove even when Setup returns Fatal.
    rt::DANE_WATKI().add(rt::thread(), 0);
    m_wpisany = true;
    if (DANE_ID_FIRMY.get() == 0 || DANE_LATA_OBROTOWE.get() == 0)
        return rt::Level::Fatal;
    Wypelnij_sortowania();
    // The tree has to be loaded before Zastosuj_filtr(), which takes the filter from it and fills
    // the list.
    m_drzewo.Wczytaj_drzewo_filtrow();
    Zastosuj_filtr();
    window->setFocus(c("?LIST1"));
    return rt::Level::Benign;
}

rt::Level ThisWindow::Kill()
{
    // The flag keeps the removal to once, however often Kill() is called, and skips it when Setup
    // never made the entry.
    if (m_wpisany) {
        rt::DANE_WATKI().removeThread(rt::thread());
        m_wpisany = false;
    }
    return rt::StandardWindow::Kill();
}

void ThisWindow::Wypelnij_sortowania()
{
    window->setSelected(c("?S:NAZWA"), 1);
    window->setValue(c("?S:NAZWA"), QStringLiteral("Data zmiany"));
}

void ThisWindow::Zastosuj_filtr()
{
    m_filtr = m_drzewo.Zastosuj_filtr();
    czytaj();
}

void ThisWindow::czytaj()
{
    // The log number of the selected row is noted before the rows are cleared, so the selection
    // can follow the same change to its new place. List rows count from 1: row 3 is m_wiersze[2].
    // With nothing selected idLog stays 0 and no row is looked for.
    const int selected = window->selected(c("?LIST1"));
    const long idLog = selected >= 1 && selected <= int(m_wiersze.size()) ? m_wiersze[size_t(selected - 1)].idLog : 0;
    m_wiersze.clear();
    QString blad;
    // After a failure no row has been delivered, so the message is followed by an empty list
    // rather than the old rows.
    if (!opcjelog::czytaj(m_filtr, m_rosnaco, false, [this](const opcjelog::Wiersz &w) { m_wiersze.push_back(w); }, blad))
        MSG_OST(blad);
    std::vector<rt::Row> rows;
    rows.reserve(m_wiersze.size());
    // Falls back to the first row when the earlier one is no longer among those read, and to 0
    // when there are none. A match at index 4 selects row 5.
    int at = m_wiersze.empty() ? 0 : 1;
    for (size_t i = 0; i < m_wiersze.size(); ++i) {
        const opcjelog::Wiersz &w = m_wiersze[i];
        // The texts are shortened for the cells only; m_wiersze keeps them whole.
        rows.push_back(rt::row({w.firma.left(30), w.rok.left(50), w.identyfikator.left(8), coredata::dayText(w.dataZmiany),
                                w.opcja.left(60), w.zmianaZ.left(50), w.zmianaNa.left(50)}));
        if (idLog && w.idLog == idLog)
            at = int(i) + 1;
    }
    window->setRows(c("?LIST1"), std::move(rows));
    window->setSelected(c("?LIST1"), at);
}

void ThisWindow::Drukuj()
{
    DANE_NAGLOWEK_WYDRUKU = kTytul;
    DANE_OPIS_PRN.clear();
    // The report runs only when this call returns 1; any other answer leaves without printing.
    if (PARAM_PRN_BRO(2) == 1)
        Prn_zmiany_opcji(kTytul, m_filtr, 0, std::uint8_t(window->selected(c("?S:NAZWA"))), m_rosnaco ? 1 : 0);
}

rt::Level ThisWindow::TakeAccepted()
{
    // The tree is asked first, and an event it takes goes no further, not even to the base class.
    if (m_drzewo.TakeAccepted())
        return rt::Level::Benign;
    const QString id = window->idOf(field());
    if (id == QLatin1String("?B_ROS_MAL")) {
        // The direction is turned before the icon and the reading, since both use the new value.
        // The filter stays as it was.
        m_rosnaco = !m_rosnaco;
        rt::swapIcon(*window, field(), rt::sortDirectionIcon(m_rosnaco));
        window->setFocus(c("?LIST1"));
        czytaj();
    } else if (id == QLatin1String("?S:NAZWA")) {
        window->setFocus(c("?LIST1"));
    } else if (id == QLatin1String("?B_AKTYWNOSC")) {
        Drukuj();
    } else {
        return rt::StandardWindow::TakeAccepted();
    }
    return rt::Level::Benign;
}

rt::Level ThisWindow::TakeFieldEvent()
{
    // The tree is asked only about alert keys; other events, and keys it declines, go on to the
    // base class.
    if (event() == rt::Event::AlertKey && m_drzewo.TakeAlert())
        return rt::Level::Benign;
    return rt::StandardWindow::TakeFieldEvent();
}

rt::Level ThisWindow::TakeNewSelection()
{
    // Moving to another row of ?LIST2 applies the filter at once, and the base class still gets
    // the event afterwards.
    if (field() == c("?LIST2"))
        Zastosuj_filtr();
    return rt::StandardWindow::TakeNewSelection();
}

rt::Level ThisWindow::TakeSelected()
{
    if (field() == c("?SZUKAJ"))
        window->setFocus(c("?LIST1"));
    return rt::StandardWindow::TakeSelected();
}

} // namespace

void Param_sys_log()
{
    // A new window object for each call, so the sort direction starts from descending again.
    ThisWindow w;
    w.Run();
}

} // namespace years
