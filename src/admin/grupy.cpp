/*
 * Builds the tree of a company's groups and their members, shows it and starts the windows that
 * work on the chosen row. Buduj_drzewo_grup reads the database into m_rows and the shared
 * DrzewoGrup, pokaz draws m_rows, and wybierz publishes the selected row, so a rebuild is followed
 * by those two in that order. Keys, buttons, the pop-up and double clicks all end in the same few
 * methods. Writes to DrzewoGrup are made under its mutex; m_rows belongs to the window and is used
 * without one.
 */
#include "drzewo_grup.h"
#include <libs/commonfuncs/drzewo_filtrow.h>
#include "grupy_uzytkownicy.h"

#include <shell/shell.h>

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "runtime/cursor.h"
#include "runtime/popup.h"
#include "runtime/register.h"
#include "runtime/stdwindow.h"
#include "runtime/toolkit.h"

#include <cstdlib>

// The window "Grupy i użytkownicy": the groups of the current company with
// their members, headed by the company and the administrators' group. It
// only shows; the definitions and a group's rights are opened from here.
// The tree it builds is the program-wide DrzewoGrup, which the rights window
// started from here reads.

namespace admin {
namespace {

constexpr long kSzary = 0x808080;
constexpr long kZolty = 0xFCFDE1;       // 252, 253, 225: a member of the administrators
constexpr long kJasnyZolty = 0xFFFFEE;  // 255, 255, 238: a member of a company group

// The toolbar's id and the parent of its icons; both must use the same text.
const QString kPasekDrzewa = QStringLiteral("?PASEK_DRZEWA");

// The tree's own commands stand as pictures at the window's top left.
rt::ControlDecl ikona(const char *id, const char *picture, const char *tip, int key = 0)
{
    rt::ControlDecl c = rt::control(QLatin1String(id), rt::Ctl::Button, {}, kPasekDrzewa);
    c.icon = QString::fromLatin1(picture);
    c.tip = QString::fromUtf8(tip);
    c.key = key;
    return c;
}

// The global rights have no button on the screen; their key reaches them
// all the same, and the hint where the keys of the buttons stand says so.
const int kGlobalne = rt::Key::letter('G', rt::Key::Ctrl);
const QString kPodpowiedzGlobalne = QStringLiteral("Ctrl+G: Uprawnienia globalne");

rt::WindowDecl declaration()
{
    rt::WindowDecl d = rt::windowDecl(QStringLiteral("Grupy i użytkownicy"), 280, 250);
    d.resizable = true;
    auto &k = d.controls;
    k.push_back(rt::control("?ACTIONMESSAGE", rt::Ctl::String, QStringLiteral("Grupy i użytkownicy")));
    k.back().look.font.points = 12;
    k.push_back(rt::control(kPasekDrzewa, rt::Ctl::Toolbar));
    k.push_back(ikona("?B_ZWIN", "drzewo_zwin.ico", "Zwiń drzewo"));
    k.push_back(ikona("?B_ROZWIN", "drzewo_rozwin.ico", "Rozwiń drzewo"));
    k.push_back(ikona("?B_ODSWIEZ", "refresh.ico", "Odśwież (F5)", rt::Key::F5));
    rt::ControlDecl tree = rt::control(QStringLiteral("?LIST1"), rt::Ctl::List);
    tree.tree = true;
    k.push_back(tree);
    // Each entry yields a key hint and a button, in that order. The hint's id comes from the
    // button's: "?B_GLOBALNE" loses its question mark and becomes "?HINT_B_GLOBALNE".
    struct Przycisk { const char *hint, *id, *text; int key; bool hidden; };
    const Przycisk przyciski[] = {
        {"Ctrl+D", "?B_DEFINICJE", "Definicje", rt::Key::letter('D', rt::Key::Ctrl), false},
        {"Ctrl+U", "?B_UPRAWNIENIA", "Uprawnienia", rt::Key::letter('U', rt::Key::Ctrl), false},
        {"Ctrl+G", "?B_GLOBALNE", "Uprawnienia globalne", kGlobalne, true},
        {"Esc", "?CLOSE", "Zamknij", rt::Key::Esc, false},
    };
    for (const Przycisk &p : przyciski) {
        k.push_back(rt::control(QStringLiteral("?HINT_") + QString::fromLatin1(p.id).mid(1), rt::Ctl::String, QString::fromLatin1(p.hint)));
        k.push_back(rt::control(p.id, rt::Ctl::Button, QString::fromUtf8(p.text)));
        k.back().key = p.key;
        // A hidden button still exists as a control, and its disabled state tells Globalne whether
        // the selected row is a user.
        k.back().hidden = p.hidden;
        // the group's buttons at the bottom left, "Zamknij" alone at the right
        if (k.back().id != QLatin1String("?CLOSE"))
            k.back().anchor = rt::Anchor::Left;
    }
    // The loop above gave this hint only "Ctrl+G"; with its button hidden, it has to name the
    // command too.
    for (rt::ControlDecl &c : k)
        if (c.id == QLatin1String("?HINT_B_GLOBALNE"))
            c.text = kPodpowiedzGlobalne;
    return d;
}

rt::FrameOptions opcjeRamki()
{
    rt::FrameOptions o = rt::frameOptions(QStringLiteral("Grupy"), QStringLiteral("?CLOSE"),
                                          rt::Frame::Guarded | rt::Frame::Registered | rt::Frame::Resizable);
    o.navigatorExcluded = {QStringLiteral("?LIST1")};
    return o;
}

// The sign of POZIOM holds the collapsed state and its size the depth: 1 is an open group, -1 the
// same group collapsed. Compare depths through this function, not on the raw field.
int poziom(const DrzewoGrupRow &r) { return std::abs(int(r.POZIOM)); }

// Cuts the text to 100 characters. A row with no ID_UZYTKOWNIKA is the company or a group, which
// is how the rest of the window tells users apart.
DrzewoGrupRow wiersz(const QString &display, std::uint8_t ikona, short poziom, long grupa = 0, long uzytkownik = 0)
{
    DrzewoGrupRow r;
    r.DISPLAY = display.left(100);
    r.IKONA = ikona;
    r.POZIOM = poziom;
    r.ID_GRUPY = grupa;
    r.ID_UZYTKOWNIKA = uzytkownik;
    return r;
}

/** The members of one group, read while the groups are being read. */
void czlonkowie(std::vector<DrzewoGrupRow> &rows, long firma, long grupa, long zaznaczenie)
{
    // Uses VAY_FK because the caller is still stepping through VAX_FK; sharing one cursor would
    // lose the remaining groups. Firm 0 with group 0 selects the administrators.
    EXECVAY(QStringLiteral("select u.identyfikator, u.imie, u.nazwisko, u.id_uzytkownika from UZYTKOWNIK_FK u "
                           "join GRUPA_UZYTKOWNIK g on u.identyfikator = g.id_uzyt "
                           "where g.id_firmy = ? and g.id_grupy = ? order by u.identyfikator"),
            {qlonglong(firma), qlonglong(grupa)});
    // The error is shown but not passed back, so the caller goes on building the tree.
    if (ERRORCODE())
        MSG_OST(FILEERROR());
    while (NEXT(VAY_FK)) {
        // The member row carries its group's id as well as its own. The join uses identyfikator,
        // while the id kept in the row is id_uzytkownika, the fourth column.
        DrzewoGrupRow r = wiersz(opisUzytkownika(VAY_FK.col(1), VAY_FK.col(2), VAY_FK.col(3)), 3, 2, grupa,
                                 long(VAY_FK.num(4).toLongLong()));
        r.FG = kSzary;
        r.SFG = kSzary;
        r.SBG = zaznaczenie;
        rows.push_back(std::move(r));
    }
}

class ThisWindow : public rt::StandardWindow {
public:
    ThisWindow() : rt::StandardWindow(opcjeRamki(), declaration()) {}

