#include "reportpreview.h"

#include "qtview.h"

#include "ui/paint/reportpainter.h"

#include "runtime/ini.h"

#include <QAction>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace ui {
namespace {

QPageLayout pageLayout(const rt::ReportDocument &document)
{
    return QPageLayout(QPageSize(QPageSize::A4),
                       document.orientation == rt::Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

} // namespace

ReportPreview::ReportPreview(rt::ReportDocument document, QWidget *parent)
    : QDialog(parent), m_document(std::move(document)), m_printer(QPrinter::ScreenResolution)
{
    setWindowTitle(m_document.title.isEmpty() ? QStringLiteral("Podgląd wydruku")
                                              : QStringLiteral("Podgląd wydruku - %1").arg(m_document.title.trimmed()));
    setSizeGripEnabled(true);
    // the preview draws on a printer of its own that no real printer stands behind
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_printer.setFullPage(true);
    m_printer.setPageLayout(pageLayout(m_document));

    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_first = bar->addAction(QStringLiteral("Pierwsza"), this, [this] { goToPage(1); });
    m_first->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home));
    m_previous = bar->addAction(QStringLiteral("Poprzednia"), this, [this] { goToPage(currentPage() - 1); });
    m_previous->setShortcut(QKeySequence(Qt::Key_PageUp));
    m_position = new QLabel(this);
    m_position->setMinimumWidth(110);
    m_position->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_position);
    m_next = bar->addAction(QStringLiteral("Następna"), this, [this] { goToPage(currentPage() + 1); });
    m_next->setShortcut(QKeySequence(Qt::Key_PageDown));
    m_last = bar->addAction(QStringLiteral("Ostatnia"), this, [this] { goToPage(pageCount()); });
    m_last->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_End));
    bar->addSeparator();
    bar->addAction(QStringLiteral("Pomniejsz"), this, [this] { zoomBy(1 / 1.2); })->setShortcut(QKeySequence(Qt::Key_Minus));
    m_zoom = new QLabel(this);
    m_zoom->setMinimumWidth(50);
    m_zoom->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_zoom);
    bar->addAction(QStringLiteral("Powiększ"), this, [this] { zoomBy(1.2); })->setShortcut(QKeySequence(Qt::Key_Plus));
    bar->addSeparator();
    bar->addAction(QStringLiteral("Drukuj..."), this, [this] { finish(rt::PreviewAnswer::Print); })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    bar->addAction(QStringLiteral("Wyślij jako PDF"), this, [this] { finish(rt::PreviewAnswer::MailPdf); });
    bar->addSeparator();
    bar->addAction(QStringLiteral("Zamknij"), this, [this] { finish(rt::PreviewAnswer::Closed); });

    m_pages = new QPrintPreviewWidget(&m_printer, this);
    m_pages->setViewMode(QPrintPreviewWidget::SinglePageView);
    connect(m_pages, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter *printer) { paintReport(*printer, m_document); });
    connect(m_pages, &QPrintPreviewWidget::previewChanged, this, &ReportPreview::showPosition);
    m_pages->updatePreview();
    // the page's width until the window is shown and the opening zoom is chosen
    m_pages->setZoomMode(QPrintPreviewWidget::FitToWidth);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_pages, 1);

    restorePlace();
    showPosition();
}

ReportPreview::~ReportPreview() = default;

namespace {
// where the previewer was last, for every report alike
const QString kSection = QStringLiteral("PrintPreviewClass");
} // namespace

void ReportPreview::restorePlace()
{
    rt::INIClass &ini = rt::IniManager();
    bool okW = false, okH = false, okX = false, okY = false;
    const int w = ini.Fetch(kSection, QStringLiteral("Width")).toInt(&okW);
    const int h = ini.Fetch(kSection, QStringLiteral("Height")).toInt(&okH);
    const int x = ini.Fetch(kSection, QStringLiteral("XPos")).toInt(&okX);
    const int y = ini.Fetch(kSection, QStringLiteral("YPos")).toInt(&okY);
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    if (okW && okH && w > 200 && h > 150)
        resize(std::min(w, free.width()), std::min(h, free.height()));
    else
        resize(free.width() * 3 / 4, free.height() * 9 / 10);
    if (okX && okY && free.intersects(QRect(QPoint(x, y), size())))
        move(x, y);
}

void ReportPreview::openingZoom()
{
    // the zoom the user chose last, for every report alike
    bool ok = false;
    const int kept = rt::IniManager().Fetch(kSection, QStringLiteral("Zoom")).toInt(&ok);
    if (ok && kept >= kLeastZoom && kept <= kMostZoom) {
        m_pages->setZoomMode(QPrintPreviewWidget::CustomZoom);
        m_pages->setZoomFactor(kept / 100.0);
        return;
    }
    // the page's width, that no column is out of sight; the whole page where
    // that already fills more than half the window
    m_pages->setZoomMode(QPrintPreviewWidget::FitInView);
    const double whole = m_pages->zoomFactor();
    m_pages->setZoomMode(QPrintPreviewWidget::FitToWidth);
    const double wide = m_pages->zoomFactor();
    if (wide > 0 && whole / wide > 0.5)
        m_pages->setZoomMode(QPrintPreviewWidget::FitInView);
}

