#include "reportpages.h"

#include <algorithm>
#include <utility>
#include <map>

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
    short width[kLatinEnd];
    LatinAdvances()
    {
        for (ushort u = 0; u < kLatinEnd; ++u)
            width[u] = short(measuredAdvance(QChar(u)));
    }
};

const LatinAdvances &latin()
{
    static const LatinAdvances table;
    return table;
}

int advance(const LatinAdvances &latin, QChar c)
{
    return c.unicode() < kLatinEnd ? latin.width[c.unicode()] : measuredAdvance(c);
}

long advances(QStringView text)
{
    const LatinAdvances &table = latin();
    long sum = 0;
    for (QChar c : text)
        if (!c.isLowSurrogate())
            sum += advance(table, c);
    return sum;
}

int scaled(long advances, const ReportFont &font)
{
    // thousandths of the font's size -> thousandths of an inch, rounded up
    const long num = advances * font.size * (font.bold ? 6 : 5);
    const long den = 72L * 5;
    return int((num + den - 1) / den);
}

QString alignName(Align a)
{
    switch (a) {
    case Align::Left: return QStringLiteral("left");
    case Align::Center: return QStringLiteral("center");
    case Align::Right: return QStringLiteral("right");
    }
    return {};
}

QString describe(const PageItem &item)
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
            .arg(r.x()).arg(r.y()).arg(r.width()).arg(font, alignName(item.align), item.text);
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

QString fitText(const QString &text, const ReportFont &font, int width)
{
    // most texts fit their place whole: one pass over them, and no cut
    if (font.size > 0 && scaled(advances(text), font) <= width)
        return text;
    const LatinAdvances &table = latin();
    long sum = 0;
    for (qsizetype n = 0; n < text.size(); ++n) {
        if (text[n].isLowSurrogate())
            continue;
        sum += advance(table, text[n]);
        if (scaled(sum, font) > width)
            return text.left(n);
    }
    return text;
}

namespace {
// A number cut short would show another number: one too wide for its place
// is shown as a row of '#' instead, as a picture shows a value it cannot hold.
bool isNumber(const QString &t)
{
    bool digit = false;
    for (QChar c : t) {
        if (c.isDigit())
            digit = true;
        else if (c != QLatin1Char('-') && c != QLatin1Char(',') && c != QLatin1Char('.') && !c.isSpace())
            return false;
    }
    return digit;
}

QString fitted(const QString &t, const ReportFont &font, int width)
{
    QString kept = fitText(t, font, width);
    if (kept.size() == t.size())
        return kept;
    // the blanks a picture pads with are the first to go
    const QString bare = t.trimmed();
    kept = fitText(bare, font, width);
    if (kept.size() == bare.size() || !isNumber(bare))
        return kept;
    return fitText(QString(bare.size(), QLatin1Char('#')), font, width);
}
} // namespace

Band &Band::text(int x, int y, int width, const QString &t, Align align, ReportFont font)
{
    PageItem &i = items.emplace_back();
    i.kind = PageItem::Text;
    i.rect = QRect(x, y, width, lineHeight(font));
    i.text = width > 0 ? fitted(t, font, width) : t;
    i.font = std::move(font);
    i.align = align;
    return *this;
}

Band &Band::pageNumber(int x, int y, int width, Align align, ReportFont font)
{
    text(x, y, width, QString(), align, std::move(font));
    items.back().field = PageItem::PageNumber;
    return *this;
}

Band &Band::rule(int x, int y, int length)
{
    PageItem i;
    i.kind = PageItem::Line;
    i.rect = QRect(x, y, length, 0);
    items.push_back(std::move(i));
    return *this;
}

Band &Band::verticalRule(int x, int y, int length)
{
    PageItem i;
    i.kind = PageItem::Line;
    i.rect = QRect(x, y, 0, length);
    items.push_back(std::move(i));
    return *this;
}

