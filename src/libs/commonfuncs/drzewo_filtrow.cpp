/*
 * Keeps a list of condition rows in tree order, draws it as a tree and turns the selected row into
 * a filter for the browse's list. m_rows is the working copy: Drzewo_do_wymiany hands it to the
 * tree dialogs and Drzewo_z_wymiany takes their result back. Changed rows are stored in the kept
 * list, if there is one, and redrawn. Wczytaj_drzewo_filtrow has to fill the rows first; after
 * that a posted NewSelection is the browse's cue to call Zastosuj_filtr again.
 */
#include "drzewo_filtrow.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/commonfuncs/drzewo.h>

#include "runtime/message.h"
#include "runtime/popup.h"
#include "runtime/toolkit.h"

#include <cstdlib>

namespace admin {
namespace {

// Measured on Filter::text(), not on the SQL: 599 characters still filter, 600 drop the tree part.
constexpr int kDlugoscDrzewa = 600;

// POZIOM holds two facts: its size is the depth, its sign tells whether the row is open, so -2 is
// a closed row at depth 2. Depths have to be compared through this function, or a closed row would
// look shallower than the root.
long glebokosc(const coredata::FiltrDrzewoRow &r) { return std::labs(r.POZIOM); }

// Tips are read as UTF-8 because they hold Polish letters; the ids are plain Latin-1.
rt::ControlDecl przycisk(const char *id, const char *icon, const char *tip, int key)
{
    rt::ControlDecl c = rt::control(QLatin1String(id), rt::Ctl::Button);
    c.icon = QString::fromUtf8(icon);
    c.tip = QString::fromUtf8(tip);
    c.key = key;
    return c;
}

} // namespace

DrzewoFiltrow::DrzewoFiltrow(rt::StandardWindow &owner, long browse, const filtr::ColumnSet &columns,
                             coredata::SharedList<coredata::FiltrDrzewoRow> *trwale)
    : m_owner(owner), m_browse(browse), m_kolumny(&columns), m_trwale(trwale)
{
    // Told here so the columns are known before a tree dialog can open for this browse. m_kolumny
    // is just a pointer too, so the set has to outlive this object.
    drzewo::ustawKolumny(browse, &columns);
}

void DrzewoFiltrow::deklarujSortowanie(std::vector<rt::ControlDecl> &k, const QStringList &orders)
{
    // the banner the top group stands on, as wide as the window
    k.push_back(rt::control("?IMAGE_BANER", rt::Ctl::Image));
    k.back().icon = QStringLiteral("toolbar2.bmp");
    // search, direction, order, then the window's own: one strip at the top left, as wide as it needs
    k.push_back(rt::control("?GR_GORA", rt::Ctl::Group));
    k.back().anchor = rt::Anchor::Kept;
    k.push_back(rt::control("?SZUKAJ", rt::Ctl::Entry, {}, "?GR_GORA", "@s39"));
    k.back().hidden = true;
    // F1 + 5 is F6: this button takes it with Ctrl, the sort list below takes it alone.
    k.push_back(przycisk("?B_ROS_MAL", "down.ico", "Sortuj rosnąco/malejąco (Ctrl+F6)", rt::Key::Ctrl | (rt::Key::F1 + 5)));
    k.back().parent = QStringLiteral("?GR_GORA");
    k.push_back(rt::control("?S:NAZWA", rt::Ctl::DropList, {}, "?GR_GORA"));
    k.back().from = orders;
    k.back().tip = QStringLiteral("Sortuj wg...(F6)");
    k.back().key = rt::Key::F1 + 5;
}

void DrzewoFiltrow::deklaruj(std::vector<rt::ControlDecl> &controls)
{
    rt::ControlDecl tree = rt::control(QStringLiteral("?LIST2"), rt::Ctl::List);
    tree.tree = true;
    controls.push_back(tree);
    controls.push_back(przycisk("?B_WYBOR", "DRZEWO.ICO", "Obsługa drzewa filtrów /Ctrl+F2/", rt::Key::F2 | rt::Key::Ctrl));
    controls.push_back(przycisk("?B_DODAJ", "Drzewo_plus.ico", "Dodaj gałąź /Ctrl+Ins/", rt::Key::Insert | rt::Key::Ctrl));
    controls.push_back(przycisk("?B_USUN", "Drzewo_minus.ico", "Usuń gałąź /Ctrl+Del/", rt::Key::Delete | rt::Key::Ctrl));
    // the tree on the splitter's left, the browse's list on its right
    rt::ControlDecl split = rt::control(QStringLiteral("?VSPLIT"), rt::Ctl::Region);
    split.splitFirst = {QStringLiteral("?LIST2")};
    // ?LIST1 is not declared here; the browse has to add its own list under exactly this id.
    split.splitSecond = {QStringLiteral("?LIST1")};
    controls.push_back(split);
}

int DrzewoFiltrow::lista() const { return m_owner.ctl(QStringLiteral("?LIST2")); }

// Clamps the wanted row, so a position left over from a longer tree lands on the last row; an
// empty tree selects 0. Levels start at 1: POZIOM -2 becomes level 3, drawn closed.
void DrzewoFiltrow::pokaz(int selected)
{
    std::vector<rt::Row> rows;
    rows.reserve(m_rows.size());
    for (const auto &r : m_rows) {
        rt::Row row;
        row.cells = QStringList{r.DISPLAY};
        row.level = int(glebokosc(r)) + 1;
        row.expanded = r.POZIOM >= 0;
        row.icon = QStringLiteral("~Firma.ico");
        rows.push_back(std::move(row));
    }
    m_owner.window->setRows(lista(), std::move(rows));
    m_owner.window->setSelected(lista(), m_rows.empty() ? 0 : std::clamp(selected, 1, int(m_rows.size())));
}

// Has to follow a change of m_rows, or a kept tree would return in its old state at the next
// opening.
void DrzewoFiltrow::zachowaj()
{
    if (m_trwale)
        m_trwale->set(m_rows);
}

// The event is posted because the rows under the selection were replaced: the browse must
// recompose its filter even if row 1 was selected before.
void DrzewoFiltrow::wybierzPierwszy()
{
    pokaz(1);
    m_owner.Post(rt::Event::NewSelection, lista());
}

void DrzewoFiltrow::Wczytaj_drzewo_filtrow()
{
    // TakeAlert depends on this: it waits for the right button on this list.
    m_owner.window->alert(lista(), 1, kPrawyPrzyciskMyszy);
    if (m_trwale)
        m_rows = m_trwale->get();
    else
        m_rows.clear();
    // The name starts empty even when a kept tree is restored, so that tree counts as unnamed
    // until a configuration is saved or chosen.
    nazwa.clear();
    if (m_rows.empty()) {
        nazwa = TREE_WYBIERZ_KONFIG(m_browse, 1);
        Drzewo_z_wymiany();
        // Guarantees at least the root row, so a new branch has something to stand under.
        if (m_rows.empty())
            m_rows.push_back(drzewo::korzen());
        zachowaj();
    }
    pokaz(1);
}

// Has to run before a dialog that reads the tree, since the dialogs get only the browse id and not
// m_rows.
void DrzewoFiltrow::Drzewo_do_wymiany()
{
    const int at = m_owner.window->selected(lista());
    GGG::FILTR_DRZEWO_UNI.set(m_browse, m_rows);
    m_owner.window->setSelected(lista(), at);
}

void DrzewoFiltrow::Drzewo_z_wymiany()
{
    const int at = m_owner.window->selected(lista());
    m_rows = GGG::FILTR_DRZEWO_UNI.get(m_browse);
    // Two characters is the length of the longest code in filtr's operator table.
    for (auto &r : m_rows)
        r.WARUNEK = r.WARUNEK.left(2);
    zachowaj();
    pokaz(at);
}

// Makes the same two checks as ColumnSet::toSql, which rejects a whole filter for one bad
// comparison; checking per branch lets the warning name the branch.
bool DrzewoFiltrow::stosowalny(const std::optional<filtr::Comparison> &c) const
{
    const filtr::Column *column = c ? m_kolumny->find(c->column) : nullptr;
    return column && m_kolumny->accepts(*column, c->op, c->value);
}

// A condition no row meets, in the browse's own terms: below and not below
// one value of one of its columns (a missing value meets neither).
filtr::Filter DrzewoFiltrow::nic() const
{
    filtr::Filter none;
    for (const filtr::Column &column : m_kolumny->columns()) {
        // The value "0" fits just these two kinds; ColumnSet::accepts refuses it for a day or a
        // timestamp.
        if (column.kind != filtr::Kind::Number && column.kind != filtr::Kind::Text)
            continue;
        none.add(filtr::Comparison{column.name, filtr::Op::Less, QStringLiteral("0")});
        none.add(filtr::Comparison{column.name, filtr::Op::GreaterEqual, QStringLiteral("0")});
        break;
    }
    return none;
}

// Walks upwards from the selected row and takes a row only if it is shallower than the last one
// taken, which picks out the ancestors and skips siblings with their subtrees. With depths 0, 1,
// 2, 2 and row 4 selected, it takes row 4, skips row 3, takes row 2 and stops at the root. The
// root itself gives an empty filter.
filtr::Filter DrzewoFiltrow::Zastosuj_filtr()
{
    filtr::Filter part;
    const int selected = m_owner.window->selected(lista());
    if (selected < 1 || selected > int(m_rows.size()) || glebokosc(m_rows[selected - 1]) == 0)
        return part;
    long smallest = 100;
    for (int i = selected - 1; i >= 0; --i) {
        const long depth = glebokosc(m_rows[i]);
        if (depth == 0)
            break;
        if (depth < smallest) {
            const auto c = drzewo::warunek(m_rows[i]);
            // A row with no column name is let through without a warning; one that names a column
            // must be applicable, otherwise leaving it out would show more than the branch
            // promises.
            if (!m_rows[i].POLE.trimmed().isEmpty() && !stosowalny(c)) {
                MSG_OST(QStringLiteral("Gałąź \"%1\" drzewa filtrów ma warunek, którego nie można zastosować.|"
                                       "Gałąź nie pokaże żadnych pozycji, dopóki jej warunek nie zostanie poprawiony.")
                            .arg(m_rows[i].DISPLAY.trimmed()));
                return nic();
            }
            if (c)
                part.add(*c);
            smallest = depth;
        }
    }
    if (part.text().size() >= kDlugoscDrzewa) {
        MSG_OST(QStringLiteral("Wyrażenie filtrujące jest za długie.|Filtr będzie zignorowany."));
        // Unlike a bad branch, which shows nothing, an overlong filter leaves the list without any
        // tree condition.
        return {};
    }
    return part;
}

// Posts no NewSelection, unlike a deletion: the same position is selected again after the new tree
// is taken over.
void DrzewoFiltrow::Dodaj_galaz()
{
    Drzewo_do_wymiany();
    if (TREE_DODAJ_GALAZ(m_browse, m_owner.window->selected(lista())) == 1)
        Drzewo_z_wymiany();
}

void DrzewoFiltrow::Usun_galaz()
{
    const int p = m_owner.window->selected(lista());
    if (p < 1 || p > int(m_rows.size()))
        return;
    // Deleting the root means starting over with a fresh one, so the tree never ends up without a
    // root.
    if (glebokosc(m_rows[p - 1]) == 0 || p == 1) {
        m_rows = {drzewo::korzen()};
        zachowaj();
        wybierzPierwszy();
        return;
    }
    const long d = glebokosc(m_rows[p - 1]);
    m_rows.erase(m_rows.begin() + (p - 1));
    // After the first erase the next row sits at p - 1, so the index stays put while deeper rows
    // go. With depths 0, 1, 2, 2, 1 and p = 2, rows 2 to 4 disappear and the former row 5 is
    // selected.
    while (p - 1 < int(m_rows.size()) && glebokosc(m_rows[p - 1]) > d)
        m_rows.erase(m_rows.begin() + (p - 1));
    zachowaj();
    pokaz(p <= int(m_rows.size()) ? p : 1);
    m_owner.Post(rt::Event::NewSelection, lista());
}

void DrzewoFiltrow::menuKonfiguracji()
{
    const QString menu = QStringLiteral("%1Zapisz konfigurację filtra|%2Usuń wybraną konfiguracje filtra|-|Wybierz konfigurację filtra")
                             .arg(m_rows.size() > 1 ? QString() : QStringLiteral("~"),
                                  nazwa.isEmpty() ? QStringLiteral("~") : QString());
    // The "-" entry is not counted, so choosing a configuration is 3.
    switch (rt::POPUP(menu)) {
    case 1: {
        Drzewo_do_wymiany();
        const QString r = TREE_DODAJ_KONFIG(m_browse, nazwa);
        if (!r.isEmpty())
            nazwa = r;
        break;
    }
    case 2:
        if (rt::Message(QStringLiteral("Czy chcesz usunąć aktualną konfigurację filtra ?"), QStringLiteral("KV-Zordi: Pytanie"),
                        rt::Icon::Exclamation, QStringLiteral("&Tak|&Nie"), 2)
            == 1) {
            EXECSQL(QStringLiteral("CALL OBSLUGA_KONFIG_BROW(?, ?, ?, ?, ?)"),
                    {qlonglong(DANE_ID_FIRMY.get()), DANE_ID_UZYT.get(), qlonglong(m_browse), 2, nazwa});
            // The kept list has to be emptied before reloading; otherwise Wczytaj_drzewo_filtrow
            // would find the deleted configuration's rows there and not ask for another tree.
            m_rows.clear();
            zachowaj();
            Wczytaj_drzewo_filtrow();
            wybierzPierwszy();
        }
        break;
    case 3: {
        const QString r = TREE_WYBIERZ_KONFIG(m_browse, 0);
        if (r.isEmpty())
            break;
        nazwa = r;
        Drzewo_z_wymiany();
        wybierzPierwszy();
        break;
    }
    default:
        break;
    }
}

// True means the control belonged to the tree, even if the user then cancelled the menu or dialog.
bool DrzewoFiltrow::TakeAccepted()
{
    const QString id = m_owner.window->idOf(m_owner.field());
    if (id == QLatin1String("?B_WYBOR"))
        menuKonfiguracji();
    else if (id == QLatin1String("?B_DODAJ"))
        Dodaj_galaz();
    else if (id == QLatin1String("?B_USUN"))
        Usun_galaz();
    else
        return false;
    return true;
}

bool DrzewoFiltrow::TakeAlert()
{
    if (m_owner.field() != lista() || m_owner.keyCode() != kPrawyPrzyciskMyszy)
        return false;
    switch (rt::POPUP(QStringLiteral("Dodaj|Usuń"))) {
    case 1: Dodaj_galaz(); break;
    case 2: Usun_galaz(); break;
    default: break;
    }
    return true;
}

} // namespace admin
