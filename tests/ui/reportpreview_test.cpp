// The report previewer of the Qt view (offscreen): a report's pages at
// 120 %, the pages leafed through, and a PDF of them that opens.

#include "ui/qt/qtview.h"
#include "ui/qt/reportpreview.h"
#include "ui/paint/reportpainter.h"

#include "support/pdfpages.h"

#include <admin/admin.h>
#include <libs/coredata/coredata.h>
#include <libs/printlib1/printlib1.h>

#include "runtime/ini.h"
#include "runtime/threads.h"

#include <QAction>
#include <QAbstractButton>
#include <QMessageBox>
#include <QApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <set>

#include <gtest/gtest.h>

namespace {

// Drives the report previewer, its mail action and its page widget as a user would. A report runs
// on a thread started with rt::start, while the test's own thread polls the top-level windows
// until the preview or a message box appears, works it and waits for it to go. The report's rows
// and the settings are program-wide values, so a test sets the ones it relies on before its report
// opens. The tests of the PDF, the fitted text and the page widget start no report and build their
// input directly.
std::vector<admin::RaportKzsRow> rows(int n)
{
    std::vector<admin::RaportKzsRow> out;
    // Counting starts at 1, so rows(3) gives 201-1 to 201-3 with 10.00, 20.00 and 30.00, and
    // rows(0) gives an empty list.
    for (int i = 1; i <= n; ++i)
        out.push_back({QStringLiteral("201-%1").arg(i), QStringLiteral("%1.00").arg(i * 10), QString(), QString()});
    return out;
}

// The report opens its window itself and hands the test no pointer, so the window is looked up by
// type among the top-level ones. Hidden ones do not count, which lets the same call tell that a
// preview has opened and, by null, that it has closed.
ui::ReportPreview *shownPreview()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<ui::ReportPreview *>(w); p && p->isVisible())
            return p;
    return nullptr;
}

// The call returns while the report is still running, so n is captured by value. The thread's
// number is not passed on; callers wait for the window or for the count of live threads instead.
void previewKzs(int n)
{
    rt::start([n](const QString &, const QString &, const QString &) {
        RAPORT_KZS = rows(n);
        DANE_OPIS_PRN.clear();
        admin::Prn_Raport_KZS(QStringLiteral("Konta wykazujące niezerowe saldo"));
    }, 25000);
}

QMessageBox *shownBox()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
            return b;
    return nullptr;
}

QAction *action(QWidget *w, const QString &text)
{
    for (QAction *a : w->findChildren<QAction *>())
        if (a->text() == text)
            return a;
    return nullptr;
}

/** The previewer over the program's temporary folder, where a mailed PDF goes. */
class ReportPreviewMail : public ::testing::Test {
protected:
    void SetUp() override
    {
        GLO::CUTEMP = temp.path();
        view.install();
        DANE_DRUKARKA_EKRAN = 1;
        GGG::EMAILPDFSAVEAS = 0;
        // Sent PDFs are counted program-wide and earlier tests may have added some, so a test
        // compares with this starting count, not with zero.
        sent = printlib1::sentPdfs().size();
    }
    // The temporary folder is deleted along with the fixture, so the program must not keep its
    // path.
    void TearDown() override { GLO::CUTEMP = QString(); }

    QTemporaryDir temp;
    ui::QtView view;
    size_t sent = 0;
};

} // namespace

