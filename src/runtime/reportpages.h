#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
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

/** The longest beginning of `text`, in whole characters, that is at most
 *  `width` wide: how many characters of it that is. */
qsizetype fitLength(QStringView text, const ReportFont &font, int width);

/** One thing drawn on a page. A line is horizontal when its height is 0 and
 *  vertical when its width is 0. A text's characters are kept by the band or
 *  page that holds the item (`textOf`): a long report holds millions of
 *  texts, and one buffer a page spares a string of its own for each. */
struct PageItem {
    // a band holds its items whole; a page its bands' looks once and their texts
    enum Kind : unsigned char { Text, Line, Box };
    enum Field : unsigned char { Fixed, PageNumber };
    // its look first, every bit of it set: compared as one piece of memory
    QRect rect;
    ReportFont font;
    int fill : 26 = -1;        // a box's RGB fill; -1: not filled
    Kind kind : 2 = Text;
    Field field : 1 = Fixed;   // a page-number text gets its page's number
    Align align : 2 = Align::Left;
    bool number : 1 = false;   // its place holds a number: one too wide shows as '#' marks
    unsigned textAt = 0;       // where its text starts in its holder's texts
    unsigned textSize = 0;
};
static_assert(sizeof(PageItem) <= 32, "a band is built and compared item by item, row after row");

/** Memory for the pages of one document, taken in large pieces: a long
 *  report fills thousands of pages, and going to the system for every page
 *  costs more than filling it. What is taken goes when the last page holding
 *  any of it goes, to the next document up to a few tens of megabytes, and
 *  past them, where the system lets it take memory back when it needs it,
 *  up to a few hundred. */
class PageMemory {
public:
    PageMemory() = default;
    PageMemory(const PageMemory &) = delete;
    PageMemory &operator=(const PageMemory &) = delete;
    ~PageMemory();
    void *take(size_t bytes, size_t align);

    struct Piece {
        std::unique_ptr<std::byte[]> at;
        size_t size = 0;
    };

private:
    std::mutex m_mutex;        // a copy of a page may be changed on another thread
    std::vector<Piece> m_pieces;
    std::byte *m_free = nullptr;
    size_t m_left = 0;
    size_t m_next = size_t(64) << 10;
};

/** Takes the memory of a document's pages from its PageMemory, or from the
 *  heap when it has none (a page made on its own, a copy of a page). */
template <class T>
class PageAllocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    using is_always_equal = std::false_type;

    PageAllocator() = default;
    explicit PageAllocator(std::shared_ptr<PageMemory> memory) : memory(std::move(memory)) {}
    template <class U>
    PageAllocator(const PageAllocator<U> &other) : memory(other.memory)
    {
    }

    T *allocate(size_t n)
    {
        return memory ? static_cast<T *>(memory->take(n * sizeof(T), alignof(T))) : std::allocator<T>().allocate(n);
    }
    void deallocate(T *p, size_t n)
    {
        // the document's memory goes all at once
        if (!memory)
            std::allocator<T>().deallocate(p, n);
    }
    /** A copy lives on its own: in the heap, not in the memory of the document it was copied from. */
    PageAllocator select_on_container_copy_construction() const { return {}; }
    template <class U>
    bool operator==(const PageAllocator<U> &other) const { return memory == other.memory; }

    std::shared_ptr<PageMemory> memory;
};

/** The characters of the texts of a band or a page, one after another. */
class ReportTexts {
public:
    ReportTexts() = default;
    explicit ReportTexts(const PageAllocator<char16_t> &memory) : m_memory(memory) {}
    /** A copy lives on its own, in the heap. */
    ReportTexts(const ReportTexts &other) { append(other.all()); }
    ReportTexts(ReportTexts &&other) noexcept { swap(other); }
    ReportTexts &operator=(const ReportTexts &other)
    {
        if (this != &other) {
            clear();
            append(other.all());
        }
        return *this;
    }
    ReportTexts &operator=(ReportTexts &&other) noexcept
    {
        ReportTexts gone(std::move(other));
        swap(gone);
        return *this;
    }
    ~ReportTexts() { release(); }

