// While a modal window stands over the frame, the frame's menus and toolbar
// are shut: they look it, Alt opens none of them, and they come back with the
// frame when the modal window goes.
#include "window_walk.h"
#include "keyboard_checks.h"

#include "ui/qt/mnemonics.h"

#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

/** What of the frame looks live or opens while `modal` stands over it. */
QStringList liveParts(QMainWindow *frame, QWidget *modal)
{
    QStringList live;
    if (frame->menuBar()->isEnabled())
        live << QStringLiteral("the menu bar is enabled");
    for (QToolBar *bar : frame->findChildren<QToolBar *>())
        if (bar->isVisible() && bar->isEnabled())
            live << QStringLiteral("the toolbar %1 is enabled").arg(bar->objectName());
    // the frame's own menus by their letters (those the modal window does not
    // name itself), and Alt alone, typed in the modal window
    for (QAction *a : frame->menuBar()->actions()) {
        const QKeySequence letter = QKeySequence::mnemonic(a->text());
        if (letter.isEmpty() || ui::findMnemonic(modal, letter))
            continue;
        QTest::keySequence(keys(), letter);
        walk::pump([] { return QApplication::activePopupWidget() != nullptr; }, 100);
        if (QWidget *popup = QApplication::activePopupWidget()) {
            live << QStringLiteral("%1 opens \"%2\"").arg(letter.toString(), a->text());
            QTest::keyClick(popup, Qt::Key_Escape);
        }
    }
    QTest::keyClick(keys(), Qt::Key_Alt);
    walk::pump([] { return false; }, 50);
    if (frame->menuBar()->activeAction())
        live << QStringLiteral("Alt walks the frame's menu bar");
    return live;
}

} // namespace

TEST(FrameBlocked, TheFramesMenusAndToolbarAreShutWhileAModalWindowStandsOverIt)
{
    walk::OnScreen screen;
    QMainWindow *frame = screen.view.frame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->menuBar()->isEnabled());

    // a form of its own thread, as the company form is
    ui::WindowView *form = screen.open(QStringLiteral("Up_Firma"), QStringLiteral("1"));
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(qobject_cast<QDialog *>(form->host())) << "the company form is a modal window";
    ASSERT_TRUE(walk::pump([&] { return QApplication::activeWindow() == form->host(); }, 3000));
    EXPECT_EQ(liveParts(frame, form->host()).join(QLatin1Char('\n')).toStdString(), "") << "under the company form";
    const rt::WindowPtr w = form->window();
    rt::post(rt::Event::CloseWindow, 0, w->thread());
    ASSERT_TRUE(walk::pump([&] { return !w->isOpen(); }, 3000));
    EXPECT_TRUE(walk::pump([&] { return frame->menuBar()->isEnabled(); }, 2000)) << "the menu bar stays shut after the form";

    // a message box of the frame's own thread: the frame waits for its answer
    QStringList underBox;
    bool asked = false;
    QTimer::singleShot(0, [&] {
        asked = walk::pump([] { return walk::shownBox() != nullptr; }, 2000);
        if (!asked)
            return;
        underBox = liveParts(frame, walk::shownBox());
        if (QMessageBox *b = walk::shownBox())
            QTest::keyClick(b, Qt::Key_Return);
    });
    rt::MessageRequest box;
    box.text = QStringLiteral("Komunikat");
    box.caption = QStringLiteral("KV-Zordi: Informacja");
    box.buttons = QStringList{QStringLiteral("&OK")};
    box.thread = 1;
    screen.view.message(box);
    ASSERT_TRUE(asked) << "no box is shown";
    EXPECT_EQ(underBox.join(QLatin1Char('\n')).toStdString(), "") << "under the frame's message box";

    // the frame free again: its menus open by their letters
    ASSERT_TRUE(walk::pump([&] { return frame->menuBar()->isEnabled(); }, 2000)) << "the menu bar stays shut after the box";
    for (QToolBar *bar : frame->findChildren<QToolBar *>())
        EXPECT_TRUE(bar->isEnabled()) << bar->objectName().toStdString();
    frame->activateWindow();
    walk::pump([&] { return QApplication::activeWindow() == frame; }, 2000);
    QTest::keyClick(keys(), Qt::Key_O, Qt::AltModifier);
    EXPECT_TRUE(walk::pump([] { return QApplication::activePopupWidget() != nullptr; }, 2000)) << "Alt+O opens no menu";
    if (QWidget *popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
}
