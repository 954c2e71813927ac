// Every window of the program opens with the keyboard on one of its controls,
// a field's text selected so that typing replaces it, names its buttons' keys
// above them, is left with Esc, and dialogs offer no maximise box.
#include "window_walk.h"

#include <libs/panel/panel.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/** Opens every window on the frame in turn and lets `look` see each. */
void walkEveryWindow(const std::function<void(const walk::Opened &)> &look)
{
    rt::adoptCurrentThread();
    ui::QtView view;
    view.install();
    walk::Workplace workplace;
    rt::WindowPtr frame = walk::openFrame(view);
    walk::walkAll(workplace, view, look);
    walk::closeEverything();
    frame->close();
    walk::pump([&] { return view.frame() == nullptr; }, 3000);
}

/** A window of the thread, open on the screen, of the given procedure. */
bool windowOf(const QString &procedure)
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *v = qobject_cast<ui::WindowView *>(w); v && v->window()->procedure() == procedure && v->window()->isOpen())
            return true;
    return false;
}

QStringList hintFaults(const walk::Opened &o)
{
    QStringList faults;
    ui::WindowView *v = o.view;
    const rt::WindowPtr w = v->window();
    for (int c : w->controls()) {
        const QString hint = v->hintOf(c);
        QWidget *button = v->widgetOf(c);
        if (hint.isEmpty() || !button || !button->isVisible())
            continue;
        const QRect b(button->mapTo(o.host, QPoint(0, 0)), button->size());
        bool found = false;
        for (QLabel *label : o.host->findChildren<QLabel *>()) {
            if (!label->isVisible() || label->text().trimmed() != hint)
                continue;
            const QRect l(label->mapTo(o.host, QPoint(0, 0)), label->size());
            const bool above = l.bottom() <= b.top() + 1 && l.bottom() >= b.top() - 2 * l.height();
            const bool over = l.left() < b.right() && b.left() < l.right();
            if (!above || !over)
                continue;
            found = true;
            if (label->palette().color(QPalette::WindowText) != QColor(128, 128, 128))
                faults << QStringLiteral("%1: the hint \"%2\" is not grey").arg(o.procedure, hint);
        }
        if (!found)
            faults << QStringLiteral("%1: no hint \"%2\" shown above %3").arg(o.procedure, hint, w->idOf(c));
    }
    for (QWidget *widget : o.host->findChildren<QWidget *>())
        if (widget->toolTip() == QLatin1String("grey"))
            faults << QStringLiteral("%1: %2 has the tooltip \"grey\"").arg(o.procedure, w->idOf(v->controlOf(widget)));
    return faults;
}

/** The working settings have no cancel: they are left only through "OK",
 *  so that the program never goes on without a company and a year. */
bool leftOnlyByOk(const QString &procedure) { return procedure == QLatin1String("Ustawienie_daty"); }

bool isActive(const walk::Opened &o)
{
    if (QApplication::activeWindow() != o.host->window())
        return false;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(o.host))
        return sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub;
    return true;
}

} // namespace

TEST(WindowKeyboard, EveryWindowOpensWithAFocusedControlAndItsTextSelected)
{
    int seen = 0;
    walkEveryWindow([&](const walk::Opened &o) {
        if (!o.view)
            return;
        const rt::WindowPtr w = o.view->window();
        bool any = false;
        for (int c : w->controls())
            any = any || (c > 0 && w->canFocus(c) && w->reachable(c));
        if (!any)
            return;
        ++seen;
        EXPECT_NE(w->focus(), 0) << o.procedure.toStdString() << " opens with no control focused";
        QWidget *focused = o.view->widgetOf(w->focus());
        walk::pump([&] { return focused && focused->hasFocus(); }, 300);
        EXPECT_TRUE(focused && focused->hasFocus()) << o.procedure.toStdString() << ": the screen's focus is not on "
                                                    << w->idOf(w->focus()).toStdString();
        if (auto *line = qobject_cast<QLineEdit *>(focused); line && !line->text().isEmpty() && !line->isReadOnly()) {
            EXPECT_EQ(line->selectedText(), line->text()) << o.procedure.toStdString() << ": the text is not selected";
        }
        if (qobject_cast<QDialog *>(o.host)) {
            EXPECT_FALSE(o.host->windowFlags() & Qt::WindowMaximizeButtonHint)
                << o.procedure.toStdString() << " offers a maximise box";
        }
    });
    EXPECT_GT(seen, 50);
}

TEST(WindowKeyboard, TheInformationPanelClosesByEscAndByEnterOnItsButton)
{
    rt::adoptCurrentThread();
    ui::QtView view;
    view.install();
    walk::Workplace workplace;
    rt::WindowPtr frame = walk::openFrame(view);
    for (bool esc : {true, false}) {
        rt::start([](const QString &page, const QString &, const QString &) { PULPITPROGRAMU(page); }, 30000);
        ui::WindowView *panel = walk::shownView(QStringLiteral("PULPITPROGRAMU"));
        ASSERT_NE(panel, nullptr);
        const rt::WindowPtr w = panel->window();
        walk::pump([] { return false; }, 100);
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : panel;
        if (!esc) {
            // the button has the keyboard: Enter presses it
            target = panel->widgetOf(w->ctl(QStringLiteral("?Zamknij")));
            ASSERT_NE(target, nullptr);
            target->setFocus(Qt::TabFocusReason);
            walk::pump([&] { return w->idOf(w->focus()) == QLatin1String("?Zamknij"); }, 2000);
        }
        QTest::keyClick(target, esc ? Qt::Key_Escape : Qt::Key_Return);
        EXPECT_TRUE(walk::pump([&] { return !w->isOpen(); }, 3000)) << (esc ? "Esc" : "Enter") << " leaves the panel open";
        walk::closeEverything();
    }
    frame->close();
    walk::pump([&] { return view.frame() == nullptr; }, 3000);
}

TEST(WindowKeyboard, EveryWindowShowsItsHintsHasTheKeyboardAndClosesWithEsc)
{
    int seen = 0;
    QStringList faults;
    walkEveryWindow([&](const walk::Opened &o) {
        if (!o.view)
            return;
        ++seen;
        faults << hintFaults(o);
        walk::pump([&] { return isActive(o); }, 300);
        if (!isActive(o))
            faults << QStringLiteral("%1: opens without the keyboard").arg(o.procedure);
        // Esc goes where the keyboard is, as a user's would
        const rt::WindowPtr w = o.view->window();
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        if (!target)
            target = o.host;
        QTest::keyClick(target, Qt::Key_Escape);
        const bool exitQuestion = o.procedure != QLatin1String("Zamknij_system");
        walk::pump([&] { return !w->isOpen() || walk::shownBox() || (exitQuestion && windowOf(QStringLiteral("Zamknij_system"))); }, 2000);
        if (exitQuestion && windowOf(QStringLiteral("Zamknij_system")))
            faults << QStringLiteral("%1: Esc asks the frame's exit question").arg(o.procedure);
        else if (w->isOpen() && !walk::shownBox() && !leftOnlyByOk(o.procedure))
            faults << QStringLiteral("%1: Esc does not close it").arg(o.procedure);
    });
    EXPECT_GT(seen, 100);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}
