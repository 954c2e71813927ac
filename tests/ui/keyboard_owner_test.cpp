// The keyboard stays with the window the user works in: a frame's menu, a
// message box, a window that closes and a modal question all give it back to
// the window that had it, on the control that had it.
#include "window_walk.h"
#include "keyboard_checks.h"

#include "ui/qt/mnemonics.h"
#include "runtime/firstfield.h"

#include <shell/main.h>
#include <libs/coredata/records.h>
#include <years/years.h>
#include <libs/panel/panel.h>

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Views are searched among all widgets, since one placed inside a host is not a top-level widget.
// The window must also be open, so that a view left from an answered question does not count.
bool exitAsked()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *v = qobject_cast<ui::WindowView *>(w); v && v->window()->procedure() == QLatin1String("Zamknij_system") && v->window()->isOpen())
            return true;
    return false;
}

/** Esc reaches the window: it closes and the frame asks nothing. */
void expectEscCloses(ui::WindowView *v, const std::string &what)
{
    // Held apart from the view, because the view may be gone by the time the window is asked
    // whether it is open.
    const rt::WindowPtr w = v->window();
    QTest::keyClick(keys(), Qt::Key_Escape);
    // Either outcome ends the wait, so a wrongly asked exit question is reported at once and not
    // after the full three seconds.
    walk::pump([&] { return !w->isOpen() || exitAsked(); }, 3000);
    EXPECT_FALSE(exitAsked()) << what << ": Esc asks the frame's exit question";
    EXPECT_FALSE(w->isOpen()) << what << ": Esc does not close the window; " << where();
}

} // namespace

TEST(KeyboardOwner, AFrameMenuClosedByItsKeysGivesTheKeyboardBackToTheWindowAndItsControl)
{
    walk::OnScreen screen;
    struct Case { const char *procedure; const char *keys; };
    // Esc closes the menu; Right walks to the next menu first; "Okno → 1" brings the window forward
    const Case cases[] = {{"Grupy", "Esc"}, {"InfoWersja", "Esc"}, {"Firma", "Esc"}, {"Grupy", "Right Esc"}, {"Firma", "Okno 1"}};
    for (const Case &c : cases) {
        const std::string what = std::string(c.procedure) + " with " + c.keys;
        ui::WindowView *v = screen.open(QString::fromLatin1(c.procedure));
        ASSERT_NE(v, nullptr) << what;
        ASSERT_TRUE(walk::pump([&] { return hasKeyboard(v); }, 3000)) << what << ": opens without the keyboard; " << where();
        // The widget itself is remembered, since getting back to the right window but on another
        // of its controls is a failure too.
        QWidget *had = QApplication::focusWidget();
        const bool window = QLatin1String(c.keys) == QLatin1String("Okno 1");
        // The menu is chosen by its letter: Alt+O for the case with "Okno", Alt+S for the others.
        QTest::keyClick(keys(), window ? Qt::Key_O : Qt::Key_S, Qt::AltModifier);
        ASSERT_TRUE(walk::pump([] { return QApplication::activePopupWidget() != nullptr; }, 2000)) << what << ": no menu opens";
        // The words are sent one by one as keys. "Okno" only names the menu opened above and is
        // skipped, so "Okno 1" sends just 1, while "Right Esc" sends two keys.
        for (const QString &k : QString::fromLatin1(c.keys).split(QLatin1Char(' '))) {
            if (k == QLatin1String("Okno"))
                continue;
            // The receiver is looked up again for each key, because moving to the next menu
            // replaces the popup that takes the keys.
            QTest::keyClick(keys(), k == QLatin1String("Esc") ? Qt::Key_Escape : k == QLatin1String("Right") ? Qt::Key_Right : Qt::Key_1);
            walk::pump([] { return false; }, 50);
        }
        EXPECT_TRUE(walk::pump([&] { return hasKeyboard(v) && QApplication::focusWidget() == had; }, 2000))
            << what << ": the keyboard is not back on the control that had it; " << where();
        // Beyond what Qt reports as the focus, this shows that a real key arrives at the window.
        expectEscCloses(v, what);
        // The next case may open the same procedure again, so it has to start without windows left
        // from this one.
        walk::closeEverything();
    }
}

