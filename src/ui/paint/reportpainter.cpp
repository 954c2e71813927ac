#include "reportpainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace ui {
namespace {

// a rule of the report designer: a hundredth of an inch is too heavy, a dot too thin
constexpr double kRuleThou = 7.0;

QColor rgb(long colour) { return QColor(int((colour >> 16) & 0xFF), int((colour >> 8) & 0xFF), int(colour & 0xFF)); }

Qt::Alignment alignment(rt::Align a)
{
    switch (a) {
    case rt::Align::Left: return Qt::AlignLeft;
    case rt::Align::Center: return Qt::AlignHCenter;
    case rt::Align::Right: return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

// The page model cuts every text to its place by the typeface's widths; the
// face the system really draws may still be wider, so what it draws is cut
// again, after its last whole character that fits.
QString fitted(const QFontMetricsF &metrics, const QString &text, double width)
{
    qsizetype n = text.size();
    while (n > 0 && metrics.horizontalAdvance(text.left(n)) > width)
        --n;
    if (n > 0 && n < text.size() && text[n].isLowSurrogate())
        --n;
    return text.left(n);
}

// narrower than this a face is no longer read at a glance
constexpr int kNarrowest = 70;

} // namespace

QString drawnText(QFont &font, QPaintDevice *device, const QString &text, double width)
{
    QFontMetricsF metrics(font, device);
    const double whole = metrics.horizontalAdvance(text);
    if (whole <= width)
        return text;
    // the report measured the text to fit its place: a face drawn wider than
    // the report's is narrowed to show it whole rather than cut it again
    int stretch = std::max(kNarrowest, int(100 * width / whole));
    for (;; --stretch) {
        font.setStretch(stretch);
        metrics = QFontMetricsF(font, device);
        if (stretch <= kNarrowest || metrics.horizontalAdvance(text) <= width)
            break;
    }
    return fitted(metrics, text, width);
}

void paintReportPage(QPainter &painter, const rt::ReportPage &page, double s)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(Qt::black);
    pen.setWidthF(kRuleThou * s);
    page.forEach([&](const rt::PageItem &item) {
        const QRect &r = item.rect;
        switch (item.kind) {
        case rt::PageItem::Box:
            painter.setPen(pen);
            painter.setBrush(item.fill >= 0 ? QBrush(rgb(item.fill)) : QBrush(Qt::NoBrush));
            painter.drawRect(QRectF(r.x() * s, r.y() * s, r.width() * s, r.height() * s));
            break;
        case rt::PageItem::Line:
            painter.setPen(pen);
            painter.drawLine(QPointF(r.x() * s, r.y() * s), QPointF((r.x() + r.width()) * s, (r.y() + r.height()) * s));
            break;
        case rt::PageItem::Text: {
            const QString text = page.textOf(item).toString();
            if (text.isEmpty())
                break;
            QFont font(item.font.face());
            font.setPointSizeF(item.font.size);
            font.setBold(item.font.bold);
            font.setItalic(item.font.italic);
            // a text without a width runs to the right as long as it is
            const double width = r.width() > 0 ? r.width() * s : 1e6;
            const QString shown = r.width() > 0 ? drawnText(font, painter.device(), text, width) : text;
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(QRectF(r.x() * s, r.y() * s, width, r.height() * s),
                             int(alignment(item.align) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip), shown);
            break;
        }
        }
    });
    painter.restore();
}

bool paintReport(QPagedPaintDevice &device, const rt::ReportDocument &document)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const double s = device.logicalDpiX() / 1000.0;
    for (size_t i = 0; i < document.pages.size(); ++i) {
        if (i > 0 && !device.newPage())
            return false;
        paintReportPage(painter, document.pages[i], s);
    }
    return painter.end();
}

bool writeReportPdf(const rt::ReportDocument &document, const QString &path)
{
    // fonts need the GUI side of Qt
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    QPdfWriter pdf(path);
    pdf.setTitle(document.job);
    pdf.setCreator(QStringLiteral("KV-Zordi"));
    pdf.setResolution(600);
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                  document.orientation == rt::Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                  QMarginsF(0, 0, 0, 0)));
    return paintReport(pdf, document);
}

} // namespace ui
