/*
 * Lets a user build, save and reload the filter tree of a browse list. The working tree lives in
 * GGG::FILTR_DRZEWO_UNI under the browse's number; the TREE_ functions replace it, extend it or
 * store it in KONFIGURACJE_DRZEWA_FILTROW, mostly after asking through a small dialog. A browse
 * has to register its columns through ustawKolumny before TREE_DODAJ_GALAZ can add a branch, and
 * the tree needs at least one row by then, which mode 1 of TREE_WYBIERZ_KONFIG provides. `warunek`
 * turns a row of the tree into a comparison.
 */
#include "drzewo.h"

#include "commonfuncs.h"

#include <db/transaction.h>

#include "runtime/message.h"
#include "runtime/stdwindow.h"
#include "runtime/toolkit.h"

#include <QDateTime>

#include <map>
#include <mutex>

namespace drzewo {
namespace {

std::mutex g_mutex;
// Holds plain pointers and owns nothing: a column set has to live as long as its browse may ask
// for it. The mutex covers the map, not the set a caller goes on to read.
std::map<long, const filtr::ColumnSet *> g_columns;

const filtr::ColumnSet *kolumny(long browse)
{
    std::lock_guard l(g_mutex);
    auto it = g_columns.find(browse);
    return it == g_columns.end() ? nullptr : it->second;
}

rt::ControlDecl ctl(const QString &id, rt::Ctl type, const QString &text = {}, int key = 0)
{
    rt::ControlDecl c = rt::control(id, type, text);
    c.key = key;
    return c;
}

/** A small dialog of CommonFuncs: its window runs on the caller's thread;
 *  `accepted` answers true to end it with "completed". */
class Dialog : public rt::StandardWindow {
public:
    Dialog(rt::FrameOptions o, rt::WindowDecl d) : rt::StandardWindow(std::move(o), std::move(d)) {}
    std::function<void(Dialog &)> setup;
    std::function<bool(Dialog &, const QString &id)> accepted;
    rt::Level Setup() override
    {
        if (setup)
            setup(*this);
        return rt::Level::Benign;
    }
    rt::Level TakeAccepted() override
    {
        // The handler gets the id of the accepted control. By answering false it refuses the
        // input: `completed` stays false and the event goes on to the base class.
        if (accepted && accepted(*this, window->idOf(field()))) {
            Response = rt::Response::Completed;
            completed = true;
            Close();
            return rt::Level::Benign;
        }
        return rt::StandardWindow::TakeAccepted();
    }
    QString value(const char *id) const { return window->valueText(ctl(QLatin1String(id))).trimmed(); }
    int chosen(const char *id) const { return window->selected(ctl(QLatin1String(id))); }
    bool completed = false;
};

/** A value as the user types it, in the form the filter keeps: dates and
 *  times "dd-mm-yyyy [HH:mm[:ss]]" become "yyyy-MM-dd HH:mm:ss". */
QString wartoscFiltra(const filtr::Column &c, filtr::Op op, const QString &typed)
{
    // Contains and StartsWith compare a piece of text, which need not be a whole date, so the
    // typed form is kept.
    if ((c.kind != filtr::Kind::DateTime && c.kind != filtr::Kind::Day) || op == filtr::Op::Contains || op == filtr::Op::StartsWith)
        return typed;
    // The two-digit forms are tried before the short ones. "5-3-2024 7:05" fits the last and
    // becomes "2024-03-05 07:05:00".
    for (const char *f : {"dd-MM-yyyy HH:mm:ss", "dd-MM-yyyy HH:mm", "d-M-yyyy H:mm:ss", "d-M-yyyy H:mm"}) {
        const QDateTime d = QDateTime::fromString(typed, QLatin1String(f));
        if (d.isValid())
            return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    // A day without a time becomes its start: "05-03-2024" gives "2024-03-05 00:00:00".
    const QDate day = QDate::fromString(typed, QStringLiteral("dd-MM-yyyy"));
    if (day.isValid())
        return day.startOfDay().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // A text that fits no form goes back as typed, for the column set's `accepts` to judge.
    return typed;
}

db::Params klucz(long browse, const QString &name)
{
    // The order matches the first four marks of each statement that uses it, the insert in
    // `zapisz` included; a change here has to follow in all of them.
    return {qlonglong(DANE_ID_FIRMY.get()), DANE_ID_UZYT.get(), qlonglong(browse), name};
}

std::vector<coredata::FiltrDrzewoRow> wczytaj(long browse, const QString &name)
{
    std::vector<coredata::FiltrDrzewoRow> rows;
    // The columns come in the order of FiltrDrzewoRow's fields, and `col` counts from 1. A failed
    // read leaves VAX_FK empty and so gives an empty list. The thread's VAX_FK is overwritten, so
    // a caller must not be looping over it.
    EXECVAX(QStringLiteral("select display, ikona, poziom, lp, pole, wartosc, warunek from KONFIGURACJE_DRZEWA_FILTROW "
                           "where id_firmy = ? and identyfikator = ? and id_przegladarki = ? and nazwa = ? order by lp"),
            klucz(browse, name));
    while (NEXT(VAX_FK))
        rows.push_back({VAX_FK.col(1), std::uint8_t(VAX_FK.col(2).toInt()), VAX_FK.col(3).toLong(), VAX_FK.col(4).toLong(),
                        VAX_FK.col(5), VAX_FK.col(6), VAX_FK.col(7)});
    return rows;
}

QStringList nazwy(long browse)
{
    QStringList list;
    EXECVAX(QStringLiteral("select distinct nazwa from KONFIGURACJE_DRZEWA_FILTROW where id_firmy = ? and identyfikator = ? "
                           "and id_przegladarki = ? order by nazwa"),
            {qlonglong(DANE_ID_FIRMY.get()), DANE_ID_UZYT.get(), qlonglong(browse)});
    while (NEXT(VAX_FK))
        list << VAX_FK.col(1);
    return list;
}

bool zapisz(long browse, const QString &name, const std::vector<coredata::FiltrDrzewoRow> &rows)
{
    // The delete and the inserts share one transaction, so that a failed insert does not cost the
    // user the old configuration of that name.
    const db::Result r = db::inTransaction([&]() -> db::Result {
        const db::Result del = db::execute(QStringLiteral("delete from KONFIGURACJE_DRZEWA_FILTROW where id_firmy = ? "
                                                          "and identyfikator = ? and id_przegladarki = ? and nazwa = ?"),
                                           klucz(browse, name));
        if (!del.ok)
            return del;
        std::vector<db::Params> values;
        long lp = 0;
        // LP is numbered anew from the order of the rows: a tree with LP 0, 2, 1 is stored as 1,
        // 2, 3. Reading back by lp thus restores the order of the tree, which a branch inserted in
        // the middle would otherwise lose.
        for (const auto &r : rows)
            values.push_back(klucz(browse, name)
                             + db::Params{qlonglong(++lp), r.DISPLAY.left(100), int(r.IKONA), qlonglong(r.POZIOM), r.POLE.left(50),
                                          r.WARTOSC.left(50), r.WARUNEK.left(3)});
        return db::executeMany(
            QStringLiteral("insert into KONFIGURACJE_DRZEWA_FILTROW (id_firmy, identyfikator, id_przegladarki, nazwa, lp, display, "
                           "ikona, poziom, pole, wartosc, warunek) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            values);
    });
    if (!r.ok)
        MSG_OST(r.error);
    return r.ok;
}

} // namespace

void ustawKolumny(long browse, const filtr::ColumnSet *columns)
{
    std::lock_guard l(g_mutex);
    g_columns[browse] = columns;
}

// The root has level 0 and no field, so `warunek` gives no comparison for it.
coredata::FiltrDrzewoRow korzen() { return {QStringLiteral("Wszystko"), 1, 0, 0, {}, {}, {}}; }

// Nothing comes back for the root level, for a row without a field or for a condition code that
// opFromCode does not know. The field is trimmed, the value is passed as it stands.
std::optional<filtr::Comparison> warunek(const coredata::FiltrDrzewoRow &row)
{
    if (row.POZIOM == 0 || row.POLE.trimmed().isEmpty())
        return std::nullopt;
    const auto op = filtr::opFromCode(row.WARUNEK);
    if (!op)
        return std::nullopt;
    return filtr::Comparison{row.POLE.trimmed(), *op, row.WARTOSC};
}

} // namespace drzewo

using namespace drzewo;

QString TREE_WYBIERZ_KONFIG(long browse, int mode)
{
    // Mode 1 shows no dialog: it resets the tree to the root alone, and the empty answer says that
    // no named configuration was loaded.
    if (mode == 1) {
        GGG::FILTR_DRZEWO_UNI.set(browse, {korzen()});
        return QString();
    }
    const QStringList names = nazwy(browse);
    rt::WindowDecl d = rt::dialogDecl(QStringLiteral("Wybierz konfigurację filtra"), 200, 140);
    d.controls.push_back(ctl(QStringLiteral("?LISTA"), rt::Ctl::List));
    d.controls.back().columns = QStringList{QStringLiteral("Nazwa konfiguracji")};
    d.controls.push_back(ctl(QStringLiteral("?WYBIERZ"), rt::Ctl::Button, QStringLiteral("&Wybierz"), rt::Key::F10));
    d.controls.push_back(ctl(QStringLiteral("?ANULUJ"), rt::Ctl::Button, QStringLiteral("&Anuluj"), rt::Key::Esc));
    Dialog w(rt::frameOptions("TREE_WYBIERZ_KONFIG", "?ANULUJ"), d);
    w.setup = [&names](Dialog &dl) {
        std::vector<rt::Row> rows;
        for (const QString &n : names) {
            rt::Row r;
            r.cells = QStringList{n};
            rows.push_back(r);
        }
        const int list = dl.ctl(QStringLiteral("?LISTA"));
        dl.window->setRows(list, rows);
        dl.window->setSelected(list, rows.empty() ? 0 : 1);
        dl.window->setFocus(list);
    };
    QString chosen;
    // The list counts as well as the button, so accepting on a row picks it. Rows are numbered
    // from 1, so row n is names[n - 1].
    w.accepted = [&](Dialog &dl, const QString &id) {
        if (id != QLatin1String("?WYBIERZ") && id != QLatin1String("?LISTA"))
            return false;
        const int row = dl.chosen("?LISTA");
        if (row < 1 || row > names.size())
            return false;
        chosen = names[row - 1];
        return true;
    };
    w.Run();
    if (chosen.isEmpty())
        return QString();
    auto rows = wczytaj(browse, chosen);
    // The rows may be gone since the names were read, or the read may have failed; the working
    // tree then stays as it was.
    if (rows.empty())
        return QString();
    GGG::FILTR_DRZEWO_UNI.set(browse, std::move(rows));
    return chosen;
}

long TREE_DODAJ_GALAZ(long browse, long position)
{
    const filtr::ColumnSet *columns = kolumny(browse);
    auto tree = GGG::FILTR_DRZEWO_UNI.get(browse);
    // `position` is the chosen row counted from 1. Without registered columns or a row to hang the
    // branch on there is nothing to ask, and 0 says the tree is unchanged.
    if (!columns || tree.empty() || position < 1 || position > long(tree.size()))
        return 0;

    rt::WindowDecl d = rt::dialogDecl(QStringLiteral("Dodaj gałąź filtra"), 240, 110);
    d.controls.push_back(ctl(QStringLiteral("?PROMPT_KOLUMNA"), rt::Ctl::Prompt, QStringLiteral("Kolumna")));
    d.controls.push_back(ctl(QStringLiteral("?KOLUMNA"), rt::Ctl::DropList));
    // The list keeps the order of columns(), as the condition list does that of operators(),
    // because the handler below finds the choice by its number alone.
    for (const auto &c : columns->columns())
        d.controls.back().from << c.caption;
    d.controls.push_back(ctl(QStringLiteral("?PROMPT_WARUNEK"), rt::Ctl::Prompt, QStringLiteral("Warunek")));
    d.controls.push_back(ctl(QStringLiteral("?WARUNEK"), rt::Ctl::DropList));
    for (const auto &[op, caption] : filtr::operators())
        d.controls.back().from << caption;
    d.controls.push_back(ctl(QStringLiteral("?PROMPT_WARTOSC"), rt::Ctl::Prompt, QStringLiteral("Wartość")));
    d.controls.push_back(ctl(QStringLiteral("?WARTOSC"), rt::Ctl::Entry));
    d.controls.back().picture = QStringLiteral("@s50");
    d.controls.push_back(ctl(QStringLiteral("?PROMPT_NAZWA"), rt::Ctl::Prompt, QStringLiteral("Opis gałęzi")));
    d.controls.push_back(ctl(QStringLiteral("?NAZWA"), rt::Ctl::Entry));
    d.controls.back().picture = QStringLiteral("@s100");
    d.controls.push_back(ctl(QStringLiteral("?OK"), rt::Ctl::Button, QStringLiteral("&Zapisz"), rt::Key::F10));
    d.controls.push_back(ctl(QStringLiteral("?ANULUJ"), rt::Ctl::Button, QStringLiteral("&Anuluj"), rt::Key::Esc));
    Dialog w(rt::frameOptions("TREE_DODAJ_GALAZ", "?ANULUJ"), d);
    w.setup = [](Dialog &dl) {
        dl.window->setSelected(dl.ctl(QStringLiteral("?WARUNEK")), 1);
        dl.window->setFocus(dl.ctl(QStringLiteral("?KOLUMNA")));
    };
    coredata::FiltrDrzewoRow branch;
    w.accepted = [&](Dialog &dl, const QString &id) {
        if (id != QLatin1String("?OK"))
            return false;
        const int col = dl.chosen("?KOLUMNA");
        const int op = dl.chosen("?WARUNEK");
        if (col < 1 || col > int(columns->columns().size())) {
            MSG_INF(QStringLiteral("Proszę wybrać kolumnę."));
            dl.window->setFocus(dl.ctl(QStringLiteral("?KOLUMNA")));
            return false;
        }
        if (op < 1 || op > int(filtr::operators().size())) {
            MSG_INF(QStringLiteral("Proszę wybrać warunek."));
            dl.window->setFocus(dl.ctl(QStringLiteral("?WARUNEK")));
            return false;
        }
        const filtr::Column &c = columns->columns()[col - 1];
        const auto &[o, opCaption] = filtr::operators()[op - 1];
        // The converted value is what is checked and stored, while the default description below
        // keeps the text as the user typed it.
        const QString value = wartoscFiltra(c, o, dl.value("?WARTOSC"));
        if (!columns->accepts(c, o, value)) {
            MSG_INF(c.kind == filtr::Kind::Number     ? QStringLiteral("Wartość kolumny \"%1\" musi być liczbą.").arg(c.caption)
                    : c.kind == filtr::Kind::DateTime ? QStringLiteral("Wartość kolumny \"%1\" musi być datą (dd-mm-rrrr gg:mm:ss).").arg(c.caption)
                    : c.kind == filtr::Kind::Day      ? QStringLiteral("Wartość kolumny \"%1\" musi być datą (dd-mm-rrrr).").arg(c.caption)
                                                      : QStringLiteral("Ten warunek nie dotyczy kolumny \"%1\".").arg(c.caption));
            dl.window->setFocus(dl.ctl(QStringLiteral("?WARTOSC")));
            return false;
        }
        QString display = dl.value("?NAZWA");
        if (display.isEmpty())
            display = QStringLiteral("%1 %2 %3").arg(c.caption, opCaption, dl.value("?WARTOSC"));
        // Level and LP are set later, once the branch's place in the tree is known.
        branch = {display.left(100), 1, 0, 0, c.name, value.left(50), filtr::code(o)};
        return true;
    };
    w.Run();
    if (!w.completed)
        return 0;

    // the branch goes under the chosen row, after that row's last sub-branch
    const long depth = std::labs(tree[position - 1].POZIOM);
    // `position` counts from 1, so as an index it is already the row after the chosen one. With
    // levels 0, 1, 2, 1 and position 2 the walk starts at index 2, passes the level 2 row and
    // stops at index 3, where the new level 2 branch goes in. The sign of a level is ignored.
    size_t at = size_t(position);
    while (at < tree.size() && std::labs(tree[at].POZIOM) > depth)
        ++at;
    long lp = 0;
    for (const auto &r : tree)
        lp = std::max(lp, r.LP);
    branch.POZIOM = depth + 1;
    branch.LP = lp + 1;
    tree.insert(tree.begin() + long(at), branch);
    GGG::FILTR_DRZEWO_UNI.set(browse, std::move(tree));
    return 1;
}

QString TREE_DODAJ_KONFIG(long browse, const QString &currentName)
{
    const auto tree = GGG::FILTR_DRZEWO_UNI.get(browse);
    if (tree.empty())
        return QString();
    rt::WindowDecl d = rt::dialogDecl(QStringLiteral("Zapisz konfigurację filtra"), 220, 60);
    d.controls.push_back(ctl(QStringLiteral("?PROMPT_NAZWA"), rt::Ctl::Prompt, QStringLiteral("Nazwa konfiguracji")));
    d.controls.push_back(ctl(QStringLiteral("?NAZWA"), rt::Ctl::Entry));
    d.controls.back().picture = QStringLiteral("@s50");
    d.controls.push_back(ctl(QStringLiteral("?OK"), rt::Ctl::Button, QStringLiteral("&Zapisz"), rt::Key::F10));
    d.controls.push_back(ctl(QStringLiteral("?ANULUJ"), rt::Ctl::Button, QStringLiteral("&Anuluj"), rt::Key::Esc));
    Dialog w(rt::frameOptions("TREE_DODAJ_KONFIG", "?ANULUJ"), d);
    w.setup = [&currentName](Dialog &dl) {
        dl.window->setValue(dl.ctl(QStringLiteral("?NAZWA")), currentName);
        dl.window->setFocus(dl.ctl(QStringLiteral("?NAZWA")));
    };
    QString saved;
    w.accepted = [&](Dialog &dl, const QString &id) {
        if (id != QLatin1String("?OK"))
            return false;
        const QString name = dl.value("?NAZWA").left(50);
        if (name.isEmpty()) {
            MSG_INF(QStringLiteral("Proszę podać nazwę konfiguracji."));
            return false;
        }
        // Saving under the current name replaces it without a question. Another name that exists
        // asks first, and an answer other than the first button, "Tak", writes nothing.
        if (name != currentName && nazwy(browse).contains(name)
            && rt::Message(QStringLiteral("Konfiguracja \"%1\" już istnieje. Czy chcesz ją zastąpić?").arg(name),
                           QStringLiteral("KV-Zordi: Pytanie"), rt::Icon::Question, QStringLiteral("&Tak|&Nie"), 2)
                   != 1)
            return false;
        // `zapisz` has already shown the failure; `saved` stays empty, so cancelling after it
        // answers "".
        if (!zapisz(browse, name, tree))
            return false;
        saved = name;
        return true;
    };
    w.Run();
    return saved;
}
