/*
 * Shows a report on screen page by page and sends it to a printer. PageView owns the document, the
 * current page, the zoom and the scroll bars; each change of page or zoom emits changed(), from
 * which ReportPreview refreshes its labels and the enabled state of its page commands. The opening
 * zoom waits until the dialog is shown, because it depends on the viewport's real size. Leaving
 * goes through done(), which saves the window's place, and the QtView methods at the end start the
 * dialogs and pass back their answers.
 */
#include "reportpreview.h"

#include "keyboard.h"
#include "qtview.h"

#include "ui/paint/reportpainter.h"

#include "runtime/ini.h"

#include <QAbstractButton>
#include <QAction>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace ui {
namespace {

// Zero margins go with setFullPage in printReportPages: the page's coordinates then start at the
// paper's corner, not at a printable area's.
QPageLayout pageLayout(const rt::ReportDocument &document)
{
    return QPageLayout(QPageSize(QPageSize::A4),
                       document.orientation == rt::Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

// the grey around the page, in the view's dots
constexpr int kMargin = 10;
// Less than kMargin, so the shadow stays inside the grey border that placeBars reserves right of
// and below the page.
constexpr int kShadow = 3;

/** A command of the previewer, the dialog's own so that its key works
 *  wherever its button stands; the key, when it has one, named in its tooltip. */
template <typename Slot>
QAction *command(QWidget *owner, const QString &text, const QKeySequence &key, const QString &keyName, Slot slot)
{
    auto *a = new QAction(text, owner);
    // "Zamknij" comes with an empty key: its tooltip still names Esc, but no shortcut is set, as
    // QDialog handles Esc itself.
    if (!key.isEmpty())
        a->setShortcut(key);
    a->setToolTip(QStringLiteral("%1 (%2)").arg(text, keyName));
    QObject::connect(a, &QAction::triggered, owner, slot);
    // A shortcut works only for an action that belongs to a widget; adding it to the dialog keeps
    // the key alive whichever child has the focus.
    owner->addAction(a);
    return a;
}

/** The action's button on the bar, a Tab stop like every button of a window. */
QAction *onBar(QToolBar *bar, QAction *a)
{
    // The bar makes the button while adding the action, so widgetForAction can find it only
    // afterwards.
    bar->addAction(a);
    if (QWidget *button = bar->widgetForAction(a))
        button->setFocusPolicy(Qt::TabFocus);
    return a;
}

/** The action's button in the row of the window's commands. */
void inRow(QHBoxLayout *row, QAction *a)
{
    // Text and tooltip are copied once here; a later change to the action would not reach this
    // button. It gets its parent when the row is added to the dialog's layout.
    auto *button = new QPushButton(a->text());
    button->setToolTip(a->toolTip());
    // no default: an Enter meant for the page never ends the preview
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, a, &QAction::trigger);
    row->addWidget(button);
}

} // namespace

// -- one page at a time -------------------------------------------------------------------------

PageView::PageView(rt::ReportDocument document, QWidget *parent) : QAbstractScrollArea(parent), m_document(std::move(document))
{
    m_page = m_document.pages.empty() ? 0 : 1;
    setFocusPolicy(Qt::StrongFocus);
    setBackgroundRole(QPalette::Dark);
    viewport()->setBackgroundRole(QPalette::Dark);
    // The grey is filled in before paintEvent runs, which draws just the shadow and the page.
    viewport()->setAutoFillBackground(true);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
}

QSizeF PageView::paper(double zoom) const
{
    // The paper is measured in thousandths of an inch. At 96 dpi and zoom 1.0 a width of 8268
    // gives 8268 * 0.096 = 793.7 dots.
    const double dots = logicalDpiX() / 1000.0 * zoom;
    const QSize thou = m_document.paper();
    return {thou.width() * dots, thou.height() * dots};
}

// Divides the viewport, less the margin on both sides, by the paper's size at zoom 1.0. A viewport
// 1000 dots wide and paper of 793.7 give 980 / 793.7 = 1.23 for the width. The floor of 0.01 keeps
// the zoom positive in a window smaller than its margins; empty paper or Fit::None gives back the
// present zoom.
double PageView::zoomFor(Fit fit) const
{
    const QSizeF real = paper(1.0);
    if (real.isEmpty())
        return m_zoom;
    const double wide = (viewport()->width() - 2 * kMargin) / real.width();
    const double high = (viewport()->height() - 2 * kMargin) / real.height();
    switch (fit) {
    case Fit::Width: return std::max(0.01, wide);
    case Fit::Whole: return std::max(0.01, std::min(wide, high));
    case Fit::None: break;
    }
    return m_zoom;
}

// A zoom set here ends any fit, so a later resize leaves it alone. m_zoom must be set before
// placeBars, which computes the ranges from it.
void PageView::setZoom(double zoom)
{
    m_fit = Fit::None;
    m_zoom = zoom;
    placeBars();
    viewport()->update();
    emit changed();
}

// The fit is stored after setZoom, which resets it to None; in the other order resizeEvent would
// no longer follow the window.
void PageView::setFit(Fit fit)
{
    setZoom(zoomFor(fit));
    m_fit = fit;
}

void PageView::setCurrentPage(int page)
{
    // Callers rely on this check: goToPage(currentPage() - 1) on the first page asks for 0 and
    // changes nothing. With no pages every number is refused and m_page stays 0.
    if (page < 1 || page > pageCount())
        return;
    m_page = page;
    // a page is read from its top left corner
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit changed();
}

// Both painting and scrolling rest on this rectangle. In a viewport 1000 wide a page of 794 starts
// at (1000 - 794) / 2 = 103; one of 1200 starts at 10 less the bar's value. Without a page the
// rectangle is empty.
QRect PageView::pageRect() const
{
    if (m_page < 1)
        return {};
    const QSize size = paper(m_zoom).toSize();
    const int room = viewport()->width();
    // narrower than the window: in its middle; wider: where the bar has it
    const int x = size.width() + 2 * kMargin <= room ? (room - size.width()) / 2 : kMargin - horizontalScrollBar()->value();
    return {QPoint(x, kMargin - verticalScrollBar()->value()), size};
}

// The range is what does not fit: a page 1123 high with its margins needs 1143, so a viewport of
// 600 gives 0 to 543. Call it after any change of zoom or viewport size; Qt pulls a value beyond
// the new range back into it.
void PageView::placeBars()
{
    const QSize size = paper(m_zoom).toSize() + QSize(2 * kMargin, 2 * kMargin);
    const QSize room = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, size.width() - room.width()));
    horizontalScrollBar()->setPageStep(room.width());
    verticalScrollBar()->setRange(0, std::max(0, size.height() - room.height()));
    verticalScrollBar()->setPageStep(room.height());
}

void PageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    if (m_fit != Fit::None) {
        const double zoom = zoomFor(m_fit);
        // Emits only on a real change. The bars are placed in either case, since the room has
        // changed even when the zoom has not.
        if (zoom != m_zoom) {
            m_zoom = zoom;
            emit changed();
        }
    }
    placeBars();
}

// pageRect reads the bars' values, so a repaint is all that scrolling needs.
void PageView::scrollContentsBy(int, int) { viewport()->update(); }

// When the whole page fits, the bar's minimum and maximum are both 0, so each turn of the wheel
// changes the page at once.
void PageView::wheelEvent(QWheelEvent *event)
{
    QScrollBar *bar = verticalScrollBar();
    const int steps = event->angleDelta().y();
    // past the foot of a page the next one begins, past its top the one
    // before ends, in the same columns
    const bool next = steps < 0 && bar->value() == bar->maximum() && m_page < pageCount();
    const bool before = steps > 0 && bar->value() == bar->minimum() && m_page > 1;
    if (next || before) {
        // setCurrentPage puts both bars back to 0, so the column is saved first and restored
        // after. Going back, the vertical bar then moves to the foot of the earlier page.
        const int across = horizontalScrollBar()->value();
        setCurrentPage(m_page + (next ? 1 : -1));
        horizontalScrollBar()->setValue(across);
        if (before)
            bar->setValue(bar->maximum());
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void PageView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    const QRect page = pageRect();
    // Also guards the index below: with m_page 0 the rectangle is empty and no page is looked up.
    if (page.isEmpty())
        return;
    painter.fillRect(page.translated(kShadow, kShadow), palette().color(QPalette::Shadow));
    painter.fillRect(page, Qt::white);
    // Clipping comes after the shadow, which lies partly outside the page, and before the
    // contents, so that nothing in a report is drawn on the grey.
    painter.setClipRect(page & event->rect());
    painter.translate(page.topLeft());
    painter.scale(m_zoom, m_zoom);
    // The painter's scale already carries the zoom, so the factor passed is for the real size;
    // including the zoom here would apply it twice.
    paintReportPage(painter, m_document.pages[size_t(m_page - 1)], logicalDpiX() / 1000.0);
}

// -- the previewer ------------------------------------------------------------------------------

ReportPreview::ReportPreview(rt::ReportDocument document, QWidget *parent) : QDialog(parent)
{
    // The title is read before the document is moved into PageView further down.
    setWindowTitle(document.title.isEmpty() ? QStringLiteral("Podgląd wydruku")
                                            : QStringLiteral("Podgląd wydruku - %1").arg(document.title.trimmed()));
    setSizeGripEnabled(true);

    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_first = onBar(bar, command(this, QStringLiteral("Pierwsza"), QKeySequence(Qt::CTRL | Qt::Key_Home), QStringLiteral("Ctrl+Home"),
                                 [this] { goToPage(1); }));
    m_previous = onBar(bar, command(this, QStringLiteral("Poprzednia"), QKeySequence(Qt::Key_PageUp), QStringLiteral("PgUp"),
                                    [this] { goToPage(currentPage() - 1); }));
    m_position = new QLabel(this);
    m_position->setMinimumWidth(110);
    m_position->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_position);
    m_next = onBar(bar, command(this, QStringLiteral("Następna"), QKeySequence(Qt::Key_PageDown), QStringLiteral("PgDn"),
                                [this] { goToPage(currentPage() + 1); }));
    m_last = onBar(bar, command(this, QStringLiteral("Ostatnia"), QKeySequence(Qt::CTRL | Qt::Key_End), QStringLiteral("Ctrl+End"),
                                [this] { goToPage(pageCount()); }));
    bar->addSeparator();
    // The steps are inverse factors: 100 % goes to 120 % and back to 100 %, unless a limit cuts
    // one short.
    onBar(bar, command(this, QStringLiteral("Pomniejsz"), QKeySequence(Qt::Key_Minus), QStringLiteral("-"), [this] { zoomBy(1 / 1.2); }));
    m_zoom = new QLabel(this);
    m_zoom->setMinimumWidth(50);
    m_zoom->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_zoom);
    onBar(bar, command(this, QStringLiteral("Powiększ"), QKeySequence(Qt::Key_Plus), QStringLiteral("+"), [this] { zoomBy(1.2); }));

    // the commands that end the preview stand at the bottom right, as in every window
    auto *commands = new QHBoxLayout;
    commands->setContentsMargins(8, 6, 8, 8);
    commands->addStretch(1);
    inRow(commands, command(this, QStringLiteral("Drukuj..."), QKeySequence(Qt::CTRL | Qt::Key_P), QStringLiteral("Ctrl+P"),
                            [this] { finish(rt::PreviewAnswer::Print); }));
    inRow(commands, command(this, QStringLiteral("Wyślij jako PDF"), QKeySequence(Qt::CTRL | Qt::Key_E), QStringLiteral("Ctrl+E"),
                            [this] { finish(rt::PreviewAnswer::MailPdf); }));
    // Esc is the dialog's own way out
    inRow(commands, command(this, QStringLiteral("Zamknij"), QKeySequence(), QStringLiteral("Esc"),
                            [this] { finish(rt::PreviewAnswer::Closed); }));

    // The commands above reach m_pages when triggered, not when made, so it may be created after
    // them. It must exist before showPosition is called.
    m_pages = new PageView(std::move(document), this);
    connect(m_pages, &PageView::changed, this, &ReportPreview::showPosition);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_pages, 1);
    layout->addLayout(commands);
    // the bar never hides a button of its own behind its overflow
    setMinimumWidth(bar->sizeHint().width());

    restorePlace();
    showPosition();
}

