/*
 * Turns the runtime's look of a control into Qt calls for fonts, tree columns, row colours and the
 * selection bar. Bar colours reach the painting by two routes: setBarLook keeps the list's look in
 * the delegate, while applyRow leaves a row's own colours as item data that the delegate reads
 * back for a selected cell. installBarDelegate has to run before setBarLook and applyLineHeight,
 * which do nothing when the tree has no such delegate. applyColumns sets the declared widths;
 * fitNumbers and giveSpareRoom start from the widths they find and end with them equal or larger.
 */
#include "look_qt.h"


#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace ui {
namespace {

// Item data roles for a row's own bar colours, kept on column 0 and counted from Qt::UserRole so
// that they stay clear of Qt's own roles.
constexpr int kSelectedText = Qt::UserRole + 101;
constexpr int kSelectedBackground = Qt::UserRole + 102;

Qt::Alignment qtAlign(rt::Align a)
{
    switch (a) {
    case rt::Align::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case rt::Align::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
    case rt::Align::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

class BarDelegate : public QStyledItemDelegate {
public:
    explicit BarDelegate(QTreeWidget *tree) : QStyledItemDelegate(tree), m_tree(tree) {}

    // The list-wide look, replaced by setBarLook. A negative gridColor in it means that no cell
    // lines are drawn.
    rt::ControlLook look;
    int lineHeight = 0;   // pixels, 0 = the style's

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        // The declared height may go below the style's but not below the font's: 12 pixels
        // declared with a 15 pixel font gives 15.
        if (lineHeight > 0)
            s.setHeight(std::max(lineHeight, option.fontMetrics.height()));
        return s;
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cell is painted first, because its background or selection bar would otherwise cover
        // the grid lines.
        QStyledItemDelegate::paint(painter, option, index);
        if (look.gridColor < 0)
            return;
        // the lines between the cells: under each and at its right
        painter->save();
        painter->setPen(fromRowColor(look.gridColor));
        // QRect's bottom and right are the last pixels inside the cell, so the neighbouring cells
        // do not paint over these lines.
        const QRect r = option.rect;
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->restore();
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills in text, features and alignment from the index, so it must precede
        // the checks on them.
        QStyledItemDelegate::initStyleOption(option, index);
        // a cell that shows only a picture (a flag) puts it where its text would stand
        if (option->text.isEmpty() && (option->features & QStyleOptionViewItem::HasDecoration))
            option->decorationAlignment = option->displayAlignment;
        if (!(option->state & QStyle::State_Selected))
            return;
        const QModelIndex first = index.siblingAtColumn(0);
        rt::Row r;
        // Missing data is tested for, since it would convert to 0, which is black; -1 stands for
        // no colour of the row's own.
        r.look.selectedText = first.data(kSelectedText).isValid() ? first.data(kSelectedText).toLongLong() : -1;
        r.look.selectedBackground = first.data(kSelectedBackground).isValid() ? first.data(kSelectedBackground).toLongLong() : -1;
        const rt::BarColors bar = rt::shownBar(look, r, m_tree && m_tree->hasFocus());
        // Both groups get the same colour: the focus has already been weighed by shownBar, and the
        // style must not change the bar again when the window turns inactive.
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            if (bar.background >= 0)
                option->palette.setColor(group, QPalette::Highlight, fromRowColor(bar.background));
            if (bar.text >= 0)
                option->palette.setColor(group, QPalette::HighlightedText, fromRowColor(bar.text));
        }
    }

private:
    // Reads null once the tree is gone, in which case the bar is taken as unfocused.
    QPointer<QTreeWidget> m_tree;
};

// Gives null when the tree carries another delegate. The class has no Q_OBJECT, so qobject_cast
// could not be used here.
BarDelegate *barDelegate(QTreeWidget *tree) { return dynamic_cast<BarDelegate *>(tree->itemDelegate()); }

// The list's own highlight is the bar too: the style draws the row's indent
// and branch area in it, outside the cells the delegate paints.
void paintBarPalette(QTreeWidget *tree)
{
    BarDelegate *d = barDelegate(tree);
    if (!d)
        return;
    // An empty row is passed because the palette belongs to the whole list; a row's own colours
    // are left to the delegate.
    const rt::BarColors bar = rt::shownBar(d->look, rt::Row{}, tree->hasFocus());
    QPalette pal = tree->palette();
    // A colour the look does not give comes from the application's palette, not from the tree's,
    // which may still hold an earlier bar colour.
    const QPalette own = QApplication::palette(tree);
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Highlight, bar.background >= 0 ? fromRowColor(bar.background) : own.color(group, QPalette::Highlight));
        pal.setColor(group, QPalette::HighlightedText,
                     bar.text >= 0 ? fromRowColor(bar.text) : own.color(group, QPalette::HighlightedText));
    }
    if (pal != tree->palette())
        tree->setPalette(pal);
}

} // namespace

