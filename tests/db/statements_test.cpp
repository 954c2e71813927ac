/*
 * Checks how the db layer runs SQL with bound values on an embedded database: buffered through
 * db::execute, row by row through db::stream, and in bulk through db::executeMany. The streaming
 * tests first run the same select buffered and take that result as the reference, so both ways of
 * reading have to agree cell by cell. Prepared statements are kept and used again for the same
 * text, which is why the tests also change the schema, overfill the cache and leave out a value.
 * The last test brings a database with an older index up to the current schema and reads SQLite's
 * query plan.
 */
#include "dbtest.h"

#include <db/embedded.h>
#include <db/statement.h>
#include <db/transaction.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include <QSqlQuery>

namespace {

class Statements : public DbTest {};

TEST_F(Statements, KeptStatementFollowsChangesOfTheSchema)
{
    // The runs before the table exists, after it is made and after it gains a column share this
    // one text. A column layout kept from an earlier run would show as a wrong row size: 2 values
    // before the alter, 3 after it.
    const QString read = QStringLiteral("select * from NOWA where id = ?");
    EXPECT_FALSE(db::execute(read, {1}).ok);   // a failed text is not kept
    ASSERT_TRUE(db::execute(QStringLiteral("create table NOWA (id integer primary key, a text)")).ok);
    ASSERT_TRUE(db::execute(QStringLiteral("insert into NOWA values (1, 'x')")).ok);
    EXPECT_EQ(db::execute(read, {1}).rows.at(0).size(), 2);
    // SQLite gives rows already stored the default of an added column, so the row inserted as (1,
    // 'x') must now read 1, x, y.
    ASSERT_TRUE(db::execute(QStringLiteral("alter table NOWA add column b text default 'y'")).ok);
    const db::Result r = db::execute(read, {1});
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(r.rows.at(0).size(), 3);
    EXPECT_EQ(r.rows[0][2].toString(), QStringLiteral("y"));
    // Kept statements hold no lock: the table can go while they stay prepared.
    EXPECT_TRUE(db::execute(QStringLiteral("drop table NOWA")).ok);
}

TEST_F(Statements, StreamedRowsAreReadInTheirOwnTypes)
{
    // Row 1 has a value of each type, row 2 puts nulls beside an empty text, and row 3 has an
    // empty blob, so null and empty must stay apart in both ways of reading.
    ASSERT_TRUE(db::execute(QStringLiteral("create table STRUMIEN (id integer primary key, n integer, r real, t text, b blob)")).ok);
    ASSERT_TRUE(db::execute(QStringLiteral("insert into STRUMIEN values (1, 7, 2.5, 'Łódź', x'0102'), (2, null, null, '', null), "
                                           "(3, -4, 0.1, 'ż', x'')")).ok);
    // The order by matters: streamed rows are matched to the buffered ones by position alone,
    // through seen.
    const QString select = QStringLiteral("select id, n, r, t, b from STRUMIEN where id >= ? order by id");
    const db::Result buffered = db::execute(select, {1});
    ASSERT_TRUE(buffered.ok);
    size_t seen = 0;
    const db::Result r = db::stream(select, {1}, [&](const db::Row &row) {
        EXPECT_EQ(row.columns(), 5);
        // at() checks its range, so a stream giving more rows than the buffered run throws here
        // instead of reading past the end.
        const db::ResultRow &same = buffered.rows.at(seen);
        for (int i = 0; i < row.columns(); ++i) {
            EXPECT_EQ(row.value(i), same.at(i)) << seen << " " << i;
            EXPECT_EQ(row.isNull(i), same.at(i).isNull());
        }
        EXPECT_EQ(row.toString(3), same.at(3).toString());
        EXPECT_EQ(QString::fromUtf8(row.utf8(3)), same.at(3).toString());
        for (int i = 0; i < row.columns(); ++i) {
            // the value looked up once is what the column's own reads give
            const db::Row::Field f = row.field(i);
            EXPECT_EQ(f.type, row.type(i)) << seen << " " << i;
            if (f.type == db::Row::Integer)
                EXPECT_EQ(f.integer, row.toInt(i)) << seen << " " << i;
            if (f.type == db::Row::Text)
                EXPECT_EQ(f.utf8, row.utf8(i)) << seen << " " << i;
        }
        // The target starts longer than the texts read into it, so readUtf8 has to replace the old
        // content and its length; for the empty text of row 2 nothing of it may remain.
        QString kept = QStringLiteral("dłuższy niż każdy z tekstów");
        db::Row::readUtf8(row.field(3).utf8, kept);
        EXPECT_EQ(kept, same.at(3).toString());
        // a statement run again while this one is stepping runs on a copy of its own
        EXPECT_EQ(db::execute(select, {3}).rows.size(), 1u);
        ++seen;
        return true;
    });
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(seen, 3u);
    // The rows went to the callback alone; the result brings back only how the run ended.
    EXPECT_TRUE(r.rows.empty());

    int first = 0;
    EXPECT_TRUE(db::stream(select, {1}, [&](const db::Row &row) {
        EXPECT_EQ(row.type(0), db::Row::Integer);
        EXPECT_EQ(row.type(2), db::Row::Float);
        EXPECT_EQ(row.type(3), db::Row::Text);
        EXPECT_EQ(row.type(4), db::Row::Blob);
        EXPECT_EQ(row.toInt(1), 7);
        EXPECT_EQ(row.toDouble(2), 2.5);
        ++first;
        return false;   // enough: the rest is not read, and that is no failure
    }).ok);
    EXPECT_EQ(first, 1);
    // The table does not exist, so the failure has to come back in the result, with a text,
    // although the callback itself would never stop the reading.
    const db::Result bad = db::stream(QStringLiteral("select nic from BRAK"), {}, [](const db::Row &) { return true; });
    EXPECT_FALSE(bad.ok);
    EXPECT_FALSE(bad.error.isEmpty());
}

TEST_F(Statements, AStreamedColumnsTextIsTheTextOfItsBufferedValue)
{
    // whole numbers at their ends, reals, texts of Polish letters and of
    // digits, an empty one, a missing value and bytes
    ASSERT_TRUE(db::execute(QStringLiteral("create table TEKSTY (id integer primary key, v)")).ok);
    // Column v has no declared type, so SQLite stores each value as written: '12' and ' 7' stay
    // texts and are not turned into integers.
    ASSERT_TRUE(db::execute(QStringLiteral("insert into TEKSTY (v) values (0), (-4), (9223372036854775807), (-9223372036854775808), "
                                           "(2.5), (0.1), (1e300), ('Łódź'), (''), (null), (x'0102'), ('12'), (' 7')")).ok);
    const QString select = QStringLiteral("select v from TEKSTY order by id");
    const db::Result buffered = db::execute(select);
    ASSERT_TRUE(buffered.ok);
    size_t seen = 0;
    ASSERT_TRUE(db::stream(select, {}, [&](const db::Row &row) {
        // One overload of cellText reads the column straight from the streamed row, the other
        // takes the buffered value; both must write the same text for it.
        EXPECT_EQ(coredata::cellText(row, 0), coredata::cellText(buffered.rows.at(seen).at(0))) << seen;
        ++seen;
        return true;
    }).ok);
    EXPECT_EQ(seen, buffered.rows.size());
    // The fixed count matches the 13 values inserted. Without it, two empty results would agree
    // with each other and the test would pass having compared nothing.
    EXPECT_EQ(seen, 13u);
}

TEST_F(Statements, MoreStatementsThanTheCacheHoldsAndStaleValuesNeverReused)
{
    // Each i makes a text of its own, "select ? + 0", "select ? + 1" and so on, so three times the
    // capacity forces older statements out. With 1 bound the answer is i + 1, and a statement
    // mistaken for another would give a different sum.
    for (int i = 0; i < 3 * db::Internal::StatementCache::kCapacity; ++i) {
        const db::Result r = db::execute(QStringLiteral("select ? + %1").arg(i), {1});
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.rows.at(0).at(0).toInt(), i + 1);
    }
    // The cache must end exactly full: neither grown past its capacity nor emptied when it
    // overflowed.
    EXPECT_EQ(db::Connection::current()->statements().preparedCount(), db::Internal::StatementCache::kCapacity);
    const QString two = QStringLiteral("select ?, ?");
    EXPECT_EQ(db::execute(two, {1, 2}).rows.at(0).at(1).toInt(), 2);
    // SQLite keeps bound values when a statement is reset, so after the run with 1 and 2 the
    // second placeholder could still hold 2. Too few values must therefore be an error, not a row
    // with the old value.
    const db::Result fewer = db::execute(two, {1});
    EXPECT_FALSE(fewer.ok);
    EXPECT_FALSE(fewer.error.isEmpty());
}