TEST(ReportPreviewTest, TheZoomTheUserChoseIsKeptForTheNextReport)
{
    QTemporaryDir home;
    rt::IniManager().Init(home.filePath(QStringLiteral("daruvoziro.ini")));
    ui::QtView view;
    view.install();
    DANE_DRUKARKA_EKRAN = 1;
    GGG::EMAILPDFSAVEAS = 0;
    previewKzs(3);
    ASSERT_TRUE(QTest::qWaitFor([] { return shownPreview() != nullptr; }, 15000));
    ui::ReportPreview *p = shownPreview();
    ASSERT_TRUE(QTest::qWaitFor([p] { return p->pageOnScreen().width() > 0; }, 5000));
    QTest::qWait(50);
    const int opened = p->zoomPercent();
    action(p, QStringLiteral("Powiększ"))->trigger();
    action(p, QStringLiteral("Powiększ"))->trigger();
    const int chosen = p->zoomPercent();
    EXPECT_GT(chosen, opened);
    p->reject();
    // The first window has to be gone before the second report starts, or shownPreview() could
    // return the old one.
    ASSERT_TRUE(QTest::qWaitFor([] { return shownPreview() == nullptr; }, 15000));

    previewKzs(3);
    ASSERT_TRUE(QTest::qWaitFor([] { return shownPreview() != nullptr; }, 15000));
    p = shownPreview();
    ASSERT_TRUE(QTest::qWaitFor([p] { return p->pageOnScreen().width() > 0; }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(p->zoomPercent(), chosen);
    p->reject();
    ASSERT_TRUE(QTest::qWaitFor([] { return shownPreview() == nullptr; }, 15000));
    // Takes the manager off the ini before home deletes its folder at the end of the test.
    rt::IniManager().Init(QString());
}

TEST(ReportPreviewTest, TheReportOpensInThePreviewerWithItsPages)
{
    QTemporaryDir home;
    const QString settings = home.filePath(QStringLiteral("daruvoziro.ini"));
    rt::IniManager().Init(settings);
    ui::QtView view;
    view.install();
    DANE_DRUKARKA_EKRAN = 1;
    GGG::EMAILPDFSAVEAS = 0;
    GGG::PROGRAMPATH = QString();
    // 110 rows under two lines of description come to three pages, the count the page checks below
    // rest on.
    const int t = rt::start([](const QString &, const QString &, const QString &) {
        RAPORT_KZS = rows(110);
        DANE_OPIS_PRN = {QStringLiteral("Bilans otwarcia"), QStringLiteral("Konta z zaznaczoną kontrolą zerowego salda w planie kont")};
        admin::Prn_Raport_KZS(QStringLiteral("Konta wykazujące niezerowe saldo"));
    }, 25000);
    ASSERT_TRUE(QTest::qWaitFor([] { return shownPreview() != nullptr; }, 15000));
    ui::ReportPreview *p = shownPreview();
    EXPECT_EQ(p->windowTitle(), QStringLiteral("Podgląd wydruku - Konta wykazujące niezerowe saldo"));
    EXPECT_EQ(p->pageCount(), 3);
    EXPECT_EQ(p->currentPage(), 1);
    // the whole width of the page in sight
    ASSERT_TRUE(QTest::qWaitFor([p] { return p->pageOnScreen().width() > 0; }, 5000));
    EXPECT_LE(p->pageOnScreen().width(), p->pageViewWidth() + 1);
    EXPECT_GT(p->pageOnScreen().width(), p->pageViewWidth() / 2);
    p->goToPage(3);
    EXPECT_EQ(p->currentPage(), 3);
    p->goToPage(4);
    EXPECT_EQ(p->currentPage(), 3);
    // closing the previewer ends the report; nothing is printed, its place is kept
    p->resize(640, 480);
    p->reject();
    // The width is read from the ini only after the thread has ended, so that closing has had the
    // time to write it.
    ASSERT_TRUE(QTest::qWaitFor([t] { return !rt::isAlive(t); }, 15000));
    EXPECT_EQ(rt::ini::get(settings, QStringLiteral("PrintPreviewClass"), QStringLiteral("Width")), QStringLiteral("640"));
    rt::IniManager().Init(QString());
}

TEST_F(ReportPreviewMail, MailedFromThePreviewAsAPdfThatOpens)
{
    const int t = rt::start([](const QString &, const QString &, const QString &) {
        RAPORT_KZS = rows(60);
        DANE_OPIS_PRN.clear();
        admin::Prn_Raport_KZS(QStringLiteral("Konta wykazujące niezerowe saldo"));
    }, 25000);
    ASSERT_TRUE(QTest::qWaitFor([] { return shownPreview() != nullptr; }, 15000));
    QAction *mail = nullptr;
    for (QAction *a : shownPreview()->findChildren<QAction *>())
        if (a->text() == QStringLiteral("Wyślij jako PDF"))
            mail = a;
    ASSERT_NE(mail, nullptr);
    mail->trigger();
    // the box that says where the file lies, answered as the user would
    QMessageBox *box = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&box] { return (box = shownBox()) != nullptr; }, 15000));
    EXPECT_TRUE(box->text().contains(QStringLiteral("Wydruk zapisano w pliku PDF:"))) << box->text().toStdString();
    ASSERT_FALSE(box->buttons().isEmpty());
    box->buttons().front()->click();
    // The test does not close the preview itself: the thread's end shows that mailing ends the
    // report too.
    ASSERT_TRUE(QTest::qWaitFor([t] { return !rt::isAlive(t); }, 15000));
    const auto pdfs = printlib1::sentPdfs();
    ASSERT_EQ(pdfs.size(), sent + 1);
    EXPECT_EQ(QFileInfo(pdfs.back().file).absolutePath(), QFileInfo(temp.path()).absoluteFilePath());
    EXPECT_EQ(pdfPages(pdfs.back().file), 2);
    EXPECT_EQ(GGG::EMAILPDFSAVEAS.get(), 0);
}

