#pragma once

#include "runtime/view.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace ui {

/** One message box as the program showed it, and the answer it got. */
struct MessageRecord {
    rt::MessageRequest request;
    int answer = 0;
    bool answered = false;
    quint64 id = 0;
};

/** One report as the program finished it: shown in the previewer, sent to
 *  the printer or written as a PDF file. */
struct ReportRecord {
    enum Kind { Preview, Print, Pdf };
    Kind kind = Preview;
    rt::ReportDocument document;
    QString file;              // the PDF's path
    int thread = 0;
};

/** The view without widgets: it keeps the open windows and holds every message
 *  box until a test (through the driver) answers it. */
class HeadlessView : public rt::View {
public:
    HeadlessView();
    ~HeadlessView() override;

    /** Installs this view for the process (windows and message boxes). */
    void install();

    void windowOpened(const rt::WindowPtr &w) override;
    void windowChanged(const rt::WindowPtr &w, int control) override;
    void windowClosed(const rt::WindowPtr &w) override;
    int message(const rt::MessageRequest &request) override;
    QString fileDialog(const rt::FileDialogRequest &request) override;
    /** Answers with the next scripted date, or the request's own (a cancel). */
    QDate chooseDate(const rt::DateRequest &request) override;
    void showHelp(const QString &file, const QString &topic) override;
    void openMenu() override;
    void arrangeWindows(rt::WindowArrangement how) override;
    void showCursor(rt::Cursor cursor, int thread) override;
    rt::PreviewAnswer previewReport(const rt::ReportDocument &document, int thread) override;
    bool printReport(const rt::ReportDocument &document, int thread) override;
    bool writePdf(const rt::ReportDocument &document, const QString &path) override;

    // -- for the driver -----------------------------------------------------------
    std::vector<rt::WindowPtr> openWindows() const;
    /** What a wait is re-checked on: every change of a window's content, or
     *  only what the view announces (a window opened or closed, a message
     *  box, a report, a driver's marker handled). */
    enum class Wake { OnChange, OnAnnounced };
    /** Waits until pred() holds, re-checked on every change (or on what is
     *  announced only); false on timeout. */
    bool waitUntil(const std::function<bool()> &pred, int timeoutMs, Wake wake = Wake::OnChange);
    /** The oldest unanswered box, if any. */
    std::optional<MessageRecord> pendingMessage() const;
    void answer(quint64 id, int button);
    std::vector<MessageRecord> messageHistory() const;
    void scriptFileDialog(const QString &answer);
    std::vector<rt::FileDialogRequest> fileDialogs() const;
    void scriptDate(const QDate &answer);
    std::vector<rt::DateRequest> dateRequests() const;
    int menuOpened() const;
    /** Every arrangement of the frame's windows asked for, in order. */
    std::vector<rt::WindowArrangement> arrangements() const;
    std::vector<std::pair<QString, QString>> helpShown() const;
    /** Every change of the pointer a thread asked for, in order. */
    std::vector<std::pair<rt::Cursor, int>> cursorHistory() const;
    /** Every report previewed, printed or written so far, in order. */
    std::vector<ReportRecord> reports() const;
    /** The pages of every report kept so far let go, as a previewer lets
     *  them go when it closes: the records stay, without their pages. */
    void dropReportPages();
    /** How the next previewer is left (closed when nothing is scripted). */
    void scriptPreview(rt::PreviewAnswer answer);
    /** Whether the next print dialog is confirmed (it is when nothing is scripted). */
    void scriptPrintDialog(bool confirm);
    /** When set, every box is answered at once with its default button. */
    void setAutoAnswer(bool on);
    void notifyAll();

    /** What a waiting test is woken by. Events that outlive the view (a
     *  driver's marker still queued on a thread) hold it, not the view. */
    struct Waker {
        std::mutex mutex;
        std::condition_variable cv;
        quint64 generation = 0;
        // the waits that a window's content changing may satisfy: with none,
        // a change wakes nobody (a window changes many times an event)
        std::atomic<int> watchingChanges{0};
        void wake();
    };
    std::shared_ptr<Waker> waker() const { return m_waker; }

private:
    std::shared_ptr<Waker> m_waker = std::make_shared<Waker>();
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<rt::WindowPtr> m_windows;
    std::deque<MessageRecord> m_pending;
    std::vector<MessageRecord> m_history;
    std::deque<QString> m_fileAnswers;
    std::vector<rt::FileDialogRequest> m_fileDialogs;
    std::deque<QDate> m_dateAnswers;
    std::vector<rt::DateRequest> m_dateRequests;
    std::vector<std::pair<QString, QString>> m_help;
    int m_menuOpened = 0;
    std::vector<rt::WindowArrangement> m_arrangements;
    std::vector<std::pair<rt::Cursor, int>> m_cursors;
    std::vector<ReportRecord> m_reports;
    std::deque<rt::PreviewAnswer> m_previewAnswers;
    std::deque<bool> m_printAnswers;
    quint64 m_nextId = 0;
    bool m_autoAnswer = false;
    bool m_closing = false;
    int m_inside = 0;          // threads waiting in message()
};

} // namespace ui
