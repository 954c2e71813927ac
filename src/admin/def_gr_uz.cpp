/*
 * Runs a two-tab window in which a main list, groups on the first tab and users on the second,
 * decides what the pair of membership lists beside it shows. Highlighting a row makes the matching
 * fill function query the database, split the result between the two vectors of the pair and
 * redraw both lists. An arrow, a double click, Enter or a drop ends in zmienCzlonkostwo, which
 * writes to the database first and changes the lists only on success. The edit forms take their
 * record and request from program-wide buffers, so these are set before each form opens, and the
 * list is reloaded afterwards.
 */
#include "admin.h"
#include "grupy_uzytkownicy.h"
#include "formularz.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "runtime/cursor.h"
#include "runtime/message.h"
#include "runtime/stdwindow.h"
#include "runtime/toolkit.h"

// "Definiowanie grup i użytkowników": the current company's groups with the
// administrators' group, every user of the database, and who belongs where.
// Membership is written here, one row per move; the groups and users
// themselves through their forms. Only an administrator changes who is an
// administrator.

namespace admin {
namespace {

const QString kUsuwanie = QStringLiteral("Usuwanie");
const QString kOstatniAdministrator =
    QStringLiteral("W grupie \"Administratorzy\" musi znajdować się co najmniej jeden użytkownik ");
const QString kPrzypisywanie = QStringLiteral("Przypisywanie użytkowników do grup");
const QString kHelp = QStringLiteral("05_17_definiowanie_uzytkownikow.htm");

// The suffix keeps the ids of the two button sets apart: ":2" for the groups tab, none for the
// users tab. TakeAccepted and the loops that disable buttons depend on exactly these ids.
void przyciskiListy(std::vector<rt::ControlDecl> &k, const QString &sufiks, const QString &tab)
{
    struct Przycisk { const char *hint, *id, *text; int key; };
    const Przycisk przyciski[] = {
        {"Ins", "?INSERT", "Dodaj", rt::Key::Insert},
        {"F2", "?CHANGE", "Popraw", rt::Key::F2},
        {"Del", "?DELETE", "Usuń", rt::Key::Delete},
    };
    for (const Przycisk &p : przyciski) {
        const QString id = QString::fromLatin1(p.id) + sufiks;
        // mid(1) drops the question mark before the prefix is added, so "?INSERT:2" gets the hint
        // "?HINT_INSERT:2".
        k.push_back(rt::control(QStringLiteral("?HINT_") + id.mid(1), rt::Ctl::String, QString::fromLatin1(p.hint), tab));
        k.push_back(rt::control(id, rt::Ctl::Button, QString::fromUtf8(p.text), tab));
        k.back().key = p.key;
    }
}

// Builds one pair of lists within its own group control. The left list spans x 2 to 142, the
// arrows 146 to 164 and the right list starts at 170, so a wider list would run under the arrows.
void para(std::vector<rt::ControlDecl> &k, const char *group, const char *caption, const char *tab, const char *lewa,
          const char *lewyNaglowek, const char *prawa, const char *prawyNaglowek, const char *doPrawej, const char *doLewej,
          bool identyfikator)
{
    const QString g = QLatin1String(group);
    k.push_back(rt::control(g, rt::Ctl::Group, QString::fromUtf8(caption), QLatin1String(tab)));
    // the pair side by side with the arrows between them, within the group
    auto lista = [&](const char *id, const char *naglowek, int x) {
        k.push_back(rt::control(QLatin1String(id), rt::Ctl::List, {}, g));
        // The number of columns must match the cells that pokaz puts into a row: identifier and
        // name for users, the name alone for groups.
        k.back().columns = identyfikator ? QStringList{QString(), QString::fromUtf8(naglowek)} : QStringList{QString::fromUtf8(naglowek)};
        k.back().rect = QRect(x, 2, 140, 78);
    };
    auto strzalka = [&](const char *id, const char *text, int y) {
        k.push_back(rt::control(QLatin1String(id), rt::Ctl::Button, QString::fromUtf8(text), g));
        k.back().rect = QRect(146, y, 18, 14);
    };
    // a row is dragged only to the other list of its pair
    const QString lewyDrag = identyfikator ? QStringLiteral("lista1") : QStringLiteral("list3");
    const QString prawyDrag = identyfikator ? QStringLiteral("lista2") : QStringLiteral("list4");
    lista(lewa, lewyNaglowek, 2);
    // k.back() is still the list just added; the drag settings have to come before strzalka, which
    // appends another control.
    k.back().dragId = lewyDrag;
    k.back().dropIds = {prawyDrag};
    strzalka(doPrawej, "→", 24);
    strzalka(doLewej, "←", 42);
    lista(prawa, prawyNaglowek, 170);
    k.back().dragId = prawyDrag;
    k.back().dropIds = {lewyDrag};
}

rt::WindowDecl declaration()
{
    rt::WindowDecl d = rt::windowDecl(QStringLiteral("Definiowanie grup i użytkowników"), 343, 222);
    auto &k = d.controls;
    k.push_back(rt::control("?SHEET1", rt::Ctl::Sheet));
    k.push_back(rt::control("?TAB1", rt::Ctl::Tab, QStringLiteral("&Grupy"), "?SHEET1"));
    k.push_back(rt::control("?LIST2", rt::Ctl::List, {}, "?TAB1"));
    k.back().columns = {QStringLiteral("Nazwa"), QStringLiteral("Status")};
    przyciskiListy(k, QStringLiteral(":2"), QStringLiteral("?TAB1"));
    para(k, "?GR_UZYTKOWNICY", "Użytkownicy", "?TAB1", "?LIST5", "Dostępni", "?LIST6", "Przypisani", "?B_P", "?B_L", true);
    k.push_back(rt::control("?TAB2", rt::Ctl::Tab, QStringLiteral("&Użytkownicy"), "?SHEET1"));
    k.push_back(rt::control("?LIST1", rt::Ctl::List, {}, "?TAB2"));
    k.back().columns = {QStringLiteral("Id"), QStringLiteral("Imię"), QStringLiteral("Nazwisko"), QStringLiteral("Status")};
    przyciskiListy(k, QString(), QStringLiteral("?TAB2"));
    para(k, "?GR_GRUPY", "Grupy", "?TAB2", "?LIST3", "Dostępne", "?LIST4", "Przypisane", "?B_PRAWA", "?B_LEWA", false);
    k.push_back(rt::control("?HINT_CLOSE", rt::Ctl::String, QStringLiteral("Esc")));
    k.push_back(rt::control("?CLOSE", rt::Ctl::Button, QStringLiteral("Zamknij")));
    k.back().key = rt::Key::Esc;
    rt::focusBarsOnLists(d);
    return d;
}

rt::FrameOptions opcjeRamki()
{
    rt::FrameOptions o = rt::frameOptions(QStringLiteral("Def_GR_UZ"), QStringLiteral("?CLOSE"), rt::Frame::Guarded);
    o.navigatorExcluded = {QStringLiteral("?LIST3"), QStringLiteral("?LIST4"), QStringLiteral("?LIST5"), QStringLiteral("?LIST6")};
    return o;
}

// A group is known by company and number together. Company 0, group 0 is the administrators'
// group, which is listed whichever company is open.
struct Grupa {
    long ID_FIRMY = 0;
    long ID_GRUPY = 0;
    QString NAZWA_GRUPY;
    std::uint8_t CZY_AKTYWNA = 0;
};

struct Uzytkownik {
    long ID_UZYTKOWNIKA = 0;
    QString IDENTYFIKATOR, IMIE, NAZWISKO;
    std::uint8_t CZY_AKTYWNY = 0;
};

/** One row of a membership list: a user (identifier, display name) or a
 *  group (name, number). */
struct Pozycja {
    QString klucz;
    QString nazwa;
    // Filled for groups; rows of users leave it 0 and are known by klucz.
    long numer = 0;
};

// The membership lists by their place in the flags and lists below.
enum Para { Dostepni, Przypisani, Dostepne, Przypisane };
// This table and the arrows below are indexed by Para, so the three must keep the same order. The
// users pair must also stay first, because pokaz takes each value up to Przypisani for a list of
// users.
const char *const kListy[] = {"?LIST5", "?LIST6", "?LIST3", "?LIST4"};
// the arrow that moves a list's chosen row over to the other list of its pair
const char *const kStrzalki[] = {"?B_P", "?B_L", "?B_PRAWA", "?B_LEWA"};

// Works both ways: applied twice it gives the list it started from. TakeFieldEvent uses it to find
// the source from the target, zmienCzlonkostwo to find the target from the source.
Para drugaLista(Para p)
{
    switch (p) {
    case Dostepni: return Przypisani;
    case Przypisani: return Dostepni;
    case Dostepne: return Przypisane;
    case Przypisane: break;
    }
    return Dostepne;
}

// The vectors mirror the lists on screen: row s, counted from 1, is element s - 1. Whoever changes
// a vector has to redraw its list before a selection is read again, or the lookups return the
// wrong element.
class ThisWindow : public rt::StandardWindow {
public:
    ThisWindow() : rt::StandardWindow(opcjeRamki(), declaration()) {}

