/*
 * Drives a real QTreeWidget with an rt::ControlLook and compares what Qt reports, or the pixels it
 * paints, with what the look asks for. A test edits the look or a row, hands it to the ui
 * functions, and then reads header sections, item properties or a grabbed image. The look has to
 * be edited before it is applied, and Qt's events have to run before a pixel is read. The last
 * test needs no widgets and checks the runtime's own answers about bar colours and stored widths.
 */
#include "ui/qt/look_qt.h"

#include "runtime/look.h"
#include "runtime/toolkit.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QTreeWidget>

#include <gtest/gtest.h>

// The Qt face of a list's look: what the runtime says about columns, rows
// and the selection bar is what the widgets draw.

namespace {

using rt::Align;

// The host is declared first so that it is destroyed last: the tree and the line edit are members,
// not heap objects, and must leave their parent before its destructor deletes its remaining
// children.
struct Fixture {
    QWidget host;
    QTreeWidget tree{&host};
    QLineEdit other{&host};
    rt::ControlLook look;

    Fixture()
    {
        auto *layout = new QVBoxLayout(&host);
        layout->addWidget(&tree);
        // A second widget that can take the focus, so a test can move it away from the tree.
        layout->addWidget(&other);
        tree.setColumnCount(3);
        tree.setHeaderLabels({"Nazwa", "Kwota", "Uwagi"});
        tree.setRootIsDecorated(false);
        host.resize(400, 240);
        // Widths are in dialog units: at a scale of 2.0 the first two columns come out at 80 and
        // 120 pixels. The columns are not applied here; a test that needs them calls
        // ui::applyColumns with its own scale.
        look.columns = rt::columns({{40}, {60, Align::Right}, {0}});
        rt::focusBars(look);
        ui::installBarDelegate(&tree);
        ui::setBarLook(&tree, look);
    }
    // Appends a top-level row that the tree owns. It is styled with the look as it stands at this
    // call, so change the look first.
    QTreeWidgetItem *add(const rt::Row &r)
    {
        auto *i = new QTreeWidgetItem(&tree);
        for (int c = 0; c < r.cells.size(); ++c)
            i->setText(c, r.cells[c]);
        ui::applyRow(i, r, look);
        return i;
    }
    /** The colour drawn in the middle of an empty cell. */
    QColor drawn(QTreeWidgetItem *i, int column)
    {
        // Showing the host and running its events lets the layout settle before positions are read
        // and the picture is taken.
        host.show();
        QApplication::processEvents();
        const QImage image = tree.viewport()->grab().toImage();
        const QRect r = tree.visualItemRect(i);
        const int x = tree.header()->sectionViewportPosition(column) + tree.header()->sectionSize(column) / 2;
        // The grab is in device pixels while the item and header positions are logical: at a ratio
        // of 2, the point (150, 10) is read at (300, 20).
        return image.pixelColor(QPoint(x, r.center().y()) * image.devicePixelRatio());
    }
};

TEST(ListLookInQt, ColumnsTakeTheirWidthsAndAlignment)
{
    Fixture f;
    struct Case {
        std::vector<int> stored;
        int first, second;
    };
    // two pixels a dialog unit; a width the user left holds over the declared one
    const Case cases[] = {{{}, 80, 120}, {{50}, 100, 120}, {{0, 70}, 80, 140}};
    // A missing or zero stored width falls back to the declared one. {50} gives 50 * 2 = 100 and
    // leaves the second column at 60 * 2 = 120; {0, 70} gives 40 * 2 = 80 and 70 * 2 = 140.
    for (const Case &c : cases) {
        f.look.storedWidths = c.stored;
        ui::applyColumns(&f.tree, f.look, {2.0, 2.0});
        EXPECT_EQ(f.tree.header()->sectionSize(0), c.first);
        EXPECT_EQ(f.tree.header()->sectionSize(1), c.second);
    }
    // too narrow for its header: the header is still read whole
    f.look.storedWidths = {5};
    // Five units would be 10 pixels, so the header text sets the lower bound here.
    ui::applyColumns(&f.tree, f.look, {2.0, 2.0});
    EXPECT_GE(f.tree.header()->sectionSize(0), f.tree.header()->fontMetrics().horizontalAdvance(QStringLiteral("Nazwa")));
    auto *i = f.add(rt::row({"Czynsz", "1 250,00", ""}));
    EXPECT_TRUE(i->textAlignment(1) & Qt::AlignRight);
    EXPECT_FALSE(i->textAlignment(0) & Qt::AlignRight);
    // No header alignment was set, so the header follows its column's.
    EXPECT_TRUE(f.tree.headerItem()->textAlignment(1) & Qt::AlignRight);
}

TEST(ListLookInQt, AHeaderHasAnAlignmentOfItsOwnAndASampleIsNeverCut)
{
    Fixture f;
    f.look.columns[0].header = Align::Center;
    f.look.columns[1].header = Align::Center;
    f.look.columns[1].sample = QStringLiteral("00-00-0000 00:00:00");
    ui::applyColumns(&f.tree, f.look, {1.0, 1.0});
    EXPECT_TRUE(f.tree.headerItem()->textAlignment(0) & Qt::AlignHCenter);
    EXPECT_TRUE(f.tree.headerItem()->textAlignment(1) & Qt::AlignHCenter);
    EXPECT_FALSE(f.tree.headerItem()->textAlignment(1) & Qt::AlignRight) << "whatever the cells' alignment";
    // The third column was given no header alignment, which shows that centring does not spread to
    // its neighbours.
    EXPECT_FALSE(f.tree.headerItem()->textAlignment(2) & Qt::AlignHCenter);
    auto *i = f.add(rt::row({"Czynsz", "1 250,00", ""}));
    EXPECT_TRUE(i->textAlignment(1) & Qt::AlignRight) << "the cells keep theirs";
    // 60 units at a pixel each would cut the sample in any font
    EXPECT_GT(f.tree.header()->sectionSize(1), f.tree.fontMetrics().horizontalAdvance(f.look.columns[1].sample));
}

TEST(ListLookInQt, EachColumnShowsItsOwnPictureAndTheGridIsDrawn)
{
    Fixture f;
    rt::Row r = rt::row({"Alfa", "", ""});
    r.icon = QStringLiteral("~zaznacz.ico");
    // The empty first entry falls back to the row's picture, the second is used as it stands, and
    // the third column lies past the end of the list.
    r.icons = {QString(), QStringLiteral("~odznacz.ico")};
    EXPECT_EQ(rt::cellIcon(r, 0), "~zaznacz.ico") << "the first column falls back to the row's picture";
    EXPECT_EQ(rt::cellIcon(r, 1), "~odznacz.ico");
    EXPECT_EQ(rt::cellIcon(r, 2), "") << "no entry, no picture";

    f.look.gridColor = rt::rgb(198, 199, 181);
    // The constructor applied the look before it had a grid colour, so it is applied again.
    ui::setBarLook(&f.tree, f.look);
    auto *i = f.add(rt::row({"", "", ""}));
    f.host.show();
    QApplication::processEvents();
    const QImage image = f.tree.viewport()->grab().toImage();
    const QRect cell = f.tree.visualItemRect(i);
    const int x = f.tree.header()->sectionViewportPosition(2) + 10;
    // bottom() is the last pixel line inside the row, where the grid line is expected: a row 20
    // high starting at 0 is read at 19. The cells are empty, so no text gets in the way.
    EXPECT_EQ(image.pixelColor(QPoint(x, cell.bottom()) * image.devicePixelRatio()), QColor(198, 199, 181));
}

TEST(ListLookInQt, AColumnKeptForItsCellsIsNotShown)
{
    Fixture f;
    f.look.columns[0] = rt::hiddenColumn();
    ui::applyColumns(&f.tree, f.look, {2.0, 2.0});
    f.add(rt::row({"0", "1 250,00", ""}));
    // Fitting a column to its contents sets a new size, which must not bring the hidden column
    // back.
    f.tree.resizeColumnToContents(0);
    EXPECT_TRUE(f.tree.header()->isSectionHidden(0)) << "neither its cells nor its fitting show it";
    EXPECT_FALSE(f.tree.header()->isSectionHidden(1));
    // a look that shows it again brings it back at its width
    f.look.columns[0] = {40};
    ui::applyColumns(&f.tree, f.look, {2.0, 2.0});
    EXPECT_FALSE(f.tree.header()->isSectionHidden(0));
    EXPECT_EQ(f.tree.header()->sectionSize(0), 80);
}

TEST(ListLookInQt, ACutColumnTakesTheRoomTheListHasToSpare)
{
    Fixture f;
    // The last column takes up the width left over by the others, and this is the room the cut
    // column can draw on.
    f.tree.header()->setStretchLastSection(true);
    ui::applyColumns(&f.tree, f.look, {1.0, 1.0});
    const QString name = QStringLiteral("Zakład Stolarski Łęgowski");
    f.add(rt::row({name, "12,00", ""}));
    f.host.show();
    QApplication::processEvents();
    const int before = f.tree.header()->sectionSize(1);
    ui::giveSpareRoom(&f.tree, f.look, {1.0, 1.0});
    EXPECT_GE(f.tree.header()->sectionSize(0), f.tree.fontMetrics().horizontalAdvance(name)) << "the name is read whole";
    EXPECT_EQ(f.tree.header()->sectionSize(1), before) << "a column that is not cut keeps its width";
    // a list without room to spare cuts as before, and nothing is made narrower
    f.host.resize(120, 240);
    // The tree gets its narrower width from the layout, so the events must run before spare room
    // is worked out again.
    QApplication::processEvents();
    const int wide = f.tree.header()->sectionSize(0);
    ui::giveSpareRoom(&f.tree, f.look, {1.0, 1.0});
    EXPECT_EQ(f.tree.header()->sectionSize(0), wide);
}

TEST(ListLookInQt, RowsAndCellsShowTheirColours)
{
    Fixture f;
    rt::Row r = rt::row({"Zamknięty", "12,00", ""});
    r.look.text = rt::rgb(0, 128, 128);
    r.look.background = rt::rgb(255, 255, 238);
    // -1 means the cell has no colour of its own and takes the row's teal.
    r.colors = {-1, rt::rgb(255, 0, 0)};
    auto *i = f.add(r);
    EXPECT_EQ(i->foreground(0).color(), QColor(0, 128, 128));
    EXPECT_EQ(i->foreground(1).color(), QColor(255, 0, 0)) << "a cell's own colour holds over the row's";
    EXPECT_EQ(i->background(2).color(), QColor(255, 255, 238));
    EXPECT_EQ(f.drawn(i, 2), QColor(255, 255, 238));
}

TEST(ListLookInQt, TheSelectedRowIsDrawnInItsBar)
{
    Fixture f;
    f.add(rt::row({"Pierwszy", "", ""}));
    rt::Row own = rt::row({"Własny", "", ""});
    own.look.selectedBackground = rt::rgb(252, 253, 225);
    auto *second = f.add(own);
    auto *first = f.tree.topLevelItem(0);
    f.host.show();
    // A widget has the keyboard focus only while its window is active, and the cases below depend
    // on focus.
    QApplication::setActiveWindow(&f.host);
    struct Case {
        QTreeWidgetItem *item;
        bool focused;
        QColor bar;
    };
    // grey while the list has the focus, silver while another control has it;
    // a row with a bar of its own keeps it
    const Case cases[] = {{first, true, QColor(128, 128, 128)},
                          {first, false, QColor(192, 192, 192)},
                          {second, true, QColor(252, 253, 225)},
                          {second, false, QColor(252, 253, 225)}};
    for (const Case &c : cases) {
        f.tree.setCurrentItem(c.item);
        (c.focused ? static_cast<QWidget *>(&f.tree) : &f.other)->setFocus();
        QApplication::processEvents();
        // Stops the test if the focus did not move, since the bar colours that follow would then
        // prove nothing.
        ASSERT_EQ(f.tree.hasFocus(), c.focused);
        EXPECT_EQ(f.drawn(c.item, 2), c.bar) << c.focused;
    }
    // a tree's row is in its bar from its indent on, not in the style's highlight
    f.tree.setRootIsDecorated(true);
    auto *child = new QTreeWidgetItem(first, QStringList{"Podrzędny"});
    // A child of a folded row has no visible rectangle to read a pixel from.
    first->setExpanded(true);
    f.tree.setCurrentItem(child);
    f.other.setFocus();
    QApplication::processEvents();
    const QImage image = f.tree.viewport()->grab().toImage();
    // Two pixels from the left edge lies in the child's indent, outside the item's own rectangle.
    // The line edit has the focus, hence silver.
    EXPECT_EQ(image.pixelColor(QPoint(2, f.tree.visualItemRect(child).center().y()) * image.devicePixelRatio()), QColor(192, 192, 192));
}

} // namespace

