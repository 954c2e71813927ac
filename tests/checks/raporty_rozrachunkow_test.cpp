/*
 * Prints the settlement reports from made-up rows and checks the resulting documents as text. The
 * row builders give every row a key starting with "S-", which the tests later use to count rows
 * per page or find a particular one. The fixture fixes the heading data, and its print helper runs
 * a report on a separate thread, waits for the document to reach the headless view and returns it.
 * The tests then compare whole layouts, page capacities, section numbering and single cells.
 */
#include "rozrachunki_fixture.h"

#include "support/golden.h"
#include "ui/headless/driver.h"

#include <checks/listy_bledow.h>
#include <checks/raporty_rozrachunkow.h>

#include "runtime/threads.h"
#include "runtime/windowmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// The settlement reports: the page shapes as drawn (golden pages beside this
// file; ZORDI_UPDATE_GOLDEN=1 writes them anew), how many lines each page
// takes, and the sections per company.

namespace {

using checks::BledneDokumenty;
using checks::BledneZapisy;

// Amounts and dates are already formatted text here, so the reports get them as finished strings.
// The key is padded to four digits, so that S-0001 is not also found inside S-0010 when a row is
// looked up by it.
std::vector<BledneZapisy> zapisy(int n, const QStringList &firmy = {})
{
    std::vector<BledneZapisy> out;
    for (int i = 1; i <= n; ++i) {
        BledneZapisy z;
        z.POLE1 = QStringLiteral("S-%1").arg(i, 4, 10, QLatin1Char('0'));
        z.POLE2 = QStringLiteral("FV %1/2026").arg(i);
        z.POLE3 = QStringLiteral("10-03-2026");
        z.POLE4 = QStringLiteral("201-1-%1").arg(i);
        z.POLE5 = i % 2 ? QStringLiteral("Dt") : QStringLiteral("Ct");
        z.POLE6 = QStringLiteral("%1,50").arg(i * 100);
        z.POLE7 = QStringLiteral("0,00");
        z.POLE8 = QStringLiteral("PLN");
        z.POLE9 = QStringLiteral("0,00");
        z.POLE10 = QStringLiteral("0,00");
        // Integer division splits the rows into contiguous blocks, one per company. With 4 rows
        // and 2 companies, (i - 1) * 2 / 4 gives 0, 0, 1, 1. The index stays below the list's size
        // because i - 1 is less than n.
        if (!firmy.isEmpty())
            z.POLE11 = firmy[(i - 1) * firmy.size() / n];
        out.push_back(z);
    }
    return out;
}

// Unlike the rows above, the amounts are decimals, so turning them into text is left to the
// report; the negative one with a single decimal place exercises that.
std::vector<BledneDokumenty> dokumenty(int n)
{
    std::vector<BledneDokumenty> out;
    for (int i = 1; i <= n; ++i) {
        BledneDokumenty d;
        d.TEKST1 = QStringLiteral("S-%1").arg(i, 4, 10, QLatin1Char('0'));
        d.TEKST2 = 1000 + i;
        d.TEKST3 = QStringLiteral("WN");
        d.TEKST4 = db::Decimal::fromString(QStringLiteral("-1234.5"));
        d.TEKST5 = db::Decimal(i);
        d.TEKST6 = QStringLiteral("PLN");
        d.TEKST7 = QStringLiteral("201-1");
        d.TEKST8 = QStringLiteral("201-2");
        d.ID = i;
        out.push_back(d);
    }
    return out;
}

// Pages count from 1. A row is recognised by the "S-" of its key, so no title, heading or other
// cell used in these tests may contain that text, or the count would be too high.
int liniiNaStronie(const rt::ReportDocument &doc, int page)
{
    int n = 0;
    for (const QString &l : doc.lines(page))
        if (l.contains(QLatin1String("S-")))
            ++n;
    return n;
}

class SettlementReports : public SettlementTest {
protected:
    void SetUp() override
    {
        SettlementTest::SetUp();
        view.install();
        DANE_NAZWA_FIRMY = QStringLiteral("Alfa Spółka z o.o.");
        DANE_ADRES1_FIRMY = QStringLiteral("ul. Żółkiewskiego 12");
        DANE_ADRES2_FIRMY = QStringLiteral("00-950 Warszawa");
        DANE_NIP_FIRMY = QStringLiteral("525-000-11-22");
        DANE_LATA_OBROT_NAZWA = QStringLiteral("2026");
        // A fixed date, like the fixed company data around it, keeps the golden pages independent
        // of the day the test runs.
        DANE_DATA_BIEZACA = dn(2026, 12, 19);
        DANE_NAGLOWEK_STRONY = QStringLiteral("Belvo Software,  Program finansowo-księgowy KV-Zordi");
        DANE_DRUKARKA_EKRAN = 1;
        DANE_WYLACZ_SZAROSC = 0;
        GGG::EMAILPDFSAVEAS = 0;
        GGG::PROGRAMPATH = home.path();
        rt::WindowManager::setTimersStepped(false);
    }
    void TearDown() override
    {
        QString left;
        EXPECT_TRUE(testsupport::closeAllWindows(view, &left)) << left.toStdString();
    }

