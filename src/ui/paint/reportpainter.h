#pragma once

// Drawing of a report's pages on a paint device: the previewer, the printer
// and the PDF writer draw the same pages the same way.

#include "runtime/reportpages.h"

#include <QString>

class QFont;
class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace ui {

/** What of `text` is drawn in a place `width` device dots wide on `device`:
 *  the whole text, in `font` narrowed as far as it needs where the face the
 *  system draws is wider than the report's; cut only where even that is too
 *  wide. */
QString drawnText(QFont &font, QPaintDevice *device, const QString &text, double width);

/** Draws one page; `dotsPerThou` device dots per thousandth of an inch, the
 *  painter's origin at the paper's top left corner. */
void paintReportPage(QPainter &painter, const rt::ReportPage &page, double dotsPerThou);

/** Every page on a paged device whose painting starts at the paper's corner
 *  (no margins), a new device page per report page. False when the device
 *  cannot be painted on. */
bool paintReport(QPagedPaintDevice &device, const rt::ReportDocument &document);

/** The pages as a PDF file (A4, the report's orientation). */
bool writeReportPdf(const rt::ReportDocument &document, const QString &path);

} // namespace ui