ReportPreview::~ReportPreview() = default;

namespace {
// where the previewer was last, for every report alike
const QString kSection = QStringLiteral("PrintPreviewClass");
} // namespace

// A missing or unreadable number leaves its flag false and the default applies: on a free area of
// 1920 x 1080, a window of 1440 x 972. Resizing comes before the position test, which uses size().
// A place that does not touch the primary screen's free area is dropped, so the window cannot open
// out of reach.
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
    // A kept zoom goes through setZoom, so it does not follow the window; a value out of range
    // falls through to the fit.
    if (ok && kept >= kLeastZoom && kept <= kMostZoom) {
        m_pages->setZoom(kept / 100.0);
        return;
    }
    // the page's width, that no column is out of sight; the whole page where
    // that already fills more than half the window
    const double whole = m_pages->zoomFor(PageView::Fit::Whole);
    const double wide = m_pages->zoomFor(PageView::Fit::Width);
    // With 1.2 for the width, a whole-page zoom of 0.7 gives 0.58 and shows the whole page; 0.5
    // gives 0.42 and the width is used. m_zoomChosen stays false, so a fitted zoom is not saved.
    m_pages->setFit(wide > 0 && whole / wide > 0.5 ? PageView::Fit::Whole : PageView::Fit::Width);
}

