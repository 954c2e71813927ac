// A picker started from a form that is a dialog stands over the form that
// waits for it: the user reaches it with the mouse, chooses, and the form has
// the choice.
#include "window_walk.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

/** A click as the window system delivers it: a window another dialog blocks never gets it. */
void clickOnScreen(QWidget *button)
{
    // The click goes to the top-level window's handle, and Qt finds the widget under the point and
    // applies modality on the way. A failed assertion here leaves this helper, not the calling
    // test.
    QWindow *handle = button->window()->windowHandle();
    ASSERT_NE(handle, nullptr);
    // The point is relative to the whole window: an 80x24 button at (200, 150) is clicked at (239,
    // 161).
    const QPoint at = button->mapTo(button->window(), button->rect().center());
    QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, at);
}

/** The window is closed and its widget has left the screen: until the view
 *  takes it away, it still stands over its caller and blocks clicks on it. */
bool closedOnScreen(const rt::WindowPtr &window, const QPointer<QWidget> &host)
{
    // The host pointer turns null when the view deletes the widget, so a deleted host counts as
    // gone and is not asked for its visibility. False means 5 seconds passed first.
    return walk::pump([&] { return !window->isOpen() && (!host || !host->isVisible()); }, 5000);
}

// Null when the control has no widget or its widget is not a button.
QAbstractButton *buttonOf(ui::WindowView *v, const char *id)
{
    return qobject_cast<QAbstractButton *>(v->widgetOf(v->window()->ctl(QString::fromLatin1(id))));
}

} // namespace

// Three windows stack up here: company form, office form, picker. Each must be the child of the
// one that opened it, and the clicks that matter go through clickOnScreen(), so a wrong owner or a
// leftover modal window makes them miss.
TEST(PickerOverForm, TheTaxOfficePickerOfTheCompanyFormTakesTheClickAndAnswersTheForm)
{
    rt::adoptCurrentThread();
    ui::QtView view;
    view.install();
    walk::Workplace workplace;
    rt::WindowPtr frame = walk::openFrame(view);
    rt::procedures::start(QStringLiteral("Up_Firma"), 30000, QStringLiteral("1"));
    ui::WindowView *form = walk::shownView(QStringLiteral("Up_Firma"));
    ASSERT_NE(form, nullptr);
    walk::press(form, "?INSERT:5");
    ui::WindowView *office = walk::shownView(QStringLiteral("Up_Urzedy_Firmy"));
    ASSERT_NE(office, nullptr);
    EXPECT_EQ(office->host()->parentWidget(), form->host()) << "the office form stands over the company form";

    QAbstractButton *dictionary = buttonOf(office, "?B_URZEDY");
    ASSERT_NE(dictionary, nullptr);
    clickOnScreen(dictionary);
    ui::WindowView *picker = walk::shownView(QStringLiteral("URZEDY"));
    ASSERT_NE(picker, nullptr) << "the office form takes the click on its dictionary button";
    EXPECT_EQ(picker->host()->parentWidget(), office->host()) << "the picker stands over the form that waits for it";
    // A widget with a parent could also be embedded in it; the picker has to be a window of its
    // own.
    EXPECT_TRUE(picker->host()->isWindow());

    // The window and a guarded host pointer are kept because the picker's view may be deleted once
    // the select button is clicked; the picker pointer is not used after that click.
    const rt::WindowPtr list = picker->window();
    const QPointer<QWidget> pickerHost = picker->host();
    const int lista = list->ctl(QStringLiteral("?LISTA"));
    ASSERT_GE(list->rows(lista).size(), 2u);
    // Index 1 here is the row that choose() calls 2. The text is read now, while the picker is
    // open, to be compared with the form's field later.
    const QString chosen = list->rows(lista)[1].cells.value(0);
    picker->act(rt::input::choose(list, lista, 2));
    // The selection has to arrive before the select button is clicked. A timeout is not reported
    // here; a lost choice shows up when the form's field is compared.
    walk::pump([&] { return list->selected(lista) == 2; }, 3000);
    QAbstractButton *select = buttonOf(picker, "?WYBIERZ");
    ASSERT_NE(select, nullptr);
    clickOnScreen(select);
    ASSERT_TRUE(closedOnScreen(list, pickerHost)) << "the picker takes the click on its select button";

    const rt::WindowPtr w = office->window();
    const int name = w->ctl(QStringLiteral("?NAZWA_URZEDU"));
    // The field is polled, since the form may take over the answer some time after the picker has
    // left the screen.
    EXPECT_TRUE(walk::pump([&] { return w->valueText(name) == chosen; }, 5000))
        << "the office form shows " << w->valueText(name).toStdString();

    // the form answers again: its cancel button closes it
    clickOnScreen(buttonOf(office, "?CANCEL"));
    EXPECT_TRUE(walk::pump([&] { return !w->isOpen(); }, 5000)) << "the office form works after its picker";

    // Windows still open, such as the company form, go before the frame, and the last wait lets
    // the view let go of the frame before both leave scope.
    walk::closeEverything();
    frame->close();
    walk::pump([&] { return view.frame() == nullptr; }, 3000);
}

// Unlike the test above, nothing is chosen: the chart is closed by its own button, and the form
// must take a click afterwards.
TEST(PickerOverForm, TheChartOfAccountsOfTheAccountSetFormStandsOverTheFormAndClosesByClick)
{
    rt::adoptCurrentThread();
    ui::QtView view;
    view.install();
    walk::Workplace workplace;
    rt::WindowPtr frame = walk::openFrame(view);
    rt::procedures::start(QStringLiteral("Konta_parametry"), 30000, QStringLiteral("Konta rozrachunkowe"), QStringLiteral("320"));
    ui::WindowView *sets = walk::shownView(QStringLiteral("Konta_parametry"));
    ASSERT_NE(sets, nullptr);
    walk::press(sets, "?B_DODAJ");
    ui::WindowView *form = walk::shownView(QStringLiteral("Up_konta_parametry"));
    ASSERT_NE(form, nullptr);
    clickOnScreen(buttonOf(form, "?B_PLAN"));
    ui::WindowView *picker = walk::shownView(QStringLiteral("PLANKONT"));
    ASSERT_NE(picker, nullptr) << "the form takes the click on its chart button";
    EXPECT_EQ(picker->host()->parentWidget(), form->host()) << "the chart stands over the form that waits for it";
    const rt::WindowPtr chart = picker->window();
    const QPointer<QWidget> chartHost = picker->host();
    clickOnScreen(buttonOf(picker, "?ZAMKNIJ"));
    // The wait matters for the next step: a chart still on the screen would block the click on the
    // form's cancel button.
    EXPECT_TRUE(closedOnScreen(chart, chartHost)) << "the chart takes the click on its close button";
    const rt::WindowPtr f = form->window();
    clickOnScreen(buttonOf(form, "?B_ANULUJ"));
    EXPECT_TRUE(walk::pump([&] { return !f->isOpen(); }, 5000)) << "the form works after its chart";

    walk::closeEverything();
    frame->close();
    walk::pump([&] { return view.frame() == nullptr; }, 3000);
}
