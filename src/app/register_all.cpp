#include "register_all.h"

#include <admin/admin.h>
#include <checks/checks.h>
#include <libs/pickers/pickers.h>
#include <libs/placeholders/placeholders.h>
#include <shell/frame_windows.h>
#include <shell/main.h>

#include "runtime/stdwindow.h"

namespace app {

void registerProgramProcedures()
{
    // first, so that a real window registered under the same name replaces
    // the shell's stand-in; every call sets the whole table again
    shell::registerShellProcedures();
    // the frame's own small windows and the ribbon replace their stand-ins
    shell::registerFrameWindowProcedures();
    placeholders::registerPlaceholderProcedures();
    // the pickers also serve as the menu's lists, so they replace placeholders of the same name
    pickers::registerPickerProcedures();
    registerAdminYearsProcedures();
    checks::registerChecksProcedures();
    // the frame's own small windows and the ribbon replace their stand-ins
    shell::registerFrameWindowProcedures();
    // every window opens the frame's help file, of the program's folder
    rt::StandardWindow::setHelpFile(shell::helpFile);
}

} // namespace app
