// The query-driven shape of the report frame on a small landscape list of
// the users: count first, the company read, every row in the first tick,
// the page-fit rule after each row.

#include "report_fixture.h"

#include <cstring>

namespace {

/** The rows through VAX_FK, or stepped typed straight into their bands. */
enum class Rows { Buffer, Stepped };

class UserList : public admin::Prn_Raport {
public:
    explicit UserList(QString statement, Rows rows = Rows::Buffer)
        : Prn_Raport(settings()), m_statement(std::move(statement)), m_rows(rows)
    {
    }

protected:
    rt::Band pageHeader() override { return standardPageHeader(7250, 10935); }
    rt::Band pageFooter() override { return standardPageFooter(115, 6250, 9500, 9865, 10125, 10177); }
    rt::Band NAGLOWEK() override
    {
        rt::Band b(354);
        b.text(7604, 42, 2813, dataText(), rt::Align::Right);
        b.text(2229, 146, 6135, title100(), rt::Align::Center, rt::ReportFont::arial(10, true));
        return b;
    }
    rt::Band OPIS(const QString &line) override
    {
        rt::Band b(167);
        b.text(635, 0, 6729, line);
        return b;
    }
    // The boxes start at 0, 302 and 4290 and the last ends at 5790, the same four positions at
    // which a row draws its vertical rules; a column moved here has to move in POZYCJE as well.
    // The captions, in this order, read back as kColumns.
    rt::Band NAGLOWEKSTRONY() override
    {
        rt::Band b(417, 104);
        b.box(0, 0, 313, 417, rt::kReportGrey).box(302, 0, 4000, 417, rt::kReportGrey).box(4290, 0, 1500, 417, rt::kReportGrey);
        b.text(0, 135, 313, QStringLiteral("Lp"), rt::Align::Center);
        b.text(302, 135, 4000, QStringLiteral("Użytkownik"), rt::Align::Center);
        b.text(4290, 135, 1500, QStringLiteral("Identyfikator"), rt::Align::Center);
        return b;
    }
    // Counts the whole table whatever the row statement says. The working statements in these
    // tests select from it without a filter, so the count fits; it also succeeds when the row
    // statement itself fails.
    long countRows() override { return FUNCVAY(QStringLiteral("select count(*) from UZYTKOWNIK_FK")).toLong(); }
    // Prints each row through the callback and returns an empty string, or the error text, which
    // the report shows in a message box. The two branches must give the same pages.
    QString runRows(const RowPrinter &print) override
    {
        if (m_rows == Rows::Stepped) {
            // Here columns count from 0, while VAX_FK.col below counts from 1. Returning true asks
            // for the next row.
            const db::Result r = db::stream(m_statement, {}, [&](const db::Row &row) {
                print(POZYCJE(coredata::cellText(row, 0), coredata::cellText(row, 1)));
                return true;
            });
            return r.ok ? QString() : r.error;
        }
        EXECVAX(m_statement);
        if (ERRORCODE() != 0)
            return FILEERROR();
        while (NEXT(VAX_FK)) {
            const rt::Band b = POZYCJE(VAX_FK.col(1), VAX_FK.col(2));
            print(b);
        }
        return QString();
    }
    // The identifier is the first argument but the last column drawn. LP() gives the running row
    // number, which carries on across pages. A row draws a rule along its top edge and none along
    // its bottom, so the lower edge stays open until another band draws there.
    rt::Band POZYCJE(const QString &identyfikator, const QString &nazwisko)
    {
        rt::Band b(156, 104);
        b.text(10, 0, 281, QString::number(LP()), rt::Align::Center);
        b.text(333, 0, 3900, nazwisko);
        b.text(4330, 0, 1400, identyfikator, rt::Align::Right);
        b.rule(0, 0, 5790);
        for (int x : {0, 302, 4290, 5790})
            b.verticalRule(x, 0, 156);
        return b;
    }
    rt::Band PODSUMOWANIE_STRONY() override { return rt::Band(10, 104); }
    rt::Band LINIA() override
    {
        rt::Band b(10, 104);
        b.rule(10, 0, 5780);
        return b;
    }
    rt::Band KONIEC_WYDRUKU() override { return koniecWydruku(5083, 21); }

private:
    static Settings settings()
    {
        // After a row the page is closed when less than the reserve of 1160 is left of the 7698
        // high detail area. The first page spends 354 on NAGLOWEK and 417 on the column header: 36
        // rows of 156 leave 1311 and one more is printed, 37 leave 1155 and the page ends. Later
        // pages lack NAGLOWEK, so 39 rows leave 1197 and the 40th, leaving 1041, is the last.
        // Changing a band's height or the reserve shifts these counts.
        return {.procedure = QStringLiteral("Prn_lista_uzytkownikow"), .shape = Shape::Query,
                .orientation = rt::Orientation::Landscape, .detail = QRect(417, 802, 11688, 7698),
                .pageHeaderAt = QPoint(396, 313), .pageFooterAt = QPoint(396, 7760),
                .fit = FitCheck::AfterRow, .reserve = 1000 + 16 * 10};
    }
    QString m_statement;
    Rows m_rows;
};

const QString kTitle = QStringLiteral("Użytkownicy programu");
const QString kRows = QStringLiteral("select identyfikator, nazwisko from UZYTKOWNIK_FK order by identyfikator");
const QString kColumns = QStringLiteral("Lp | Użytkownik | Identyfikator");

class QueryReportTest : public ReportTest {
protected:
    /** `n` users besides ADAM of the fixture. */
    void users(int n)
    {
        // Three digits with leading zeros make the text order of the identifiers the number order:
        // U10 would sort before U2, but U010 comes after U002. ADAM sorts ahead of them all.
        for (int i = 1; i <= n; ++i)
            sql(QStringLiteral("insert into UZYTKOWNIK_FK (identyfikator, nazwisko) values (?, ?)"),
                {QStringLiteral("U%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Nowak-%1").arg(i)});
    }
    // The report object is built on the report's thread and lives until Run returns. The statement
    // is captured by value because this method returns while that thread may still be working.
    int run(const QString &statement = kRows, Rows rows = Rows::Buffer)
    {
        return startReport([statement, rows] {
            DANE_OPIS_PRN.clear();
            UserList r(statement, rows);
            r.Run(kTitle);
        });
    }
    // Reports are waited for by their number within the whole test, so the number is taken before
    // the start; with two already made, this one is the third.
    rt::ReportDocument preview(const QString &statement = kRows, Rows rows = Rows::Buffer)
    {
        const int next = int(d.reports().size()) + 1;
        const int t = run(statement, rows);
        const ui::ReportRecord r = d.waitReport(next);
        EXPECT_TRUE(d.waitThreadEnded(t));
        return r.document;
    }
};

} // namespace

