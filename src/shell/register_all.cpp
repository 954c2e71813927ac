#include "register_all.h"

#include "frame_windows.h"
#include "main.h"

#include <admin/admin.h>
#include <checks/checks.h>
#include <libs/pickers/pickers.h>
#include <libs/placeholders/placeholders.h>

namespace shell {

void registerProgramProcedures()
{
    // first, so that a real window registered under the same name replaces
    // the shell's stand-in; every call sets the whole table again
    registerShellProcedures();
    // the frame's own small windows and the ribbon replace their stand-ins
    registerFrameWindowProcedures();
    placeholders::registerPlaceholderProcedures();
    // the pickers also serve as the menu's lists, so they replace placeholders of the same name
    pickers::registerPickerProcedures();
    registerAdminYearsProcedures();
    checks::registerChecksProcedures();
    // the frame's own small windows and the ribbon replace their stand-ins
    registerFrameWindowProcedures();
}

} // namespace shell
