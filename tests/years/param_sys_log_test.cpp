/*
 * Tests the browse of the parameter change log and the report printed from it. wpisy() writes
 * numbered log rows for two companies, and each number reappears in the text "zmiana NN", so the
 * order of a list or a page can be compared with kolejne(). Some tests go through the editor, its
 * history button and the print options; others start the report directly from a registered test
 * procedure to pass it a chosen sort and direction. A comparison with a stored layout covers the
 * look of the first page.
 */
#include "parametry_fixture.h"

#include "support/golden.h"

#include <QDir>

namespace {

class ParamSysLogTest : public ParametryTest {
protected:
    void SetUp() override
    {
        ParametryTest::SetUp();
        GGG::EMAILPDFSAVEAS = 0;
        DANE_DRUKARKA_EKRAN = 1;
        // The report prints login and surname together, and the page test expects "ADAM Adamski".
        sql("update UZYTKOWNIK_FK set nazwisko = 'Adamski' where id_uzytkownika = ?", {qlonglong(adam)});
        beta = company("Beta");
        beta2026 = year(beta, "B2026", QDate(2026, 1, 1), QDate(2026, 12, 31));
    }
    /** `n` log rows, two a day, alternating between the companies; the
     *  changed value tells the row: "zmiana 01" ... */
    void wpisy(int n)
    {
        std::vector<db::Params> rows;
        // Row i falls on day (i - 1) / 2 after 1 March: rows 1 and 2 on 1 March, rows 3 and 4 on 2
        // March, row 80 on 9 April. Odd rows belong to Alfa with option 230, even ones to Beta
        // with option 105.
        const long first = coredata::toDayNumber(QDate(2026, 3, 1));
        for (int i = 1; i <= n; ++i)
            rows.push_back({i % 2 ? 230 : 105, qlonglong(i % 2 ? alfa : beta), qlonglong(i % 2 ? rok2026 : beta2026),
                            qlonglong(adam), qlonglong(first + (i - 1) / 2), QStringLiteral("było %1").arg(i, 2, 10, QLatin1Char('0')),
                            QStringLiteral("zmiana %1").arg(i, 2, 10, QLatin1Char('0'))});
        // A failed assertion here leaves this helper, not the calling test, which then goes on
        // without the rows.
        ASSERT_TRUE(db::executeMany("insert into OPCJE_LOG (id_opcje, id_firmy, id_lata_obrot, id_uzytkownika, data_zmiany, zmiana_z, zmiana_na) "
                                    "values (?, ?, ?, ?, ?, ?, ?)",
                                    rows)
                        .ok);
    }
    rt::WindowPtr otworzHistorie(const rt::WindowPtr &editor)
    {
        d.press(editor, "?B_HISTORIA");
        return d.waitWindow("Param_sys_log");
    }
    // Keeps the printed lines that carry a log row and takes the text after the last separator,
    // which is the new value. Headings and footers contain "zmian" but not "zmiana " and drop out.
    static QStringList zmiany(const QStringList &lines)
    {
        QStringList out;
        for (const QString &l : lines)
            if (l.contains(QLatin1String("zmiana ")))
                out << l.section(QStringLiteral(" | "), -1);
        return out;
    }
    rt::ReportDocument drukuj(const rt::WindowPtr &w)
    {
        // The number of the coming report must be worked out before printing starts, or a second
        // print in the same test could pick up the wrong one.
        const int next = int(d.reports().size()) + 1;
        d.press(w, "?B_AKTYWNOSC");
        auto opcje = d.waitWindow("PARAM_PRN_BRO");
        d.press(opcje, "?OK");
        const ui::ReportRecord r = d.waitReport(next);
        d.settle(w);
        return r.document;
    }
    // Both ends are included and the direction follows from them: kolejne(5, 1) runs from "zmiana
    // 05" down to "zmiana 01".
    static QStringList kolejne(int from, int to)
    {
        QStringList out;
        for (int i = from; from <= to ? i <= to : i >= to; i += from <= to ? 1 : -1)
            out << QStringLiteral("zmiana %1").arg(i, 2, 10, QLatin1Char('0'));
        return out;
    }
    long beta = 0, beta2026 = 0;
};

} // namespace

