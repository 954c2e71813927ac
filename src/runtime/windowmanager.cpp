#include "windowmanager.h"

#include "firstfield.h"
#include "input.h"
#include "standins.h"
#include "view.h"

#include <algorithm>
#include <atomic>
#include <deque>

namespace rt {
namespace {
thread_local WindowManager *tCurrent = nullptr;
// Events that arrived for a window lower in this thread's stack while an inner
// window's loop ran; they are handed over when that window's loop resumes.
thread_local std::deque<EventMsg> tDeferred;
std::atomic<bool> g_timersStepped{false};
} // namespace

void WindowManager::setTimersStepped(bool on) { g_timersStepped = on; }

void WindowManager::setTimer(int hundredths)
{
    m_timer = std::max(0, hundredths);
    m_nextTick = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_timer * 10);
}

WindowManager::WindowManager() = default;
WindowManager::~WindowManager()
{
    if (window)
        window->close();
}

WindowManager *WindowManager::current() { return tCurrent; }

void WindowManager::Open(WindowDecl decl, const QString &procedure)
{
    // the view sees the window when its event loop starts, once Init has
    // finished setting it up
    window = Window::create(std::move(decl), procedure);
    OPENED = true;
}

void WindowManager::Post(int event, int control)
{
    EventMsg m;
    m.event = event;
    m.control = control;
    m.window = window ? window->serial() : 0;
    // what a window asks of itself goes on with the action it came of
    m.action = m_action;
    rt::post(std::move(m), window ? window->thread() : rt::thread());
}

Level WindowManager::Init()
{
    m_inited = true;
    return Level::Benign;
}

// Kill runs after every Init, also one that refused to open; the parent's Kill
// tells the overrides whether there is anything to undo.
Level WindowManager::Kill()
{
    if (!m_inited)
        return Level::Notify;
    m_inited = false;
    return Level::Benign;
}

int WindowManager::Run()
{
    // the window is the thread's current one from its Init to its Kill, so
    // that what Init calls (header styling, boxes) finds it
    m_outer = tCurrent;
    tCurrent = this;
    struct Restore {
        WindowManager *outer;
        ~Restore() { tCurrent = outer; }
    } restore{m_outer};
    if (Init() == Level::Benign)
        Ask();
    Kill();
    if (!m_caller.isEmpty())
        notifyCaller(std::exchange(m_caller, QString()));
    // the view learns of the close only after every closing step has run
    if (window)
        window->close();
    return Response == Response::None ? Response::Cancelled : Response;
}

int WindowManager::Run(int, int) { return Response::Cancelled; }

Level WindowManager::Ask()
{
    // Run makes this the current window; an Ask called on its own does too.
    // A halt (or any exception) passing through leaves the thread's stack of
    // event loops as it found it.
    WindowManager *const before = tCurrent;
    if (tCurrent != this)
        m_outer = tCurrent;
    tCurrent = this;
    struct Restore {
        WindowManager *outer;
        ~Restore() { tCurrent = outer; }
    } restore{before};
    m_loopEnded = false;
    if (window) {
        // queued before anyone can see the window, so that whatever is
        // posted to it by the view comes after its opening
        Post(Event::OpenWindow);
        window->open();
    }
    while (!m_loopEnded) {
        EventMsg m;
        // events deferred for this window while an inner window ran
        auto it = std::find_if(tDeferred.begin(), tDeferred.end(),
                               [&](const EventMsg &d) { return window && d.window == window->serial(); });
        if (it != tDeferred.end()) {
            m = std::move(*it);
            tDeferred.erase(it);
        } else if (m_timer > 0 && !g_timersStepped) {
            const auto now = std::chrono::steady_clock::now();
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_nextTick - now).count();
            // the GUI thread's widgets are kept alive also when every tick is late
            auto got = waitEventFor(int(std::max<long long>(hasPump() ? 1 : 0, left)));
            if (got) {
                m = std::move(*got);
            } else {
                // a tick missed while the window was busy is not made up for
                m_nextTick = std::max(m_nextTick + std::chrono::milliseconds(m_timer * 10), now);
                m.event = Event::Timer;
                m.window = window ? window->serial() : 0;
            }
        } else {
            m = waitEvent();
        }
        if (m.window && window && m.window != window->serial()) {
            // for an outer window still open on this thread: keep it; otherwise drop
            for (auto *w = m_outer; w; w = w->m_outer)
                if (w->window && w->window->serial() == m.window) {
                    tDeferred.push_back(std::move(m));
                    break;
                }
            continue;
        }
        if (!dispatch(std::move(m)))
            break;
        while (!m_pending.empty() && !m_loopEnded) {
            EventMsg p = std::move(m_pending.front());
            m_pending.erase(m_pending.begin());
            if (!dispatch(std::move(p)))
                break;
        }
    }
    return Level::Benign;
}

