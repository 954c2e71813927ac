/*
 * Prints the log of user activity with admin::Prn_log and checks the pages that come out. The
 * fixture fills the log table, runs the report on a thread of its own, waits for the document and
 * picks the log rows out of its pages. On top of that the tests check paging, the sort choices
 * with the filter, and the whole layout against a stored picture. Rows inserted in a test stay for
 * its later prints, so the order of the cases matters.
 */
#include "report_fixture.h"

#include <admin/uzytkownik_fk_log.h>

namespace {

const QString kTitle = QStringLiteral("Aktywność użytkowników   ");

class PrnLogTest : public ReportTest {
protected:
    void SetUp() override
    {
        // Must go first: the user ADAM and the company in DANE_ID_FIRMY are only read below, not
        // made.
        ReportTest::SetUp();
        adam = long(value("select id_uzytkownika from UZYTKOWNIK_FK where identyfikator = 'ADAM'").toLongLong());
        sql("update UZYTKOWNIK_FK set nazwisko = 'Adamski' where id_uzytkownika = ?", {qlonglong(adam)});
        alfa = DANE_ID_FIRMY.get();
        rok = year(alfa, QStringLiteral("2026"), QDate(2026, 1, 1), QDate(2026, 12, 31));
    }
    /** `n` rows of the log a minute apart, details "Wpis 001" ... */
    void wpisy(int n, const char *modul = "SYS", int first = 1)
    {
        // The number in the details also sets the time: row 1 is at 08:01 and row 110 at 09:50, so
        // a higher number is a newer entry. `first` lets a later call carry on the numbering
        // without repeating a time. With n = 0 the list is empty, and the insert still has to
        // succeed.
        std::vector<db::Params> rows;
        for (int i = first; i < first + n; ++i)
            rows.push_back({qlonglong(adam), qlonglong(alfa), qlonglong(rok), QString::fromLatin1(modul), QStringLiteral("I"),
                            QStringLiteral("Wpis %1").arg(i, 3, 10, QLatin1Char('0')),
                            QDateTime(QDate(2026, 3, 1), QTime(8, 0)).addSecs(60 * i).toString("yyyy-MM-dd HH:mm:ss")});
        ASSERT_TRUE(db::executeMany("insert into UZYTKOWNIK_FK_LOG (ID_UZYTKOWNIKA, ID_FIRMY, ID_LATA_OBROT, MODUL_OPERACJI, "
                                    "RODZAJ_OPERACJI, SZCZEGOLY_OPERACJI, DATACZAS) values (?, ?, ?, ?, ?, ?, ?)",
                                    rows)
                        .ok);
    }
    rt::ReportDocument print(const filtr::Filter &filter, int sort = 1, int ascending = 0)
    {
        // Taken before the report starts, so that the wait below is for this run's document and
        // not for one left by an earlier print in the same test.
        const int next = int(d.reports().size()) + 1;
        const int t = startReport([=] {
            DANE_NAGLOWEK_WYDRUKU = kTitle;
            DANE_OPIS_PRN.clear();
            admin::Prn_log(kTitle, filter, 0, std::uint8_t(sort), std::uint8_t(ascending));
        });
        const ui::ReportRecord r = d.waitReport(next);
        EXPECT_TRUE(d.waitThreadEnded(t));
        return r.document;
    }
    static QStringList wiersze(const rt::ReportDocument &doc, int page)
    {
        QStringList out;
        // Rows are known by the "Wpis " in their details, which keeps headings, rules and the
        // footer out of the count. Entries with other details are not found by this.
        for (const QString &l : doc.lines(page))
            if (l.contains(QLatin1String("Wpis ")))
                out << l;
        return out;
    }
    long adam = 0, alfa = 0, rok = 0;
};

} // namespace

TEST_F(PrnLogTest, RowsPerPageTheHeaderOnEveryPageAndTheEnd)
{
    // 37 rows under the report's heading, then 40 a page; a page that the
    // last row fills leaves the end to a page of its own
    struct Case { int rows; std::vector<int> perPage; } cases[] = {
        {0, {0}}, {36, {36}}, {37, {37, 0}}, {110, {37, 40, 33}},
    };
    int done = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rows);
        // Adds only what is missing from the previous case: 0, 36, 1 and then 73 rows. The cases
        // must therefore stay in rising order of rows.
        wpisy(c.rows - done, "SYS", done + 1);
        done = c.rows;
        const rt::ReportDocument doc = print(admin::log::bezUkrytych());
        EXPECT_EQ(doc.orientation, rt::Orientation::Landscape);
        const int n = int(c.perPage.size());
        ASSERT_EQ(int(doc.pages.size()), n);
        int row = 0;
        for (int p = 1; p <= n; ++p) {
            const QStringList lines = doc.lines(p);
            // Looks for part of a line, since the column title shares its line with the other
            // titles.
            EXPECT_EQ(lines.filter(QStringLiteral("Szczegóły operacji")).size(), 1) << "page " << p;
            EXPECT_EQ(wiersze(doc, p).size(), c.perPage[size_t(p - 1)]) << "page " << p;
            row += int(wiersze(doc, p).size());
            EXPECT_TRUE(lines.last().endsWith(QStringLiteral("| Strona | %1 | / | %2").arg(p).arg(n))) << lines.last().toStdString();
            EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Aktywność użytkowników"))) << lines.last().toStdString();
        }
        EXPECT_EQ(row, c.rows);
        const QStringList last = doc.lines(n);
        const int end = int(last.indexOf(QStringLiteral("Koniec wydruku")));
        // indexOf gives -1 when the end line is missing. Stopping here keeps the two lookups
        // before it inside the list.
        ASSERT_GT(end, 2);
        EXPECT_EQ(last[end - 1], QStringLiteral("---"));
        EXPECT_EQ(last[end - 2], QStringLiteral("---"));
        EXPECT_EQ(pagesWith(doc, QStringLiteral("Koniec wydruku")), std::vector<int>{n});
        // With no rows the list is empty and front() would have nothing to return. With 110 rows
        // the first line printed is number 1 and ends with "Wpis 110", the newest entry.
        if (c.rows) {
            // newest first, numbered from 1
            EXPECT_TRUE(wiersze(doc, 1).front().startsWith(QStringLiteral("1 | Alfa | 2026 | ADAM Adamski | ")));
            EXPECT_TRUE(wiersze(doc, 1).front().endsWith(QStringLiteral("Wpis %1").arg(c.rows, 3, 10, QLatin1Char('0'))));
        }
    }
}

