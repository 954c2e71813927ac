#pragma once

// The report previewer of the program: a report's pages at the page's width
// (or whole) or at the zoom the user chose last, page by page, printed or mailed as a PDF from here. The printer is reached through
// the system's print dialog.

#include "runtime/reportpages.h"
#include "runtime/view.h"

#include <QDialog>
#include <QPrinter>

class QAction;
class QLabel;
class QPrintPreviewWidget;

namespace ui {

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(rt::ReportDocument document, QWidget *parent = nullptr);
    ~ReportPreview() override;

    rt::PreviewAnswer answer() const { return m_answer; }
    int pageCount() const;
    int currentPage() const;
    /** Zoom in per cent of the real size. */
    int zoomPercent() const;
    void goToPage(int page);

    /** The zooms the user can choose, in per cent. */
    static constexpr int kLeastZoom = 10;
    static constexpr int kMostZoom = 800;

    /** Every way out (the buttons, Esc, the window's close box) keeps the
     *  previewer's place in the settings file. */
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void finish(rt::PreviewAnswer answer);
    void toTopOfPage();
    void openingZoom();
    void zoomBy(double factor);
    void restorePlace();
    void keepPlace();
    void showPosition();

    rt::ReportDocument m_document;
    QPrinter m_printer;
    QPrintPreviewWidget *m_pages = nullptr;
    QLabel *m_position = nullptr;
    QLabel *m_zoom = nullptr;
    QAction *m_first = nullptr;
    QAction *m_previous = nullptr;
    QAction *m_next = nullptr;
    QAction *m_last = nullptr;
    rt::PreviewAnswer m_answer = rt::PreviewAnswer::Closed;
    bool m_zoomChosen = false;   // the user zoomed: the next report opens so
};

/** The pages through the system's print dialog (printer, copies); false
 *  when the user cancelled it or the printer refused the pages. */
bool printReportPages(const rt::ReportDocument &document, QWidget *parent);

} // namespace ui
