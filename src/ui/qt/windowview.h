#pragma once

#include "runtime/window.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <set>

class QAction;
class QLabel;
class QMainWindow;
class QButtonGroup;
class QFormLayout;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QToolBar;

namespace ui {

class DrawingOverlay;

/** The widgets of one runtime window, built from its declaration and kept in
 *  step with its model on the GUI thread. Whatever the user does goes back as
 *  an event to the window's own thread; the widgets never change the model
 *  themselves.
 *
 *  An option's value is the 1-based number of its chosen radio among the
 *  option's radios (0 = none); a model value that is a radio's text chooses
 *  that radio too. A sheet's value is the 1-based number of its shown tab. */
class WindowView : public QWidget {
    Q_OBJECT
public:
    /** `body` false builds only the menu bar and the toolbar (the frame, whose
     *  client area is the MDI area). */
    WindowView(rt::WindowPtr window, bool body, QWidget *parent = nullptr);
    ~WindowView() override;

    const rt::WindowPtr &window() const { return m_window; }
    QMenuBar *menuBar() const { return m_menuBar; }
    QToolBar *toolBar() const { return m_toolBar; }

    /** The widget that holds this view on screen: an MDI subwindow, a dialog,
     *  the frame's main window, or the view itself. Its close box and resizes
     *  go to the runtime. */
    void setHost(QWidget *host);
    QWidget *host() const { return m_host; }

    /** The window's size in pixels for its size in window units. */
    QSize toPixels(QSize units) const;
    QRect toPixels(const QRect &units) const;
    QSize toUnits(QSize pixels) const;

    /** Re-reads the given controls (0 = the window itself) from the model. */
    void sync(const std::set<int> &controls);
    void syncAll();
    /** Puts the model's focus on its widget (when this window is the active one). */
    void applyFocus();
    void syncStatusBar(QMainWindow *main);

    /** A key typed into this window. Returns true when the runtime takes it
     *  (it is posted and Qt must not see it). `shortcutPhase` is Qt's
     *  shortcut-override pass: only keys the window explicitly claims win
     *  over Qt's shortcuts (mnemonics, the menu bar). */
    bool takeKey(QKeyEvent *event, bool shortcutPhase);
    bool takeKeyRelease(QKeyEvent *event);

    /** The control number a widget of this view stands for, 0 if none. */
    int controlOf(const QWidget *widget) const;
    QWidget *widgetOf(int control) const;
    QAction *actionOf(int control) const;

    QSize sizeHint() const override;

    /** The user moved the focus: leaving `from` commits its edit, arriving at
     *  `to` tells the runtime. */
    void focusMoved(QWidget *from, QWidget *to);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Item {
        rt::Ctl type = rt::Ctl::Entry;
        QWidget *widget = nullptr;      // the control's widget (a page for a tab)
        QAction *action = nullptr;      // menu items and toolbar buttons
        QMenu *menu = nullptr;
        QButtonGroup *radios = nullptr; // an option's radios
        std::vector<rt::Row> rows;      // what a list or drop list shows
        QStringList from;
        QString text;
        int key = 0;
    };

    void build(bool body);
    void buildMenus(const std::vector<rt::ControlState> &all);
    void buildToolbar(const std::vector<rt::ControlState> &all);
    void buildContainer(QWidget *container, const QString &parentId, const std::vector<rt::ControlState> &all);
    QWidget *makeControl(const rt::ControlState &st, const std::vector<rt::ControlState> &all);
    void connectControl(int number, const rt::ControlState &st);
    void syncControl(int number);
    void syncWindow();
    void syncRows(int number, Item &item, const rt::ControlState &st);

    /** Sends an event to the window's thread; `apply` runs there first. */
    void post(int event, int control, std::function<void(rt::Window &)> apply = {}, int keyCode = 0);
    /** A typed but not yet accepted value goes to the model with its accepted event. */
    void commit(int control);
    void commitFocused();
    bool runtimeClaims(int code) const;
    QSize chrome() const;
    /** The user resized the window: the model learns its new size, then the event. */
    void sizedTo(QSize pixels);
    void placeHost();

    rt::WindowPtr m_window;
    std::map<int, Item> m_items;
    std::set<int> m_edited;             // controls typed into since their last accept
    std::set<int> m_boundKeys;
    QMenuBar *m_menuBar = nullptr;
    QToolBar *m_toolBar = nullptr;
    QPointer<QWidget> m_host;
    std::vector<QLabel *> m_statusZones;
    DrawingOverlay *m_overlay = nullptr;
    double m_xScale = 1.75;
    double m_yScale = 1.75;
    int m_syncing = 0;                  // widget changes made by the view itself
    bool m_altAlone = false;
    bool m_lastActive = false;
    QRect m_lastGeometry;               // window units, as last shown or sent
    QSize m_designPixels;
};

} // namespace ui