    QStringView of(const PageItem &i) const { return of(i.textAt, i.textSize); }
    QStringView of(unsigned at, unsigned size) const { return QStringView(m_chars + at, qsizetype(size)); }
    /** Adds `text` and points `i` at it. */
    void put(PageItem &i, QStringView text)
    {
        i.textAt = append(text);
        i.textSize = unsigned(text.size());
    }
    /** Adds `text`: where it starts. */
    unsigned append(QStringView text)
    {
        const size_t at = m_size;
        const size_t n = size_t(text.size());
        if (n > m_capacity - at) [[unlikely]]
            grow(n);
        if (n)
            std::memcpy(m_chars + at, text.utf16(), n * sizeof(char16_t));
        m_size = at + n;
        return unsigned(at);
    }
    /** The same for `count` copies of `c`. */
    void put(PageItem &i, char16_t c, qsizetype count);
    void clear() { m_size = 0; }
    void swap(ReportTexts &other) noexcept
    {
        std::swap(m_memory, other.m_memory);
        std::swap(m_chars, other.m_chars);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
    }
    void reserve(size_t n)
    {
        if (n > m_capacity)
            grow(n - m_size);
    }
    size_t size() const { return m_size; }
    size_t capacity() const { return m_capacity; }
    /** Whether its characters are in the heap, not in a document's memory. */
    bool onHeap() const { return !m_memory.memory; }
    bool operator==(const ReportTexts &other) const { return all() == other.all(); }

private:
    QStringView all() const { return QStringView(m_chars, qsizetype(m_size)); }
    /** Room for `more` characters past the present ones. */
    void grow(size_t more);
    void release()
    {
        if (m_chars)
            m_memory.deallocate(m_chars, m_capacity);
        m_chars = nullptr;
        m_size = m_capacity = 0;
    }

    PageAllocator<char16_t> m_memory;
    char16_t *m_chars = nullptr;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

/** The light grey of the column-header boxes (222, 222, 222). */
constexpr long kReportGrey = 0xDEDEDE;
constexpr long kReportWhite = 0xFFFFFF;

/** A band: what a report prints in one piece, its items placed within it. */
class Band {
public:
    explicit Band(int height = 0, int offset = 0) : height(height), offset(offset) {}
    /** Its memory goes to the next band made on the thread: a report makes
     *  a band a row, and a new one takes the room of the one before. */
    ~Band();
    Band(const Band &) = default;
    Band(Band &&) noexcept = default;
    Band &operator=(const Band &) = default;
    Band &operator=(Band &&) noexcept = default;

    /** A text in a place `width` wide, cut after its last whole character
     *  that fits; a width of 0 lets the text run as long as it is. */
    Band &text(int x, int y, int width, QStringView text, Align align = Align::Left, ReportFont font = {});
    /** A number (an amount, a count, a row number) in a place `width` wide:
     *  one too wide for it shows as the '#' marks that fit, for a number cut
     *  short would read as another. */
    Band &number(int x, int y, int width, QStringView text, Align align = Align::Right, ReportFont font = {});
    /** A text or a number, as the column it stands in holds. */
    Band &cell(int x, int y, int width, QStringView text, Align align, bool number, const ReportFont &font = {});
    Band &pageNumber(int x, int y, int width, Align align = Align::Left, ReportFont font = {});
    // a band built row after row draws its rules each time: they are made in place
    Band &rule(int x, int y, int length)
    {
        add(PageItem::Line, x, y, length, 0);
        return *this;
    }
    Band &verticalRule(int x, int y, int length)
    {
        add(PageItem::Line, x, y, 0, length);
        return *this;
    }
    /** A box filled with the RGB colour `fill` (0xRRGGBB; -1: not filled). */
    Band &box(int x, int y, int width, int height, long fill = -1);
    /** New texts for a band made once and printed row after row: its texts
     *  in the order of its text items, each cut as text() cuts it; an item
     *  past their end is left empty. */
    void setTexts(std::initializer_list<QStringView> texts);
    /** Every filled box of the band filled with `colour` instead. */
    void refill(long colour);
    /** Room for `count` items and their texts, for a band built item by item
     *  many times: its texts then grow without a new piece of memory at each
     *  few characters. */
    void reserve(size_t count);
    QStringView textOf(const PageItem &i) const { return texts.of(i); }
    /** Which look the band has: a new number whenever an item is added or
     *  changed through the band, kept by its copies and by setTexts(). */
    unsigned long long look() const
    {
        if (m_look == 0)
            m_look = newLook();
        return m_look;
    }

