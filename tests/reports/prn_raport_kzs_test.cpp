/*
 * Prints the report of accounts that fail the zero-balance check and reads back its pages. The
 * rows travel in the global RAPORT_KZS and the description lines in DANE_OPIS_PRN, so both are
 * filled on the report's thread just before admin::Prn_Raport_KZS is called. The tests cover
 * paging, the state the globals are left in, the header colours, the form of the balances and
 * values too wide for their column. One goes through admin::Drukuj_raport, which asks for the
 * print options first.
 */
#include "report_fixture.h"

#include <QRegularExpression>

namespace {

const QString kTitle = QStringLiteral("Konta wykazujące niezerowe saldo");
const QString kColumns = QStringLiteral("Konto Dt | Saldo Dt | Konto Ct | Saldo Ct");

// The first page has room for 49 rows with exactly these two lines above them. Adding or removing
// one would change the page counts expected below.
const QStringList kOpis = {QStringLiteral("Okres obrotowy: Grudzień 2026"),
                           QStringLiteral("Konta z zaznaczoną kontrolą zerowego salda w planie kont")};

class KzsTest : public ReportTest {
protected:
    /** The report of `n` rows as the zero-balance check prints it; returns the previewed pages. */
    rt::ReportDocument print(int n)
    {
        // Counted before the start, so that the wait returns the report of this call even when a
        // test prints several times.
        const int next = int(d.reports().size()) + 1;
        const int t = startReport([n] {
            RAPORT_KZS = kzsRows(n);
            DANE_OPIS_PRN = kOpis;
            admin::Prn_Raport_KZS(kTitle);
        });
        const ui::ReportRecord r = d.waitReport(next);
        EXPECT_TRUE(d.waitThreadEnded(t));
        EXPECT_EQ(r.kind, ui::ReportRecord::Preview);
        return r.document;
    }
};

} // namespace

TEST_F(KzsTest, PortraitPagesAsDesigned)
{
    // 55 rows make 49 and 6, so the stored picture covers both a first page and a following one.
    const rt::ReportDocument doc = print(55);
    expectGolden(QStringLiteral("kzs_portrait.txt"), doc.layout());
}

TEST_F(KzsTest, RowsPerPageHeaderOnEveryPageAndTheEnd)
{
    // 49 rows under the two description lines, then 60 a page
    struct Case { int rows; std::vector<int> perPage; } cases[] = {
        {0, {0}}, {1, {1}}, {49, {49}}, {50, {49, 1}}, {109, {49, 60}}, {110, {49, 60, 1}},
    };
    // The cases sit on both sides of each page limit. A page filled to its last row still takes
    // the closing rule and the end line: 49 rows stay on one page and 109 on two, while one row
    // more opens a new page.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rows);
        const rt::ReportDocument doc = print(c.rows);
        const int n = int(c.perPage.size());
        ASSERT_EQ(int(doc.pages.size()), n);
        int row = 0;
        for (int p = 1; p <= n; ++p) {
            const QStringList lines = doc.lines(p);
            // Compares whole lines, so the four titles must come out together and in this order,
            // once a page.
            EXPECT_EQ(lines.count(kColumns), 1) << "page " << p;
            const int onPage = kzsRowsOn(doc, p);
            EXPECT_EQ(onPage, c.perPage[size_t(p - 1)]) << "page " << p;
            row += onPage;
            // The footer repeats the title on each page inside a longer line. The check further
            // down that finds the title on page 1 alone is about the line that holds nothing else.
            EXPECT_EQ(lines.last(), QStringLiteral("%1 | Strona | %2 | / | %3").arg(kTitle).arg(p).arg(n));
        }
        EXPECT_EQ(row, c.rows);
        // the closing rule right under the last row, then the end line
        const QStringList last = doc.lines(n);
        const int end = int(last.indexOf(QStringLiteral("Koniec wydruku")));
        // A missing end line gives -1, and the lookup of the line before it must not be reached
        // then.
        ASSERT_GT(end, 1);
        EXPECT_EQ(last[end - 1], QStringLiteral("---"));
        EXPECT_EQ(pagesWith(doc, QStringLiteral("Koniec wydruku")), std::vector<int>{n});
        // company block, title and description lines once, on the first page
        EXPECT_EQ(pagesWith(doc, kTitle), std::vector<int>{1});
        EXPECT_EQ(pagesWith(doc, kOpis[0]), std::vector<int>{1});
    }
}

TEST_F(KzsTest, ChannelAfterTheRunAndTheQueueLeftAsItWas)
{
    // The current folder belongs to the whole process, so a print that changed it and did not put
    // it back would upset whatever runs later.
    const QString folder = QDir::currentPath();
    std::atomic<bool> checked{false};
    const int t = startReport([&] {
        RAPORT_KZS = kzsRows(3);
        DANE_OPIS_PRN = kOpis;
        admin::Prn_Raport_KZS(kTitle);
        // Printing uses up the description lines but leaves the rows. A caller that prints twice
        // has to fill DANE_OPIS_PRN again.
        EXPECT_TRUE(DANE_OPIS_PRN.isEmpty());
        EXPECT_EQ(RAPORT_KZS.size(), 3u);
        EXPECT_EQ(RAPORT_KZS[2].TEKST3, QStringLiteral("202-2-003"));
        // Set last, to prove that the printing call came back and the checks above were really run
        // on the report's thread.
        checked = true;
    });
    const rt::ReportDocument doc = d.waitReport().document;
    ASSERT_TRUE(d.waitThreadEnded(t));
    EXPECT_TRUE(checked);
    EXPECT_EQ(QDir::currentPath(), folder);
    // balances in the report's picture; an empty credit side stays empty
    const QStringList lines = doc.lines(1);
    // The first row has no credit side, so its line ends after two cells. The third has both
    // sides, and its negative balance keeps the sign.
    EXPECT_TRUE(lines.contains(QStringLiteral("201-1-001 | 1 234,01")));
    EXPECT_TRUE(lines.contains(QStringLiteral("201-1-003 | 3 702,03 | 202-2-003 | -21,50")));
}