TEST_F(Statements, ManyRowsGoInGroupsAndReadBackExactly)
{
    const QString insert = QStringLiteral(
        "insert into POZ_DOK (id_nag_dok, nr_poz_dok, konto_wn, konto_ma, kwota_wn, kwota_ma) values (?, ?, ?, ?, ?, ?)");
    std::vector<db::Params> rows;
    const int count = 1000;   // several whole groups and a remainder
    // Rows go eight to a document, both numbers counted from 1: i = 999 gives document 1 + 124 =
    // 125 and position 1 + 7 = 8, the row read back below.
    for (int i = 0; i < count; ++i)
        rows.push_back({1 + i / 8, 1 + i % 8, QStringLiteral("%1-ąę'\"").arg(i), QStringLiteral(""),
                         QVariant::fromValue(db::Decimal::fromUnits(i * 101)), QVariant::fromValue(db::Decimal::fromUnits(i * 100))});
    {
        const db::Result r = db::inTransaction([&] { return db::executeMany(insert, rows); });
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        // The affected count has to add up over the groups, not tell only of the last one.
        EXPECT_EQ(r.affected, count);
    }
    EXECSQL(QStringLiteral("select kwota_wn, konto_wn, konto_ma, kwota_ma from POZ_DOK where id_nag_dok = ? and nr_poz_dok = ?"),
            {1 + 999 / 8, 1 + 999 % 8});
    // NEXT has to move to the row before KOL1 to KOL4 are read; they follow the order of the
    // select, not that of the insert.
    ASSERT_TRUE(NEXT(ZAPYTANIESQL));
    EXPECT_EQ(ZAPYTANIESQL.KOL1, db::Decimal::fromUnits(999 * 101));
    EXPECT_EQ(ZAPYTANIESQL.KOL2, QStringLiteral("999-ąę'\""));
    // The row was written as 999 * 100 units and equals 999, so one unit is a hundredth.
    EXPECT_EQ(ZAPYTANIESQL.KOL4, db::Decimal(999));
    // In SQL a null never equals '', so this count also proves that the empty texts were not
    // stored as nulls.
    EXPECT_EQ(FUNCVAY(QStringLiteral("select count(*) from POZ_DOK where konto_ma = ''")), QString::number(count));

    // A bad row stops the run; the transaction takes back the rows before it.
    rows.assign(300, db::Params{1, 1, QStringLiteral("x"), QStringLiteral("y"), 1, 1});
    // Rows 0 to 199 are valid, so the run fails with good rows already before the bad one, and
    // there is something to take back.
    rows[200] = db::Params{QVariant(), 1, QStringLiteral("x"), QStringLiteral("y"), 1, 1};   // id_nag_dok is not null
    {
        const db::Result r = db::inTransaction([&] { return db::executeMany(insert, rows); });
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(QLatin1String("NOT NULL"), Qt::CaseInsensitive)) << r.error.toStdString();
    }
    // Still the 1000 rows of the first run: none of the 200 good rows of the failed one may stay.
    EXPECT_EQ(FUNCVAY(QStringLiteral("select count(*) from POZ_DOK")), QString::number(count));
    EXPECT_FALSE(db::executeMany(insert, {db::Params{1, 2, 3}}).ok);   // a row of the wrong width
}

