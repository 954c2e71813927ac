/*
 * Runs statements through EXECSQL, EXECVAX, EXECVAY and the FUNC calls, and checks what a caller
 * can observe afterwards: the error code, the error text and the result buffers. An EXEC call runs
 * the statement and records its outcome; NEXT then brings one row into the buffer it is given and
 * tells whether there was one. FUNCVAY and FUNCVAZ do both in one call and return the value as
 * text. Buffers and error state belong to the calling thread, and a later call replaces them, so
 * the order of calls and checks matters.
 */
#include "dbtest.h"

#include <libs/commonfuncs/commonfuncs.h>

#include <atomic>
#include <thread>

namespace {

class Runners : public DbTest {};

TEST_F(Runners, NoRowLeavesColumnOneAtZeroAndTextsEmpty)
{
    // Fills the buffer with 5 first, so that the zero seen further down proves the missed read
    // cleared it and not that it was never set.
    EXECSQL(QStringLiteral("select 5, 'a', 'b', 7"));
    ASSERT_TRUE(NEXT(ZAPYTANIESQL));
    EXPECT_EQ(ZAPYTANIESQL.KOL1, db::Decimal(5));
    EXECSQL(QStringLiteral("select id_firmy, nazwa, nazwa_pelna, 1 from FIRMA where id_firmy = ?"), {-5});
    // Finding no row is not an error of the statement: the code stays 0 here and becomes
    // kErrNoRecord only when NEXT comes back empty.
    EXPECT_EQ(ERRORCODE(), 0);
    EXPECT_FALSE(NEXT(ZAPYTANIESQL));
    EXPECT_EQ(ERRORCODE(), kErrNoRecord);
    EXPECT_TRUE(ZAPYTANIESQL.KOL1.isZero());
    EXPECT_TRUE(ZAPYTANIESQL.KOL2.isEmpty());
    EXPECT_TRUE(ZAPYTANIESQL.KOL3.isEmpty());
    EXPECT_EQ(FUNCVAY(QStringLiteral("select nazwa from FIRMA where id_firmy = ?"), {-5}), QString());
}

TEST_F(Runners, TextLeftEmptyIsStoredAsEmptyNotMissing)
{
    // a form's untouched entry holds a null text; NOT NULL text columns take it as ''
    for (const QVariant &empty : {QVariant(QString()), QVariant(QStringLiteral(""))}) {
        // Both passes insert the same id, so the row of the first pass has to go before the second
        // one can insert and count exactly one.
        EXECSQL(QStringLiteral("delete from FIRMA where id_firmy = 8"));
        EXECSQL(QStringLiteral("insert into FIRMA (id_firmy, nazwa, nazwa_pelna, zordi) values (8, 'Pusta', ?, 1)"), {empty});
        ASSERT_EQ(ERRORCODE(), 0) << FILEERROR().toStdString();
        EXPECT_EQ(FUNCVAY(QStringLiteral("select count(*) from FIRMA where id_firmy = 8 and nazwa_pelna = ''")), "1");
    }
    // QVariant(QString()) carries the string type and is stored as ''; QVariant() carries none and
    // reaches the statement as null, so the case gives 1.
    EXPECT_EQ(FUNCVAY(QStringLiteral("select case when ? is null then 1 else 0 end"), {QVariant()}), "1")
        << "a value with no type stays a missing value";
}

TEST_F(Runners, FailingStatementSetsErrorAndServerText)
{
    // The row of this good statement is left unread on purpose: after the failure below, NEXT must
    // not hand it out.
    EXECSQL(QStringLiteral("select 1"));
    EXECSQL(QStringLiteral("select nie_ma_kolumny from FIRMA"));
    EXPECT_EQ(ERRORCODE(), kErrServer);
    EXPECT_TRUE(FILEERROR().contains(QLatin1String("nie_ma_kolumny"))) << FILEERROR().toStdString();
    EXPECT_FALSE(NEXT(ZAPYTANIESQL));
    EXPECT_TRUE(ZAPYTANIESQL.KOL1.isZero());
}

TEST_F(Runners, HostileNameIsStoredAndReadBackAsData)
{
    // Pasted into the statement, the quote would end the literal and the rest would run as SQL;
    // bound as a value it comes back letter for letter.
    const QString name = QStringLiteral("O'Brien'); DROP TABLE FIRMA;--");
    EXECSQL(QStringLiteral("insert into FIRMA (id_firmy, nazwa, zordi) values (?, ?, 1)"), {7, name});
    ASSERT_EQ(ERRORCODE(), 0) << FILEERROR().toStdString();
    EXPECT_EQ(FUNCVAY(QStringLiteral("select nazwa from FIRMA where id_firmy = ?"), {7}), name);
    EXPECT_EQ(FUNCVAY(QStringLiteral("select count(*) from FIRMA where nazwa = ?"), {name}), QStringLiteral("1"));
}

TEST_F(Runners, BuffersKeepTheirLayouts)
{
    // Longer than two of the buffers hold: the same 600 characters come back as 255 from VAX_FK
    // and 500 from VAY_FK, while FUNCVAZ cuts 5000 to 4000.
    const QString longText(600, QLatin1Char('x'));
    EXECVAX(QStringLiteral("select ?, 12.5, null"), {longText});
    ASSERT_TRUE(NEXT(VAX_FK));
    EXPECT_EQ(VAX_FK.col(1).size(), 255);
    EXPECT_EQ(VAX_FK.col(2), QStringLiteral("12.5"));
    // fromUnits counts hundredths, so 12.5 is 1250 units; one column can be read as text with col
    // and as an amount with num.
    EXPECT_EQ(VAX_FK.num(2), db::Decimal::fromUnits(1250));
    EXPECT_TRUE(VAX_FK.col(3).isEmpty());
    EXECVAY(QStringLiteral("select ?"), {longText});
    ASSERT_TRUE(NEXT(VAY_FK));
    EXPECT_EQ(VAY_FK.col(1).size(), 500);
    EXPECT_EQ(FUNCVAZ(QStringLiteral("select ?"), {QString(5000, QLatin1Char('y'))}).size(), 4000);
    // Decimals keep their exact value both ways.
    EXECSQL(QStringLiteral("select ?, 'x', 'y', 0.1 + 0.2"), {QVariant::fromValue(db::Decimal::fromUnits(1234567890123))});
    ASSERT_TRUE(NEXT(ZAPYTANIESQL));
    EXPECT_EQ(ZAPYTANIESQL.KOL1.toString(), QStringLiteral("12345678901.23"));
    // In binary floating point 0.1 + 0.2 is 0.30000000000000004; the column must give the amount
    // with two decimals.
    EXPECT_EQ(ZAPYTANIESQL.KOL4.toString(), QStringLiteral("0.30"));
}

TEST_F(Runners, StatementWithoutRowsIsFollowedByOneIgnoredRead)
{
    EXECSQL(QStringLiteral("update FIRMA set platnik_vat = 2 where id_firmy = 0"));
    EXPECT_EQ(ERRORCODE(), 0);
    // The answer of NEXT is deliberately not checked: reading after an update must only do no
    // harm, and the next line shows the update in place.
    NEXT(ZAPYTANIESQL);
    EXPECT_EQ(FUNCVAY(QStringLiteral("select platnik_vat from FIRMA where id_firmy=0")), QStringLiteral("2"));
}

TEST_F(Runners, NestedExecvayInsideExecvaxLoop)
{
    for (int i = 1; i <= 3; ++i)
        EXECSQL(QStringLiteral("insert into FIRMA (id_firmy, nazwa, zordi) values (?, ?, 1)"), {i, QStringLiteral("F%1").arg(i)});
    // The outer loop keeps its place in VAX_FK while the inner one runs a new statement on VAY_FK
    // for each row. Firm 0 is left out because a new database already holds it.
    EXECVAX(QStringLiteral("select id_firmy from FIRMA where id_firmy <> 0 order by id_firmy"));
    QStringList seen;
    while (NEXT(VAX_FK)) {
        EXECVAY(QStringLiteral("select nazwa from FIRMA where id_firmy = ?"), {VAX_FK.col(1).toInt()});
        while (NEXT(VAY_FK))
            seen << VAY_FK.col(1);
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("F1"), QStringLiteral("F2"), QStringLiteral("F3")}));
}

