#pragma once

// How a control shows, as a window declares it and its procedure changes it:
// column widths and alignment, the colours of list rows and of a list's
// selection bar, fonts, line heights and the icon it carries now. The views
// translate every one of these; none is ever encoded in a list's text cells.

#include <QString>
#include <QStringList>

#include "align.h"

#include <initializer_list>
#include <optional>
#include <vector>

namespace rt {

/** List row colours are 0xRRGGBB, as the list queues hold them; -1 is the
 *  list's own colour. A control's own colours stay Windows COLORREFs. */
constexpr long rgb(int r, int g, int b) { return (long(r & 0xFF) << 16) | (long(g & 0xFF) << 8) | long(b & 0xFF); }
/** A COLORREF (0x00BBGGRR) as a row colour; -1 stays -1. */
constexpr long rgbFromColorRef(long c)
{
    return c < 0 ? -1 : rgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

/** Text and background of a row, plain and selected. */
struct RowColors;
/** One column of a list: width in dialog units (0 = as wide as its texts). */
struct Column {
    int width = 0;
    Align align = Align::Left;
    /** The header's alignment where it differs from the cells'. */
    std::optional<Align> header{};
    /** The widest text the column is meant to show whole (a date, a time):
     *  the view never draws it narrower than that text in its font. */
    QString sample{};
    /** Kept for its cells, which the window reads, but never shown. */
    bool hidden = false;
    bool operator==(const Column &) const = default;
};

/** Text and background of a row, plain and selected. */
struct RowColors {
    long text = -1;
    long background = -1;
    long selectedText = -1;
    long selectedBackground = -1;
    bool operator==(const RowColors &) const = default;
};

/** A row's colours from COLORREFs, as the windows that keep them so hold them. */
RowColors rowColorsFromColorRefs(long text, long background, long selectedText, long selectedBackground);

/** A selection bar's colours: text and background. */
struct BarColors {
    long text = -1;
    long background = -1;
    bool operator==(const BarColors &) const = default;
};

/** A control's font: size in points (0 = the window's) and weight (0 = its
 *  style's, else 100..900 as the runtime's font styles). */
struct Font {
    int points = 0;
    int weight = 0;
    bool italic = false;
    bool underline = false;
    /** The text's colour as a COLORREF, as a window declares it (-1 = its
     *  style's); a colour the procedure sets later holds over it. */
    long color = -1;
    bool operator==(const Font &) const = default;
};

/** Text colours the windows declare their labels in (COLORREFs). */
constexpr long kGreyText = 0x808080;
constexpr long kRedText = 0x0000FF;

struct ControlLook {
    std::vector<Column> columns;      // as declared
    /** Widths a user left the columns at (dialog units, 0 = the declared one):
     *  they hold over the declared widths. */
    std::vector<int> storedWidths;
    BarColors bar;                    // the selected row while the list has no focus
    BarColors focusBar;               // ... and while it has
    Font font;
    int lineHeight = 0;               // list rows, dialog units (0 = the font's)
    long gridColor = -1;              // lines between a list's cells (0xRRGGBB, -1 = none)
    /** The icon the control shows now, when its procedure swapped it; empty
     *  means the declared one. */
    QString icon;
    bool operator==(const ControlLook &) const = default;
};

/** The widest date and time the lists show ("31-12-2026", "23:59:59"). */
inline const QString kDateSample = QStringLiteral("00-00-0000");
inline const QString kTimeSample = QStringLiteral("00:00:00");
/** A date column: right-aligned, never narrower than a whole date. */
inline Column dateColumn(int width) { return {width, Align::Right, std::nullopt, kDateSample}; }
/** A column a list keeps without showing it. */
inline Column hiddenColumn() { return {0, Align::Left, std::nullopt, {}, true}; }

/** Columns from pairs of width and alignment, as declarations list them. */
std::vector<Column> columns(std::initializer_list<Column> list);

/** The width a column shows at: stored, else declared (0 = fits its texts). */
int columnWidth(const ControlLook &look, int column);
Align columnAlign(const ControlLook &look, int column);
/** The alignment of a column's header: its own, else the cells'. */
Align headerAlign(const ControlLook &look, int column);
/** The text a column is never drawn narrower than (empty = none). */
QString columnSample(const ControlLook &look, int column);
bool columnHidden(const ControlLook &look, int column);

/** Every declared column's header centred, whatever its cells' alignment. */
void centreHeaders(ControlLook &look);

/** Stored widths as a user's column layout keeps them (";65;40;0"). */
std::vector<int> widthsFromText(const QString &text);

/** The bars the focus-minded lists share: the list with the focus shows its
 *  selected row white on grey, every other one black on silver. */
void focusBars(ControlLook &look);

struct ControlDecl;
/** A label declared bold; a key's hint declared grey and bold. */
ControlDecl &bold(ControlDecl &c);
ControlDecl &greyBold(ControlDecl &c);

struct WindowDecl;
/** The same for every list of a window: the one with the focus stands out. */
void focusBarsOnLists(WindowDecl &d);

class Window;
/** Swaps the icon a control shows (empty: back to the declared one). */
void swapIcon(Window &w, int control, const QString &icon);
/** A control's font size in points and weight (100..900). */
void setFont(Window &w, int control, int points, int weight);
/** The icon of a sort-direction button for the direction it stands at. */
QString sortDirectionIcon(bool ascending);

struct ControlState;
/** The colour a control's text shows in (COLORREF, -1 = its style's): the
 *  procedure's, else the declared one. */
long textColor(const ControlState &st);

struct Row;
/** What a row's column shows: its cell's colour, else the row's. */
long cellText(const Row &row, int column);
long cellBackground(const Row &row, int column);
/** The picture a row's column shows (empty = none). */
QString cellIcon(const Row &row, int column);
/** The bar a selected row is drawn in: the row's own selected colours over
 *  the list's bar for the focus the list has or has not. */
BarColors shownBar(const ControlLook &look, const Row &row, bool focused);

} // namespace rt
