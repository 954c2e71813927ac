#include "keyboard.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace ui {

bool isTabStop(const QWidget *w, const QWidget *root)
{
    return w && root && root->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy()
        && w->isEnabled() && w->isVisibleTo(root);
}

QWidget *firstTabStop(QWidget *root)
{
    if (!root)
        return nullptr;
    // the chain is a ring through the whole window: the walk comes back to
    // `root` after the window's last widget
    for (QWidget *w = root->nextInFocusChain(); w && w != root; w = w->nextInFocusChain())
        if (isTabStop(w, root))
            return w;
    return nullptr;
}

void askForKeyboard(QWidget *host)
{
    if (!host)
        return;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(host); sub && sub->mdiArea()) {
        sub->window()->activateWindow();
        sub->mdiArea()->setActiveSubWindow(sub);
        return;
    }
    host->raise();
    host->activateWindow();
}

} // namespace ui