TEST_F(Statements, OlderDatabaseGetsTheTurnoverIndexes)
{
    EXECSQL(QStringLiteral("select 1"));
    const QString path = m_dir.filePath(QStringLiteral("wersja1.db"));
    // The older index has the same name but only two columns, so finding it by name would prove
    // nothing; its columns are read back in order instead.
    ASSERT_EQ(upgradedOlder(path, {"drop index KEY_POZ_DOK_NAG", "create index KEY_POZ_DOK_NAG on POZ_DOK(id_nag_dok, nr_poz_dok)"}, 1), QString());
    EXPECT_EQ(FUNCVAY(QStringLiteral("select group_concat(name) from pragma_index_info('KEY_POZ_DOK_NAG')")),
              QStringLiteral("id_nag_dok,nr_poz_dok,konto_wn,kwota_wn,konto_ma,kwota_ma"));
    EXPECT_EQ(FUNCVAY(QStringLiteral("PRAGMA user_version")).toInt(), server::schemaVersion());
    const db::Result plan = db::execute(QStringLiteral(
        "explain query plan select p.konto_ma, n.data_okresu, sum(p.kwota_ma) from NAG_DOK n join POZ_DOK p "
        "on p.id_nag_dok = n.id_nag_dok where n.id_firmy = ? and n.id_lata_obrot = ? and n.status = ? "
        "group by p.konto_ma, n.data_okresu"),
        {1, 1, 2});
    ASSERT_EQ(plan.rows.size(), 3u);
    // Column 3 of a plan row is SQLite's description of the step. COVERING means the index alone
    // answers, without visiting the table, which for POZ_DOK needs konto_ma and kwota_ma in the
    // index; the two-column form lacks them.
    EXPECT_TRUE(plan.rows[0][3].toString().contains(QLatin1String("COVERING INDEX KEY_NAG_DOK_FIRMA_ROK")));
    EXPECT_TRUE(plan.rows[1][3].toString().contains(QLatin1String("COVERING INDEX KEY_POZ_DOK_NAG")));
}

} // namespace
