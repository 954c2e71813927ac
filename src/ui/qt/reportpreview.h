#pragma once

// The report previewer of the program: a report's pages at the page's width
// (or whole) or at the zoom the user chose last, page by page, printed or
// mailed as a PDF from here. The printer is reached through the system's
// print dialog.

#include "runtime/reportpages.h"
#include "runtime/view.h"

#include <QAbstractScrollArea>
#include <QDialog>

class QAction;
class QLabel;

namespace ui {

/** One page of a document at a time, drawn from the pages when it shows: a
 *  report of thousands of pages opens as soon as one of a single page. The
 *  wheel runs on from the foot of a page to the top of the next. */
class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    /** How the zoom follows the window: the page's width, the whole page, or a zoom chosen. */
    enum class Fit { Width, Whole, None };

    explicit PageView(rt::ReportDocument document, QWidget *parent = nullptr);

    int pageCount() const { return int(m_document.pages.size()); }
    /** 1-based; 0 for a document without pages. */
    int currentPage() const { return m_page; }
    /** Shows `page` from its top left corner; a page the document has not is not shown. */
    void setCurrentPage(int page);
    /** 1.0: the paper at its real size. */
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    void setFit(Fit fit);
    /** The zoom `fit` gives in the present window. */
    double zoomFor(Fit fit) const;
    /** Where the page shown is, in the view's own dots. */
    QRect pageRect() const;

signals:
    /** The page or the zoom shown changed. */
    void changed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    /** The paper's size on the screen at `zoom`. */
    QSizeF paper(double zoom) const;
    void placeBars();

    rt::ReportDocument m_document;
    int m_page = 0;
    double m_zoom = 1.0;
    Fit m_fit = Fit::Width;
};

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
    /** Where the page shown is, in its view's dots, and how wide that view is. */
    QRect pageOnScreen() const;
    int pageViewWidth() const;

    /** The zooms the user can choose, in per cent. */
    static constexpr int kLeastZoom = 10;
    static constexpr int kMostZoom = 800;

    /** Every way out (the buttons, Esc, the window's close box) keeps the
     *  previewer's place in the settings file. */
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void finish(rt::PreviewAnswer answer);
    void openingZoom();
    void zoomBy(double factor);
    void restorePlace();
    void keepPlace();
    void showPosition();

    PageView *m_pages = nullptr;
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
