/*
 * Operates the windows of the headless view from a calling thread, the way a user would. An action
 * is turned into input events, and act passes them one by one to send, which posts each to the
 * window's own thread and lets settle wait until that thread has got through it. Waits are bounded
 * by m_timeout, and failures surface as DriverError. A pending message box blocks further input,
 * so the caller must answer it before the next action.
 */
#include "driver.h"

#include "runtime/events.h"
#include "runtime/input.h"
#include "runtime/register.h"
#include "runtime/threads.h"

#include <atomic>
#include <memory>

namespace ui {

Driver::Driver(HeadlessView &view, int timeoutMs) : m_view(view), m_timeout(timeoutMs) {}

// Does not return: it throws with the pending box and the open windows added to the text, so
// callers need no return after it.
void Driver::fail(const QString &what) const
{
    QString text = what;
    if (auto box = m_view.pendingMessage())
        text += QStringLiteral(" [message box pending: \"%1\" — \"%2\"]").arg(box->request.caption, box->request.text);
    QStringList open;
    for (auto &w : m_view.openWindows())
        open << QStringLiteral("%1 \"%2\" (thread %3)").arg(w->procedure(), w->title()).arg(w->thread());
    text += QStringLiteral(" [open windows: %1]").arg(open.join(QStringLiteral(", ")));
    throw DriverError(text.toStdString());
}

void Driver::failOnUnexpectedBox() const
{
    if (auto box = m_view.pendingMessage())
        throw DriverError(QStringLiteral("unexpected message box: \"%1\" — \"%2\"")
                              .arg(box->request.caption, box->request.text)
                              .toStdString());
}

int Driver::start(const QString &procedure, const QString &p1, const QString &p2, const QString &p3)
{
    const int t = rt::procedures::start(procedure, 25000, p1, p2, p3);
    if (!t)
        fail(QStringLiteral("no procedure named %1").arg(procedure));
    return t;
}

// Searches from the end of the view's list, so when several windows share a procedure name or
// title the last listed one is taken.
rt::WindowPtr Driver::findWindow(const QString &name) const
{
    auto open = m_view.openWindows();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->procedure() == name || (*it)->title() == name)
            return *it;
    return nullptr;
}

rt::WindowPtr Driver::waitWindow(const QString &name)
{
    rt::WindowPtr found;
    // a window opening and a box are announced: the other windows' changes
    // meanwhile (a frame sets hundreds of its controls) wake nobody
    const bool ok = m_view.waitUntil([&] {
        found = findWindow(name);
        return found || m_view.pendingMessage();
    }, m_timeout, HeadlessView::Wake::OnAnnounced);
    // The window is looked at before the box, so a window that opened together with a box still
    // counts as found. If the wait succeeded without a window, a box ended it; otherwise the time
    // ran out.
    if (found)
        return found;
    if (ok)
        failOnUnexpectedBox();
    fail(QStringLiteral("window %1 did not open").arg(name));
}

void Driver::waitClosed(const rt::WindowPtr &w)
{
    const bool ok = m_view.waitUntil([&] { return !w->isOpen() || m_view.pendingMessage(); }, m_timeout,
                                     HeadlessView::Wake::OnAnnounced);
    if (!w->isOpen())
        return;
    if (ok)
        failOnUnexpectedBox();
    fail(QStringLiteral("window %1 did not close").arg(w->procedure()));
}

// A timeout comes back as false here, not as a DriverError, so the caller has to look at the
// result.
bool Driver::waitThreadEnded(int thread)
{
    return m_view.waitUntil([&] { return !rt::isAlive(thread); }, m_timeout);
}

// Turns a control's name into its number, which is never 0 on return: a null window or an unknown
// name throws. The other methods rely on this and use the number unchecked.
int Driver::control(const rt::WindowPtr &w, const QString &id) const
{
    if (!w)
        fail(QStringLiteral("no window for control %1").arg(id));
    const int c = w->ctl(id);
    if (!c)
        fail(QStringLiteral("window %1 has no control %2").arg(w->procedure(), id));
    return c;
}