Band &Band::box(int x, int y, int width, int h, long fill)
{
    PageItem i;
    i.kind = PageItem::Box;
    i.rect = QRect(x, y, width, h);
    i.fill = fill < 0 ? -1 : int(fill & 0xFFFFFF);
    items.push_back(std::move(i));
    return *this;
}

void Band::refill(long colour)
{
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
    for (auto &p : pages)
        for (auto &i : p.items)
            if (i.kind == PageItem::Text && i.text.size() == 4 && i.text == QLatin1String("?PP?"))
                i.text = total;
}

QString ReportDocument::layout() const
{
    QString out = QStringLiteral("job \"%1\" %2, %3 page(s)\n")
                      .arg(job, orientation == Orientation::Portrait ? QStringLiteral("portrait") : QStringLiteral("landscape"))
                      .arg(pages.size());
    for (size_t p = 0; p < pages.size(); ++p) {
        out += QStringLiteral("page %1\n").arg(p + 1);
        pages[p].forEach([&out](const PageItem &i) { out += QStringLiteral("  ") + describe(i) + QLatin1Char('\n'); });
    }
    return out;
}

QStringList ReportDocument::lines(int page) const
{
    if (page < 1 || page > int(pages.size()))
        return {};
    // a rule sorts before the texts of its own height
    std::map<std::pair<int, int>, std::vector<const PageItem *>> rows;
    const ReportPage &p = pages[size_t(page - 1)];
    for (const auto &i : p.items)
        if (i.kind == PageItem::Text && !i.text.trimmed().isEmpty())
            rows[{i.rect.y(), 1}].push_back(&i);
    for (const auto &r : p.rules)
        if (r.rect.height() == 0)
            rows[{r.rect.y(), 0}];
    QStringList out;
    for (auto &[key, items] : rows) {
        if (key.second == 0) {
            out << QStringLiteral("---");
            continue;
        }
        std::stable_sort(items.begin(), items.end(), [](const PageItem *a, const PageItem *b) { return a->rect.x() < b->rect.x(); });
        QStringList texts;
        for (const PageItem *i : items)
            texts << i->text.trimmed();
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
    // a page takes about as many items as the one before: room for them at once
    const size_t before = m_document.pages.empty() ? 0 : std::as_const(m_document.pages).back().items.size();
    const size_t rulesBefore = m_document.pages.empty() ? 0 : std::as_const(m_document.pages).back().rules.size();
    auto &page = m_document.pages.emplace_back();
    page.items.reserve(before + before / 8);
    page.rules.reserve(rulesBefore + rulesBefore / 8);
    const int number = int(m_document.pages.size());
    place(m_layout.pageHeader, m_layout.pageHeaderAt, page, number);
    place(m_layout.pageFooter, m_layout.pageFooterAt, page, number);
    m_y = 0;
    m_pageOpen = true;
}

void ReportEngine::place(const Band &band, QPoint at, ReportPage &page, int number)
{
    for (const PageItem &i : band.items)
        placeItem(i, at + QPoint(band.offset, 0), page, number);
}

void ReportEngine::placeItem(PageItem item, QPoint at, ReportPage &page, int number)
{
    item.rect.translate(at);
    if (item.kind == PageItem::Line) {
        page.rules.push_back({item.rect, unsigned(page.items.size())});
        return;
    }
    if (item.field == PageItem::PageNumber)
        item.text = QString::number(number);
    page.items.push_back(std::move(item));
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

void ReportEngine::print(Band &&band)
{
    const QPoint at = next(band) + QPoint(band.offset, 0);
    ReportPage &page = m_document.pages.back();
    const int number = pageCount();
    for (PageItem &i : band.items)
        placeItem(std::move(i), at, page, number);
    band.items.clear();
    placed(band);
}

void ReportEngine::endPage() { m_pageOpen = false; }

void ReportEngine::discard()
{
    m_document.pages.clear();
    m_pageOpen = false;
    m_y = 0;
}

} // namespace rt
