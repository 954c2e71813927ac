// Every window of the program opens with the keyboard on one of its controls,
// a field's text selected so that typing replaces it, and dialogs offer no
// maximise box.
#include "window_walk.h"

#include <libs/panel/panel.h>

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

TEST(WindowKeyboard, EveryWindowOpensWithAFocusedControlAndItsTextSelected)
{
    rt::adoptCurrentThread();
    ui::QtView view;
    view.install();
    walk::Workplace workplace;
    rt::WindowPtr frame = walk::openFrame(view);
    int seen = 0;
    walk::walkAll(workplace, view, [&](const walk::Opened &o) {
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
    walk::closeEverything();
    frame->close();
    walk::pump([&] { return view.frame() == nullptr; }, 3000);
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
