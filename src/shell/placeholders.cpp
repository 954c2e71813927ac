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
    rt::procedures::add(QStringLiteral("Update_Rozrachunki"), Update_Rozrachunki);
}

} // namespace shell
