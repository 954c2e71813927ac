#pragma once

#include <QRect>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "look.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace rt {

/** The shapes of the mouse pointer a control asks for. */
enum class Pointer { Default, Hand };

/** Layout hint: where a control stands as its window grows, where the view
 *  cannot tell it from the declaration. */
enum class Anchor {
    Inferred,   // as the view lays it out: command buttons at the bottom right
    Left,       // a command button (or a group's buttons) at the left end of its button row
    Kept,       // a group that keeps its place at the top left and its size: its
                // controls side by side at their own sizes, as on a toolbar
};

/** Control types of a window declaration. */
enum class Ctl {
    Entry, Text, Rtf, Spin, Combo, DropCombo, List, DropList, Button, Radio, Check, Option,
    String, Prompt, Image, Region, Line, Box, Ellipse, Group, Custom, Ole, Progress,
    Menu, Item, MenuBar, Sheet, Tab, Panel, Toolbar, Separator,
};

/** One control as its window declares it. `parent` names the sheet, tab,
 *  group, option, menu or toolbar that holds it. */
struct ControlDecl {
    QString id;               // "?OK", "?FIR:NAZWA", "?4_5"
    Ctl type = Ctl::Entry;
    QString text;             // caption, prompt, menu text
    QString picture;          // "@s20", "@d6", "@n10.2"
    int key = 0;              // key bound to a button or item
    QString parent;
    bool required = false;
    bool hidden = false;
    bool disabled = false;
    bool readOnly = false;
    bool tree = false;        // a list shown as a tree
    bool password = false;    // an entry that shows no characters
    bool immediate = false;   // an entry that reports every keystroke (a new selection)
    QStringList columns;      // list column headers
    QStringList from;         // fixed choices of a drop list or combo
    QRect rect;               // position and size in window units (0 = laid out by the view)
    QString icon;
    QString tip;
    QVariant initial;         // initial value
    /** Layout hint: the field a button stands beside, where the button does
     *  not follow it directly (the view places it at the field's right). */
    QString belongsTo;
    /** Layout hint: an editor laid over a cell of the list named by
     *  `belongsTo`, the one of this column (1-based) on the list's current row. */
    int editsColumn = 0;
    Anchor anchor = Anchor::Inferred;
    ControlLook look{};       // columns, bars, font, line height

    // -- interaction (see interaction.h) -----------------------------------------
    /** Rows of this list can be dragged; the drag carries this name. */
    QString dragId;
    /** The drags this list takes (their names). */
    QStringList dropIds;
    /** A list whose rows the user marks (a tick per row). */
    bool marking = false;
    /** A column (1-based) whose click does what Space does on the row. */
    int markColumn = 0;
    /** A text that offers no context menu of its own (copy, select all):
     *  the right button on it shows nothing. */
    bool noContextMenu = false;
    /** The pointer over the control, and whether entering and leaving it are
     *  reported (MouseIn, MouseOut). */
    Pointer pointer = Pointer::Default;
    bool hover = false;
    /** A splitter: the controls on its left (or top) and on its right (or
     *  below), and whether it stands between them side by side. */
    QStringList splitFirst;
    QStringList splitSecond;
    bool splitVertical = true;
};

/** What a window is to the views: most are windows of their own; the
 *  ribbon's model is drawn by the frame at its top, and a pop-up menu is shown
 *  as the desktop's menu at the pointer. */
enum class WindowKind {
    Window,
    Ribbon,
    PopupMenu,
};

struct WindowDecl {
    QString title;
    WindowKind kind = WindowKind::Window;
    int width = 0;
    int height = 0;
    QString icon;
    bool resizable = false;
    bool modal = false;       // a dialog over its caller rather than a child of the frame
    bool frame = false;       // the application frame itself
    bool hidden = false;      // opens hidden (start-message windows)
    std::vector<ControlDecl> controls;
};

/** One list row: its column texts and, for trees, the level (1 = top). */
struct Row {
    QStringList cells;
    int level = 1;
    bool expanded = true;
    QString icon{};   // rows written as {{cells}} leave it empty
    /** Text colour of each column as 0xRRGGBB; -1 (or no entry) is the row's own. */
    std::vector<long> colors{};
    RowColors look{};             // the whole row's colours
    std::vector<long> backgrounds{};   // background of each column, as `colors`
    /** The picture of each column; an empty one (or no entry) shows none, but
     *  the first column falls back to `icon`. */
    QStringList icons{};
    /** Marked by the user in a list in marking mode. */
    bool marked = false;
    bool operator==(const Row &) const = default;
};

/** What a window has drawn on itself (the highlighter's box and indicator). */
struct Drawing {
    enum Kind { Box, Text } kind = Box;
    QRect rect;
    long border = -1;
    long fill = -1;
    QString text;
    long color = -1;
};

/** The declaration of no control (a state asked of a control that is not there). */
const ControlDecl &noControlDecl();

