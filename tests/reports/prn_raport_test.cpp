// The report frame as the user meets it: the progress window, cancelling
// with and without the pages made so far, the printer, and the PDF mail.

#include "report_fixture.h"

#include "support/pdfpages.h"

#include "runtime/ini.h"

namespace {

const QString kTitle = QStringLiteral("Konta wykazujące niezerowe saldo");

class FrameTest : public ReportTest {
protected:
    // Returns at once with the thread's number while the report may still be running, so a test
    // has to wait for that thread before it relies on the finished result. Rows and description
    // lines are set on the report's own thread, just before the run.
    int startKzs(int n)
    {
        return startReport([n] {
            RAPORT_KZS = kzsRows(n);
            DANE_OPIS_PRN = {QStringLiteral("Bilans otwarcia"), QStringLiteral("Konta z zaznaczoną kontrolą zerowego salda w planie kont")};
            admin::Prn_Raport_KZS(kTitle);
            // emptied also when the user cancelled
            EXPECT_TRUE(DANE_OPIS_PRN.isEmpty());
        });
    }
    rt::WindowPtr progress() { return d.waitWindow(QStringLiteral("Prn_Raport_KZS")); }
    // Adds up the rows page by page, with pages numbered from one. The fixture gives each row an
    // account starting with 201-1-, so a row counts once even where it also carries a credit
    // account.
    static int rowsOf(const rt::ReportDocument &doc)
    {
        int n = 0;
        for (int p = 1; p <= int(doc.pages.size()); ++p)
            n += kzsRowsOn(doc, p);
        return n;
    }
};

} // namespace

TEST_F(FrameTest, ProgressWindowCountsTheRowsTickByTick)
{
    // Must come before the report starts: from here on the report moves only when the test ticks
    // its window, so the figures between two ticks can be read without a race. The fixture
    // switches stepping off again.
    rt::WindowManager::setTimersStepped(true);
    const int t = startKzs(110);
    auto w = progress();
    EXPECT_EQ(w->title(), QStringLiteral("Generating Report"));
    EXPECT_EQ(d.text(w, "?PROGRESS:CANCEL"), QStringLiteral("Cancel"));
    EXPECT_EQ(d.text(w, "?PROGRESS:PCTTEXT"), QStringLiteral("% Completed"));
    // The ticks add up: 25 rows go out per tick, so one tick gives 25 of 110, two more give 75 and
    // the fourth gives 100. The percentages are cut, not rounded: 25 / 110 is 22.7 and shows as
    // 22, 100 / 110 is 90.9 and shows as 90.
    struct Step { int ticks; const char *pct; int bar; } steps[] = {{1, " 22% Completed", 22}, {2, " 68% Completed", 68}, {1, " 90% Completed", 90}};
    for (const auto &s : steps) {
        d.tick(w, s.ticks);
        EXPECT_EQ(d.text(w, "?PROGRESS:PCTTEXT"), QLatin1String(s.pct));
        EXPECT_EQ(w->state(w->ctl("?PROGRESS:THERMOMETER")).progress, s.bar);
    }
    d.tick(w);
    d.waitClosed(w);
    EXPECT_EQ(rowsOf(d.waitReport().document), 110);
    EXPECT_TRUE(d.waitThreadEnded(t));
}

