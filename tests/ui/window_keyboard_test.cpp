// Every window of the program opens with the keyboard on one of its controls,
// a field's text selected so that typing replaces it, names its buttons' keys
// above them, is left with Esc, and dialogs offer no maximise box.
#include "window_walk.h"

#include <libs/panel/panel.h>
#include <libs/printlib1/printlib1.h>
#include "ui/qt/layoutengine.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/** Opens every window on the frame in turn and lets `look` see each. */
void walkEveryWindow(const std::function<void(const walk::Opened &)> &look)
{
    // The view is installed before the frame is opened, and at the end the order is reversed: the
    // windows close first, then the frame, and the loop turns until the view has let go of it. The
    // view is a local, so this wait gives it time to drop the frame before it is destroyed.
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
    // All widgets are searched, not only the top-level ones, because a view may sit inside an MDI
    // child. A view that still exists for a closed window does not count, hence the isOpen().
    for (QWidget *w : QApplication::allWidgets())
        if (auto *v = qobject_cast<ui::WindowView *>(w); v && v->window()->procedure() == procedure && v->window()->isOpen())
            return true;
    return false;
}

// Returns one line of text for each fault and an empty list when there is none. For each visible
// button that has a hint it looks for a visible label with that text just above the button, with
// both rectangles mapped to the host so that they can be compared. A second pass looks at the
// tooltips of every widget in the host, whether it has a hint or not.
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
            // The label must end close above the button, so that the hint of a button one row
            // higher is not taken for this one's. With the button's top at 100 and a label 12 px
            // high, the label's bottom may lie from 76 to 101; the one pixel over allows the two
            // to touch.
            const bool above = l.bottom() <= b.top() + 1 && l.bottom() >= b.top() - 2 * l.height();
            // Any sideways overlap is enough: a label from 10 to 40 belongs to a button from 35 to
            // 90, but one that ends at 35 does not.
            const bool over = l.left() < b.right() && b.left() < l.right();
            if (!above || !over)
                continue;
            // The search does not stop at the first match, so each label that stands above the
            // button with this text has its colour checked.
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

// For an MDI child, window() is the frame, which stays active whichever child has the keyboard.
// The first check alone would therefore pass for every child, and the area has to be asked for its
// active one as well.
bool isActive(const walk::Opened &o)
{
    if (QApplication::activeWindow() != o.host->window())
        return false;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(o.host))
        return sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub;
    return true;
}

} // namespace

// Checks the focus twice for each window, in the window's own model through w->focus() and on the
// screen through hasFocus(), since the two can differ. Boxes without a view and windows with
// nothing to focus are passed over.
TEST(WindowKeyboard, EveryWindowOpensWithAFocusedControlAndItsTextSelected)
{
    int seen = 0;
    walkEveryWindow([&](const walk::Opened &o) {
        if (!o.view)
            return;
        const rt::WindowPtr w = o.view->window();
        bool any = false;
        // A window counts only if at least one control with a positive number can take the focus
        // and be reached; otherwise no focus is expected of it.
        for (int c : w->controls())
            any = any || (c > 0 && w->canFocus(c) && w->reachable(c));
        if (!any)
            return;
        ++seen;
        EXPECT_NE(w->focus(), 0) << o.procedure.toStdString() << " opens with no control focused";
        QWidget *focused = o.view->widgetOf(w->focus());
        // The widget may get the focus a few turns of the loop after the model has named its
        // control. The result of the wait is dropped because the check that follows repeats the
        // condition with a message naming the control.
        walk::pump([&] { return focused && focused->hasFocus(); }, 300);
        EXPECT_TRUE(focused && focused->hasFocus()) << o.procedure.toStdString() << ": the screen's focus is not on "
                                                    << w->idOf(w->focus()).toStdString();
        // Only an editable field with text in it is asked for a selection, as typing cannot
        // replace anything in the others.
        if (auto *line = qobject_cast<QLineEdit *>(focused); line && !line->text().isEmpty() && !line->isReadOnly()) {
            EXPECT_EQ(line->selectedText(), line->text()) << o.procedure.toStdString() << ": the text is not selected";
        }
        if (qobject_cast<QDialog *>(o.host)) {
            EXPECT_FALSE(o.host->windowFlags() & Qt::WindowMaximizeButtonHint)
                << o.procedure.toStdString() << " offers a maximise box";
        }
    });
    // Without a lower bound the test would also pass if the walk had opened nothing.
    EXPECT_GT(seen, 50);
}

