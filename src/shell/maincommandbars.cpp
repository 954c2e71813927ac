#include "maincommandbars.h"

#include "command_table.h"
#include "main.h"
#include "ribbon_layout.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "runtime/events.h"
#include "runtime/register.h"
#include "runtime/threads.h"
#include "runtime/toolkit.h"

#include <atomic>

namespace shell {
namespace {

std::atomic<bool> g_componentFails{false};

const QString kProcedure = QStringLiteral("MainCommandBars");

void setMenuBarHidden(MainFrame &frame, bool hidden)
{
    for (int c : frame.window->controls())
        if (frame.window->typeOf(c) == rt::Ctl::MenuBar)
            frame.window->setHidden(c, hidden);
}

rt::Ctl ctlType(ribbon::Type t)
{
    switch (t) {
    case ribbon::Type::Popup: return rt::Ctl::Menu;
    case ribbon::Type::WindowList: return rt::Ctl::List;
    case ribbon::Type::Button: break;
    }
    return rt::Ctl::Button;
}

QString kindText(ribbon::Kind k)
{
    switch (k) {
    case ribbon::Kind::Mimic: return QStringLiteral("Mimic");
    case ribbon::Kind::Hidden: return QStringLiteral("Hidden");
    case ribbon::Kind::Normal: break;
    }
    return QStringLiteral("Normal");
}

} // namespace

MainCommandBars::MainCommandBars() = default;

MainCommandBars::~MainCommandBars()
{
    if (m_model)
        m_model->close();
}

void MainCommandBars::setComponentFailure(bool fails) { g_componentFails = fails; }

// -- start ---------------------------------------------------------------------

bool MainCommandBars::InitPrepare(MainFrame &frame, int mode)
{
    m_message.clear();
    Init();
    InitTemplateSettings(frame);
    InitComplete(frame);
    return frame.RibbonActive == 1;
}

void MainCommandBars::Init()
{
    m_application = QStringLiteral("ZODIVAR.EXE");
}

void MainCommandBars::InitTemplateSettings(MainFrame &frame)
{
    m_mimics.clear();
    CreateContents();
    m_model = rt::Window::create(m_decl, kProcedure);
    // AddMimic: each mirroring control is bound to its window control by number
    for (const ribbon::Control &c : ribbon::controls()) {
        if (!c.mirroring())
            continue;
        const int source = frame.ctl(QString::fromUtf8(c.mirrors));
        if (source)
            m_mimics.emplace_back(modelCtl(c.name), source);
    }
    MDICtrlsShow();
    if (g_componentFails.load())
        m_message = QStringLiteral("Error");
}

void MainCommandBars::InitComplete(MainFrame &frame)
{
    if (m_message == QLatin1String("Error")) {
        frame.RibbonActive = 0;
        m_active = false;
        m_model.reset();
        m_mimics.clear();
        GLO::RIBBONOFF = 1;
        Ustaw_pasek_narzedzi(frame);
        // the next start opens in classic mode without trying the component
        Ustaw_pasek_ikon();
        return;
    }
    frame.RibbonActive = 1;
    m_active = true;
    m_model->open();
    setMenuBarHidden(frame, true);
    applyBudgetRule();
}

// The bar, the application button, the tabs, the groups, the controls in
// their creation order and the status bar, as one window model.
void MainCommandBars::CreateContents()
{
    m_decl = rt::WindowDecl{};
    m_decl.title = QStringLiteral("MainMenu");
    m_decl.kind = rt::WindowKind::Ribbon;
    m_decl.hidden = true;   // never a window of its own: the frame shows it
    auto &out = m_decl.controls;

    out.push_back(rt::control(QStringLiteral("RIBBON"), rt::Ctl::Sheet, QStringLiteral("MainMenu")));
    rt::ControlDecl sb = rt::control(QStringLiteral("SB1"), rt::Ctl::Menu, QStringLiteral("System"), QStringLiteral("RIBBON"));
    sb.icon = QStringLiteral("~zordi.ico");
    out.push_back(sb);

    for (const ribbon::Tab &t : ribbon::tabs())
        out.push_back(rt::control(QString::fromUtf8(t.name), rt::Ctl::Tab, QString::fromUtf8(t.caption), QStringLiteral("RIBBON")));
    for (const ribbon::Group &g : ribbon::groups()) {
        rt::ControlDecl c = rt::control(QString::fromUtf8(g.name), rt::Ctl::Group, QString::fromUtf8(g.caption), QString::fromUtf8(g.tab));
        c.from << QStringLiteral("allowReduce=%1").arg(g.allowReduce);
        out.push_back(c);
    }
    for (const ribbon::Control *r : ribbon::creationOrder()) {
        rt::ControlDecl c = rt::control(r->nameText(), ctlType(r->type), QString::fromUtf8(r->caption), r->parentText());
        c.icon = QString::fromUtf8(r->icon);
        c.rect = QRect(0, 0, r->iconWidth, r->iconHeight);
        c.tip = kindText(r->kind);
        c.hidden = r->kind == ribbon::Kind::Hidden;
        if (r->iconWidth > 0)
            c.from << QStringLiteral("small");
        if (r->height > 0)
            c.from << QStringLiteral("height=%1").arg(r->height);
        if (r->secondFlag)
            c.from << QStringLiteral("separator");
        if (r->action)
            c.from << QStringLiteral("action=%1").arg(r->action);
        out.push_back(c);
    }
    rt::ControlDecl status = rt::control(QStringLiteral("STATUSBAR"), rt::Ctl::String, QStringLiteral("Ready"));
    status.hidden = true;
    status.from << QStringLiteral("minHeight=20");
    out.push_back(status);
}

int MainCommandBars::modelCtl(const char *name) const { return control(QString::fromUtf8(name)); }

// A tab and a control may bear one name ("Rozrachunki"): a name is the
// control's, the tab's only where no control bears it.
int MainCommandBars::control(const QString &name) const
{
    if (!m_model)
        return 0;
    int tab = 0;
    for (int n : m_model->controls())
        if (m_model->idOf(n) == name) {
            if (m_model->typeOf(n) != rt::Ctl::Tab)
                return n;
            tab = n;
        }
    return tab;
}

int MainCommandBars::tabCtl(const QString &name) const
{
    if (m_model)
        for (int n : m_model->controls())
            if (m_model->typeOf(n) == rt::Ctl::Tab && m_model->idOf(n) == name)
                return n;
    return 0;
}

// -- mirroring ---------------------------------------------------------------------

void MainCommandBars::ProcessMimics(MainFrame &frame)
{
    // the tests come before the lock: a request during a run returns at once,
    // also one from inside the run on the same thread
    if (!frame.RibbonActive || frame.MimicRuns > 10 || m_busy.load())
        return;
    run(frame);
    ++frame.MimicRuns;
}

void MainCommandBars::MirrorAfterRights(MainFrame &frame)
{
    if (!frame.RibbonActive || m_busy.load())
        return;
    run(frame);
}

void MainCommandBars::run(MainFrame &frame)
{
    if (!m_model || !frame.window)
        return;
    frame.MimicLock.Wait();
    m_busy = true;
    // a control shows its item as the menu shows it: an item of a menu the
    // rights disabled as a whole is greyed with its menu
    for (const auto &[ribbonCtl, source] : m_mimics) {
        const CommandState s = commandState(*frame.window, source);
        m_model->setDisabled(ribbonCtl, s.disabled);
        m_model->setHidden(ribbonCtl, s.hidden);
    }
    m_busy = false;
    frame.MimicLock.Release();
    applyBudgetRule();
    applyTabRule();
    for (const char *popup : ribbon::kResizedPopups)
        m_model->setValue(modelCtl(popup), 22);
}

// Mirroring may unhide the budget controls; without budget-unit accounting
// they are hidden again at once.
void MainCommandBars::applyBudgetRule()
{
    if (!m_model || DANE_CZY_WERSJA_BUDZET.get() != 0)
        return;
    m_model->setHidden(tabCtl(QString::fromUtf8(ribbon::kBudgetTab)), true);
    m_model->setHidden(modelCtl(ribbon::kBudgetGroup), true);
    for (const char *name : ribbon::kBudgetControls)
        m_model->setHidden(modelCtl(name), true);
}

// A tab that offers the user nothing to choose is greyed as a whole, as the
// classic menu greys a menu whose every item the rights take away.
void MainCommandBars::applyTabRule()
{
    if (!m_model)
        return;
    // the tab a control stands on, through its group or the pop-ups that hold it
    auto tabOf = [](const ribbon::Control &c) -> QString {
        QString parent = c.parentText();
        for (int guard = 0; guard < 8; ++guard) {
            for (const ribbon::Group &g : ribbon::groups())
                if (parent == QLatin1String(g.name))
                    return QString::fromUtf8(g.tab);
            const ribbon::Control *holder = ribbon::find(parent);
            if (!holder)
                return {};
            parent = holder->parentText();
        }
        return {};
    };
    // the control and the pop-ups and the group that hold it, as shown now
    auto shown = [this](const ribbon::Control &c) {
        QString name = c.nameText();
        for (int guard = 0; guard < 8 && !name.isEmpty(); ++guard) {
            const int n = control(name);
            if (n && (m_model->disabled(n) || m_model->hidden(n)))
                return false;
            const ribbon::Control *at = ribbon::find(name);
            if (!at)
                break;
            name = at->parentText();
        }
        return true;
    };
    for (const ribbon::Tab &t : ribbon::tabs()) {
        bool offers = false;
        for (const ribbon::Control &c : ribbon::controls())
            if (c.chooses() && shown(c) && tabOf(c) == QLatin1String(t.name)) {
                offers = true;
                break;
            }
        m_model->setDisabled(tabCtl(QString::fromUtf8(t.name)), !offers);
    }
}

void MainCommandBars::MDICtrlsShow()
{
    if (m_model)
        m_model->setValue(modelCtl("RIBBON"), GGG::MAKSYMALIZACJA_ZORDI.get() == 1 ? 0 : 1);
}

// -- choices ---------------------------------------------------------------------

void MainCommandBars::NewSelection(MainFrame &frame, const QString &name, const QString &text)
{
    const ribbon::Control *c = ribbon::find(name);
    if (c && c->posts() && frame.window) {
        const int target = frame.ctl(QString::fromUtf8(c->runs));
        const int mirror = c->mirroring() ? frame.ctl(QString::fromUtf8(c->mirrors)) : 0;
        // the menu's live state decides, not what the ribbon last mirrored
        const bool refused = !target || frame.window->disabled(target) || (mirror && frame.window->disabled(mirror));
        if (!refused)
            frame.Post(rt::Event::Accepted, target);
    } else if (c && runStandardAction(c->action)) {
        // the window's own arrangement: no command of the frame's menu runs
    } else if (c && c->direct == ribbon::Direct::ProgiPodatkowe) {
        rt::procedures::start(QStringLiteral("PROGI_PODATKOWE"), 25000);
    } else if (c && c->direct == ribbon::Direct::KontrolaINaprawa) {
        rt::procedures::start(QStringLiteral("KONTROLAINAPRAWADANYCH"), 25000, QString());
    }
    frame.Reset(false);
}

// -- end ---------------------------------------------------------------------

void MainCommandBars::CLOSEOCXWINDOW()
{
    if (m_model)
        m_model->close();
}

void MainCommandBars::Kill()
{
    if (!m_active.exchange(false))
        return;
    if (m_model)
        m_model->close();
}

void registerRibbonProcedures()
{
    // A view's report of a choice is carried to the frame's own loop, so that
    // the command runs after the current event, never inside a modal window
    // on the frame's thread.
    rt::procedures::add(kProcedure, [](const QString &name, const QString &text, const QString &) {
        MainFrame *frame = MainFrame::running();
        if (!frame || !frame->window)
            return;
        rt::EventMsg m;
        m.event = rt::Event::None;
        m.window = frame->window->serial();
        m.apply = [name, text] {
            if (MainFrame *f = MainFrame::running(); f && f->CommandBars)
                f->CommandBars->NewSelection(*f, name, text);
        };
        rt::post(std::move(m), frame->window->thread());
    });
}

} // namespace shell
