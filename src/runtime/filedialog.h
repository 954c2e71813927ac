#pragma once

#include "view.h"

#include <functional>

namespace rt {

/** A process-wide hook through which every file dialog goes. */
using FileDialogHook = std::function<QString(const FileDialogRequest &request)>;

/** Shows a file dialog: through the installed hook when there is one, else
 *  the view's own dialog. Returns the chosen file, or an empty text when the
 *  user cancelled. Blocks only its caller. */
QString FileDialog(const FileDialogRequest &request);

/** The view's own dialog, without the hook (what a hook calls). Cancelled
 *  when the process has no view. */
QString ViewFileDialog(const FileDialogRequest &request);

/** Installs the hook for the whole process; an empty hook removes it. */
void setFileDialogHook(FileDialogHook hook);
bool hasFileDialogHook();

} // namespace rt
