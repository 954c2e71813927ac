#pragma once

#include "headlessview.h"

#include "runtime/input.h"
#include "runtime/threads.h"

#include <stdexcept>

namespace ui {

/** A test failed through the driver: a window did not come, or a message box
 *  came that the test did not expect. The text says what was seen. */
class DriverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/** Drives the program as a user would, through the headless view: waits for
 *  windows, presses, types, chooses, answers message boxes, reads controls.
 *  Every action waits until the window's thread has handled it (or until the
 *  thread shows a message box). */
class Driver {
public:
    explicit Driver(HeadlessView &view, int timeoutMs = 15000);

    /** Starts a registered procedure on a thread of its own. */
    int start(const QString &procedure, const QString &p1 = {}, const QString &p2 = {}, const QString &p3 = {});

    /** A window by its procedure name or its title. */
    rt::WindowPtr waitWindow(const QString &procedureOrTitle);
    rt::WindowPtr findWindow(const QString &procedureOrTitle) const;
    void waitClosed(const rt::WindowPtr &w);
    bool waitThreadEnded(int thread);

    void press(const rt::WindowPtr &w, const QString &id);
    void type(const rt::WindowPtr &w, const QString &id, const QString &text);
    void check(const rt::WindowPtr &w, const QString &id, bool on);
    /** A click on a number spin box's arrow: up by `steps`, or down when negative. */
    void step(const rt::WindowPtr &w, const QString &id, int steps);
    /** Keystrokes in an entry that reports each one, up to the text given;
     *  the entry is not left (nor accepted). */
    void typing(const rt::WindowPtr &w, const QString &id, const QString &text);
    /** Chooses a row (1-based) of a list, tree or drop list. */
    void choose(const rt::WindowPtr &w, const QString &id, int row);
    /** Chooses the row whose first column (or the item) has the text. */
    void choose(const rt::WindowPtr &w, const QString &id, const QString &text);
    void focus(const rt::WindowPtr &w, const QString &id);
    /** Brings a tab (1-based) of a sheet to the front. */
    void showTab(const rt::WindowPtr &w, const QString &sheet, int tab);
    void key(const rt::WindowPtr &w, int keyCode);

    // -- the mouse beyond clicks (see runtime/interaction.h) -------------------
    /** The right mouse button on a control (on a list's row when `row` > 0). */
    void contextMenu(const rt::WindowPtr &w, const QString &id, int row = 0);
    /** Drags a row of one list onto another; fails when the lists take no such drag. */
    void drag(const rt::WindowPtr &w, const QString &from, int row, const QString &to);
    /** Marks or unmarks a row of a list in marking mode. */
    void mark(const rt::WindowPtr &w, const QString &id, int row, bool on);
    /** A click in a list's mark column on a row. */
    void clickMark(const rt::WindowPtr &w, const QString &id, int row);
    /** A double click on a list's cell: row and column 1-based. */
    void doubleClick(const rt::WindowPtr &w, const QString &id, int row, int column);
    /** The pointer enters (or leaves) a control. */
    void hover(const rt::WindowPtr &w, const QString &id, bool entered);
    /** A drop list about to drop down. */
    void dropDown(const rt::WindowPtr &w, const QString &id);
    void post(const rt::WindowPtr &w, int event, const QString &id = {});
    /** Waits until the window's thread has handled everything posted so far. */
    void settle(const rt::WindowPtr &w);

    QString text(const rt::WindowPtr &w, const QString &id) const;
    QString value(const rt::WindowPtr &w, const QString &id) const;
    bool hidden(const rt::WindowPtr &w, const QString &id) const;
    bool disabled(const rt::WindowPtr &w, const QString &id) const;
    std::vector<rt::Row> rows(const rt::WindowPtr &w, const QString &id) const;
    QStringList column(const rt::WindowPtr &w, const QString &id, int col = 0) const;
    /** The look a control is shown in: columns, bars, font, line height, icon. */
    rt::ControlLook look(const rt::WindowPtr &w, const QString &id) const;
    /** How one cell of a list (row 1-based, column 0-based) is drawn: the
     *  selected row in its bar for the focus the list has, any other in its
     *  own colours; with its column's width and alignment. */
    struct Cell {
        long text = -1;
        long background = -1;
        int width = 0;
        rt::Align align = rt::Align::Left;
    };
    Cell cell(const rt::WindowPtr &w, const QString &id, int row, int col = 0) const;

    /** The next message box; fails when none comes. */
    MessageRecord waitMessage();
    /** Answers the box with a button number or a button text ("&Tak"). */
    void answer(const MessageRecord &box, int button);
    void answer(const MessageRecord &box, const QString &button);
    /** Waits for a box whose text contains `textPart` and answers it. */
    MessageRecord expectMessage(const QString &textPart, int button = 1);
    bool noMessagePending() const { return !m_view.pendingMessage(); }
    std::vector<MessageRecord> messages() const { return m_view.messageHistory(); }

    /** The pointers one thread asked for, in order, from entry `from` of the
     *  whole history on (cursorMark() taken before a step gives its own). */
    std::vector<rt::Cursor> cursors(int thread, size_t from = 0) const;
    size_t cursorMark() const { return m_view.cursorHistory().size(); }
    /** Whether the thread showed the wait pointer since `from`, and gave the
     *  arrow back after each time. */
    bool waited(int thread, size_t from) const;

    /** The reports finished so far: previewed, printed or written as PDF. */
    std::vector<ReportRecord> reports() const { return m_view.reports(); }
    void dropReportPages() { m_view.dropReportPages(); }
    /** Waits until the `n`-th report (1-based) has been finished. */
    ReportRecord waitReport(int n = 1);
    /** `n` ticks of the window's timer, each handled before the next (while
     *  the tests step the timers themselves). */
    void tick(const rt::WindowPtr &w, int n = 1);

    HeadlessView &view() { return m_view; }
    int timeout() const { return m_timeout; }

private:
    int control(const rt::WindowPtr &w, const QString &id) const;
    void send(const rt::WindowPtr &w, rt::EventMsg msg);
    void act(const rt::WindowPtr &w, rt::input::Action action);
    [[noreturn]] void fail(const QString &what) const;
    void failOnUnexpectedBox() const;

    HeadlessView &m_view;
    int m_timeout;
};

} // namespace ui
