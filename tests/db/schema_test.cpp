/*
 * Checks the database file itself: what its tables accept, how it sorts and sums, and how an older
 * file is brought to the current layout. The tests look at it from two sides: through the
 * program's connection, with sql and one, and through PlainSqlite, which knows none of the
 * program's functions or collations. made() creates the file and lets go of it, after which
 * columns() supplies the columns for the loops over the whole schema. The upgrade tests pass
 * upgradedOlder the statements that put older tables in place, then read what became of the rows.
 */
#include "dbtest.h"

#include <db/embedded.h>
#include <db/transaction.h>
#include <libs/commonfuncs/commonfuncs.h>

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

#include <sqlite3.h>

#include <random>

namespace {

class Schema : public DbTest {
protected:
    /** The database file made, and this thread's connection closed. */
    void made()
    {
        // The statement is only there to open the connection, which creates the file; closing it
        // afterwards leaves the file free for a plain connection that also writes.
        sql(QStringLiteral("select 1"));
        db::Connection::closeThreadConnection();
    }
};

/** A connection of the plain SQLite library: none of the program's functions. */
struct PlainSqlite {
    explicit PlainSqlite(const QString &path)
    {
        // Without SQLITE_OPEN_CREATE a wrong path fails here, instead of giving an empty new
        // database in which the loops would find nothing to check.
        EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    }
    ~PlainSqlite() { sqlite3_close(db); }
    /** Runs a statement to its end; the error text, empty when it ran. */
    QString run(const QString &statement, QStringList *rows = nullptr)
    {
        sqlite3_stmt *st = nullptr;
        // A failed prepare leaves st null, so there is nothing to finalize on this way out.
        if (sqlite3_prepare_v2(db, statement.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            return QString::fromUtf8(sqlite3_errmsg(db));
        int rc;
        // Only the first column is collected. Without a list the rows are still stepped through,
        // because an error can turn up at a later row.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            if (rows)
                *rows << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        // The message of a failed step can still be read from the connection after the statement
        // is finalized.
        return rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
    }
    // Open to columns(), which prepares its own statement because run() hands back only one
    // column.
    sqlite3 *db = nullptr;
};

// One column as the file declares it. columns() puts the type in lower case, and isText() and
// declaredLength() rely on that.
struct Column {
    QString table, name, type;
    bool notNull = false, hasDefault = false;
};

std::vector<Column> columns(PlainSqlite &p)
{
    QStringList tables;
    EXPECT_EQ(p.run(QStringLiteral("select name from sqlite_master where type = 'table' and name not like 'sqlite_%'"), &tables), "");
    std::vector<Column> out;
    for (const QString &t : tables) {
        sqlite3_stmt *st = nullptr;
        // Quoted because NOTNULL is also an SQLite operator. dflt_value is null when the column
        // has no default clause, which is how hasDefault is told.
        sqlite3_prepare_v2(p.db, QStringLiteral("select name, type, \"notnull\", dflt_value from pragma_table_info('%1')").arg(t).toUtf8().constData(),
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            out.push_back({t, QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0))),
                           QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 1))).toLower(),
                           sqlite3_column_int(st, 2) != 0, sqlite3_column_type(st, 3) != SQLITE_NULL});
        sqlite3_finalize(st);
    }
    return out;
}

bool isText(const Column &c) { return c.type.contains(QLatin1String("char")) || c.type.contains(QLatin1String("text")); }

