#include "dbtest.h"

#include <db/transaction.h>
#include <libs/commonfuncs/commonfuncs.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

// Two running copies of the program on one embedded database: the test runs
// this very binary a second time as the other copy.

namespace {

const char *const kSecondCopyEnv = "ZORDI_TEST_SECOND_COPY_DB";
constexpr int kRowsEach = 150;
// Ids of the companies each copy writes: the first copy 1000.., the second 2000..
constexpr int kFirstBase = 1000;
constexpr int kSecondBase = 2000;

int countFrom(int base)
{
    return FUNCVAY(QStringLiteral("select count(*) from FIRMA where id_firmy between ? and ?"), {base, base + 999}).toInt();
}

/** Writes this copy's companies, half alone and half in transactions that
 *  read before they write, as a form's save does; every write must succeed. */
void writeCompanies(int base, const char *who)
{
    for (int i = 0; i < kRowsEach; ++i) {
        const int id = base + i;
        if (i % 2 == 0) {
            EXECSQL(QStringLiteral("insert into FIRMA (id_firmy, nazwa, zordi) values (?, ?, 1)"),
                    {id, QStringLiteral("%1 %2").arg(QLatin1String(who)).arg(i)});
            ASSERT_EQ(ERRORCODE(), 0) << who << ": " << FILEERROR().toStdString();
            continue;
        }
        bool begun = false;
        const db::Result r = db::inTransaction([&]() -> db::Result {
            begun = true;
            EXECSQL(QStringLiteral("select count(*) from FIRMA where nazwa = ?"), {QStringLiteral("%1 %2").arg(QLatin1String(who)).arg(i)});
            if (ERRORCODE())
                return db::Result::failure(FILEERROR());
            QThread::msleep(2);   // the save's own work between its read and its write
            EXECSQL(QStringLiteral("insert into FIRMA (id_firmy, nazwa, zordi) values (?, ?, 1)"),
                    {id, QStringLiteral("%1 %2").arg(QLatin1String(who)).arg(i)});
            return ERRORCODE() ? db::Result::failure(FILEERROR()) : db::Result{};
        });
        ASSERT_TRUE(begun) << who << ": " << r.error.toStdString();
        ASSERT_TRUE(r.ok) << who << ": " << r.error.toStdString();
    }
}

/** Waits, reading, until the other copy has written all its rows. */
bool awaitRows(int base)
{
    QDeadlineTimer deadline(30000);   // only reached when the other copy failed
    while (countFrom(base) < kRowsEach) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

// The second copy; skipped unless the first one started it.
TEST(SharedDatabase, SecondCopy)
{
    const QString path = qEnvironmentVariable(kSecondCopyEnv);
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the second copy of a shared-database test";
    server::install();
    db::Settings s;
    s.embeddedPath = path;
    db::setSettings(s);
    EXECSQL(QStringLiteral("select 1"));
    ASSERT_EQ(ERRORCODE(), 0) << FILEERROR().toStdString();
    writeCompanies(kSecondBase, "drugi");
    EXPECT_TRUE(awaitRows(kFirstBase));
    EXPECT_EQ(countFrom(kFirstBase), kRowsEach);
    db::Connection::closeThreadConnection();
}

class Shared : public DbTest {};

TEST_F(Shared, TwoCopiesCreateAndWriteOneDatabaseAtOnce)
{
    ASSERT_FALSE(QFile::exists(dbPath()));
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kSecondCopyEnv), dbPath());
    second.setProcessEnvironment(env);
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SharedDatabase.SecondCopy")});
    ASSERT_TRUE(second.waitForStarted());
    // Both copies find no database and open it at the same moment: one
    // creates it, the other waits and finds it made.
    writeCompanies(kFirstBase, "pierwszy");
    EXPECT_TRUE(awaitRows(kSecondBase));
    ASSERT_TRUE(second.waitForFinished(180000));
    const QString output = QString::fromLocal8Bit(second.readAll());
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << output.toStdString();
    EXPECT_FALSE(output.contains(QLatin1String("SKIPPED"))) << output.toStdString();
    EXPECT_EQ(countFrom(kSecondBase), kRowsEach);
    EXPECT_EQ(countFrom(kFirstBase), kRowsEach);
    EXPECT_EQ(FUNCVAY(QStringLiteral("select count(*) from GRUPA where nazwa_grupy = 'Administratorzy'")), QStringLiteral("1"));
}

} // namespace