// Takes each window the walk opens through a frame menu, a message and Esc. Faults are collected
// and reported together at the end, so one bad window does not hide the others.
TEST(KeyboardOwner, EveryWindowKeepsTheKeyboardThroughAFrameMenuAndAMessageAndClosesWithEsc)
{
    rt::adoptCurrentThread();
    ui::QtView view;
    view.install();
    walk::Workplace workplace;
    rt::WindowPtr frame = walk::openFrame(view);
    int seen = 0;
    QStringList faults;
    walk::walkAll(workplace, view, [&](const walk::Opened &o) {
        // a window whose frame menus are off, or a dialog, is left alone by the frame's menu
        if (!o.view || !walk::pump([&] { return hasKeyboard(o.view); }, 500))
            return;
        // Counted only after the window has shown that it holds the keyboard; those that do not
        // are passed over without a fault.
        ++seen;
        const rt::WindowPtr w = o.view->window();
        const QString name = o.procedure;
        // a menu of the frame by a letter the window does not name itself
        QKeySequence letter;
        // Takes the first enabled menu whose letter the window does not use itself, because the
        // window's own letter would win and no menu would open. If there is no such letter, the
        // menu step is skipped.
        for (QAction *a : view.frame()->menuBar()->actions())
            if (const QKeySequence k = QKeySequence::mnemonic(a->text()); letter.isEmpty() && a->isEnabled() && !k.isEmpty()
                                                                          && !ui::findMnemonic(o.view, k))
                letter = k;
        // a window inside the frame opens the frame's menu; a dialog stands over the frame and keeps it shut
        const bool inside = o.host->window() == view.frame();
        if (!letter.isEmpty()) {
            QTest::keySequence(keys(), letter);
            // The result is ignored, since for a dialog no popup is the right outcome and the wait
            // then simply runs out.
            walk::pump([] { return QApplication::activePopupWidget() != nullptr; }, 300);
            // Both directions are faults: a window inside the frame for which no menu opens, and a
            // dialog over which one does.
            if (inside != (QApplication::activePopupWidget() != nullptr))
                faults << QStringLiteral("%1: %2 %3 the frame's menu").arg(name, letter.toString(), inside ? "opens no" : "opens");
            if (QApplication::activePopupWidget())
                QTest::keyClick(keys(), Qt::Key_Escape);
        }
        if (!walk::pump([&] { return hasKeyboard(o.view); }, 1000))
            faults << QStringLiteral("%1: after the frame's menu %2").arg(name, QString::fromStdString(where()));
        // a message of the window's thread, answered with Enter
        rt::MessageRequest box;
        box.text = QStringLiteral("Komunikat");
        box.caption = QStringLiteral("KV-Zordi: Informacja");
        box.buttons = QStringList{QStringLiteral("&OK")};
        box.thread = w->thread();
        // Scheduled before the message is asked for, so that the answer comes from the event loop
        // while the box stands. The inner wait allows for a box that appears after the timer has
        // fired.
        QTimer::singleShot(0, [] {
            walk::pump([] { return walk::shownBox() != nullptr; }, 2000);
            if (QMessageBox *b = walk::shownBox())
                QTest::keyClick(b, Qt::Key_Return);
        });
        view.message(box);
        if (!walk::pump([&] { return hasKeyboard(o.view); }, 1000))
            faults << QStringLiteral("%1: after a message %2").arg(name, QString::fromStdString(where()));
        QTest::keyClick(keys(), Qt::Key_Escape);
        // When the walked window is the exit question itself, that question is open from the
        // start, so finding it open says nothing about Esc.
        const bool frameCouldAsk = name != QLatin1String("Zamknij_system");
        // A message box also ends the wait: a window may answer Esc with a question of its own,
        // which is not counted as staying open.
        walk::pump([&] { return !w->isOpen() || walk::shownBox() || (frameCouldAsk && exitAsked()); }, 2000);
        if (frameCouldAsk && exitAsked())
            faults << QStringLiteral("%1: Esc asks the frame's exit question").arg(name);
        else if (w->isOpen() && !walk::shownBox() && name != QLatin1String("Ustawienie_daty"))
            faults << QStringLiteral("%1: Esc does not close it; %2").arg(name, QString::fromStdString(where()));
    });
    // Windows without the keyboard are skipped silently, so this lower bound keeps the test from
    // passing after checking hardly any.
    EXPECT_GT(seen, 100);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    walk::closeEverything();
    // The frame is closed and the view's release of it awaited while the view still exists.
    frame->close();
    walk::pump([&] { return view.frame() == nullptr; }, 3000);
}

