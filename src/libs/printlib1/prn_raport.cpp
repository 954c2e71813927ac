/*
 * Drives a report from start to printout: Run resets the state, shows a progress window and
 * afterwards previews, mails or prints the pages. The window's open event leads to opened(), which
 * prints the head of the report, and its timer leads to tick(), which prints the rows.
 * Shape::Query prints all its rows in one tick through runRows, while Shape::Queue prints up to 25
 * a tick. Bands go through printBand, which adds their height to m_used, and fitRule compares that
 * sum with the page limit to break pages. m_response, m_partial and m_opened tell the finishing
 * steps what became of the run.
 */
#include "prn_raport.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>
#include <libs/printlib1/printlib1.h>

#include <db/connection.h>
#include <db/decimal.h>

#include <climits>

#include "runtime/events.h"
#include "runtime/ini.h"
#include "runtime/message.h"
#include "runtime/toolkit.h"
#include "runtime/standins.h"
#include "runtime/threads.h"
#include "runtime/windowmanager.h"

#include <QDir>

namespace admin {

// -- the kit's display strings ----------------------------------------------------------------

ReportStrings ReportStrings::load(const QString &file, const QString &userText)
{
    const QString section = QStringLiteral("DISPLAY STRINGS 2.0");
    // With an empty file name the ini file is not asked at all and the fallback is used. Either
    // way the text is cut to length, 63 characters unless the call says otherwise.
    auto get = [&](const char *key, const QString &fallback, int length = 63) {
        const QString v = file.isEmpty() ? fallback : rt::ini::get(file, section, QLatin1String(key), fallback);
        return v.left(length);
    };
    ReportStrings s;
    s.ProgWinTitlePrvw = get("ProgWinTitlePrvw", QStringLiteral("Generating Report"));
    s.ProgWinTitlePrnt = get("ProgWinTitlePrnt", QStringLiteral("Printing Report"));
    s.ProgWinPctText = get("ProgWinPctText", QStringLiteral("% Completed"));
    s.ProgWinUsrText = get("ProgWinUsrText", userText);
    s.CancelAreYouSureTitle = get("CancelAreYouSureTitle", QStringLiteral("Question"));
    s.CancelAreYouSureText = get("CancelAreYouSureText", QStringLiteral("Are you sure you want to CANCEL this Report?"));
    s.CancelPrvwPartialTitle = get("CancelPrvwPartialTitle", QStringLiteral("Question"));
    s.CancelPrvwPartialText = get("CancelPrvwPartialText",
                                  QStringLiteral("Report Cancellation Requested!||Preview Report generated so far?"), 127);
    s.NothingToPrvwTitle = get("NothingToPrvwTitle", QStringLiteral("NOTE..."));
    s.NothingToPrvwText = get("NothingToPrvwText", QStringLiteral("Nothing to Preview."));
    s.NothingToPrntTitle = get("NothingToPrntTitle", QStringLiteral("NOTE..."));
    s.NothingToPrntText = get("NothingToPrntText", QStringLiteral("Nothing to Print."));
    s.ButtonYesNo = get("ButtonYesNo", QStringLiteral("&Yes|&No"));
    s.ButtonYesNoIgnore = get("ButtonYesNoIgnore", QStringLiteral("&Yes|&No|&Ignore"));
    s.ButtonOk = get("ButtonOk", QStringLiteral("&Ok"));
    return s;
}

// -- the progress window --------------------------------------------------------------------------

namespace {

const char *const kUserString = "?PROGRESS:USERSTRING";
const char *const kThermometer = "?PROGRESS:THERMOMETER";
const char *const kPctText = "?PROGRESS:PCTTEXT";
const char *const kCancel = "?PROGRESS:CANCEL";

rt::WindowDecl progressDecl(const QString &caption)
{
    rt::WindowDecl d = rt::dialogDecl(caption, 162, 64);
    d.controls.push_back(rt::control(kUserString, rt::Ctl::String, {}, QRect(4, 4, 154, 10)));
    d.controls.push_back(rt::control(kThermometer, rt::Ctl::Progress, {}, QRect(16, 18, 130, 12)));
    d.controls.push_back(rt::control(kPctText, rt::Ctl::String, {}, QRect(4, 32, 154, 10)));
    d.controls.push_back(rt::control(kCancel, rt::Ctl::Button, QStringLiteral("Cancel"), QRect(56, 46, 50, 14)));
    d.controls.back().key = rt::Key::Esc;
    auto spinner = rt::control("?SPINNER:CTL", rt::Ctl::Image);
    spinner.hidden = true;
    d.controls.push_back(spinner);
    return d;
}

} // namespace

// The progress window is the report's clock: it owns the timer and the controls, and passes the
// open event, the ticks and the cancel button on to Prn_Raport. It holds a reference to the
// report, while the report's m_window points back to it only during Run.
class ProgressWindow : public rt::WindowManager {
public:
    explicit ProgressWindow(Prn_Raport &report) : m_report(report) {}

