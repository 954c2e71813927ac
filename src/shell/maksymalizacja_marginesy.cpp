// The two margins the program leaves around a maximized window, kept per user
// (the same in every company) and used at once.

#include "frame_windows.h"
#include "tool_window_decl.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "runtime/events.h"
#include "runtime/maximizing.h"
#include "runtime/stdwindow.h"

namespace shell {
namespace {

using rt::control;

rt::WindowDecl marginesyDecl()
{
    rt::WindowDecl d = toolwindow::begin(QStringLiteral("Maksymalizacja okien"), 248, 118, "?ACTIONMESSAGE",
                                         QStringLiteral("Marginesy dla okien zmaksymalizowanych"));
    auto &c = d.controls;
    c.push_back(control("?PANEL1", rt::Ctl::Panel));
    c.push_back(control("?STRING4", rt::Ctl::String, QStringLiteral("Ustawienie dla szerokości"), "?PANEL1"));
    c.push_back(control("?MARGINES_SZEROKOSC", rt::Ctl::Spin, {}, "?PANEL1"));
    c.back().picture = QStringLiteral("@n-4");
    c.push_back(control("?STRING4:2", rt::Ctl::String, QStringLiteral("Ustawienie dla wysokości"), "?PANEL1"));
    c.push_back(control("?MARGINES_WYSOKOSC", rt::Ctl::Spin, {}, "?PANEL1"));
    c.back().picture = QStringLiteral("@n-4");
    toolwindow::end(d, QStringLiteral("Zapisz"));
    return d;
}

/** Stores one margin for the user in every company; a user without a row
 *  gets one in the working company, so that the margin outlives the program. */
void zapiszMargines(long option, long value)
{
    const QString text = QString::number(value);
    EXECVAX(QStringLiteral("update OPCJE_UZYTKOWNIKA set nazwa_wartosci = ? where id_opcje = ? and id_uzyt = ?"),
            {text, qlonglong(option), DANE_ID_UZYT.get()});
    if (ERRORCODE() != 0) {
        MSG_OST(FILEERROR());
        return;
    }
    const QString rows = FUNCVAY(QStringLiteral("select count(*) from OPCJE_UZYTKOWNIKA where id_opcje = ? and id_uzyt = ?"),
                                 {qlonglong(option), DANE_ID_UZYT.get()});
    if (rows.trimmed() != QLatin1String("0"))
        return;
    EXECVAX(QStringLiteral("insert into OPCJE_UZYTKOWNIKA (id_firmy, id_opcje, id_uzyt, nazwa_wartosci) values (?, ?, ?, ?)"),
            {qlonglong(DANE_ID_FIRMY.get()), qlonglong(option), DANE_ID_UZYT.get(), text});
    if (ERRORCODE() != 0)
        MSG_OST(FILEERROR());
}

class ThisWindow : public rt::StandardWindow {
public:
    ThisWindow() : rt::StandardWindow(toolwindow::options(QStringLiteral("Maksymalizacja_marginesy")), marginesyDecl()) {}

    rt::Level Setup() override
    {
        STRSTYLNAGLOWEK(ctl(QStringLiteral("?ACTIONMESSAGE")), 12);
        // the margins in use, before the user can see the window
        window->setValue(ctl(QStringLiteral("?MARGINES_SZEROKOSC")), qlonglong(GGG::MAKSYMALIZACJA_MARG_SZER.get()));
        window->setValue(ctl(QStringLiteral("?MARGINES_WYSOKOSC")), qlonglong(GGG::MAKSYMALIZACJA_MARG_WYS.get()));
        return rt::Level::Benign;
    }

    rt::Level TakeAccepted() override
    {
        if (field() == ctl(QStringLiteral("?B_WYBIERZ"))) {
            const long width = window->value(ctl(QStringLiteral("?MARGINES_SZEROKOSC"))).toLongLong();
            const long height = window->value(ctl(QStringLiteral("?MARGINES_WYSOKOSC"))).toLongLong();
            zapiszMargines(63, width);
            zapiszMargines(64, height);
            // in use from now on, whatever the statements answered
            GGG::MAKSYMALIZACJA_MARG_SZER = width;
            GGG::MAKSYMALIZACJA_MARG_WYS = height;
            shareMaximizeMargins();
            Close();
            return rt::Level::Benign;
        }
        return rt::StandardWindow::TakeAccepted();
    }
};

} // namespace

void shareMaximizeMargins()
{
    rt::MaximizeMargins m;
    m.own = GGG::MAKSYMALIZACJA_ZORDI.get() == 1;
    m.width = int(GGG::MAKSYMALIZACJA_MARG_SZER.get());
    m.height = int(GGG::MAKSYMALIZACJA_MARG_WYS.get());
    rt::setMaximizeMargins(m);
}

void Maksymalizacja_marginesy()
{
    ThisWindow w;
    rt::GlobalResponse = w.Run();
}

} // namespace shell