// Runs the panel twice, first leaving it with Esc from wherever the keyboard is, then with Enter
// on its button. Each round starts the panel anew on a thread of its own and closes whatever is
// left before the next.
TEST(WindowKeyboard, TheInformationPanelNamesItsKeyAndClosesByEscAndByEnterOnItsButton)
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
        // The window is held apart from its view, which may be gone by the time isOpen() is asked
        // after the key.
        const rt::WindowPtr w = panel->window();
        walk::pump([] { return false; }, 100);
        // its one button names its key above it, as every window's do
        EXPECT_EQ(panel->hintOf(w->ctl(QStringLiteral("?Zamknij"))), QStringLiteral("Esc"));
        // The panel was not opened by the walk, so the record that hintFaults takes is put
        // together here. Comparing the joined text with "" makes a failure print the faults
        // themselves.
        EXPECT_EQ(hintFaults({QStringLiteral("PULPITPROGRAMU"), panel->host(), panel}).join(QLatin1Char('\n')).toStdString(), "");
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : panel;
        if (!esc) {
            // the button has the keyboard: Enter presses it
            target = panel->widgetOf(w->ctl(QStringLiteral("?Zamknij")));
            ASSERT_NE(target, nullptr);
            target->setFocus(Qt::TabFocusReason);
            // The key is sent only when the window's own focus names the button too, not just the
            // widget's.
            walk::pump([&] { return w->idOf(w->focus()) == QLatin1String("?Zamknij"); }, 2000);
        }
        QTest::keyClick(target, esc ? Qt::Key_Escape : Qt::Key_Return);
        EXPECT_TRUE(walk::pump([&] { return !w->isOpen(); }, 3000)) << (esc ? "Esc" : "Enter") << " leaves the panel open";
        walk::closeEverything();
    }
    frame->close();
    walk::pump([&] { return view.frame() == nullptr; }, 3000);
}

// Collects its faults in a list and checks them once at the end, so that one run names every
// window that fails instead of stopping at the first.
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
        // keyClick needs a widget: the focused one is taken first, then the active window, and the
        // host when there is neither.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        if (!target)
            target = o.host;
        QTest::keyClick(target, Qt::Key_Escape);
        // False only for Zamknij_system itself. That window is open anyway while it is being
        // looked at, and windowOf would report it as a question raised by its own Esc.
        const bool exitQuestion = o.procedure != QLatin1String("Zamknij_system");
        // Three things end the wait early: the window has closed, a message box has come up, or
        // the exit question has opened.
        walk::pump([&] { return !w->isOpen() || walk::shownBox() || (exitQuestion && windowOf(QStringLiteral("Zamknij_system"))); }, 2000);
        // The exit question is looked for first, because the window under test is usually still
        // open behind it and would otherwise be reported merely as not closing. A message box is
        // accepted as an answer to Esc.
        if (exitQuestion && windowOf(QStringLiteral("Zamknij_system")))
            faults << QStringLiteral("%1: Esc asks the frame's exit question").arg(o.procedure);
        else if (w->isOpen() && !walk::shownBox() && !leftOnlyByOk(o.procedure))
            faults << QStringLiteral("%1: Esc does not close it").arg(o.procedure);
    });
    // The bound is higher than in the focus test because every window with a view is counted here,
    // including those with no control to focus.
    EXPECT_GT(seen, 100);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST(WindowKeyboard, AfterAMessageTheKeyboardIsBackOnTheFieldItSpeaksOf)
{
    walk::OnScreen screen;
    ui::WindowView *v = screen.open(QStringLiteral("Haslo"));
    ASSERT_NE(v, nullptr);
    const rt::WindowPtr w = v->window();
    const int old = w->ctl(QStringLiteral("?HASLO_STARE"));
    QWidget *field = v->widgetOf(old);
    // The first focus is waited for before anything is typed; if it came late, it could be
    // mistaken for the focus returning after the box.
    ASSERT_TRUE(walk::pump([&] { return field && field->hasFocus(); }, 3000));
    QTest::keyClicks(field, QStringLiteral("zle-haslo"));
    QTest::keyClick(field, Qt::Key_F10);
    QMessageBox *box = nullptr;
    // The condition also stores the box it finds, so box is set once the pump has succeeded.
    ASSERT_TRUE(walk::pump([&] { return (box = walk::shownBox()) != nullptr; }, 3000)) << "a wrong password is refused";
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(walk::pump([&] { return !walk::shownBox() && field->hasFocus(); }, 3000))
        << "the keyboard is not back on the password field but on "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing") << " model "
        << w->idOf(w->focus()).toStdString();
    // The field having the focus is not enough: keys reach it only while its top-level window is
    // the active one.
    EXPECT_TRUE(v->host()->window()->isActiveWindow());
}

