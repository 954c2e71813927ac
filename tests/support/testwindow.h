/*
 * Builds a window declaration with a fixed set of controls and runs it as a registered procedure.
 * Each call of a procedure added by registerTool makes a new ToolWindow from toolDecl, lets the
 * caller's setup fill the window's hooks, then runs it and leaves the outcome in
 * rt::GlobalResponse. The hooks have to be in place before Run, because the overridden methods
 * look at them while the window runs; an empty hook is skipped.
 */
#pragma once

#include "runtime/events.h"
#include "runtime/register.h"
#include "runtime/stdwindow.h"

#include <QString>

#include <functional>

// A small tool window used by the runtime's tests: a few controls of each kind
// and a status text the handlers write, so tests can see what reached them.
namespace testsupport {

inline rt::WindowDecl toolDecl(const QString &title)
{
    using rt::Ctl;
    rt::WindowDecl d;
    d.title = title;
    d.width = 200;
    d.height = 120;
    // The pointer returned leads into d.controls, and a later add may move its elements, so each
    // caller finishes with it before adding the next control.
    auto add = [&](QString id, Ctl t, QString text = {}, QString pic = {}, QRect r = {}) {
        rt::ControlDecl c;
        c.id = id;
        c.type = t;
        c.text = text;
        c.picture = pic;
        c.rect = r;
        d.controls.push_back(c);
        return &d.controls.back();
    };
    add("?E1", Ctl::Entry, {}, "@s20", QRect(10, 10, 50, 12))->required = true;
    add("?E2", Ctl::Entry, {}, "@s20", QRect(10, 30, 50, 12));
    add("?N1", Ctl::Entry, {}, "@n10.2", QRect(10, 50, 50, 12))->required = true;
    add("?B1", Ctl::Button, "&Przycisk");
    add("?C1", Ctl::Check, "Znacznik");
    add("?OPT", Ctl::Option, "Wybór");
    add("?R1", Ctl::Radio, "Jeden")->parent = "?OPT";
    add("?R2", Ctl::Radio, "Dwa")->parent = "?OPT";
    auto *l = add("?LIST", Ctl::List);
    l->columns = QStringList{"Nazwa"};
    add("?TXT", Ctl::Text);
    add("?LX", Ctl::List);
    add("?STATUS", Ctl::String);
    add("?OK", Ctl::Button, "&OK");
    add("?Cancel", Ctl::Button, "&Anuluj");
    return d;
}

/** The window; `onAccepted` and `onAlert` let a test give it behaviour. */
class ToolWindow : public rt::StandardWindow {
public:
    using rt::StandardWindow::StandardWindow;
    std::function<void(ToolWindow &)> onSetup;
    std::function<void(ToolWindow &)> onAccepted;
    std::function<void(ToolWindow &)> onKill;

    static rt::Row row(const QString &text)
    {
        rt::Row r;
        r.cells = QStringList{text};
        return r;
    }
    rt::Level Setup() override
    {
        // The lists are filled before onSetup runs, so a test's hook finds three rows and two rows
        // and may replace them.
        window->setRows(ctl("?LIST"), {row("a"), row("b"), row("c")});
        window->setRows(ctl("?LX"), {row("x"), row("y")});
        if (onSetup)
            onSetup(*this);
        return rt::Level::Benign;
    }
    rt::Level TakeAccepted() override
    {
        if (onAccepted)
            onAccepted(*this);
        return rt::StandardWindow::TakeAccepted();
    }
    rt::Level TakeFieldEvent() override
    {
        // The key code is written in hexadecimal: a code of 112 gives "alert 70".
        if (event() == rt::Event::AlertKey)
            window->setValue(ctl("?STATUS"), QStringLiteral("alert %1").arg(keyCode(), 0, 16));
        return rt::StandardWindow::TakeFieldEvent();
    }
    rt::Level Kill() override
    {
        // The base class decides first; onKill runs only when its answer is Benign, and that
        // answer is returned unchanged.
        const rt::Level l = rt::StandardWindow::Kill();
        if (onKill && l == rt::Level::Benign)
            onKill(*this);
        return l;
    }
    void status(const QString &s) { window->setValue(ctl("?STATUS"), s); }
};

/** Registers a procedure that opens a ToolWindow. p1 "4" opens it as a picker. */
inline void registerTool(const QString &name, rt::FrameOptions opts,
                         std::function<void(ToolWindow &)> setup = {})
{
    opts.procedure = name;
    if (opts.closeButton.isEmpty())
        opts.closeButton = "?Cancel";
    // The captures are copies, since the procedure runs after registerTool has returned.
    rt::procedures::add(name, [opts, name, setup](const QString &p1, const QString &, const QString &) {
        if (p1 == QLatin1String("4"))
            rt::GlobalRequest = rt::Request::Select;
        ToolWindow w(opts, toolDecl(name));
        if (setup)
            setup(w);
        rt::GlobalResponse = w.Run();
    });
}

} // namespace testsupport