    rt::Level Setup() override;
    rt::Level TakeAccepted() override;
    rt::Level TakeNewSelection() override;
    rt::Level TakeFieldEvent() override;
    rt::Level TakeWindowEvent() override;
    rt::Level TakeEvent() override;

private:
    void Buduj_drzewo_grup();
    void pokaz(int wybrany);
    void wybierz(int pozycja);
    void Odswiez();
    void Zwin();
    void Rozwin();
    void Definicje();
    void Uprawnienia();
    void Globalne();
    int lista() const { return ctl(QStringLiteral("?LIST1")); }
    int wybrany() const { return window->selected(lista()); }

    // List position n is m_rows[n - 1]. Zwin and Rozwin change this copy first and then put it
    // whole into DrzewoGrup.
    std::vector<DrzewoGrupRow> m_rows;   // this window's copy of the queue
};

rt::Level ThisWindow::Setup()
{
    // The groups are read by company, so without a current one there is nothing to open.
    if (DANE_ID_FIRMY.get() == 0)
        return rt::Level::Fatal;
    STRSTYLTOOLBAR(ctl(QStringLiteral("?ACTIONMESSAGE")));
    // The right button and Ctrl+G have to be alerted here for TakeFieldEvent and TakeEvent to
    // receive them as AlertKey.
    window->alert(lista(), 1, kPrawyPrzyciskMyszy);
    window->alertWindow(kGlobalne);
    Help.SetTopic(QStringLiteral("05_16_uzytkownicy_i_grupy_robocze.htm"));
    Buduj_drzewo_grup();
    pokaz(1);
    wybierz(1);
    FIRSTFIELD = lista();
    window->setFocus(lista());
    return rt::Level::Benign;
}

void ThisWindow::Buduj_drzewo_grup()
{
    rt::WaitCursor czekaj;
    const long firma = DANE_ID_FIRMY.get();
    // Rows gather in a local vector, so the mutex is not held during the queries and readers of
    // DrzewoGrup never see a half-built tree.
    std::vector<DrzewoGrupRow> rows;
    rows.push_back(wiersz(DANE_NAZWA_FIRMY.get(), 1, 0));
    rows.push_back(wiersz(kAdministratorzy, 2, 1));
    // The administrators belong to no company, hence firm 0 here and the current firm for the
    // groups below.
    czlonkowie(rows, 0, 0, kZolty);
    EXECVAX(QStringLiteral("select id_grupy, nazwa_grupy from GRUPA where id_firmy = ? order by nazwa_grupy collate PL"),
            {qlonglong(firma)});
    if (ERRORCODE())
        MSG_OST(FILEERROR());
    while (NEXT(VAX_FK)) {
        const long grupa = long(VAX_FK.num(1).toLongLong());
        rows.push_back(wiersz(VAX_FK.col(2).trimmed(), 2, 1, grupa));
        czlonkowie(rows, firma, grupa, kJasnyZolty);
    }
    m_rows = rows;
    std::lock_guard l(DrzewoGrup.mutex);
    DrzewoGrup.rows = std::move(rows);
    // The old selection pointed into the previous rows; it stays empty until wybierz sets it
    // again.
    DrzewoGrup.L = {};
    DrzewoGrup.pozycja = 0;
}

void ThisWindow::pokaz(int wybrany)
{
    std::vector<rt::Row> rows;
    rows.reserve(m_rows.size());
    for (const auto &r : m_rows) {
        rt::Row row;
        row.cells = QStringList{r.DISPLAY};
        // The list counts levels from 1 and POZIOM from 0: the company is 1, a group 2, a member
        // 3.
        row.level = poziom(r) + 1;
        row.expanded = r.POZIOM >= 0;
        row.icon = QStringLiteral("~firma.ico");
        row.look = {r.FG, r.BG, r.SFG, r.SBG};
        rows.push_back(std::move(row));
    }
    window->setRows(lista(), std::move(rows));
    // Positions start at 1, and 0 means no selection. With 5 rows, 0 becomes 1 and 7 becomes 5.
    // The empty case is split off because std::clamp needs a lower bound no greater than the
    // upper.
    window->setSelected(lista(), m_rows.empty() ? 0 : std::clamp(wybrany, 1, int(m_rows.size())));
}

// The selected row into the queue's buffer; the global rights follow a member.
void ThisWindow::wybierz(int pozycja)
{
    DrzewoGrupRow r;
    if (pozycja >= 1 && pozycja <= int(m_rows.size()))
        r = m_rows[size_t(pozycja - 1)];
    else
        pozycja = 0;
    {
        std::lock_guard l(DrzewoGrup.mutex);
        DrzewoGrup.L = r;
        DrzewoGrup.pozycja = pozycja;
    }
    const bool uzytkownik = r.ID_UZYTKOWNIKA != 0;
    window->setDisabled(ctl(QStringLiteral("?B_GLOBALNE")), !uzytkownik);
    window->setDisabled(ctl(QStringLiteral("?HINT_B_GLOBALNE")), !uzytkownik);
}

void ThisWindow::Odswiez()
{
    const int byl = wybrany();
    Buduj_drzewo_grup();
    // The selection is kept by row number, not by record. If row 9 was selected and 8 remain, it
    // goes back to the company in row 1. Groups collapsed before come back open, since new rows
    // have positive levels.
    const int nowy = byl >= 1 && byl <= int(m_rows.size()) ? byl : 1;
    pokaz(nowy);
    wybierz(nowy);
}

void ThisWindow::Zwin()
{
    // Only a row with a deeper row right after it collapses, and the company at 0 never does, as 0
    // has no sign. Levels 0, 1, 2, 2, 1, 1, 2 become 0, -1, 2, 2, 1, -1, 2: the middle group has
    // no members. Writing i + 1 < size also covers an empty list.
    for (size_t i = 0; i + 1 < m_rows.size(); ++i)
        if (m_rows[i].POZIOM != 0 && poziom(m_rows[i + 1]) > poziom(m_rows[i]))
            m_rows[i].POZIOM = short(-poziom(m_rows[i]));
    {
        std::lock_guard l(DrzewoGrup.mutex);
        DrzewoGrup.rows = m_rows;
    }
    // Goes to the company's row, because the row selected before may now be hidden inside a
    // collapsed group.
    pokaz(1);
    wybierz(1);
}

void ThisWindow::Rozwin()
{
    const int byl = wybrany();
    for (auto &r : m_rows)
        r.POZIOM = short(poziom(r));
    {
        std::lock_guard l(DrzewoGrup.mutex);
        DrzewoGrup.rows = m_rows;
    }
    pokaz(byl);
    // The selection is read again because pokaz may have moved it, for instance from 0 to 1.
    wybierz(wybrany());
}

rt::Level ThisWindow::TakeNewSelection()
{
    if (field() == lista())
        wybierz(wybrany());
    return rt::StandardWindow::TakeNewSelection();
}

rt::Level ThisWindow::TakeFieldEvent()
{
    if (event() == rt::Event::AlertKey && field() == lista() && keyCode() == kPrawyPrzyciskMyszy) {
        // Brings the shared selection up to date before the chosen command runs.
        wybierz(wybrany());
        // The pop-up answers with the item's number from 1; any other answer does nothing.
        switch (rt::POPUP(QStringLiteral("Definicje|Uprawnienia"))) {
        case 1: Definicje(); break;
        case 2: Uprawnienia(); break;
        default: break;
        }
        return rt::Level::Benign;
    }
    return rt::StandardWindow::TakeFieldEvent();
}

rt::Level ThisWindow::TakeWindowEvent()
{
    const rt::Level level = rt::StandardWindow::TakeWindowEvent();
    // The help topic is shared, so it is set again each time this window gets the focus back from
    // another.
    if (event() == rt::Event::GainFocus)
        Help.SetTopic(QStringLiteral("05_16_uzytkownicy_i_grupy_robocze.htm"));
    return level;
}

rt::Level ThisWindow::TakeEvent()
{
    if (event() == rt::Event::AlertKey && keyCode() == kGlobalne) {
        Globalne();
        return rt::Level::Benign;
    }
    return rt::StandardWindow::TakeEvent();
}

rt::Level ThisWindow::TakeAccepted()
{
    const QString id = window->idOf(field());
    if (id == QLatin1String("?LIST1")) {
        // Enter or a double click: the company opens the definitions, a
        // group its rights; a collapsed group's row opens them as well
        const int p = wybrany();
        wybierz(p);
        if (p >= 1 && p <= int(m_rows.size())) {
            // A member's row has depth 2 and opens nothing; it only becomes the selection.
            const int n = poziom(m_rows[size_t(p - 1)]);
            if (n == 0)
                Definicje();
            else if (n == 1)
                Uprawnienia();
        }
        return rt::Level::Benign;
    }
    if (id == QLatin1String("?B_ZWIN"))
        Zwin();
    else if (id == QLatin1String("?B_ROZWIN"))
        Rozwin();
    else if (id == QLatin1String("?B_ODSWIEZ"))
        Odswiez();
    else if (id == QLatin1String("?B_DEFINICJE"))
        Definicje();
    else if (id == QLatin1String("?B_UPRAWNIENIA"))
        Uprawnienia();
    else if (id == QLatin1String("?B_GLOBALNE"))
        Globalne();
    // The buttons go on to the frame after their own work, and so does ?CLOSE, which has no branch
    // here.
    return rt::StandardWindow::TakeAccepted();
}

void ThisWindow::Definicje()
{
    Def_GR_UZ();
    Reset(true);
    // The definitions may have changed groups or members, so the tree is read again from the
    // database.
    Odswiez();
}

// Whichever way the user came (key, button, pop-up, Enter), the window asks
// the right its menu item asks.
void ThisWindow::Uprawnienia()
{
    // The rights window reads its row from DrzewoGrup, so the current selection must be there
    // before it starts.
    wybierz(wybrany());
    if (!shell::otworzZPrawem(QStringLiteral("Uprawnienia"), QStringLiteral("Uprawnienia")))
        return;
    // Set before the start so that the new window finds it.
    Uprawnienia_z_grup = 1;
    if (!rt::procedures::start(QStringLiteral("Uprawnienia"), 25000))
        Uprawnienia_z_grup = 0;   // no window will take the flag
    Reset(true);
}

// Offered on a user's row only.
void ThisWindow::Globalne()
{
    // Ctrl+G arrives through TakeEvent without passing the button, so the button's disabled state
    // is checked here. The row is then checked again before its id is used.
    if (window->disabled(ctl(QStringLiteral("?B_GLOBALNE"))))
        return;
    const int p = wybrany();
    if (p < 1 || p > int(m_rows.size()) || m_rows[size_t(p - 1)].ID_UZYTKOWNIKA == 0)
        return;
    const DrzewoGrupRow &r = m_rows[size_t(p - 1)];
    rt::procedures::call(QStringLiteral("Uprawnienia_globalne"), QString::number(r.ID_UZYTKOWNIKA), r.DISPLAY);
}

} // namespace

void Grupy()
{
    // The window and its m_rows end with this call, while DrzewoGrup keeps the last tree and
    // selection.
    ThisWindow w;
    w.Run();
}

} // namespace admin
