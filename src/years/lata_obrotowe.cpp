/*
 * Shows the company's years in a sortable, searchable list and turns button presses into calls of
 * the year form. odswiez is the hub: it reads the years into m_lata, rebuilds the rows, places the
 * bar and greys the buttons, and it runs again after a form call or a change of order. biezacy
 * maps the bar back to a record of m_lata for the methods that act on a year. Records and outcomes
 * pass to and from the form through the globals LATA_OBROTOWE, GlobalRequest and GlobalResponse.
 * The rights have to be read before the first odswiez, because the buttons depend on them.
 */
#include "years.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "runtime/events.h"
#include "runtime/interaction.h"
#include "runtime/message.h"
#include "runtime/register.h"
#include "runtime/text.h"
#include "runtime/threads.h"
#include "runtime/toolkit.h"

// The working company's fiscal years: adding, changing and deleting them
// through the fiscal-year form, and the administrators' service keys.

namespace years {
namespace {

const QString kCaptionOstrzezenie = QStringLiteral("KV-Zordi: Ostrzeżenie");
const QString kNazwa = QStringLiteral("Nazwa");
const QString kPoczatekRoku = QStringLiteral("Początek roku");
const QString kLogOdblokowania = QStringLiteral(
    "Uruchomienie funkcji ukrytej: odblokowanie ograniczenia usuwania lat obrotowych innych niż ostatnie.");
// Handed to rt::procedures::start for the functions that run on their own thread; calls on this
// thread do without it.
constexpr int kStos = 25000;

using rt::Key::Ctrl;
using rt::Key::Shift;
using rt::Key::letter;

// The service keys that call a function on this thread or start one on its own.
struct KlawiszSerwisowy {
    int key;
    const char *procedure;
    // Reaches the function when it is called on this thread; start gets the name without it.
    const char *parameter;
    bool ownThread;
};
// Setup alerts these keys, TakeEvent recognises them and klawiszSerwisowy runs them, all by
// walking this table, so a new row needs no further code. The first four rows name one function
// and differ in the mode letter they pass.
const KlawiszSerwisowy kKlawiszeSerwisowe[] = {
    {letter('O', Ctrl | Shift), "Odtwierdzanie", "O", false},
    {letter('B', Ctrl | Shift), "Odtwierdzanie", "B", false},
    {letter('R', Ctrl | Shift), "Odtwierdzanie", "R", false},
    {letter('D', Ctrl | Shift), "Odtwierdzanie", "D", false},
    {letter('W', Ctrl | Shift), "Zmiana_naglowka_wydruku", "", false},
    {letter('K', Ctrl | Shift), "ZAMIANA_KONTA", "", false},
    {letter('I', Ctrl | Shift), "FK_Scalenie_Rozrach", "", true},
    {letter('U', Ctrl | Shift), "ODCINACZ", "", true},
};
// Kept apart from the table because it sets a flag of this window instead of running a function;
// the places that walk the table therefore name it separately.
constexpr int kOdblokowanie = rt::Key::Delete | Ctrl | Shift;
constexpr int kF6 = 0x75;

rt::WindowDecl declaration()
{
    rt::WindowDecl d = rt::windowDecl(QStringLiteral("Lata obrotowe"), 300, 160);
    d.icon = QStringLiteral("rib_lata_obrotowe.ico");
    d.resizable = true;
    // Appends a control and returns a reference to it, so that the remaining properties can be set
    // in place. Below, each reference is finished with before the next add, so it does not matter
    // if the container moves its elements as it grows.
    auto add = [&](const char *id, rt::Ctl type, const QString &text = {}, const char *parent = "") -> rt::ControlDecl & {
        d.controls.push_back(rt::control(id, type, text, QString::fromLatin1(parent)));
        return d.controls.back();
    };
    add("?PROMPT_SZUKAJ", rt::Ctl::Prompt, QStringLiteral("Szukaj"));
    add("?SZUKAJ", rt::Ctl::Entry).picture = QStringLiteral("@s50");
    // Starts hidden because the list opens in name order; TakeAccepted exchanges it with ?SZUKAJ
    // when the order changes.
    auto &data = add("?SZUKAJ_DATY", rt::Ctl::Entry);
    data.picture = QStringLiteral("@d6-");
    data.hidden = true;
    auto &kierunek = add("?B_ROS_MAL", rt::Ctl::Button);
    kierunek.tip = QStringLiteral("Sortuj rosnąco/malejąco (Ctrl+F6)");
    kierunek.key = kF6 | Ctrl;
    kierunek.icon = QStringLiteral("up.ico");
    // the direction of the order stands beside the order it turns
    kierunek.belongsTo = QStringLiteral("?S:NAZWA");
    add("?PROMPT_SORTUJ", rt::Ctl::Prompt, QStringLiteral("Sortuj wg"));
    auto &sort = add("?S:NAZWA", rt::Ctl::DropList);
    sort.tip = QStringLiteral("Sortuj wg...(F6)");
    sort.key = kF6;
    // TakeAccepted compares the chosen text with kPoczatekRoku, so the entries and that test have
    // to share the same constants.
    sort.from = QStringList{kNazwa, kPoczatekRoku};
    add("?PROMPT_FILTR", rt::Ctl::Prompt, QStringLiteral("Filtr"));
    auto &filtr = add("?FL:NAZWA", rt::Ctl::DropList);
    filtr.disabled = true;
    add("?B_FILTR", rt::Ctl::Button).disabled = true;
    // The four columns stand in the order in which odswiez fills the cells of a row.
    add("?LIST", rt::Ctl::List).columns =
        QStringList{kNazwa, kPoczatekRoku, QStringLiteral("Koniec roku"), QStringLiteral("Odcięty")};
    // each button's key stands in grey above it
    add("?HINT_INSERT", rt::Ctl::String, QStringLiteral("Ins"));
    add("?INSERT", rt::Ctl::Button, QStringLiteral("Dodaj")).key = rt::Key::Insert;
    add("?HINT_CHANGE", rt::Ctl::String, QStringLiteral("F2"));
    add("?CHANGE", rt::Ctl::Button, QStringLiteral("Popraw")).key = rt::Key::F2;
    add("?HINT_DELETE", rt::Ctl::String, QStringLiteral("Del"));
    add("?DELETE", rt::Ctl::Button, QStringLiteral("Usuń")).key = rt::Key::Delete;
    add("?HINT_CLOSE", rt::Ctl::String, QStringLiteral("Esc"));
    add("?CLOSE", rt::Ctl::Button, QStringLiteral("Zamknij")).key = rt::Key::Esc;
    // Its visibility is also a switch: while the group is hidden, accepting a row of the list does
    // not choose a year.
    add("?G_WYBIERZ", rt::Ctl::Group).hidden = true;
    add("?SELECT", rt::Ctl::Button, QStringLiteral("Wybierz"), "?G_WYBIERZ").key = rt::Key::Enter;
    rt::focusBarsOnLists(d);
    return d;
}

const QString kPomoc = QStringLiteral("05_07a_definiowanie_roku_obrotowego.htm");

rt::FrameOptions frameOptions()
{
    rt::FrameOptions o = rt::frameOptions(QStringLiteral("Lata_Obrotowe"), QStringLiteral("?CLOSE"),
                                          rt::Frame::Guarded | rt::Frame::Registered | rt::Frame::Resizable);
    o.navigatorExcluded = {QStringLiteral("?LIST")};
    return o;
}

/** A right of the working user to a function of the list; only a clear
 *  answer of the server grants it. */
bool prawo(const QString &function)
{
    // The values are bound in the order company, user, function code; the answer is read from the
    // first column, where zero denies the right.
    EXECSQL(QStringLiteral("CALL USTAL_PRAWO_DOSTEPU_FUNKCJA(?, ?, ?)"),
            {qlonglong(DANE_ID_FIRMY.get()), DANE_ID_UZYT.get(), function});
    // A failed call and an answer without a row both end as no right, so trouble at the server
    // greys buttons instead of enabling them.
    if (ERRORCODE() != 0 || !NEXT(ZAPYTANIESQL))
        return false;
    return ZAPYTANIESQL.KOL1.toLongLong() != 0;
}

// The list window. The event methods decide what was pressed, and the private methods do the work
// on m_lata and on the globals shared with the form.
class ThisWindow : public rt::StandardWindow {
public:
    ThisWindow() : rt::StandardWindow(frameOptions(), declaration()) {}

