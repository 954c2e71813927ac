// A text the window puts into a field as the focus comes to it (the company's
// full name taken from its name) is selected, so what the user types then
// replaces it rather than being added to it.
#include "window_walk.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

TEST(ArrivalText, TextFilledInAsTheFocusArrivesIsReplacedByTyping)
{
    walk::OnScreen screen;
    ui::WindowView *form = screen.open(QStringLiteral("Up_Firma"), QStringLiteral("1"));
    ASSERT_NE(form, nullptr);
    const rt::WindowPtr w = form->window();
    const int name = w->ctl(QStringLiteral("?FIR:NAZWA"));
    const int full = w->ctl(QStringLiteral("?FIR:NAZWA_PELNA"));
    auto *nameEdit = qobject_cast<QLineEdit *>(form->widgetOf(name));
    auto *fullEdit = qobject_cast<QLineEdit *>(form->widgetOf(full));
    ASSERT_NE(nameEdit, nullptr);
    ASSERT_NE(fullEdit, nullptr);
    // the full name is empty, so that the form fills it in from the name
    fullEdit->setFocus();
    walk::pump([&] { return w->focus() == full; }, 3000);
    fullEdit->selectAll();
    QTest::keyClick(fullEdit, Qt::Key_Delete);
    nameEdit->setFocus();
    walk::pump([&] { return w->focus() == name && w->valueText(full).isEmpty(); }, 3000);
    nameEdit->selectAll();
    QTest::keyClicks(nameEdit, QStringLiteral("Alfa"));
    QTest::keyClick(nameEdit, Qt::Key_Tab);
    ASSERT_TRUE(walk::pump([&] { return fullEdit->hasFocus() && fullEdit->text() == QStringLiteral("Alfa"); }, 3000))
        << "the full name is taken from the name: " << fullEdit->text().toStdString();
    QTest::keyClicks(fullEdit, QStringLiteral("Alfa Spolka"));
    EXPECT_EQ(fullEdit->text(), QStringLiteral("Alfa Spolka"));
}
