// Stand-ins for the windows of other subsystems that the start-up road starts,
// until their real windows are built. Each keeps the contract the frame relies
// on: it posts the user event 1024 to a waiting caller on every way it closes
// and sets the globals the frame reads afterwards. A real window registered
// under the same name always wins: these are added only where none exists.

#include "main.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include <db/connection.h>
#include <db/statement.h>
#include <db/transaction.h>

#include "runtime/events.h"
#include "runtime/ini.h"
#include "runtime/register.h"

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

rt::ControlDecl control(const QString &id, rt::Ctl type, const QString &text = {})
{
    rt::ControlDecl c;
    c.id = id;
    c.type = type;
    c.text = text;
    return c;
}

rt::WindowDecl declaration(const QString &title, const QString &what, std::vector<rt::ControlDecl> controls, bool modal = false)
{
    rt::WindowDecl d;
    d.title = title;
    d.width = 300;
    d.height = 120;
    d.modal = modal;
    d.controls.push_back(control(QStringLiteral("?INFO"), rt::Ctl::String, what));
    for (auto &c : controls)
        d.controls.push_back(std::move(c));
    return d;
}

rt::FrameOptions options(const QString &procedure, bool guarded, bool registered, const QString &closeButton = QStringLiteral("?Cancel"))
{
    rt::FrameOptions o;
    o.procedure = procedure;
    o.guarded = guarded;
    o.registered = registered;
    o.closeButton = closeButton;
    return o;
}

long nextId(const QString &table, const QString &column)
{
    const db::Result r = db::execute(QStringLiteral("select max(%1) from %2").arg(column, table));
    return r.ok && !r.rows.empty() ? long(r.rows.front().value(0).toLongLong()) + 1 : 1;
}

// A fiscal year of the calendar year after the company's last one (this
// year for a company without any).
bool insertYear(long company)
{
    const db::Result last = db::execute(QStringLiteral("select max(koniec_roku) from LATA_OBROTOWE where id_firmy = ?"),
                                        {qlonglong(company)});
    const long lastEnd = last.ok && !last.rows.empty() ? long(last.rows.front().value(0).toLongLong()) : 0;
    const int year = lastEnd > 0 ? coredata::fromDayNumber(lastEnd).year() + 1 : QDate::currentDate().year();
    const db::Result r = db::execute(
        QStringLiteral("insert into LATA_OBROTOWE (id_lata_obrot, id_firmy, rok_obrotowy, poczatek_roku, koniec_roku) values (?, ?, ?, ?, ?)"),
        {qlonglong(nextId(QStringLiteral("LATA_OBROTOWE"), QStringLiteral("id_lata_obrot"))), qlonglong(company),
         QString::number(year), qlonglong(coredata::toDayNumber(QDate(year, 1, 1))),
         qlonglong(coredata::toDayNumber(QDate(year, 12, 31)))});
    if (!r.ok)
        MSG_OST(r.error);
    return r.ok;
}

// --- Kreate_Firm(caller) ---------------------------------------------------------

void Kreate_Firm(const QString &caller, const QString &, const QString &)
{
    Placeholder w(options(QStringLiteral("Kreate_Firm"), false, false),
                  declaration(QStringLiteral("Kreator nowej firmy"), QStringLiteral("Kreate_Firm(%1)").arg(caller),
                              {control(QStringLiteral("?NAZWA"), rt::Ctl::Entry, QStringLiteral("Nazwa firmy:")),
                               control(QStringLiteral("?OK"), rt::Ctl::Button, QStringLiteral("&Utwórz")),
                               control(QStringLiteral("?Cancel"), rt::Ctl::Button, QStringLiteral("&Anuluj"))}));
    w.accepted = [](Placeholder &p, int c) {
        if (c != p.ctl(QStringLiteral("?OK")))
            return false;
        const QString name = p.value(QStringLiteral("?NAZWA")).trimmed().left(50);
        if (name.isEmpty()) {
            MSG_INF(QStringLiteral("Podaj nazwę firmy."));
            return false;
        }
        const long id = nextId(QStringLiteral("FIRMA"), QStringLiteral("id_firmy"));
        db::Transaction tx;
        const db::Result r = db::execute(
            QStringLiteral("insert into FIRMA (id_firmy, nazwa, nazwa_pelna, zordi, aktywna) values (?, ?, ?, 1, 1)"),
            {qlonglong(id), name, name});
        if (!r.ok) {
            MSG_OST(r.error);
            return false;
        }
        if (!insertYear(id) || !tx.commit())
            return false;
        DANE_ID_FIRMY = id;
        Nowa_firma_parametry = 1;
        return true;
    };
    w.closing = [caller] { notifyCaller(caller); };
    w.Run();
}

// --- Ustawienie_daty("") -------------------------------------------------------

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

