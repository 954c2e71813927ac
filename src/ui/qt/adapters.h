#pragma once

#include "runtime/input.h"
#include "runtime/window.h"

#include <QColor>
#include <QIcon>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class QAction;
class QWidget;

namespace ui {

class WindowView;

/** What the layout engine made of a control: where it goes and how it looks. */
enum class Role {
    Field,          // a control of its container's grid
    FieldButton,    // a small tool button at the right of the field before it
    Band,           // a picture the window's top row of controls stands on, drawn behind it
    Command,        // a button of its window's (or container's) button row
    KeyHint,        // a grey hint of a button's key: drawn above the button
    Dissolved,      // a group that only held a hint and a button: nothing of its own
    Menu,           // a menu, menu item, separator, toolbar or toolbar button
};

/** The widgets of one family of controls: creates them, connects what the
 *  user does to the runtime's input path, shows the model, hands over what was
 *  typed and not yet accepted. */
class ControlAdapter {
public:
    ControlAdapter(WindowView &view, int number) : m_view(view), m_number(number) {}
    virtual ~ControlAdapter() = default;

    /** The control's widget; a container is filled by the layout engine. */
    virtual QWidget *create(const rt::ControlState &st, Role role) = 0;
    /** Called once every widget of the window exists. */
    virtual void built() {}
    virtual void connectInput() {}
    /** Shows what the model holds (the common looks are set by the view). */
    virtual void show(const rt::ControlState &st) = 0;
    /** What the user typed and has not accepted yet. */
    virtual std::optional<QVariant> typed() const { return std::nullopt; }
    /** A key the widget keeps for itself while it has the focus: the window's
     *  alerts and the navigator do not see it (a list scrolling sideways). */
    virtual bool keepsKey(int keyCode) const { return false; }
    /** The widget whose visibility stands for the control (a tab has none). */
    virtual bool ownsVisibility() const { return true; }

    QWidget *widget() const { return m_widget; }
    QAction *action() const { return m_action; }
    int number() const { return m_number; }

protected:
    const rt::WindowPtr &window() const;
    void act(rt::input::Action action);
    bool syncing() const;
    void edited();
    /** The model replaced the text under the user's hands. */
    void replaced();

    WindowView &m_view;
    int m_number;
    QWidget *m_widget = nullptr;
    QAction *m_action = nullptr;
};

using AdapterPtr = std::unique_ptr<ControlAdapter>;

// One maker per family; each lives in its own file.
AdapterPtr makeEntryAdapter(WindowView &view, const rt::ControlState &st);     // entries, texts, dates, numbers
AdapterPtr makeSpinAdapter(WindowView &view, const rt::ControlState &st);
AdapterPtr makeComboAdapter(WindowView &view, const rt::ControlState &st);     // combos and drop lists
AdapterPtr makeListAdapter(WindowView &view, const rt::ControlState &st);      // lists and trees
AdapterPtr makeCheckAdapter(WindowView &view, const rt::ControlState &st);     // check boxes and buttons
AdapterPtr makeRadioAdapter(WindowView &view, const rt::ControlState &st);     // radios and options
AdapterPtr makeSheetAdapter(WindowView &view, const rt::ControlState &st);     // sheets, tabs, groups, panels
AdapterPtr makeMenuAdapter(WindowView &view, const rt::ControlState &st);      // menus and toolbars
AdapterPtr makeImageAdapter(WindowView &view, const rt::ControlState &st);     // images, texts shown, lines, progress

AdapterPtr makeAdapter(WindowView &view, const rt::ControlState &st);

/** The pointer shape a control asks for, its entering and leaving, and a
 *  link's click (see adapter_pointer.cpp). */
void watchPointer(WindowView &view, QWidget *widget, const rt::ControlState &st);

/** Helpers shared by the adapters. */
QString mnemonicFree(QString s);
bool sameId(const QString &a, const QString &b);
/** A spin control with a picture other than a number's holds a text (a date). */
bool editsAsText(const rt::ControlDecl &d);
/** A small icon drawn by the program for a button that has no picture of its own. */
QIcon drawnIcon(const QString &text, int seed);
/** The runtime's colours are Windows COLORREFs: 0x00BBGGRR. */
QColor fromColorRef(long c);
/** The icon of a file when it exists, else an empty one. */
QIcon fileIcon(const QString &file);

} // namespace ui
