/*
 * Checks the calendar rules of fiscal years and the choice of a chart of accounts template,
 * without a window or a database. Periods are day numbers: a month is coded by its second day, the
 * opening balance BO by the first day of the year and the closing balance BZ by the 28th of the
 * last month. The list of periods, the conversion of names back to codes and the test for a closed
 * period all rest on this coding. Most tests are tables of cases placed on both sides of a limit.
 */
#include <libs/coredata/coredata.h>
#include <years/years.h>

#include <gtest/gtest.h>

namespace {

long day(int y, int m, int d) { return coredata::toDayNumber(QDate(y, m, d)); }

// Strips the rows to their names so that part of a list can be compared in one expectation.
QStringList names(const std::vector<coredata::OkresRow> &rows)
{
    QStringList out;
    for (const auto &r : rows)
        out << r.NAZWA;
    return out;
}

} // namespace

TEST(Okresy, CalendarYearListsMonthsThenTheClosingBalance)
{
    const auto rows = years::okresyRoku(day(2024, 1, 1), day(2024, 12, 31));
    // Twelve months and BZ. The assertion stops the test here, because front(), back() and
    // rows[11] need the rows to exist.
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows.front().NAZWA, "Styczeń");
    EXPECT_EQ(rows.front().DATA, day(2024, 1, 2));
    EXPECT_EQ(rows[11].NAZWA, "Grudzień");
    EXPECT_EQ(rows.back().NAZWA, "BZ");
    // The 28th sorts BZ after December, coded as the 2nd, and exists in every month, so a year may
    // end in February too.
    EXPECT_EQ(rows.back().DATA, day(2024, 12, 28));
}

TEST(Okresy, YearOverTwoCalendarYearsNamesMonthsWithTheirYear)
{
    const auto rows = years::okresyRoku(day(2023, 10, 1), day(2024, 9, 30));
    // Two blanks separate year and month. The name is also what gets converted back to a code, so
    // the spacing matters.
    EXPECT_EQ(names(rows).mid(0, 4), (QStringList{"2023  Październik", "2023  Listopad", "2023  Grudzień", "2024  Styczeń"}));
    EXPECT_EQ(rows.back().DATA, day(2024, 9, 28));
    // at most 25 months, whatever the dates say
    EXPECT_EQ(years::okresyRoku(day(2020, 1, 1), day(2023, 12, 31)).size(), 26u);
}