void Driver::send(const rt::WindowPtr &w, rt::EventMsg msg)
{
    // Checked before posting, so a box nobody answered is reported here with its text and not
    // later as a window that fails to react.
    failOnUnexpectedBox();
    msg.window = w->serial();
    if (!rt::post(std::move(msg), w->thread()))
        fail(QStringLiteral("the thread of window %1 has ended").arg(w->procedure()));
    settle(w);
}

// Posts a marker behind the events already sent and waits for the window's thread to run it, which
// shows that the earlier ones were taken. It also returns normally when a box appears, the window
// closes or the thread ends; a box raised by the last event is thus left for waitMessage or
// expectMessage.
void Driver::settle(const rt::WindowPtr &w)
{
    // The flag is shared, not a local captured by reference, because a box or a timeout can end
    // this wait while the marker is still queued; it may run after this method has returned.
    auto done = std::make_shared<std::atomic<bool>>(false);
    rt::EventMsg marker;
    marker.event = rt::Event::None;
    auto waker = m_view.waker();
    marker.apply = [done, waker] {
        done->store(true);
        waker->wake();
    };
    // no window serial: whichever loop the thread runs takes the marker
    if (!rt::post(std::move(marker), w->thread()))
        return;
    // the marker, a box or the window's close wake this wait; the window's
    // changes while it handles the events before the marker do not
    const bool ok = m_view.waitUntil([&] { return done->load() || m_view.pendingMessage() || !w->isOpen() || !rt::isAlive(w->thread()); },
                                     m_timeout, HeadlessView::Wake::OnAnnounced);
    if (!ok)
        fail(QStringLiteral("window %1 did not answer").arg(w->procedure()));
}

void Driver::act(const rt::WindowPtr &w, rt::input::Action action)
{
    // one event at a time, each handled before the next is sent, as a user
    // who waits for the window to answer; still one action of the user
    const quint64 number = rt::newAction();
    // The events share one number, which marks them as a single action. If one of them raises a
    // box, sending the next throws and the rest of the action is not delivered.
    for (auto &m : action) {
        m.action = number;
        send(w, std::move(m));
    }
}

void Driver::press(const rt::WindowPtr &w, const QString &id)
{
    const int c = control(w, id);
    // A user could not press such a control, so this is refused before any event is sent. The
    // methods typing, focus, showTab, key and post make no such check here.
    if (w->disabled(c) || w->hidden(c))
        fail(QStringLiteral("control %1 of %2 cannot be pressed (disabled or hidden)").arg(id, w->procedure()));
    act(w, rt::input::press(w, c));
}

void Driver::type(const rt::WindowPtr &w, const QString &id, const QString &text)
{
    const int c = control(w, id);
    if (w->disabled(c) || w->hidden(c))
        fail(QStringLiteral("control %1 of %2 cannot take input (disabled or hidden)").arg(id, w->procedure()));
    act(w, rt::input::type(w, c, text));
}

// Presses only when the value differs from the wanted one, so a box already in the right state
// gets no event and passes even if it is disabled.
void Driver::check(const rt::WindowPtr &w, const QString &id, bool on)
{
    const int c = control(w, id);
    if (w->value(c).toInt() != (on ? 1 : 0))
        press(w, id);
}

void Driver::step(const rt::WindowPtr &w, const QString &id, int steps)
{
    const int c = control(w, id);
    if (w->disabled(c) || w->hidden(c))
        fail(QStringLiteral("control %1 of %2 cannot be stepped (disabled or hidden)").arg(id, w->procedure()));
    rt::input::Action a = rt::input::step(w, c, steps);
    // An empty action means the control takes no steps; without this test act would send nothing
    // and the call would look successful.
    if (a.empty())
        fail(QStringLiteral("control %1 of %2 is no number spin box the user may change").arg(id, w->procedure()));
    act(w, std::move(a));
}