// Zero means that no length is declared: varchar(50) gives 50, while decimal(15,2) and plain text
// give 0 and are skipped by the length test.
int declaredLength(const Column &c)
{
    static const QRegularExpression re(QStringLiteral("varchar\\((\\d+)\\)"));
    const auto m = re.match(c.type);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace

TEST_F(Schema, AnySqliteClientQueriesEveryTextColumnOfEveryTable)
{
    made();
    PlainSqlite plain(dbPath());
    int texts = 0;
    for (const Column &c : columns(plain)) {
        if (!isText(c))
            continue;
        ++texts;
        // Comparing and sorting both need the column's collation. One that only the program
        // registers would make the plain library refuse the statement, and the error text would
        // not be empty.
        EXPECT_EQ(plain.run(QStringLiteral("select count(*) from %1 where %2 = 'x' or %2 < 'x'").arg(c.table, c.name)), "")
            << c.table.toStdString() << "." << c.name.toStdString();
        EXPECT_EQ(plain.run(QStringLiteral("select %2 from %1 order by %2").arg(c.table, c.name)), "")
            << c.table.toStdString() << "." << c.name.toStdString();
    }
    // Guards the loop: with no columns found it would pass without having checked anything.
    EXPECT_GT(texts, 100);
    QStringList check;
    // The check also walks the indexes, which needs their collations; a sound file answers with
    // the single row ok.
    EXPECT_EQ(plain.run(QStringLiteral("PRAGMA integrity_check"), &check), "");
    EXPECT_EQ(check, QStringList{"ok"});
}

TEST_F(Schema, ProgramOrdersComeFromTheStatements)
{
    // By character code Ćma, Łąka and Żuraw would all come after the plain letters; PL puts each
    // right behind its base letter. alfa goes in before Alfa, so their order in the answer comes
    // from the collation and not from the insertion.
    for (const char *name : {"Żuraw", "Zenit", "Łąka", "Lato", "Ćma", "Cis", "alfa", "Alfa"})
        sql(QStringLiteral("insert into FIRMA (nazwa, zordi) values (?, 1)"), {QString::fromUtf8(name)});
    const db::Result r = sql(QStringLiteral("select nazwa from FIRMA where id_firmy <> 0 order by nazwa collate PL"));
    QStringList names;
    for (const auto &row : r.rows)
        names << row.value(0).toString();
    EXPECT_EQ(names, (QStringList{"Alfa", "alfa", "Cis", "Ćma", "Lato", "Łąka", "Zenit", "Żuraw"}));
    // By character code the underscore follows digits and capitals, giving 1 10 1A 1_1; MENUID
    // puts it ahead of them.
    EXPECT_EQ(one(QStringLiteral("select group_concat(v, ' ') from (select column1 v from "
                                 "(values ('10'), ('1A'), ('1_1'), ('1')) order by v collate MENUID)")).toString(),
              QStringLiteral("1 1_1 10 1A"));
    // the server's dialect leaves the order to the database's own collation
    EXPECT_EQ(db::Dialect(db::Dialect::Kind::SqlServer).translate(QStringLiteral("select nazwa from FIRMA order by nazwa collate PL asc")),
              QStringLiteral("select nazwa from FIRMA order by nazwa asc"));
}

// Every varchar(n) column refuses n + 1 characters and takes n (Polish letters
// count as one each), whatever path writes it.
TEST_F(Schema, EveryVarcharColumnHoldsAtMostItsDeclaredLength)
{
    made();
    PlainSqlite plain(dbPath());
    int checked = 0;
    const std::vector<Column> all = columns(plain);
    for (const Column &c : all) {
        const int n = declaredLength(c);
        if (n == 0)
            continue;
        for (const int length : {n, n + 1}) {
            // U+0105 takes two bytes in UTF-8, so n of them make 2n bytes: a check that counted
            // bytes would refuse a text of the permitted length.
            QStringList names{c.name}, values{QStringLiteral("'%1'").arg(QString(length, QChar(0x0105)))};
            for (const Column &o : all) {
                // Other columns that must be given and have no default get a filler; otherwise the
                // insert would fail on NOT NULL and say nothing about the length. A single letter
                // fits any declared length.
                if (o.table != c.table || o.name == c.name || !o.notNull || o.hasDefault)
                    continue;
                names << o.name;
                values << (isText(o) ? QStringLiteral("'y'") : QStringLiteral("123457"));
            }
            // The insert with n characters succeeds, so it is undone before the next one, which
            // could otherwise meet its keys. ROLLBACK TO leaves the savepoint standing; only the
            // release ends it and the transaction it opened.
            ASSERT_EQ(plain.run(QStringLiteral("savepoint proba")), "");
            const QString error = plain.run(QStringLiteral("insert into %1 (%2) values (%3)")
                                                .arg(c.table, names.join(QLatin1Char(',')), values.join(QLatin1Char(','))));
            plain.run(QStringLiteral("rollback to proba"));
            plain.run(QStringLiteral("release proba"));
            if (length == n)
                EXPECT_EQ(error, "") << c.table.toStdString() << "." << c.name.toStdString();
            else
                EXPECT_TRUE(error.contains(QLatin1String("CHECK constraint failed")))
                    << c.table.toStdString() << "." << c.name.toStdString() << ": " << error.toStdString();
        }
        ++checked;
    }
    EXPECT_GT(checked, 100);
    // and through the program's own statements
    const db::Result r = db::execute(QStringLiteral("insert into FIRMA (nazwa) values (?)"), {QString(51, QLatin1Char('N'))});
    // nazwa takes 50 characters, so 51 is the first length refused.
    EXPECT_FALSE(r.ok);
}

TEST_F(Schema, AMillionAmountsSumExactly)
{
    sql(QStringLiteral("insert into NAG_DOK (id_nag_dok, id_firmy, id_lata_obrot) values (1, 1, 1)"));
    // The fixed seed gives the same amounts at every run, so a failure can be repeated.
    std::mt19937_64 random(20241219);
    std::vector<db::Params> rows;
    rows.reserve(1000000);
    qint64 exact = 0;   // in grosze
    for (int i = 0; i < 1000000; ++i) {
        // up to 10^9 with two decimals, now and then a large one, a few below zero
        const qint64 grosze = (i % 1000 == 0 ? qint64(99999999999) : qint64(random() % 10000000000)) * (i % 97 == 0 ? -1 : 1);
        // Kept in whole units, where nothing is rounded: a million amounts below 10^11 stay below
        // 10^17, well inside 64 bits. Row 0 meets both conditions and is -999999999.99.
        exact += grosze;
        rows.push_back({1, i, QVariant::fromValue(db::Decimal::fromUnits(grosze))});
    }
    {
        // One transaction around all the rows means a single commit for the million inserts.
        const db::Result r = db::inTransaction([&] {
            return db::executeMany(QStringLiteral("insert into POZ_DOK (id_nag_dok, nr_poz_dok, kwota_wn) values (?, ?, ?)"), rows);
        });
        ASSERT_TRUE(r.ok) << r.error.toStdString();
    }
    // Adding a million REAL values would gather rounding noise. The comparison is made in units,
    // so a difference of one grosz fails, and it covers sum, total and the text that FUNCVAY
    // returns.
    EXPECT_EQ(db::Decimal::fromVariant(one(QStringLiteral("select sum(kwota_wn) from POZ_DOK"))).units(), exact);
    EXPECT_EQ(db::Decimal::fromVariant(one(QStringLiteral("select total(kwota_wn) from POZ_DOK"))).units(), exact);
    EXPECT_EQ(db::Decimal::fromString(FUNCVAY(QStringLiteral("select sum(kwota_wn) from POZ_DOK"))).units(), exact);
}

TEST_F(Schema, ATurnoverOfTenAndTwentyGroszeIsThirty)
{
    sql(QStringLiteral("insert into POZ_DOK (id_nag_dok, nr_poz_dok, kwota_wn, kwota_ma) values (1, 1, ?, 0), (1, 2, ?, 0), (1, 3, 0, ?)"),
        {QVariant::fromValue(db::Decimal::fromUnits(10)), QVariant::fromValue(db::Decimal::fromUnits(20)),
         QVariant::fromValue(db::Decimal::fromUnits(30))});
    EXPECT_EQ(one(QStringLiteral("select count(*) from POZ_DOK group by id_nag_dok having sum(kwota_wn) = 0.30")).toInt(), 3);
    EXPECT_EQ(one(QStringLiteral("select count(*) from POZ_DOK group by id_nag_dok having sum(kwota_wn) = sum(kwota_ma)")).toInt(), 3);
    EXPECT_EQ(one(QStringLiteral("select dec_cmp(sum(kwota_wn), 0.3) from POZ_DOK")).toInt(), 0);
    EXPECT_EQ(one(QStringLiteral("select dec_cmp(0.1 + 0.2, 0.3)")).toInt(), 0);
    // dec_cmp gives 0 for equal decimals and -1 when the first is the lower one.
    EXPECT_EQ(one(QStringLiteral("select dec_cmp(0.29, 0.3)")).toInt(), -1);
    // whole sums stay whole numbers, an empty one stays null, counts as before
    EXPECT_EQ(one(QStringLiteral("select typeof(sum(nr_poz_dok)) || ':' || sum(nr_poz_dok) from POZ_DOK")).toString(), "integer:6");
    EXPECT_TRUE(one(QStringLiteral("select sum(kwota_wn) from POZ_DOK where 0")).isNull());
    // With no rows total answers 0.0 where sum answers null, as in SQLite itself.
    EXPECT_EQ(one(QStringLiteral("select total(kwota_wn) from POZ_DOK where 0")).toDouble(), 0.0);
}

// A file of the last version: cost-centre records without their cost centre,
// cost-circle pairs without their counterparts, no VAT register yet.
TEST_F(Schema, AFileOfVersionFiveKeepsItsAllocationsAndCostPairs)
{
    made();
    const QString path = home.filePath(QStringLiteral("wersja5.db"));
    // Two tables are made again with fewer columns and the two VAT tables are dropped, so the
    // upgrade has to add columns around existing rows as well as create tables.
    ASSERT_EQ(upgradedOlder(path, {"drop table MPK_DANE",
                                   "create table MPK_DANE (id_mpk_dane integer primary key, id_poz_dok integer not null, "
                                   "strona varchar(2) not null, kwota decimal(15,2) not null default 0)",
                                   "insert into MPK_DANE values (1, 7, 'WN', 35), (2, 7, 'WN', 35)",
                                   "drop table KONTA_KREGU_KOSZTOW",
                                   "create table KONTA_KREGU_KOSZTOW (id_firmy integer not null, id_lata_obrot integer not null, "
                                   "nr_konta varchar(60) not null)",
                                   "insert into KONTA_KREGU_KOSZTOW values (1, 1, '402')",
                                   "drop table REJESTR_VAT", "drop table VAT_GRUPY"}, 5), QString());
    // Joining with a null would make the whole text null, so 1::35 shows that the added mpk is ''
    // and not missing. The two records differ only in their id, and both must survive.
    EXPECT_EQ(one(QStringLiteral("select group_concat(id_mpk_dane || ':' || mpk || ':' || kwota, '|') from MPK_DANE")).toString(),
              QStringLiteral("1::35|2::35"));
    EXPECT_EQ(one(QStringLiteral("select nr_konta || '/' || nr_konta_wn || '/' || nr_konta_ma from KONTA_KREGU_KOSZTOW")).toString(),
              QStringLiteral("402//"));
    EXPECT_EQ(one(QStringLiteral("select count(*) from REJESTR_VAT")).toInt(), 0);
    EXPECT_EQ(one(QStringLiteral("select count(*) from VAT_GRUPY")).toInt(), 0);
}

TEST_F(Schema, ASumAnswersTheDoubleOfItsDecimalOrItsExactText)
{
    struct Case {
        const char *values;   // summed
        const char *answer;   // the decimal it stands for
        const char *type;     // "real" up to 15 significant digits, else "text"
    };
    // The border is 15 digits: 9999999999999.99 has 15 and comes back as a double,
    // 99999999999999.99 has 16 and comes back as text. Quoted numbers keep their digits; unquoted,
    // 99999999999999.98 is read as 100000000000000, hence the sum ending in .01.
    const Case cases[] = {
        {"0.1, 0.2", "0.3", "real"},
        {"1234.5, -0.01", "1234.49", "real"},
        {"9999999999999.98, 0.01", "9999999999999.99", "real"},
        {"'99999999999999.98', 0.01", "99999999999999.99", "text"},
        {"99999999999999.98, 0.01", "100000000000000.01", "text"},   // a REAL is read at 15 digits
        {"5000000000000000, 5000000000000000", "10000000000000000", "text"},
        {"500000000000000, 499999999999999", "999999999999999", "real"},
        {"0.001, 0.0001", "0.0011", "real"},
        {"-0.05, -0.05", "-0.1", "real"},
        {"'12345678901234.5678', 0", "12345678901234.5678", "text"},
    };
    for (const Case &c : cases) {
        // Each comma becomes a row border: "0.1, 0.2" turns into (0.1), (0.2), two rows whose
        // value SQLite names column1.
        const db::Result r = sql(QStringLiteral("select typeof(t), t from (select total(column1) as t from (values (%1)))")
                                     .arg(QString::fromLatin1(c.values).replace(QStringLiteral(", "), QStringLiteral("), ("))));
        ASSERT_TRUE(r.ok && !r.rows.empty()) << c.values;
        EXPECT_EQ(r.rows[0].value(0).toString(), QLatin1String(c.type)) << c.values;
        // The doubles are compared for exact equality: the answer must be the very double that 0.3
        // reads as, not a neighbour of it.
        if (QLatin1String(c.type) == QLatin1String("real"))
            EXPECT_EQ(r.rows[0].value(1).toDouble(), QByteArray(c.answer).toDouble()) << c.values;
        else
            EXPECT_EQ(r.rows[0].value(1).toString(), QLatin1String(c.answer)) << c.values;
    }
}

TEST_F(Schema, ADatabaseOfTheLastVersionIsUpgradedInPlace)
{
    made();
    const QString path = home.filePath(QStringLiteral("wersja2.db"));
    // as the last version wrote it: the program's collations in the
    // columns, no length checks, fewer columns, a sum's noise stored
    ASSERT_EQ(upgradedOlder(path, {"drop table FIRMA",
                                   "create table FIRMA (id_firmy integer primary key, nazwa varchar(50) not null default '' COLLATE PL, "
                                   "nazwa_pelna varchar(100) not null default '' COLLATE PL, zordi integer not null default 0)",
                                   "create unique index KEY_WG_NAZWA_SKR_FIRMY on FIRMA(nazwa)",
                                   "insert into FIRMA (id_firmy, nazwa, nazwa_pelna, zordi) values (0, 'Wzorzec', 'Wzorzec', 1), (1, 'Łąka', 'Łąka sp. j.', 1), "
                                   "(2, 'Alfa', 'Alfa SA', 1), (3, printf('%.60c', 'X'), '', 0)",
                                   "drop table GRUPA_MENU",
                                   "create table GRUPA_MENU (id_firmy integer not null, id_grupy integer not null, id_menu varchar(20) not null COLLATE MENUID, "
                                   "unique (id_firmy, id_grupy, id_menu))",
                                   "insert into GRUPA_MENU values (1, 1, '1_1'), (1, 1, '10')",
                                   "insert into POZ_DOK (id_nag_dok, nr_poz_dok, kwota_wn) values (1, 1, 0.1 + 0.2)",
                                   "delete from PARAMETRY_BAZY"}, 2), QString());
    {
        PlainSqlite plain(path);
        QStringList rows;
        EXPECT_EQ(plain.run(QStringLiteral("select nazwa from FIRMA where nazwa > 'A' order by nazwa"), &rows), "");
        // All four firms count: the three plain names and Łąka, whose first letter has a higher
        // code than any ASCII letter.
        EXPECT_EQ(rows.size(), 4);
        EXPECT_EQ(plain.run(QStringLiteral("select id_menu from GRUPA_MENU where id_menu < '2' order by id_menu")), "");
        // run() adds to the list, so without this the names would still stand before the ok.
        rows.clear();
        EXPECT_EQ(plain.run(QStringLiteral("PRAGMA integrity_check"), &rows), "");
        EXPECT_EQ(rows, QStringList{"ok"});
    }
    EXPECT_EQ(one(QStringLiteral("PRAGMA user_version")).toInt(), server::schemaVersion());
    EXPECT_EQ(one(QStringLiteral("select group_concat(nazwa, ',') from (select nazwa from FIRMA where id_firmy in (1, 2) "
                                 "order by nazwa collate PL)")).toString(), QStringLiteral("Alfa,Łąka"));
    // The name of 60 letters was cut to 50, nip came in as '' and aktywna as 1, which together
    // read 50//1.
    EXPECT_EQ(one(QStringLiteral("select length(nazwa) || '/' || nip || '/' || aktywna from FIRMA where id_firmy = 3")).toString(),
              QStringLiteral("50//1")) << "new columns with their defaults";
    // The record kept aside names the table, the column and row 3, and holds all 60 characters
    // while FIRMA has 50.
    EXPECT_EQ(one(QStringLiteral("select tabela || '.' || kolumna || ':' || wiersz || ':' || length(wartosc) from WARTOSCI_SKROCONE")).toString(),
              QStringLiteral("FIRMA.nazwa:3:60")) << "a text past its length is kept whole aside";
    EXPECT_FALSE(db::execute(QStringLiteral("insert into FIRMA (nazwa) values (?)"), {QString(51, QLatin1Char('N'))}).ok);
    // The row was written as 0.1 + 0.2, a double just above 0.3; a plain = finds it equal only if
    // the upgrade rewrote the stored amount.
    EXPECT_EQ(one(QStringLiteral("select kwota_wn = 0.3 from POZ_DOK")).toInt(), 1);
    // The table was emptied above, so this entry can only come from the upgrade.
    EXPECT_EQ(one(QStringLiteral("select length(wartosc) from PARAMETRY_BAZY where nazwa = 'sol_hasel'")).toInt(), 64);
    // Dropping a table takes its indexes along, so the upgrade has to leave these four objects in
    // place again.
    EXPECT_EQ(one(QStringLiteral("select count(*) from sqlite_master where name in ('ROZRACHUNEK_ZORDI_V', "
                                 "'ROZRACHUNEK_ZORDI_V_INS', 'KEY_WG_NAZWA_SKR_FIRMY', 'KEY_POZ_DOK_NAG')")).toInt(), 4);
}
