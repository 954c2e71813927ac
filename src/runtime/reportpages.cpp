#include "reportpages.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <map>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace rt {
namespace {

// A line of text a little taller than its font, as the report designer draws it.
int lineHeight(const ReportFont &font) { return (font.size * 1000 * 6 + 359) / 360; }

// Advance widths of the report typeface in thousandths of its size, for the
// printable ASCII characters from the blank on.
constexpr short kAdvance[95] = {
    278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278,   //  !"#$%&'()*+,-./
    556, 556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556,   // 0-9 :;<=>?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778,  // @A-O
    667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556,   // P-Z [\]^_
    333, 556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556,   // `a-o
    556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584,        // p-z {|}~
};

// No character is wider than the widest of the table, nor than the width
// anything else is given.
constexpr long widestAdvance()
{
    long widest = 1000;
    for (short a : kAdvance)
        widest = std::max<long>(widest, a);
    return widest;
}
constexpr long kWidest = widestAdvance();

int measuredAdvance(QChar c)
{
    // the letters of Polish and other Latin alphabets are as wide as their base letter
    if (c == QChar(0x0141))
        c = QLatin1Char('L');
    else if (c == QChar(0x0142))
        c = QLatin1Char('l');
    else if (c.unicode() > 0x7E && !c.decomposition().isEmpty())
        c = c.decomposition().at(0);
    const ushort u = c.unicode();
    if (u >= 0x20 && u <= 0x7E)
        return kAdvance[u - 0x20];
    return 1000;   // anything else as wide as the font is high: never narrower than drawn
}

// The Latin letters of every report's texts, looked up once: a decomposition
// is a lookup and a new string for each letter with a diacritic.
constexpr ushort kLatinEnd = 0x0250;

struct LatinAdvances {
    unsigned short width[kLatinEnd];
    LatinAdvances()
    {
        for (ushort u = 0; u < kLatinEnd; ++u)
            width[u] = static_cast<unsigned short>(measuredAdvance(QChar(u)));
    }
};

// made as the program starts: the measuring of every text of a long report
// asks no guard whether it is made yet
const LatinAdvances kLatin;

// One UTF-16 unit's advance: the second half of a pair adds nothing, the
// pair counting once.
inline long advanceOf(char16_t u)
{
    if (u < kLatinEnd) [[likely]]
        return kLatin.width[u];
    return QChar::isLowSurrogate(u) ? 0 : measuredAdvance(QChar(u));
}

long advances(QStringView text)
{
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    // four units read as one word while all four are below 0x200: one test
    // for the four, and two sums that do not wait for each other
    static_assert(kLatinEnd >= 0x200);
    constexpr std::uint64_t kPast0x200 = 0xFE00FE00FE00FE00ull;
    unsigned long even = 0, odd = 0;
    for (; end - p >= 4; p += 4) {
        std::uint64_t four;
        std::memcpy(&four, p, sizeof four);
        if (four & kPast0x200) [[unlikely]] {
            even += advanceOf(p[0]) + advanceOf(p[1]) + advanceOf(p[2]) + advanceOf(p[3]);
            continue;
        }
        even += kLatin.width[four & 0xFFFF] + kLatin.width[(four >> 32) & 0xFFFF];
        odd += kLatin.width[(four >> 16) & 0xFFFF] + kLatin.width[four >> 48];
    }
    long sum = long(even + odd);
    for (; p != end; ++p)
        sum += advanceOf(*p);
    return sum;
}

// thousandths of the font's size -> thousandths of an inch, rounded up
constexpr long kScaleDen = 72L * 5;
long scaleNum(const ReportFont &font) { return long(font.size) * (font.bold ? 6 : 5); }

int scaled(long advances, const ReportFont &font) { return int((advances * scaleNum(font) + kScaleDen - 1) / kScaleDen); }

QString alignName(Align a)
{
    switch (a) {
    case Align::Left: return QStringLiteral("left");
    case Align::Center: return QStringLiteral("center");
    case Align::Right: return QStringLiteral("right");
    }
    return {};
}

QString describe(const PageItem &item, QStringView text)
{
    const QRect &r = item.rect;
    switch (item.kind) {
    case PageItem::Text: {
        QString font = QStringLiteral("%1 %2").arg(item.font.face()).arg(item.font.size);
        if (item.font.bold)
            font += QStringLiteral(" bold");
        if (item.font.italic)
            font += QStringLiteral(" italic");
        return QStringLiteral("text %1,%2 w%3 %4 %5 \"%6\"")
            .arg(r.x()).arg(r.y()).arg(r.width()).arg(font, alignName(item.align), text);
    }
    case PageItem::Line:
        if (r.height() == 0)
            return QStringLiteral("line %1,%2 w%3").arg(r.x()).arg(r.y()).arg(r.width());
        return QStringLiteral("line %1,%2 h%3").arg(r.x()).arg(r.y()).arg(r.height());
    case PageItem::Box: {
        QString s = QStringLiteral("box %1,%2 w%3 h%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        if (item.fill >= 0)
            s += QStringLiteral(" fill ") + QStringLiteral("%1").arg(item.fill, 6, 16, QLatin1Char('0')).toUpper();
        return s;
    }
    }
    return {};
}

} // namespace

int textWidth(const QString &text, const ReportFont &font) { return scaled(advances(text), font); }

namespace {
// Whether `text` fits a place `width` (> 0) wide whole. Rounded up, a width
// is at most `width` while its advances times the scale are at most `width`
// scaled units: no division a text. Most texts fit their place whole: a
// short one in a wide place without a look at its letters, the others with
// one pass over them, and no cut.
inline bool fitsWhole(QStringView text, const ReportFont &font, int width)
{
    const long num = scaleNum(font);
    const long limit = long(width) * kScaleDen;
    return num <= 0 || text.size() * kWidest * num <= limit || advances(text) * num <= limit;
}

// Whether `text` is exactly as wide as `before`, of the same length, in any
// font: each character that differs as wide as the one it stands for (a
// digit for a digit, as a number, a moment or a numbered line down a column
// differ). Four units compared as one word; only the differing ones looked up.
bool asWideAs(QStringView text, QStringView before)
{
    const char16_t *a = text.utf16();
    const char16_t *b = before.utf16();
    const qsizetype n = text.size();
    auto same = [](char16_t x, char16_t y) {
        return x == y || (x < kLatinEnd && y < kLatinEnd && kLatin.width[x] == kLatin.width[y]);
    };
    qsizetype k = 0;
    for (; k + 4 <= n; k += 4) {
        std::uint64_t x, y;
        std::memcpy(&x, a + k, sizeof x);
        std::memcpy(&y, b + k, sizeof y);
        if (x != y && !(same(a[k], b[k]) && same(a[k + 1], b[k + 1]) && same(a[k + 2], b[k + 2]) && same(a[k + 3], b[k + 3])))
            return false;
    }
    for (; k < n; ++k)
        if (!same(a[k], b[k]))
            return false;
    return true;
}

// Where `text` is cut in a place `width` wide: after its last whole
// character that fits, measured from its first.
qsizetype cutLength(QStringView text, const ReportFont &font, int width)
{
    const long num = scaleNum(font);
    const long limit = long(width) * kScaleDen;
    long sum = 0;
    for (qsizetype n = 0; n < text.size(); ++n) {
        const char16_t u = text.utf16()[n];
        if (QChar::isLowSurrogate(u))
            continue;
        sum += advanceOf(u);
        if (sum * num > limit)
            return n;
    }
    return text.size();
}
} // namespace

qsizetype fitLength(QStringView text, const ReportFont &font, int width)
{
    if (width > 0 && fitsWhole(text, font, width))
        return text.size();
    return cutLength(text, font, width);
}

QString fitText(const QString &text, const ReportFont &font, int width) { return text.left(fitLength(text, font, width)); }

namespace {
// The pieces of the pages of the documents gone, for the next one. Memory
// new to the process is handed over by the system a page at a time, at its
// first touch; a report run again after its preview closed fills its pages
// in the pieces of the run before instead.
class SparePieces {
public:
    /** A piece of at least `size` bytes: the smallest one kept, or a new one. */
    PageMemory::Piece take(size_t size)
    {
        {
            std::lock_guard lock(m_mutex);
            auto best = m_pieces.end();
            for (auto p = m_pieces.begin(); p != m_pieces.end(); ++p)
                if (p->size >= size && (best == m_pieces.end() || p->size < best->size))
                    best = p;
            if (best != m_pieces.end()) {
                PageMemory::Piece piece = std::move(*best);
                m_pieces.erase(best);
                m_bytes -= piece.size;
                return piece;
            }
        }
        return {std::make_unique_for_overwrite<std::byte[]>(size), size};
    }
    /** Keeps `piece` while the pieces kept stay under the limit; frees it
     *  otherwise. Past the first few tens of megabytes a piece is kept only
     *  where the system may take its memory back whenever it needs it: the
     *  pages of a report of a million rows come back without a fault each,
     *  unless the memory was wanted meanwhile. */
    void give(PageMemory::Piece piece)
    {
        std::lock_guard lock(m_mutex);
        if (m_bytes + piece.size > kKept && !(m_bytes + piece.size <= kKeptReclaimable && letSystemTake(piece)))
            return;
        m_bytes += piece.size;
        m_pieces.push_back(std::move(piece));
    }

private:
    /** The whole pages of `piece` marked free for the system to take, their
     *  contents of no more worth; false where the system cannot be told. */
    static bool letSystemTake(const PageMemory::Piece &piece)
    {
#if defined(__linux__) && defined(MADV_FREE)
        static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
        const auto at = reinterpret_cast<std::uintptr_t>(piece.at.get());
        const std::uintptr_t from = (at + page - 1) & ~(page - 1);
        const std::uintptr_t to = (at + piece.size) & ~(page - 1);
        return to > from && madvise(reinterpret_cast<void *>(from), to - from, MADV_FREE) == 0;
#else
        (void)piece;
        return false;
#endif
    }

