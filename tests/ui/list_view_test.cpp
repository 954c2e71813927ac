// Lists and trees on the screen as a user meets them: the row the window
// chose is in sight, and a double click is the window's to answer.
#include "window_walk.h"

#include <QAction>
#include <QHeaderView>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

QTreeWidget *treeOf(ui::WindowView *v, const char *id)
{
    return qobject_cast<QTreeWidget *>(v->widgetOf(v->window()->ctl(QString::fromLatin1(id))));
}

} // namespace

TEST(ListView, AListOpensWithItsCurrentRowInSight)
{
    walk::OnScreen screen;
    // the window's picture, as a new user sees it, leaves the list less room
    // than its twelve months
    struct Pictures {
        std::uint8_t was = GGG::PARAMETR_UZ_GRAFIKA.get();
        Pictures() { GGG::PARAMETR_UZ_GRAFIKA = 1; }
        ~Pictures() { GGG::PARAMETR_UZ_GRAFIKA = was; }
    } pictures;
    // the posting date in December: the VAT months open on the last of them
    screen.workplace.restore();
    const int year = coredata::fromDayNumber(DANE_POCZATEK_ROKU.get()).year();
    DANE_DATA_BIEZACA = coredata::toDayNumber(QDate(year, 12, 2));
    rt::procedures::start(QStringLiteral("Zamykanie_okresu_VAT"), 30000);
    ui::WindowView *v = walk::shownView(QStringLiteral("Zamykanie_okresu_VAT"));
    ASSERT_NE(v, nullptr);
    QTreeWidget *list = treeOf(v, "?LIST1");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(walk::pump([&] { return list->topLevelItemCount() == 12 && list->currentItem(); }, 3000));
    walk::pump([] { return false; }, 100);
    QTreeWidgetItem *current = list->currentItem();
    EXPECT_EQ(list->indexOfTopLevelItem(current), 11);
    const QRect row = list->visualItemRect(current);
    ASSERT_LT(list->viewport()->height(), 12 * row.height()) << "the list is shorter than its rows";
    EXPECT_TRUE(row.top() >= 0 && row.bottom() < list->viewport()->height())
        << "the current row stands at " << row.y() << " in a list " << list->viewport()->height() << " high";
}

// A double click on a group opens its rights and leaves the tree as it was:
// the tree itself neither folds nor unfolds the row.
TEST(ListView, ADoubleClickOnTheGroupsTreeOpensTheRightsAndFoldsNothing)
{
    walk::OnScreen screen;
    db::execute(QStringLiteral("insert into GRUPA_UZYTKOWNIK (id_firmy, id_grupy, id_uzyt) values (?, 1, 'ADMIN')"),
                {qlonglong(DANE_ID_FIRMY.get())});
    ui::WindowView *v = screen.open(QStringLiteral("Grupy"));
    ASSERT_NE(v, nullptr);
    QTreeWidget *tree = treeOf(v, "?LIST1");
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(walk::pump([&] { return tree->topLevelItemCount() == 1 && tree->topLevelItem(0)->childCount() == 2; }, 3000));
    QTreeWidgetItem *group = tree->topLevelItem(0)->child(1);
    ASSERT_EQ(group->text(0), QStringLiteral("Księgowość"));
    ASSERT_EQ(group->childCount(), 1);
    ASSERT_TRUE(group->isExpanded());
    // the press the double click follows, then the double click itself
    const QPoint at = tree->visualItemRect(group).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(group->isExpanded()) << "the group's row stays open";
    EXPECT_NE(walk::shownView(QStringLiteral("Uprawnienia")), nullptr) << "the group's rights open";
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 2);
    EXPECT_TRUE(tree->topLevelItem(0)->child(1)->isExpanded()) << "and stays open behind them";
}

// The tree's own commands stand as pictures at the window's top left, above
// the tree; the window's buttons stay in the bottom row.
TEST(ListView, TheGroupsTreesCommandsArePicturesAtTheTopLeft)
{
    walk::OnScreen screen;
    ui::WindowView *v = screen.open(QStringLiteral("Grupy"));
    ASSERT_NE(v, nullptr);
    walk::pump([] { return false; }, 100);
    QWidget *tree = v->widgetOf(v->window()->ctl(QStringLiteral("?LIST1")));
    ASSERT_NE(tree, nullptr);
    const QRect treeRect(tree->mapTo(v, QPoint(0, 0)), tree->size());
    for (const char *tip : {"Zwiń drzewo", "Rozwiń drzewo", "Odśwież (F5)"}) {
        QWidget *button = nullptr;
        for (QToolBar *bar : v->findChildren<QToolBar *>())
            for (QAction *a : bar->actions())
                if (a->toolTip() == QString::fromUtf8(tip))
                    button = bar->widgetForAction(a);
        ASSERT_NE(button, nullptr) << tip;
        const QRect at(button->mapTo(v, QPoint(0, 0)), button->size());
        EXPECT_TRUE(button->isVisible()) << tip;
        EXPECT_LE(at.bottom(), treeRect.top()) << tip << " stands above the tree";
        EXPECT_LT(at.left(), treeRect.left() + treeRect.width() / 3) << tip << " stands at the left";
        EXPECT_LT(at.width(), at.height() * 2) << tip << " is a picture, not a text";
    }
    QWidget *close = v->widgetOf(v->window()->ctl(QStringLiteral("?CLOSE")));
    ASSERT_NE(close, nullptr);
    EXPECT_GE(close->mapTo(v, QPoint(0, 0)).y(), treeRect.bottom()) << "the window's buttons stay under the tree";
}

