/*
 * Answers how a control, its columns and its rows are to be drawn, and changes those looks. The
 * readers fall back step by step, from a cell to its row or from a stored width to the declared
 * one, and accept a column out of range. A negative colour means that none is set. Some setters
 * edit a declaration or look in place; those given a Window copy the control's look, edit it and
 * set it back.
 */
#include "look.h"

#include "window.h"

namespace rt {

std::vector<Column> columns(std::initializer_list<Column> list) { return std::vector<Column>(list); }

int columnWidth(const ControlLook &look, int column)
{
    if (column < 0)
        return 0;
    // A stored width counts only when above 0, so a 0 from `widthsFromText` leads on to the
    // declared width; a column with neither is 0 wide.
    if (size_t(column) < look.storedWidths.size() && look.storedWidths[size_t(column)] > 0)
        return look.storedWidths[size_t(column)];
    return size_t(column) < look.columns.size() ? look.columns[size_t(column)].width : 0;
}

Align columnAlign(const ControlLook &look, int column)
{
    return column >= 0 && size_t(column) < look.columns.size() ? look.columns[size_t(column)].align : Align::Left;
}

Align headerAlign(const ControlLook &look, int column)
{
    // A header without an alignment of its own follows its column.
    if (column >= 0 && size_t(column) < look.columns.size() && look.columns[size_t(column)].header)
        return *look.columns[size_t(column)].header;
    return columnAlign(look, column);
}

bool columnHidden(const ControlLook &look, int column)
{
    return column >= 0 && size_t(column) < look.columns.size() && look.columns[size_t(column)].hidden;
}

QString columnSample(const ControlLook &look, int column)
{
    return column >= 0 && size_t(column) < look.columns.size() ? look.columns[size_t(column)].sample : QString();
}

void centreHeaders(ControlLook &look)
{
    for (Column &c : look.columns)
        c.header = Align::Center;
}

std::vector<int> widthsFromText(const QString &text)
{
    std::vector<int> widths;
    // Only a blank first part is dropped; later ones stay, so that positions still match the
    // columns. ";40;;60" gives 40, 0, 60, and the 0 sends the second column to its declared width.
    // An empty text gives no widths.
    QStringList parts = text.split(QLatin1Char(';'));
    if (!parts.isEmpty() && parts.front().trimmed().isEmpty())
        parts.removeFirst();
    for (const QString &part : parts) {
        bool ok = false;
        const int w = part.trimmed().toInt(&ok);
        // a damaged entry falls back to the declared width, it never hides a column
        widths.push_back(ok && w > 0 && w < 2000 ? w : 0);
    }
    return widths;
}

RowColors rowColorsFromColorRefs(long text, long background, long selectedText, long selectedBackground)
{
    // The braces fill the result by position, so the order of the four colours matters.
    return {rgbFromColorRef(text), rgbFromColorRef(background), rgbFromColorRef(selectedText), rgbFromColorRef(selectedBackground)};
}

void focusBars(ControlLook &look)
{
    // Each pair is text, then background: white on grey with the focus, black on a lighter grey
    // without it.
    look.focusBar = {rgb(255, 255, 255), rgb(128, 128, 128)};
    look.bar = {rgb(0, 0, 0), rgb(192, 192, 192)};
}

ControlDecl &bold(ControlDecl &c)
{
    // Returns the declaration it was given, so calls can be nested or chained while it is being
    // built.
    c.look.font.weight = 700;
    return c;
}

ControlDecl &greyBold(ControlDecl &c)
{
    c.look.font.color = kGreyText;
    return bold(c);
}

void focusBarsOnLists(WindowDecl &d)
{
    for (ControlDecl &c : d.controls)
        if (c.type == Ctl::List)
            focusBars(c.look);
}

void swapIcon(Window &w, int control, const QString &icon)
{
    // setLook takes a whole look, so the current one is copied and only the icon replaced; a fresh
    // ControlLook would lose the control's fonts and columns.
    ControlLook look = w.look(control);
    look.icon = icon;
    w.setLook(control, look);
}

void setFont(Window &w, int control, int points, int weight)
{
    ControlLook look = w.look(control);
    look.font.points = points;
    look.font.weight = weight;
    w.setLook(control, look);
}

QString sortDirectionIcon(bool ascending) { return ascending ? QStringLiteral("~up.ico") : QStringLiteral("~down.ico"); }

// The test is >= 0 because 0 is a colour too, black, and must not fall back to the look.
long textColor(const ControlState &st) { return st.fontColor >= 0 ? st.fontColor : st.look.font.color; }

long cellText(const Row &row, int column)
{
    // `colors` may be shorter than the row has cells; a cell past its end, or with a negative
    // entry, takes the row's colour.
    if (column >= 0 && size_t(column) < row.colors.size() && row.colors[size_t(column)] >= 0)
        return row.colors[size_t(column)];
    return row.look.text;
}

long cellBackground(const Row &row, int column)
{
    if (column >= 0 && size_t(column) < row.backgrounds.size() && row.backgrounds[size_t(column)] >= 0)
        return row.backgrounds[size_t(column)];
    return row.look.background;
}

QString cellIcon(const Row &row, int column)
{
    if (column >= 0 && column < row.icons.size() && !row.icons[column].isEmpty())
        return row.icons[column];
    // The row's own icon stands only in the first column, and only when that cell has none.
    return column == 0 ? row.icon : QString();
}

BarColors shownBar(const ControlLook &look, const Row &row, bool focused)
{
    // The control's bar is the base, and a row overrides text and background separately: with only
    // selectedText set, the background still follows the focus.
    BarColors bar = focused ? look.focusBar : look.bar;
    if (row.look.selectedText >= 0)
        bar.text = row.look.selectedText;
    if (row.look.selectedBackground >= 0)
        bar.background = row.look.selectedBackground;
    return bar;
}

} // namespace rt
