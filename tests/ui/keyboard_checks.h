#pragma once

// Where the keyboard is, as the tests of its hand-overs read it.

#include "ui/qt/windowview.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <string>

namespace {

/** The focus and the active window, for a failure's message. */
inline std::string where()
{
    QWidget *f = QApplication::focusWidget();
    QWidget *a = QApplication::activeWindow();
    std::string s = std::string("the focus on ") + (f ? f->metaObject()->className() : "nothing") + " in "
        + (a ? a->windowTitle().toStdString() : std::string("no window"));
    if (auto *m = qobject_cast<QMdiArea *>(a ? a->findChild<QMdiArea *>() : nullptr); m && m->activeSubWindow())
        s += " / " + m->activeSubWindow()->windowTitle().toStdString();
    return s;
}

/** The window has the keyboard: its host is the active window (or subwindow)
 *  and the focus is on one of its controls. */
inline bool hasKeyboard(ui::WindowView *v)
{
    QWidget *host = v->host();
    if (!host || QApplication::activeWindow() != host->window() || QApplication::activePopupWidget())
        return false;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(host); sub && sub->mdiArea()->activeSubWindow() != sub)
        return false;
    return v->isAncestorOf(QApplication::focusWidget());
}

/** Where a user's next key goes. */
inline QWidget *keys()
{
    if (QWidget *p = QApplication::activePopupWidget())
        return p;
    return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
}

} // namespace
