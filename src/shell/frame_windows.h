#pragma once

// The frame's own small windows, started by name from the frame's commands.

#include "runtime/window.h"

#include <QString>

namespace shell {

/** Registers "InfoWersja", "Maksymalizacja_marginesy", "UsunIniOkienWindow"
 *  and the ribbon's entry "MainCommandBars" with the runtime's procedures. */
void registerFrameWindowProcedures();

/** The version window (mode, caller thread; neither is used). */
void InfoWersja(const QString &mode, const QString &callerThread);
/** The margins of maximized windows. */
void Maksymalizacja_marginesy();
/** The reset of window layouts, on the caller's thread. */
void UsunIniOkienWindow();

/** Shows a page of the information panel: starts the panel when none runs
 *  (one atomic step with the test, so that one panel at most runs), else
 *  sends the running panel the user event 1024 plus the page number. */
void pokazStronePulpitu(int page);

} // namespace shell