    rt::Level Init() override
    {
        const rt::Level level = rt::WindowManager::Init();
        if (level != rt::Level::Benign)
            return level;
        const ReportStrings &s = m_report.m_strings;
        // Which title is used depends on m_preview, so Run has to settle that and load the strings
        // before this window starts.
        Open(progressDecl(m_report.m_preview ? s.ProgWinTitlePrvw : s.ProgWinTitlePrnt), m_report.m_settings.procedure);
        thermometer = ctl(QLatin1String(kThermometer));
        pctText = ctl(QLatin1String(kPctText));
        cancel = ctl(QLatin1String(kCancel));
        window->setProgress(thermometer, 0);
        window->setText(pctText, s.ProgWinPctText);
        window->setText(ctl(QLatin1String(kUserString)), s.ProgWinUsrText);
        window->setFocus(cancel);
        setTimer(1);
        return rt::Level::Benign;
    }

    rt::Level TakeWindowEvent() override
    {
        switch (event()) {
        case rt::Event::OpenWindow:
            m_report.opened();
            // the window is up and the report ready: the work starts without waiting a tick
            if (timer() > 0)
                tickAtOnce();
            break;
        case rt::Event::Timer:
            // A tick that arrives after stop() is ignored. Only a tick that reports the end of the
            // rows sets Completed here.
            if (timer() > 0 && m_report.tick()) {
                m_report.m_response = rt::Response::Completed;
                stop();
            }
            break;
        default:
            break;
        }
        return rt::WindowManager::TakeWindowEvent();
    }

    rt::Level TakeAccepted() override
    {
        if (field() == cancel)
            m_report.cancelAsked();
        return rt::WindowManager::TakeAccepted();
    }

    /** No further ticks; the window closes. */
    void stop()
    {
        setTimer(0);
        Close();
    }