    /** The report run on a thread of its own with the lists a window would hand it. */
    rt::ReportDocument print(void (*report)(const QString &), const QString &title, std::vector<BledneZapisy> z,
                             std::vector<BledneDokumenty> bd = {}, QStringList opis = {})
    {
        // The view keeps the reports of earlier calls in the same test, so the number to wait for
        // is taken before the thread starts.
        const int next = int(d.reports().size()) + 1;
        const int t = rt::start(
            [&](const QString &, const QString &, const QString &) {
                // The report function takes only a title; the rows reach it through the list
                // object made current here, which must live until the report returns. The
                // description is assigned on every call, so an empty one replaces what an earlier
                // report was given.
                checks::ListyBledow listy;
                listy.BLEDNE_ZAPISY = z;
                listy.BLEDNE_DOKUMENTY = bd;
                listy.ustawBiezace();
                DANE_OPIS_PRN = opis;
                report(title);
            },
            25000);
        const ui::ReportRecord r = d.waitReport(next);
        // The thread's lambda refers to this function's parameters, so the function waits for the
        // thread to end before returning.
        EXPECT_TRUE(d.waitThreadEnded(t));
        return r.document;
    }

    void expectGolden(const QString &name, const QString &actual)
    {
        testsupport::expectGolden(QDir(QStringLiteral(ZORDI_TESTS_DIR)).filePath(QStringLiteral("golden/") + name), actual);
    }

