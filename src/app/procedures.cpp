#include "procedures.h"

#include "admin/admin.h"
#include "shell/frame_windows.h"
#include "shell/main.h"

#include <libs/pickers/pickers.h>
#include <libs/placeholders/placeholders.h>

void registerProcedures()
{
    registerAdminYearsProcedures();
    placeholders::registerPlaceholderProcedures();
    // the pickers also serve as the menu's lists, so they replace placeholders of the same name
    pickers::registerPickerProcedures();
    // last: the shell's own windows and its stand-ins for what is not built yet
    shell::registerShellProcedures();
    // the frame's own small windows and the ribbon replace their stand-ins
    shell::registerFrameWindowProcedures();
}