    rt::Level Setup() override;
    rt::Level TakeEvent() override;
    rt::Level TakeAccepted() override;
    rt::Level TakeSelected() override;
    rt::Level TakeWindowEvent() override;

private:
    void Sprawdz_prawa_lat();
    void odswiez(long keepId = 0);
    void pokazPrzyciski();
    bool biezacy(coredata::LataObrotoweRecord &year) const;
    void wywolajFormularz(int request, const coredata::LataObrotoweRecord &year);
    void usun();
    void szukaj();
    void klawiszSerwisowy(int key);
    int lista() const { return ctl(QStringLiteral("?LIST")); }

    // Filled once in Setup. The buttons are greyed by them and the handlers test them again;
    // m_prawoPopraw governs the choice of a year as well as its change.
    bool m_prawoDodaj = false, m_prawoPopraw = false, m_prawoUsun = false;
    // Steers both the SQL order and the comparison of the date search, which have to agree.
    bool m_rosnaco = true;
    bool m_wgDaty = false;
    // Nothing in the class clears it, so once set it holds until this window is closed.
    bool m_odblokowane = false;
    // The records behind the rows, in the same order: row 1 of the list is m_lata[0]. Rows and
    // records are replaced together in odswiez.
    std::vector<coredata::LataObrotoweRecord> m_lata;
};

rt::Level ThisWindow::Setup()
{
    // The rights and the years both hang on the company, so without one the window closes before a
    // statement is sent.
    if (DANE_ID_FIRMY.get() == 0) {
        Close();
        return rt::Level::Benign;
    }
    // Has to come before odswiez below, which ends by setting the buttons from these rights.
    Sprawdz_prawa_lat();
    // The flag is read and set to 0 in one step, so that one request to offer the choice does not
    // carry over to a later opening.
    if (FLAGA_POKAZ_B_WYBIERZ.exchange(0) == 1)
        window->setHidden(ctl(QStringLiteral("?G_WYBIERZ")), false);
    window->setFrom(ctl(QStringLiteral("?FL:NAZWA")), {QStringLiteral("<Bez filtra>")});
    window->setValue(ctl(QStringLiteral("?FL:NAZWA")), QStringLiteral("<Bez filtra>"));
    // Agrees with the starting value of m_wgDaty; the two would otherwise show one order and use
    // another.
    window->setValue(ctl(QStringLiteral("?S:NAZWA")), kNazwa);
    // The keys are alerted for every user; whether they do anything is decided in
    // klawiszSerwisowy.
    for (const KlawiszSerwisowy &k : kKlawiszeSerwisowe)
        window->alertWindow(k.key);
    window->alertWindow(kOdblokowanie);
    // what is typed on the list feeds the name search
    rt::locator::alertCharacters(*window, lista(), 1, true);
    odswiez();
    window->setFocus(lista());
    Help.SetTopic(kPomoc);
    return rt::Level::Benign;
}

rt::Level ThisWindow::TakeWindowEvent()
{
    const rt::Level level = rt::StandardWindow::TakeWindowEvent();
    // brought forward by a second opening or the user: its own help again
    if (event() == rt::Event::GainFocus)
        Help.SetTopic(kPomoc);
    return level;
}

// An administrator gets the three rights without asking the server. For other users there is one
// server call per right, and a right changed later shows at the next opening of the list.
void ThisWindow::Sprawdz_prawa_lat()
{
    if (DANE_ADMINISTRATOR.get() == 1) {
        m_prawoDodaj = m_prawoPopraw = m_prawoUsun = true;
        return;
    }
    // The codes do not follow the order of the buttons: 2 is the delete and 3 the change.
    m_prawoDodaj = prawo(QStringLiteral("6_02_1"));
    m_prawoUsun = prawo(QStringLiteral("6_02_2"));
    m_prawoPopraw = prawo(QStringLiteral("6_02_3"));
}

// Reads the company's years in the chosen order; the bar stays on the year
// it was on (or on `keepId`), else on the first row.
void ThisWindow::odswiez(long keepId)
{
    // The current year has to be noted before m_lata is cleared below, because biezacy looks the
    // row up in it.
    if (!keepId) {
        coredata::LataObrotoweRecord y;
        if (biezacy(y))
            keepId = y.ID_LATA_OBROT;
    }
    // The direction is added to both sort columns, so that turning the order also turns equal
    // values. Two years of one name with the identifiers 4 and 7 come as 4, 7 ascending and as 7,
    // 4 descending.
    const QString kierunek = m_rosnaco ? QString() : QStringLiteral(" desc");
    const QString order = m_wgDaty ? QStringLiteral("poczatek_roku") + kierunek + QStringLiteral(", id_lata_obrot") + kierunek
                                   : QStringLiteral("rok_obrotowy") + kierunek + QStringLiteral(", id_lata_obrot") + kierunek;
    EXECVAX(QStringLiteral("select id_lata_obrot, rok_obrotowy, poczatek_roku, koniec_roku, odciety from LATA_OBROTOWE "
                           "where id_firmy = ? order by ")
                + order,
            {qlonglong(DANE_ID_FIRMY.get())});
    if (ERRORCODE() != 0)
        MSG_OST(FILEERROR());
    m_lata.clear();
    std::vector<rt::Row> rows;
    // Row number from 1; 0 means that the year to keep has not been met.
    int bar = 0;
    while (NEXT(VAX_FK)) {
        coredata::LataObrotoweRecord y;
        y.ID_LATA_OBROT = long(VAX_FK.num(1).toLongLong());
        y.ROK_OBROTOWY = rt::withoutTrailingBlanks(VAX_FK.col(2));
        y.ID_FIRMY = DANE_ID_FIRMY.get();
        y.POCZATEK_ROKU = long(VAX_FK.num(3).toLongLong());
        y.KONIEC_ROKU = long(VAX_FK.num(4).toLongLong());
        y.ODCIETY = std::uint8_t(VAX_FK.num(5).toLongLong());
        // The cells follow the column order of ?LIST, and the last one shows the flag as a sign.
        rows.push_back(rt::row({y.ROK_OBROTOWY, coredata::dayText(y.POCZATEK_ROKU), coredata::dayText(y.KONIEC_ROKU),
                                y.ODCIETY == 1 ? QStringLiteral("+") : QStringLiteral("-")}));
        m_lata.push_back(y);
        // The record is already in m_lata here, so the size is its row number: when the third year
        // matches, the bar becomes 3.
        if (y.ID_LATA_OBROT == keepId)
            bar = int(m_lata.size());
    }
    window->setRows(lista(), std::move(rows));
    // After a delete the kept identifier is no longer among the years, so bar is 0 and the first
    // row is taken; an empty list selects 0, which biezacy treats as no year.
    window->setSelected(lista(), bar ? bar : (m_lata.empty() ? 0 : 1));
    pokazPrzyciski();
}

// Adding needs a right but no row; the other three buttons need both. TakeAccepted relies on the
// state of ?SELECT set here when a year is chosen from the list.
void ThisWindow::pokazPrzyciski()
{
    const bool jestWiersz = !m_lata.empty();
    window->setDisabled(ctl(QStringLiteral("?CHANGE")), !jestWiersz || !m_prawoPopraw);
    window->setDisabled(ctl(QStringLiteral("?SELECT")), !jestWiersz || !m_prawoPopraw);
    window->setDisabled(ctl(QStringLiteral("?INSERT")), !m_prawoDodaj);
    window->setDisabled(ctl(QStringLiteral("?DELETE")), !jestWiersz || !m_prawoUsun);
}

// Copies the year under the bar into `year`. Without a window, without a selection or with a row
// beyond m_lata it returns false and leaves `year` as it was.
bool ThisWindow::biezacy(coredata::LataObrotoweRecord &year) const
{
    if (!window)
        return false;
    const int row = window->selected(lista());
    if (row < 1 || row > int(m_lata.size()))
        return false;
    year = m_lata[size_t(row - 1)];
    return true;
}

void ThisWindow::wywolajFormularz(int request, const coredata::LataObrotoweRecord &year)
{
    // The form gets its record through this global, and the same global is read back once it has
    // returned.
    LATA_OBROTOWE = year;
    rt::GlobalRequest = request;
    // Cleared first, so that a Completed left by an earlier form cannot be taken for the answer of
    // this one.
    rt::GlobalResponse = rt::Response::None;
    Up_Lata_Obrotowe();
    const bool completed = rt::GlobalResponse == rt::Response::Completed;
    rt::GlobalRequest = rt::Request::None;
    // Copied before the list is read again. After a completed insert its identifier puts the bar
    // on the new year; in the other cases 0 lets odswiez keep the bar on the year it was on.
    const coredata::LataObrotoweRecord done = LATA_OBROTOWE;
    // the form logs an insert and a delete in the same step as the change itself
    odswiez(completed && request == rt::Request::Insert ? done.ID_LATA_OBROT : 0);
    // the keyboard is back where the user works, so that Enter chooses the year shown
    window->setFocus(lista());
}

void ThisWindow::usun()
{
    coredata::LataObrotoweRecord year;
    // The right is tested here too, so the method does not depend on the button being greyed.
    if (!m_prawoUsun || !biezacy(year))
        return;
    const QString name = rt::withoutTrailingBlanks(year.ROK_OBROTOWY);
    // A year with a later one is refused, unless the service key has lifted the limit; then the
    // user is told and the questions follow as usual.
    if (maPozniejszyRok(year)) {
        if (!m_odblokowane) {
            MSG_INF(QStringLiteral("Nie można usunąć wybranego roku obrotowego ") + name
                    + QStringLiteral(" ponieważ istnieje następujący po nim rok obrotowy."));
            return;
        }
        MSG_INF(QStringLiteral("Wykonujesz funkcję serwisową. W zwykłym trybie nie można usunąć wybranego roku obrotowego ")
                + name + QStringLiteral(" ponieważ istnieje następujący po nim rok obrotowy."));
    }
    // The answer is the position of the button: 1 is Tak, and any other answer leaves the year
    // untouched.
    const QString buttons = QStringLiteral("&Tak|&Nie");
    if (rt::Message(QStringLiteral("UWAGA!|Potwierdzenie operacji spowoduje usunięcie wybranego roku obrotowego ") + name
                        + QStringLiteral(" oraz wszystkich dokumentów związanych z danym rokiem.|Potwierdzasz usuwanie ?"),
                    kCaptionOstrzezenie, rt::Icon::Stop, buttons, 2)
        != 1)
        return;
    // Asked a second time because the documents of the year go with it.
    if (rt::Message(QStringLiteral("Potwierdzasz usunięcie wybranego roku obrotowego ") + name + QStringLiteral(" ?"),
                    kCaptionOstrzezenie, rt::Icon::Stop, buttons, 2)
        != 1)
        return;
    // Noted before the form runs, while the working year is certainly still the one compared.
    const bool current = year.ID_LATA_OBROT == DANE_LATA_OBROTOWE.get();
    wywolajFormularz(rt::Request::Delete, year);
    // the working year goes only once it no longer exists
    if (current && rt::GlobalResponse == rt::Response::Completed) {
        // With 0 here przygotuj in the reopening window refuses to open, as no working year is
        // set.
        DANE_LATA_OBROTOWE = 0;
        TRYB_AWARYJNY = 1;
    }
}

// Moves the bar to the first match in the shown order. Without a match the bar stays where it is;
// the focus goes to the list either way.
void ThisWindow::szukaj()
{
    if (m_lata.empty())
        return;
    int found = 0;
    if (m_wgDaty) {
        const long date = coredata::dayFromText(window->valueText(ctl(QStringLiteral("?SZUKAJ_DATY"))));
        if (!date)
            return;
        // The comparison follows the direction. For starts at days 100, 200 and 300 and a typed
        // day 150, ascending order stops at 200 in row 2, while descending order, 300, 200, 100,
        // stops at 100 in row 3.
        for (size_t i = 0; i < m_lata.size() && !found; ++i)
            if (m_rosnaco ? m_lata[i].POCZATEK_ROKU >= date : m_lata[i].POCZATEK_ROKU <= date)
                found = int(i) + 1;
    } else {
        const QString text = window->valueText(ctl(QStringLiteral("?SZUKAJ"))).trimmed();
        // An empty text is a prefix of every name and would throw the bar to the first row.
        if (text.isEmpty())
            return;
        // The name has to begin with the text, ignoring case; `found` counts from 1, so its first
        // non-zero value ends the loop.
        for (size_t i = 0; i < m_lata.size() && !found; ++i)
            if (m_lata[i].ROK_OBROTOWY.startsWith(text, Qt::CaseInsensitive))
                found = int(i) + 1;
    }
    if (found)
        window->setSelected(lista(), found);
    window->setFocus(lista());
}

void ThisWindow::klawiszSerwisowy(int key)
{
    // The keys are alerted for everyone, so this is the test that keeps them to administrators.
    if (DANE_ADMINISTRATOR.get() != 1)
        return;
    if (key == kOdblokowanie) {
        // Works on the next delete: where usun would have refused, it shows a notice and goes on
        // to its questions.
        m_odblokowane = true;
        LOG_ADD(0, kLogInformacja, kLogSystem, LogDetails(kLogOdblokowania));
        return;
    }
    for (const KlawiszSerwisowy &k : kKlawiszeSerwisowe) {
        if (k.key != key)
            continue;
        const QString procedure = QString::fromLatin1(k.procedure);
        // a function not built yet simply does not answer its key
        if (!rt::procedures::has(procedure))
            return;
        if (k.ownThread)
            rt::procedures::start(procedure, kStos);
        else
            rt::procedures::call(procedure, QString::fromLatin1(k.parameter));
        return;
    }
}

rt::Level ThisWindow::TakeEvent()
{
    if (event() == rt::Event::AlertKey) {
        const int key = keyCode();
        // Tested before the list's own keys, so the service keys work wherever the focus is. They
        // are used up here even when klawiszSerwisowy does nothing with them.
        if (key == kOdblokowanie
            || std::any_of(std::begin(kKlawiszeSerwisowe), std::end(kKlawiszeSerwisowe),
                           [key](const KlawiszSerwisowy &k) { return k.key == key; })) {
            klawiszSerwisowy(key);
            return rt::Level::Benign;
        }
        // The second test keeps two zero numbers from counting as the list.
        if (field() == lista() && field() != 0) {
            // The typed character goes through ?SZUKAJ, and szukaj then reads that entry. In date
            // order typing on the list moves nothing.
            if (!m_wgDaty && rt::locator::typeAhead(*window, ctl(QStringLiteral("?SZUKAJ")), key))
                szukaj();
            return rt::Level::Benign;
        }
    }
    return rt::StandardWindow::TakeEvent();
}

rt::Level ThisWindow::TakeSelected()
{
    // typing goes to the list, which feeds the name search (after the
    // frame has given the entry the focus it asked for)
    const rt::Level level = rt::StandardWindow::TakeSelected();
    // The date entry is not diverted, so a date is typed in the entry itself.
    if (field() == ctl(QStringLiteral("?SZUKAJ")))
        window->setFocus(lista());
    return level;
}

rt::Level ThisWindow::TakeAccepted()
{
    // Controls are told apart by their identifier; after the window's own work the event still
    // goes on to the frame at the end.
    const QString id = window->idOf(field());
    coredata::LataObrotoweRecord year;
    if (id == QLatin1String("?INSERT")) {
        if (m_prawoDodaj) {
            coredata::LataObrotoweRecord fresh;
            // A new year starts with its company filled in; the rest is left to the form.
            fresh.ID_FIRMY = DANE_ID_FIRMY.get();
            wywolajFormularz(rt::Request::Insert, fresh);
        }
    } else if (id == QLatin1String("?CHANGE")) {
        if (m_prawoPopraw && biezacy(year))
            wywolajFormularz(rt::Request::Change, year);
    } else if (id == QLatin1String("?DELETE")) {
        usun();
    } else if (id == QLatin1String("?S:NAZWA")) {
        // Set before odswiez, which builds its order from it; the bar stays on the same year
        // although its row may change.
        m_wgDaty = window->valueText(field()) == kPoczatekRoku;
        // The two entries swap places, so the visible one fits the search that szukaj will make.
        window->setHidden(ctl(QStringLiteral("?SZUKAJ_DATY")), !m_wgDaty);
        window->setHidden(ctl(QStringLiteral("?SZUKAJ")), m_wgDaty);
        odswiez();
        window->setFocus(lista());
    } else if (id == QLatin1String("?B_ROS_MAL")) {
        m_rosnaco = !m_rosnaco;
        rt::swapIcon(*window, ctl(QStringLiteral("?B_ROS_MAL")), rt::sortDirectionIcon(m_rosnaco));
        odswiez();
        window->setFocus(lista());
    } else if (id == QLatin1String("?SZUKAJ") || id == QLatin1String("?SZUKAJ_DATY")) {
        szukaj();
    } else if (id == QLatin1String("?SELECT") || (id == QLatin1String("?LIST") && !window->hidden(ctl(QStringLiteral("?G_WYBIERZ"))))) {
        // An accepted row arrives here without the button being pressed, so the button's disabled
        // state is asked explicitly. The caller finds the chosen year in LATA_OBROTOWE and a
        // Completed response.
        if (!window->disabled(ctl(QStringLiteral("?SELECT"))) && biezacy(year)) {
            LATA_OBROTOWE = year;
            Response = rt::Response::Completed;
            Close();
        }
    }
    return rt::StandardWindow::TakeAccepted();
}

} // namespace

void Lata_Obrotowe(const QString &callerThread, const QString &mode)
{
    // the waiting caller hears of every way the list ends, a second request
    // turned away and a list without a company included
    ThisWindow w;
    // A mode of 1, with or without blanks round it, asks for the notice; an empty or non-numeric
    // text converts to 0 and does not. It has to be set before Run, since the window can close
    // during Setup.
    if (mode.trimmed().toInt() == 1)
        w.notifyOnClose(callerThread);
    w.Run();
}

} // namespace years
