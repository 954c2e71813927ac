// Stand-ins for the windows of other subsystems that the start-up road starts,
// until their real windows are built. Each keeps the contract the frame relies
// on: it posts the user event 1024 to a waiting caller on every way it closes
// and sets the globals the frame reads afterwards. They are registered before
// the real windows, so a real window registered under the same name wins.

#include "main.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include <db/connection.h>
#include <db/statement.h>

#include "runtime/events.h"
#include "runtime/register.h"
#include "runtime/toolkit.h"

#include <functional>

namespace shell {
namespace {

class Placeholder : public rt::StandardWindow {
public:
    Placeholder(rt::FrameOptions options, rt::WindowDecl decl) : rt::StandardWindow(std::move(options), std::move(decl)) {}

    std::function<void(Placeholder &)> setup;
    /** A control was accepted; true closes the window as completed. */
    std::function<bool(Placeholder &, int control)> accepted;
    std::function<void(Placeholder &)> selected;
    std::function<void()> closing;
    bool comesForwardOn1025 = false;

    rt::Level Setup() override
    {
        if (setup)
            setup(*this);
        return rt::Level::Benign;
    }
    rt::Level TakeAccepted() override
    {
        if (accepted && accepted(*this, field())) {
            Response = rt::Response::Completed;
            Close();
            return rt::Level::Benign;
        }
        return rt::StandardWindow::TakeAccepted();
    }
    rt::Level TakeNewSelection() override
    {
        if (selected)
            selected(*this);
        return rt::StandardWindow::TakeNewSelection();
    }
    rt::Level TakeWindowEvent() override
    {
        const rt::Level level = rt::StandardWindow::TakeWindowEvent();
        if (comesForwardOn1025 && event() == rt::Event::User + 1 && window)
            window->setActive(true);
        return level;
    }
    rt::Level Kill() override
    {
        const rt::Level level = rt::StandardWindow::Kill();
        if (closing)
            closing();
        return level;
    }
    QString value(const QString &id) const { return window->valueText(ctl(id)); }
};

using rt::control;

// What the user reads in a stand-in: the window's own title and one sentence
// on how far the function goes, never the procedure behind it.
const QString kUproszczona = QStringLiteral("W tej wersji programu ta funkcja jest dostępna w uproszczonej postaci.");
const QString kNiedostepna = QStringLiteral("Ta funkcja nie jest jeszcze dostępna w tej wersji programu.");

rt::WindowDecl declaration(const QString &title, const QString &what, std::vector<rt::ControlDecl> controls, bool modal = false)
{
    rt::WindowDecl d = modal ? rt::dialogDecl(title, 300, 120) : rt::windowDecl(title, 300, 120);
    d.controls.push_back(control(QStringLiteral("?INFO"), rt::Ctl::String, what));
    for (auto &c : controls)
        d.controls.push_back(std::move(c));
    return d;
}

rt::FrameOptions options(const QString &procedure, int flags)
{
    return rt::frameOptions(procedure, QStringLiteral("?Cancel"), flags);
}

constexpr int kToolWindow = rt::Frame::Guarded | rt::Frame::Registered;

// A fiscal year of the calendar year after the company's last one (this
// year for a company without any).
bool insertYear(long company)
{
    const db::Result last = db::execute(QStringLiteral("select max(koniec_roku) from LATA_OBROTOWE where id_firmy = ?"),
                                        {qlonglong(company)});
    const long lastEnd = last.ok && !last.rows.empty() ? long(last.rows.front().value(0).toLongLong()) : 0;
    const int year = lastEnd > 0 ? coredata::fromDayNumber(lastEnd).year() + 1 : QDate::currentDate().year();
    const db::Result r = db::execute(
        QStringLiteral("insert into LATA_OBROTOWE (id_firmy, rok_obrotowy, poczatek_roku, koniec_roku) values (?, ?, ?, ?)"),
        {qlonglong(company), QString::number(year), qlonglong(coredata::toDayNumber(QDate(year, 1, 1))),
         qlonglong(coredata::toDayNumber(QDate(year, 12, 31)))});
    if (!r.ok)
        MSG_OST(r.error);
    return r.ok;
}

struct Year {
    long id = 0;
    QString name;
    long first = 0, last = 0;
};

std::vector<Year> yearsOf(long company)
{
    std::vector<Year> years;
    const db::Result r = db::execute(
        QStringLiteral("select id_lata_obrot, rok_obrotowy, poczatek_roku, koniec_roku from LATA_OBROTOWE "
                       "where id_firmy = ? order by poczatek_roku"),
        {qlonglong(company)});
    for (const auto &row : r.rows)
        years.push_back({long(row.value(0).toLongLong()), row.value(1).toString(), long(row.value(2).toLongLong()),
                         long(row.value(3).toLongLong())});
    return years;
}

// --- Lata_Obrotowe(mode, caller) ---------------------------------------------------

void Lata_Obrotowe(const QString &mode, const QString &caller, const QString &)
{
    Placeholder w(options(QStringLiteral("Lata_Obrotowe"), kToolWindow),
                  declaration(QStringLiteral("Lata obrotowe"), kUproszczona,
                              {control(QStringLiteral("?LIST"), rt::Ctl::List),
                               control(QStringLiteral("?Dodaj"), rt::Ctl::Button, QStringLiteral("&Dodaj")),
                               control(QStringLiteral("?Cancel"), rt::Ctl::Button, QStringLiteral("&Zamknij"))}));
    w.comesForwardOn1025 = true;
    auto fill = [](Placeholder &p) {
        std::vector<rt::Row> rows;
        for (const Year &y : yearsOf(DANE_ID_FIRMY.get()))
            rows.push_back(rt::row({y.name}));
        p.window->setRows(p.ctl(QStringLiteral("?LIST")), rows);
    };
    w.setup = fill;
    w.accepted = [fill](Placeholder &p, int c) {
        if (c == p.ctl(QStringLiteral("?Dodaj")) && insertYear(DANE_ID_FIRMY.get()))
            fill(p);
        return false;
    };
    w.closing = [mode, caller] {
        if (mode == QLatin1String("1"))
            notifyCaller(caller);
    };
    w.Run();
}

// --- ParamSys(mode, caller), ParamNoSys(mode, caller) -------------------------------

void ParamSys(const QString &mode, const QString &caller, const QString &)
{
    Placeholder w(options(QStringLiteral("ParamSys"), kToolWindow),
                  declaration(QStringLiteral("Parametry pracy firmy"), kNiedostepna,
                              {control(QStringLiteral("?Cancel"), rt::Ctl::Button, QStringLiteral("&Zamknij"))}));
    w.comesForwardOn1025 = true;
    w.Run();
}

void ParamNoSys(const QString &mode, const QString &caller, const QString &)
{
    Placeholder w(options(QStringLiteral("ParamNoSys"), kToolWindow),
                  declaration(QStringLiteral("Ustawienia własne użytkownika"), kNiedostepna,
                              {control(QStringLiteral("?Cancel"), rt::Ctl::Button, QStringLiteral("&Zamknij"))}));
    // also when a second request is turned away: the caller waits for it
    w.closing = [mode, caller] {
        if (mode == QLatin1String("0"))
            notifyCaller(caller);
    };
    w.Run();
}

// --- Update_Rozrachunki() -> BYTE in GlobalResponse ------------------------------------

void Update_Rozrachunki(const QString &, const QString &, const QString &)
{
    const db::Result years = db::execute(QStringLiteral("select count(*) from LATA_OBROTOWE where id_firmy <> 0"));
    if (years.ok && !years.rows.empty() && years.rows.front().value(0).toLongLong() == 0) {
        rt::GlobalResponse = 1;   // nothing to convert
        return;
    }
    Placeholder w(options(QStringLiteral("Update_Rozrachunki"), 0),
                  declaration(QStringLiteral("Aktualizacja rozrachunków do wersji 6.04.0"), kUproszczona,
                              {control(QStringLiteral("?OK"), rt::Ctl::Button, QStringLiteral("&Zakończ")),
                               control(QStringLiteral("?Cancel"), rt::Ctl::Button, QStringLiteral("&Anuluj"))},
                              true));
    bool finished = false;
    w.accepted = [&finished](Placeholder &p, int c) {
        finished = c == p.ctl(QStringLiteral("?OK"));
        return finished;
    };
    w.Run();
    rt::GlobalResponse = finished ? 1 : 0;
}

} // namespace

void registerPlaceholders()
{
    rt::procedures::add(QStringLiteral("Lata_Obrotowe"), Lata_Obrotowe);
    rt::procedures::add(QStringLiteral("ParamSys"), ParamSys);
    rt::procedures::add(QStringLiteral("ParamNoSys"), ParamNoSys);
    rt::procedures::add(QStringLiteral("Update_Rozrachunki"), Update_Rozrachunki);
}

} // namespace shell
