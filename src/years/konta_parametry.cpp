/*
 * Lets the user edit the accounts that belong to one option and writes the result back to
 * ZBIOR_OPCJI when the window ends. Setup copies the option's rows into a list private to the
 * window, the buttons change that copy, and Konta_parametry swaps it for the old rows in the
 * queue. Sorting reads the selected row from the list control, so the control has to match the
 * copy, selection included, before a sort. Accounts chosen in the chart come back through
 * DANE_NUMER_KONTA or as marks in ZAZNACZENIE.
 */
#include "years.h"
#include "zbior_opcji.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>
#include <libs/pickers/pickers.h>

#include "runtime/cursor.h"
#include "runtime/message.h"
#include "runtime/stdwindow.h"
#include "runtime/text.h"
#include "runtime/toolkit.h"

#include <algorithm>

// The account set of one option: its accounts of the working company's chart
// with their names, sorted by number or name in either direction, added one
// by one or many at once from the chart of accounts. The window edits the
// program-wide queue only; the parameter editor stores it when it saves.

namespace years {
namespace {

constexpr long kPrzegladarkaPlanuKont = 11;   // the chart of accounts' marks in ZAZNACZENIE

rt::WindowDecl declaration(const QString &title)
{
    rt::WindowDecl d = rt::windowDecl(title, 225, 140);
    d.resizable = true;
    auto &k = d.controls;
    k.push_back(rt::control("?B_ROS_MAL", rt::Ctl::Button));
    k.back().icon = QStringLiteral("~up.ico");
    k.back().tip = QStringLiteral("Sortuj rosnąco/malejąco (Ctrl+F6)");
    // F1 + 5 is F6; the Ctrl bit keeps this key apart from the plain F6 of the sort list below.
    k.back().key = rt::Key::Ctrl | (rt::Key::F1 + 5);
    k.push_back(rt::control("?S:NAZWA", rt::Ctl::DropList));
    k.back().from = QStringList{QStringLiteral("Numer"), QStringLiteral("Nazwa")};
    k.back().tip = QStringLiteral("Sortuj wg...(F6)");
    k.back().key = rt::Key::F1 + 5;
    k.push_back(rt::control("?LIST1", rt::Ctl::List));
    k.back().columns = QStringList{QStringLiteral("Numer"), QStringLiteral("Nazwa")};
    k.push_back(rt::control("?HINT_B_WYBIERZ", rt::Ctl::String, QStringLiteral("Enter")));
    k.push_back(rt::control("?B_WYBIERZ", rt::Ctl::Button, QStringLiteral("Wybierz")));
    k.push_back(rt::control("?HINT_B_DODAJ", rt::Ctl::String, QStringLiteral("Ins")));
    k.push_back(rt::control("?B_DODAJ", rt::Ctl::Button, QStringLiteral("Dodaj")));
    k.back().key = rt::Key::Insert;
    k.push_back(rt::control("?HINT_B_DODAJ_MULTI", rt::Ctl::String, QStringLiteral("Shift+Ins")));
    k.push_back(rt::control("?B_DODAJ_MULTI", rt::Ctl::Button, QStringLiteral("Dodaj *")));
    k.back().key = rt::Key::Shift | rt::Key::Insert;
    k.push_back(rt::control("?HINT_B_POPRAW", rt::Ctl::String, QStringLiteral("F2")));
    k.push_back(rt::control("?B_POPRAW", rt::Ctl::Button, QStringLiteral("Popraw")));
    k.back().key = rt::Key::F2;
    k.push_back(rt::control("?HINT_B_USUN", rt::Ctl::String, QStringLiteral("Del")));
    k.push_back(rt::control("?B_USUN", rt::Ctl::Button, QStringLiteral("Usuń")));
    k.back().key = rt::Key::Delete;
    k.push_back(rt::control("?HINT_B_ZAMKNIJ", rt::Ctl::String, QStringLiteral("Esc")));
    k.push_back(rt::control("?B_ZAMKNIJ", rt::Ctl::Button, QStringLiteral("Zamknij")));
    k.back().key = rt::Key::Esc;
    return d;
}

rt::FrameOptions frameOptions()
{
    rt::FrameOptions o = rt::frameOptions(QStringLiteral("Konta_parametry"), QStringLiteral("?B_ZAMKNIJ"), rt::Frame::Resizable);
    o.navigatorExcluded = {QStringLiteral("?LIST1")};
    return o;
}

// Row numbers are 1-based, as the list control counts them: row r is m_lista[r - 1], and 0 means
// no row. This holds only as long as pokaz follows every change to the order or number of rows in
// m_lista.
class ThisWindow : public rt::StandardWindow {
public:
    ThisWindow(const QString &caption, long option)
        : rt::StandardWindow(frameOptions(), declaration(rt::withoutTrailingBlanks(caption))), m_opcja(option)
    {
    }