// ADAM and 40 more make 41 rows, 37 on the first page and 4 on the second, so the stored text
// covers both a first and a later page.
TEST_F(QueryReportTest, LandscapePagesAsDesigned)
{
    users(40);
    expectGolden(QStringLiteral("users_landscape.txt"), preview().layout());
}

TEST_F(QueryReportTest, RowsPerPageAfterEachRowAndTheEnd)
{
    // 37 rows on the first page, 40 on every further one; a row that ends a
    // page leaves the next page the column header and the end alone
    struct Case { int users; std::vector<int> perPage; } cases[] = {
        {0, {1}}, {35, {36}}, {36, {37, 0}}, {75, {37, 39}}, {76, {37, 40, 0}},
    };
    // The users stay from case to case and only the difference is added, so the cases have to go
    // upwards. ADAM is one row more than users says: 75 gives 76 rows, 37 and 39.
    int added = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.users);
        users(0);
        for (; added < c.users; ++added)
            sql(QStringLiteral("insert into UZYTKOWNIK_FK (identyfikator) values (?)"), {QStringLiteral("U%1").arg(added + 1, 3, 10, QLatin1Char('0'))});
        const rt::ReportDocument doc = preview();
        ASSERT_EQ(doc.pages.size(), c.perPage.size());
        const int n = int(doc.pages.size());
        long lp = 0;
        for (int p = 1; p <= n; ++p) {
            const QStringList lines = doc.lines(p);
            EXPECT_EQ(lines.count(kColumns), 1);
            EXPECT_EQ(lines.last(), QStringLiteral("%1 | Strona | %2 | / | %3").arg(kTitle).arg(p).arg(n));
            // A line counts as a row only if it starts with the number after the last one found,
            // and lp runs on across pages. A skipped number therefore leaves the count short.
            int onPage = 0;
            for (const QString &l : lines)
                if (l.startsWith(QString::number(lp + 1) + QLatin1String(" | ")))
                    ++onPage, ++lp;
            EXPECT_EQ(onPage, c.perPage[size_t(p - 1)]) << "page " << p;
            if (p < n) {
                // a page ends with its closing rule under the last row
                const int footer = int(lines.size()) - 1;
                EXPECT_EQ(lines[footer - 1], QStringLiteral("---")) << "page " << p;
            }
        }
        EXPECT_EQ(lp, c.users + 1);
        const QStringList last = doc.lines(n);
        const int end = int(last.indexOf(QStringLiteral("Koniec wydruku")));
        ASSERT_GT(end, 2);
        EXPECT_EQ(last[end - 1], QStringLiteral("---"));
        EXPECT_EQ(last[end - 2], QStringLiteral("---"));
    }
}