// Test for a negative value before calling: -1 masked to 24 bits would come out as 0xFFFFFF,
// white.
QColor fromRowColor(long rgb) { return QColor(QRgb(rgb & 0xFFFFFF)); }

bool isLink(const rt::ControlState &st)
{
    return st.decl.pointer == rt::Pointer::Hand && (st.decl.type == rt::Ctl::String || st.decl.type == rt::Ctl::Prompt);
}

QFont lookFont(QFont base, const rt::ControlState &st)
{
    const rt::Font &f = st.look.font;
    const int weight = f.weight > 0 ? f.weight : st.fontStyle;
    // The weight is cut down to a multiple of ten and held within 100 to 900: 457 becomes 450, and
    // 0 becomes 100.
    base.setWeight(QFont::Weight(std::clamp(weight / 10 * 10, 100, 900)));
    if (f.points > 0)
        base.setPointSize(f.points);
    base.setItalic(f.italic);
    base.setUnderline(f.underline || isLink(st));
    return base;
}

bool declaredWidth(const rt::ControlLook &look, int column) { return rt::columnWidth(look, column) > 0; }

namespace {

// the cell's own margins on both sides, as the style draws them, and a little air
int cellMargin(const QTreeWidget *tree) { return 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1) + 4; }

bool isNumber(const QString &text)
{
    // "-1 234,50", "12%" and also "1.2.3" match; "12a", an empty text or a lone sign does not. The
    // pattern is static so that it is compiled once.
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?\\d[\\d\\s\\x{00A0}.,]*%?\\s*$"));
    return number.match(text).hasMatch();
}

} // namespace

QString shownCell(const QString &text)
{
    if (isNumber(text))
        return text.trimmed();
    // Text that is no number keeps its leading blanks: "  ab  " becomes "  ab".
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return end == text.size() ? text : text.left(end);
}

int sampleWidth(const QTreeWidget *tree, const rt::ControlLook &look, int column)
{
    const QString sample = rt::columnSample(look, column);
    if (sample.isEmpty())
        return 0;
    return tree->fontMetrics().horizontalAdvance(sample) + cellMargin(tree);
}

void fitNumbers(QTreeWidget *tree)
{
    QHeaderView *header = tree->header();
    std::vector<int> needs(size_t(tree->columnCount()), 0);
    // The iterator also visits items under collapsed parents, so opening a branch later finds its
    // numbers already counted.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        for (int c = 0; c < tree->columnCount(); ++c) {
            const QString text = (*it)->text(c);
            if (text.isEmpty() || !isNumber(text))
                continue;
            // An item may have its own font, and a bold number is usually wider than the list's
            // font would suggest.
            const QVariant font = (*it)->data(c, Qt::FontRole);
            const QFontMetrics fm(font.isValid() ? font.value<QFont>() : tree->font());
            int w = fm.horizontalAdvance(text) + cellMargin(tree);
            if (!(*it)->icon(c).isNull())
                w += (tree->iconSize().isValid() ? tree->iconSize().width() : tree->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, tree)) + 4;
            needs[size_t(c)] = std::max(needs[size_t(c)], w);
        }
    // A column without numbers has a need of 0 and keeps its width.
    for (int c = 0; c < tree->columnCount(); ++c)
        if (!header->isSectionHidden(c) && header->sectionSize(c) < needs[size_t(c)])
            header->resizeSection(c, needs[size_t(c)]);
}

void applyColumns(QTreeWidget *tree, const rt::ControlLook &look, DialogUnits units)
{
    QHeaderView *header = tree->header();
    for (int c = 0; c < tree->columnCount(); ++c) {
        // Visibility is settled before measuring, since Qt gives a hidden section a size hint of
        // 0. With 60 pixels declared, a header of 72 and a sample of 65, the column gets 72.
        header->setSectionHidden(c, rt::columnHidden(look, c));
        // a header is read whole, whatever font turns the units into pixels
        if (const int w = rt::columnWidth(look, c); w > 0)
            header->resizeSection(c, std::max({units.width(w), header->sectionSizeHint(c), sampleWidth(tree, look, c)}));
        if (QTreeWidgetItem *h = tree->headerItem())
            h->setTextAlignment(c, qtAlign(rt::headerAlign(look, c)));
    }
}