TEST_F(Runners, EachThreadReadsOnlyItsOwnBuffer)
{
    // The threads only count their mismatches; the one check is made after the joins, in the
    // test's own thread.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 200; ++i) {
                // i stays below 200, so the ranges do not overlap: thread 3 expects 3000 to 3199,
                // and a row from another thread's buffer is noticed by its number.
                EXECSQL(QStringLiteral("select ?, ?"), {t * 1000 + i, QStringLiteral("w%1").arg(t)});
                if (ERRORCODE() != 0 || !NEXT(ZAPYTANIESQL) || ZAPYTANIESQL.KOL1 != db::Decimal(t * 1000 + i)
                    || ZAPYTANIESQL.KOL2 != QStringLiteral("w%1").arg(t))
                    ++wrong;
            }
            // Has to run inside the worker, because it closes the connection of the thread that
            // calls it.
            db::Connection::closeThreadConnection();
        });
    }
    for (auto &th : threads)
        th.join();
    EXPECT_EQ(wrong.load(), 0);
}

TEST_F(Runners, CallAnswersWithResultCodeInColumnOne)
{
    // Registered in capitals and called below as test_kod, so the lookup must ignore case. 7700
    // units are 77.00, which KOL1 gives back as 77.
    server::registerProcedure(QStringLiteral("TEST_KOD"), [](const db::Params &args) {
        db::Result r;
        r.rows.push_back({QVariant::fromValue(db::Decimal::fromUnits(7700)), args.value(0), args.value(1)});
        return r;
    });
    // Bound values and literals reach the procedure as one list in the order they stand, with the
    // literal already unquoted: 'a''b' arrives as a'b.
    EXECSQL(QStringLiteral("CALL test_kod(?, 'a''b')"), {QStringLiteral("x")});
    ASSERT_EQ(ERRORCODE(), 0);
    ASSERT_TRUE(NEXT(ZAPYTANIESQL));
    EXPECT_EQ(ZAPYTANIESQL.KOL1.toInt(), 77);
    EXPECT_EQ(ZAPYTANIESQL.KOL2, QStringLiteral("x"));
    EXPECT_EQ(ZAPYTANIESQL.KOL3, QStringLiteral("a'b"));
    EXECSQL(QStringLiteral("CALL NIE_MA_TAKIEJ(?)"), {1});
    EXPECT_EQ(ERRORCODE(), kErrServer);
    EXPECT_TRUE(FILEERROR().contains(QLatin1String("NIE_MA_TAKIEJ")));
}