// The year that holds today, else the latest.
const Year *defaultYear(const std::vector<Year> &years)
{
    const long today = coredata::today();
    for (const Year &y : years)
        if (y.first <= today && today <= y.last)
            return &y;
    return years.empty() ? nullptr : &years.back();
}

// "BO" first, then the months and "BZ", as the year offers them.
std::vector<OkresRow> periodChoices(const Year &y)
{
    std::vector<OkresRow> rows{{QStringLiteral("BO"), y.first}};
    for (const OkresRow &r : periodsOf(y.first, y.last))
        rows.push_back(r);
    return rows;
}

long defaultPeriod(const Year &y)
{
    const QDate p = coredata::fromDayNumber(std::clamp(coredata::today(), y.first, y.last));
    return coredata::toDayNumber(QDate(p.year(), p.month(), 2));
}

void applySettings(const FirmaRow &company, const Year *year, long period)
{
    DANE_ID_FIRMY = company.ID_FIRMY;
    DANE_NAZWA_FIRMY = company.NAZWA_FIRMY;
    if (!year) {
        DANE_LATA_OBROTOWE = 0;
        DANE_LATA_OBROT_NAZWA = QString();
        DANE_POCZATEK_ROKU = 0;
        DANE_KONIEC_ROKU = 0;
        DANE_DATA_OKRESU = 0;
    } else {
        DANE_LATA_OBROTOWE = year->id;
        DANE_LATA_OBROT_NAZWA = year->name;
        DANE_POCZATEK_ROKU = year->first;
        DANE_KONIEC_ROKU = year->last;
        const long today = coredata::today();
        const long posting = std::clamp(today, year->first, year->last);
        DANE_DATA_OKRESU = period;
        DANE_DATA_BIEZACA = posting;
        DANE_DATA_KSIEGOWANIA = posting;
        DANE_AKTYWNA_WALUTA = QStringLiteral("PLN");
        DANE_SYMBOL_WALUTY = QStringLiteral("PLN");
    }
    Buduj_okresy();
    rt::ini::put(pathJoin(GGG::CUINSTANCE.get(), QStringLiteral("zodivar.ini")), QStringLiteral("uzytkownik"),
                 QStringLiteral("firma"), company.NAZWA_FIRMY);
}

void Ustawienie_daty(const QString &, const QString &, const QString &)
{
    Placeholder w(options(QStringLiteral("Ustawienie_daty"), false, false),
                  declaration(QStringLiteral("Ustawienia"), QStringLiteral("Ustawienie_daty(\"\")"),
                              {control(QStringLiteral("?FIRMA"), rt::Ctl::DropList, QStringLiteral("Firma:")),
                               control(QStringLiteral("?ROK"), rt::Ctl::String),
                               control(QStringLiteral("?OKRES"), rt::Ctl::DropList, QStringLiteral("Okres:")),
                               control(QStringLiteral("?OK"), rt::Ctl::Button, QStringLiteral("&OK")),
                               control(QStringLiteral("?Cancel"), rt::Ctl::Button, QStringLiteral("&Anuluj"))},
                              true));
    const std::vector<FirmaRow> companies = Lista_firm.get();
    auto chosen = [&companies](Placeholder &p) -> const FirmaRow * {
        const QString name = p.value(QStringLiteral("?FIRMA"));
        for (const FirmaRow &c : companies)
            if (c.NAZWA_FIRMY == name)
                return &c;
        return nullptr;
    };
    auto showYear = [&](Placeholder &p) {
        const FirmaRow *c = chosen(p);
        const auto years = c ? yearsOf(c->ID_FIRMY) : std::vector<Year>{};
        const Year *y = defaultYear(years);
        p.window->setValue(p.ctl(QStringLiteral("?ROK")), y ? QStringLiteral("Rok obrotowy: ") + y->name : QStringLiteral("Brak roku obrotowego"));
        QStringList names;
        QString current;
        if (y)
            for (const OkresRow &r : periodChoices(*y)) {
                names << r.NAZWA;
                if (r.DATA == defaultPeriod(*y))
                    current = r.NAZWA;
            }
        const int o = p.ctl(QStringLiteral("?OKRES"));
        p.window->setFrom(o, names);
        p.window->setValue(o, current);
    };
    w.setup = [&](Placeholder &p) {
        QStringList names;
        QString current;
        for (const FirmaRow &c : companies) {
            names << c.NAZWA_FIRMY;
            if (c.ID_FIRMY == DANE_ID_FIRMY.get())
                current = c.NAZWA_FIRMY;
        }
        const int f = p.ctl(QStringLiteral("?FIRMA"));
        p.window->setFrom(f, names);
        p.window->setValue(f, current.isEmpty() ? names.value(0) : current);
        showYear(p);
    };
    w.selected = [&](Placeholder &p) {
        if (p.field() == p.ctl(QStringLiteral("?FIRMA")))
            showYear(p);
    };
    w.accepted = [](Placeholder &p, int c) { return c == p.ctl(QStringLiteral("?OK")); };
    w.closing = [&] {
        // the working settings hold whatever the window showed when it closed
        if (const FirmaRow *c = chosen(w)) {
            const auto years = yearsOf(c->ID_FIRMY);
            const Year *y = defaultYear(years);
            long period = y ? defaultPeriod(*y) : 0;
            if (y)
                for (const OkresRow &r : periodChoices(*y))
                    if (r.NAZWA == w.value(QStringLiteral("?OKRES")))
                        period = r.DATA;
            applySettings(*c, y, period);
        }
    };
    w.Run();
}

