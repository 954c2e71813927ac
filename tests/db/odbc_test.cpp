/*
 * Runs the SQL runners against a SQLite file reached through ODBC, and checks how connection
 * strings are put together. The fixture first fills the file through Qt's own SQLite driver, then
 * switches the settings to ODBC, so the statements in the test go the other way. The connection
 * string test needs no database.
 */
#include "dbtest.h"

#include <libs/commonfuncs/commonfuncs.h>

#include <QSqlDatabase>

namespace {

// The same runners through Qt's ODBC driver and unixODBC, with the SQLite
// ODBC driver standing in for the server (a client without our functions).
class Odbc : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        const QString path = m_dir.filePath(QStringLiteral("odbc.db"));
        {
            auto d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("odbc_fixture"));
            d.setDatabaseName(path);
            ASSERT_TRUE(d.open());
            QString error;
            ASSERT_TRUE(server::createSchema(d, error)) << error.toStdString();
            ASSERT_TRUE(server::seed(d, error)) << error.toStdString();
            d.close();
        }
        // Qt wants no QSqlDatabase object left on a connection being removed, hence the block
        // around d.
        QSqlDatabase::removeDatabase(QStringLiteral("odbc_fixture"));
        db::Settings s;
        s.backend = db::Settings::Backend::Odbc;
        s.odbcConnectionString = QStringLiteral("DRIVER={SQLite3};Database=%1;").arg(path);
        // The file behind the driver is SQLite, so statements still need rewriting, such as the
        // NOLOCK hint used below.
        s.odbcDialect = db::Dialect::Kind::Sqlite;
        db::setSettings(s);
    }
};

TEST_F(Odbc, RunnersBindReadAndReportThroughOdbc)
{
    // The quote would end a literal if the name were pasted into the statement; bound as a value,
    // it must come back unchanged.
    const QString name = QStringLiteral("O'Brien'); DROP TABLE FIRMA;--");
    EXECSQL(QStringLiteral("insert into FIRMA (id_firmy, nazwa, zordi) values (?, ?, 1)"), {7, name});
    ASSERT_EQ(ERRORCODE(), 0) << FILEERROR().toStdString();
    EXPECT_EQ(FUNCVAY(QStringLiteral("select nazwa from FIRMA where id_firmy = ?"), {7}), name);
    EXECSQL(QStringLiteral("select id_firmy, nazwa from FIRMA with (NOLOCK) where id_firmy = ?"), {-1});
    EXPECT_FALSE(NEXT(ZAPYTANIESQL));
    // With no row fetched, the column reads as zero.
    EXPECT_TRUE(ZAPYTANIESQL.KOL1.isZero());
    EXECSQL(QStringLiteral("select nie_ma from FIRMA"));
    EXPECT_EQ(ERRORCODE(), kErrServer);
    EXPECT_FALSE(FILEERROR().isEmpty());
    server::registerProcedure(QStringLiteral("TEST_ODBC"), [](const db::Params &args) {
        return db::executeNative(QStringLiteral("select count(*) + ? from FIRMA"), {args.value(0)});
    });
    EXECSQL(QStringLiteral("CALL TEST_ODBC(?)"), {75});
    ASSERT_TRUE(NEXT(ZAPYTANIESQL)) << FILEERROR().toStdString();
    // 75 from the argument plus 2 rows in FIRMA, one of them inserted above.
    EXPECT_EQ(ZAPYTANIESQL.KOL1.toInt(), 77);
}

} // namespace

TEST(OdbcConnectionString, NamesAndCredentialsCannotAddAttributes)
{
    db::Settings s;
    s.backend = db::Settings::Backend::Odbc;
    s.server = QStringLiteral("srv;DRIVER={x}");
    s.database = QStringLiteral("zordi");
    EXPECT_FALSE(db::odbcConnectionString(s).contains(QLatin1String("UID=")));
    s.user = QStringLiteral("jan;Trusted_Connection=yes");
    s.password = QStringLiteral("p}w;x{");
    const QString text = db::odbcConnectionString(s);
    // The value is wrapped in braces and its own closing brace doubled, so the semicolon inside
    // does not start a new attribute. An opening brace stays single, as the password below shows.
    EXPECT_TRUE(text.contains(QLatin1String("SERVER={srv;DRIVER={x}}};"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QLatin1String("UID={jan;Trusted_Connection=yes};PWD={p}}w;x{};"))) << text.toStdString();
    s.odbcConnectionString = QStringLiteral("DSN=Firma");
    // A given connection string replaces the server and database parts, and the credentials are
    // still appended.
    EXPECT_EQ(db::odbcConnectionString(s), QStringLiteral("DSN=Firma;UID={jan;Trusted_Connection=yes};PWD={p}}w;x{};"));
}