TEST(WindowKeyboard, CtrlTabTurnsTheSheetAndAnAltLetterOfNothingTypesNothing)
{
    walk::OnScreen screen;
    ui::WindowView *v = screen.open(QStringLiteral("Up_Firma"), QStringLiteral("1"));
    ASSERT_NE(v, nullptr);
    const rt::WindowPtr w = v->window();
    auto *sheet = qobject_cast<QTabWidget *>(v->widgetOf(w->ctl(QStringLiteral("?SHEET1"))));
    ASSERT_NE(sheet, nullptr);
    auto *name = qobject_cast<QLineEdit *>(v->widgetOf(w->ctl(QStringLiteral("?FIR:NAZWA"))));
    ASSERT_NE(name, nullptr);
    // A QLineEdit that gets the focus for the Tab reason selects its text, so the "Abc" typed next
    // replaces the company's name instead of being added to it. The comparison with exactly "Abc"
    // depends on this.
    name->setFocus(Qt::TabFocusReason);
    walk::pump([&] { return name->hasFocus(); }, 2000);
    QTest::keyClicks(name, QStringLiteral("Abc"));
    // The simulated key carries the letter z as its text along with Alt; a field that took it
    // would read "Abcz".
    QTest::keyClick(name, Qt::Key_Z, Qt::AltModifier);
    walk::pump([] { return false; }, 100);
    EXPECT_EQ(name->text(), QStringLiteral("Abc")) << "Alt+Z typed its letter";
    // The tabs are compared with the one in front now, so the test does not depend on which tab
    // the window opens with.
    const int first = sheet->currentIndex();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(walk::pump([&] { return sheet->currentIndex() == first + 1; }, 2000)) << "Ctrl+Tab brings the next tab forward";
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so the way back is sent in that
    // form and not as Key_Tab.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : sheet, Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(walk::pump([&] { return sheet->currentIndex() == first; }, 2000)) << "Ctrl+Shift+Tab brings the previous back";
}