    int height = 0;
    int offset = 0;            // from the detail area's left edge
    bool endsPage = false;     // the page ends after this band
    std::vector<PageItem> items;
    ReportTexts texts;

private:
    static constexpr size_t kCharsPerItem = 16;   // rules and boxes have none, a text some tens
    void changed();
    /** A new item of the band, of `kind`, at its place. */
    PageItem &add(PageItem::Kind kind, int x, int y, int width, int height)
    {
        m_look = 0;
        // the growing is out of the way
        if (items.size() == items.capacity()) [[unlikely]]
            grow();
        if (items.size() >= items.capacity())
            __builtin_unreachable();
        PageItem &i = items.emplace_back();
        i.kind = kind;
        i.rect = QRect(x, y, width, height);
        return i;
    }
    void grow();
    static unsigned long long newLook();

    ReportTexts m_before;      // the texts setTexts() gave before, whose room it keeps
    mutable unsigned long long m_look = 0;   // 0: not numbered since it last changed
};

/** What a band draws apart from its texts' characters: one look of band,
 *  kept once for every print of it on every page. */
struct BandShape {
    std::vector<PageItem> items;   // placed within the band; texts without their characters
};

/** A page: the bands printed on it, each as its shape, where it went and its
 *  texts. A long report prints one look of band row after row: kept as that,
 *  a page takes a fraction of the room and time it would take with each
 *  thing drawn kept whole. */
struct ReportPage {
    struct Print {
        unsigned shape = 0;        // in `shapes`
        int x = 0;                 // where the band went
        int y = 0;
        unsigned text = 0;         // its first text in `textsOfPrints`
    };
    struct Text {
        unsigned at = 0;           // in `texts`
        unsigned size = 0;
    };
    ReportPage() = default;
    /** A page whose prints and texts take their memory from `memory`. */
    explicit ReportPage(const std::shared_ptr<PageMemory> &memory)
        : prints(PageAllocator<Print>(memory)), textsOfPrints(PageAllocator<Text>(memory)), texts(PageAllocator<char16_t>(memory))
    {
    }

    std::vector<std::shared_ptr<const BandShape>> shapes;   // the looks printed on this page
    std::vector<Print, PageAllocator<Print>> prints;        // in the order they were printed
    std::vector<Text, PageAllocator<Text>> textsOfPrints;   // each print's texts, in its shape's order
    ReportTexts texts;                                      // their characters
    std::vector<unsigned> pageCounts;                       // the texts that wait for the page count ("?PP?")

    bool empty() const { return prints.empty(); }
    QStringView textOf(const PageItem &i) const { return texts.of(i); }

    /** Every item of the page in the order it was placed, where it is on the
     *  page and with its text (`textOf`). */
    template <class F>
    void forEach(F &&f) const
    {
        for (const Print &p : prints) {
            const BandShape &shape = *shapes[p.shape];
            unsigned t = p.text;
            for (const PageItem &from : shape.items) {
                PageItem i = from;
                i.rect.translate(p.x, p.y);
                if (i.kind == PageItem::Text) {
                    i.textAt = textsOfPrints[t].at;
                    i.textSize = textsOfPrints[t].size;
                    ++t;
                }
                f(std::as_const(i));
            }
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
    /** The shape of `band` in the page's shapes, added when it is new to it. */
    unsigned shapeOf(const Band &band, ReportPage &page);
    /** Where the next band goes, a new page begun when it does not fit. */
    QPoint next(const Band &band);
    void placed(const Band &band);

    Layout m_layout;
    ReportDocument m_document;
    std::shared_ptr<PageMemory> m_memory;
    struct KnownShape {
        std::shared_ptr<const BandShape> shape;
        int onPage = -1;       // in the shapes of the page being filled
        unsigned long long look = 0;   // the band's look it was last found for
    };
    std::vector<KnownShape> m_shapes;   // the looks printed lately
    size_t m_lastShape = 0;             // a band most often looks like the one before
    // for each shape of the page being filled: its last print, whose texts a print often repeats
    std::vector<unsigned> m_lastPrint;
    int m_y = 0;
    bool m_pageOpen = false;
};

} // namespace rt