TEST_F(KzsTest, GreyOrWhiteColumnHeader)
{
    for (int szarosc : {0, 1}) {
        DANE_WYLACZ_SZAROSC = std::uint8_t(szarosc);
        const QString layout = print(1).layout();
        // One row makes one page and so one header, with one fill for each of its four columns. A
        // setting of 0 gives the grey header and 1 the white one.
        EXPECT_EQ(layout.count(QStringLiteral("fill DEDEDE")), szarosc ? 0 : 4);
        EXPECT_EQ(layout.count(QStringLiteral("fill FFFFFF")), szarosc ? 4 : 0);
    }
}

TEST(SaldoText, ThePictureOfTheBalances)
{
    // A number is rounded out to two decimals, its thousands are parted by spaces, and it is set
    // to the right in 14 characters: "-1234.5" becomes nine characters after five spaces. Empty
    // text and text that is not a number come back unchanged, without padding.
    struct Case { const char *in; const char *out; } cases[] = {
        {"0", "          0,00"}, {"1234567.8", "  1 234 567,80"}, {"-1234.5", "     -1 234,50"},
        {"999", "        999,00"}, {"", ""}, {"abc", "abc"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(admin::saldoText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(KzsTest, TheCallersProtocolFromThePrintOptionsOn)
{
    for (bool print : {false, true}) {
        SCOPED_TRACE(print);
        std::atomic<bool> printed{false};
        std::atomic<bool> untouched{false};
        // The caller starts with 2 rows and an old description. The function given second to
        // Drukuj_raport replaces them with 5 rows and kOpis, and it takes effect only when the
        // options are accepted. After ?CANCEL the 2 rows and the old line are still there; after
        // ?OK the rows are 5 and the description has been used up, so `untouched` is false.
        const int t = startReport([&] {
            RAPORT_KZS = kzsRows(2);
            DANE_OPIS_PRN = {QStringLiteral("z poprzedniego wydruku")};
            printed = admin::Drukuj_raport(kTitle, [] {
                RAPORT_KZS = kzsRows(5);
                DANE_OPIS_PRN = kOpis;
            }, admin::Prn_Raport_KZS);
            // a cancelled print leaves the caller's data as it was
            untouched = RAPORT_KZS.size() == 2 && DANE_OPIS_PRN.size() == 1;
        });
        auto w = d.waitWindow(QStringLiteral("PARAM_PRN_BRO"));
        // Choice 1 is the screen, so an accepted print ends as a preview that the driver can read.
        d.choose(w, "?PRN:DOKAD", 1);
        d.press(w, print ? "?OK" : "?CANCEL");
        // The results are written on the report's thread and are final only once it has ended.
        ASSERT_TRUE(d.waitThreadEnded(t));
        EXPECT_EQ(printed.load(), print);
        // The heading is set even when the print is cancelled, unlike the rows and the
        // description.
        EXPECT_EQ(DANE_NAGLOWEK_WYDRUKU.get(), kTitle);
        EXPECT_EQ(untouched.load(), !print);
        EXPECT_EQ(d.reports().size(), print ? 1u : 0u);
        if (print) {
            const QStringList lines = d.reports().front().document.lines(1);
            EXPECT_TRUE(lines.contains(kOpis[1]));
            EXPECT_FALSE(lines.contains(QStringLiteral("z poprzedniego wydruku")));
            EXPECT_EQ(kzsRowsOn(d.reports().front().document, 1), 5);
        }
    }
}

TEST_F(KzsTest, ALongAccountNumberIsCutAndATooWideBalanceShowsMarks)
{
    // an account number of digits and dashes is a text: it keeps its first characters
    const QString account = QStringLiteral("201-999-") + QString(60, QLatin1Char('9'));
    const int next = int(d.reports().size()) + 1;
    const int t = startReport([account] {
        RAPORT_KZS = {{account, QStringLiteral("-999999999999.99"), QStringLiteral("202-1"), QStringLiteral("10.00")}};
        DANE_OPIS_PRN = kOpis;
        admin::Prn_Raport_KZS(kTitle);
    });
    const ui::ReportRecord r = d.waitReport(next);
    EXPECT_TRUE(d.waitThreadEnded(t));
    const QStringList lines = r.document.lines(1);
    QString row;
    for (const QString &l : lines)
        if (l.contains(QLatin1String("202-1")))
            row = l;
    // The row is found by its credit account, which is not cut. Four cells show that neither of
    // the values that are too wide has swallowed its neighbour.
    const QStringList cells = row.split(QStringLiteral(" | "));
    ASSERT_EQ(cells.size(), 4) << row.toStdString();
    EXPECT_TRUE(cells[0].startsWith(QLatin1String("201-999-99"))) << cells[0].toStdString();
    // The cell must be an unchanged beginning of the account number, with no dots or marks put in
    // to show the cut.
    EXPECT_TRUE(account.startsWith(cells[0])) << "cut after its last whole character: " << cells[0].toStdString();
    EXPECT_LE(rt::textWidth(cells[0], {}), 2500);
    EXPECT_FALSE(cells[0].contains(QLatin1Char('#')));
    // a balance too wide for its place would read as another: marks, never a cut number
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^#+$")).match(cells[1]).hasMatch()) << cells[1].toStdString();
    // The other balance in the row fits its place and is printed as usual, so the marks replace
    // only the value that is too wide.
    EXPECT_EQ(cells[3], QStringLiteral("10,00"));
}