    // the pages of a report of some 100,000 rows
    static constexpr size_t kKept = size_t(32) << 20;
    // and of a million
    static constexpr size_t kKeptReclaimable = size_t(256) << 20;
    std::mutex m_mutex;
    std::vector<PageMemory::Piece> m_pieces;
    size_t m_bytes = 0;
};

// never destroyed: a document may outlive the statics, and give its pieces back after them
SparePieces &sparePieces()
{
    static auto *spares = new SparePieces;
    return *spares;
}
} // namespace

PageMemory::~PageMemory()
{
    for (Piece &piece : m_pieces)
        sparePieces().give(std::move(piece));
}

void *PageMemory::take(size_t bytes, size_t align)
{
    std::lock_guard lock(m_mutex);
    auto fits = [&] {
        const size_t skip = (align - reinterpret_cast<std::uintptr_t>(m_free) % align) % align;
        if (!m_free || skip + bytes > m_left)
            return false;
        m_free += skip;
        m_left -= skip;
        return true;
    };
    if (!fits()) {
        // pieces grow with the document, so that a short one takes little and a long one few
        const size_t size = std::max(m_next, bytes + align);
        m_next = std::min(m_next * 2, size_t(2) << 20);
        m_pieces.push_back(sparePieces().take(size));
        m_free = m_pieces.back().at.get();
        m_left = m_pieces.back().size;
        fits();
    }
    void *p = m_free;
    m_free += bytes;
    m_left -= bytes;
    return p;
}

void ReportTexts::put(PageItem &i, char16_t c, qsizetype count)
{
    const size_t n = size_t(std::max<qsizetype>(count, 0));
    if (n > m_capacity - m_size)
        grow(n);
    i.textAt = unsigned(m_size);
    i.textSize = unsigned(n);
    std::fill_n(m_chars + m_size, n, c);
    m_size += n;
}

void ReportTexts::grow(size_t more)
{
    // doubling, so that a page's or a band's texts move a few times at most
    const size_t capacity = std::max({m_size + more, m_capacity * 2, size_t(32)});
    char16_t *chars = m_memory.allocate(capacity);
    if (m_size)
        std::memcpy(chars, m_chars, m_size * sizeof(char16_t));
    if (m_chars)
        m_memory.deallocate(m_chars, m_capacity);
    m_chars = chars;
    m_capacity = capacity;
}

namespace {
// How many of `count` marks '#' fit `width`, as fitLength() measures them:
// without a text of them, nor a division.
qsizetype fitMarks(qsizetype count, const ReportFont &font, int width)
{
    const long num = scaleNum(font);
    const long limit = long(width) * kScaleDen;
    const long each = kLatin.width[u'#'];
    qsizetype n = count;
    while (n > 0 && n * each * num > limit)
        --n;
    return n;
}

// A text is cut after its last whole character that fits; a number cut short
// would read as another, so one too wide shows as a row of '#' instead, as a
// picture shows a value it cannot hold.
void putCut(ReportTexts &texts, PageItem &i, QStringView t, int width);

inline void putFitted(ReportTexts &texts, PageItem &i, QStringView t)
{
    const int width = i.rect.width();
    if (width <= 0 || fitsWhole(t, i.font, width)) [[likely]]
        return texts.put(i, t);
    putCut(texts, i, t, width);
}

// `t` too wide for its place
[[gnu::noinline]] void putCut(ReportTexts &texts, PageItem &i, QStringView t, int width)
{
    // the blanks a picture pads with are the first to go
    const QStringView bare = t.trimmed();
    const bool padded = bare.size() != t.size();
    if (i.number) {
        // a number is whole or marks: where it would be cut does not count
        if (padded && fitsWhole(bare, i.font, width))
            return texts.put(i, bare);
        return texts.put(i, u'#', fitMarks(bare.size(), i.font, width));
    }
    texts.put(i, bare.left(padded ? fitLength(bare, i.font, width) : cutLength(t, i.font, width)));
}

// The room of the last band gone on this thread, for the next one made: a
// report makes a band a row, each as large as the one before.
struct SpareBand {
    std::vector<PageItem> items;
    ReportTexts texts;
    ~SpareBand();
};
thread_local SpareBand tSpare;
// once the thread's spare is gone (the thread ending), bands go without it
thread_local bool tSpareGone = false;
SpareBand::~SpareBand() { tSpareGone = true; }

// a band of a long list of items keeps its memory to itself
constexpr size_t kSpareItems = 256;
constexpr size_t kSpareChars = 8192;

// The spare's room for `band`, when it has more than the band.
void takeSpare(std::vector<PageItem> &items, ReportTexts &texts)
{
    if (tSpareGone)
        return;
    SpareBand &spare = tSpare;
    if (items.empty() && spare.items.capacity() > items.capacity())
        items.swap(spare.items);
    if (texts.size() == 0 && texts.onHeap() && spare.texts.capacity() > texts.capacity())
        texts.swap(spare.texts);
}
} // namespace

Band::~Band()
{
    if (tSpareGone)
        return;
    SpareBand &spare = tSpare;
    if (items.capacity() > spare.items.capacity() && items.capacity() <= kSpareItems) {
        items.clear();
        items.swap(spare.items);
    }
    if (texts.onHeap() && texts.capacity() > spare.texts.capacity() && texts.capacity() <= kSpareChars) {
        texts.clear();
        texts.swap(spare.texts);
    }
}

void Band::reserve(size_t count)
{
    takeSpare(items, texts);
    items.reserve(count);
    texts.reserve(count * kCharsPerItem);
}

void Band::grow()
{
    if (items.capacity() == 0)
        takeSpare(items, texts);
    if (items.size() == items.capacity())
        items.reserve(std::max<size_t>(8, items.capacity() * 2));
}

Band &Band::text(int x, int y, int width, QStringView t, Align align, ReportFont font)
{
    return cell(x, y, width, t, align, false, font);
}

Band &Band::number(int x, int y, int width, QStringView t, Align align, ReportFont font)
{
    return cell(x, y, width, t, align, true, font);
}

unsigned long long Band::newLook()
{
    // one count for every band of the process: two bands share a number only
    // as copies of one look; a band built item by item is numbered once,
    // when it is printed, not at each item. Each thread numbers from a range
    // of its own, taken from the count a million at a time: no lock a band.
    constexpr unsigned long long kRange = 1ull << 20;
    static std::atomic<unsigned long long> ranges{0};
    thread_local unsigned long long next = 0, end = 0;
    if (next == end) {
        next = ranges.fetch_add(kRange) + 1;   // never 0: 0 is a band not numbered
        end = next + kRange - 1;
    }
    return next++;
}

void Band::changed() { m_look = 0; }

Band &Band::cell(int x, int y, int width, QStringView t, Align align, bool number, const ReportFont &font)
{
    PageItem &i = add(PageItem::Text, x, y, width, lineHeight(font));
    i.number = number;
    i.font = font;
    i.align = align;
    putFitted(texts, i, t);
    return *this;
}

void Band::setTexts(std::initializer_list<QStringView> list)
{
    // a column often holds the same text as the row before (the company, the
    // user, the kind), or one as wide (a number, a moment, a numbered line
    // differing in digits): what it kept then fitted its place whole, so
    // this fits whole too, unmeasured
    texts.swap(m_before);
    texts.clear();
    auto next = list.begin();
    for (PageItem &i : items) {
        if (i.kind != PageItem::Text)
            continue;
        if (i.field == PageItem::PageNumber) {
            texts.put(i, QStringView());
            continue;
        }
        const QStringView t = next != list.end() ? *next++ : QStringView();
        const QStringView before = i.textAt + i.textSize <= m_before.size() ? m_before.of(i) : QStringView();
        if (t.size() == before.size() && asWideAs(t, before))
            texts.put(i, t);
        else
            putFitted(texts, i, t);
    }
}

Band &Band::pageNumber(int x, int y, int width, Align align, ReportFont font)
{
    text(x, y, width, QString(), align, std::move(font));
    items.back().field = PageItem::PageNumber;
    changed();
    return *this;
}

Band &Band::box(int x, int y, int width, int h, long fill)
{
    add(PageItem::Box, x, y, width, h).fill = fill < 0 ? -1 : int(fill & 0xFFFFFF);
    return *this;
}

void Band::refill(long colour)
{
    changed();
    for (auto &i : items)
        if (i.kind == PageItem::Box && i.fill >= 0)
            i.fill = colour < 0 ? -1 : int(colour & 0xFFFFFF);
}

QSize ReportDocument::paper() const
{
    const QSize a4(8268, 11693);
    return orientation == Orientation::Portrait ? a4 : a4.transposed();
}

void ReportDocument::fillPageCount()
{
    const QString total = QString::number(pages.size());
    for (auto &p : pages) {
        for (unsigned k : p.pageCounts) {
            PageItem filled;
            p.texts.put(filled, total);
            p.textsOfPrints[k] = {filled.textAt, filled.textSize};
        }
        p.pageCounts.clear();
    }
}

QString ReportDocument::layout() const
{
    QString out = QStringLiteral("job \"%1\" %2, %3 page(s)\n")
                      .arg(job, orientation == Orientation::Portrait ? QStringLiteral("portrait") : QStringLiteral("landscape"))
                      .arg(pages.size());
    for (size_t p = 0; p < pages.size(); ++p) {
        out += QStringLiteral("page %1\n").arg(p + 1);
        const ReportPage &page = pages[p];
        page.forEach([&](const PageItem &i) { out += QStringLiteral("  ") + describe(i, page.textOf(i)) + QLatin1Char('\n'); });
    }
    return out;
}

QStringList ReportDocument::lines(int page) const
{
    if (page < 1 || page > int(pages.size()))
        return {};
    // a rule sorts before the texts of its own height
    std::map<std::pair<int, int>, std::vector<std::pair<int, QString>>> rows;
    const ReportPage &p = pages[size_t(page - 1)];
    p.forEach([&](const PageItem &i) {
        if (i.kind == PageItem::Text) {
            const QStringView text = p.textOf(i).trimmed();
            if (!text.isEmpty())
                rows[{i.rect.y(), 1}].push_back({i.rect.x(), text.toString()});
        } else if (i.kind == PageItem::Line && i.rect.height() == 0) {
            rows[{i.rect.y(), 0}];
        }
    });
    QStringList out;
    for (auto &[key, items] : rows) {
        if (key.second == 0) {
            out << QStringLiteral("---");
            continue;
        }
        std::stable_sort(items.begin(), items.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        QStringList texts;
        for (const auto &i : items)
            texts << i.second;
        out << texts.join(QStringLiteral(" | "));
    }
    return out;
}

ReportEngine::ReportEngine(Layout layout) : m_layout(std::move(layout))
{
    m_document.job = m_layout.job;
    m_document.orientation = m_layout.orientation;
}

void ReportEngine::newPage()
{
    // a page takes about as much as the one before: room for it at once
    const ReportPages &pages = std::as_const(m_document.pages);
    size_t prints = 0, texts = 0, chars = 0;
    if (!pages.empty()) {
        prints = pages.back().prints.size();
        texts = pages.back().textsOfPrints.size();
        chars = pages.back().texts.size();
    }
    if (!m_memory)
        m_memory = std::make_shared<PageMemory>();
    m_document.pages.push_back(ReportPage(m_memory));
    ReportPage &page = m_document.pages.back();
    page.prints.reserve(prints + prints / 8);
    page.textsOfPrints.reserve(texts + texts / 8);
    page.texts.reserve(chars + chars / 8);
    for (KnownShape &k : m_shapes)
        k.onPage = -1;
    m_lastPrint.clear();
    const int number = int(m_document.pages.size());
    place(m_layout.pageHeader, m_layout.pageHeaderAt, page, number);
    place(m_layout.pageFooter, m_layout.pageFooterAt, page, number);
    m_y = 0;
    m_pageOpen = true;
}

namespace {
// Two texts of one length: a number or a moment down a column differs in its
// last character most often, a text from a list in its first, a numbered
// line in its middle.
bool sameText(QStringView a, QStringView b)
{
    const qsizetype n = a.size();
    return a[n - 1] == b[n - 1] && a[0] == b[0] && a[n / 2] == b[n / 2]
        && std::memcmp(a.utf16(), b.utf16(), size_t(n) * sizeof(char16_t)) == 0;
}

// An item's look is what lies before its text's place: the place, the font
// and the word of the bit fields, whose every bit a field holds.
constexpr size_t kLook = offsetof(PageItem, textAt);
static_assert(offsetof(PageItem, font) == sizeof(QRect) && sizeof(ReportFont) == sizeof(short) + 2 * sizeof(bool)
              && kLook == sizeof(QRect) + sizeof(ReportFont) + sizeof(int) && sizeof(PageItem) == kLook + 2 * sizeof(unsigned));

bool sameLook(const PageItem &a, const PageItem &b) { return std::memcmp(&a, &b, kLook) == 0; }

bool looksLike(const Band &band, const BandShape &shape)
{
    return band.items.size() == shape.items.size()
        && std::equal(band.items.begin(), band.items.end(), shape.items.begin(), sameLook);
}
} // namespace

unsigned ReportEngine::shapeOf(const Band &band, ReportPage &page)
{
    size_t k = m_lastShape;
    // a band printed row after row keeps its look: known by its number, not compared item by item
    const bool known = k < m_shapes.size() && band.look() != 0 && m_shapes[k].look == band.look();
    if (!known && (k >= m_shapes.size() || !looksLike(band, *m_shapes[k].shape))) {
        k = 0;
        while (k < m_shapes.size() && !looksLike(band, *m_shapes[k].shape))
            ++k;
    }
    if (k == m_shapes.size()) {
        // a report of ever new looks is not searched through all of them
        constexpr size_t kKept = 32;
        if (m_shapes.size() == kKept)
            m_shapes.erase(m_shapes.begin());
        auto shape = std::make_shared<BandShape>();
        shape->items = band.items;
        for (PageItem &i : shape->items) {
            i.textAt = 0;
            i.textSize = 0;
        }
        m_shapes.push_back({std::move(shape), -1});
        k = m_shapes.size() - 1;
    }
    m_lastShape = k;
    KnownShape &shape = m_shapes[k];
    shape.look = band.look();
    if (shape.onPage < 0) {
        shape.onPage = int(page.shapes.size());
        page.shapes.push_back(shape.shape);
        m_lastPrint.push_back(~0u);
    }
    return unsigned(shape.onPage);
}

void ReportEngine::place(const Band &band, QPoint at, ReportPage &page, int number)
{
    at += QPoint(band.offset, 0);
    const unsigned shape = shapeOf(band, page);
    const unsigned before = m_lastPrint[shape];
    const unsigned first = unsigned(page.textsOfPrints.size());
    page.prints.push_back({shape, at.x(), at.y(), first});
    m_lastPrint[shape] = unsigned(page.prints.size() - 1);
    // the texts new to the page go in as runs: a band's texts lie one after
    // another, so most of a print's go in as one piece
    unsigned runFrom = 0, runTo = 0;                 // the run waiting, in the band's texts
    unsigned runAt = unsigned(page.texts.size());    // where it goes in the page's
    auto flush = [&] {
        if (runTo != runFrom)
            page.texts.append(band.texts.of(runFrom, runTo - runFrom));
        runFrom = runTo;
        runAt = unsigned(page.texts.size());
    };
    unsigned k = 0;
    for (const PageItem &from : band.items) {
        if (from.kind != PageItem::Text)
            continue;
        // only where its text lies: an item made for it would be written and read back a text at a time
        ReportPage::Text t;
        if (from.field == PageItem::PageNumber) {
            flush();
            const QString n = QString::number(number);
            t = {page.texts.append(n), unsigned(n.size())};
            runAt = unsigned(page.texts.size());
        } else {
            const QStringView text = band.textOf(from);
            // a column repeats its text down the page (the company, the user):
            // the page keeps one copy of a text its print before had at the same place
            bool same = false;
            if (before != ~0u) {
                t = page.textsOfPrints[page.prints[before].text + k];
                same = t.size == text.size() && (text.isEmpty() || sameText(page.texts.of(t.at, t.size), text));
            }
            if (!same) {
                if (from.textAt != runTo) {
                    flush();
                    runFrom = runTo = from.textAt;
                }
                t = {runAt + (runTo - runFrom), from.textSize};
                runTo += from.textSize;
            }
            if (text.size() == 4 && text[0] == u'?' && text[3] == u'?' && text[1] == u'P' && text[2] == u'P')
                page.pageCounts.push_back(unsigned(page.textsOfPrints.size()));
        }
        page.textsOfPrints.push_back(t);
        ++k;
    }
    flush();
}

QPoint ReportEngine::next(const Band &band)
{
    if (!m_pageOpen || (m_y > 0 && m_y + band.height > m_layout.detail.height()))
        newPage();
    return QPoint(m_layout.detail.x(), m_layout.detail.y() + m_y);
}

void ReportEngine::placed(const Band &band)
{
    m_y += band.height;
    if (band.endsPage)
        endPage();
}

void ReportEngine::print(const Band &band)
{
    const QPoint at = next(band);
    place(band, at, m_document.pages.back(), pageCount());
    placed(band);
}

void ReportEngine::endPage() { m_pageOpen = false; }

void ReportEngine::discard()
{
    m_document.pages.clear();
    m_memory.reset();
    m_lastPrint.clear();
    m_pageOpen = false;
    m_y = 0;
}

} // namespace rt
