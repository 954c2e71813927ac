#include "dbtest.h"

#include <db/embedded.h>
#include <db/sqliteapi.h>
#include <server/server.h>

#include "support/childprocess.h"

#include <QCoreApplication>
#include <QSqlDatabase>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <thread>

namespace {

const char *kStoppedChild = "ZORDI_CHECK_STOPPED_BEFORE_IT_BEGINS";
std::promise<void> g_aboutToBegin;

/** On the look's own connection (the only one opened read-only): holds the
 *  look before its statement begins until the program's end has asked it
 *  to stop, and says if the look gives its answer all the same. */
void holdTheLookUntilTheEnd(QSqlDatabase &d)
{
    server::registerFunctions(d);
    if (!d.connectOptions().contains(QLatin1String("QSQLITE_OPEN_READONLY")))
        return;
    const auto &api = db::Internal::sqliteApi();
    api.trace(
        db::Internal::sqliteHandle(d), SQLITE_TRACE_ROW,
        [](unsigned, void *, void *stmt, void *) {
            const auto &api = db::Internal::sqliteApi();
            char *text = api.expandedSql(static_cast<sqlite3_stmt *>(stmt));
            if (text && std::strstr(text, "quick_check")) {
                std::puts("the look gave its answer");
                std::fflush(stdout);
            }
            api.free(text);
            return 0;
        },
        nullptr);
    std::puts("the look is about to begin");
    std::fflush(stdout);
    g_aboutToBegin.set_value();
    while (db::Internal::fileChecksGoOn())
        std::this_thread::yield();
}

} // namespace

// Run by the test below in a process of its own, which ends while the look
// through the file's pages is about to begin.
TEST(FileCheckStoppedChild, EndsBeforeTheLookBegins)
{
    const QString file = qEnvironmentVariable(kStoppedChild);
    if (file.isEmpty())
        GTEST_SKIP() << "run only by DbTest.AnEndBeforeTheLookBeginsStopsItAllTheSame";
    db::EmbeddedSchema schema = programSchema(holdTheLookUntilTheEnd);
    db::setEmbeddedSchema(schema);
    QString message;
    ASSERT_EQ(db::prepareEmbedded(file, &message), db::OpenStatus::Ready) << message.toStdString();
    ASSERT_EQ(g_aboutToBegin.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready)
        << "the look did not begin";
    // the test's end is the application's: it asks the look to stop
}

// The program's end asks the look through the pages to stop before its
// statement began: the look stops all the same when it begins, without
// running to its answer, and the process ends of itself.
TEST_F(DbTest, AnEndBeforeTheLookBeginsStopsItAllTheSame)
{
    sql(QStringLiteral("insert into FIRMA (nazwa, zordi) values ('Alfa', 1)"));
    db::Connection::closeThreadConnection();
    const QString file = unopenedCopy(QStringLiteral("koniec"));
    const testsupport::ChildRun p = testsupport::runChild(QCoreApplication::applicationFilePath(),
                                                          {QStringLiteral("--gtest_filter=FileCheckStoppedChild.*")},
                                                          {QString::fromLatin1(kStoppedChild) + QLatin1Char('=') + file});
    const QString out = QString::fromUtf8(p.output);
    ASSERT_TRUE(p.finished) << out.toStdString();
    EXPECT_TRUE(p.normalExit);
    EXPECT_EQ(p.exitCode, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("the look is about to begin"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QLatin1String("the look gave its answer"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QLatin1String("SKIPPED"))) << out.toStdString();
}