TEST_F(FrameTest, CancellingHalfWay)
{
    // after 50 of 110 rows the user presses Esc and answers the questions
    struct Case {
        const char *what;
        bool printer;
        QStringList answers;
        int previewed;      // rows previewed, -1: nothing previewed
        int printed;        // rows printed, -1: nothing printed
    } cases[] = {
        {"not cancelled after all", false, {"&No"}, 110, -1},
        {"the pages so far", false, {"&Yes", "&Yes"}, 50, -1},
        {"nothing at all", false, {"&Yes", "&No"}, -1, -1},
        {"ignored, so on to the end", false, {"&Yes", "&Ignore"}, 110, -1},
        {"printer: nothing printed", true, {"&Yes"}, -1, -1},
        {"printer: not cancelled after all", true, {"&No"}, -1, 110},
    };
    rt::WindowManager::setTimersStepped(true);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DANE_DRUKARKA_EKRAN = c.printer ? 0 : 1;
        // The cases share one fixture and its list of reports, so the records from this index on
        // are the ones this case made.
        const size_t before = d.reports().size();
        const int t = startKzs(110);
        auto w = progress();
        EXPECT_EQ(w->title(), c.printer ? QStringLiteral("Printing Report") : QStringLiteral("Generating Report"));
        d.tick(w, 2);
        d.key(w, rt::Key::Esc);
        // The first box is the same for screen and printer. The second follows a Yes on the way to
        // a preview only; a print job is dropped after the first Yes, which is why its answer list
        // holds one entry.
        for (int i = 0; i < c.answers.size(); ++i) {
            const ui::MessageRecord box = d.waitMessage();
            if (i == 0) {
                EXPECT_EQ(box.request.text, QStringLiteral("Are you sure you want to CANCEL this Report?"));
                EXPECT_EQ(box.request.buttons, QStringList({"&Yes", "&No"}));
            } else {
                EXPECT_EQ(box.request.lines(), QStringList({"Report Cancellation Requested!", "", "Preview Report generated so far?"}));
                EXPECT_EQ(box.request.buttons, QStringList({"&Yes", "&No", "&Ignore"}));
            }
            EXPECT_EQ(box.request.caption, QStringLiteral("Question"));
            EXPECT_EQ(box.request.icon, rt::Icon::Exclamation);
            // Buttons count from one here, as the first box has only two, so the default is &No in
            // both boxes.
            EXPECT_EQ(box.request.defaultButton, 2);
            d.answer(box, c.answers[i]);
        }
        // A report that goes on has 60 rows left and needs three ticks; the rest are to spare, and
        // a cancelled one gets them too.
        d.tick(w, 10);
        ASSERT_TRUE(d.waitThreadEnded(t));
        EXPECT_TRUE(d.noMessagePending());
        const auto reports = d.reports();
        std::vector<ui::ReportRecord> made(reports.begin() + long(before), reports.end());
        ASSERT_EQ(made.size(), size_t(c.previewed >= 0 || c.printed >= 0 ? 1 : 0));
        if (made.empty())
            continue;
        const auto &r = made.front();
        EXPECT_EQ(r.kind, c.previewed >= 0 ? ui::ReportRecord::Preview : ui::ReportRecord::Print);
        // One of the two counts is -1, so the larger is the expected one: max(50, -1) gives 50.
        EXPECT_EQ(rowsOf(r.document), std::max(c.previewed, c.printed));
        // the pages so far end as a whole report does
        const QStringList last = r.document.lines(int(r.document.pages.size()));
        // indexOf gives -1 when the closing text is missing, and the assertion below keeps end - 1
        // from reaching before the list.
        const int end = int(last.indexOf(QStringLiteral("Koniec wydruku")));
        ASSERT_GT(end, 0);
        EXPECT_EQ(last[end - 1], QStringLiteral("---"));
    }
}

TEST_F(FrameTest, MailFlagSendsARealPdfInsteadOfThePreview)
{
    // The fixture leaves the output on screen, so the flag alone turns the preview into a PDF. Its
    // value comes back as the mode of the sent mail, and it is reset to 0 after one use.
    GGG::EMAILPDFSAVEAS = 1;
    const int t = startKzs(110);
    const ui::ReportRecord r = d.waitReport();
    // the user is told where the file lies
    const auto box = d.expectMessage("Wydruk zapisano w pliku PDF:|");
    EXPECT_EQ(box.request.caption, "KV-Zordi: Informacja");
    EXPECT_TRUE(box.request.text.endsWith(QDir::toNativeSeparators(r.file))) << box.request.text.toStdString();
    ASSERT_TRUE(d.waitThreadEnded(t));
    EXPECT_EQ(r.kind, ui::ReportRecord::Pdf);
    EXPECT_EQ(d.reports().size(), 1u) << "no preview was shown";
    EXPECT_EQ(QFileInfo(r.file).absolutePath(), QFileInfo(GLO::CUTEMP.get()).absoluteFilePath());
    EXPECT_EQ(pdfPages(r.file), 3);
    EXPECT_EQ(GGG::EMAILPDFSAVEAS.get(), 0);
    const auto sent = printlib1::sentPdfs();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().file, r.file);
    EXPECT_EQ(sent.back().pages, 3);
    EXPECT_EQ(sent.back().mode, 1);
}

