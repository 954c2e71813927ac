#pragma once

// The report previewer of the program: a report's pages at 120 %, page by
// page, printed or mailed as a PDF from here. The printer is reached through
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

    static constexpr double kZoom = 1.2;

    /** Every way out (the buttons, Esc, the window's close box) keeps the
     *  previewer's place in the settings file. */
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void finish(rt::PreviewAnswer answer);
    void toTopOfPage();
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
};

/** The pages through the system's print dialog (printer, copies); false
 *  when the user cancelled it or the printer refused the pages. */
bool printReportPages(const rt::ReportDocument &document, QWidget *parent);

} // namespace ui
