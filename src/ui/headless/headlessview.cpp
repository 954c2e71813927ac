/*
 * Records what the program shows in lists guarded by m_mutex and gives tests copies of them.
 * message() holds the calling thread on m_cv until answer() or the destructor moves its box from
 * m_pending to m_history. Tests wait elsewhere, in waitUntil(), on the generation count of the
 * shared Waker, which has a mutex of its own. File and date dialogs do not wait: they take the
 * next scripted answer or a default.
 */
#include "headlessview.h"

#include <algorithm>
#include <chrono>

namespace ui {

HeadlessView::HeadlessView() = default;

HeadlessView::~HeadlessView()
{
    {
        // a thread still waiting for an answer gets its default button and
        // leaves before the view's state goes away
        std::unique_lock lock(m_mutex);
        // Set under the same lock that empties m_pending, so a box arriving later is answered at
        // once in message() instead of waiting for a test.
        m_closing = true;
        for (auto &rec : m_pending) {
            rec.answer = rec.request.defaultButton;
            rec.answered = true;
            m_history.push_back(rec);
        }
        m_pending.clear();
        m_cv.notify_all();
        // The wait gives up the lock, which the released threads need to read their answers and
        // lower m_inside. It lasts five seconds at most.
        m_cv.wait_for(lock, std::chrono::seconds(5), [&] { return m_inside == 0; });
    }
    // Another view may have been installed since; only this view's own registration is taken back.
    if (rt::view() == this)
        rt::setView(nullptr);
    if (rt::Window::observer() == this)
        rt::Window::setObserver(nullptr);
}

void HeadlessView::install()
{
    rt::setView(this);
    rt::Window::setObserver(this);
}

void HeadlessView::Waker::wake()
{
    { std::lock_guard lock(mutex); ++generation; }
    cv.notify_all();
}

// Must be called without m_mutex held. Taking the lock for a moment makes sure a thread that has
// just tested its condition on m_cv is really asleep before the notification, which it would
// otherwise miss.
void HeadlessView::notifyAll()
{
    { std::lock_guard lock(m_mutex); }
    m_cv.notify_all();
    m_waker->wake();
}

void HeadlessView::windowOpened(const rt::WindowPtr &w)
{
    { std::lock_guard lock(m_mutex); m_windows.push_back(w); }
    notifyAll();
}

void HeadlessView::windowChanged(const rt::WindowPtr &, int)
{
    if (m_waker->watchingChanges.load() > 0)
        m_waker->wake();
}

void HeadlessView::windowClosed(const rt::WindowPtr &w)
{
    {
        std::lock_guard lock(m_mutex);
        m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), w), m_windows.end());
    }
    notifyAll();
}

int HeadlessView::message(const rt::MessageRequest &request)
{
    std::unique_lock lock(m_mutex);
    MessageRecord rec;
    rec.request = request;
    // Ids start at 1, so the 0 of an unfilled record matches no box.
    rec.id = ++m_nextId;
    if (m_autoAnswer || m_closing) {
        rec.answer = request.defaultButton;
        rec.answered = true;
        m_history.push_back(rec);
        return rec.answer;
    }
    const quint64 id = rec.id;
    m_pending.push_back(rec);
    ++m_inside;
    m_cv.notify_all();
    // notifyAll() would lock m_mutex a second time, so its two wake-ups are written out here. The
    // waker's mutex is taken inside m_mutex; waitUntil() keeps to that order by letting go of the
    // waker's mutex before it calls pred().
    m_waker->wake();
    m_cv.wait(lock, [&] {
        // Each thread looks for its own id, since boxes may be answered in any order: with 1 and 2
        // pending, answering 2 wakes both threads and the first goes back to sleep.
        return std::none_of(m_pending.begin(), m_pending.end(), [&](const MessageRecord &r) { return r.id == id; });
    });
    --m_inside;
    m_cv.notify_all();
    auto it = std::find_if(m_history.rbegin(), m_history.rend(), [&](const MessageRecord &r) { return r.id == id; });
    return it == m_history.rend() ? request.defaultButton : it->answer;
}

QString HeadlessView::fileDialog(const rt::FileDialogRequest &request)
{
    std::lock_guard lock(m_mutex);
    m_fileDialogs.push_back(request);
    if (m_fileAnswers.empty())
        return QString();
    QString a = m_fileAnswers.front();
    m_fileAnswers.pop_front();
    return a;
}

QDate HeadlessView::chooseDate(const rt::DateRequest &request)
{
    std::lock_guard lock(m_mutex);
    m_dateRequests.push_back(request);
    if (m_dateAnswers.empty())
        return request.date;
    const QDate a = m_dateAnswers.front();
    m_dateAnswers.pop_front();
    return a;
}

