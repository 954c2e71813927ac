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
/** Hands the maximizing mode and the two margins of the working context to
 *  the view, which applies them when a child window is maximized. */
void shareMaximizeMargins();
/** The reset of window layouts, on the caller's thread. */
void UsunIniOkienWindow();

/** The information panel: starts it on the page when none runs, else posts
 *  `eventWhileRunning` to the running panel (1024 plus the page number for a
 *  page, 1025 for the panel itself). The test and the start are one atomic
 *  step, so that one panel at most runs whoever asks at the same time. */
void startOrShowPanel(const QString &page, int eventWhileRunning);

} // namespace shell