// The question is called directly on this thread and returns only with its answer. The user's part
// therefore runs from timers inside the question's own loop, and failures are gathered in a list
// to be checked after the call.
TEST(KeyboardOwner, TheExitQuestionKeepsTheKeyboardAndTheFrameWaits)
{
    walk::OnScreen screen;
    std::vector<std::string> seen;
    ui::WindowView *v = nullptr;
    // Besides testing for the keyboard, this stores the question's view, which the later steps
    // use.
    auto question = [&] {
        for (QWidget *w : QApplication::allWidgets())
            if (auto *q = qobject_cast<ui::WindowView *>(w); q && q->window()->procedure() == QLatin1String("Zamknij_system"))
                v = q;
        return v && hasKeyboard(v);
    };
    // The question runs on the frame's thread, as the frame asks it, and the
    // user's keys come while it waits; each step returns to its loop so that
    // the thread takes the key before the next step looks.
    std::function<void(int)> step = [&](int n) {
        // The step number is captured by value, because the parameter is gone by the time the
        // timer fires.
        auto next = [&, n] { QTimer::singleShot(200, [&, n] { step(n + 1); }); };
        switch (n) {
        case 0:
            // Without the keyboard the remaining steps make no sense. Alt+N is still sent and no
            // further step is scheduled, so that the question can be answered and the call below
            // can return.
            if (!question()) {
                seen.push_back("the question opens without the keyboard; " + where());
                QTest::keyClick(keys(), Qt::Key_N, Qt::AltModifier);
                return;
            }
            QTest::keyClick(keys(), Qt::Key_F10);
            return next();
        case 1:
            // A menu bar can be active with no menu open, so its active action is looked at as
            // well as the popup.
            if (QApplication::activePopupWidget() || screen.view.frame()->menuBar()->activeAction() || !hasKeyboard(v))
                seen.push_back("F10 takes the keyboard to the frame's menu; " + where());
            // An opened menu is closed before going on, or it would take the keys of the last
            // step.
            if (QApplication::activePopupWidget())
                QTest::keyClick(keys(), Qt::Key_Escape);
            // the desktop gives the frame the keyboard after a click on its toolbar
            screen.view.frame()->activateWindow();
            return next();
        // The last step answers the question whatever it found, and schedules nothing more.
        default:
            if (!hasKeyboard(v))
                seen.push_back("after a click on the frame the question has no keyboard; " + where());
            QTest::keyClick(keys(), Qt::Key_N, Qt::AltModifier);
        }
    };
    // The delay lets the question open first, since the call that opens it comes only after this
    // line.
    QTimer::singleShot(200, [&] { step(0); });
    const std::uint8_t answer = shell::Zamknij_system();
    EXPECT_EQ(answer, 0) << "Alt+N does not answer the question";
    EXPECT_TRUE(seen.empty()) << [&] { std::string s; for (auto &x : seen) s += x + "\n"; return s; }();
}

