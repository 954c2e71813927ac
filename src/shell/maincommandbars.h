#pragma once

#include "runtime/window.h"

#include <QString>

#include <atomic>
#include <utility>
#include <vector>

namespace shell {

class MainFrame;

/** The ribbon of the frame: it mirrors the classic menu's enabled and hidden
 *  state and turns every choice into the accepted event of the bound menu
 *  item, posted to the frame's thread.
 *
 *  What the views render is `model()`: a window model of procedure
 *  "MainCommandBars" (never run as a window of its own) whose controls carry
 *  the ribbon's names as their ids:
 *  - "RIBBON" (sheet; its value 1 = show the controls of a maximized child
 *    window), "SB1" (menu: the application button), the tabs (tab), the groups
 *    (group), the controls (button; menu for a pop-up; list for the open-window
 *    list) with their parent, caption, icon, and tags in `from`:
 *    "small" (16-pixel icon), "height=22", "separator", "action=N" (2 tile,
 *    3 cascade, 4 arrange: the standard window action a choice carries out), "allowReduce=N";
 *    a pop-up's value is its height once the ribbon has been mirrored;
 *  - "STATUSBAR" (string, hidden in ribbon mode).
 *  A view reports the user's choice with
 *  `rt::procedures::call("MainCommandBars", name)` from any thread. */
class MainCommandBars {
public:
    MainCommandBars();
    ~MainCommandBars();

    /** Starts the component and builds the ribbon; true when the ribbon is in
     *  use. On failure the frame is back in classic mode and the user's menu
     *  look is stored as "pasek ikon". */
    bool InitPrepare(MainFrame &frame, int mode);
    /** One mirroring run, at most 11 after each reset of `MimicRuns`. */
    void ProcessMimics(MainFrame &frame);
    /** A mirroring run after the rights were applied to the menu: outside the
     *  run limit, so that the ribbon never shows rights of an earlier company. */
    void MirrorAfterRights(MainFrame &frame);
    /** The user chose a ribbon item (on the frame's thread). */
    void NewSelection(MainFrame &frame, const QString &name, const QString &text = {});
    /** The controls for maximized child windows follow the own-maximization option. */
    void MDICtrlsShow();

    void TakeEvent(int event) {}
    void TakeWindowEvent(const rt::WindowPtr &frame) {}
    void SETWINDOWHEIGHT() {}
    /** Closes the component window before the frame closes. */
    void CLOSEOCXWINDOW();
    void Kill();
    bool active() const { return m_active.load(); }

    /** The number in `model()` of the ribbon control of that name; of the tab
     *  only when no control bears the name (a tab and a button may share one). */
    int control(const QString &name) const;
    /** The number in `model()` of the tab of that name. */
    int tabCtl(const QString &name) const;

    /** The ribbon as the views render it; null in classic mode. */
    rt::WindowPtr model() const { return m_model; }

    /** The component cannot be created (for tests of the fallback). */
    static void setComponentFailure(bool fails);

private:
    void Init();
    void InitTemplateSettings(MainFrame &frame);
    void InitComplete(MainFrame &frame);
    void CreateContents();
    void run(MainFrame &frame);
    void applyBudgetRule();
    void applyTabRule();
    int modelCtl(const char *name) const;

    rt::WindowPtr m_model;
    rt::WindowDecl m_decl;
    std::vector<std::pair<int, int>> m_mimics;   // ribbon control, frame control
    QString m_message;                          // the kit's message field
    QString m_application;
    std::atomic<bool> m_active{false};
    std::atomic<bool> m_busy{false};
};

/** Registers "MainCommandBars", the entry through which the views report a
 *  choice in the ribbon, and the stand-ins of the two sibling windows the
 *  ribbon starts itself when nothing else registered them. */
void registerRibbonProcedures();

} // namespace shell
