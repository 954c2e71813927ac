#pragma once

class QWidget;

namespace ui {

/** A control that Tab stops at inside `root`: it takes the keyboard by Tab
 *  itself (it lends it to no proxy), and it is enabled and shown in `root`. */
bool isTabStop(const QWidget *w, const QWidget *root);

/** The first control of `root` that Tab reaches, in the window's Tab order;
 *  null when it has none. */
QWidget *firstTabStop(QWidget *root);

/** Asks the desktop for the keyboard for the window that `host` holds. A
 *  child of the frame becomes the frame's active child, the frame activated
 *  first (a child has the keyboard only while the frame has it); any other
 *  window is raised and activated. Which control then has the focus is the
 *  window's own affair. */
void askForKeyboard(QWidget *host);

} // namespace ui
