/*
 * Feeds made-up findings to four check reports and examines the pages that come out. Small
 * builders turn a running number, counted from one, into a BledneZapisy; what a POLE field means
 * depends on the report, so a builder belongs with one report function. The fixture's print starts
 * a thread that makes a fresh list current, fills it, sets the description lines and calls the
 * report, and it hands back the recorded document once that thread has ended. The tests then
 * compare the layout with a stored text or look for lines whose content follows from the row
 * number.
 */
#include "report_fixture.h"

#include <checks/listy_bledow.h>
#include <checks/raporty_kontroli.h>

#include <QRegularExpression>

// The reports of the document and turnover checks print the rows their
// window's list holds: golden pages of each shape, the rows a page holds
// and the amounts of the turnover report.
namespace {

using Fill = std::function<checks::BledneZapisy(int i)>;

// The evidence number starts at 101 and the two dates differ by a day, so a column that shows the
// line counter or the wrong date is noticed. Row 106 reads 206 and FV/106/2015.
checks::BledneZapisy dokumentRow(int i)
{
    checks::BledneZapisy z;
    z.POLE1 = QString::number(100 + i);
    z.POLE2 = QStringLiteral("05-03-2015");
    z.POLE3 = QStringLiteral("3-2015");
    z.POLE4 = QStringLiteral("FV/%1/2015").arg(i);
    z.POLE5 = QStringLiteral("04-03-2015");
    z.POLE6 = QStringLiteral("Brak pozycji dokumentu");
    z.POLE7 = QString::number(9000 + i);   // the document id is never printed
    return z;
}

checks::BledneZapisy przenumerowanyRow(int i)
{
    checks::BledneZapisy z;
    z.POLE1 = QString::number(i);
    z.POLE2 = QString::number(10 + i);
    z.POLE3 = QString::number(i);
    return z;
}

checks::BledneZapisy lukaRow(int i)
{
    checks::BledneZapisy z;
    z.POLE1 = QString::number(i);
    z.POLE2 = QString::number(2 * i);
    return z;
}

// The amounts are raw text with a decimal dot and repeat every three rows. i starts at 1: row 2
// takes index 1, 15 and 15.01, while 0 would index before the table.
checks::BledneZapisy obrotRow(int i)
{
    const char *amounts[][2] = {{"-1000.5", "0"}, {"15", "15.01"}, {"1234567.89", "-0.01"}};
    checks::BledneZapisy z;
    z.POLE1 = QString::number(i);
    z.POLE2 = QStringLiteral("131-%1").arg(i);
    z.POLE3 = QStringLiteral("3-2015");
    z.POLE4 = QString::fromLatin1(amounts[(i - 1) % 3][0]);
    z.POLE5 = QString::fromLatin1(amounts[(i - 1) % 3][1]);
    z.POLE6 = QStringLiteral("WN");
    z.POLE7 = QStringLiteral("Zatwierdzone");
    return z;
}

class RaportyKontroliTest : public ReportTest {
protected:
    // The report function gets just a title and takes its rows from the list made current, so the
    // ListyBledow must live on the report's thread until the call returns, and ustawBiezace comes
    // before it. The wait for the thread also keeps references held by fill valid.
    rt::ReportDocument print(void (*report)(const QString &), const QString &title, int n, const Fill &fill,
                             const QStringList &opis = {})
    {
        const int next = int(d.reports().size()) + 1;
        const int t = startReport([=] {
            checks::ListyBledow listy;
            listy.ustawBiezace();
            for (int i = 1; i <= n; ++i)
                listy.BLEDNE_ZAPISY.push_back(fill(i));
            DANE_OPIS_PRN = opis;
            report(title);
            EXPECT_EQ(int(listy.BLEDNE_ZAPISY.size()), n) << "the list stays as the check left it";
        });
        const ui::ReportRecord r = d.waitReport(next);
        EXPECT_TRUE(d.waitThreadEnded(t));
        return r.document;
    }
    // prefix may stand anywhere in the line; FV/ works because in these rows it occurs only in the
    // document number.
    static int rowsOn(const rt::ReportDocument &doc, int page, const QString &prefix)
    {
        int n = 0;
        for (const QString &l : doc.lines(page))
            if (l.contains(prefix))
                ++n;
        return n;
    }
};

const QStringList kOpisLuk{QStringLiteral("Okres ograniczający: Marzec"), QStringLiteral("Typ dokumentu :FV")};

TEST_F(RaportyKontroliTest, GoldenPagesOfEachShape)
{
    expectGolden("bledne_dok_1.txt", print(checks::Prn_Raport_Bledne_Dok_1, "Błędne dokumenty", 50, dokumentRow).layout());
    expectGolden("przenum_dok.txt",
                 print(checks::Prn_Raport_Przenum_Dok, "Przenumerowanie dokumentów - raport", 3, przenumerowanyRow).layout());
    expectGolden("luki_dok.txt",
                 print(checks::Prn_Raport_Luki_Dok, "Brakujące numery ewidencyjne dokumentów - raport", 2, lukaRow, kOpisLuk).layout());
    expectGolden("bledne_obroty.txt",
                 print(checks::Prn_Raport_Bledne_Obroty, "Niezgodność obrotów z dokumentami źródłowymi", 3, obrotRow,
                       {"Okres obrotowy: <Wszystkie>", "Dokumenty: zarejestrowane, zatwierdzone"})
                     .layout());
}

TEST_F(RaportyKontroliTest, RowsPerPage)
{
    // 48 rows on the first page, 46 under two description lines, 57 on every further page
    const rt::ReportDocument dok = print(checks::Prn_Raport_Bledne_Dok_1, "Błędne dokumenty", 48 + 57 + 1, dokumentRow);
    // 106 rows are 48, 57 and 1, so a page that took one row more or less would show in the
    // counts.
    ASSERT_EQ(dok.pages.size(), 3u);
    EXPECT_EQ(rowsOn(dok, 1, "FV/"), 48);
    EXPECT_EQ(rowsOn(dok, 2, "FV/"), 57);
    EXPECT_EQ(rowsOn(dok, 3, "FV/"), 1);
    EXPECT_TRUE(dok.lines(2).value(2).startsWith("Lp | Nr ewidencyjny")) << dok.lines(2).join('\n').toStdString();
    // the line counter runs on across the pages
    EXPECT_TRUE(dok.lines(3).contains("106 | 206 | 05-03-2015 | 3-2015 | FV/106/2015 | 04-03-2015 | Brak pozycji dokumentu"));

    const rt::ReportDocument luki = print(checks::Prn_Raport_Luki_Dok, "Brakujące numery", 47, lukaRow, kOpisLuk);
    ASSERT_EQ(luki.pages.size(), 2u);
    EXPECT_EQ(luki.lines(2).filter(QRegularExpression("^47 \\| 94$")).size(), 1);
}

TEST_F(RaportyKontroliTest, AFindingsDescriptionIsPrintedWholeWithinItsColumn)
{
    const QString opis = QStringLiteral("Kwota netto + VAT różna od kwoty brutto w rejestrze VAT");
    const rt::ReportDocument doc = print(checks::Prn_Raport_Bledne_Dok_1, "Błędne dokumenty", 2, [&](int i) {
        checks::BledneZapisy z = dokumentRow(i);
        z.POLE6 = opis;
        return z;
    });
    const QStringList lines = doc.lines(1);
    // indexOf with an expression wants the whole line matched, hence the .* at the end.
    const qsizetype first = lines.indexOf(QRegularExpression("^1 \\| 101 \\| .*"));
    ASSERT_GE(first, 0) << lines.join('\n').toStdString();
    // the description, the row's last field, goes on under itself, the next row below its end
    QStringList parts{lines[first].section(QStringLiteral(" | "), -1)};
    qsizetype next = first + 1;
    for (; next < lines.size() && !lines[next].startsWith("2 | "); ++next)
        parts << lines[next];
    EXPECT_GT(parts.size(), 1);
    // The breaks fall at spaces, so joining the pieces with one space must give the text back with
    // nothing lost or doubled.
    EXPECT_EQ(parts.join(' ').toStdString(), opis.toStdString());
    ASSERT_LT(next, lines.size()) << "the second row follows";
    // every piece stays within the column, whose rules run the row's whole height
    int tallest = 0;
    doc.pages[0].forEach([&](const rt::PageItem &item) {
        const QString text = doc.pages[0].textOf(item).toString();
        if (item.kind == rt::PageItem::Text && parts.contains(text)) {
            EXPECT_GE(item.rect.x(), 600 + 4740);
            EXPECT_LE(item.rect.right(), 600 + 7338);
            EXPECT_LE(rt::textWidth(text, item.font), item.rect.width());
        }
        // A line without width is a vertical rule, here the one at the column's left edge, x 5340.
        // The tallest found must span the wrapped row: two pieces make 2 * 156 = 312.
        if (item.kind == rt::PageItem::Line && item.rect.width() == 0 && item.rect.x() == 600 + 4740)
            tallest = std::max(tallest, item.rect.height());
    });
    EXPECT_EQ(tallest, 156 * int(parts.size()));
}

TEST_F(RaportyKontroliTest, TurnoverAmountsPrintAsMoney)
{
    const rt::ReportDocument doc = print(checks::Prn_Raport_Bledne_Obroty, "Niezgodność", 3, obrotRow);
    const QStringList lines = doc.lines(1);
    EXPECT_TRUE(lines.contains("1 | 131-1 | 3-2015 | -1 000,50 | 0,00 | WN | Zatwierdzone"));
    EXPECT_TRUE(lines.contains("2 | 131-2 | 3-2015 | 15,00 | 15,01 | WN | Zatwierdzone"));
    EXPECT_TRUE(lines.contains("3 | 131-3 | 3-2015 | 1 234 567,89 | -0,01 | WN | Zatwierdzone"));
}

TEST_F(RaportyKontroliTest, AnEmptyListGivesOnePageWithItsEnd)
{
    // Turns the grey fills off, so that the boxes must come out white; the fixture sets it back to
    // 0 for the next test.
    DANE_WYLACZ_SZAROSC = 1;
    const rt::ReportDocument doc = print(checks::Prn_Raport_Przenum_Dok, "Przenumerowanie dokumentów - raport", 0, przenumerowanyRow);
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_TRUE(doc.lines(1).contains("Koniec wydruku"));
    doc.pages[0].forEach([](const rt::PageItem &item) {
        if (item.kind == rt::PageItem::Box) {
            EXPECT_EQ(item.fill, rt::kReportWhite);
        }
    });
}

} // namespace