void Driver::choose(const rt::WindowPtr &w, const QString &id, int row)
{
    const int c = control(w, id);
    const int n = rt::input::items(*w, w->state(c));
    // Rows count from 1, so with three items 1 to 3 are valid and 0 or 4 throws.
    if (row < 1 || row > n)
        fail(QStringLiteral("control %1 of %2 has no row %3").arg(id).arg(w->procedure()).arg(row));
    act(w, rt::input::choose(w, c, row));
}

void Driver::choose(const rt::WindowPtr &w, const QString &id, const QString &text)
{
    const int c = control(w, id);
    const auto st = w->state(c);
    // A control without rows is searched in its from list by exact text; one with rows is matched
    // on the first cell, ignoring blanks at both ends. Positions start at 0 and rows at 1: for "B"
    // in A, B, C the index is 1 and row 2 is chosen. Of equal texts the first wins.
    if (st.rows.empty()) {
        const int i = int(st.from.indexOf(text));
        if (i < 0)
            fail(QStringLiteral("control %1 has no item \"%2\"").arg(id, text));
        choose(w, id, i + 1);
        return;
    }
    for (size_t i = 0; i < st.rows.size(); ++i)
        if (st.rows[i].cells.value(0).trimmed() == text.trimmed()) {
            choose(w, id, int(i) + 1);
            return;
        }
    fail(QStringLiteral("control %1 has no row \"%2\"").arg(id, text));
}

void Driver::typing(const rt::WindowPtr &w, const QString &id, const QString &text)
{
    act(w, rt::input::typing(w, control(w, id), text));
}

void Driver::showTab(const rt::WindowPtr &w, const QString &sheet, int tab)
{
    act(w, rt::input::showTab(w, control(w, sheet), tab));
}

void Driver::focus(const rt::WindowPtr &w, const QString &id)
{
    act(w, rt::input::focus(w, control(w, id)));
}

void Driver::key(const rt::WindowPtr &w, int keyCode)
{
    act(w, rt::input::key(w, keyCode));
}

void Driver::post(const rt::WindowPtr &w, int event, const QString &id)
{
    rt::EventMsg m;
    m.event = event;
    // An empty name sends the event with control 0, that is, to no particular control.
    m.control = id.isEmpty() ? 0 : control(w, id);
    send(w, std::move(m));
}

// These readers go through control, so a mistyped name throws and cannot pass for an empty or
// enabled control.
QString Driver::text(const rt::WindowPtr &w, const QString &id) const { return w->text(control(w, id)); }
QString Driver::value(const rt::WindowPtr &w, const QString &id) const { return w->valueText(control(w, id)); }
bool Driver::hidden(const rt::WindowPtr &w, const QString &id) const { return w->hidden(control(w, id)); }
bool Driver::disabled(const rt::WindowPtr &w, const QString &id) const { return w->disabled(control(w, id)); }
std::vector<rt::Row> Driver::rows(const rt::WindowPtr &w, const QString &id) const { return w->rows(control(w, id)); }

// The column counts from 0, unlike rows elsewhere in this class; a row with too few cells
// contributes an empty string, so the result keeps one entry per row.
QStringList Driver::column(const rt::WindowPtr &w, const QString &id, int col) const
{
    QStringList out;
    for (const auto &r : rows(w, id))
        out << r.cells.value(col);
    return out;
}

rt::ControlLook Driver::look(const rt::WindowPtr &w, const QString &id) const { return w->look(control(w, id)); }

// Gives what is shown in one cell, with row counted from 1: row 1 reads st.rows[0].
Driver::Cell Driver::cell(const rt::WindowPtr &w, const QString &id, int row, int col) const
{
    const int c = control(w, id);
    const rt::ControlState st = w->state(c);
    if (row < 1 || row > int(st.rows.size()))
        fail(QStringLiteral("list %1 has no row %2").arg(id).arg(row));
    const rt::Row &r = st.rows[size_t(row - 1)];
    Cell out;
    // On the selected row the bar's colours replace the cell's own, and they depend on whether the
    // list has the focus.
    if (st.selected == row) {
        const rt::BarColors bar = rt::shownBar(st.look, r, w->focus() == c);
        out.text = bar.text;
        out.background = bar.background;
    } else {
        out.text = rt::cellText(r, col);
        out.background = rt::cellBackground(r, col);
    }
    out.width = rt::columnWidth(st.look, col);
    out.align = rt::columnAlign(st.look, col);
    return out;
}

