/*
 * Lists the rights of GLO_UPRAWNIENIA, marks those the user holds in GLO_UPRAWNIENIA_UZYTKOWNIK
 * and writes the changed marks back. Setup fills m_wiersze through Wczytaj; from then on the rows
 * are edited in memory and pokaz redraws the list from them. Enter on a row opens a drop list for
 * it, and a value accepted there goes through TakeAccepted into the row. Whether there is anything
 * to save is held only in the enabled state of ?B_ZAPISZ, which TakeAccepted turns on, Zapisz
 * turns off and the closing question reads.
 */
#include "admin.h"

#include <libs/commonfuncs/commonfuncs.h>

#include <db/statement.h>
#include <db/transaction.h>

#include "runtime/cursor.h"
#include "runtime/events.h"
#include "runtime/message.h"
#include "runtime/stdwindow.h"
#include "runtime/toolkit.h"

// "Uprawnienia globalne użytkownika": the rights of one user that belong to
// no company or group, each "Tak" or "Nie", chosen in place in the list. The
// user's set is stored whole or not at all.

namespace admin {
namespace {

const QString kTak = QStringLiteral("Tak");
const QString kNie = QStringLiteral("Nie");

/** One row of the list (`KU:`). */
struct KuRow {
    QString NAZWA;        // 100
    QString WARTOSC;      // "Tak" or "Nie"
    long ID = 0;
};

rt::WindowDecl declaration()
{
    rt::WindowDecl d = rt::dialogDecl(QStringLiteral("Uprawnienia globalne użytkownika"), 260, 180);
    d.icon = QStringLiteral("user_uprawnienia.ico");
    d.resizable = true;
    auto &k = d.controls;
    k.push_back(rt::control("?ACTION_MESSAGE", rt::Ctl::String));
    k.push_back(rt::control("?LIST1", rt::Ctl::List));
    k.back().columns = QStringList{QStringLiteral("Nazwa uprawnienia"), QStringLiteral("Użyta wartość")};
    k.push_back(rt::control("?WARTOSC_LOGICZNA", rt::Ctl::DropList));
    // The order counts: otworzEdytor selects 1 for "Tak" and 2 for "Nie".
    k.back().from = QStringList{kTak, kNie};
    k.back().hidden = true;
    k.back().belongsTo = QStringLiteral("?LIST1");
    k.back().editsColumn = 2;
    k.push_back(rt::control("?STRING_F10", rt::Ctl::String, QStringLiteral("F10")));
    k.push_back(rt::control("?B_ZAPISZ", rt::Ctl::Button, QStringLiteral("Zastosuj")));
    k.back().key = rt::Key::F10;
    // Disabled means nothing to save yet, see zmiany().
    k.back().disabled = true;
    k.push_back(rt::control("?STRING_ESC", rt::Ctl::String, QStringLiteral("Esc")));
    k.push_back(rt::control("?B_ANULUJ", rt::Ctl::Button, QStringLiteral("Zamknij")));
    k.back().key = rt::Key::Esc;
    return d;
}

rt::FrameOptions frameOptions()
{
    rt::FrameOptions o = rt::frameOptions(QStringLiteral("Uprawnienia_globalne"), {}, rt::Frame::Resizable);
    o.navigatorExcluded = {QStringLiteral("?LIST1")};
    return o;
}

class ThisWindow : public rt::StandardWindow {
public:
    ThisWindow(long uzytkownik, const QString &opis)
        : rt::StandardWindow(frameOptions(), declaration()), m_uzytkownik(uzytkownik), m_opis(opis)
    {
    }

    rt::Level Setup() override;
    rt::Level TakeAccepted() override;
    rt::Level TakeEvent() override;
    rt::Level TakeSelected() override;
    rt::Level TakeWindowEvent() override;

    std::uint8_t wynik = 0;

private:
    int c(const char *id) const { return ctl(QLatin1String(id)); }
    void Wczytaj();
    void pokaz();
    void otworzEdytor();
    void zamknijEdytor();
    bool Zapisz();
    bool zmiany() const { return !window->disabled(c("?B_ZAPISZ")); }