    rt::Level Setup() override;
    rt::Level TakeAccepted() override;
    rt::Level TakeFieldEvent() override;
    rt::Level TakeNewSelection() override;
    rt::Level TakeSelected() override;
    rt::Level TakeWindowEvent() override;

private:
    void Wczytaj_grupy(long naGrupie);
    void Wczytaj_uzytkownikow(long naUzytkowniku);
    void Wypelnij_uzytkownikow();
    void Wypelnij_grupy();
    void pokaz(Para p);
    void Aktualizuj_przyciski();
    int tab() const;
    const Grupa *grupa() const;
    const Uzytkownik *uzytkownik() const;
    const Pozycja *pozycja(Para p) const;
    bool wolnoPrzeniesc(Para z) const;
    void zmienCzlonkostwo(Para z);
    void przenies(Para z, Para doListy);
    QString opisPrzeniesienia(Para z, Para doListy);

    void Dodaj_grupe();
    void Popraw_grupe();
    void Usun_grupe();
    void Dodaj_uzytkownika();
    void Popraw_uzytkownika();
    void Usun_uzytkownika();

    long m_firma = 0;                  // id_firmy_bind
    // The value 0 stands both for the administrators' group and for no highlighted group, so the
    // presence of a group is tested through grupa() and not through this number.
    long m_biezacaGrupa = 0;
    // Holds the identifier and not the numeric id, because GRUPA_UZYTKOWNIK refers to users by
    // identifier. Empty when no user is highlighted, which stops moves on the second tab.
    QString m_biezacyUzytkownik;
    // Set when a selection event arrives from a membership list and cleared when a move empties
    // that list. The fill functions select row 1 without setting it themselves.
    bool m_wybrano[4] = {};            // row-chosen flags
    std::vector<Pozycja> m_pary[4];
    std::vector<Grupa> m_grupy;
    std::vector<Uzytkownik> m_uzytkownicy;
};

// The order matters: the company number is bound by the group query, and the users pair needs the
// groups loaded with one highlighted. The groups pair is left empty here and filled when the
// second tab is chosen.
rt::Level ThisWindow::Setup()
{
    m_firma = DANE_ID_FIRMY.get();
    Help.SetTopic(kHelp);
    window->setValue(ctl(QStringLiteral("?SHEET1")), 1);
    Wczytaj_uzytkownikow(0);
    Wczytaj_grupy(0);
    Wypelnij_uzytkownikow();
    const int lista = ctl(QStringLiteral("?LIST2"));
    FIRSTFIELD = lista;
    window->setFocus(lista);
    return rt::Level::Benign;
}

// A sheet value other than 2 counts as the first tab, so the result is 1 or 2 whatever the control
// holds.
int ThisWindow::tab() const
{
    const int t = window->value(ctl(QStringLiteral("?SHEET1"))).toInt();
    return t == 2 ? 2 : 1;
}

// Reloads the groups and highlights the one numbered naGrupie, or the first row when it is not
// found. Pointers got earlier from grupa() are invalid afterwards, so callers copy what they still
// need. The users pair is not refreshed here; callers do that next.
void ThisWindow::Wczytaj_grupy(long naGrupie)
{
    // Sorting by company first puts company 0, and with it the administrators' group, ahead of the
    // open company's groups.
    EXECVAX(QStringLiteral("select id_firmy, id_grupy, nazwa_grupy, czy_aktywna from GRUPA "
                           "where id_firmy = ? or (id_firmy = 0 and id_grupy = 0) order by id_firmy, nazwa_grupy collate PL"),
            {qlonglong(m_firma)});
    if (ERRORCODE())
        MSG_OST(FILEERROR());
    m_grupy.clear();
    while (NEXT(VAX_FK))
        m_grupy.push_back({long(VAX_FK.num(1).toLongLong()), long(VAX_FK.num(2).toLongLong()), VAX_FK.col(3).trimmed(),
                           std::uint8_t(VAX_FK.num(4).toInt())});
    std::vector<rt::Row> rows;
    // Selections count from 1, and 0 means that nothing is selected, as in an empty list.
    int wybrany = m_grupy.empty() ? 0 : 1;
    for (size_t i = 0; i < m_grupy.size(); ++i) {
        const Grupa &g = m_grupy[i];
        rt::Row r = rt::row({g.NAZWA_GRUPY, g.CZY_AKTYWNA == 1 ? QStringLiteral("Aktywna") : QStringLiteral("Nieaktywna")});
        // the administrators' group stands out from the company's own groups
        if (g.ID_GRUPY == 0) {
            r.look.text = rt::rgb(128, 0, 0);
            r.look.selectedText = rt::rgb(255, 225, 240);
        }
        rows.push_back(std::move(r));
        // Number 0 is accepted only for company 0, so it means the administrators' group. With
        // groups 0, 3 and 7 in this order, naGrupie 7 matches at i = 2 and selects row 3.
        if (g.ID_GRUPY == naGrupie && (naGrupie != 0 || g.ID_FIRMY == 0))
            wybrany = int(i) + 1;
    }
    const int lista = ctl(QStringLiteral("?LIST2"));
    window->setRows(lista, std::move(rows));
    window->setSelected(lista, wybrany);
    // the list's buttons work while it has rows
    for (const char *id : {"?CHANGE:2", "?DELETE:2", "?HINT_CHANGE:2", "?HINT_DELETE:2"})
        window->setDisabled(ctl(QLatin1String(id)), m_grupy.empty());
}

// Works like Wczytaj_grupy, but matches on the numeric user id alone. An id that no row has, such
// as that of a user just deleted, leaves the first row highlighted. It too invalidates pointers
// from uzytkownik().
void ThisWindow::Wczytaj_uzytkownikow(long naUzytkowniku)
{
    EXECVAX(QStringLiteral("select id_uzytkownika, identyfikator, imie, nazwisko, czy_aktywny from UZYTKOWNIK_FK order by identyfikator"));
    if (ERRORCODE())
        MSG_OST(FILEERROR());
    m_uzytkownicy.clear();
    while (NEXT(VAX_FK))
        m_uzytkownicy.push_back({long(VAX_FK.num(1).toLongLong()), VAX_FK.col(2).trimmed(), VAX_FK.col(3).trimmed(),
                                 VAX_FK.col(4).trimmed(), std::uint8_t(VAX_FK.num(5).toInt())});
    std::vector<rt::Row> rows;
    int wybrany = m_uzytkownicy.empty() ? 0 : 1;
    for (size_t i = 0; i < m_uzytkownicy.size(); ++i) {
        const Uzytkownik &u = m_uzytkownicy[i];
        rows.push_back(rt::row({u.IDENTYFIKATOR, u.IMIE, u.NAZWISKO,
                                u.CZY_AKTYWNY == 1 ? QStringLiteral("Aktywny") : QStringLiteral("Nieaktywny")}));
        if (u.ID_UZYTKOWNIKA == naUzytkowniku)
            wybrany = int(i) + 1;
    }
    const int lista = ctl(QStringLiteral("?LIST1"));
    window->setRows(lista, std::move(rows));
    window->setSelected(lista, wybrany);
    for (const char *id : {"?CHANGE", "?DELETE", "?HINT_CHANGE", "?HINT_DELETE"})
        window->setDisabled(ctl(QLatin1String(id)), m_uzytkownicy.empty());
}

// Null when nothing is selected or the selection lies outside the vector. The pointer leads into
// m_grupy and holds until the next Wczytaj_grupy.
const Grupa *ThisWindow::grupa() const
{
    const int s = window->selected(ctl(QStringLiteral("?LIST2")));
    return s >= 1 && s <= int(m_grupy.size()) ? &m_grupy[size_t(s - 1)] : nullptr;
}

const Uzytkownik *ThisWindow::uzytkownik() const
{
    const int s = window->selected(ctl(QStringLiteral("?LIST1")));
    return s >= 1 && s <= int(m_uzytkownicy.size()) ? &m_uzytkownicy[size_t(s - 1)] : nullptr;
}

// Points into the pair's vector, so a refill or a move makes it invalid; null for an empty list.
const Pozycja *ThisWindow::pozycja(Para p) const
{
    const int s = window->selected(ctl(QLatin1String(kListy[p])));
    return s >= 1 && s <= int(m_pary[p].size()) ? &m_pary[p][size_t(s - 1)] : nullptr;
}

// Redraws one list and keeps the highlight at its place. After the last of 5 rows has moved away,
// the old selection 5 is clamped to 4; an empty list gets 0.
void ThisWindow::pokaz(Para p)
{
    std::vector<rt::Row> rows;
    for (const Pozycja &poz : m_pary[p])
        rows.push_back(p <= Przypisani ? rt::row({poz.klucz, poz.nazwa}) : rt::row({poz.nazwa}));
    const int lista = ctl(QLatin1String(kListy[p]));
    // Read before setRows, so that the place kept is the one from before the rows were replaced.
    const int s = window->selected(lista);
    const int n = int(rows.size());
    window->setRows(lista, std::move(rows));
    window->setSelected(lista, n == 0 ? 0 : std::clamp(s, 1, n));
}

// The users pair for the highlighted group: members on the right.
void ThisWindow::Wypelnij_uzytkownikow()
{
    rt::WaitCursor czekaj;
    // Cleared before the group is checked, so without a highlighted group both lists end up empty
    // and do not keep the previous group's users.
    m_pary[Dostepni].clear();
    m_pary[Przypisani].clear();
    const Grupa *g = grupa();
    m_biezacaGrupa = g ? g->ID_GRUPY : 0;
    if (g) {
        // Administrators are stored under company 0; looking for them under the open company's
        // number would show the members as available.
        const long firma = m_biezacaGrupa == 0 ? 0 : m_firma;
        // The left join returns every user, with g.id_uzyt null for those outside the group. The
        // company and group conditions belong to the join: moved to a where clause they would drop
        // the non-members, and the left list would stay empty.
        EXECVAX(QStringLiteral("select u.identyfikator, u.nazwisko, u.imie, g.id_uzyt from UZYTKOWNIK_FK u "
                               "left join GRUPA_UZYTKOWNIK g on g.id_uzyt = u.identyfikator and g.id_firmy = ? and g.id_grupy = ? "
                               "order by u.identyfikator"),
                {qlonglong(firma), qlonglong(m_biezacaGrupa)});
        if (ERRORCODE())
            MSG_OST(FILEERROR());
        while (NEXT(VAX_FK)) {
            const QString id = VAX_FK.col(1).trimmed();
            Pozycja p{id, VAX_FK.col(2).trimmed() + QLatin1Char(' ') + VAX_FK.col(3).trimmed(), 0};
            // An empty fourth column means that no membership row was found. User U1 with a row
            // gets "U1" there and goes to Przypisani, without one to Dostepni.
            m_pary[VAX_FK.col(4).trimmed().isEmpty() ? Dostepni : Przypisani].push_back(std::move(p));
        }
    }
    // pokaz keeps the present selection, so both lists are first set to row 1; otherwise the place
    // from the previous group would carry over.
    window->setSelected(ctl(QStringLiteral("?LIST5")), 1);
    window->setSelected(ctl(QStringLiteral("?LIST6")), 1);
    pokaz(Dostepni);
    pokaz(Przypisani);
    Aktualizuj_przyciski();
}

// The groups pair for the highlighted user: his groups on the right, the
// administrators' first.
void ThisWindow::Wypelnij_grupy()
{
    m_pary[Dostepne].clear();
    m_pary[Przypisane].clear();
    const Uzytkownik *u = uzytkownik();
    m_biezacyUzytkownik = u ? u->IDENTYFIKATOR : QString();
    if (u) {
        // Values are bound in the order of the question marks: the user, then the company twice.
        // The test against 0 leaves just the administrators' group when the company number is 0.
        EXECVAX(QStringLiteral("select gr.id_grupy, gr.nazwa_grupy, g.id_uzyt from GRUPA gr "
                               "left join GRUPA_UZYTKOWNIK g on g.id_firmy = gr.id_firmy and g.id_grupy = gr.id_grupy and g.id_uzyt = ? "
                               "where (gr.id_firmy = 0 and gr.id_grupy = 0) or (gr.id_firmy = ? and ? <> 0) "
                               "order by gr.id_firmy, gr.id_grupy"),
                {m_biezacyUzytkownik, qlonglong(m_firma), qlonglong(m_firma)});
        if (ERRORCODE())
            MSG_OST(FILEERROR());
        while (NEXT(VAX_FK)) {
            Pozycja p{QString(), VAX_FK.col(2).trimmed(), long(VAX_FK.num(1).toLongLong())};
            m_pary[VAX_FK.col(3).trimmed().isEmpty() ? Dostepne : Przypisane].push_back(std::move(p));
        }
    }
    window->setSelected(ctl(QStringLiteral("?LIST3")), 1);
    window->setSelected(ctl(QStringLiteral("?LIST4")), 1);
    pokaz(Dostepne);
    pokaz(Przypisane);
    Aktualizuj_przyciski();
}

// Who may change the administrators' group: an administrator only.
bool ThisWindow::wolnoPrzeniesc(Para z) const
{
    if (DANE_ADMINISTRATOR.get() == 1)
        return true;
    // In the users pair the highlighted group decides for both lists; in the groups pair it is the
    // row chosen in each list. No group or no row counts as allowed, since zmienCzlonkostwo stops
    // on that itself.
    if (z == Dostepni || z == Przypisani) {
        const Grupa *g = grupa();
        return !g || g->ID_GRUPY != 0;
    }
    const Pozycja *p = pozycja(z);
    return !p || !grupaAdministratorow(p->nazwa);
}

// The answer depends on the highlighted group and the chosen rows, so this runs after each fill,
// move and selection in a membership list.
void ThisWindow::Aktualizuj_przyciski()
{
    for (int p = Dostepni; p <= Przypisane; ++p)
        window->setDisabled(ctl(QLatin1String(kStrzalki[p])), !wolnoPrzeniesc(Para(p)));
}

rt::Level ThisWindow::TakeNewSelection()
{
    const QString id = window->idOf(field());
    if (id == QLatin1String("?LIST2")) {
        Wypelnij_uzytkownikow();
    } else if (id == QLatin1String("?LIST1")) {
        Wypelnij_grupy();
    } else if (id == QLatin1String("?SHEET1")) {
        // The pair of the tab coming to the front is read again, because a move made on the other
        // tab may have changed the memberships it shows.
        if (tab() == 2) {
            window->setFocus(ctl(QStringLiteral("?LIST1")));
            Wypelnij_grupy();
        } else {
            window->setFocus(ctl(QStringLiteral("?LIST2")));
            Wypelnij_uzytkownikow();
        }
    } else {
        for (int p = Dostepni; p <= Przypisane; ++p)
            if (id == QLatin1String(kListy[p])) {
                m_wybrano[p] = true;
                Aktualizuj_przyciski();
            }
    }
    return rt::StandardWindow::TakeNewSelection();
}

rt::Level ThisWindow::TakeFieldEvent()
{
    // a row dropped onto a membership list moves as the other list's arrow moves it
    if (event() == rt::Event::Drop)
        for (int p = Dostepni; p <= Przypisane; ++p)
            if (window->idOf(field()) == QLatin1String(kListy[p])) {
                // The event names the target list while moves are named by their source. A drop on
                // "?LIST6" is Przypisani, so the source is Dostepni and the arrow checked is
                // "?B_P".
                const Para z = drugaLista(Para(p));
                if (!window->disabled(ctl(QLatin1String(kStrzalki[z]))))
                    zmienCzlonkostwo(z);
                return rt::Level::Benign;
            }
    return rt::StandardWindow::TakeFieldEvent();
}

rt::Level ThisWindow::TakeSelected()
{
    const QString id = window->idOf(field());
    if (id == QLatin1String("?LIST2"))
        Wypelnij_uzytkownikow();
    else if (id == QLatin1String("?LIST1"))
        Wypelnij_grupy();
    return rt::StandardWindow::TakeSelected();
}

rt::Level ThisWindow::TakeWindowEvent()
{
    const rt::Level level = rt::StandardWindow::TakeWindowEvent();
    // The forms opened from here may have set a help topic of their own, so it is set again
    // whenever this window regains focus.
    if (event() == rt::Event::GainFocus)
        Help.SetTopic(kHelp);
    return level;
}

rt::Level ThisWindow::TakeAccepted()
{
    // Both tabs declare the same three keys, so a key press can arrive under the groups button
    // while the users tab is in front. Then "?INSERT:2" is cut to "?INSERT" and runs
    // Dodaj_uzytkownika. Without a key code the id stays as it is.
    QString id = window->idOf(field());
    // the keys Ins, F2 and Del belong to the list of the tab in front
    if (keyCode() && tab() == 2 && id.endsWith(QLatin1String(":2")))
        id.chop(2);
    struct Polecenie { const char *id; void (ThisWindow::*run)(); };
    static const Polecenie polecenia[] = {
        {"?INSERT:2", &ThisWindow::Dodaj_grupe},
        {"?CHANGE:2", &ThisWindow::Popraw_grupe},
        {"?DELETE:2", &ThisWindow::Usun_grupe},
        {"?INSERT", &ThisWindow::Dodaj_uzytkownika},
        {"?CHANGE", &ThisWindow::Popraw_uzytkownika},
        {"?DELETE", &ThisWindow::Usun_uzytkownika},
    };
    // Captures id by reference, so it checks the button left after the suffix was cut. A list
    // passes even when its arrow is disabled; for that case zmienCzlonkostwo checks the rights
    // again.
    auto wolno = [&] {
        const int c = ctl(id);
        return window->typeOf(c) != rt::Ctl::Button || !window->disabled(c);
    };
    for (const Polecenie &p : polecenia)
        if (id == QLatin1String(p.id)) {
            if (wolno())
                (this->*p.run)();
            return rt::Level::Benign;
        }
    // a double click or Enter on a membership list does what its arrow does
    for (int p = Dostepni; p <= Przypisane; ++p)
        if (id == QLatin1String(kStrzalki[p]) || id == QLatin1String(kListy[p])) {
            if (wolno())
                zmienCzlonkostwo(Para(p));
            return rt::Level::Benign;
        }
    return rt::StandardWindow::TakeAccepted();
}

// Every move is an entry of the activity log: who belongs where decides his
// rights.
QString ThisWindow::opisPrzeniesienia(Para z, Para doListy)
{
    const bool uzytkownicy = z == Dostepni || z == Przypisani;
    // The caller must have made sure that a row is selected in z, because p0 is used unchecked.
    // The text must also be made before przenies takes that row away.
    const Pozycja *p0 = pozycja(z);
    const Grupa *g = grupa();
    const QString kto = uzytkownicy ? p0->klucz : m_biezacyUzytkownik;
    const QString gdzie = uzytkownicy ? (g ? g->NAZWA_GRUPY : QString()) : p0->nazwa;
    const bool dodanie = doListy == Przypisani || doListy == Przypisane;
    // The two-argument form of arg fills both places in one pass, so a "%2" inside a user
    // identifier is not taken for a placeholder.
    return (dodanie ? QStringLiteral("Przypisanie użytkownika %1 do grupy %2") : QStringLiteral("Usunięcie użytkownika %1 z grupy %2"))
        .arg(kto, gdzie);
}

// A move from a list needs a row the user has chosen there.
void ThisWindow::przenies(Para z, Para doListy)
{
    // Expects a valid selection, which zmienCzlonkostwo has checked; with 0 the index would fall
    // before the first element. The moved row is appended at the end of the other list and takes
    // its sorted place at the next fill.
    const int s = window->selected(ctl(QLatin1String(kListy[z])));
    Pozycja p = m_pary[z][size_t(s - 1)];
    m_pary[z].erase(m_pary[z].begin() + (s - 1));
    m_pary[doListy].push_back(std::move(p));
    if (m_pary[z].empty())
        m_wybrano[z] = false;
    pokaz(z);
    pokaz(doListy);
    Aktualizuj_przyciski();
}

// The arrows of a pair: from an available list the chosen row joins, from
// an assigned one it leaves. On the first tab the chosen user joins or leaves
// the highlighted group, on the second the highlighted user the chosen group.
// Whether the last administrator may leave is the server's to say, in the
// same statement that removes him.
void ThisWindow::zmienCzlonkostwo(Para z)
{
    const bool uzytkownicy = z == Dostepni || z == Przypisani;
    const Pozycja *p = pozycja(z);
    const Grupa *g = grupa();
    // The first tab needs a highlighted group and a delete button that is enabled, which
    // Wczytaj_grupy switches off when there are no groups. The second needs a highlighted user.
    const bool jestCel = uzytkownicy ? g && !window->disabled(ctl(QStringLiteral("?DELETE:2"))) : !m_biezacyUzytkownik.isEmpty();
    if (!p || !jestCel || !m_wybrano[z] || !wolnoPrzeniesc(z))
        return;
    // the administrators' group is company 0, group 0 whichever company is open
    long firma = 0, numer = 0;
    if (uzytkownicy) {
        numer = g->ID_GRUPY;
        firma = numer == 0 ? 0 : m_firma;
    } else if (!grupaAdministratorow(p->nazwa)) {
        numer = p->numer;
        firma = m_firma;
    }
    const QString kto = uzytkownicy ? p->klucz : m_biezacyUzytkownik;
    const WpisDziennika wpis{0, opisPrzeniesienia(z, drugaLista(z))};
    const bool dodanie = z == Dostepni || z == Dostepne;
    // Adding never changes this value, so a refused addition reaches the general error message
    // below.
    Usuniecie wynik = Usuniecie::Blad;
    QString error;
    rt::WaitCursor czekaj;
    // The membership change and its log entry succeed or fail as one result: the entry is written
    // only after the change went through, and a false from either leaves the lists untouched.
    const bool ok = zapiszRazem(
        [&](QString &error) {
            if (dodanie)
                return dodajCzlonka(firma, numer, kto, error) && zapiszWDzienniku(wpis, error);
            wynik = usunCzlonka(firma, numer, kto, error);
            return wynik == Usuniecie::Usuniety && zapiszWDzienniku(wpis, error);
        },
        error);
    if (ok) {
        przenies(z, drugaLista(z));
        return;
    }
    // The normal cursor is needed again before a message waits for the user.
    czekaj.restore();
    // The last administrator gets a message of his own. Brak ends silently with the lists
    // unchanged, and the other outcomes show the server's text.
    if (wynik == Usuniecie::Ostatni)
        rt::Message(kOstatniAdministrator, kPrzypisywanie, rt::Icon::Exclamation, QStringLiteral("&OK"));
    else if (wynik != Usuniecie::Brak)
        MSG_OST(bladZapisu(error));
}

// Message returns the number of the pressed button, so 1 is "Tak" and anything else leaves the
// item in place.
bool potwierdzUsuniecie()
{
    return rt::Message(QStringLiteral("Czy chcesz usunąć wybraną pozycję ?"), kUsuwanie, rt::Icon::Question,
                       QStringLiteral("&Tak|&Nie"), 2)
           == 1;
}

void ThisWindow::Dodaj_grupe()
{
    Nowa_grupa = 1;
    GRUPA = {};
    GRUPA.ID_FIRMY = DANE_ID_FIRMY.get();
    GRUPA.CZY_AKTYWNA = 1;
    rt::GlobalRequest = rt::Request::Insert;
    Grupy_Up();
    // Looked up before the reload, while the pointer is still valid. After a completed form the
    // new group's number comes from the GRUPA buffer; otherwise the former group stays
    // highlighted.
    const Grupa *g = grupa();
    Wczytaj_grupy(rt::GlobalResponse == rt::Response::Completed ? GRUPA.ID_GRUPY : (g ? g->ID_GRUPY : 0));
    // the pair must belong to the group now highlighted, which the moves write to
    Wypelnij_uzytkownikow();
}

void ThisWindow::Popraw_grupe()
{
    const Grupa *g = grupa();
    if (!g)
        return;
    if (grupaAdministratorow(g->NAZWA_GRUPY)) {
        rt::Message(QStringLiteral("Nie można poprawiać danych grupy \"Administratorzy\"!"), QStringLiteral("Poprawianie"),
                    rt::Icon::Exclamation, QStringLiteral("&OK"));
        return;
    }
    // Copied because Wczytaj_grupy clears the vector that g points into, and the number is needed
    // to highlight the same group again.
    const long numer = g->ID_GRUPY;
    // The form gets the row as it is in the database now, not as the list loaded it. When the read
    // fails the form does not open and the list is reloaded.
    if (QString blad; !czytajGrupe(g->ID_FIRMY, numer, GRUPA, &blad)) {
        MSG_OST(blad);
        Wczytaj_grupy(numer);
        return;
    }
    Nowa_grupa = 0;
    rt::GlobalRequest = rt::Request::Change;
    Grupy_Up();
    Wczytaj_grupy(numer);
    Wypelnij_uzytkownikow();
}

void ThisWindow::Usun_grupe()
{
    const Grupa *g = grupa();
    if (!g)
        return;
    // Checked by name and by key, so the group is kept when either of them matches.
    if (grupaAdministratorow(g->NAZWA_GRUPY) || (g->ID_FIRMY == 0 && g->ID_GRUPY == 0)) {
        rt::Message(QStringLiteral("Nie można usunąć grupy \"Administratorzy\"!"), kUsuwanie, rt::Icon::Exclamation,
                    QStringLiteral("&OK"));
        return;
    }
    if (!potwierdzUsuniecie())
        return;
    // The buffer is filled from the list row without another read, and before the reload at the
    // end makes g invalid.
    GRUPA = {};
    GRUPA.ID_FIRMY = g->ID_FIRMY;
    GRUPA.ID_GRUPY = g->ID_GRUPY;
    GRUPA.NAZWA_GRUPY = g->NAZWA_GRUPY;
    GRUPA.CZY_AKTYWNA = g->CZY_AKTYWNA;
    rt::GlobalRequest = rt::Request::Delete;
    Grupy_Up();
    Wczytaj_grupy(0);
    Wypelnij_uzytkownikow();
}

void ThisWindow::Dodaj_uzytkownika()
{
    Nowy_uzytkownik = 1;
    UZYTKOWNIK = {};
    UZYTKOWNIK.CZY_AKTYWNY = 1;
    rt::GlobalRequest = rt::Request::Insert;
    Uzyt_Up();
    const Uzytkownik *u = uzytkownik();
    // The argument is worked out before the function clears the users, so reading through u is
    // still valid here.
    Wczytaj_uzytkownikow(rt::GlobalResponse == rt::Response::Completed ? UZYTKOWNIK.ID_UZYTKOWNIKA : (u ? u->ID_UZYTKOWNIKA : 0));
    Wypelnij_grupy();
}

void ThisWindow::Popraw_uzytkownika()
{
    const Uzytkownik *u = uzytkownik();
    if (!u)
        return;
    const long numer = u->ID_UZYTKOWNIKA;
    if (QString blad; !czytajUzytkownika(numer, UZYTKOWNIK, &blad)) {
        MSG_OST(blad);
        Wczytaj_uzytkownikow(numer);
        return;
    }
    Nowa_grupa = 0;
    Nowy_uzytkownik = 0;
    rt::GlobalRequest = rt::Request::Change;
    Uzyt_Up();
    Wczytaj_uzytkownikow(numer);
    Wypelnij_grupy();
}

void ThisWindow::Usun_uzytkownika()
{
    const Uzytkownik *u = uzytkownik();
    if (!u || !potwierdzUsuniecie())
        return;
    // Anything but a clear NieCzlonek refuses the deletion, so a user whose membership could not
    // be established is kept as well.
    if (czlonkostwo(0, 0, u->IDENTYFIKATOR) != Czlonkostwo::NieCzlonek) {
        rt::Message(QStringLiteral("Nie można usunąć użytkownika znajdującego się w grupie \"Administratorzy\""), kUsuwanie,
                    rt::Icon::Exclamation, QStringLiteral("&OK"));
        return;
    }
    // A user who can no longer be read is not handed to the form; the list is reloaded to show the
    // present state.
    if (!czytajUzytkownika(u->ID_UZYTKOWNIKA, UZYTKOWNIK)) {
        Wczytaj_uzytkownikow(0);
        return;
    }
    rt::GlobalRequest = rt::Request::Delete;
    Uzyt_Up();
    Wczytaj_uzytkownikow(0);
    Wypelnij_grupy();
}

} // namespace

void Def_GR_UZ()
{
    ThisWindow w;
    w.Run();
}

} // namespace admin
