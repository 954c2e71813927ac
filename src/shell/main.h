#pragma once

// The frame window `Main`: its ThisWindow and the procedure locals its
// routines share. The routines live in files of their own.

#include "shell.h"

#include "runtime/standins.h"
#include "runtime/stdwindow.h"

#include <cstdint>
#include <memory>

namespace shell {

class MainCommandBars;

class MainFrame : public rt::StandardWindow {
public:
    MainFrame();
    ~MainFrame() override;

    rt::Level Init() override;
    rt::Level Kill() override;
    rt::Level TakeAccepted() override;
    rt::Level TakeEvent() override;
    rt::Level TakeWindowEvent() override;

    // procedure locals
    QString MessageText;
    std::uint8_t LoginFailed = 0;
    std::uint8_t RibbonChosen = 0;
    std::uint8_t RibbonActive = 0;
    std::uint8_t MimicRuns = 0;
    std::uint8_t ExitAnswer = 0;
    long LastFrameWidth = 0;
    long LastFrameHeight = 0;
    long CallerThread = 0;
    QString NuveloTicket;
    long PeriodDate = 0;

    rt::NetServer NetServer;
    rt::CriticalSection MimicLock;
    std::unique_ptr<MainCommandBars> CommandBars;

    /** The frame of this process while it runs (thread 1), else null. */
    static MainFrame *running();
};

/** The frame's window declaration: title, menus, icon toolbar, panel. */
rt::WindowDecl mainFrameDecl();

/** The command dispatcher: the handler of the menu item or toolbar button
 *  that was accepted (`frame.field()`). */
rt::Level TakeCommand(MainFrame &frame);

/** Rights on the menu, toolbar and ribbon mirrors. */
void Ustaw_prawa(MainFrame &frame);

/** The exit dialog: 0 stay, 1 leave, 2 leave and run the backup. */
std::uint8_t Zamknij_system();
/** The backup at exit, after the frame has closed. */
void Archiwizacja_przy_wyjsciu();

/** Every file dialog of the process goes through the program's hook. */
void installFileDialogHook();

} // namespace shell