    long m_uzytkownik;
    QString m_opis;
    std::vector<KuRow> m_wiersze;
    // 0 while the editor is closed; TakeAccepted and TakeSelected both test it.
    int m_edytowany = 0;   // the row whose value the editor shows, 1-based
};

rt::Level ThisWindow::Setup()
{
    // The label takes 12 of the 50 characters, so at most 38 of m_opis are shown.
    window->setText(c("?ACTION_MESSAGE"), (QStringLiteral("Użytkownik: ") + m_opis).left(50));
    window->setFontStyle(c("?ACTION_MESSAGE"), 700);
    window->alert(c("?LIST1"), 1, rt::Key::Enter);
    Wczytaj();
    window->setFocus(c("?LIST1"));
    return rt::Level::Benign;
}

void ThisWindow::Wczytaj()
{
    rt::WaitCursor czekaj;
    m_wiersze.clear();
    db::Result r = db::execute(QStringLiteral("select nazwa, id_glo_uprawnienia from GLO_UPRAWNIENIA order by nazwa collate PL"));
    if (!r.ok)
        MSG_OST(r.error);
    // A row starts as "Nie"; the second query lifts to "Tak" the ones whose ID the user has. An ID
    // of his that matches no row here is passed over.
    for (const auto &row : r.rows)
        m_wiersze.push_back({row.value(0).toString().trimmed().left(100), kNie, long(row.value(1).toLongLong())});
    r = db::execute(QStringLiteral("select id_glo_uprawnienia from GLO_UPRAWNIENIA_UZYTKOWNIK where id_uzytkownika = ?"),
                    {qlonglong(m_uzytkownik)});
    if (!r.ok)
        MSG_OST(r.error);
    for (const auto &row : r.rows)
        for (KuRow &w : m_wiersze)
            if (w.ID == row.value(0).toLongLong())
                w.WARTOSC = kTak;
    pokaz();
    // An empty list selects 0, which otworzEdytor refuses.
    window->setSelected(c("?LIST1"), m_wiersze.empty() ? 0 : 1);
}

void ThisWindow::pokaz()
{
    std::vector<rt::Row> rows;
    for (const KuRow &w : m_wiersze)
        rows.push_back(rt::row({w.NAZWA, w.WARTOSC}));
    // Read before the rows are replaced and put back after, so a redraw leaves the user on the
    // same row.
    const int selected = window->selected(c("?LIST1"));
    window->setRows(c("?LIST1"), std::move(rows));
    window->setSelected(c("?LIST1"), selected);
}

void ThisWindow::otworzEdytor()
{
    const int row = window->selected(c("?LIST1"));
    // Selections count from 1, the vector from 0: with three rows 1 to 3 pass and become indexes 0
    // to 2, while 0 and 4 open nothing.
    if (row < 1 || row > int(m_wiersze.size()))
        return;
    m_edytowany = row;
    const int edytor = c("?WARTOSC_LOGICZNA");
    window->setValue(edytor, m_wiersze[size_t(row - 1)].WARTOSC);
    window->setSelected(edytor, m_wiersze[size_t(row - 1)].WARTOSC == kTak ? 1 : 2);
    window->setHidden(edytor, false);
    window->setFocus(edytor);
}

void ThisWindow::zamknijEdytor()
{
    m_edytowany = 0;
    window->setHidden(c("?WARTOSC_LOGICZNA"), true);
}

// False when the database refused; nothing of the set was then stored.
bool ThisWindow::Zapisz()
{
    rt::WaitCursor czekaj;
    std::vector<db::Params> nowe;
    // Only the "Tak" rows are stored; a "Nie" is the absence of a row. With rights 3, 5 and 8 and
    // "Tak" on 3 and 8, the old rows are deleted and two are inserted, for 3 and 8.
    for (const KuRow &w : m_wiersze)
        if (w.WARTOSC.toUpper() == QLatin1String("TAK"))
            nowe.push_back({qlonglong(w.ID), qlonglong(m_uzytkownik)});
    const db::Result r = db::inTransaction([&] {
        db::Result r = db::execute(QStringLiteral("delete from GLO_UPRAWNIENIA_UZYTKOWNIK where id_uzytkownika = ?"),
                                   {qlonglong(m_uzytkownik)});
        // With every right at "Nie" the delete alone is the whole save. A failed delete skips the
        // insert and its error is what the transaction returns.
        if (r.ok && !nowe.empty())
            r = db::executeMany(QStringLiteral("insert into GLO_UPRAWNIENIA_UZYTKOWNIK (id_glo_uprawnienia, id_uzytkownika) values (?, ?)"),
                                nowe);
        return r;
    });
    if (!r.ok) {
        // The button stays enabled on this path, so the changes still count as unsaved and can be
        // tried again.
        MSG_OST(bladZapisu(r.error));
        return false;
    }
    window->setDisabled(c("?B_ZAPISZ"), true);
    wynik = 1;
    return true;
}

rt::Level ThisWindow::TakeEvent()
{
    if (event() == rt::Event::AlertKey && field() == c("?LIST1") && keyCode() == rt::Key::Enter) {
        otworzEdytor();
        return rt::Level::Benign;
    }
    return rt::StandardWindow::TakeEvent();
}

rt::Level ThisWindow::TakeSelected()
{
    // Moving to another control closes the editor without taking its value; only TakeAccepted
    // writes to the row.
    if (m_edytowany && field() != c("?WARTOSC_LOGICZNA"))
        zamknijEdytor();
    return rt::StandardWindow::TakeSelected();
}

rt::Level ThisWindow::TakeAccepted()
{
    const int f = field();
    if (f == c("?LIST1")) {
        otworzEdytor();
    } else if (f == c("?WARTOSC_LOGICZNA") && m_edytowany) {
        // Any text other than "Tak" is taken as "Nie", so a row never holds a third value.
        const QString wartosc = window->valueText(f) == kTak ? kTak : kNie;
        KuRow &w = m_wiersze[size_t(m_edytowany - 1)];
        // Accepting the value already there leaves ?B_ZAPISZ as it was. Going from "Nie" to "Tak"
        // and back still counts as a change, as nothing compares with the stored set.
        if (w.WARTOSC != wartosc) {
            w.WARTOSC = wartosc;
            window->setDisabled(c("?B_ZAPISZ"), false);
        }
        // Copied first, because zamknijEdytor sets m_edytowany to 0.
        const int row = m_edytowany;
        zamknijEdytor();
        pokaz();
        window->setSelected(c("?LIST1"), row);
        window->setFocus(c("?LIST1"));
    } else if (f == c("?B_ZAPISZ")) {
        if (zmiany())
            Zapisz();
    } else if (f == c("?B_ANULUJ")) {
        wynik = 0;
        Close();
    }
    return rt::StandardWindow::TakeAccepted();
}

rt::Level ThisWindow::TakeWindowEvent()
{
    // The conditions run in order: the question comes only with unsaved changes, and Zapisz only
    // after answer 1, "Tak". If that save fails, the event stops here and the base class does not
    // get to close; after "Nie" it goes on and the changes are dropped.
    if (event() == rt::Event::CloseWindow && window && zmiany()
        && rt::Message(QStringLiteral("Czy chcesz zapisać zmiany?"), QStringLiteral("KV-Zordi: Pytanie"), rt::Icon::Question,
                       QStringLiteral("&Tak|&Nie"), 1)
               == 1
        && !Zapisz())
        return rt::Level::Notify;
    return rt::StandardWindow::TakeWindowEvent();
}

} // namespace

std::uint8_t Uprawnienia_globalne(long uzytkownik, const QString &opis)
{
    ThisWindow w(uzytkownik, opis);
    w.Run();
    return w.wynik;
}

} // namespace admin