TEST(ReportPreviewTest, APdfOfThePagesOpens)
{
    QTemporaryDir dir;
    ui::QtView view;
    rt::ReportDocument doc;
    doc.job = QStringLiteral("Prn_test");
    doc.orientation = rt::Orientation::Landscape;
    // Each pass lays out one band in an engine of its own and takes the first page of it, so four
    // passes give a document of four pages.
    for (int i = 1; i <= 4; ++i) {
        rt::Band b(200);
        b.text(100, 10, 3000, QStringLiteral("Zażółć gęślą jaźń %1").arg(i)).box(0, 0, 3000, 200, rt::kReportGrey).rule(0, 199, 3000);
        rt::ReportEngine::Layout l;
        l.detail = QRect(400, 800, 11000, 7000);
        rt::ReportEngine e(l);
        e.print(b);
        doc.pages.push_back(e.document().pages.front());
    }
    const QString path = dir.filePath(QStringLiteral("strony.pdf"));
    ASSERT_TRUE(view.writePdf(doc, path));
    EXPECT_EQ(pdfPages(path), 4);
}

TEST(ReportPreviewTest, ATextThatFitsItsPlaceIsDrawnWholeWhateverTheFaceTheSystemDraws)
{
    // the report's own widths say these fit; the face drawn may be wider
    QImage page(1200, 1200, QImage::Format_RGB32);
    // 96 pixels to the inch at 120 % over 1000 units to the inch makes 0.1152 pixels a unit: a
    // place of 1000 units is 115.2 pixels wide.
    const double s = 96 * 1.2 / 1000.0;   // a page at 120 %
    for (const QString &text : {QStringLiteral("Kwota rozrachunku"), QStringLiteral("PLN"),
                                QStringLiteral("Przedsiębiorstwo Wielobranżowe „Źródło” Sp. z o.o."),
                                QStringLiteral("Niezgodna kwota brutto w rejestrze VAT i w dokumencie")}) {
        SCOPED_TRACE(text.toStdString());
        // The place is exactly as wide as the report's own measure of the text, in report units,
        // so there is no slack to hide a wider face.
        const int place = rt::textWidth(text, {});
        QFont font(rt::ReportFont().face());
        font.setPointSizeF(8);
        EXPECT_EQ(ui::drawnText(font, &page, text, place * s), text);
        // Measured with the font as the call left it, so this must follow drawnText; half a pixel
        // is allowed for rounding.
        EXPECT_LE(QFontMetricsF(font, &page).horizontalAdvance(text), place * s + 0.5);
        // a place much too narrow still gets what fits, never more
        QFont narrow(rt::ReportFont().face());
        narrow.setPointSizeF(8);
        // At a third of the width the text cannot fit, so a beginning of it must come back that is
        // shorter by at least one character, and here without the half pixel.
        const QString cut = ui::drawnText(narrow, &page, text, place * s / 3);
        EXPECT_TRUE(text.startsWith(cut));
        EXPECT_LT(cut.size(), text.size());
        EXPECT_LE(QFontMetricsF(narrow, &page).horizontalAdvance(cut), place * s / 3);
    }
}

TEST(ReportPreviewTest, ThePageShownIsDrawnAndTheWheelRunsOnFromPageToPage)
{
    rt::ReportEngine::Layout layout;
    layout.detail = QRect(400, 800, 7000, 9000);
    rt::ReportEngine engine(layout);
    for (int i = 1; i <= 3; ++i) {
        rt::Band b(400);
        b.text(100, 0, 6000, QStringLiteral("Strona numer %1").arg(i), rt::Align::Left, rt::ReportFont::arial(20, true));
        // Ends the page after each band, so three bands give three pages although one page would
        // have room for them all.
        b.endsPage = true;
        engine.print(b);
    }
    ui::PageView view(engine.document());
    view.resize(500, 400);
    view.show();
    view.setFit(ui::PageView::Fit::Width);
    ASSERT_EQ(view.pageCount(), 3);
    EXPECT_EQ(view.currentPage(), 1);
    const QRect page = view.pageRect();
    EXPECT_LE(page.width(), view.viewport()->width());
    EXPECT_GT(page.height(), view.viewport()->height());   // the page runs on below the window

    // the text of the page is drawn on its white, and nothing of it outside the page
    const QImage shot = view.viewport()->grab().toImage();
    // pageRect() is in the viewport's coordinates, as the grabbed picture is, so the two can be
    // matched pixel by pixel. Only dark pixels inside the page count, which keeps the surroundings
    // out of the sum.
    int ink = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (page.contains(x, y) && qGray(shot.pixel(x, y)) < 100)
                ++ink;
    EXPECT_GT(ink, 50);
    EXPECT_EQ(qGray(shot.pixel(page.center().x(), shot.height() - 5)), 255);   // the page below its text

    // A step of 120 is one notch, and a negative one scrolls down. sendEvent delivers at once, so
    // the page can be checked right after the call.
    auto wheel = [&view](int steps) {
        QWheelEvent e(QPointF(100, 100), view.mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, steps), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &e);
    };
    wheel(-120);
    EXPECT_EQ(view.currentPage(), 1);   // down the page first
    // From the bottom edge one more notch turns to the top of page 2; a notch back up from there
    // lands at the bottom of page 1, so reading runs on in both directions.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    wheel(-120);
    EXPECT_EQ(view.currentPage(), 2);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
    wheel(120);
    EXPECT_EQ(view.currentPage(), 1);
    EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());
    view.setCurrentPage(3);
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    wheel(-120);
    EXPECT_EQ(view.currentPage(), 3);   // the last page ends the document
    view.setCurrentPage(4);
    EXPECT_EQ(view.currentPage(), 3);

    // a document without pages shows the grey alone
    ui::PageView none{rt::ReportDocument()};
    none.resize(300, 200);
    none.show();
    none.setFit(ui::PageView::Fit::Whole);
    none.setCurrentPage(1);
    // Pages count from 1, so 0 stands for no page; asking for page 1 must not change that.
    EXPECT_EQ(none.currentPage(), 0);
    EXPECT_TRUE(none.pageRect().isEmpty());
    EXPECT_FALSE(none.viewport()->grab().isNull());
}

