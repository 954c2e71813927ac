// The report previewer of the Qt view (offscreen): a report's pages at
// 120 %, the pages leafed through, and a PDF of them that opens.

#include "ui/qt/qtview.h"
#include "ui/qt/reportpreview.h"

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
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

std::vector<admin::RaportKzsRow> rows(int n)
{
    std::vector<admin::RaportKzsRow> out;
    for (int i = 1; i <= n; ++i)
        out.push_back({QStringLiteral("201-%1").arg(i), QStringLiteral("%1.00").arg(i * 10), QString(), QString()});
    return out;
}

ui::ReportPreview *shownPreview()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<ui::ReportPreview *>(w); p && p->isVisible())
            return p;
    return nullptr;
}

} // namespace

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
    EXPECT_EQ(p->zoomPercent(), 120);
    p->goToPage(3);
    EXPECT_EQ(p->currentPage(), 3);
    p->goToPage(4);
    EXPECT_EQ(p->currentPage(), 3);
    // closing the previewer ends the report; nothing is printed, its place is kept
    p->resize(640, 480);
    p->reject();
    ASSERT_TRUE(QTest::qWaitFor([t] { return !rt::isAlive(t); }, 15000));
    EXPECT_EQ(rt::ini::get(settings, QStringLiteral("PrintPreviewClass"), QStringLiteral("Width")), QStringLiteral("640"));
    rt::IniManager().Init(QString());
}

TEST(ReportPreviewTest, MailedFromThePreviewAsAPdfThatOpens)
{
    QTemporaryDir temp;
    GLO::CUTEMP = temp.path();
    ui::QtView view;
    view.install();
    DANE_DRUKARKA_EKRAN = 1;
    GGG::EMAILPDFSAVEAS = 0;
    const size_t sent = printlib1::sentPdfs().size();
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
    ASSERT_TRUE(QTest::qWaitFor([&box] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
                box = b;
        return box != nullptr;
    }, 15000));
    EXPECT_TRUE(box->text().contains(QStringLiteral("Wydruk zapisano w pliku PDF:"))) << box->text().toStdString();
    ASSERT_FALSE(box->buttons().isEmpty());
    box->buttons().front()->click();
    ASSERT_TRUE(QTest::qWaitFor([t] { return !rt::isAlive(t); }, 15000));
    const auto pdfs = printlib1::sentPdfs();
    ASSERT_EQ(pdfs.size(), sent + 1);
    EXPECT_EQ(QFileInfo(pdfs.back().file).absolutePath(), QFileInfo(temp.path()).absoluteFilePath());
    EXPECT_EQ(pdfPages(pdfs.back().file), 2);
    EXPECT_EQ(GGG::EMAILPDFSAVEAS.get(), 0);
    GLO::CUTEMP = QString();
}

TEST(ReportPreviewTest, APdfOfThePagesOpens)
{
    QTemporaryDir dir;
    ui::QtView view;
    rt::ReportDocument doc;
    doc.job = QStringLiteral("Prn_test");
    doc.orientation = rt::Orientation::Landscape;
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