TEST(ListLook, ShownBarAndStoredWidths)
{
    rt::ControlLook look;
    rt::focusBars(look);
    rt::Row plain = rt::row({"a"});
    // The second colour of each pair is the bar itself, grey with the focus and silver without,
    // matching the pixels checked in the test above.
    EXPECT_EQ(rt::shownBar(look, plain, true), (rt::BarColors{rt::rgb(255, 255, 255), rt::rgb(128, 128, 128)}));
    EXPECT_EQ(rt::shownBar(look, plain, false), (rt::BarColors{rt::rgb(0, 0, 0), rt::rgb(192, 192, 192)}));
    struct Case {
        const char *text;
        std::vector<int> widths;
    };
    // Widths follow a leading semicolon. A damaged entry becomes 0 rather than being dropped, so
    // later widths stay with their own columns.
    const Case cases[] = {
        {"", {}},
        {";65;40;0", {65, 40, 0}},
        {";70;abc;-5;99999", {70, 0, 0, 0}},   // damaged entries fall back to the declared width
    };
    for (const Case &c : cases)
        EXPECT_EQ(rt::widthsFromText(QString::fromLatin1(c.text)), c.widths) << c.text;
    // A COLORREF holds blue in its high byte and red in its low one: 0x808000 is blue 128, green
    // 128, red 0.
    EXPECT_EQ(rt::rgbFromColorRef(0x808000), rt::rgb(0, 128, 128)) << "a COLORREF's teal";
}