TEST_F(ReportPreviewMail, EveryButtonIsATabStopNamesItsKeyAndIsPressedByEnterOrItsKey)
{
    previewKzs(110);
    ASSERT_TRUE(QTest::qWaitFor([] { return shownPreview() != nullptr; }, 15000));
    ui::ReportPreview *p = shownPreview();
    ASSERT_TRUE(QTest::qWaitFor([p] { return p->isAncestorOf(QApplication::focusWidget()); }, 5000));
    std::vector<QAbstractButton *> buttons;
    for (QAbstractButton *b : p->findChildren<QAbstractButton *>())
        if (!b->text().isEmpty())
            buttons.push_back(b);
    ASSERT_GE(buttons.size(), 9u);
    for (QAbstractButton *b : buttons) {
        auto *tool = qobject_cast<QToolButton *>(b);
        const QString tip = b->toolTip(), text = tool && tool->defaultAction() ? tool->defaultAction()->text() : b->text();
        EXPECT_TRUE(b->isVisible()) << text.toStdString() << " is out of sight";
        // The space and the brackets take three characters, so only a longer tip names a key:
        // "Następna ()" has 11 characters against 8 + 3 and fails.
        EXPECT_TRUE(tip.startsWith(text + QStringLiteral(" (")) && tip.endsWith(QLatin1Char(')')) && tip.size() > text.size() + 3)
            << b->text().toStdString() << ": the tooltip names no key, \"" << tip.toStdString() << "\"";
    }
    // Tab comes round every button that can be pressed now
    std::set<QWidget *> reached;
    // Each press goes to the widget that has the focus by then. The set swallows repeats, so going
    // round more than once does no harm.
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.insert(QApplication::focusWidget());
    }
    for (QAbstractButton *b : buttons)
        if (b->isEnabled())
            EXPECT_TRUE(reached.count(b)) << b->text().toStdString() << " is never reached by Tab";
    // Enter on a button presses it
    QAbstractButton *next = nullptr;
    for (QAbstractButton *b : buttons)
        if (b->text() == QStringLiteral("Następna"))
            next = b;
    ASSERT_NE(next, nullptr);
    for (int i = 0; i < 30 && QApplication::focusWidget() != next; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), next);
    QTest::keyClick(next, Qt::Key_Return);
    EXPECT_EQ(p->currentPage(), 2);
    // Enter on the page is no press of a button
    QWidget *page = p->findChild<ui::PageView *>();
    ASSERT_NE(page, nullptr);
    page->setFocus(Qt::TabFocusReason);
    QTest::keyClick(page, Qt::Key_Return);
    EXPECT_TRUE(p->isVisible()) << "Enter on the page ended the preview";
    // the mail has a key of its own
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
    QMessageBox *box = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&box] { return (box = shownBox()) != nullptr; }, 15000))
        << "Ctrl+E does not send the PDF";
    EXPECT_TRUE(box->text().contains(QStringLiteral("Wydruk zapisano w pliku PDF:"))) << box->text().toStdString();
    box->buttons().front()->click();
    // previewKzs passes on no thread number, so the report's end is seen from the count of live
    // threads falling to one at most.
    ASSERT_TRUE(QTest::qWaitFor([] { return rt::liveThreads().size() <= 1; }, 15000));
    EXPECT_EQ(printlib1::sentPdfs().size(), sent + 1);
}
