/*
 * Runs the common life of a window around the base window manager: Init claims, opens and equips
 * the window, then calls the derived class's Setup, and Kill undoes those steps after the base has
 * agreed to close. The claim mark, FILESOPENED and OPENED record how far Init came, so that Kill
 * gives back only what was taken. In between, the two event methods handle Enter, F1, Alt and
 * focus requests before or after the base handling.
 */
#include "stdwindow.h"

#include "ini.h"
#include "register.h"

#include <map>
#include <mutex>

namespace rt {
namespace {
// Guards the provider and stays held while Init calls it, so a provider must not call setHelpFile
// itself: the mutex is not recursive.
std::mutex g_helpMutex;
std::function<QString()> g_helpFile;
} // namespace

StandardWindow::StandardWindow(FrameOptions options, WindowDecl decl)
    : m_decl(std::move(decl)), m_options(std::move(options))
{
}

QSize StandardWindow::minimumSize(const QString &procedure)
{
    static const std::map<QString, QSize> table = {
        {QStringLiteral("Main"), {528, 234}},
        {QStringLiteral("Uprawnienia"), {280, 100}},
        {QStringLiteral("Grupy"), {280, 100}},
        {QStringLiteral("Firma"), {415, 100}},
        {QStringLiteral("ParamSys"), {468, 207}},
        {QStringLiteral("ParamNoSys"), {468, 207}},
        {QStringLiteral("Lata_Obrotowe"), {300, 100}},
        {QStringLiteral("Konta_parametry"), {225, 100}},
        {QStringLiteral("Param_sys_log"), {375, 150}},
        {QStringLiteral("Uzytkownik_log"), {375, 150}},
        {QStringLiteral("Uprawnienia"), {280, 100}},
        {QStringLiteral("Log_usun"), {273, 140}},
        {QStringLiteral("Maksymalizacja_marginesy"), {273, 140}},
        {QStringLiteral("UsunIniOkienWindow"), {273, 140}},
    };
    auto it = table.find(procedure);
    // A name missing from the table gives an invalid size, which Init tests for and then sets no
    // minimum.
    return it == table.end() ? QSize() : it->second;
}

void StandardWindow::setHelpFile(std::function<QString()> provider)
{
    std::lock_guard lock(g_helpMutex);
    g_helpFile = std::move(provider);
}

Level StandardWindow::Init()
{
    ErrorManager().SETPROCEDURENAME(m_options.procedure);
    // The request is copied before the global is cleared below; from then on the window relies on
    // its own REQUEST.
    REQUEST = GlobalRequest;
    Level level = WindowManager::Init();
    if (level != Level::Benign)
        return level;
    VCRREQUEST = VCRRequest;
    ERRORS = &ErrorManager();
    AddItem(Toolbar);

    if (m_options.guarded && GlobalRequest != Request::Select) {
        // Zero means this thread now holds the claim; any other value is the thread that already
        // has it. If thread 3 holds it, thread 3 gets GainFocus and this start ends with Fatal. A
        // Select request skips the guard.
        const int holder = instance::claim(m_options.procedure, thread());
        if (holder != 0) {
            post(Event::GainFocus, holder);
            return Level::Fatal;
        }
        // Set only after a successful claim, so a refused window keeps 0 and its Kill cannot
        // release the holder's claim.
        m_ownerMark = thread();
    }
    GlobalRequest = 0;
    GlobalResponse = 0;

    if (m_options.opensFiles) {
        OpenFiles();
        FILESOPENED = true;
    }
    // the declaration moves into the window (a frame's hundreds of controls
    // are not copied again); a window run once more opens from its last one
    if (window)
        Open(window->decl(), m_options.procedure);
    else
        Open(std::move(m_decl), m_options.procedure);
    // The window must have been opened by now, since this line and the following ones dereference
    // it.
    FIRSTFIELD = window->firstControl();
    // Leaving a selection by this button means nothing was chosen, hence Cancelled; otherwise
    // closing counts as Completed.
    if (!m_options.closeButton.isEmpty())
        AddItem(ctl(m_options.closeButton), REQUEST == Request::Select ? Response::Cancelled : Response::Completed);

    if (GlobalTheme().ISTHEMEACTIVE()) {
        Theme.SETLISTBOXDEFAULTLINEHEIGHT(11);
        Theme.Init(GlobalTheme(), false);
        Theme.SETLISTBOXHOVERING(0, false);
    }
    if (m_options.alertAlt)
        window->alertWindow(Key::Alt);
    window->alertWindow(Key::F1);
    if (m_options.resizable) {
        const QSize min = minimumSize(m_options.procedure);
        if (min.isValid())
            window->setMinimumSize(min.width(), min.height());
        Resizer.Init();
        AddItem(Resizer);
    }
    // the frame's first start has no place stored yet: it takes the whole
    // screen, its design size staying its minimum; later it opens as left
    if (!IniManager().Fetch(m_options.procedure, window) && window->decl().frame)
        window->setMaximized(true);
    // Comes after the stored place or the maximising has been applied, so the resizer starts from
    // the final size.
    if (m_options.resizable)
        Resizer.Resize();
    XTOOLTIP().AddWindow(window);
    SetAlerts();
    if (m_options.registered)
        DANE_WATKI().add(thread(), 0);

    // The level is kept, not tested, so help, highlighter and navigator are initialised whatever
    // Setup returns; the caller gets it at the end.
    level = Setup();

    {
        std::lock_guard lock(g_helpMutex);
        Help.Init(g_helpFile ? g_helpFile() : QString(), 123);
    }
    Highlighter.Init(*this, FieldHighlighterClass::standard());
    for (const QString &id : m_options.navigatorExcluded)
        Navigator.AddExcludedControl(ctl(id));
    Navigator.Init(*this, false);
    return level;
}

Level StandardWindow::Kill()
{
    const Level level = WindowManager::Kill();
    // When the base does not answer Benign, files, claim and registrations all stay as they are.
    if (level != Level::Benign)
        return level;
    if (FILESOPENED) {
        CloseFiles();
        // Clearing the flag keeps a repeated Kill from closing the files twice.
        FILESOPENED = false;
    }
    // every closing window leaves the tooltip manager, so it never holds a
    // window that no longer exists
    XTOOLTIP().RemoveWindow(window);
    // A window that never opened, such as a second start turned away by the guard, must not write
    // its place to the settings.
    if (OPENED)
        IniManager().Update(m_options.procedure, window);
    if (m_options.guarded && m_ownerMark) {
        instance::release(m_options.procedure, m_ownerMark);
        m_ownerMark = 0;
    }
    // Brings back the name that the call in Init replaced; names are per thread, so both must run
    // on the same one.
    ErrorManager().SETPROCEDURENAME(QString(), true);
    if (m_options.registered && OPENED)
        DANE_WATKI().removeThread(thread());
    Help.Kill();
    return Level::Benign;
}

Level StandardWindow::TakeEvent()
{
    Highlighter.TakeEvent(*this);
    // Enter on a focused button is left to the normal handling, so that button is not overruled by
    // the default one.
    if (!m_options.enterPresses.isEmpty() && event() == Event::AlertKey && keyCode() == Key::Enter
        && window->typeOf(window->focus()) != Ctl::Button) {
        // the field holds the whole answer: Enter gives it, as the button the window shows as its default
        if (const int button = ctl(m_options.enterPresses); button && window->reachable(button) && !window->disabled(button)) {
            // The press is carried out as focus plus a posted Accepted event, and only if the
            // button exists, is reachable and is enabled. Otherwise Enter goes on to the navigator
            // and the base.
            window->setFocus(button);
            Post(Event::Accepted, button);
            return Level::Notify;
        }
    }
    // A true result means the navigator has used the event up, so neither the F1 check nor the
    // base sees it.
    if (Navigator.TakeEvent(*this))
        return Level::Notify;
    if (event() == Event::AlertKey && keyCode() == Key::F1) {
        Help.Show();
        return Level::Benign;
    }
    return WindowManager::TakeEvent();
}

Level StandardWindow::TakeWindowEvent()
{
    // In thread 1 Alt also presses F10; the base still receives the Alt event afterwards.
    if (event() == Event::AlertKey && keyCode() == Key::Alt && thread() == 1)
        pressKey(Key::F10);
    const Level level = WindowManager::TakeWindowEvent();
    // The receiving end of the guard: a refused second start posted GainFocus here, so the window
    // is restored if iconized and then activated. The base's level is returned unchanged.
    if (m_options.guarded && event() == Event::GainFocus && OPENED && window) {
        if (window->isIconized())
            window->setIconized(false);
        window->setActive(true);
    }
    return level;
}

} // namespace rt