    // Declared before the driver, which is constructed from it: members are initialised in the
    // order of their declaration.
    ui::HeadlessView view;
    ui::Driver d{view};
};

TEST_F(SettlementReports, EachPageShapeAsDrawn)
{
    expectGolden(QStringLiteral("rozrach_1.txt"),
                 print(checks::Prn_Raport_Bledne_Rozrach_1, QStringLiteral("Pozycje dokumentu z błędnymi kwotami/kontami rozrachunków"), {},
                       dokumenty(2), {QStringLiteral("Dokumenty z bieżącego roku obrotowego")})
                     .layout());
    expectGolden(QStringLiteral("rozrach_4.txt"),
                 print(checks::Prn_Raport_Bledne_Rozrach_4, QStringLiteral("Rozliczenia nie mające powiązań z rozrachunkami"), zapisy(2))
                     .layout());
    expectGolden(QStringLiteral("rozrach_6.txt"),
                 print(checks::Prn_Raport_Bledne_Rozrach_6, QStringLiteral("Rozrachunki, dla których saldo nie zgadza się z rozliczeniem"),
                       zapisy(2))
                     .layout());
    // Four rows over two companies give two sections of two rows each.
    expectGolden(QStringLiteral("rozrach_66.txt"),
                 print(checks::Prn_Raport_Bledne_Rozrach_66, QStringLiteral("Rozrachunki, dla których saldo nie zgadza się z rozliczeniem"),
                       zapisy(4, {QStringLiteral("Alfa"), QStringLiteral("Beta")}))
                     .layout());
}

TEST_F(SettlementReports, LinesPerPageOfEachShape)
{
    struct Case {
        const char *name;
        void (*report)(const QString &);
        int rows;
        bool dokumenty;
        QStringList opis;
        std::vector<int> perPage;
    };
    // Most row counts spill a single row onto a last page, which pins the capacity of the pages
    // before it. For "landscape", 71 = 31 + 39 + 1: the first page takes 31 and a following one
    // 39. For "portrait", 106 = 48 + 57 + 1. The description costs one row, so 48 rows become 47 +
    // 1. The cases of 31 and 35 rows check that so many still fit on one page.
    const Case cases[] = {
        {"landscape", checks::Prn_Raport_Bledne_Rozrach_2, 71, false, {}, {31, 39, 1}},
        {"landscape 3", checks::Prn_Raport_Bledne_Rozrach_3, 31, false, {}, {31}},
        {"portrait", checks::Prn_Raport_Bledne_Rozrach_1, 106, true, {}, {48, 57, 1}},
        {"portrait with a description", checks::Prn_Raport_Bledne_Rozrach_1, 48, true, {"Dokumenty z bieżącego roku obrotowego"}, {47, 1}},
        {"portrait BO", checks::Prn_Raport_Bledne_Rozrach_1_BO, 49, true, {}, {48, 1}},
        {"portrait 4", checks::Prn_Raport_Bledne_Rozrach_4, 49, false, {}, {48, 1}},
        {"sections", checks::Prn_Raport_Bledne_Rozrach_66, 35, false, {}, {35}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto doc = c.dokumenty ? print(c.report, QStringLiteral("Tytuł"), {}, dokumenty(c.rows), c.opis)
                                     : print(c.report, QStringLiteral("Tytuł"), zapisy(c.rows), {}, c.opis);
        // An assertion that stops the test, because the loop below asks for each expected page by
        // number.
        ASSERT_EQ(doc.pages.size(), c.perPage.size());
        for (std::size_t p = 0; p < c.perPage.size(); ++p)
            EXPECT_EQ(liniiNaStronie(doc, int(p + 1)), c.perPage[p]) << "page " << p + 1;
    }
}

TEST_F(SettlementReports, EverySectionOnItsOwnPagesNumberedFromOne)
{
    // 40 lines of Alfa (35 + 5), then 80 of Beta (35 + 39 + 6)
    auto rows = zapisy(120);
    // The company is set by hand because the builder's even split would give 60 and 60. Here index
    // 40, key S-0041, is the first row of Beta.
    for (int i = 0; i < 120; ++i)
        rows[std::size_t(i)].POLE11 = i < 40 ? QStringLiteral("Alfa") : QStringLiteral("Beta");
    const auto doc = print(checks::Prn_Raport_Bledne_Rozrach_66, QStringLiteral("Salda"), rows);
    ASSERT_EQ(doc.pages.size(), 5u);
    // Beta opens with a 35-row page just as Alfa does, and only its second page takes 39, so the
    // capacity starts over with each section.
    const std::vector<int> perPage = {35, 5, 35, 39, 6};
    for (std::size_t p = 0; p < perPage.size(); ++p)
        EXPECT_EQ(liniiNaStronie(doc, int(p + 1)), perPage[p]) << "page " << p + 1;
    EXPECT_TRUE(doc.lines(1).join('\n').contains(QLatin1String("Alfa")));
    EXPECT_TRUE(doc.lines(3).join('\n').contains(QLatin1String("Beta")));
    // the first line of Beta's section is numbered 1
    bool found = false;
    for (const QString &l : doc.lines(3))
        if (l.contains(QLatin1String("S-0041"))) {
            // The row number is the first cell of the line; numbering that ran on through the
            // whole report would give 41 here.
            EXPECT_TRUE(l.startsWith(QLatin1String("1 | "))) << l.toStdString();
            found = true;
        }
    // Without this, a missing S-0041 would let the loop finish with nothing checked.
    EXPECT_TRUE(found);
}

} // namespace

TEST_F(SettlementReports, EveryCurrencyCodeIsPrintedWhole)
{
    const QStringList codes = {QStringLiteral("PLN"), QStringLiteral("EUR"), QStringLiteral("USD"), QStringLiteral("GBP"),
                               QStringLiteral("CHF"), QStringLiteral("NOK"), QStringLiteral("MXN"), QStringLiteral("RUB")};
    auto rows = zapisy(int(codes.size()));
    for (qsizetype i = 0; i < codes.size(); ++i)
        rows[std::size_t(i)].POLE8 = codes[i];
    for (auto report : {checks::Prn_Raport_Bledne_Rozrach_2, checks::Prn_Raport_Bledne_Rozrach_6}) {
        const auto doc = print(report, QStringLiteral("Tytuł"), rows);
        const QStringList lines = doc.lines(1);
        for (qsizetype i = 0; i < codes.size(); ++i) {
            const QString key = rows[std::size_t(i)].POLE1;
            // Stays empty when the row is not on the page, and the check below then fails rather
            // than being skipped.
            QString line;
            for (const QString &l : lines)
                if (l.contains(key))
                    line = l;
            // The line is split into cells and the code must equal one of them exactly, so a code
            // cut to two letters does not pass.
            EXPECT_TRUE(line.split(QStringLiteral(" | ")).contains(codes[i])) << line.toStdString();
        }
    }
}