    rt::Level Setup() override;
    rt::Level TakeAccepted() override;
    rt::Level TakeSelected() override;

    // A copy, so the rows outlive the window that Konta_parametry destroys before it updates the
    // queue.
    std::vector<ZbiorOpcjiRow> lista() const { return m_lista; }

private:
    int c(const char *id) const { return ctl(QLatin1String(id)); }
    void sortuj();
    void pokaz(int selected);
    void stanPrzyciskow();
    int biezacy() const { return window->selected(c("?LIST1")); }
    int znajdz(const QString &number) const;
    /** Adds the account unless the list has it; its row either way. */
    int dodaj(const QString &number);
    void Dodaj();
    void Dodaj_wiele();
    void Popraw();
    void Usun();

    const long m_opcja;
    std::vector<ZbiorOpcjiRow> m_lista;
    bool m_rosnaco = true;
    bool m_wgNazwy = false;
};

rt::Level ThisWindow::Setup()
{
    window->setSelected(c("?S:NAZWA"), 1);
    window->setValue(c("?S:NAZWA"), QStringLiteral("Numer"));
    // The queue has to be loaded before it is filtered. The rows are then shown in queue order,
    // because Setup itself does not sort.
    Wczytaj_zbior_opcji();
    for (const ZbiorOpcjiRow &z : ZBIOR_OPCJI.get())
        if (z.ID_OPCJE == m_opcja)
            m_lista.push_back(z);
    pokaz(m_lista.empty() ? 0 : 1);
    window->setFocus(c("?LIST1"));
    return rt::Level::Benign;
}

// Returns the 1-based row, or 0 when the account is not listed. Trailing blanks are dropped on
// both sides, so "401  " finds "401".
int ThisWindow::znajdz(const QString &number) const
{
    const QString n = rt::withoutTrailingBlanks(number);
    for (size_t i = 0; i < m_lista.size(); ++i)
        if (rt::withoutTrailingBlanks(m_lista[i].NUMER) == n)
            return int(i) + 1;
    return 0;
}

// Sorts m_lista and keeps the selection on the same account, not on the same row number. The
// account is remembered by its number before the sort and looked up again afterwards; with no
// valid selection the first row is taken.
void ThisWindow::sortuj()
{
    const int row = biezacy();
    const QString current = row >= 1 && row <= int(m_lista.size()) ? m_lista[size_t(row - 1)].NUMER : QString();
    std::stable_sort(m_lista.begin(), m_lista.end(), [this](const ZbiorOpcjiRow &a, const ZbiorOpcjiRow &b) {
        // The other column breaks ties. Keys compare as text, so "100" comes before "20".
        const auto ka = m_wgNazwy ? std::tie(a.NAZWA, a.NUMER) : std::tie(a.NUMER, a.NAZWA);
        const auto kb = m_wgNazwy ? std::tie(b.NAZWA, b.NUMER) : std::tie(b.NUMER, b.NAZWA);
        // Descending order swaps the operands instead of negating the result; a negated comparison
        // would be true for equal keys, which std::stable_sort does not allow.
        return m_rosnaco ? ka < kb : kb < ka;
    });
    pokaz(current.isEmpty() ? (m_lista.empty() ? 0 : 1) : znajdz(current));
}

void ThisWindow::pokaz(int selected)
{
    std::vector<rt::Row> rows;
    for (const ZbiorOpcjiRow &z : m_lista)
        rows.push_back(rt::row({z.NUMER, z.NAZWA}));
    window->setRows(c("?LIST1"), std::move(rows));
    // The clamp lets callers pass a row that does not exist: in a list of three, 0 from a failed
    // znajdz becomes 1 and 5 becomes 3, while an empty list yields 0.
    window->setSelected(c("?LIST1"), std::clamp(selected, m_lista.empty() ? 0 : 1, int(m_lista.size())));
    stanPrzyciskow();
}

void ThisWindow::stanPrzyciskow()
{
    for (const char *id : {"?B_WYBIERZ", "?B_POPRAW", "?B_USUN"})
        window->setDisabled(c(id), m_lista.empty());
}

int ThisWindow::dodaj(const QString &number)
{
    // The number is trimmed and cut to 60 characters before the search, so that it is compared in
    // the form in which it is stored. Only m_lista changes here; the caller has to show it.
    const QString n = rt::withoutTrailingBlanks(number).left(60);
    if (const int at = znajdz(n))
        return at;
    m_lista.push_back({n, nazwaKonta(n), m_opcja});
    return int(m_lista.size());
}

void ThisWindow::Dodaj()
{
    const QString number = Up_konta_parametry(1, QString());
    if (number.trimmed().isEmpty())
        return;
    // The new row is shown and selected before sorting, because sortuj takes the account to follow
    // from the control's selection.
    pokaz(dodaj(number));
    sortuj();
    pokaz(znajdz(number));
}

void ThisWindow::Dodaj_wiele()
{
    // Cleared first, so that a number found here after the picker closes is its choice and not one
    // left from earlier.
    DANE_NUMER_KONTA = QString();
    FLAGA_POKAZ_B_WYBIERZ = 1;
    DANE_STATUS_WYBORU = 20;
    pickers::PLANKONT();
    EXECVAX(QStringLiteral("select opis_elementu from ZAZNACZENIE where id_uzytkownika = ? and id_browsera = ?"),
            {qlonglong(DANE_ID_UZYTKOWNIKA_NR.get()), qlonglong(kPrzegladarkaPlanuKont)});
    QStringList marked;
    while (NEXT(VAX_FK))
        marked << rt::withoutTrailingBlanks(VAX_FK.col(1));
    const int row = biezacy();
    const QString current = row >= 1 && row <= int(m_lista.size()) ? m_lista[size_t(row - 1)].NUMER : QString();
    // Marked accounts take precedence; the single account in DANE_NUMER_KONTA counts only when
    // nothing is marked. With neither, the list stays unchanged.
    if (!marked.isEmpty()) {
        rt::WaitCursor czekaj;
        for (const QString &n : marked)
            if (!n.isEmpty())
                dodaj(n);
    } else if (!DANE_NUMER_KONTA.get().trimmed().isEmpty()) {
        dodaj(DANE_NUMER_KONTA.get());
    } else {
        MSG_INF(QStringLiteral("Proszę zaznaczyć co najmniej jedno konto."));
        return;
    }
    // The control must have the added rows before sortuj reads it. The row selected before stays
    // selected; with none, the first is asked for, and pokaz turns that into 0 if the list is
    // still empty.
    pokaz(current.isEmpty() ? 1 : znajdz(current));
    sortuj();
}

void ThisWindow::Popraw()
{
    const int row = biezacy();
    if (row < 1 || row > int(m_lista.size()))
        return;
    const QString number = Up_konta_parametry(2, m_lista[size_t(row - 1)].NUMER);
    if (number.trimmed().isEmpty())
        return;
    const QString n = rt::withoutTrailingBlanks(number).left(60);
    const int other = znajdz(n);
    // With rows 401 and 402, changing the first to 402 erases it, and the second search then finds
    // 402 as row 1. A number equal to the row's own is let through and merely refreshes its name.
    if (other && other != row) {
        // the set holds each account once: the changed row gives way to the one listed
        m_lista.erase(m_lista.begin() + (row - 1));
        pokaz(znajdz(n));
        return;
    }
    m_lista[size_t(row - 1)].NUMER = n;
    m_lista[size_t(row - 1)].NAZWA = nazwaKonta(n);
    // No pokaz is needed before this: the row count is the same, and sortuj reads the new number
    // from m_lista at the selected row.
    sortuj();
}

void ThisWindow::Usun()
{
    const int row = biezacy();
    if (row < 1 || row > int(m_lista.size()))
        return;
    if (rt::Message(QStringLiteral("Czy chcesz usunąć wybraną pozycję?"), QStringLiteral("KV-Zordi: Pytanie"), rt::Icon::Question,
                    QStringLiteral("&Tak|&Nie"))
        != 1)
        return;
    m_lista.erase(m_lista.begin() + (row - 1));
    // Removing row 2 of 3 selects the row that moved up into its place; removing row 3 of 3 goes
    // to row 1. After the last remaining row, pokaz clamps the 1 to 0.
    pokaz(row > int(m_lista.size()) ? 1 : row);
}

rt::Level ThisWindow::TakeAccepted()
{
    const QString id = window->idOf(field());
    if (id == QLatin1String("?B_ROS_MAL")) {
        m_rosnaco = !m_rosnaco;
        rt::swapIcon(*window, field(), rt::sortDirectionIcon(m_rosnaco));
        sortuj();
        window->setFocus(c("?LIST1"));
    } else if (id == QLatin1String("?S:NAZWA")) {
        // Entry 2 of the sort list is "Nazwa"; anything else sorts by number.
        m_wgNazwy = window->selected(field()) == 2;
        sortuj();
        window->setFocus(c("?LIST1"));
    } else if (id == QLatin1String("?B_DODAJ") || id == QLatin1String("?B_DODAJ_MULTI") || id == QLatin1String("?B_POPRAW")
               || id == QLatin1String("?B_USUN")) {
        if (id == QLatin1String("?B_DODAJ"))
            Dodaj();
        else if (id == QLatin1String("?B_DODAJ_MULTI"))
            Dodaj_wiele();
        else if (id == QLatin1String("?B_POPRAW"))
            Popraw();
        else
            Usun();
        // the keyboard is back on the list, on the row the form gave, so that Enter chooses it
        window->setFocus(c("?LIST1"));
    } else {
        // Choosing and closing have no branch above and are left to the standard window.
        return rt::StandardWindow::TakeAccepted();
    }
    return rt::Level::Benign;
}

rt::Level ThisWindow::TakeSelected()
{
    if (field() == c("?LIST1"))
        sortuj();
    return rt::StandardWindow::TakeSelected();
}

} // namespace

void Konta_parametry(const QString &caption, long option)
{
    std::vector<ZbiorOpcjiRow> rows;
    {
        ThisWindow w(caption, option);
        w.Run();
        rows = w.lista();
        // A window that did not open may have an empty list without the user having emptied it;
        // writing that back would delete the option's rows from the queue.
        if (!w.OPENED)
            return;
    }
    // the option's rows go to the end of the queue in the list's order
    ZBIOR_OPCJI.update([&](std::vector<ZbiorOpcjiRow> &q) {
        // The rows of other options keep their relative order, since std::remove_if preserves the
        // order of what it keeps. An emptied list simply leaves the option without rows.
        q.erase(std::remove_if(q.begin(), q.end(), [option](const ZbiorOpcjiRow &z) { return z.ID_OPCJE == option; }), q.end());
        for (ZbiorOpcjiRow &z : rows) {
            z.ID_OPCJE = option;
            q.push_back(std::move(z));
        }
    });
}

} // namespace years