bool WindowManager::dispatch(EventMsg msg)
{
    m_action = msg.action;
    if (msg.apply) {
        msg.apply();
        // the user's focus move that the procedure's choice of a field overtook
        if (msg.event == Event::Selected && window && msg.control && window->focus() != msg.control)
            return true;
    }
    if (msg.event == Event::None)
        return true;
    if (msg.event == Event::Key) {
        pressKey(msg.keyCode);
        return true;
    }
    m_event = std::move(msg);
    m_event.apply = nullptr;
    const Level level = TakeEvent();
    if (window)
        window->focusOffDisabled();
    if (m_event.event == Event::CloseWindow && level != Level::Notify) {
        m_loopEnded = true;
        return false;
    }
    if (level == Level::Fatal) {
        m_loopEnded = true;
        return false;
    }
    return true;
}

Level WindowManager::TakeEvent()
{
    if (m_event.control != 0 && Event::isFieldEvent(m_event.event)) {
        const Level l = TakeFieldEvent();
        if (l != Level::Benign)
            return l;
        return Level::Benign;
    }
    return TakeWindowEvent();
}

Level WindowManager::TakeFieldEvent()
{
    switch (m_event.event) {
    case Event::Accepted: return TakeAccepted();
    case Event::NewSelection: return TakeNewSelection();
    case Event::Selected: return TakeSelected();
    default: return Level::Benign;
    }
}

Level WindowManager::TakeAccepted()
{
    if (OkControl && m_event.control == OkControl && !m_completing) {
        if (TakeCompleted() != Level::Benign)
            return Level::Notify;
        Response = Response::Completed;
        Close();
        return Level::Benign;
    }
    auto it = m_buttons.find(m_event.control);
    if (it != m_buttons.end()) {
        Response = it->second;
        Close();
    }
    return Level::Benign;
}

Level WindowManager::TakeCompleted()
{
    if (!window)
        return Level::Benign;
    // every field's accepted handling once more, in window order
    const EventMsg saved = m_event;
    m_completing = true;
    m_completionCancelled = false;
    Level result = Level::Benign;
    for (int c : window->controls()) {
        if (c <= 0 || c == OkControl || m_buttons.count(c))
            continue;
        switch (window->typeOf(c)) {
        case Ctl::Entry: case Ctl::Text: case Ctl::Spin: case Ctl::Combo: case Ctl::DropCombo:
        case Ctl::DropList: case Ctl::Check: case Ctl::Option:
            break;
        default:
            continue;
        }
        if (window->hidden(c) || window->disabled(c))
            continue;
        m_event = EventMsg{};
        m_event.event = Event::Accepted;
        m_event.control = c;
        const Level l = TakeAccepted();
        if (l != Level::Benign || m_completionCancelled) {
            result = Level::Notify;
            break;
        }
    }
    m_completing = false;
    m_event = saved;
    return result;
}
Level WindowManager::TakeNewSelection() { return Level::Benign; }

Level WindowManager::TakeSelected()
{
    if (window)
        window->setFocus(m_event.control);
    return Level::Benign;
}

Level WindowManager::TakeWindowEvent()
{
    switch (m_event.event) {
    case Event::OpenWindow:
        // every window opens with a control that has the keyboard
        if (window && window->focus() == 0) {
            if (FIRSTFIELD && window->canFocus(FIRSTFIELD) && window->reachable(FIRSTFIELD))
                window->setFocus(FIRSTFIELD);
            else
                focusFirstFieldIfLost(*window);
        }
        break;
    default:
        break;
    }
    return Level::Benign;
}

bool WindowManager::firstRefusal(int control, const QString &text)
{
    if (!m_action)
        return true;
    if (m_refusalsOf != m_action) {
        m_refusalsOf = m_action;
        m_refusals.clear();
    }
    return m_refusals.emplace(control, text).second;
}

void WindowManager::AddItem(int button, int response) { m_buttons[button] = response; }
void WindowManager::AddItem(ToolbarClass &toolbar) { toolbar.registered = true; }
void WindowManager::AddItem(WindowResizeClass &resizer) { resizer.registered = true; }
void WindowManager::SetAlerts() {}
void WindowManager::Update() {}
void WindowManager::Reset(bool) {}

