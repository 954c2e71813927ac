// The reports of the headless view: the pages are kept as the program made
// them, so that a test reads them line by line; a PDF is a real file.

#include "headlessview.h"

#include "ui/paint/reportpainter.h"

namespace ui {

rt::PreviewAnswer HeadlessView::previewReport(const rt::ReportDocument &document, int thread)
{
    rt::PreviewAnswer answer = rt::PreviewAnswer::Closed;
    {
        // The scripted answer is taken and the report recorded under one lock, so two threads
        // previewing at once cannot take the same answer. The block ends before notifyAll(), which
        // locks m_mutex itself.
        std::lock_guard lock(m_mutex);
        if (!m_previewAnswers.empty()) {
            answer = m_previewAnswers.front();
            m_previewAnswers.pop_front();
        }
        m_reports.push_back({ReportRecord::Preview, document, QString(), thread});
    }
    notifyAll();
    return answer;
}

bool HeadlessView::printReport(const rt::ReportDocument &document, int thread)
{
    bool confirm = true;
    {
        std::lock_guard lock(m_mutex);
        if (!m_printAnswers.empty()) {
            confirm = m_printAnswers.front();
            m_printAnswers.pop_front();
        }
        // A refused dialog uses up its scripted answer but leaves no record: with false and true
        // scripted, two calls add one report.
        if (confirm)
            m_reports.push_back({ReportRecord::Print, document, QString(), thread});
    }
    notifyAll();
    return confirm;
}

bool HeadlessView::writePdf(const rt::ReportDocument &document, const QString &path)
{
    // The file is written before the lock is taken, so painting holds up no other thread, and only
    // a written file is recorded. No thread is passed in, hence the 0.
    const bool ok = writeReportPdf(document, path);
    if (ok) {
        std::lock_guard lock(m_mutex);
        m_reports.push_back({ReportRecord::Pdf, document, path, 0});
    }
    notifyAll();
    return ok;
}

std::vector<ReportRecord> HeadlessView::reports() const
{
    std::lock_guard lock(m_mutex);
    return m_reports;
}

void HeadlessView::dropReportPages()
{
    std::lock_guard lock(m_mutex);
    // Only the pages go; the number and order of the records stay, so positions in reports() keep
    // their meaning.
    for (ReportRecord &r : m_reports)
        r.document.pages.clear();
}

void HeadlessView::scriptPreview(rt::PreviewAnswer answer)
{
    std::lock_guard lock(m_mutex);
    m_previewAnswers.push_back(answer);
}

void HeadlessView::scriptPrintDialog(bool confirm)
{
    std::lock_guard lock(m_mutex);
    m_printAnswers.push_back(confirm);
}

} // namespace ui