TEST_F(QueryReportTest, RowsSteppedIntoTheirBandsPrintAsThroughTheTextBuffer)
{
    // names at and past a column's edge, Polish letters, empty names, numbers
    // whole and not, missing values, and enough rows for a second page
    for (const char *name : {"Żółć-Źdźbło Łukasz Ćwikła-Śliwińska", "", "ąęółśżźćń ĄĘÓŁŚŻŹĆŃ", "   spacje z przodu",
                             "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", "1 234,50"})
        sql(QStringLiteral("insert into UZYTKOWNIK_FK (identyfikator, nazwisko) values (?, ?)"),
            {QStringLiteral("P%1").arg(std::strlen(name)), QString::fromUtf8(name)});
    // With ADAM and the six names above this makes 47 rows, 37 and 10 on two pages.
    users(40);
    const QString statements[] = {
        kRows,
        QStringLiteral("select identyfikator, nazwisko || ' ' || nazwisko || ' ' || nazwisko from UZYTKOWNIK_FK order by identyfikator"),
        QStringLiteral("select id_uzytkownika, nazwisko from UZYTKOWNIK_FK order by identyfikator"),
        QStringLiteral("select id_uzytkownika * 1.25, null from UZYTKOWNIK_FK order by identyfikator"),
        QStringLiteral("select 1e20 / id_uzytkownika, 0.1 + 0.2 from UZYTKOWNIK_FK order by identyfikator"),
        QStringLiteral("select cast(nazwisko as blob), '' from UZYTKOWNIK_FK order by identyfikator"),
    };
    for (const QString &statement : statements) {
        SCOPED_TRACE(statement.toStdString());
        const rt::ReportDocument buffered = preview(statement, Rows::Buffer);
        const rt::ReportDocument stepped = preview(statement, Rows::Stepped);
        EXPECT_EQ(buffered.pages.size(), 2u);
        EXPECT_EQ(stepped.layout(), buffered.layout());
    }
}

// The row count still succeeds, so only the row statement fails. The message has to be answered
// before the page arrives, hence run and not preview, which would wait for the report first.
TEST_F(QueryReportTest, AFailingRowStatementIsShownAndTheReportStillEnds)
{
    int reports = 0;
    for (Rows rows : {Rows::Buffer, Rows::Stepped}) {
        SCOPED_TRACE(rows == Rows::Buffer ? "buffer" : "stepped");
        run(QStringLiteral("select identyfikator from NIE_MA_TAKIEJ_TABELI"), rows);
        const ui::MessageRecord box = d.waitMessage();
        EXPECT_EQ(box.request.caption, kCaptionOstrzezenie);
        EXPECT_TRUE(box.request.text.contains(QStringLiteral("NIE_MA_TAKIEJ_TABELI"))) << box.request.text.toStdString();
        d.answer(box, 1);
        const rt::ReportDocument doc = d.waitReport(++reports).document;
        ASSERT_EQ(doc.pages.size(), 1u);
        const QStringList lines = doc.lines(1);
        EXPECT_TRUE(lines.contains(kColumns));
        EXPECT_TRUE(lines.contains(QStringLiteral("Koniec wydruku")));
    }
}

TEST_F(QueryReportTest, NoCompanyNoReport)
{
    // The order matters: the table is not renamed back and the company number 9999 stays set, so
    // the case with the renamed table comes last. A missing company gives the note alone; a
    // failing read gives a warning first.
    struct Case { bool broken; bool printer; const char *warning; const char *note; } cases[] = {
        {false, false, nullptr, "Nothing to Preview."},
        {false, true, nullptr, "Nothing to Print."},
        {true, false, "Record Retrieval Error", "Nothing to Preview."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.note);
        DANE_DRUKARKA_EKRAN = c.printer ? 0 : 1;
        if (c.broken)
            sql(QStringLiteral("alter table FIRMA rename to FIRMA_ODLOZONA"));
        else
            DANE_ID_FIRMY = 9999;
        const int t = run();
        if (c.warning) {
            const ui::MessageRecord w = d.waitMessage();
            EXPECT_EQ(w.request.caption, QLatin1String(c.warning));
            EXPECT_TRUE(w.request.text.endsWith(QStringLiteral(" file.  Returning to previous window."))) << w.request.text.toStdString();
            EXPECT_TRUE(w.request.text.contains(QStringLiteral("record from the FIRMA"))) << w.request.text.toStdString();
            d.answer(w, 1);
        }
        const ui::MessageRecord note = d.waitMessage();
        EXPECT_EQ(note.request.caption, QStringLiteral("NOTE..."));
        EXPECT_EQ(note.request.text, QLatin1String(c.note));
        EXPECT_EQ(note.request.icon, rt::Icon::Information);
        d.answer(note, 1);
        EXPECT_TRUE(d.waitThreadEnded(t));
        EXPECT_TRUE(d.reports().empty());
    }
}