void WindowManager::pressKey(int key)
{
    if (!window)
        return;
    auto push = [this](int event, int control, int keyCode) {
        EventMsg m;
        m.event = event;
        m.control = control;
        m.keyCode = keyCode;
        m.action = m_action;
        m_pending.push_back(std::move(m));
    };
    const int focus = window->focus();
    if (focus && window->alerts(focus, key)) {
        push(Event::AlertKey, focus, key);
        return;
    }
    if (window->windowAlert(key)) {
        push(Event::AlertKey, 0, key);
        return;
    }
    for (int c : window->controls()) {
        const auto st = window->state(c);
        if (st.decl.key == key && key != 0 && window->reachable(c)) {
            if (c > 0 && window->canFocus(c))
                window->setFocus(c);
            push(Event::Accepted, c, key);
            return;
        }
    }
    switch (key) {
    case Key::Tab:
    case Key::ShiftTab: {
        const int next = window->nextTabStop(focus, key == Key::Tab);
        if (next && next != focus) {
            window->setFocus(next);
            push(Event::Selected, next, key);
        }
        break;
    }
    case Key::ShiftEnter: {
        const Ctl t = window->typeOf(focus);
        if (t == Ctl::Text || t == Ctl::Rtf)
            window->setValue(focus, window->valueText(focus) + QLatin1Char('\n'));
        break;
    }
    case Key::Enter:
        if (focus) {
            const Ctl t = window->typeOf(focus);
            // an entry the user cannot type into has nothing to edit: Enter
            // in it is its confirmation, as for a button
            const bool readOnlyEntry = (t == Ctl::Entry || t == Ctl::Spin) && window->state(focus).readOnly;
            if (t == Ctl::Button || t == Ctl::List || readOnlyEntry)
                push(Event::Accepted, focus, key);
        }
        break;
    case Key::Up:
    case Key::Down:
        if (focus && (window->typeOf(focus) == Ctl::List || window->typeOf(focus) == Ctl::DropList)) {
            const int n = int(window->rows(focus).size());
            int s = window->selected(focus) + (key == Key::Down ? 1 : -1);
            if (s >= 1 && s <= n) {
                window->setSelected(focus, s);
                push(Event::NewSelection, focus, key);
            }
        } else if (focus && input::stepSpin(*window, focus, key == Key::Up ? 1 : -1)) {
            // an arrow key steps a spin box as its arrow button does: taken at once
            push(Event::Accepted, focus, key);
        }
        break;
    case Key::Space:
        if (focus && window->typeOf(focus) == Ctl::Check) {
            window->setValue(focus, window->value(focus).toInt() ? 0 : 1);
            push(Event::Accepted, focus, key);
        } else if (focus && window->typeOf(focus) == Ctl::Button) {
            push(Event::Accepted, focus, key);
        }
        break;
    case Key::Tab | Key::Ctrl:
    case Key::Tab | Key::Ctrl | Key::Shift:
        turnSheet(key == (Key::Tab | Key::Ctrl));
        break;
    case Key::Esc:
        // Esc leaves every window as its cancel or close button does; a window
        // without one closes as its close box closes it. The frame is left only
        // through its own exit.
        if (window->decl().frame)
            break;
        for (const auto &[button, response] : m_buttons)
            if (window->reachable(button) && !window->disabled(button)) {
                push(Event::Accepted, button, key);
                return;
            }
        push(Event::CloseWindow, 0, key);
        break;
    case Key::F10:
        // the frame's menu belongs to the frame's thread: in a window of a
        // thread of its own F10 is that window's (its "Wykonaj"), never the
        // menu behind it
        if (window->decl().frame || window->thread() == 1)
            if (auto *v = view())
                v->openMenu();
        break;
    default:
        break;
    }
}

void WindowManager::turnSheet(bool forward)
{
    // the sheet that holds the focus, else the first the user can reach
    auto holds = [this](int sheet, int control) {
        for (QString id = window->state(control).decl.parent; !id.isEmpty(); id = window->state(window->ctl(id)).decl.parent)
            if (window->ctl(id) == sheet)
                return true;
            else if (!window->ctl(id))
                break;
        return false;
    };
    int sheet = 0;
    for (int c : window->controls())
        if (window->typeOf(c) == Ctl::Sheet && window->reachable(c)) {
            if (!sheet)
                sheet = c;
            if (holds(c, window->focus())) {
                sheet = c;
                break;
            }
        }
    if (!sheet)
        return;
    std::vector<int> tabs;   // the sheet's tabs, 1-based as its value counts them
    std::vector<int> open;   // those the user may bring forward
    for (int c : window->controls())
        if (window->typeOf(c) == Ctl::Tab && window->state(c).decl.parent.compare(window->idOf(sheet), Qt::CaseInsensitive) == 0) {
            tabs.push_back(c);
            if (!window->hidden(c) && !window->disabled(c))
                open.push_back(int(tabs.size()));
        }
    if (open.empty())
        return;
    // a sheet that was never turned shows its first tab
    const int now = std::max(1, window->value(sheet).toInt());
    auto at = std::find(open.begin(), open.end(), now);
    int next;
    if (at == open.end())
        next = open.front();
    else if (forward)
        next = std::next(at) == open.end() ? open.front() : *std::next(at);
    else
        next = at == open.begin() ? open.back() : *std::prev(at);
    if (next == now)
        return;
    for (EventMsg &m : input::showTab(window, sheet, next))
        m_pending.push_back(std::move(m));
}

void WindowManager::select(int control)
{
    if (!window || !window->has(control))
        return;
    window->chooseFocus(control);
    EventMsg m;
    m.event = Event::Selected;
    m.control = control;
    m_pending.push_back(std::move(m));
}

} // namespace rt