TEST(WindowKeyboard, ThePrintoutsParametersAreChosenAndConfirmedFromTheKeyboard)
{
    walk::OnScreen screen;
    // each round chooses the other destination and gives it with another Enter;
    // the next opening has the keyboard on the destination chosen last
    struct Round {
        Qt::Key arrow;
        int chosen;
        Qt::Key enter;
        Qt::KeyboardModifiers modifiers;
    };
    // The order of the rounds matters. The first goes down to 2 and confirms with the main Enter;
    // the second opens on the 2 that was kept, so Up has somewhere to go, and confirms 1 with the
    // keypad's Enter, which Qt reports as a different key.
    const Round rounds[] = {{Qt::Key_Down, 2, Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Up, 1, Qt::Key_Enter, Qt::KeypadModifier}};
    int before = 0;
    for (const Round &r : rounds) {
        // The printout's thread writes the answer while the test reads it, hence the atomic.
        // Ownership is shared so that the value outlives the test's scope if an ASSERT leaves it
        // early. It stays at -1 until the procedure returns, which is what the wait for a value of
        // 0 or more relies on.
        auto answer = std::make_shared<std::atomic<int>>(-1);
        rt::start([answer](const QString &, const QString &, const QString &) { *answer = printlib1::PARAM_PRN_BRO(0); }, 30000);
        ui::WindowView *v = walk::shownView(QStringLiteral("PARAM_PRN_BRO"));
        ASSERT_NE(v, nullptr);
        const rt::WindowPtr w = v->window();
        const int dokad = w->ctl(QStringLiteral("?PRN:DOKAD"));
        // In the first round before is 0, as there is no earlier choice to compare with.
        if (before)
            EXPECT_EQ(w->value(dokad).toInt(), before) << "the last choice is not kept";
        QWidget *where = nullptr;
        const QString radio = w->value(dokad).toInt() == 2 ? QStringLiteral("?PRN:DRUKARKA") : QStringLiteral("?PRN:EKRAN");
        // The focused widget must be the radio button that matches the value, not merely one of
        // the group, because the arrow key moves on from there.
        ASSERT_TRUE(walk::pump([&] { return (where = QApplication::focusWidget()) && where == v->widgetOf(w->ctl(radio)); }, 3000))
            << "the chosen destination " << radio.toStdString() << " has no keyboard";
        EXPECT_EQ(w->idOf(w->focus()), radio);
        EXPECT_EQ(v->hintOf(w->ctl(QStringLiteral("?OK"))), QStringLiteral("F10"));
        EXPECT_EQ(v->hintOf(w->ctl(QStringLiteral("?CANCEL"))), QStringLiteral("Esc"));
        EXPECT_EQ(hintFaults({QStringLiteral("PARAM_PRN_BRO"), v->host(), v}).join(QLatin1Char('\n')).toStdString(), "");
        QTest::keyClick(where, r.arrow);
        EXPECT_TRUE(walk::pump([&] { return w->value(dokad).toInt() == r.chosen; }, 2000)) << "the arrow does not choose";
        // one Enter on the destination prints, as the default "Drukuj" shows
        QTest::keyClick(QApplication::focusWidget(), r.enter, r.modifiers);
        EXPECT_TRUE(walk::pump([&] { return *answer >= 0; }, 3000)) << "Enter does not confirm the printout";
        EXPECT_EQ(answer->load(), 1);
        // The setting is read only after the answer has arrived, when the procedure has returned.
        // Destination 2 must leave it at 0 and destination 1 at 1, so the two rounds expect
        // different values.
        EXPECT_EQ(int(DANE_DRUKARKA_EKRAN.get()), r.chosen == 1 ? 1 : 0);
        before = r.chosen;
    }
}

TEST(WindowKeyboard, EnterInThePageHeaderEntrySavesIt)
{
    walk::OnScreen screen;
    ui::WindowView *v = screen.open(QStringLiteral("Zmiana_naglowka_wydruku"));
    ASSERT_NE(v, nullptr);
    const rt::WindowPtr w = v->window();
    auto *entry = qobject_cast<QLineEdit *>(v->widgetOf(w->ctl(QStringLiteral("?ZMIENNA_NAGLOWEK_STRONY"))));
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(walk::pump([&] { return entry->hasFocus(); }, 3000));
    // The leading space is part of what is typed and must be kept, as the comparison at the end
    // includes it.
    QTest::keyClicks(entry, QStringLiteral(" wersja testowa"));
    QTest::keyClick(entry, Qt::Key_Return);
    EXPECT_TRUE(walk::pump([&] { return !w->isOpen(); }, 3000)) << "Enter leaves the window open";
    // Only the end of the stored header is compared, so whatever stands in front of it does not
    // matter.
    EXPECT_TRUE(DANE_NAGLOWEK_STRONY.get().endsWith(QStringLiteral("KV-Zordi, wersja testowa"))) << DANE_NAGLOWEK_STRONY.get().toStdString();
}