struct ControlState {
    ControlState() = default;
    /** The state of a declared control. The declaration is shared, not
     *  copied: a frame has hundreds of controls and the views copy states. */
    explicit ControlState(std::shared_ptr<const ControlDecl> declared);
    explicit ControlState(ControlDecl declared);

    /** Keeps `decl` alive for as long as this state or a copy of it lives. */
    std::shared_ptr<const ControlDecl> declared;
    const ControlDecl &decl = noControlDecl();
    int number = 0;
    QString text;             // caption shown (buttons, prompts, items)
    QVariant value;           // entry text, check 0/1, option choice, spin value
    bool hidden = false;
    bool disabled = false;
    bool readOnly = false;
    bool required = false;
    std::vector<Row> rows;    // lists, trees, drop lists
    int selected = 0;         // 1-based row, 0 = none
    QStringList from;
    long background = -1;
    long fontColor = -1;
    int fontStyle = 400;
    /** The alert slots (1..255) set, each with its key: most controls have
     *  none, and a window opens with hundreds of controls. */
    std::vector<std::pair<int, int>> alerts;
    int progress = 0;
    QRect rect;
    ControlLook look;
    int split = 0;            // a splitter's first side, per mille (0 = as laid out)
    /** The least and greatest value a spin box offers (a date spin: day
     *  numbers); a null one leaves that side open. */
    QVariant low;
    QVariant high;
    /** The column (1-based) of a list the mouse pressed last; 0 before any. */
    int pressedColumn = 0;
    QString tip;              // the tooltip shown now (the declared one until changed)
};

/** A picture filling the back of a frame's client area, tiled or drawn once
 *  to its size; an empty file means none. */
struct Wallpaper {
    QString file;             // "~1600_bg_belvo.jpg": a picture of the program, else a path
    bool tiled = false;
    bool operator==(const Wallpaper &) const = default;
};

class Window;
using WindowPtr = std::shared_ptr<Window>;

/** Observer of windows: the Qt view and the headless view. Calls arrive on the
 *  window's own thread; an observer that renders elsewhere copies what it needs. */
class WindowObserver {
public:
    virtual ~WindowObserver() = default;
    virtual void windowOpened(const WindowPtr &w) = 0;
    virtual void windowChanged(const WindowPtr &w, int control) = 0;   // 0 = the window itself
    virtual void windowClosed(const WindowPtr &w) = 0;
};

/** A window as a model: its declaration and live properties. It belongs to the
 *  thread that opened it; only that thread changes it, every other thread reads
 *  it through the locked getters. */
class Window : public std::enable_shared_from_this<Window> {
public:
    static WindowPtr create(WindowDecl decl, const QString &procedure);

    quint64 serial() const { return m_serial; }
    int thread() const { return m_thread; }
    QString procedure() const { return m_procedure; }
    const WindowDecl &decl() const { return *m_decl; }

    // -- controls by id and number --------------------------------------------
    /** Number of a control by its id: positive in declaration order, negative for
     *  menu items and toolbar buttons; 0 when the window has no such control. */
    int ctl(const QString &id) const;
    QString idOf(int control) const;
    Ctl typeOf(int control) const;
    bool has(int control) const;
    int firstControl() const { return m_first; }
    int lastControl() const { return m_last; }
    std::vector<int> controls() const;            // every number, declaration order
    ControlState state(int control) const;        // a copy

    // -- reading (any thread) -------------------------------------------------
    QString title() const;
    QString text(int control) const;
    QVariant value(int control) const;
    QString valueText(int control) const { return value(control).toString(); }
    bool hidden(int control) const;
    bool disabled(int control) const;
    std::vector<Row> rows(int control) const;
    int selected(int control) const;
    int focus() const;
    QRect geometry() const;
    bool isHidden() const;
    bool isIconized() const;
    bool isMaximized() const;
    /** Where the window stands and how large it is when not maximized: while
     *  it is maximized, the place it goes back to; otherwise geometry(). */
    QRect normalGeometry() const;
    bool isOpen() const { return m_open.load(); }
    bool isActive() const;
    std::vector<Drawing> drawings() const;
    QSize minimumSize() const;
    int windowAlert(int key) const;               // 1 when the window alerts the key
    /** The status-bar zones of a frame (1..9). Any thread may write them: they
     *  are texts for the user and nothing of the window's logic reads them. */
    QString statusText(int zone) const;
    void setStatusText(int zone, const QString &text);