TEST_F(PrnLogTest, OrderOfTheSortChoicesAndTheFilterOfTheBrowse)
{
    wpisy(3);
    // The hidden entry is the newest of the four, so it would come first in the newest-first order
    // if the filter let it through.
    wpisy(1, "HID", 4);
    // Sort 1 turns round with the direction, while sort 2 starts with "Wpis 001" both ways. The
    // visible rows share their user, company, year, module and kind, so those columns cannot tell
    // them apart.
    struct Case { int sort, ascending; const char *first; } cases[] = {
        {1, 0, "Wpis 003"}, {1, 1, "Wpis 001"}, {2, 0, "Wpis 001"}, {2, 1, "Wpis 001"},
    };
    for (const auto &c : cases) {
        const auto rows = wiersze(print(admin::log::bezUkrytych(), c.sort, c.ascending), 1);
        ASSERT_EQ(rows.size(), 3) << "the hidden module is never printed";
        EXPECT_TRUE(rows.front().endsWith(QString::fromLatin1(c.first))) << c.sort << c.ascending;
    }
    // Built on the filter without hidden entries, as the browse does, so the added condition
    // narrows it further. Of 001, 002 and 003 only "Wpis 002" contains a 2.
    filtr::Filter f = admin::log::bezUkrytych();
    f.add(filtr::Comparison{"UFL:SZCZEGOLY_OPERACJI", filtr::Op::Contains, "2"});
    EXPECT_EQ(wiersze(print(f), 1).size(), 1);
}

TEST_F(PrnLogTest, LandscapePageAsDesigned)
{
    sql("insert into UZYTKOWNIK_FK (identyfikator, nazwisko) values ('EWA', 'Ewska')");
    const long ewa = long(value("select id_uzytkownika from UZYTKOWNIK_FK where identyfikator = 'EWA'").toLongLong());
    // Each row brings a case of its own: a plain entry, one without a company, a hidden one, one
    // of kind X, and one whose user, company and year numbers are not made by this test and whose
    // kind is blank.
    struct Row { long user, firma, rok; const char *modul, *rodzaj, *szczegoly, *kiedy; } rows[] = {
        {adam, alfa, rok, "SYS", "I", "Utworzenie firmy Alfa", "2026-03-01 08:00:00"},
        {ewa, 0, rok, "KSI", "P", "Poprawienie zapisu bez firmy", "2026-03-02 09:15:30"},
        {adam, alfa, rok, "HID", "I", "Ukryty", "2026-03-03 10:00:00"},
        {ewa, alfa, rok, "VAT", "X", "Usunięcie logu do 01-01-2026", "2026-03-04 11:00:00"},
        {999, 777, 555, "POZ", "", "Zapis nieistniejącego użytkownika", "2026-03-05 12:00:00"},
    };
    for (const Row &r : rows)
        sql("insert into UZYTKOWNIK_FK_LOG (ID_UZYTKOWNIKA, ID_FIRMY, ID_LATA_OBROT, MODUL_OPERACJI, RODZAJ_OPERACJI, "
            "SZCZEGOLY_OPERACJI, DATACZAS) values (?, ?, ?, ?, ?, ?, ?)",
            {qlonglong(r.user), qlonglong(r.firma), qlonglong(r.rok), r.modul, r.rodzaj, QString::fromUtf8(r.szczegoly), r.kiedy});
    const rt::ReportDocument doc = print(admin::log::bezUkrytych());
    expectGolden(QStringLiteral("log_landscape.txt"), doc.layout());
    // The entry of 2 March is number 3: those of 5 and 4 March come before it, and the hidden one
    // of 3 March takes no number. Its company is 0, and neither company nor year appears in the
    // line although the year was stored. The codes P and KSI are printed as words.
    const QStringList lines = doc.lines(1);
    EXPECT_TRUE(lines.contains(QStringLiteral("3 | EWA Ewska | 02-03-2026 09:15:30 | Poprawianie | Księga główna | Poprawienie zapisu bez firmy")))
        << lines.join('\n').toStdString();
}