// Three steps build on each other: Ctrl+D in the groups window opens the dialog, Ctrl+Tab must
// turn the dialog's sheet without leaving it, and Esc must close it and bring the focus back to
// some widget inside the groups window.
TEST(WindowKeyboard, ADialogOverAChildTurnsItsSheetWithCtrlTabAndGivesTheKeyboardBackWhenItCloses)
{
    walk::OnScreen screen;
    ui::WindowView *groups = screen.open(QStringLiteral("Grupy"));
    ASSERT_NE(groups, nullptr);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : groups, Qt::Key_D, Qt::ControlModifier);
    ui::WindowView *v = walk::shownView(QStringLiteral("Def_GR_UZ"));
    ASSERT_NE(v, nullptr);
    const rt::WindowPtr w = v->window();
    auto *sheet = qobject_cast<QTabWidget *>(v->widgetOf(w->ctl(QStringLiteral("?SHEET1"))));
    ASSERT_NE(sheet, nullptr);
    // The next key goes to whatever has the focus, so the loop turns until that is inside the
    // dialog; sent too early, Ctrl+Tab would go to the groups window.
    walk::pump([&] { return v->isAncestorOf(QApplication::focusWidget()); }, 2000);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : v->host(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(walk::pump([&] { return sheet->currentIndex() == 1; }, 2000)) << "Ctrl+Tab does not turn the sheet";
    EXPECT_TRUE(w->isOpen()) << "Ctrl+Tab left the window";
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : v->host(), Qt::Key_Escape);
    ASSERT_TRUE(walk::pump([&] { return !w->isOpen(); }, 3000));
    EXPECT_TRUE(walk::pump([&] { return groups->isAncestorOf(QApplication::focusWidget()); }, 3000))
        << "the groups window has not the keyboard back";
}

TEST(WindowKeyboard, NoButtonsTooltipNamesItsKeyTwiceOrOnlyTheKey)
{
    QStringList faults;
    walkEveryWindow([&](const walk::Opened &o) {
        if (!o.view)
            return;   // a box: its buttons are Qt's own
        const rt::WindowPtr w = o.view->window();
        for (int c : w->controls()) {
            auto *button = qobject_cast<QAbstractButton *>(o.view->widgetOf(c));
            if (!button || !button->isVisible() || button->toolTip().isEmpty())
                continue;
            const QString tip = button->toolTip();
            // Takes what stands in the last pair of brackets: "Save (F10)" gives "F10". A tip
            // without brackets comes back whole, which is why the condition below also asks for a
            // closing bracket at the end.
            const QString key = tip.section(QLatin1Char('('), -1).section(QLatin1Char(')'), 0, 0);
            // The key in the brackets is counted as well, so one occurrence is right and "Save F10
            // (F10)", with two, is a fault.
            if (tip.endsWith(QLatin1Char(')')) && !key.isEmpty() && tip.count(key, Qt::CaseInsensitive) > 1)
                faults << QStringLiteral("%1: %2 \"%3\"").arg(o.procedure, w->idOf(c), tip);
            // A button with no caption is let off here: a tooltip that gives only the key is a
            // fault just where the button has a text of its own.
            if (!button->text().isEmpty() && ui::LayoutEngine::isKeyHint(tip))
                faults << QStringLiteral("%1: %2 says only its key, \"%3\"").arg(o.procedure, w->idOf(c), tip);
        }
    });
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST(WindowKeyboard, AfterAFormOfAListSavesTheKeyboardIsOnTheListOnTheRowSaved)
{
    struct Case {
        const char *procedure, *p1, *p2, *list;
        Qt::Key opens;
        const char *form, *typed;
        const char *row;   // the first column of the row saved
    };
    // The first case adds a record with Insert and types its number, so the row to be selected
    // afterwards is known. The second opens an existing row with F2 and saves it unchanged; its
    // null fields skip the typing and the comparison of the row.
    const Case cases[] = {
        {"Konta_parametry", "Konta rozrachunkowe", "320", "?LIST1", Qt::Key_Insert, "Up_konta_parametry", "201", "201"},
        {"Lata_Obrotowe", "", "", "?LIST", Qt::Key_F2, "Up_Lata_Obrotowe", nullptr, nullptr},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.procedure);
        walk::OnScreen screen;
        screen.workplace.restore();
        if (k.typed)   // the account typed is in the company's chart
            db::execute(QStringLiteral("insert into WARTOSCI_KONT (id_firmy, id_lata_obrot, nr_konta, nazwa_konta, poziom_anal) "
                                       "values (?, ?, ?, ?, 1)"),
                        {qlonglong(DANE_ID_FIRMY.get()), qlonglong(DANE_LATA_OBROTOWE.get()), QString::fromLatin1(k.typed),
                         QStringLiteral("Rozrachunki z odbiorcami")});
        rt::procedures::start(QString::fromLatin1(k.procedure), 30000, QString::fromUtf8(k.p1), QString::fromLatin1(k.p2));
        ui::WindowView *v = walk::shownView(QString::fromLatin1(k.procedure));
        ASSERT_NE(v, nullptr);
        const rt::WindowPtr w = v->window();
        QWidget *list = v->widgetOf(w->ctl(QString::fromLatin1(k.list)));
        ASSERT_TRUE(walk::pump([&] { return list && list->hasFocus(); }, 3000));
        QTest::keyClick(list, k.opens);
        ui::WindowView *form = walk::shownView(QString::fromLatin1(k.form));
        ASSERT_NE(form, nullptr);
        // the form's view goes with the form: what is asked after F10 is asked of its window
        const rt::WindowPtr formWindow = form->window();
        // The typing and F10 go to the focused widget, so the focus must have left the list for
        // the form first.
        ASSERT_TRUE(walk::pump([&] { return form->isAncestorOf(QApplication::focusWidget()); }, 3000));
        if (k.typed)
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(k.typed));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
        ASSERT_TRUE(walk::pump([&] { return !formWindow->isOpen(); }, 3000)) << "F10 does not save the form";
        EXPECT_TRUE(walk::pump([&] { return list->hasFocus(); }, 3000))
            << "the keyboard is on " << w->idOf(w->focus()).toStdString() << ", not on the list";
        EXPECT_EQ(w->idOf(w->focus()), QString::fromLatin1(k.list));
        const int row = w->selected(w->ctl(QString::fromLatin1(k.list)));
        // Rows are numbered from 1, so row 3 is read as element 2. A 0 would wrap round to a huge
        // index when turned into size_t, so the test stops here before using it.
        ASSERT_GE(row, 1);
        if (k.row)
            EXPECT_EQ(w->rows(w->ctl(QString::fromLatin1(k.list)))[size_t(row - 1)].cells.at(0).trimmed(), QString::fromLatin1(k.row));
    }
}