void ReportPreview::zoomBy(double factor)
{
    // From 700 % a step up would be 840 %, which is held at 800 %.
    m_pages->setZoom(std::clamp(m_pages->zoom() * factor, kLeastZoom / 100.0, kMostZoom / 100.0));
    m_zoomChosen = true;
}

// Without a settings file nothing is written. x() and y() include the window's frame and width()
// and height() do not, matching move() and resize() in restorePlace.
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
    // Saved before the base class hides the dialog and emits finished.
    keepPlace();
    QDialog::done(result);
}

int ReportPreview::pageCount() const { return m_pages->pageCount(); }
int ReportPreview::currentPage() const { return m_pages->currentPage(); }
// Adding 0.5 rounds to the nearest per cent: a zoom of 1.728 is shown and stored as 173.
int ReportPreview::zoomPercent() const { return int(m_pages->zoom() * 100 + 0.5); }
QRect ReportPreview::pageOnScreen() const { return m_pages->pageRect(); }
int ReportPreview::pageViewWidth() const { return m_pages->viewport()->width(); }

void ReportPreview::goToPage(int page) { m_pages->setCurrentPage(page); }

// Queued for the event loop, the choice runs after the code that called show(), so the page takes
// the focus from the first tab stop set in previewReport. With the dialog as context, the call is
// dropped if the dialog is destroyed first.
void ReportPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // the window's size is the desktop's once it shows: the zoom is chosen
    // then; the arrows scroll the page from the first moment
    QTimer::singleShot(0, this, [this] {
        openingZoom();
        m_pages->setFocus(Qt::ActiveWindowFocusReason);
    });
}

void ReportPreview::keyPressEvent(QKeyEvent *event)
{
    // Enter on a button of the bar presses it, as on every button of the program
    if (auto *button = qobject_cast<QAbstractButton *>(focusWidget());
        button && isAncestorOf(button) && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        button->click();
        event->accept();
        return;
    }
    // Reached for other keys and when no button inside the dialog has the focus; Esc closes the
    // dialog from here.
    QDialog::keyPressEvent(event);
}

// Runs on each changed() and once at the end of construction. Without pages both numbers are 0 and
// all four page commands are disabled, which silences their shortcuts too.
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
    // Set before accept(), since the handler of finished reads answer() during that call.
    // "Zamknij" also ends as accepted, so callers must look at the answer, not at the dialog's
    // result; Esc leaves the initial Closed.
    m_answer = answer;
    accept();
}

// The report's layout, name and copies are set before the dialog opens, as its starting values; a
// count below 1 becomes 1. The number of copies is read again afterwards, because the user may
// have changed it.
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
    // Whole sets follow one another: three copies of two pages print as 1 2 1 2 1 2. The printer's
    // own count then goes back to 1, so that the copies are not multiplied again.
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
        // show() returns at once, so the answer travels through this signal, as an int in the
        // QVariant that is cast back below.
        connect(preview, &QDialog::finished, preview, [preview, done] { done(int(preview->answer())); });
        preview->show();
        // the previewer has the keyboard from its first moment: Esc closes it without a click
        askForKeyboard(preview);
        if (QWidget *first = firstTabStop(preview))
            first->setFocus(Qt::ActiveWindowFocusReason);
    });
    return rt::PreviewAnswer(answer.toInt());
}

bool QtView::printReport(const rt::ReportDocument &document, int thread)
{
    // Here the print dialog runs inside the call, so done gets its result directly, without a
    // signal.
    return await([this, document, thread](std::function<void(QVariant)> done) {
               done(printReportPages(document, ownerFor(thread)));
           })
        .toBool();
}

// Needs no owner window, so it is called directly and not through await.
bool QtView::writePdf(const rt::ReportDocument &document, const QString &path) { return writeReportPdf(document, path); }

} // namespace ui
