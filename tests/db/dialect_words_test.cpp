// What the embedded file's dialect makes of the server's words.
#include <db/dialect.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Equal strings in both fields mean the statement must pass through unchanged. Only pointers are
// held, so the text behind them has to outlive the call that uses the row.
struct Case {
    const char *statement;
    const char *translated;
};

// Compares the whole text, so a row also fixes which blanks go and which stay. A mismatch does not
// end the loop; the trace tells which statement it came from.
void expectTranslations(const std::vector<Case> &cases)
{
    const db::Dialect sqlite(db::Dialect::Kind::Sqlite);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(sqlite.translate(QString::fromUtf8(c.statement)), QString::fromUtf8(c.translated));
    }
}

} // namespace

TEST(DialectNolock, TheHintGoesWithItsWithAndTheBlanksBeforeThemAndNothingElse)
{
    // In the third row the tab, the word and the bracketed hint go, while the line break after
    // them stays. Without its closing bracket the hint is left alone.
    expectTranslations({
        {"select 1 from FIRMA with (NOLOCK) where zordi=1", "select 1 from FIRMA where zordi=1"},
        {"select 1 from FIRMA  WITH(nolock)", "select 1 from FIRMA"},
        {"select 1 from FIRMA\twith \n( NoLock )\r\nwhere a=1", "select 1 from FIRMA\r\nwhere a=1"},
        {"select 1 from FIRMA (NOLOCK) where a=1", "select 1 from FIRMA where a=1"},
        {"select 1 from FIRMA(NOLOCK)", "select 1 from FIRMA"},
        // "with" only as a word of its own after a blank
        {"select 1 from Xwith (NOLOCK)", "select 1 from Xwith"},
        {"select a.x from A a with (NOLOCK) join B b with (NOLOCK) on a.x=b.x",
         "select a.x from A a join B b on a.x=b.x"},
        // the word elsewhere stays
        {"select nolock from T", "select nolock from T"},
        {"select 1 from T where n='(nolock'", "select 1 from T where n='(nolock'"},
        {"select 1 from T (nolock", "select 1 from T (nolock"},
    });
}

TEST(DialectIsnull, TheServersIsnullBecomesIfnullAsAFunctionOnly)
{
    // A bracket must follow, even after a blank, which is then dropped; the postfix test "a
    // isnull" has none and stays. Letters or an underscore before the word make it another name,
    // but the dbo. prefix is removed.
    expectTranslations({
        {"select isnull(a, 0) from T", "select ifnull(a, 0) from T"},
        {"select ISNULL (a,0), IsNull\t(b, '') from T", "select ifnull(a,0), ifnull(b, '') from T"},
        {"select 1 from T where a isnull", "select 1 from T where a isnull"},
        {"select myisnull(a) from T", "select myisnull(a) from T"},
        {"select x_isnull(a) from T", "select x_isnull(a) from T"},
        {"select (isnull(a,1)) from T", "select (ifnull(a,1)) from T"},
        {"select dbo.isnull(a,1) from T", "select ifnull(a,1) from T"},
        {"select isnull(a, 0) from T with (NOLOCK)", "select ifnull(a, 0) from T"},
    });
}

TEST(DialectVersion, TheServersVersionWordBecomesSqlitesVersionInAnyCase)
{
    // The outer brackets keep the concatenation one operand wherever the word stood. The source id
    // begins with its date, so its first four characters are the year.
    const char *version = "('SQLite ' || sqlite_version() || ' ' || substr(sqlite_source_id(),1,4) || ' - ' || sqlite_source_id())";
    // Named strings, because the rows below keep only their c_str() pointers.
    const std::string one = std::string("select 1,") + version;
    const std::string two = std::string("select ") + version + ", " + version + " from T";
    expectTranslations({
        {"select 1,@@version", one.c_str()},
        {"select 1,@@VERSION", one.c_str()},
        {"select @@Version, @@version from T", two.c_str()},
        {"select version from T", "select version from T"},
    });
}

TEST(DialectWords, EveryRewriteFindsItsWordInAnyCaseAndAStatementWithoutOneStaysAsItIs)
{
    // The count after top moves to the end as a limit, without its brackets. Convert loses its
    // type argument but keeps the blank after the comma. In the update, alias x gives way to T and
    // the from clause goes. The text "to" ends partway into the word top and must come back whole.
    expectTranslations({
        {"select top 3 nazwa from FIRMA", "select nazwa from FIRMA limit 3"},
        {"SELECT TOP (2) nazwa FROM FIRMA", "SELECT nazwa FROM FIRMA limit 2"},
        {"select nazwa from DBO.FIRMA", "select nazwa from FIRMA"},
        {"select DatePart(year, d) from T", "select datepart('year', d) from T"},
        {"select CONVERT(varchar(10), a) from T", "select convert_text( a) from T"},
        {"select table_name from INFORMATION_SCHEMA.view_table_usage", "select table_name from INFORMATION_SCHEMA_VIEW_TABLE_USAGE"},
        {"UPDATE T set a = 1 FROM T x where x.b = 2", "update T set a = 1 where T.b = 2"},
        {"update T set a = 1 where b = 2", "update T set a = 1 where b = 2"},
        {"select nazwa, stopka from FIRMA where id_firmy = ? order by nazwa", "select nazwa, stopka from FIRMA where id_firmy = ? order by nazwa"},
        {"select 'Zażółć' from T", "select 'Zażółć' from T"},
        {"", ""},
        {"to", "to"},
    });
}