// Goes round each window once with Tab and once with Shift+Tab, noting the control reached at each
// step. Each round must end where it began, stay within the view and include the listed controls;
// others may be met on the way.
TEST(WindowKeyboard, TabAndShiftTabGoRoundEveryControlOfAWindowAndNeverOutOfIt)
{
    struct Case {
        const char *procedure;
        std::vector<const char *> reached;
    };
    const Case cases[] = {
        {"Uzytkownik_log", {"?SZYBKI_FILTR", "?B_ODSWIEZ", "?LIST2", "?LIST1", "?B_AKTYWNOSC", "?CLOSE"}},
        {"Grupy", {"?LIST1", "?B_UPRAWNIENIA", "?CLOSE"}},
    };
    walk::OnScreen screen;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.procedure);
        ui::WindowView *v = screen.open(QString::fromLatin1(k.procedure));
        ASSERT_NE(v, nullptr);
        const rt::WindowPtr w = v->window();
        ASSERT_TRUE(walk::pump([&] { return v->isAncestorOf(QApplication::focusWidget()); }, 3000));
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            QWidget *start = QApplication::focusWidget();
            QStringList seen;
            // The limit ends the round if the focus is caught in a circle that leaves out the
            // start. Otherwise it ends on coming back: from A by way of B and C, seen holds B, C,
            // A.
            for (int i = 0; i < 40; ++i) {
                QTest::keyClick(QApplication::focusWidget(), key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                walk::pump([] { return false; }, 30);   // the window hears of each step, as between a user's keys
                QWidget *now = QApplication::focusWidget();
                ASSERT_TRUE(v->isAncestorOf(now)) << "Tab left the window for " << (now ? now->metaObject()->className() : "nothing");
                seen << w->idOf(v->controlOf(now));
                if (now == start)
                    break;
            }
            EXPECT_EQ(QApplication::focusWidget(), start) << "Tab does not come round: " << seen.join(QLatin1Char(' ')).toStdString();
            for (const char *id : k.reached)
                EXPECT_TRUE(seen.contains(QString::fromLatin1(id))) << id << " is never reached: " << seen.join(QLatin1Char(' ')).toStdString();
        }
        walk::closeEverything();
    }
}

