#pragma once

#include "adapters.h"

#include "runtime/window.h"

#include <QString>

#include <QRect>

#include <map>
#include <vector>

class QGridLayout;
class QHBoxLayout;
class QWidget;

namespace ui {

class WindowView;

/** What the layout engine reads off a declaration before any widget exists:
 *  the role of every control, the key hints of the buttons, the field each
 *  field button belongs to and the groups that dissolve into the button row. */
struct LayoutPlan {
    std::map<int, Role> roles;
    std::map<int, QString> hints;        // button -> its key hint's text
    std::map<int, int> hintControls;     // button -> the text control of its key hint
    std::map<int, int> fieldOf;          // field button -> its field
    std::map<int, int> cellEditors;      // editor laid over a list's cell -> the list
    std::map<int, int> cellButtons;      // button at the right end of such an editor -> the editor
    std::map<int, int> dissolvedIn;      // command button -> the group it stood in
    bool hasDefault = false;
    int defaultButton = 0;

    static LayoutPlan make(const std::vector<rt::ControlState> &all);
};

/** Turns a window's declaration into native layouts: prompt and field pairs as
 *  grid rows with the prompt as the field's buddy, field buttons at the right
 *  of their field, the command buttons in one row at the bottom right, groups
 *  as group boxes, sheets as tab widgets, lists and texts taking the free
 *  space. A declaration that places a control itself (a rectangle) keeps it
 *  there. The tab order follows the order the rows are laid out in. */
class LayoutEngine {
public:
    LayoutEngine(WindowView &view, const std::vector<rt::ControlState> &all, const LayoutPlan &plan);

    /** Lays out the window's own controls into `client` and its command
     *  buttons into `buttons` (a row at the bottom right). */
    void layOut(QWidget *client, QHBoxLayout *buttons);

    /** Fills a sheet's page that was left for later. */
    void layOutPage(QWidget *page, const QString &tabId);

    static bool isKeyHint(const QString &text);

private:
    struct Cell;
    /** A command button under its key hint, and whether it stands at its row's left end. */
    struct ButtonCell {
        QWidget *widget;   // the button, or the cell of its hint over it
        QWidget *button;
        bool left;
    };

    void layOutContainer(QWidget *container, const QString &parentId, QHBoxLayout *buttonRow);
    /** Places the controls by their rectangles; true when a list among them takes the spare room. */
    bool placeExplicitly(QWidget *container, const QString &parentId, const std::vector<const rt::ControlState *> &placed);
    QWidget *fieldRow(const rt::ControlState &field, QWidget *parent, std::vector<const rt::ControlState *> extra = {});
    void fillChildren(const rt::ControlState &st);
    /** The splitter of a container (its region names the controls of its
     *  two sides) that holds `st`, or null (layout_splitter.cpp). */
    const rt::ControlState *splitterOf(const std::vector<const rt::ControlState *> &flowing, const rt::ControlState &st) const;
    /** The splitter widget with the controls of both its sides laid out. */
    QWidget *splitter(const rt::ControlState &region, QWidget *parent);
    /** The same among controls placed by their rectangles: the splitter takes
     *  the place of its sides' controls, which it then holds. */
    void splitPlaced(QWidget *canvas, const std::vector<const rt::ControlState *> &placed,
                     std::vector<std::pair<QWidget *, QRect>> &out);
    bool stretches(const rt::ControlState &st) const;
    const rt::ControlState *find(const QString &id) const;
    std::vector<const rt::ControlState *> childrenOf(const QString &parentId) const;
    void focusChain(QWidget *w);
    /** A command button with its key hint above it, or the button alone. */
    QWidget *withHint(QWidget *button, int number, QWidget *parent);
    int promptWidth();
    /** Where a control stands as the window grows: its own hint, else that of
     *  the group it stands in. */
    rt::Anchor anchorOf(const rt::ControlState &st) const;
    /** Whether a control placed at `r` on a canvas `width` wide stays with
     *  the canvas's right edge when the window widens. */
    bool followsRightEdge(const rt::ControlState &st, const QRect &r, int width) const;
    /** A button row's cells: the left-anchored ones after those already at
     *  its left end, the others at its right end (the row begins with its stretch). */
    static void fillButtonRow(QHBoxLayout *row, const std::vector<ButtonCell> &cells);
    /** The buttons of a row in the order they stand in it. */
    static std::vector<QWidget *> inRowOrder(const std::vector<ButtonCell> &cells);
    /** A group that keeps its place and size: its controls in one row, each at its own size. */
    void layOutStrip(QWidget *group, const rt::ControlState &st);
    std::vector<int> descendants(const QString &id) const;

    WindowView &m_view;
    const std::vector<rt::ControlState> &m_all;
    const LayoutPlan &m_plan;
    std::map<QString, const rt::ControlState *> m_byId;                       // lower-case id
    std::map<QString, std::vector<const rt::ControlState *>> m_children;      // parent's lower-case id ("" = window)
    std::map<int, std::vector<int>> m_companions;                             // field -> what stands beside it
    std::vector<QWidget *> m_tabOrder;
    int m_promptWidth = -1;
    std::vector<ButtonCell> m_commandCells;                                   // what the button row holds
};

} // namespace ui