MessageRecord Driver::waitMessage()
{
    std::optional<MessageRecord> box;
    // The box is stored inside the condition, so the one returned is the one that ended the wait.
    // It stays pending until answer is called.
    m_view.waitUntil([&] { return bool(box = m_view.pendingMessage()); }, m_timeout, HeadlessView::Wake::OnAnnounced);
    if (!box)
        fail(QStringLiteral("no message box came"));
    return *box;
}

void Driver::answer(const MessageRecord &box, int button)
{
    m_view.answer(box.id, button);
}

void Driver::answer(const MessageRecord &box, const QString &button)
{
    const int i = int(box.request.buttons.indexOf(button));
    if (i < 0)
        fail(QStringLiteral("the box \"%1\" has no button %2").arg(box.request.text, button));
    // Buttons are numbered from 1: with captions "Yes" and "No", "No" is found at index 1 and
    // answered as 2.
    answer(box, i + 1);
}

// The index from counts entries of the whole history, not of this thread. With entries of threads
// 1, 2, 1 and from = 1, thread 1 gets only the third entry.
std::vector<rt::Cursor> Driver::cursors(int thread, size_t from) const
{
    std::vector<rt::Cursor> out;
    const auto history = m_view.cursorHistory();
    for (size_t i = from; i < history.size(); ++i)
        if (history[i].second == thread)
            out.push_back(history[i].first);
    return out;
}

// True when the thread's cursor went through complete pairs of Wait and then Arrow. Wait, Arrow,
// Wait, Arrow passes; Wait, Arrow, Wait fails because the last wait has not ended, and no change
// at all fails too.
bool Driver::waited(int thread, size_t from) const
{
    const std::vector<rt::Cursor> seen = cursors(thread, from);
    if (seen.empty() || seen.size() % 2 != 0)
        return false;
    for (size_t i = 0; i < seen.size(); ++i)
        if (seen[i] != (i % 2 == 0 ? rt::Cursor::Wait : rt::Cursor::Arrow))
            return false;
    return true;
}

MessageRecord Driver::expectMessage(const QString &textPart, int button)
{
    MessageRecord box = waitMessage();
    // On a mismatch the box is left unanswered. An empty textPart accepts any box.
    if (!box.request.text.contains(textPart))
        throw DriverError(QStringLiteral("expected a box with \"%1\", got \"%2\" — \"%3\"")
                              .arg(textPart, box.request.caption, box.request.text)
                              .toStdString());
    answer(box, button);
    return box;
}

ReportRecord Driver::waitReport(int n)
{
    std::vector<ReportRecord> seen;
    const bool ok = m_view.waitUntil([&] {
        seen = m_view.reports();
        return int(seen.size()) >= n || m_view.pendingMessage();
    }, m_timeout);
    // The count is tested before the box, so a finished report is returned even if a box is
    // pending. The number covers all reports the view holds: with three present, n = 2 returns the
    // second.
    if (int(seen.size()) >= n)
        return seen[size_t(n - 1)];
    if (ok)
        failOnUnexpectedBox();
    fail(QStringLiteral("report %1 was not finished (%2 so far)").arg(n).arg(seen.size()));
}

// Sends up to n timer events, each settled before the next, and stops quietly once the window
// closes. It posts directly because send would throw for an ended thread. A box raised by one tick
// throws at the next, while one raised by the last tick is left to the caller.
void Driver::tick(const rt::WindowPtr &w, int n)
{
    for (int i = 0; i < n && w->isOpen(); ++i) {
        failOnUnexpectedBox();
        rt::EventMsg m;
        m.event = rt::Event::Timer;
        m.window = w->serial();
        // the window may close on any tick; its thread goes on finishing
        if (!rt::post(std::move(m), w->thread()))
            return;
        settle(w);
    }
}

} // namespace ui
