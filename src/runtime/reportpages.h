#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

#include "align.h"

// The report engine of the runtime: bands of fixed height stacked in the
// detail area of a page, a page header and footer on every page, and the pages
// collected as a document that the views preview, print and write as PDF.
// Every coordinate is in thousandths of an inch, the unit the report layouts
// are drawn in.
namespace rt {

enum class Orientation { Portrait, Landscape };

struct ReportFont {
    short size = 8;            // points
    bool bold = false;
    bool italic = false;
    bool operator==(const ReportFont &) const = default;

    /** Every report prints in the one typeface its texts are measured by
     *  (`textWidth`); a text's item carries no name of it. */
    QString face() const { return QStringLiteral("Arial"); }

    static ReportFont arial(int size, bool bold = false, bool italic = false)
    {
        ReportFont f;
        f.size = short(size);
        f.bold = bold;
        f.italic = italic;
        return f;
    }
};

/** The width `text` takes on paper in `font`, in thousandths of an inch,
 *  by the advance widths of the report typeface (a letter with a diacritic
 *  as wide as its letter, a bold face a fifth wider, rounded up). */
int textWidth(const QString &text, const ReportFont &font);
/** The longest beginning of `text`, in whole characters, that is at most
 *  `width` wide. */
QString fitText(const QString &text, const ReportFont &font, int width);

/** One thing drawn on a page. A line is horizontal when its height is 0 and
 *  vertical when its width is 0. */
struct PageItem {
    // a long report holds millions of items: the small members packed at the end
    enum Kind : unsigned char { Text, Line, Box };
    enum Field : unsigned char { Fixed, PageNumber };
    QRect rect;
    QString text;
    ReportFont font;
    int fill : 25 = -1;        // a box's RGB fill; -1: not filled
    Kind kind : 2 = Text;
    Field field : 1 = Fixed;   // a page-number text gets its page's number
    Align align : 2 = Align::Left;
};
static_assert(sizeof(PageItem) <= 48, "a long report holds millions of page items");

/** The light grey of the column-header boxes (222, 222, 222). */
constexpr long kReportGrey = 0xDEDEDE;
constexpr long kReportWhite = 0xFFFFFF;

/** A band: what a report prints in one piece, its items placed within it. */
class Band {
public:
    explicit Band(int height = 0, int offset = 0) : height(height), offset(offset) {}

    /** A text in a place `width` wide, cut after its last whole character
     *  that fits (a number too wide shows as '#' marks that fit); a width of
     *  0 lets the text run as long as it is. */
    Band &text(int x, int y, int width, const QString &text, Align align = Align::Left, ReportFont font = {});
    Band &pageNumber(int x, int y, int width, Align align = Align::Left, ReportFont font = {});
    Band &rule(int x, int y, int length);
    Band &verticalRule(int x, int y, int length);
    /** A box filled with the RGB colour `fill` (0xRRGGBB; -1: not filled). */
    Band &box(int x, int y, int width, int height, long fill = -1);
    /** Every filled box of the band filled with `colour` instead. */
    void refill(long colour);
    /** Room for `count` items, for a band built item by item many times. */
    void reserve(size_t count) { items.reserve(count); }

    int height = 0;
    int offset = 0;            // from the detail area's left edge
    bool endsPage = false;     // the page ends after this band
    std::vector<PageItem> items;
};

/** A page: its texts and boxes, and its rules apart from them. A long report
 *  draws about as many rules as texts, and a rule is no more than where it
 *  runs: kept as that, a page takes a third less room and time to fill. */
struct ReportPage {
    /** A rule, drawn right before the item `before` of `items` (after the
     *  last when there is none). */
    struct Rule {
        QRect rect;
        unsigned before = 0;
    };
    std::vector<PageItem> items;   // texts and boxes
    std::vector<Rule> rules;       // in the order they were placed