TEST(KeyboardOwner, AWindowsOwnAltLetterWinsOverTheFramesMenu)
{
    walk::OnScreen screen;
    ui::WindowView *v = screen.open(QStringLiteral("InfoWersja"));
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(walk::pump([&] { return hasKeyboard(v); }, 3000)) << where();
    auto *sheet = qobject_cast<QTabWidget *>(v->widgetOf(v->window()->ctl(QStringLiteral("?SHEET1"))));
    ASSERT_NE(sheet, nullptr);
    // The case needs a letter claimed by both sides: P belongs to this tab and also to the frame's
    // menu "Pomoc".
    ASSERT_EQ(sheet->tabText(1), QStringLiteral("&Papirex"));
    QTest::keyClick(keys(), Qt::Key_P, Qt::AltModifier);
    // A fixed wait, because the next check is that something does not happen and there is no
    // condition to wait for.
    walk::pump([] { return false; }, 100);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "Alt+P opens the frame's menu \"Pomoc\"";
    EXPECT_TRUE(walk::pump([&] { return sheet->currentIndex() == 1; }, 2000)) << "Alt+P does not bring \"Papirex\" forward";
    // If the menu did open, it is closed here so that the remaining checks start from the window
    // and not from the popup.
    if (QApplication::activePopupWidget())
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    // a letter the window does not name is still the frame's
    QTest::keyClick(keys(), Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(walk::pump([] { return QApplication::activePopupWidget() != nullptr; }, 2000)) << "Alt+S opens no menu";
    QTest::keyClick(keys(), Qt::Key_Escape);
    EXPECT_TRUE(walk::pump([&] { return hasKeyboard(v); }, 2000)) << "after the menu " << where();
    expectEscCloses(v, "InfoWersja after Alt+P");
}

TEST(KeyboardOwner, AClosingWindowGivesTheKeyboardToTheWindowThatOpenedIt)
{
    walk::OnScreen screen;
    struct Case { const char *button; const char *opened; };
    const Case cases[] = {{"?B_DEFINICJE", "Def_GR_UZ"}, {"?B_UPRAWNIENIA", "Uprawnienia"}};
    for (const Case &c : cases) {
        // the information panel opens first, as at the program's start
        rt::start([](const QString &page, const QString &, const QString &) { PULPITPROGRAMU(page); }, 30000);
        // The panel is a further window that could receive the keyboard. With it open, the groups
        // tree must get the keyboard for being the opener, not for being the only one left.
        ui::WindowView *desk = walk::shownView(QStringLiteral("PULPITPROGRAMU"));
        ASSERT_NE(desk, nullptr);
        ui::WindowView *groups = screen.open(QStringLiteral("Grupy"));
        ASSERT_NE(groups, nullptr);
        ASSERT_TRUE(walk::pump([&] { return hasKeyboard(groups); }, 3000)) << where();
        walk::press(groups, c.button);
        ui::WindowView *opened = walk::shownView(QString::fromLatin1(c.opened));
        ASSERT_NE(opened, nullptr) << c.opened;
        ASSERT_TRUE(walk::pump([&] { return hasKeyboard(opened); }, 3000)) << c.opened << " opens without the keyboard; " << where();
        // Kept so that the window can still be asked about its state after Esc has closed it and
        // its view may be gone.
        const rt::WindowPtr w = opened->window();
        QTest::keyClick(keys(), Qt::Key_Escape);
        ASSERT_TRUE(walk::pump([&] { return !w->isOpen(); }, 3000)) << c.opened << " is not closed by Esc";
        EXPECT_TRUE(walk::pump([&] { return hasKeyboard(groups); }, 2000))
            << "after " << c.opened << " the groups tree does not have the keyboard; " << where();
        walk::closeEverything();
    }
}

namespace {

/** After the box, the keyboard is on the field, its text selected, and what
 *  the user types next replaces it. */
void expectBackOnField(ui::WindowView *v, const char *id, const QString &message, const QString &retyped, const std::string &what)
{
    QMessageBox *box = nullptr;
    // A fatal check in a helper leaves only the helper, so the calling tests have this as their
    // last step.
    ASSERT_TRUE(walk::pump([&] { return (box = walk::shownBox()) != nullptr; }, 3000)) << what << ": nothing is refused";
    EXPECT_TRUE(box->text().contains(message)) << box->text().toStdString();
    QTest::keyClick(box, Qt::Key_Return);
    auto *field = qobject_cast<QLineEdit *>(v->widgetOf(v->window()->ctl(QString::fromLatin1(id))));
    // The id may belong to a compound widget that holds the line edit inside it, so the search
    // goes one step further when the widget is not a line edit itself.
    if (!field && v->widgetOf(v->window()->ctl(QString::fromLatin1(id))))
        field = v->widgetOf(v->window()->ctl(QString::fromLatin1(id)))->findChild<QLineEdit *>();
    ASSERT_NE(field, nullptr) << id;
    // Empty text is ruled out, since an empty selection would equal it and the check would pass
    // with nothing selected.
    EXPECT_TRUE(walk::pump([&] {
        return !walk::shownBox() && field->hasFocus() && !field->text().isEmpty() && field->selectedText() == field->text();
    }, 3000)) << what << ": after the message " << where() << ", the field's selection \"" << field->selectedText().toStdString() << "\"";
    // Typing replaces a selection but is inserted at a mere cursor. If the old date were not
    // selected, its characters would remain and the comparison below would fail.
    QTest::keyClicks(QApplication::focusWidget(), retyped);
    EXPECT_EQ(field->text(), retyped) << what;
}

} // namespace

TEST(KeyboardOwner, AFormsRefusedYearGivesTheKeyboardBackToTheDateToCorrect)
{
    walk::OnScreen screen;
    // The record and the insert request are set on the thread that runs the form, before the form
    // is called, so it opens for a new year of the current company.
    rt::start([](const QString &, const QString &, const QString &) {
        LATA_OBROTOWE = coredata::LataObrotoweRecord();
        LATA_OBROTOWE.ID_FIRMY = DANE_ID_FIRMY.get();
        rt::GlobalRequest = rt::Request::Insert;
        years::Up_Lata_Obrotowe();
    }, 30000);
    ui::WindowView *v = walk::shownView(QStringLiteral("Up_Lata_Obrotowe"));
    ASSERT_NE(v, nullptr);
    const rt::WindowPtr w = v->window();
    const int end = w->ctl(QStringLiteral("?LAT:KONIEC_ROKU"));
    ASSERT_TRUE(walk::pump([&] { return hasKeyboard(v); }, 3000)) << where();
    // an end before the start, saved with F10
    v->act(rt::input::type(w, end, QStringLiteral("01-01-2000")));
    QTest::keyClick(keys(), Qt::Key_F10);
    // The refused end is 01-01-2000; the text typed over it is 31-12-2000, which can replace it
    // whole only if the field came back selected.
    expectBackOnField(v, "?LAT:KONIEC_ROKU", QStringLiteral("Błędnie podany zakres dat"), QStringLiteral("31-12-2000"), "the year's range");
}

TEST(KeyboardOwner, AMessageAboutAFieldGivesTheKeyboardBackToThatFieldItsTextSelected)
{
    walk::OnScreen screen;
    ui::WindowView *v = screen.open(QStringLiteral("Up_Firma"), QStringLiteral("1"));
    ASSERT_NE(v, nullptr);
    const rt::WindowPtr w = v->window();
    auto *date = qobject_cast<QLineEdit *>(v->widgetOf(w->ctl(QStringLiteral("?FIR:DATA_REJ"))));
    ASSERT_NE(date, nullptr);
    auto *sheet = qobject_cast<QTabWidget *>(v->widgetOf(w->ctl(QStringLiteral("?SHEET1"))));
    // The date may lie on a page of the sheet that is not in front, and a hidden field cannot take
    // the focus. Pages are brought forward in turn until it shows; without a sheet the loop does
    // nothing.
    for (int i = 0; sheet && i < sheet->count() && !date->isVisible(); ++i)
        sheet->setCurrentIndex(i);
    ASSERT_TRUE(walk::pump([&] { return date->isVisible(); }, 2000));
    date->setFocus(Qt::TabFocusReason);
    // The runtime keeps its own record of the focused control, which can follow the widget with a
    // delay. Both must agree before keys are sent, or leaving the field might be judged for
    // another control.
    ASSERT_TRUE(walk::pump([&] { return date->hasFocus() && w->focus() == w->ctl(QStringLiteral("?FIR:DATA_REJ")); }, 2000));
    date->selectAll();
    // The text has the form of a date, but February has no 31st, so the refusal concerns the value
    // and not the characters.
    QTest::keyClicks(date, QStringLiteral("31-02-2020"));
    // Tab leaves the date for the "..." beside it; the date is refused
    QTest::keyClick(date, Qt::Key_Tab);
    expectBackOnField(v, "?FIR:DATA_REJ", QStringLiteral("nie jest poprawną datą"), QStringLiteral("28-02-2020"), "the company's date");
}

TEST(KeyboardOwner, AStepBackOfACheckGivesTheKeyboardToThePagesFirstControl)
{
    walk::OnScreen screen;
    ui::WindowView *v = screen.open(QStringLiteral("FK_MPK"));
    ASSERT_NE(v, nullptr);
    const rt::WindowPtr w = v->window();
    ASSERT_TRUE(walk::pump([&] { return hasKeyboard(v); }, 3000)) << where();
    const int back = w->ctl(QStringLiteral("?B_WSTECZ"));
    QWidget *check = v->widgetOf(w->ctl(QStringLiteral("?SPR_BRAK_ZAPISU")));
    ASSERT_NE(check, nullptr);
    // The click below toggles the check, so it marks it only when it starts unmarked.
    ASSERT_EQ(w->value(w->ctl(QStringLiteral("?SPR_BRAK_ZAPISU"))).toInt(), 0) << "a new session starts with the check off";
    // The click goes near the left edge, where the box is drawn; the middle of a wide check can
    // lie beyond its caption and miss it.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
    ASSERT_TRUE(walk::pump([&] { return w->value(w->ctl(QStringLiteral("?SPR_BRAK_ZAPISU"))).toInt() == 1; }, 2000)) << "the check is not marked";
    // forward to the results with Ctrl+Right, back with Ctrl+Left
    QTest::keyClick(keys(), Qt::Key_Right, Qt::ControlModifier);
    // Two outcomes end the wait: a message, which fails the test with its own text, or the back
    // button becoming enabled, which means that the results page is in front.
    if (QMessageBox *box = nullptr; walk::pump([&] { return (box = walk::shownBox()) != nullptr || !w->disabled(back); }, 5000) && box)
        FAIL() << box->text().toStdString();
    ASSERT_FALSE(w->disabled(back)) << "the check shows no results";
    walk::pump([&] { return hasKeyboard(v); }, 2000);
    // the user tabs from the list to the close button, which both pages show, before going back
    const int close = w->ctl(QStringLiteral("?BUTTON2"));
    // The number of Tab presses is limited, so a close button that cannot be reached ends in the
    // assertion below and not in an endless loop.
    for (int i = 0; i < 12 && w->focus() != close; ++i) {
        QTest::keyClick(keys(), Qt::Key_Tab);
        // The runtime's focus and Qt's must name the same control before the next Tab, otherwise
        // the loop could run past the button before the runtime has noticed it.
        walk::pump([&] { return v->widgetOf(w->focus()) == QApplication::focusWidget(); }, 2000);
    }
    ASSERT_EQ(w->focus(), close) << where();
    // The close button is visible on both pages, so the focus could stay there after going back.
    // Starting from it shows that the step back really moves the keyboard.
    QTest::keyClick(keys(), Qt::Key_Left, Qt::ControlModifier);
    ASSERT_TRUE(walk::pump([&] { return w->disabled(back); }, 3000)) << "Ctrl+Left does not go back";
    const int sheet = w->ctl(QStringLiteral("?SHEET1"));
    int page = 0;
    // Picks the first tab of this sheet that is not hidden, which after going back is the page in
    // front. Ids are compared without regard to case, and page stays 0 when no tab fits.
    for (int c : w->controls())
        if (w->typeOf(c) == rt::Ctl::Tab && w->state(c).decl.parent.compare(w->idOf(sheet), Qt::CaseInsensitive) == 0 && !w->hidden(c) && !page)
            page = c;
    ASSERT_NE(page, 0);
    // The expected control is worked out from the page's declaration and not named here, so a
    // change in the order of its fields does not break the test.
    const int first = rt::firstField(*w, w->idOf(page));
    ASSERT_NE(first, 0);
    // The runtime and the widget must both have the focus on that control, as one may change
    // before the other.
    EXPECT_TRUE(walk::pump([&] { return w->focus() == first && v->widgetOf(first) && v->widgetOf(first)->hasFocus(); }, 2000))
        << "after Ctrl+Left the keyboard is on " << w->idOf(w->focus()).toStdString() << ", not on " << w->idOf(first).toStdString()
        << "; " << where();
}