// --- Lata_Obrotowe(mode, caller) ---------------------------------------------------

void Lata_Obrotowe(const QString &mode, const QString &caller, const QString &)
{
    Placeholder w(options(QStringLiteral("Lata_Obrotowe"), true, true),
                  declaration(QStringLiteral("Lata obrotowe"), QStringLiteral("Lata_Obrotowe(%1, %2)").arg(mode, caller),
                              {control(QStringLiteral("?LIST"), rt::Ctl::List),
                               control(QStringLiteral("?Dodaj"), rt::Ctl::Button, QStringLiteral("&Dodaj")),
                               control(QStringLiteral("?Cancel"), rt::Ctl::Button, QStringLiteral("&Zamknij"))}));
    w.comesForwardOn1025 = true;
    auto fill = [](Placeholder &p) {
        std::vector<rt::Row> rows;
        for (const Year &y : yearsOf(DANE_ID_FIRMY.get()))
            rows.push_back({{y.name}});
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
    Placeholder w(options(QStringLiteral("ParamSys"), true, true),
                  declaration(QStringLiteral("Parametry pracy firmy"), QStringLiteral("ParamSys(%1, %2)").arg(mode, caller),
                              {control(QStringLiteral("?Cancel"), rt::Ctl::Button, QStringLiteral("&Zamknij"))}));
    w.comesForwardOn1025 = true;
    w.Run();
}

void ParamNoSys(const QString &mode, const QString &caller, const QString &)
{
    Placeholder w(options(QStringLiteral("ParamNoSys"), true, true),
                  declaration(QStringLiteral("Ustawienia własne użytkownika"), QStringLiteral("ParamNoSys(%1, %2)").arg(mode, caller),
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
    Placeholder w(options(QStringLiteral("Update_Rozrachunki"), false, false),
                  declaration(QStringLiteral("Aktualizacja rozrachunków do wersji 6.04.0"), QStringLiteral("Update_Rozrachunki()"),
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

// --- Firma(caller) ---------------------------------------------------------------

void Firma(const QString &caller, const QString &, const QString &)
{
    Placeholder w(options(QStringLiteral("Firma"), true, true),
                  declaration(QStringLiteral("Firmy"), QStringLiteral("Firma(%1)").arg(caller),
                              {control(QStringLiteral("?LIST"), rt::Ctl::List),
                               control(QStringLiteral("?Wybierz"), rt::Ctl::Button, QStringLiteral("&Wybierz")),
                               control(QStringLiteral("?Cancel"), rt::Ctl::Button, QStringLiteral("&Zamknij"))}));
    const std::vector<FirmaRow> companies = Lista_firm.get();
    w.setup = [&companies](Placeholder &p) {
        std::vector<rt::Row> rows;
        for (const FirmaRow &c : companies)
            rows.push_back({{c.NAZWA_FIRMY}});
        p.window->setRows(p.ctl(QStringLiteral("?LIST")), rows);
    };
    w.accepted = [&companies](Placeholder &p, int c) {
        if (c != p.ctl(QStringLiteral("?Wybierz")))
            return false;
        const int row = p.window->selected(p.ctl(QStringLiteral("?LIST")));
        if (row < 1 || row > int(companies.size()))
            return false;
        Wybrana_firma = companies[row - 1].ID_FIRMY;
        return true;
    };
    w.closing = [caller] { notifyCaller(caller); };
    w.Run();
}

void addUnlessBuilt(const QString &name, rt::Procedure procedure)
{
    if (!rt::procedures::has(name))
        rt::procedures::add(name, std::move(procedure));
}

} // namespace

void registerPlaceholders()
{
    addUnlessBuilt(QStringLiteral("Kreate_Firm"), Kreate_Firm);
    addUnlessBuilt(QStringLiteral("Ustawienie_daty"), Ustawienie_daty);
    addUnlessBuilt(QStringLiteral("Lata_Obrotowe"), Lata_Obrotowe);
    addUnlessBuilt(QStringLiteral("ParamSys"), ParamSys);
    addUnlessBuilt(QStringLiteral("ParamNoSys"), ParamNoSys);
    addUnlessBuilt(QStringLiteral("Update_Rozrachunki"), Update_Rozrachunki);
    addUnlessBuilt(QStringLiteral("Firma"), Firma);
}

} // namespace shell
