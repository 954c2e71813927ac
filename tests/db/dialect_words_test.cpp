// What the embedded file's dialect makes of the server's words.
#include <db/dialect.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case {
    const char *statement;
    const char *translated;
};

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