void giveSpareRoom(QTreeWidget *tree, const rt::ControlLook &look, DialogUnits units)
{
    QHeaderView *header = tree->header();
    const int last = tree->columnCount() - 1;
    // The spare room is what the stretched last column holds beyond its need, so there must be
    // such a column and one before it.
    if (last < 1 || !header->stretchLastSection())
        return;
    // what a column's texts take, measured the way the list fits a column
    auto needs = [&](int c) {
        // Qt measures a fit by really resizing the column, so the old width is noted here and put
        // back afterwards.
        const int was = header->sectionSize(c);
        tree->resizeColumnToContents(c);
        const int fit = header->sectionSize(c);
        header->resizeSection(c, was);
        return std::max(fit, header->sectionSizeHint(c));
    };
    int used = 0;
    for (int c = 0; c < last; ++c)
        used += header->isSectionHidden(c) ? 0 : header->sectionSize(c);
    // the last column keeps its own declared room
    const int lastNeeds = std::max({header->sectionSizeHint(last), units.width(rt::columnWidth(look, last)), sampleWidth(tree, look, last)});
    // With a viewport of 500, 380 used and 80 for the last column, 40 are spare: a first column
    // cut by 30 gets 30, the next one cut by 25 gets 10. A negative result skips the loop.
    int spare = tree->viewport()->width() - used - lastNeeds;
    for (int c = 0; c < last && spare > 0; ++c) {
        if (header->isSectionHidden(c))
            continue;
        const int cut = needs(c) - header->sectionSize(c);
        if (cut <= 0)
            continue;
        const int more = std::min(cut, spare);
        header->resizeSection(c, header->sectionSize(c) + more);
        spare -= more;
    }
}

void applyRow(QTreeWidgetItem *item, const rt::Row &row, const rt::ControlLook &look)
{
    // An item that is not yet in a tree has no column count to ask for, so its cells are counted
    // instead.
    const int columns = item->treeWidget() ? item->treeWidget()->columnCount() : int(row.cells.size());
    for (int c = 0; c < columns; ++c) {
        if (const long fg = rt::cellText(row, c); fg >= 0)
            item->setForeground(c, fromRowColor(fg));
        if (const long bg = rt::cellBackground(row, c); bg >= 0)
            item->setBackground(c, fromRowColor(bg));
        if (rt::columnAlign(look, c) != rt::Align::Left)
            item->setTextAlignment(c, qtAlign(rt::columnAlign(look, c)));
    }
    if (row.look.selectedText >= 0)
        item->setData(0, kSelectedText, qlonglong(row.look.selectedText));
    if (row.look.selectedBackground >= 0)
        item->setData(0, kSelectedBackground, qlonglong(row.look.selectedBackground));
}

void installBarDelegate(QTreeWidget *tree)
{
    // setItemDelegate does not take ownership; the tree as parent deletes the delegate.
    tree->setItemDelegate(new BarDelegate(tree));
    // the bar's colours follow the focus, which a list does not repaint for by itself
    // a list being destroyed hands its focus on while only its QWidget part is
    // left: it is asked what it is, never taken for a list on trust
    QWidget *widget = tree;
    // With the tree as context object, Qt drops the connection when the tree is destroyed.
    QObject::connect(qApp, &QApplication::focusChanged, tree, [widget](QWidget *old, QWidget *now) {
        if (old != widget && now != widget)
            return;
        if (auto *list = qobject_cast<QTreeWidget *>(widget)) {
            paintBarPalette(list);
            list->viewport()->update();
        }
    });
}

void setBarLook(QTreeWidget *tree, const rt::ControlLook &look)
{
    if (BarDelegate *d = barDelegate(tree); d && !(d->look == look)) {
        d->look = look;
        paintBarPalette(tree);
        tree->viewport()->update();
    }
}

void applyLineHeight(QTreeWidget *tree, const rt::ControlLook &look, DialogUnits units)
{
    if (BarDelegate *d = barDelegate(tree)) {
        const int px = look.lineHeight > 0 ? units.height(look.lineHeight) : 0;
        if (d->lineHeight != px) {
            d->lineHeight = px;
            // Row heights are remembered by the view, so a new height needs a fresh layout and not
            // just a repaint.
            tree->doItemsLayout();
        }
    }
}

} // namespace ui