    // -- changing (owner thread) ----------------------------------------------
    void setTitle(const QString &t);
    void setText(int control, const QString &t);
    /** An option's new value takes the focus to the radio it chooses when the
     *  focus is in the option: the choice with the keyboard is the choice made. */
    void setValue(int control, const QVariant &v);
    void setHidden(int control, bool on);
    void setDisabled(int control, bool on);
    void setReadOnly(int control, bool on);
    void setRequired(int control, bool on);
    void setRows(int control, std::vector<Row> rows);
    void setSelected(int control, int row);
    void setFrom(int control, const QStringList &items);
    void setBackground(int control, long color);
    void setFontStyle(int control, int style);
    void setFontColor(int control, long color);
    void setProgress(int control, int percent);
    /** The bounds of a spin box (see `ControlState::low`). */
    void setRange(int control, const QVariant &low, const QVariant &high);
    /** The column of a list the mouse pressed last (see `ControlState`). */
    void setPressedColumn(int control, int column);
    int pressedColumn(int control) const;
    void setTip(int control, const QString &tip);
    /** Moves (and sizes) a control; window units. */
    void setRect(int control, const QRect &r);
    QRect rect(int control) const;
    /** The back of a frame's client area. */
    void setWallpaper(const Wallpaper &w);
    Wallpaper wallpaper() const;
    ControlLook look(int control) const;
    void setLook(int control, const ControlLook &look);
    /** A row (1-based) of a list marked or unmarked; the rows read back. */
    void setMarked(int control, int row, bool on);
    std::vector<int> marked(int control) const;
    /** Where a splitter stands: the share (per mille) of the first side. */
    void setSplit(int control, int perMille);
    int split(int control) const;
    void setFocus(int control);
    /** A focused control that has turned grey gives the focus back to the
     *  control that had it before, else to the first field. The window's
     *  loop asks once an event is handled, after the procedure has put the
     *  focus where its step leads. */
    void focusOffDisabled();
    /** The procedure puts the focus on a control (a refused value sends the
     *  user back to its field): a focus move the user made before is stale. */
    void chooseFocus(int control);
    /** How many times the procedure chose the focus: a user's focus move
     *  carries the count it was made at. */
    unsigned focusChoices() const { return m_focusChoices.load(std::memory_order_acquire); }
    void setGeometry(const QRect &r);
    void setMinimumSize(int w, int h);
    void setWindowHidden(bool on);
    void setIconized(bool on);
    void setMaximized(bool on);
    /** The place a maximized window goes back to, as the view knows it. */
    void setNormalGeometry(const QRect &r);
    void setActive(bool on);                      // brought to the front
    void alert(int control, int slot, int key);   // slot 1..255; key 0 clears
    int alertSlot(int control, int slot) const;
    bool alerts(int control, int key) const;      // any slot of the control holds the key
    void alertWindow(int key);
    void draw(const Drawing &d);
    void erase(const QRect &r);                   // removes drawings inside r

    /** The radios of an option, in declaration order. */
    std::vector<int> radiosOf(int option) const;
    /** The radio (1-based, of radiosOf) the option's value chooses: the item
     *  of its list of values, else the radio's number, else the radio whose
     *  text the value is; 0 when it chooses none. */
    int chosenRadio(int option) const;
    /** The chosen radio's control number; 0 when the value chooses none. */
    int chosenRadioControl(int option) const;
    /** The option a radio belongs to; 0 for a radio of its own or another control. */
    int optionOf(int radio) const;

    /** Tab order: the next (or previous) control that can take the focus. */
    int nextTabStop(int from, bool forward) const;
    bool canFocus(int control) const;
    /** Whether the user can reach a control: it is shown and enabled, and a
     *  page it lies on is shown, enabled and its sheet's page in front. */
    bool reachable(int control) const;

    // -- lifecycle --------------------------------------------------------------
    void open();
    void close();

    static void setObserver(WindowObserver *o);
    static WindowObserver *observer();

private:
    Window(WindowDecl decl, const QString &procedure);
    void changed(int control);
    void focusFollowsChoice(int option);
    ControlState *find(int control);
    const ControlState *find(int control) const;

    quint64 m_serial;
    int m_thread;
    QString m_procedure;
    /** Shared with every control's state (see `ControlState::declared`). */
    std::shared_ptr<const WindowDecl> m_decl;
    mutable std::mutex m_mutex;
    std::vector<ControlState> m_controls;
    /** Each control's number by its id, case-folded; the controls are made
     *  once, with the window. */
    QHash<QString, int> m_byId;
    /** Where each control's state lies in `m_controls`, by its number:
     *  positive ones first, then negative ones counted from -1. */
    std::vector<int> m_positiveAt, m_negativeAt;
    QString m_title;
    int m_focus = 0;
    int m_focusBefore = 0;   // the control that had the focus before m_focus
    std::atomic<unsigned> m_focusChoices{0};
    QRect m_geometry;
    QSize m_minimum;
    bool m_hidden = false;
    bool m_iconized = false;
    bool m_maximized = false;
    QRect m_normal;                               // while maximized: the place it goes back to
    bool m_active = false;
    std::vector<int> m_windowAlerts;
    std::vector<Drawing> m_drawings;
    std::array<QString, 10> m_status;
    Wallpaper m_wallpaper;
    int m_first = 0;
    int m_last = 0;
    std::atomic<bool> m_open{false};
};

} // namespace rt
