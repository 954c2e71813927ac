#pragma once

#include "runtime/view.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

class QEventLoop;
class QMainWindow;
class QKeyEvent;
#include <QMdiArea>

namespace ui {

class WindowView;

/** The desktop view: runtime windows as Qt widgets. The frame window becomes
 *  the main window with the MDI area, every other window a subwindow of it
 *  (or a dialog when modal). Window calls arrive on the windows' own threads
 *  and are carried over to the GUI thread; message boxes and file dialogs
 *  block only their caller.
 *
 *  The program, on the GUI thread (thread 1):
 *      ui::QtView view;
 *      view.install();
 */
class QtView : public QObject, public rt::View {
    Q_OBJECT
public:
    /** Made on the GUI thread, after the QApplication. */
    explicit QtView(QObject *parent = nullptr);
    ~QtView() override;

    /** Makes this the process's view and window observer and installs the pump. */
    void install();
    /** Polish for Qt's own texts (file dialog, standard buttons) and the
     *  Polish locale for numbers and dates; once per process. */
    static void installPolish();
    /** Lets runtime waits on the calling (GUI) thread keep the widgets alive. */
    void installPump();

    void windowOpened(const rt::WindowPtr &w) override;
    void windowChanged(const rt::WindowPtr &w, int control) override;
    void windowClosed(const rt::WindowPtr &w) override;
    int message(const rt::MessageRequest &request) override;
    QString fileDialog(const rt::FileDialogRequest &request) override;
    QDate chooseDate(const rt::DateRequest &request) override;
    void showHelp(const QString &file, const QString &topic) override;
    void openMenu() override;
    void arrangeWindows(rt::WindowArrangement how) override;
    void showCursor(rt::Cursor cursor, int thread) override;
    // the reports' previewer, printer and PDF (reportpreview.cpp)
    rt::PreviewAnswer previewReport(const rt::ReportDocument &document, int thread) override;
    bool printReport(const rt::ReportDocument &document, int thread) override;
    bool writePdf(const rt::ReportDocument &document, const QString &path) override;

    /** The frame's main window, once the frame has opened. */
    QMainWindow *frame() const;
    QMdiArea *mdiArea() const { return m_mdi; }
    /** The widgets of an open window (GUI thread). */
    WindowView *viewOf(const rt::WindowPtr &w) const;

    /** "Pliki graficzne|*.jpg;*.bmp|Wszystkie pliki|*.*" in Qt's filter form. */
    static QString qtFilter(const QString &filter);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Open {
        rt::WindowPtr window;          // kept alive while its widgets exist
        QPointer<WindowView> view;
        QPointer<QWidget> host;
        quint64 opener = 0;            // the window that had the keyboard when this one opened
    };
    struct Shared;

    void openOnGui(const rt::WindowPtr &w);
    void listWindowsIn(WindowView *frameView);
    void closeOnGui(const rt::WindowPtr &w);
    void flushChanges(quint64 serial);
    WindowView *keyTarget(QObject *watched) const;
    /** The newest window of a thread takes the keyboard back (after its
     *  message box); false when the thread has none on the screen. */
    bool giveBackKeyboard(int thread);
    /** The window takes the keyboard, on the control its model has focused. */
    void giveBackKeyboard(WindowView &view);
    /** The thread's newest window that may take the keyboard. */
    WindowView *newestOf(int thread) const;
    // -- who has the keyboard: one record of it for menus, boxes and closing windows
    /** A window the user works in got the keyboard: it is the newest of the order. */
    void noteKeyboard(WindowView *view);
    /** The window that last had the keyboard and is still on the screen. */
    WindowView *keyboardOwner() const;
    /** The window of `serial` if it is open on the screen inside the frame to take the keyboard. */
    WindowView *keyboardTaker(quint64 serial) const;
    /** A menu closed: unless its choice put the keyboard somewhere, it goes
     *  back to the window that had it. */
    void menuClosed();
    /** A modal window or box stands over the frame: its menus, keys and clicks wait. */
    bool frameBlocked() const;
    /** The frame's menus and toolbars are shut while it is blocked. */
    void showFrameBlocked(bool blocked);
    /** Alt and a letter that a control of `view` names, when the frame's menu names it too. */
    bool ownMnemonic(WindowView *view, QKeyEvent *key) const;
    QWidget *ownerFor(int thread) const;
    void pumpOnce(int timeoutMs);
    /** Does the work other threads and this one queued for the GUI thread, in order. */
    void drainInbox();
    /** Runs `show` on the GUI thread and blocks the caller until it calls `done`. */
    QVariant await(const std::function<void(std::function<void(QVariant)> done)> &show);

    std::shared_ptr<Shared> m_shared;   // what other threads may reach, even during our end
    std::map<quint64, Open> m_open;
    QPointer<QMainWindow> m_frame;
    QPointer<QMdiArea> m_mdi;
    WindowView *m_frameView = nullptr;
    std::vector<QEventLoop *> m_pumpLoops;
    std::vector<quint64> m_keyboardOrder;   // windows as they had the keyboard, the newest last
    std::set<int> m_waiting;            // threads showing the wait pointer (GUI thread)
    int m_boxes = 0;                    // message boxes on the screen (GUI thread)
    bool m_waitShown = false;           // the wait pointer overrides the others
    bool m_frameBlocked = false;        // as Qt last told the frame (GUI thread)
    void applyCursor();
};

} // namespace ui