TEST(Okresy, StoredNamesTurnBackIntoCodes)
{
    // A code of 0 means the name was not recognised. "marzec" fails because case counts, and
    // "Luty" fails because a year over two calendar years needs the year in the name.
    struct Case { const char *name; long first, last, code; } cases[] = {
        {"Marzec", day(2024, 1, 1), day(2024, 12, 31), day(2024, 3, 2)},
        {"BO", day(2024, 1, 1), day(2024, 12, 31), day(2024, 1, 1)},
        {"BZ", day(2024, 1, 1), day(2024, 12, 31), day(2024, 12, 28)},
        {"2024  Luty", day(2023, 10, 1), day(2024, 9, 30), day(2024, 2, 2)},
        {"2023  Grudzień", day(2023, 10, 1), day(2024, 9, 30), day(2023, 12, 2)},
        {"BO", day(2023, 10, 1), day(2024, 9, 30), day(2023, 10, 1)},
        {"marzec", day(2024, 1, 1), day(2024, 12, 31), 0},
        {"Luty", day(2023, 10, 1), day(2024, 9, 30), 0},
        {"", day(2024, 1, 1), day(2024, 12, 31), 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(years::okresZNazwy(QString::fromUtf8(c.name), c.first, c.last), c.code) << c.name;
    // every name the list shows comes back as its own code
    for (const auto &r : years::okresyRoku(day(2023, 10, 1), day(2024, 9, 30)))
        EXPECT_EQ(years::okresZNazwy(r.NAZWA, day(2023, 10, 1), day(2024, 9, 30)), r.DATA) << r.NAZWA.toStdString();
}

TEST(RokObrotowy, ClosedPeriods)
{
    coredata::LataObrotoweRecord y;
    // Closed through March: the codes of January and March count as closed, that of April does
    // not.
    y.ZAMKNIETY_OKRES = day(2024, 3, 2);
    EXPECT_TRUE(years::okresZamkniety(y, day(2024, 1, 2)));
    EXPECT_TRUE(years::okresZamkniety(y, day(2024, 3, 2)));
    EXPECT_FALSE(years::okresZamkniety(y, day(2024, 4, 2)));
    // The day 1 January lies before the closed period, yet it is the code of BO, which is not
    // closed merely because later months are.
    EXPECT_FALSE(years::okresZamkniety(y, day(2024, 1, 1)));
    EXPECT_FALSE(years::okresZamkniety(y, day(2024, 12, 28)));
    // With the opening balance closed and status "2", both balances count as closed, although the
    // last closed period is still March and BZ lies well after it.
    y.ZAMKNIETE_BO = 1;
    y.STATUS = "2";
    EXPECT_TRUE(years::okresZamkniety(y, day(2024, 1, 1)));
    EXPECT_TRUE(years::okresZamkniety(y, day(2024, 12, 28)));
}

TEST(RokObrotowy, ValidSpan)
{
    // The limits are inclusive and counted in days between the dates. From 1 January 2015 to 2
    // January 2017 is 365 + 366 + 1 = 732 days and passes; 733 does not. The limit for a first
    // year is 562. An end on or before the start is refused, and so is a start of 0.
    struct Case { long first, last, max; bool ok; } cases[] = {
        {day(2015, 1, 1), day(2017, 1, 2), years::kMaksRozpietoscRoku, true},
        {day(2015, 1, 1), day(2017, 1, 3), years::kMaksRozpietoscRoku, false},
        {day(2015, 1, 1), day(2015, 1, 1), years::kMaksRozpietoscRoku, false},
        {day(2015, 1, 2), day(2015, 1, 1), years::kMaksRozpietoscRoku, false},
        {day(2024, 1, 1), day(2024, 1, 1) + 562, years::kMaksRozpietoscPierwszegoRoku, true},
        {day(2024, 1, 1), day(2024, 1, 1) + 563, years::kMaksRozpietoscPierwszegoRoku, false},
        {0, day(2024, 1, 1), years::kMaksRozpietoscRoku, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(years::zakresRokuPoprawny(c.first, c.last, c.max), c.ok) << c.first << ".." << c.last;
}

TEST(RokObrotowy, ProposedNextYear)
{
    // With an earlier year, the new one starts the day after its end and that start is locked. The
    // name is the year of that end plus one, so 30 June 2016 gives "2017", running from 1 July
    // 2016 to 31 December 2017. Without an earlier year, the server's year supplies a full
    // calendar year with a free start.
    struct Case { long latestEnd; int serverYear; const char *name; long first, last; bool locked; } cases[] = {
        {day(2015, 12, 31), 0, "2016", day(2016, 1, 1), day(2016, 12, 31), true},
        {day(2016, 6, 30), 0, "2017", day(2016, 7, 1), day(2017, 12, 31), true},
        {day(2015, 1, 1), 0, "2016", day(2015, 1, 2), day(2015, 12, 31), true},
        {0, 2016, "2016", day(2016, 1, 1), day(2016, 12, 31), false},
    };
    for (const auto &c : cases) {
        const auto p = years::propozycjaNowegoRoku(c.latestEnd, c.serverYear);
        EXPECT_EQ(p.nazwa, c.name);
        EXPECT_EQ(p.poczatek, c.first);
        EXPECT_EQ(p.koniec, c.last);
        EXPECT_EQ(p.poczatekStaly, c.locked);
    }
}

TEST(RokObrotowy, TemplateOfTheChartOfAccounts)
{
    const QString z4 = years::kTylkoZespol4, z5 = years::kTylkoZespol5, z45 = years::kZespol4i5;
    // For a budget unit the legal form decides, whatever p and the variant are; capitals and
    // trailing blanks do not matter. The same form without the budget flag falls back to the
    // general rule: p = 1 gives -1, -2 or -3 by variant, p = 0 gives -4, -5 or -6. With p = 2
    // there is no template and the code is empty.
    struct Case { bool budget; const char *form; long p; QString variant; const char *code; int defaults; } cases[] = {
        {true, "Jednostka budżetowa", 0, z45, "-10", 1},
        {true, "JEDNOSTKA BUDŻETOWA  ", 1, z4, "-10", 1},
        {true, "Jednostka samorządu teryt.", 2, z5, "-11", 1},
        {false, "Jednostka budżetowa", 0, z45, "-6", 0},
        {true, "Spółka z o.o.", 1, z4, "-1", 1},
        {false, "Spółka z o.o.", 1, z5, "-2", 0},
        {false, "Spółka z o.o.", 1, z45, "-3", 0},
        {false, "Spółka z o.o.", 0, z4, "-4", 0},
        {false, "Spółka z o.o.", 0, z5, "-5", 0},
        {false, "Spółka z o.o.", 0, QStringLiteral("ZESPÓŁ 4 I 5"), "-6", 0},
        {false, "Spółka z o.o.", 2, z45, "", 0},
    };
    for (const auto &c : cases) {
        const auto w = years::wzorzecPlanuKont(c.budget, QString::fromUtf8(c.form), c.p, c.variant);
        EXPECT_EQ(w.kod, QString::fromLatin1(c.code)) << c.form << " " << c.p;
        // Without a template the default options mean nothing, so they are compared only when a
        // code was found. In the table they follow the budget flag.
        if (!w.kod.isEmpty()) {
            EXPECT_EQ(w.opcjeDomyslne, c.defaults) << c.form << " " << c.p;
        }
    }
}