TEST(WindowKeyboard, F10InAnImpossibleDateWarnsOnce)
{
    walk::OnScreen screen;
    screen.workplace.restore();
    // The form is run from a function so that an empty record with the company's id and the Insert
    // request are in place, on the same thread, before it opens for a new entry.
    rt::start([](const QString &, const QString &, const QString &) {
        URZEDY_FIRMY = coredata::UrzedyFirmyRecord{};
        URZEDY_FIRMY.ID_FIRMY = DANE_ID_FIRMY.get();
        rt::GlobalRequest = rt::Request::Insert;
        admin::Up_Urzedy_Firmy();
    }, 30000);
    ui::WindowView *v = walk::shownView(QStringLiteral("Up_Urzedy_Firmy"));
    ASSERT_NE(v, nullptr);
    const rt::WindowPtr w = v->window();
    auto *date = qobject_cast<QLineEdit *>(v->widgetOf(w->ctl(QStringLiteral("?URF:DATA_OD"))));
    ASSERT_NE(date, nullptr);
    ASSERT_TRUE(walk::pump([&] { return date->hasFocus(); }, 3000));
    date->selectAll();
    // The text has the form of a date, but February has no 31st, so the value and not the format
    // is what must be refused.
    QTest::keyClicks(date, QStringLiteral("31-02-2026"));
    QTest::keyClick(date, Qt::Key_F10);
    QMessageBox *box = nullptr;
    ASSERT_TRUE(walk::pump([&] { return (box = walk::shownBox()) != nullptr; }, 3000));
    EXPECT_TRUE(box->text().contains(QStringLiteral("nie jest poprawną datą"))) << box->text().toStdString();
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_TRUE(walk::pump([&] { return !walk::shownBox(); }, 3000));
    // the form hears Esc only after whatever the F10 still had to say
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : v, Qt::Key_Escape);
    // Either outcome ends the wait: the form has closed, as it should, or another box has come up,
    // which is reported below.
    ASSERT_TRUE(walk::pump([&] { return !w->isOpen() || walk::shownBox(); }, 3000));
    if (QMessageBox *again = walk::shownBox()) {
        ADD_FAILURE() << "a second warning: " << again->text().toStdString();
        // ADD_FAILURE does not leave the test, so the box is still closed here and does not stay
        // open over the form.
        again->done(0);
    }
}

TEST(WindowKeyboard, TheWorkingSettingsDrawNoButtonThatOpensNothing)
{
    walk::OnScreen screen;
    ui::WindowView *v = screen.open(QStringLiteral("Ustawienie_daty"));
    ASSERT_NE(v, nullptr);
    const rt::WindowPtr w = v->window();
    walk::pump([] { return false; }, 100);
    // the company and the year are chosen in their drop lists, which the keyboard reaches
    for (const char *id : {"?B_FIRMA", "?B_ROK"}) {
        QWidget *b = v->widgetOf(w->ctl(QString::fromLatin1(id)));
        // A button that was never made and one that is hidden both pass; only a visible one is a
        // fault.
        EXPECT_FALSE(b && b->isVisible()) << id << " is drawn and opens nothing ";
    }
    for (const char *id : {"?Q:NAZWA_FIRMY", "?KR:NAZWA"}) {
        QWidget *list = v->widgetOf(w->ctl(QString::fromLatin1(id)));
        // The & binds tighter than the &&, so this tests the Tab bit of the focus policy, which a
        // strong focus policy includes as well.
        EXPECT_TRUE(list && list->isVisible() && list->focusPolicy() & Qt::TabFocus) << id;
    }
}
