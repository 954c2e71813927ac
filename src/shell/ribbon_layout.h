#pragma once

// The ribbon's content as data: the application button, the tabs, the groups
// and every control with its binding to the classic menu or icon toolbar. The
// builder in maincommandbars.cpp walks these tables; nothing else knows the
// layout.

#include <QString>

#include <vector>

namespace shell::ribbon {

/** The kit's control types, with the numbers `AddControl` takes. */
enum class Type { Button = 1, Popup = 2, WindowList = 108 };
/** "Normal", the component's mirroring kind, or "Hidden" (never shown). */
enum class Kind { Normal, Mimic, Hidden };
/** The two controls that start a sibling window themselves. */
enum class Direct { None, ProgiPodatkowe, KontrolaINaprawa };

struct Tab {
    const char *name;
    const char *caption;
};

struct Group {
    const char *tab;
    const char *name;
    const char *caption;
    int allowReduce;
};

struct Control {
    const char *parent;      // group, "SB1", or the pop-up that holds it
    const char *name;
    const char *caption;
    Type type;
    const char *icon;        // "~rib_kasa.ico", "" for none
    int iconWidth;           // 0 = the component's default (large) size
    int iconHeight;
    int height;              // 0 or 22; -1 where none is set (pop-ups, window list)
    const char *runs;        // the menu item or toolbar button whose accepted event a choice posts
    Direct direct;
    const char *mirrors;     // the window control whose state it shows, "" for none
    Kind kind;
    bool secondFlag;         // a separator stands before the control
    int action;              // standard window action: 2 tile, 3 cascade, 4 arrange

    QString nameText() const { return QString::fromUtf8(name); }
    QString parentText() const { return QString::fromUtf8(parent); }
    bool posts() const { return *runs != 0; }
    bool mirroring() const { return *mirrors != 0; }
    /** A choice of it does something: a command, a window, an arrangement
     *  or the list of open windows (not a pop-up, which only opens). */
    bool chooses() const { return posts() || direct != Direct::None || action != 0 || type == Type::WindowList; }
};

/** Parents in the order their controls are created, with how many each time. */
struct CreationStep {
    const char *parent;
    int count;
};

const std::vector<Tab> &tabs();
const std::vector<Group> &groups();
/** Every control, parent by parent in the order of display. */
const std::vector<Control> &controls();
const std::vector<CreationStep> &creationSteps();
/** The controls in creation order (pop-ups before their entries). */
std::vector<const Control *> creationOrder();
/** A control by its whole name, compared exactly; null when none. */
const Control *find(const QString &name);

/** What budget-unit accounting alone offers: hidden when it is off. */
inline constexpr const char *kBudgetTab = "PlanFinansowy";
inline constexpr const char *kBudgetGroup = "D2";
inline constexpr const char *kBudgetControls[] = {"WydatkiBudzet", "DochodyBudzet"};
/** Pop-ups whose height is set again after every mirroring run. */
inline constexpr const char *kResizedPopups[] = {"F4MPK", "F4Imp", "F4EBANK"};

} // namespace shell::ribbon