    int thermometer = 0;
    int pctText = 0;
    int cancel = 0;
    // The percent text last sent to the window, so that showProgress can leave out a setText that
    // would change nothing.
    QString lastPct;

private:
    Prn_Raport &m_report;
};

// -- the frame ------------------------------------------------------------------------------------------

Prn_Raport::Prn_Raport(Settings settings) : m_settings(std::move(settings)) {}
Prn_Raport::~Prn_Raport() = default;

void Prn_Raport::Run(const QString &title)
{
    rt::ErrorManager().SETPROCEDURENAME(m_settings.procedure);
    const QString program = GGG::PROGRAMPATH.get();
    m_strings = ReportStrings::load(program.isEmpty() ? QString() : QDir(program).filePath(QStringLiteral("CPCSRPTS.INI")),
                                    QString());
    m_title = title;
    m_copies = 1;
    m_preview = DANE_DRUKARKA_EKRAN.get() != 0;
    // Cancelled is the starting value, so a window closed in a way that sets no response counts as
    // a cancelled run.
    m_response = rt::Response::Cancelled;
    m_opened = false;
    m_partial = false;
    m_done = 0;
    m_nextPercentAt = 0;
    m_percent = 0;
    // -1 differs from every percent, so the first showProgress draws even 0, and the invalid timer
    // lets progressUpdate through without the 40 ms wait.
    m_shown = -1;
    m_shownAt.invalidate();
    m_nextRow = 1;
    if (m_settings.shape == Shape::Query)
        m_total = countRows();

    // keys typed ahead are not taken as an answer to the progress window
    rt::takeEvents([](const rt::EventMsg &m) { return m.event == rt::Event::Key; });

    ProgressWindow window(*this);
    m_window = &window;
    window.Run();
    const quint64 serial = window.window ? window.window->serial() : 0;
    // Collects what was still queued for the closed window. An Esc among it was pressed too late
    // to be handled as a cancel, and the finishing steps take it into account. A serial of 0
    // matches no event.
    const auto left = rt::takeEvents([serial](const rt::EventMsg &m) { return serial && m.window == serial; });
    const bool escPending = std::any_of(left.begin(), left.end(), [](const rt::EventMsg &m) {
        return m.event == rt::Event::Key && m.keyCode == rt::Key::Esc;
    });
    // The window is a local of this method; clearing the pointer makes showProgress return early
    // from here on.
    m_window = nullptr;

    // The closing bands are printed after a cancel too, as long as the report was opened; whether
    // the pages are used is decided in the finishing step.
    if (m_opened)
        endBands();
    if (m_preview)
        finishPreview(escPending);
    else
        finishPrinter(escPending);

    // clean-up: the pages go with the run; the current folder was never changed
    m_engine.reset();
    rt::ErrorManager().SETPROCEDURENAME(QString(), true);
}

void Prn_Raport::opened()
{
    // A queue report knows its row count now and needs no company check. A query report counted
    // its rows in Run and first makes sure that the company exists.
    if (m_settings.shape == Shape::Queue) {
        m_total = rowCount();
        m_done = 0;
        m_nextPercentAt = 0;
        OpenReport();
        return;
    }
    if (!readCompany()) {
        // m_opened is still false here, so Run skips endBands, and the finishing step says that
        // there is nothing to preview or print unless a late Esc silences the printer's note.
        m_response = rt::Response::Cancelled;
        m_window->stop();
        return;
    }
    // The company record counts as one step of progress, so m_done runs one ahead of the rows in a
    // query report.
    progressUpdate();
    OpenReport();
}

bool Prn_Raport::readCompany()
{
    if (!db::Connection::current()) {
        rt::Message(QStringLiteral("Error: (") + db::Connection::lastOpenError() + QStringLiteral(") attempting to open the ")
                        + QStringLiteral("current VIEW. Filter and Range Limits ignored."),
                    QStringLiteral("View Open Error"), rt::Icon::Information, rt::Buttons::Ok);
        return false;
    }
    const QString found = FUNCVAY(QStringLiteral("select id_firmy from FIRMA where id_firmy = ?"),
                                  {qlonglong(DANE_ID_FIRMY.get())});
    if (ERRORCODE() == kErrServer) {
        rt::Message(QStringLiteral("Error: (") + FILEERROR() + QStringLiteral(") attempting to access a ")
                        + QStringLiteral("record from the ") + QStringLiteral("FIRMA") + QStringLiteral(" file.  Returning to ")
                        + QStringLiteral("previous window."),
                    QStringLiteral("Record Retrieval Error"), rt::Icon::Information, rt::Buttons::Ok);
        return false;
    }
    // A company that is not found ends the report without an error message of its own; only
    // kErrServer is announced above.
    return !found.isEmpty();
}

void Prn_Raport::OpenReport()
{
    m_copies = 1;
    rt::ReportEngine::Layout layout;
    layout.job = m_settings.procedure;
    layout.orientation = m_settings.orientation;
    layout.detail = m_settings.detail;
    layout.pageHeader = pageHeader();
    layout.pageHeaderAt = m_settings.pageHeaderAt;
    layout.pageFooter = pageFooter();
    layout.pageFooterAt = m_settings.pageFooterAt;
    m_engine = std::make_unique<rt::ReportEngine>(std::move(layout));
    m_opened = true;
    m_whiten = DANE_WYLACZ_SZAROSC.get() == 1;

    // The description lines are taken over and the global queue emptied, so the next report does
    // not print them again.
    m_opis.clear();
    for (const QString &line : DANE_OPIS_PRN)
        m_opis << line.left(149);
    DANE_OPIS_PRN.clear();

    m_rokText = (QStringLiteral("Rok obrotowy: ") + DANE_LATA_OBROT_NAZWA.get()).left(80);
    // The two shapes take their print date from different globals: the queue from
    // DANE_DATA_BIEZACA, the query from DANE_DATA_WYDRUKU.
    const long day = m_settings.shape == Shape::Queue ? DANE_DATA_BIEZACA.get() : DANE_DATA_WYDRUKU.get();
    m_dataText = (QStringLiteral("Data wydruku: ") + coredata::dayText(day)).left(30);
    m_limit = m_settings.detail.height();
    m_used = 0;
    // A query report raises m_lp after printing a row and a queue report before building it, so
    // these starting values make the first row number 1 in both.
    m_lp = m_settings.shape == Shape::Query ? 1 : 0;

    printBand(NAGLOWEK());
    for (const QString &line : m_opis)
        printBand(OPIS(line));
    printBand(columnHeader());
}

rt::Band Prn_Raport::columnHeader()
{
    rt::Band band = NAGLOWEKSTRONY();
    // The switch is applied here because OpenReport, pageBreak and startSection all fetch the
    // column header through this method, so every page follows it.
    if (m_whiten)
        band.refill(rt::kReportWhite);
    return band;
}

void Prn_Raport::progressUpdate()
{
    ++m_done;
    // between two whole percents nothing changes: a long report divides once a percent, not once a row
    if (m_done < m_nextPercentAt)
        return;
    // Capped at 100, since m_done can pass m_total, for instance through the company step of a
    // query report. A total of 0 stays at 0 percent.
    if (m_percent < 100)
        m_percent = m_total > 0 ? int(std::min<long>(100, m_done * 100 / m_total)) : 0;
    // The division is rounded up to find the first step that reaches the next percent. With 250
    // rows at 1 percent it gives (2 * 250 + 99) / 100 = 5, and 5 * 100 / 250 is indeed 2. LONG_MAX
    // means that no further step needs a look.
    m_nextPercentAt = m_total > 0 && m_percent < 100 ? ((m_percent + 1) * m_total + 99) / 100 : LONG_MAX;
    // Each change of the window is a hand-over to the screen's thread. A
    // report of a blink would make a hundred of them that nobody can see: a
    // new percent shows at most every few hundredths of a second, and the
    // last one of a tick when the tick ends.
    constexpr qint64 kShowEveryMs = 40;
    // 100 percent is exempt from the wait, so the end shows at once. A percent held back here is
    // drawn by the showProgress that ends the tick.
    if (m_percent < 100 && m_shownAt.isValid() && !m_shownAt.hasExpired(kShowEveryMs))
        return;
    showProgress();
}

void Prn_Raport::showProgress()
{
    // the window changes a hundred times at most, however long the report
    if (m_percent == m_shown || !m_window || !m_window->window)
        return;
    auto &w = *m_window->window;
    const QString pct = QStringLiteral("%1").arg(m_percent, 3) + m_strings.ProgWinPctText;
    if (pct != m_window->lastPct) {
        w.setText(m_window->pctText, pct);
        m_window->lastPct = pct;
    }
    w.setProgress(m_window->thermometer, m_percent);
    m_shown = m_percent;
    m_shownAt.start();
}

bool Prn_Raport::tick()
{
    if (!m_opened)
        return false;
    if (m_settings.shape == Shape::Query) {
        // The whole query runs inside this one call; each row arrives as a finished band and is
        // counted before it is printed.
        const QString error = runRows(RowPrinter([this](const rt::Band &pozycje) {
            progressUpdate();
            outputRow(pozycje);
        }));
        showProgress();
        if (!error.isEmpty())
            MSG_OST(error);
        // True after an error as well: once the message is answered, the run ends as Completed and
        // the pages made so far go on to the finishing step.
        return true;
    }
    // A batch of 25 lets the window handle its other events, the cancel button among them, between
    // ticks. 60 rows take three ticks of 25, 25 and 10, and the third returns true. With no rows
    // the first tick already ends the run.
    for (int n = 0; n < 25 && m_nextRow <= m_total; ++n) {
        progressUpdate();
        const int row = m_nextRow++;
        // Comes before m_lp is raised, so that a section started in this step, which sets m_lp to
        // 0, begins with row number 1.
        beforeRow(row);
        ++m_lp;
        if (m_settings.fit == FitCheck::BeforeRow)
            fitRule();
        printBand(POZYCJE(row));
        if (m_settings.fit == FitCheck::AfterRow)
            fitRule();
    }
    showProgress();
    return m_nextRow > m_total;
}

void Prn_Raport::outputRow(const rt::Band &pozycje)
{
    // BeforeRow breaks the page before this row would enter the reserve; AfterRow prints the row
    // first and breaks for the one that follows.
    if (m_settings.fit == FitCheck::BeforeRow)
        fitRule();
    printBand(pozycje);
    ++m_lp;
    if (m_settings.fit == FitCheck::AfterRow)
        fitRule();
}

void Prn_Raport::fitRule()
{
    // The reserve is the room kept free at the foot of the page. With a limit of 10000 and a
    // reserve of 500, 9500 used still fits, while 9501 breaks the page.
    if (m_used + m_settings.reserve > m_limit)
        pageBreak();
}

void Prn_Raport::pageBreak()
{
    if (m_settings.shape == Shape::Query)
        printUncounted(LINIA());
    rt::Band end = PODSUMOWANIE_STRONY();
    // Marks a copy of the summary band as the last one of its page, so it has to be printed before
    // the column header of the new page.
    end.endsPage = true;
    printUncounted(end);
    // Cleared before the column header is printed, so the new page starts with that header's
    // height already counted.
    m_used = 0;
    printBand(columnHeader());
}

void Prn_Raport::startSection(const rt::Band &head)
{
    m_lp = 0;
    // Unlike in pageBreak, the count is cleared before the closing band, so that band, the section
    // head and the column header all go into the sum that the next fitRule sees.
    m_used = 0;
    rt::Band end = PODSUMOWANIE_STRONY();
    end.endsPage = true;
    printBand(end);
    printBand(head);
    printBand(columnHeader());
}

void Prn_Raport::endBands()
{
    printBand(LINIA());
    if (m_settings.shape == Shape::Query)
        printBand(LINIA());
    printBand(KONIEC_WYDRUKU());
}

void Prn_Raport::printBand(const rt::Band &band)
{
    // Bands that take part in the fit check must come through here; printUncounted leaves m_used
    // as it is.
    m_used += band.height;
    m_engine->print(band);
}

void Prn_Raport::printUncounted(const rt::Band &band) { m_engine->print(band); }

void Prn_Raport::cancelAsked()
{
    const ReportStrings &s = m_strings;
    if (rt::Message(s.CancelAreYouSureText, s.CancelAreYouSureTitle, rt::Icon::Exclamation, s.ButtonYesNo, 2) != 1)
        return;
    // Offering the pages made so far makes sense only for a preview that has at least one page;
    // otherwise the confirmed cancel ends the run at once.
    if (!m_preview || !m_engine || m_engine->pageCount() == 0) {
        m_response = rt::Response::Cancelled;
        m_window->stop();
        return;
    }
    switch (rt::Message(s.CancelPrvwPartialText, s.CancelPrvwPartialTitle, rt::Icon::Exclamation, s.ButtonYesNoIgnore, 2)) {
    case 1:
        m_response = rt::Response::Completed;
        // m_partial lets finishPreview show the unfinished report even when an Esc is still
        // pending.
        m_partial = true;
        m_window->stop();
        break;
    case 2:
        m_response = rt::Response::Cancelled;
        m_window->stop();
        break;
    default:
        break;   // Ignore: generating goes on
    }
}

void Prn_Raport::note(const QString &text, const QString &caption)
{
    rt::Message(text, caption, rt::Icon::Information, m_strings.ButtonOk);
}

rt::ReportDocument Prn_Raport::finishedPages()
{
    // The order matters: the last page must be ended before the document is moved out, and the
    // page total is filled in only when all pages are there.
    m_engine->endPage();
    // the engine is done with its pages: they move, so a long report is not copied
    rt::ReportDocument doc = std::move(m_engine->document());
    m_engine->discard();
    doc.title = title150();
    doc.fillPageCount();
    doc.copies = m_copies;
    return doc;
}

void Prn_Raport::finishPreview(bool escPending)
{
    // Goes on for a completed run without a late Esc, or for a partial one the user asked to see.
    // A cancelled report that was opened ends silently; one that never opened gets the note.
    if (!((m_response == rt::Response::Completed && !escPending) || m_partial)) {
        if (!m_opened)
            note(m_strings.NothingToPrvwText, m_strings.NothingToPrvwTitle);
        return;
    }
    if (!m_engine || m_engine->pageCount() == 0) {
        note(m_strings.NothingToPrvwText, m_strings.NothingToPrvwTitle);
        return;
    }
    m_finished = finishedPages();
    bool print = false;
    // A flag already set by someone else skips the previewer and goes straight to the PDF.
    // Otherwise the previewer's answer decides, and MailPdf sets the flag to 1 so that the same
    // branch below serves both ways.
    if (GGG::EMAILPDFSAVEAS.get() == 0) {
        const rt::PreviewAnswer answer = rt::view() ? rt::view()->previewReport(m_finished, rt::thread()) : rt::PreviewAnswer::Closed;
        print = answer == rt::PreviewAnswer::Print;
        if (answer == rt::PreviewAnswer::MailPdf)
            GGG::EMAILPDFSAVEAS = 1;
    }
    const int mail = GGG::EMAILPDFSAVEAS.get();
    if (mail == 1 || mail == 2) {
        printlib1::MAKEPDFANDSEND(m_finished, mail);
        // Reset after use, or the next report would go to a PDF without being previewed.
        GGG::EMAILPDFSAVEAS = 0;
    }
    if (print && rt::view())
        rt::view()->printReport(m_finished, rt::thread());
}

void Prn_Raport::finishPrinter(bool escPending)
{
    // A late Esc outranks everything else here, even a completed report, and no note is shown.
    if (escPending)
        return;
    if (!m_opened) {
        note(m_strings.NothingToPrntText, m_strings.NothingToPrntTitle);
        return;
    }
    if (m_response == rt::Response::Cancelled)
        return;
    if (m_engine->pageCount() == 0) {
        note(m_strings.NothingToPrntText, m_strings.NothingToPrntTitle);
        return;
    }
    m_finished = finishedPages();
    if (rt::view())
        rt::view()->printReport(m_finished, rt::thread());
}

// -- the callers' protocol -----------------------------------------------------------------------

// -- the common parts of the layouts ---------------------------------------------------------------

rt::Band Prn_Raport::standardPageHeader(int textWidth, int ruleLength)
{
    rt::Band b(344);
    b.text(156, 52, textWidth, DANE_NAGLOWEK_STRONY.get().left(150), rt::Align::Left, rt::ReportFont::arial(6));
    b.rule(10, 208, ruleLength);
    return b;
}

rt::Band Prn_Raport::standardPageFooter(int titleX, int titleWidth, int stronaX, int numberX, int slashX, int totalX) const
{
    rt::Band b(188);
    b.text(titleX, 10, titleWidth, title150(), rt::Align::Left, rt::ReportFont::arial(6, false, true));
    // Each width is the gap to the next part, so the x positions must rise from stronaX to totalX:
    // with 7000 and 7300 for the first two, "Strona" gets 300.
    b.text(stronaX, 10, numberX - stronaX, QStringLiteral("Strona"));
    b.pageNumber(numberX, 10, slashX - numberX);
    b.text(slashX, 10, totalX - slashX, QStringLiteral("/"));
    // The total is not known while pages are still being made, so a marker text is printed in its
    // place.
    b.text(totalX, 10, 375, QStringLiteral("?PP?"));
    return b;
}

rt::Band Prn_Raport::koniecWydruku(int x, int y)
{
    rt::Band b(156);
    b.text(x, y, 0, QStringLiteral("Koniec wydruku"));
    return b;
}

rt::Band Prn_Raport::companyBand(int rokX, QPoint data, QPoint title, int titleWidth) const
{
    // The company's name, addresses and tax number always start at x 292; only the year, the date
    // and the title are placed by the caller, to suit the width of the layout.
    rt::Band b(1292);
    b.text(292, 83, 3604, DANE_NAZWA_FIRMY.get().left(100));
    b.text(rokX, 83, 2906, rokText(), rt::Align::Right);
    b.text(292, 281, 4583, DANE_ADRES1_FIRMY.get().left(51));
    b.text(data.x(), data.y(), 3531, dataText(), rt::Align::Right);
    b.text(292, 479, 4583, DANE_ADRES2_FIRMY.get().left(51));
    b.text(292, 688, 4583, DANE_NIP_FIRMY.get().left(20));
    b.text(title.x(), title.y(), titleWidth, title100(), rt::Align::Center, rt::ReportFont::arial(10, true));
    return b;
}

// -- the balance picture ---------------------------------------------------------------------------

rt::ReportFont arial(int size, bool bold, bool italic)
{
    rt::ReportFont f;
    f.size = short(size);
    f.bold = bold;
    f.italic = italic;
    return f;
}

} // namespace admin
