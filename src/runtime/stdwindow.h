#pragma once

#include "fieldhighlighter.h"
#include "fieldnavigator.h"
#include "standins.h"
#include "windowmanager.h"

#include <QSize>
#include <QStringList>

#include <functional>

namespace rt {

/** What distinguishes one window procedure's frame from another's. */
struct FrameOptions {
    QString procedure;                 // for the error manager and the settings file
    bool guarded = false;              // only one instance; a second request brings it forward
    bool registered = false;           // enters the open-window register with kind 0
    bool resizable = false;
    QString closeButton;               // the cancel or close button, if any
    bool alertAlt = true;              // the start-message windows do not alert Alt
    QStringList navigatorExcluded;     // control ids the navigator leaves alone
    QString enterPresses;              // a dialog of one answer: Enter in a field presses this button
    bool opensFiles = false;
};

/** The standard frame of every window procedure: open, guard, register,
 *  restore the size, the aids, and the mirror image of all that on closing.
 *  A procedure derives from it and gives its own initialisation in `Setup`. */
class StandardWindow : public WindowManager {
public:
    StandardWindow(FrameOptions options, WindowDecl decl);

    Level Init() override;
    Level Kill() override;
    Level TakeEvent() override;
    Level TakeWindowEvent() override;

    /** The window's own initialisation, after the window has opened. */
    virtual Level Setup() { return Level::Benign; }
    /** Files of the data library the window opened (FILESOPENED). */
    virtual void OpenFiles() {}
    virtual void CloseFiles() {}

    const FrameOptions &options() const { return m_options; }
    int ownerMark() const { return m_ownerMark; }

    FieldHighlighterClass Highlighter;
    FieldNavigatorClass Navigator;
    PxpWindowClass Theme;
    ToolbarClass Toolbar;
    WindowResizeClass Resizer;
    tagHTMLHelp Help;

    /** Minimum size of a resizable procedure's window, in window units. */
    static QSize minimumSize(const QString &procedure);
    /** Where the help file lies; the program sets it once it knows its folder. */
    static void setHelpFile(std::function<QString()> provider);

protected:
    WindowDecl m_decl;

private:
    FrameOptions m_options;
    int m_ownerMark = 0;
};

} // namespace rt