// The log of every company, the latest first, with what is gone left empty;
// the editor's thread stands twice in the register while the log is open.
TEST_F(ParamSysLogTest, ListsEveryCompanyLatestFirstAndKeepsRowsOfWhatIsGone)
{
    wpisy(4);
    // The ids 9999, 777, 778 and 779 refer to nothing in the database. The row must still be
    // listed, and its date, the latest of all, puts it first.
    sql("insert into OPCJE_LOG (id_opcje, id_firmy, id_lata_obrot, id_uzytkownika, data_zmiany, zmiana_z, zmiana_na) "
        "values (9999, 777, 778, 779, ?, 'x', 'zmiana 05')",
        {qlonglong(coredata::toDayNumber(QDate(2026, 3, 9)))});
    auto editor = otworz();
    auto w = otworzHistorie(editor);
    EXPECT_EQ(w->title(), "Historia zmian parametrów pracy firmy");
    EXPECT_EQ(rt::DANE_WATKI().count(), 2);
    EXPECT_EQ(d.column(w, "?LIST1", 6), kolejne(5, 1));
    const auto rows = d.rows(w, "?LIST1");
    // The date survives because it is stored in the log row itself; the other four cells are
    // looked up by id.
    EXPECT_EQ(rows[0].cells.mid(0, 5), (QStringList{"", "", "", "09-03-2026", ""})) << "company, year, user and option are gone";
    EXPECT_EQ(rows[1].cells.mid(0, 5),
              (QStringList{"Beta", "B2026", "ADAM", "02-03-2026", value("select nazwa_opcji from OPCJE where id_opcje = 105").toString()}));

    // Reverses the browse. Two rows share each day, so the exact sequence also checks the order
    // within a day.
    d.press(w, "?B_ROS_MAL");
    EXPECT_EQ(d.column(w, "?LIST1", 6), kolejne(1, 5));
    d.press(w, "?CLOSE");
    d.waitClosed(w);
    d.settle(editor);
    EXPECT_EQ(rt::DANE_WATKI().count(), 1);
    zamknijBezPytania(editor);
}

// The report prints what the browse lists in its order: 37 rows under the
// heading of the first page, 40 on the next, the column headings on each.
TEST_F(ParamSysLogTest, TheReportPrintsTheListedRowsPageByPage)
{
    wpisy(80);
    auto editor = otworz();
    auto w = otworzHistorie(editor);
    rt::ReportDocument doc = drukuj(w);
    EXPECT_EQ(doc.job, "Prn_zmiany_opcji");
    EXPECT_EQ(doc.orientation, rt::Orientation::Landscape);
    // 80 rows make 37 + 40 + 3, hence three pages. The assertion protects the page loop below.
    ASSERT_EQ(doc.pages.size(), 3u);
    // Latest first: page one holds rows 80 to 44, page two 43 to 4, page three 3 to 1.
    const std::vector<QStringList> perPage = {kolejne(80, 44), kolejne(43, 4), kolejne(3, 1)};
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        const QStringList lines = doc.lines(p);
        EXPECT_EQ(zmiany(lines), perPage[size_t(p - 1)]);
        EXPECT_EQ(lines.filter(QStringLiteral("Zmieniono na...")).size(), 1);
        EXPECT_TRUE(lines.last().endsWith(QStringLiteral("| Strona | %1 | / | 3").arg(p))) << lines.last().toStdString();
    }
    EXPECT_EQ(doc.lines(1).filter(QStringLiteral("Historia zmian parametrów pracy firmy")).size(), 2) << "heading and footer";
    EXPECT_TRUE(doc.lines(3).filter(QStringLiteral("Koniec wydruku")).size() == 1);
    // Row 80 is even, so it belongs to Beta, and its day is 39 days after 1 March. The leading 1
    // is the position in the print, not the number of the log row.
    const QString first = doc.lines(1).filter(QStringLiteral("zmiana 80")).value(0);
    EXPECT_TRUE(first.startsWith(QStringLiteral("1 | Beta | B2026 | ADAM Adamski | 09-04-2026 | "))) << first.toStdString();

    // The report must follow the browse when its order is reversed, so the first page now starts
    // with row 1 and again holds 37 rows.
    d.press(w, "?B_ROS_MAL");
    doc = drukuj(w);
    EXPECT_EQ(zmiany(doc.lines(1)), kolejne(1, 37));
    d.press(w, "?CLOSE");
    d.waitClosed(w);
    zamknijBezPytania(editor);
}