    /** Every item of the page in the order it was placed, each rule as a line. */
    template <class F>
    void forEach(F &&f) const
    {
        PageItem line;
        line.kind = PageItem::Line;
        size_t r = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            for (; r < rules.size() && rules[r].before <= i; ++r) {
                line.rect = rules[r].rect;
                f(std::as_const(line));
            }
            f(items[i]);
        }
        for (; r < rules.size(); ++r) {
            line.rect = rules[r].rect;
            f(std::as_const(line));
        }
    }
};

/** The pages of a document, shared by its copies until one of them changes
 *  its pages: the previewer, the printer and the test view keep a long
 *  report's pages without copying every item of them. Reading a const
 *  document never copies; a change to a shared one copies the pages first. */
class ReportPages {
public:
    using Pages = std::vector<ReportPage>;
    using value_type = ReportPage;
    using iterator = Pages::iterator;
    using const_iterator = Pages::const_iterator;

    size_t size() const { return read().size(); }
    bool empty() const { return read().empty(); }
    const ReportPage &operator[](size_t i) const { return read()[i]; }
    ReportPage &operator[](size_t i) { return own()[i]; }
    const ReportPage &front() const { return read().front(); }
    ReportPage &front() { return own().front(); }
    const ReportPage &back() const { return read().back(); }
    ReportPage &back() { return own().back(); }
    const_iterator begin() const { return read().begin(); }
    const_iterator end() const { return read().end(); }
    iterator begin() { return own().begin(); }
    iterator end() { return own().end(); }

    void push_back(ReportPage page) { own().push_back(std::move(page)); }
    ReportPage &emplace_back() { return own().emplace_back(); }
    void clear() { m_pages.reset(); }
    template <class It>
    iterator insert(iterator at, It first, It last) { return own().insert(at, first, last); }

private:
    const Pages &read() const
    {
        static const Pages none;
        return m_pages ? *m_pages : none;
    }
    Pages &own()
    {
        if (!m_pages)
            m_pages = std::make_shared<Pages>();
        else if (m_pages.use_count() > 1)
            m_pages = std::make_shared<Pages>(*m_pages);
        return *m_pages;
    }

    std::shared_ptr<Pages> m_pages;
};

/** The pages of one report run: what the previewer shows and the printer gets. */
struct ReportDocument {
    QString job;               // the print job's name
    QString title;             // the report's title, for the previewer's caption
    Orientation orientation = Orientation::Portrait;
    int copies = 1;
    ReportPages pages;

    /** The paper in thousandths of an inch, turned for landscape (A4). */
    QSize paper() const;
    /** Writes the page count into every "?PP?" placeholder of every page. */
    void fillPageCount();

    /** Every item of every page, one a line, as the pages are laid out. */
    QString layout() const;
    /** The page's texts as a reader sees them, top to bottom: texts of one
     *  height joined by " | " left to right, a horizontal rule as "---". */
    QStringList lines(int page) const;   // 1-based
};

/** Stacks bands on pages. A band that does not fit under the bands of its
 *  page goes to the top of a new page; the report's own page-fit rule keeps
 *  that from happening where the layout has a rule of its own. */
class ReportEngine {
public:
    struct Layout {
        QString job;
        Orientation orientation = Orientation::Portrait;
        QRect detail;          // where the bands stack; its height is the page limit
        Band pageHeader;
        QPoint pageHeaderAt;
        Band pageFooter;
        QPoint pageFooterAt;
    };

    explicit ReportEngine(Layout layout);

    void print(const Band &band);
    /** The same for a band made for this print alone: its items move onto the page. */
    void print(Band &&band);
    /** The page ends here; the next band starts a new one. */
    void endPage();
    int pageCount() const { return int(m_document.pages.size()); }
    const ReportDocument &document() const { return m_document; }
    ReportDocument &document() { return m_document; }
    /** Empties the list of pages. */
    void discard();

private:
    void newPage();
    void place(const Band &band, QPoint at, ReportPage &page, int number);
    static void placeItem(PageItem item, QPoint at, ReportPage &page, int number);
    /** Where the next band goes, a new page begun when it does not fit. */
    QPoint next(const Band &band);
    void placed(const Band &band);

    Layout m_layout;
    ReportDocument m_document;
    int m_y = 0;
    bool m_pageOpen = false;
};

} // namespace rt
