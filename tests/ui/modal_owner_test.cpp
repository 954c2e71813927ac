// A dialog opened by a window belongs to that window and stays above it: the
// logo file dialog of the company form opened from the new-company wizard, and
// the calendar a form opens, are children of the form and close with Esc;
// the wizard has the keyboard again when the form closes.
#include "window_walk.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QFileDialog>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

template <class Dialog>
Dialog *shown()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<Dialog *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

} // namespace

TEST(ModalOwner, TheLogoDialogOfTheWizardsCompanyFormBelongsToTheFormAndClosesWithEsc)
{
    rt::adoptCurrentThread();
    ui::QtView view;
    view.install();
    walk::Workplace workplace;
    rt::WindowPtr frame = walk::openFrame(view);
    rt::procedures::start(QStringLiteral("Kreate_Firm"), 30000);
    ui::WindowView *wizard = walk::shownView(QStringLiteral("Kreate_Firm"));
    ASSERT_NE(wizard, nullptr);
    walk::press(wizard, "?B_FIRMA");
    ui::WindowView *form = walk::shownView(QStringLiteral("Up_Firma"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->host()->parentWidget(), wizard->host()) << "the form belongs to the wizard";

    walk::press(form, "?B_LOGO");
    QFileDialog *dialog = nullptr;
    ASSERT_TRUE(walk::pump([&] { return (dialog = shown<QFileDialog>()) != nullptr; }, 5000));
    EXPECT_EQ(dialog->parentWidget(), form->host()) << "the file dialog belongs to the form that opened it";
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(walk::pump([&] { return shown<QFileDialog>() == nullptr; }, 3000)) << "Esc closes the file dialog";

    // the form answers again: its calendar button opens a calendar it owns
    walk::press(form, "?B_FIR:DATA_REJ");
    QDialog *calendar = nullptr;
    ASSERT_TRUE(walk::pump([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible()
                                                      && d->findChild<QCalendarWidget *>(QString(), Qt::FindDirectChildrenOnly))
                calendar = d;
        return calendar != nullptr;
    }, 5000));
    EXPECT_EQ(calendar->parentWidget(), form->host()) << calendar->windowTitle().toStdString() << " over "
        << (calendar->parentWidget() ? calendar->parentWidget()->objectName().toStdString() : std::string("nothing"));
    const QString before = form->window()->valueText(form->window()->ctl(QStringLiteral("?FIR:DATA_REJ")));
    QTest::keyClick(calendar->findChild<QCalendarWidget *>(), Qt::Key_Escape);
    EXPECT_TRUE(walk::pump([&] { return !calendar->isVisible(); }, 3000)) << "Esc closes the calendar";
    walk::pump([] { return false; }, 100);
    EXPECT_EQ(form->window()->valueText(form->window()->ctl(QStringLiteral("?FIR:DATA_REJ"))), before)
        << "a cancelled calendar keeps the date";

    // the form closed, the wizard has the keyboard at once: its keys need no click
    const rt::WindowPtr f = form->window();
    walk::press(form, "?CANCEL");
    ASSERT_TRUE(walk::pump([&] { return !f->isOpen(); }, 5000));
    walk::pump([] { return false; }, 200);
    QWidget *keys = QApplication::focusWidget();
    ASSERT_NE(keys, nullptr) << "no control has the keyboard after the form closed";
    EXPECT_EQ(keys->window(), wizard->host()) << "the keyboard is not the wizard's";
    const rt::WindowPtr w = wizard->window();
    const int back = w->ctl(QStringLiteral("?B_WSTECZ"));
    QTest::keyClick(keys, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_TRUE(walk::pump([&] { return !w->disabled(back) || walk::shownBox(); }, 3000))
        << "Ctrl+Right did not reach the wizard";
    if (QMessageBox *box = walk::shownBox())
        box->done(0);

    walk::closeEverything();
    frame->close();
    walk::pump([&] { return view.frame() == nullptr; }, 3000);
}

TEST(ModalOwner, QtsOwnDialogsSpeakPolish)
{
    ui::QtView::installPolish();
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Anuluj"));
    EXPECT_EQ(QLocale().toString(12345.5, 'f', 2), QStringLiteral("12\u00a0345,50"));
}