// Any sort choice but the date's orders by the day ascending, whatever the
// direction; rows of one day keep the order of their numbers.
TEST_F(ParamSysLogTest, OrderRulesOfTheReport)
{
    wpisy(6);
    // Registered as a procedure so that the report runs on a thread of its own. Start parameters
    // are strings, so sort and direction are converted back to numbers.
    rt::procedures::add("Test_Prn_zmiany_opcji", [](const QString &sort, const QString &asc, const QString &) {
        DANE_OPIS_PRN.clear();
        years::Prn_zmiany_opcji("Historia zmian parametrów pracy firmy", {}, 0, std::uint8_t(sort.toInt()), std::uint8_t(asc.toInt()));
    });
    // Sort 1 is the date, where direction 0 gives 6 to 1, reversing the rows within a day too.
    // With sort 0 the direction has no effect and both cases give 1 to 6.
    struct Case { const char *sort, *asc; QStringList order; } cases[] = {
        {"1", "1", kolejne(1, 6)}, {"1", "0", kolejne(6, 1)}, {"0", "0", kolejne(1, 6)}, {"0", "1", kolejne(1, 6)}};
    for (const auto &c : cases) {
        const int next = int(d.reports().size()) + 1;
        const int t = d.start("Test_Prn_zmiany_opcji", c.sort, c.asc);
        const ui::ReportRecord r = d.waitReport(next);
        EXPECT_TRUE(d.waitThreadEnded(t));
        EXPECT_EQ(zmiany(r.document.lines(1)), c.order) << c.sort << c.asc;
    }
}

// The first page as it is laid out: landscape, the heading, one description
// line, the eight column boxes and a row of each kind (a company, fiscal year,
// user or parameter that is gone prints empty).
TEST_F(ParamSysLogTest, FirstPageAsDesigned)
{
    // The page heading and print date are fixed, since a changing value would make the comparison
    // with the stored layout fail.
    DANE_NAGLOWEK_STRONY = QStringLiteral("Belvo Software,  Program finansowo-księgowy KV-Zordi, wersja 8.10.6");
    DANE_DATA_WYDRUKU = coredata::toDayNumber(QDate(2026, 12, 18));
    wpisy(2);
    sql("insert into OPCJE_LOG (id_opcje, id_firmy, id_lata_obrot, id_uzytkownika, data_zmiany, zmiana_z, zmiana_na) "
        "values (9999, 777, 778, 779, ?, 'x', 'zmiana 03')",
        {qlonglong(coredata::toDayNumber(QDate(2026, 3, 9)))});
    rt::procedures::add("Test_Prn_zmiany_opcji_opis", [](const QString &, const QString &, const QString &) {
        DANE_OPIS_PRN.clear();
        // One description line, so that its place on the page is part of the compared layout.
        DANE_OPIS_PRN << QStringLiteral("Firma: Alfa");
        // Sort 1 with direction 0 prints the latest first, so the row whose company, year, user
        // and option are gone comes at the top.
        years::Prn_zmiany_opcji("Historia zmian parametrów pracy firmy", {}, 0, 1, 0);
    });
    const int t = d.start("Test_Prn_zmiany_opcji_opis");
    const ui::ReportRecord r = d.waitReport(1);
    EXPECT_TRUE(d.waitThreadEnded(t));
    // Compares the whole layout with the stored text, so a deliberate change to the report's
    // design needs that file updated too.
    testsupport::expectGolden(QDir(QStringLiteral(ZORDI_TESTS_DIR)).filePath(QStringLiteral("golden/zmiany_opcji.txt")),
                              r.document.layout());
}
