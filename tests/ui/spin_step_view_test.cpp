// A number spin box on the screen: its arrow key and its arrow buttons give
// the window the new number at once, without the user leaving the box.
#include "window_walk.h"

#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Opens a window with a year spin box and a list, works the box by key and by mouse, and waits for
// the list to follow. arrowCentre asks the style where it draws an arrow, so that the clicks land
// on it whatever the style. The list must change while the box still has the focus.
QPoint arrowCentre(QSpinBox *spin, QStyle::SubControl arrow)
{
    QStyleOptionSpinBox o;
    o.initFrom(spin);
    o.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField;
    o.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    o.buttonSymbols = spin->buttonSymbols();
    o.frame = spin->hasFrame();
    return spin->style()->subControlRect(QStyle::CC_SpinBox, &o, arrow, spin).center();
}

} // namespace

TEST(SpinStepView, AnArrowOfTheVatYearListsThatYearAtOnce)
{
    walk::OnScreen screen;
    ui::WindowView *v = screen.open(QStringLiteral("Zamykanie_okresu_VAT"));
    ASSERT_NE(v, nullptr);
    auto *spin = qobject_cast<QSpinBox *>(v->widgetOf(v->window()->ctl(QStringLiteral("?ROK_VAT"))));
    auto *list = qobject_cast<QTreeWidget *>(v->widgetOf(v->window()->ctl(QStringLiteral("?LIST1"))));
    ASSERT_TRUE(spin && list);
    const int year = coredata::fromDayNumber(DANE_DATA_BIEZACA.get()).year();
    // Twelve rows and the year in the first one are awaited together, so a list still being filled
    // or still on the old year does not pass.
    auto january = [&](int y) {
        return walk::pump([&] { return list->topLevelItemCount() == 12 && list->topLevelItem(0)->text(1) == QStringLiteral("Styczeń %1").arg(y); },
                          3000);
    };
    ASSERT_TRUE(january(year));
    spin->setFocus();
    ASSERT_TRUE(walk::pump([&] { return v->window()->focus() == v->window()->ctl(QStringLiteral("?ROK_VAT")); }, 3000));

    struct Case {
        const char *how;
        std::function<void()> act;
        int year;
    };
    // Each case starts where the one before ended: from 2024 the box goes to 2025, 2026, 2025 and
    // back to 2024, so reordering the cases changes the years expected.
    const Case cases[] = {
        {"the Up key", [&] { QTest::keyClick(spin, Qt::Key_Up); }, year + 1},
        {"the up arrow", [&] { QTest::mouseClick(spin, Qt::LeftButton, {}, arrowCentre(spin, QStyle::SC_SpinBoxUp)); }, year + 2},
        {"the down arrow", [&] { QTest::mouseClick(spin, Qt::LeftButton, {}, arrowCentre(spin, QStyle::SC_SpinBoxDown)); }, year + 1},
        {"the Down key", [&] { QTest::keyClick(spin, Qt::Key_Down); }, year},
    };
    for (const Case &c : cases) {
        c.act();
        EXPECT_TRUE(january(c.year)) << c.how << ": the list shows " << qPrintable(list->topLevelItem(0)->text(1));
        EXPECT_EQ(spin->value(), c.year) << c.how;
        EXPECT_TRUE(spin->hasFocus()) << c.how << ": the user stays in the box";
    }
}
