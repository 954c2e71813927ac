// The rights window's group list on the screen: each group's name and, in a
// narrow column without a heading, its active flag; the open list marks the
// row under the keyboard with the focus bar of the program's lists.
#include "window_walk.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTreeView>

#include <gtest/gtest.h>

TEST(RightsGroupList, EachGroupShowsItsNameAndItsActiveFlagInANarrowColumn)
{
    walk::OnScreen screen;
    for (const auto &[id, name, active] : {std::tuple{2, "Kadry", 1}, std::tuple{3, "Archiwum", 0}})
        db::execute(QStringLiteral("insert into GRUPA (id_firmy, id_grupy, nazwa_grupy, czy_aktywna) values (?, ?, ?, ?)"),
                    {qlonglong(DANE_ID_FIRMY.get()), id, QString::fromUtf8(name), active});
    ui::WindowView *v = screen.open(QStringLiteral("Uprawnienia"));
    ASSERT_NE(v, nullptr);
    auto *groups = qobject_cast<QComboBox *>(v->widgetOf(v->window()->ctl(QStringLiteral("?LIST"))));
    ASSERT_NE(groups, nullptr);
    ASSERT_TRUE(walk::pump([&] { return groups->count() == 3; }, 3000));
    // what the dropped list shows, cell by cell
    QStringList shown;
    const QAbstractItemModel *m = groups->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            shown << m->index(r, c).data().toString();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Archiwum"), QStringLiteral("0"), QStringLiteral("Kadry"), QStringLiteral("1"),
                                  QStringLiteral("Księgowość"), QStringLiteral("1")}));
    EXPECT_EQ(groups->currentText(), QStringLiteral("Archiwum")) << "the closed box shows the name alone";
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QString()) << "the flag's column has no heading";
    auto *view = qobject_cast<QTreeView *>(groups->view());
    ASSERT_NE(view, nullptr);
    const QHeaderView *h = view->header();
    EXPECT_LT(h->sectionSize(1) * 3, h->sectionSize(0)) << "the flag's column is narrow: " << h->sectionSize(1) << " beside "
                                                        << h->sectionSize(0);
    EXPECT_GE(h->sectionSize(0), view->fontMetrics().horizontalAdvance(QStringLiteral("Księgowość")))
        << "a name is shown whole";
    EXPECT_EQ(view->palette().color(QPalette::Active, QPalette::Highlight), QColor(128, 128, 128))
        << "the row under the keyboard wears the focus bar";
    EXPECT_EQ(view->palette().color(QPalette::Active, QPalette::HighlightedText), QColor(255, 255, 255));
}
