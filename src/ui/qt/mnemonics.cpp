/*
 * Finds the control whose "&" letter matches a key and later acts on it, with a Mnemonic value
 * carrying the result between the two steps. findMnemonic returns the first match in findChildren
 * order, and fireMnemonic chooses its action by the widget's class. The Mnemonic holds plain
 * pointers, so it must be fired while those widgets still exist.
 */
#include "mnemonics.h"

#include "keyboard.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QTabBar>

namespace ui {

namespace {
bool names(const QString &text, const QKeySequence &key)
{
    // "&Save" yields Alt+S. A text without "&" yields an empty sequence, which cannot match
    // because findMnemonic turns an empty key away.
    return !text.isEmpty() && QKeySequence::mnemonic(text) == key;
}

bool usable(const QWidget *w, const QWidget *root) { return w->isVisibleTo(root) && w->isEnabled(); }
} // namespace

Mnemonic findMnemonic(QWidget *root, const QKeySequence &key)
{
    if (!root || key.isEmpty())
        return {};
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!usable(w, root))
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(w); b && names(b->text(), key))
            return {b};
        // A label counts only with a usable buddy; fireMnemonic relies on that when it uses the
        // buddy unchecked.
        if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy() && usable(l->buddy(), root) && names(l->text(), key))
            return {l};
        if (auto *g = qobject_cast<QGroupBox *>(w); g && names(g->title(), key))
            return {g};
        if (auto *t = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabEnabled(i) && t->isTabVisible(i) && names(t->tabText(i), key))
                    return {t, i};
        if (auto *bar = qobject_cast<QMenuBar *>(w))
            for (QAction *a : bar->actions())
                if (a->isVisible() && a->isEnabled() && names(a->text(), key))
                    return {bar, -1, a};
    }
    return {};
}

void fireMnemonic(const Mnemonic &m)
{
    if (auto *b = qobject_cast<QAbstractButton *>(m.widget)) {
        // Focus moves before the click, so a field being left handles its focus loss before the
        // button's action runs.
        b->setFocus(Qt::ShortcutFocusReason);
        b->click();
    } else if (auto *l = qobject_cast<QLabel *>(m.widget)) {
        l->buddy()->setFocus(Qt::ShortcutFocusReason);
    } else if (auto *g = qobject_cast<QGroupBox *>(m.widget)) {
        if (g->isCheckable())
            g->setChecked(!g->isChecked());
        if (QWidget *first = firstTabStop(g))
            first->setFocus(Qt::ShortcutFocusReason);
    } else if (auto *t = qobject_cast<QTabBar *>(m.widget)) {
        t->setCurrentIndex(m.tab);
    } else if (auto *bar = qobject_cast<QMenuBar *>(m.widget)) {
        bar->setActiveAction(m.action);
    }
}

} // namespace ui