TEST_F(FrameTest, WhatTheUserChoosesInThePreview)
{
    // kinds lists the records in the order they are made: the preview comes first, and printing or
    // mailing from it adds a second one. mode is the expected mail mode, 0 where no mail goes out.
    struct Case { rt::PreviewAnswer answer; std::vector<ui::ReportRecord::Kind> kinds; int mode; } cases[] = {
        {rt::PreviewAnswer::Closed, {ui::ReportRecord::Preview}, 0},
        {rt::PreviewAnswer::Print, {ui::ReportRecord::Preview, ui::ReportRecord::Print}, 0},
        {rt::PreviewAnswer::MailPdf, {ui::ReportRecord::Preview, ui::ReportRecord::Pdf}, 1},
    };
    for (const auto &c : cases) {
        const size_t before = d.reports().size();
        const size_t sent = printlib1::sentPdfs().size();
        view.scriptPreview(c.answer);
        const int t = startKzs(60);
        if (c.mode)
            d.expectMessage("Wydruk zapisano w pliku PDF:|");
        ASSERT_TRUE(d.waitThreadEnded(t));
        const auto reports = d.reports();
        ASSERT_EQ(reports.size() - before, c.kinds.size());
        for (size_t i = 0; i < c.kinds.size(); ++i) {
            EXPECT_EQ(reports[before + i].kind, c.kinds[i]);
            EXPECT_EQ(reports[before + i].document.pages.size(), 2u);
        }
        EXPECT_EQ(GGG::EMAILPDFSAVEAS.get(), 0);
        EXPECT_EQ(printlib1::sentPdfs().size() - sent, c.mode ? 1u : 0u);
        if (c.mode) {
            EXPECT_EQ(printlib1::sentPdfs().back().mode, c.mode);
        }
    }
}

TEST_F(FrameTest, PrinterModeLeavesTheMailFlagAlone)
{
    // With the printer chosen the flag is neither acted on nor reset: one print record comes out
    // and the 2 is still there at the end.
    DANE_DRUKARKA_EKRAN = 0;
    GGG::EMAILPDFSAVEAS = 2;
    ASSERT_TRUE(d.waitThreadEnded(startKzs(110)));
    const auto reports = d.reports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].kind, ui::ReportRecord::Print);
    EXPECT_EQ(reports[0].document.pages.size(), 3u);
    EXPECT_EQ(reports[0].document.lines(3).last(), QStringLiteral("%1 | Strona | 3 | / | 3").arg(kTitle));
    EXPECT_EQ(GGG::EMAILPDFSAVEAS.get(), 2);
}

TEST_F(FrameTest, TextsOfTheProgressWindowFromTheProgramFolder)
{
    // The fixture points the program path at this folder. The texts are written before the report
    // starts, and a text not given here stays as it was: the caption is still Question.
    const QString file = QDir(home.path()).filePath(QStringLiteral("CPCSRPTS.INI"));
    const QString section = QStringLiteral("DISPLAY STRINGS 2.0");
    rt::ini::put(file, section, QStringLiteral("ProgWinTitlePrvw"), QStringLiteral("Tworzenie wydruku"));
    rt::ini::put(file, section, QStringLiteral("ProgWinPctText"), QStringLiteral("% gotowe"));
    rt::ini::put(file, section, QStringLiteral("CancelAreYouSureText"), QStringLiteral("Przerwać wydruk?"));
    rt::ini::put(file, section, QStringLiteral("ButtonYesNo"), QStringLiteral("&Tak|&Nie"));
    rt::WindowManager::setTimersStepped(true);
    const int t = startKzs(110);
    auto w = progress();
    EXPECT_EQ(w->title(), QStringLiteral("Tworzenie wydruku"));
    d.tick(w);
    EXPECT_EQ(d.text(w, "?PROGRESS:PCTTEXT"), QStringLiteral(" 22% gotowe"));
    d.key(w, rt::Key::Esc);
    const ui::MessageRecord box = d.waitMessage();
    EXPECT_EQ(box.request.text, QStringLiteral("Przerwać wydruk?"));
    EXPECT_EQ(box.request.caption, QStringLiteral("Question"));
    d.answer(box, QStringLiteral("&Nie"));
    // 25 rows were done at the time of the question, so the other 85 need four more ticks.
    d.tick(w, 10);
    ASSERT_TRUE(d.waitThreadEnded(t));
    EXPECT_EQ(rowsOf(d.waitReport().document), 110);
}
