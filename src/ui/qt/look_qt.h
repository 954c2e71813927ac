#pragma once

// The runtime's look of a control in Qt terms: fonts, list columns, row
// colours and the selection bar.

#include "runtime/window.h"

#include <QFont>

#include <cmath>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace ui {

/** Pixels per dialog unit across and down, as a window's font gives them. */
struct DialogUnits {
    double x = 1.0;
    double y = 1.0;
    int width(int units) const { return int(std::lround(units * x)); }
    int height(int units) const { return int(std::lround(units * y)); }
};

/** A row colour of the runtime (0xRRGGBB) as a Qt colour. */
QColor fromRowColor(long rgb);
/** The font a control shows in: its base with the control's style and look. */
/** A text under a pointing hand is a link: it is drawn underlined whatever its look. */
bool isLink(const rt::ControlState &st);
QFont lookFont(QFont base, const rt::ControlState &st);
/** Column widths (dialog units through the view's scale, never narrower than
 *  the header's text) and header alignment. */
void applyColumns(QTreeWidget *tree, const rt::ControlLook &look, DialogUnits units);
/** Columns whose texts are cut take the room the list has to spare beyond
 *  what its last, stretched column needs; none is ever made narrower. */
void giveSpareRoom(QTreeWidget *tree, const rt::ControlLook &look, DialogUnits units);
/** A row's colours and its columns' alignment onto its item. */
void applyRow(QTreeWidgetItem *item, const rt::Row &row, const rt::ControlLook &look);
/** Draws the list's selected row in the bar colours the look gives for the
 *  focus the list has; the bars of its rows come from their items. */
void installBarDelegate(QTreeWidget *tree);
/** The look the delegate reads (kept with the tree). */
void setBarLook(QTreeWidget *tree, const rt::ControlLook &look);
/** The pixels a column's sample text takes in the list's font with the
 *  cell's margins (0 = the column has none). */
int sampleWidth(const QTreeWidget *tree, const rt::ControlLook &look, int column);
/** The text a list's cell shows: without the blanks that pad a field to its
 *  length, which would only push what it says into the cell's cut; a number
 *  without those before it as well (the column's alignment places it). */
QString shownCell(const QString &text);
/** Widens every shown column that is narrower than a number it holds: a
 *  number (an amount, a line's number) is never drawn cut, whatever the
 *  declared width turns into in the list's font. */
void fitNumbers(QTreeWidget *tree);
/** Whether a column's width comes from the look rather than its texts. */
bool declaredWidth(const rt::ControlLook &look, int column);
/** Line height of the rows in dialog units through the view's scale. */
void applyLineHeight(QTreeWidget *tree, const rt::ControlLook &look, DialogUnits units);

} // namespace ui
