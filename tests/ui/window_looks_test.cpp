// What the windows' looks come to on the screen: pictures in the columns
// that show them, headers placed on their own, texts that are not cut,
// labels in their declared colours and fonts.
#include "window_walk.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

QTreeWidget *treeOf(ui::WindowView *v, const char *id)
{
    return qobject_cast<QTreeWidget *>(v->widgetOf(v->window()->ctl(QString::fromLatin1(id))));
}

QLabel *labelOf(ui::WindowView *v, const char *id)
{
    return qobject_cast<QLabel *>(v->widgetOf(v->window()->ctl(QString::fromLatin1(id))));
}

/** A window on the screen, given a moment to lay itself out. */
ui::WindowView *opened(walk::OnScreen &screen, const char *procedure, const char *parameter = "")
{
    ui::WindowView *v = screen.open(QString::fromLatin1(procedure), QString::fromLatin1(parameter));
    walk::pump([] { return false; }, 100);
    return v;
}

} // namespace

TEST(WindowLooks, TheCompanyListsFlagsAndAttachmentsArePictures)
{
    walk::OnScreen screen;
    db::execute(QStringLiteral("insert into ZD_ZALACZNIK_FIRMA (ID_FIRMY, PRGKOD, LICZBA_ZALACZNIKOW) "
                               "select id_firmy, 1, 2 from FIRMA where id_firmy <> 0"));
    ui::WindowView *v = screen.open(QStringLiteral("Firma"));
    ASSERT_NE(v, nullptr);
    QTreeWidget *list = treeOf(v, "?LIST");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(walk::pump([&] { return list->topLevelItemCount() > 0; }, 3000));
    QTreeWidgetItem *row = list->topLevelItem(0);
    for (int c = 3; c <= 7; ++c) {
        EXPECT_FALSE(row->icon(c).isNull()) << "flag column " << c << " shows its picture";
        EXPECT_EQ(row->text(c), QString()) << "flag column " << c << " shows no sign";
    }
    EXPECT_FALSE(row->icon(8).isNull()) << "the attachments carry their picture";
    EXPECT_EQ(row->text(8), QStringLiteral("2"));
    EXPECT_TRUE(row->icon(1).isNull()) << "the name has none";
}

TEST(WindowLooks, TheActivityLogCentresItsHeadersAndShowsADateWhole)
{
    walk::OnScreen screen;
    ui::WindowView *v = opened(screen, "Uzytkownik_log");
    ASSERT_NE(v, nullptr);
    QTreeWidget *list = treeOf(v, "?LIST1");
    ASSERT_NE(list, nullptr);
    for (int c = 0; c < list->columnCount(); ++c)
        EXPECT_TRUE(list->headerItem()->textAlignment(c) & Qt::AlignHCenter) << "header " << c;
    // the date and the time stay right under their centred headers
    for (int c : {3, 4})
        EXPECT_FALSE(list->headerItem()->textAlignment(c) & Qt::AlignRight) << "header " << c;
    const QFontMetrics fm = list->fontMetrics();
    EXPECT_GT(list->header()->sectionSize(3), fm.horizontalAdvance(QStringLiteral("24-12-2026")));
    EXPECT_GT(list->header()->sectionSize(4), fm.horizontalAdvance(QStringLiteral("23:59:58")));
}

TEST(WindowLooks, ALabelDeclaredRedIsRedAndHasNoTooltip)
{
    walk::OnScreen screen;
    ui::WindowView *v = opened(screen, "Zamknij_system");
    ASSERT_NE(v, nullptr);
    QLabel *label = labelOf(v, "?STRING2");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(label->toolTip(), QString()) << "a colour is never a tooltip";
}

TEST(WindowLooks, TheUserSettingsHeaderIsTwelvePointBoldBesideItsPicture)
{
    walk::OnScreen screen;
    ui::WindowView *v = opened(screen, "ParamNoSys", "0");
    ASSERT_NE(v, nullptr);
    QLabel *header = labelOf(v, "?STR_PPF");
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->font().pointSize(), 12);
    EXPECT_TRUE(header->font().bold());
    EXPECT_NE(v->widgetOf(v->window()->ctl(QStringLiteral("?IMAGE1"))), nullptr);
    QTreeWidget *list = treeOf(v, "?LIST2");
    ASSERT_NE(list, nullptr);
    EXPECT_GT(list->header()->sectionSize(0), 2 * list->header()->sectionSize(1)) << "the names take the room, the values 70 units";
}
