#pragma once

#include "adapters.h"

#include "runtime/window.h"

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <set>

class QAction;
class QLabel;
class QMainWindow;
class QKeyEvent;
class QMenuBar;
class QToolBar;

namespace ui {
struct LayoutPlan;

/** The widgets of one runtime window, built from its declaration and kept in
 *  step with its model on the GUI thread. Whatever the user does goes back
 *  through the runtime's input path to the window's own thread; the widgets
 *  never change the model themselves.
 *
 *  The view keeps the layout, the keys and the host's geometry; one adapter per
 *  family of controls makes, connects and shows the widgets. */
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
    /** Where the window may stand (the frame's client area, global
     *  coordinates) and the window it was opened from, to centre it on. */
    void setPlacement(std::function<QRect()> clientArea, QWidget *caller);

    /** Window units: a quarter of the font's average character across, an
     *  eighth of its height down. */
    QSize toPixels(QSize units) const;
    QRect toPixels(const QRect &units) const;
    QSize toUnits(QSize pixels) const;

    /** Re-reads the given controls (0 = the window itself) from the model. */
    void sync(const std::set<int> &controls);
    void syncAll();
    /** Puts the model's focus on its widget (when this window is the active one). */
    void applyFocus();
    /** Selects a field's whole text: what the user types next replaces it. */
    static void selectText(QWidget *field);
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
    ControlAdapter *adapterOf(int control) const;
    Role roleOf(int control) const;

    QSize sizeHint() const override;
    bool event(QEvent *e) override;
    /** How long the last layout pass took, in microseconds. */
    qint64 layoutMicros() const { return m_layoutMicros; }

    /** The user moved the focus: leaving `from` commits its edit, arriving at
     *  `to` tells the runtime. */
    void focusMoved(QWidget *from, QWidget *to);

    // -- for the adapters --------------------------------------------------------
    void act(rt::input::Action action);
    bool syncing() const { return m_syncing > 0; }
    void setEdited(int control, bool on);
    bool isEdited(int control) const { return m_edited.count(control) > 0; }
    /** A typed but not yet accepted value goes to the model with its accepted event. */
    void commit(int control);
    void commitFocused();
    /** What committing the control (the focused one) posts, to post with more. */
    rt::input::Action committed(int control);
    rt::input::Action committedFocus();
    /** The controls whose parent is `id`, in declaration order. */
    std::vector<int> childrenOf(const QString &id) const;
    /** The key-hint texts the layout found for a button. */
    QString hintOf(int button) const;
    /** Makes (once) the widget of a control in the role the layout gave it. */
    QWidget *widgetFor(const rt::ControlState &st, Role role, QWidget *parent);
    /** A sheet's page filled only when it first comes forward. */
    void deferPage(QWidget *page, int tab, std::vector<int> controls);
    void buildPage(QWidget *page);
    void setMenuBar(QMenuBar *bar) { m_menuBar = bar; }
    void setToolBar(QToolBar *bar) { m_toolBar = bar; }
    bool isDefaultButton(int control) const { return control && control == m_defaultButton; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    /** Tab goes round the window's own controls, never out into the frame. */
    bool focusNextPrevChild(bool next) override;

private:
    void build(bool body);
    void syncControl(int number);
    void syncWindow();
    bool runtimeClaims(int code) const;
    QSize chrome() const;
    /** The user resized the window: the model learns its new size, then the event. */
    void sizedTo(QSize pixels);
    void keepMaximizeMargins();
    void rememberNormalPlace();
    /** Where the host stands when not maximized, in window units. */
    QRect normalPlaceInUnits() const;
    void placeHost();
    /** A dialog that opened has the keyboard once the window manager has mapped it. */
    void takeKeyboardOnceMapped();
    /** Lays a cell's editor over the cell of its list's current row. */
    void placeCellEditor(int editor, int list);
    void fitContents();
    void resizeHost(QSize size);

    rt::WindowPtr m_window;
    std::vector<rt::ControlState> m_decls;          // as the window was built
    std::map<int, AdapterPtr> m_adapters;
    std::map<int, Role> m_roles;
    std::map<int, QString> m_hints;                  // button -> key hint texts
    std::map<int, int> m_hintButton;                 // key hint's text -> its button
    std::map<int, int> m_dissolvedIn;                // button -> the group it stood in
    std::map<QWidget *, std::pair<int, std::vector<int>>> m_deferred;   // page -> its tab and controls
    std::set<int> m_waiting;                                           // controls of pages not filled yet
    std::set<int> m_connected;                                         // adapters wired to the input path
    std::unique_ptr<LayoutPlan> m_plan;
    std::set<int> m_edited;             // controls typed into since their last accept
    std::set<int> m_boundKeys;
    QMenuBar *m_menuBar = nullptr;
    QToolBar *m_toolBar = nullptr;
    QPointer<QWidget> m_host;
    std::vector<QLabel *> m_statusZones;
    QWidget *m_overlay = nullptr;            // what the window drew on itself
    double m_xScale = 1.75;
    double m_yScale = 1.75;
    int m_syncing = 0;                  // widget changes made by the view itself
    bool m_placingMaximized = false;    // a maximized child is being given its margins
    bool m_marginsKept = false;         // maximized with the margins: Qt's restore place is not the window's
    bool m_restoringPlace = false;
    QRect m_normalPlace;                // the host's place before it was maximized
    bool m_altAlone = false;
    bool m_lastActive = false;
    QRect m_lastGeometry;               // window units, as last shown or sent
    QSize m_designPixels;
    qint64 m_layoutMicros = 0;
    int m_defaultButton = 0;
    bool m_arrivalSelected = false;     // the field that first had the focus showed its text selected
    void keepInsideTheFrame(bool centre);
    bool whereCentred() const;
    /** A window is never so narrow that its title bar cuts its title. */
    void keepTitleWhole();
    QString m_titleKept;
    // the width the kept title needs: a later placing of the window from its
    // model (which knows only the declared size) does not cut the title again
    int m_titleWidth = 0;
    /** The view's own reports of a move or a size, posted to the window's
     *  thread and not yet taken by the model there. */
    void reportGeometry(rt::input::Action action);
    std::shared_ptr<std::atomic<int>> m_geometryReports = std::make_shared<std::atomic<int>>(0);
    /** A dialog centred over its owner follows it while the owner still
     *  finds its place (the frame at start) and the user has not moved it. */
    bool m_followOwner = false;
    QPoint m_centredAt;
    QPointer<QWidget> m_ownerArea;
    void scrollWhenTooBig(QSize room);
    QWidget *m_client = nullptr;        // the window's controls, above its button row
    QSize m_room;                       // what the frame leaves the controls once they scroll
    QSize m_decoration{0, 0};           // a dialog's frame from the window manager, as last known
    std::function<QRect()> m_clientArea;
    QPointer<QWidget> m_caller;
    bool m_placed = false;              // placed once: later only kept inside the frame
    bool m_placeWhenNormal = false;     // a place given while maximized, for when it is not
    bool m_stateCheckQueued = false;    // the desktop's change of state read once it settles
    static constexpr int kStateSettles = 60;   // milliseconds
};

} // namespace ui