TEST_F(Runners, ServerDialectStatementsRunOnTheEmbeddedDatabase)
{
    struct Case { const char *statement; const char *expected; };
    const Case cases[] = {
        {"select count(*) from FIRMA with (NOLOCK) where zordi=1", "1"},
        {"select isnull((select max(id_firmy) from FIRMA where id_firmy > 100),0)", "0"},
        {"select top 1 nazwa from dbo.FIRMA", "Wzorzec"},
        {"select table_name from information_schema.view_table_usage where view_name='ROZRACHUNEK_ZORDI_V'", "ROZRACHUNEK"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FUNCVAY(QString::fromUtf8(c.statement)), QString::fromUtf8(c.expected)) << c.statement << " " << FILEERROR().toStdString();
    EXECSQL(QStringLiteral("select 1,@@version"));
    ASSERT_TRUE(NEXT(ZAPYTANIESQL));
    const QString version = ZAPYTANIESQL.KOL2;
    const int dash = version.indexOf(QLatin1String(" - "));
    // Four characters before the first " - " are read as a number above 2000, so that many must
    // stand there; a missing dash gives -1 and stops here too.
    ASSERT_GT(dash, 4);
    EXPECT_TRUE(version.mid(dash - 4, 4).toInt() > 2000) << version.toStdString();
    EXPECT_EQ(FUNCVAY(QStringLiteral("select isnull(datepart(year,getdate()),0)")).toInt(), QDate::currentDate().year());
}

TEST_F(Runners, UpdateFromTheSameTableTouchesOnlyMatchingRows)
{
    // Document 1 has czy_rk 3 and entry 1 belongs to it; entries 2 and 3 hang on document 2. If
    // the alias r were taken for a table apart from the one updated, all three entries would be
    // marked.
    EXECSQL(QStringLiteral("insert into NAG_DOK (id_nag_dok, id_firmy, id_lata_obrot, czy_rk) values (1, 1, 1, 3), (2, 1, 1, 0)"));
    EXECSQL(QStringLiteral("insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_nag_dok) values (1, 1, 1), (2, 1, 2), (3, 1, 2)"));
    EXECSQL(QStringLiteral("update ROZRACHUNEK set czy_korekta=1 from ROZRACHUNEK r where r.id_nag_dok in "
                           "(select n.id_nag_dok from NAG_DOK n where n.czy_rk=3)"));
    ASSERT_EQ(ERRORCODE(), 0) << FILEERROR().toStdString();
    EXPECT_EQ(FUNCVAY(QStringLiteral("select group_concat(id_rozrachunku) from ROZRACHUNEK where czy_korekta=1")),
              QStringLiteral("1"));
}

TEST_F(Runners, LostConnectionGivesTheDriversText)
{
    db::Settings s;
    s.backend = db::Settings::Backend::Odbc;
    // No driver has this name, so connecting fails, and the failure shows up at the first
    // statement as an ordinary server error with a text.
    s.odbcConnectionString = QStringLiteral("DRIVER={NoSuchDriver};SERVER=nowhere;");
    db::setSettings(s);
    EXECSQL(QStringLiteral("select 1"));
    EXPECT_EQ(ERRORCODE(), kErrServer);
    EXPECT_FALSE(FILEERROR().isEmpty());
    EXPECT_FALSE(NEXT(ZAPYTANIESQL));
}

} // namespace