void HeadlessView::scriptDate(const QDate &answer)
{
    std::lock_guard lock(m_mutex);
    m_dateAnswers.push_back(answer);
}

std::vector<rt::DateRequest> HeadlessView::dateRequests() const
{
    std::lock_guard lock(m_mutex);
    return m_dateRequests;
}

void HeadlessView::showHelp(const QString &file, const QString &topic)
{
    { std::lock_guard lock(m_mutex); m_help.emplace_back(file, topic); }
    notifyAll();
}

void HeadlessView::openMenu()
{
    { std::lock_guard lock(m_mutex); ++m_menuOpened; }
    notifyAll();
}

void HeadlessView::arrangeWindows(rt::WindowArrangement how)
{
    { std::lock_guard lock(m_mutex); m_arrangements.push_back(how); }
    notifyAll();
}

void HeadlessView::showCursor(rt::Cursor cursor, int thread)
{
    { std::lock_guard lock(m_mutex); m_cursors.emplace_back(cursor, thread); }
    notifyAll();
}

std::vector<std::pair<rt::Cursor, int>> HeadlessView::cursorHistory() const
{
    std::lock_guard lock(m_mutex);
    return m_cursors;
}

std::vector<rt::WindowPtr> HeadlessView::openWindows() const
{
    std::lock_guard lock(m_mutex);
    return m_windows;
}

bool HeadlessView::waitUntil(const std::function<bool()> &pred, int timeoutMs, Wake wake)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // A share of its own keeps the waker alive until Watch, declared after it and so destroyed
    // first, has lowered the count.
    auto waker = m_waker;
    // counted before pred() first looks: a change made after that look wakes it
    struct Watch {
        Waker *waker;
        explicit Watch(Waker *w) : waker(w) { if (waker) ++waker->watchingChanges; }
        ~Watch() { if (waker) --waker->watchingChanges; }
    } watch(wake == Wake::OnChange ? waker.get() : nullptr);
    for (;;) {
        quint64 seen;
        {
            std::lock_guard lock(waker->mutex);
            // Read before pred() looks: if seen is 7 and a change during pred() makes it 8, the
            // wait below ends at once and the change is not lost.
            seen = waker->generation;
        }
        // Called with no lock held, as it may lock m_mutex itself, and before the deadline is
        // tested, so even a timeout of 0 looks once.
        if (pred())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // a short slice also covers what nobody announces (a thread ending)
        std::unique_lock lock(waker->mutex);
        waker->cv.wait_for(lock, std::chrono::milliseconds(10), [&] { return waker->generation != seen; });
    }
}

std::optional<MessageRecord> HeadlessView::pendingMessage() const
{
    std::lock_guard lock(m_mutex);
    if (m_pending.empty())
        return std::nullopt;
    return m_pending.front();
}

void HeadlessView::answer(quint64 id, int button)
{
    {
        std::lock_guard lock(m_mutex);
        auto it = std::find_if(m_pending.begin(), m_pending.end(), [&](const MessageRecord &r) { return r.id == id; });
        // An unknown id, or a box already answered, changes nothing.
        if (it == m_pending.end())
            return;
        MessageRecord rec = *it;
        rec.answer = button;
        rec.answered = true;
        // Both lists change under one lock, so message() finds its answer in the history as soon
        // as its box is gone. The history follows the order of answers, not of showing.
        m_history.push_back(rec);
        m_pending.erase(it);
    }
    notifyAll();
}

std::vector<MessageRecord> HeadlessView::messageHistory() const
{
    std::lock_guard lock(m_mutex);
    return m_history;
}

void HeadlessView::scriptFileDialog(const QString &answer)
{
    std::lock_guard lock(m_mutex);
    m_fileAnswers.push_back(answer);
}

std::vector<rt::FileDialogRequest> HeadlessView::fileDialogs() const
{
    std::lock_guard lock(m_mutex);
    return m_fileDialogs;
}

int HeadlessView::menuOpened() const
{
    std::lock_guard lock(m_mutex);
    return m_menuOpened;
}

std::vector<rt::WindowArrangement> HeadlessView::arrangements() const
{
    std::lock_guard lock(m_mutex);
    return m_arrangements;
}

std::vector<std::pair<QString, QString>> HeadlessView::helpShown() const
{
    std::lock_guard lock(m_mutex);
    return m_help;
}

void HeadlessView::setAutoAnswer(bool on)
{
    std::lock_guard lock(m_mutex);
    // Applies to boxes shown from now on; those already pending still need answer().
    m_autoAnswer = on;
}

} // namespace ui
