#pragma once

#include <QKeySequence>

class QAction;
class QWidget;

namespace ui {

/** A control of a window that names a key (Alt and a letter) with the "&" of
 *  its text: a button, a prompt with its field, a tab, a group, a menu. */
struct Mnemonic {
    QWidget *widget = nullptr;
    int tab = -1;                   // the tab of a tab bar
    QAction *action = nullptr;      // the menu of a menu bar
    explicit operator bool() const { return widget != nullptr; }
};

/** The first visible, enabled control under `root` whose mnemonic is `key`. */
Mnemonic findMnemonic(QWidget *root, const QKeySequence &key);
/** Does what Qt does when the control's mnemonic is pressed. */
void fireMnemonic(const Mnemonic &m);

} // namespace ui