void ReportPreview::zoomBy(double factor)
{
    const double zoom = std::clamp(m_pages->zoomFactor() * factor, kLeastZoom / 100.0, kMostZoom / 100.0);
    m_pages->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_pages->setZoomFactor(zoom);
    m_zoomChosen = true;
    showPosition();
}

void ReportPreview::keepPlace()
{
    rt::INIClass &ini = rt::IniManager();
    if (ini.file().isEmpty())
        return;
    if (m_zoomChosen)
        ini.Update(kSection, QStringLiteral("Zoom"), QString::number(zoomPercent()));
    ini.Update(kSection, QStringLiteral("XPos"), QString::number(x()));
    ini.Update(kSection, QStringLiteral("YPos"), QString::number(y()));
    ini.Update(kSection, QStringLiteral("Width"), QString::number(width()));
    ini.Update(kSection, QStringLiteral("Height"), QString::number(height()));
}

void ReportPreview::done(int result)
{
    keepPlace();
    QDialog::done(result);
}

int ReportPreview::pageCount() const { return m_pages->pageCount(); }
int ReportPreview::currentPage() const { return m_pages->currentPage(); }
int ReportPreview::zoomPercent() const { return int(m_pages->zoomFactor() * 100 + 0.5); }

void ReportPreview::goToPage(int page)
{
    if (page < 1 || page > pageCount())
        return;
    m_pages->setCurrentPage(page);
    toTopOfPage();
    showPosition();
}

void ReportPreview::toTopOfPage()
{
    // a page is read from its top left corner, not from its middle
    auto *view = m_pages->findChild<QGraphicsView *>();
    if (!view || !view->scene())
        return;
    std::vector<QRectF> pages;
    for (QGraphicsItem *item : view->scene()->items())
        if (!item->parentItem())
            pages.push_back(item->sceneBoundingRect());
    std::sort(pages.begin(), pages.end(), [](const QRectF &a, const QRectF &b) { return a.top() < b.top(); });
    const int page = currentPage();
    if (page < 1 || page > int(pages.size()))
        return;
    const QRectF shown = view->mapToScene(view->viewport()->rect()).boundingRect();
    const QRectF &r = pages[size_t(page - 1)];
    view->centerOn(QPointF(std::min(r.center().x(), r.left() + shown.width() / 2 - 10),
                           std::min(r.center().y(), r.top() + shown.height() / 2 - 10)));
}

void ReportPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    QTimer::singleShot(0, this, [this] {
        openingZoom();
        showPosition();
        toTopOfPage();
    });
}

void ReportPreview::showPosition()
{
    const int n = pageCount();
    const int page = currentPage();
    m_position->setText(QStringLiteral("Strona %1 / %2").arg(page).arg(n));
    m_zoom->setText(QStringLiteral("%1 %").arg(zoomPercent()));
    m_first->setEnabled(page > 1);
    m_previous->setEnabled(page > 1);
    m_next->setEnabled(page < n);
    m_last->setEnabled(page < n);
}

void ReportPreview::finish(rt::PreviewAnswer answer)
{
    m_answer = answer;
    accept();
}

bool printReportPages(const rt::ReportDocument &document, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(document));
    printer.setDocName(document.job);
    printer.setCopyCount(std::max(1, document.copies));
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Drukowanie"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // a driver that cannot print copies itself gets the pages that many times
    if (printer.supportsMultipleCopies() || printer.copyCount() <= 1)
        return paintReport(printer, document);
    rt::ReportDocument copies = document;
    copies.pages.clear();
    for (int c = 0; c < printer.copyCount(); ++c)
        copies.pages.insert(copies.pages.end(), document.pages.begin(), document.pages.end());
    printer.setCopyCount(1);
    return paintReport(printer, copies);
}

// -- the Qt view's reports ---------------------------------------------------------------------

rt::PreviewAnswer QtView::previewReport(const rt::ReportDocument &document, int thread)
{
    const QVariant answer = await([this, document, thread](std::function<void(QVariant)> done) {
        auto *preview = new ReportPreview(document, ownerFor(thread));
        preview->setAttribute(Qt::WA_DeleteOnClose);
        connect(preview, &QDialog::finished, preview, [preview, done] { done(int(preview->answer())); });
        preview->show();
        // the previewer has the keyboard from its first moment: Esc closes it without a click
        preview->raise();
        preview->activateWindow();
        if (QWidget *first = preview->nextInFocusChain(); first && preview->isAncestorOf(first))
            first->setFocus(Qt::ActiveWindowFocusReason);
    });
    return rt::PreviewAnswer(answer.toInt());
}

bool QtView::printReport(const rt::ReportDocument &document, int thread)
{
    return await([this, document, thread](std::function<void(QVariant)> done) {
               done(printReportPages(document, ownerFor(thread)));
           })
        .toBool();
}

bool QtView::writePdf(const rt::ReportDocument &document, const QString &path) { return writeReportPdf(document, path); }

} // namespace ui
