#include "support/embedded.h"

#include <db/connection.h>
#include <db/statement.h>

#include "runtime/threads.h"

#include <server/server.h>

#include <QFile>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QThread>

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// A window's thread takes an idle connection of the file when there is one
// and gives it back when it ends; what the next thread gets must be as good
// as a connection just opened.

namespace {

class IdleConnectionsTest : public testsupport::EmbeddedTest {
protected:
    void SetUp() override
    {
        // the schema is made once, by the test's own thread
        ASSERT_TRUE(sql(QStringLiteral("select count(*) from FIRMA")).ok);
    }

    /** Runs `work` on a thread of its own and waits until the thread has ended. */
    static void onThread(std::function<void()> work)
    {
        ASSERT_NE(rt::start([work](const QString &, const QString &, const QString &) { work(); }, 0), 0);
        ASSERT_TRUE(rt::joinAll(20000));
    }

    /** The name of the connection a new thread gets, and whether it is that
     *  thread's own: open, with its driver living in the thread. */
    static QString connectionOfNewThread(QString *file = nullptr)
    {
        QString name;
        onThread([&] {
            db::Connection *c = db::Connection::current();
            if (!c) {
                ADD_FAILURE() << db::Connection::lastOpenError().toStdString();
                return;
            }
            EXPECT_TRUE(c->isOpen());
            EXPECT_EQ(c->database().driver()->thread(), QThread::currentThread());
            name = c->database().connectionName();
            if (file)
                *file = c->database().databaseName();
        });
        return name;
    }
};

TEST_F(IdleConnectionsTest, ThreadOneAfterAnotherUseOneConnection)
{
    const QString first = connectionOfNewThread();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(connectionOfNewThread(), first);
    EXPECT_EQ(connectionOfNewThread(), first);
}

TEST_F(IdleConnectionsTest, ThreadsAtOnceHaveConnectionsOfTheirOwn)
{
    std::mutex m;
    std::condition_variable cv;
    int holding = 0;
    QString names[2];
    for (int i = 0; i < 2; ++i)
        ASSERT_NE(rt::start(
                      [&, i](const QString &, const QString &, const QString &) {
                          db::Connection *c = db::Connection::current();
                          std::unique_lock l(m);
                          names[i] = c ? c->database().connectionName() : QString();
                          ++holding;
                          cv.notify_all();
                          // both hold theirs at the same time
                          cv.wait_for(l, std::chrono::seconds(20), [&] { return holding == 2; });
                      },
                      0),
                  0);
    ASSERT_TRUE(rt::joinAll(30000));
    ASSERT_FALSE(names[0].isEmpty());
    ASSERT_FALSE(names[1].isEmpty());
    EXPECT_NE(names[0], names[1]);
    // both were given back: two threads after them find one each
    const QString later = connectionOfNewThread();
    EXPECT_TRUE(later == names[0] || later == names[1]) << later.toStdString();
}

TEST_F(IdleConnectionsTest, WhatAnEndedThreadLeftUncommittedIsUndone)
{
    QString first;
    onThread([&] {
        first = db::Connection::current()->database().connectionName();
        ASSERT_TRUE(db::executeNative(QStringLiteral("begin immediate")).ok);
        ASSERT_TRUE(db::executeNative(QStringLiteral("insert into FIRMA (id_firmy, nazwa, zordi) values (901, 'nie zapisana', 1)")).ok);
        // the thread ends inside its transaction
    });
    QString second;
    onThread([&] {
        second = db::Connection::current()->database().connectionName();
        EXPECT_EQ(one(QStringLiteral("select count(*) from FIRMA where id_firmy = 901")).toInt(), 0);
        // no transaction is open on it: a new one begins
        EXPECT_TRUE(db::executeNative(QStringLiteral("begin immediate")).ok);
        EXPECT_TRUE(db::executeNative(QStringLiteral("rollback")).ok);
    });
    EXPECT_EQ(second, first);
    // and the file is free for the test's own thread to write
    EXPECT_TRUE(sql(QStringLiteral("insert into FIRMA (id_firmy, nazwa, zordi) values (902, 'zapisana', 1)")).ok);
}

TEST_F(IdleConnectionsTest, ConnectionWithAStatementStillRunningIsNotHandedOn)
{
    QString first;
    onThread([&] {
        // made before the thread's connection, so it goes after it
        thread_local std::optional<QSqlQuery> running;
        db::Connection *c = db::Connection::current();
        first = c->database().connectionName();
        running.emplace(c->database());
        ASSERT_TRUE(running->exec(QStringLiteral("select 1 union all select 2")));
        ASSERT_TRUE(running->next());
    });
    const QString second = connectionOfNewThread();
    EXPECT_FALSE(second.isEmpty());
    EXPECT_NE(second, first);
}

TEST_F(IdleConnectionsTest, AnotherFileGetsAConnectionOfItsOwn)
{
    const QString first = connectionOfNewThread();
    const QString firstPath = db::settings().embeddedPath;
    const QString otherPath = home.filePath(QStringLiteral("inna.db"));
    // the connection a new thread gets after the log-in has chosen `path`
    const auto onFile = [](const QString &path, QString *file) {
        db::Settings s = db::settings();
        s.embeddedPath = path;
        db::setSettings(s);
        return connectionOfNewThread(file);
    };
    QString secondFile;
    const QString second = onFile(otherPath, &secondFile);
    EXPECT_NE(second, first);
    EXPECT_EQ(secondFile, otherPath);

    // back on the first file: the connection of the other is not handed out,
    // nor the one of the first file kept from before the change
    QString thirdFile;
    const QString third = onFile(firstPath, &thirdFile);
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    EXPECT_EQ(thirdFile, firstPath);
}

TEST_F(IdleConnectionsTest, FileMadeAgainUnderItsNameGetsANewConnection)
{
    // the test's own thread lets go of the file first: only the idle one holds it
    db::Connection::closeThreadConnection();
    const QString first = connectionOfNewThread();
    const QString path = home.dbPath();
    // nothing the program knows of: the file is moved away and a copy put back
    ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".stary")));
    ASSERT_TRUE(QFile::copy(path + QStringLiteral(".stary"), path));
    const QString second = connectionOfNewThread();
    EXPECT_FALSE(second.isEmpty());
    EXPECT_NE(second, first);
}

TEST_F(IdleConnectionsTest, ClosingTheThreadsConnectionClosesTheIdleOnes)
{
    const QString first = connectionOfNewThread();
    db::Connection::closeThreadConnection();
    const QString second = connectionOfNewThread();
    EXPECT_FALSE(second.isEmpty());
    EXPECT_NE(second, first);
}

// The log-in installs its settings each time; the same ones again keep what
// is open under them, other ones never hand it out.
TEST_F(IdleConnectionsTest, SameSettingsAgainKeepTheConnections)
{
    const QString idle = connectionOfNewThread();
    const QString own = db::Connection::current()->database().connectionName();
    EXPECT_FALSE(db::useSettings(db::settings()));
    EXPECT_EQ(db::Connection::current()->database().connectionName(), own);
    EXPECT_EQ(connectionOfNewThread(), idle);
}

TEST_F(IdleConnectionsTest, OtherSettingsCloseTheConnections)
{
    const QString firstPath = db::settings().embeddedPath;
    const QString idle = connectionOfNewThread();
    const QString own = db::Connection::current()->database().connectionName();
    db::Settings other = db::settings();
    other.embeddedPath = home.filePath(QStringLiteral("inna.db"));
    EXPECT_TRUE(db::useSettings(other));
    db::Connection *c = db::Connection::current();
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->database().connectionName(), own);
    EXPECT_EQ(c->database().databaseName(), other.embeddedPath);
    QString file;
    const QString next = connectionOfNewThread(&file);
    EXPECT_NE(next, idle);
    EXPECT_EQ(file, other.embeddedPath);

    // back to the first file: nothing opened on either file before is handed out
    db::Settings first = db::settings();
    first.embeddedPath = firstPath;
    EXPECT_TRUE(db::useSettings(first));
    c = db::Connection::current();
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->database().connectionName(), own);
    EXPECT_EQ(c->database().databaseName(), firstPath);
    const QString last = connectionOfNewThread(&file);
    EXPECT_NE(last, idle);
    EXPECT_NE(last, next);
    EXPECT_EQ(file, firstPath);
}

TEST_F(IdleConnectionsTest, SameSettingsOnAFileMadeAgainOpenItAnew)
{
    const QString own = db::Connection::current()->database().connectionName();
    const QString path = home.dbPath();
    ASSERT_TRUE(QFile::copy(path, path + QStringLiteral(".kopia")));
    ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".stary")));
    ASSERT_TRUE(QFile::rename(path + QStringLiteral(".kopia"), path));
    EXPECT_FALSE(db::useSettings(db::settings()));
    db::Connection *c = db::Connection::current();
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->database().connectionName(), own);
    EXPECT_TRUE(db::execute(QStringLiteral("select count(*) from FIRMA")).ok);
}

// The log-in window opens the file on a thread of its own while the user
// types the password: the log-in finds it open, opened once.
class WarmedConnectionsTest : public IdleConnectionsTest {
protected:
    void SetUp() override
    {
        IdleConnectionsTest::SetUp();
        db::setConnectionSetup([this](QSqlDatabase &d) {
            server::registerFunctions(d);
            std::lock_guard l(m_mutex);
            m_openedOn.push_back(std::this_thread::get_id());
        });
    }
    void TearDown() override
    {
        db::setConnectionSetup([](QSqlDatabase &d) { server::registerFunctions(d); });
    }
    std::vector<std::thread::id> openings()
    {
        std::lock_guard l(m_mutex);
        return m_openedOn;
    }

private:
    std::mutex m_mutex;
    std::vector<std::thread::id> m_openedOn;
};

TEST_F(WarmedConnectionsTest, TheLogInFindsTheFileOpenedAheadOnAnotherThread)
{
    db::Connection::closeThreadConnection();
    db::warmEmbedded(db::settings());
    // asked at once, the log-in waits for the one being opened
    ASSERT_TRUE(sql(QStringLiteral("select count(*) from UZYTKOWNIK_FK")).ok);
    const auto opened = openings();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened.front(), std::this_thread::get_id());
    EXPECT_EQ(db::Connection::current()->database().driver()->thread(), QThread::currentThread());
}

TEST_F(WarmedConnectionsTest, NothingIsOpenedAheadOfAnotherDatabaseOrOfAFileNotThere)
{
    db::Connection::closeThreadConnection();
    db::Settings other = db::settings();
    other.embeddedPath = home.filePath(QStringLiteral("inna.db"));
    db::warmEmbedded(other);   // no such file: nothing made
    EXPECT_FALSE(QFile::exists(other.embeddedPath));
    ASSERT_TRUE(QFile::copy(home.dbPath(), other.embeddedPath));
    db::warmEmbedded(other);   // another database than the one in force: the log-in decides
    EXPECT_EQ(db::settings().embeddedPath, home.dbPath());
    ASSERT_TRUE(sql(QStringLiteral("select count(*) from FIRMA")).ok);
    const auto opened = openings();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front(), std::this_thread::get_id());
}

TEST_F(WarmedConnectionsTest, ChangedSettingsMeanwhileHandOutNothingOpenedAhead)
{
    db::Connection::closeThreadConnection();
    db::warmEmbedded(db::settings());
    const QString firstPath = db::settings().embeddedPath;
    db::Settings other = db::settings();
    other.embeddedPath = home.filePath(QStringLiteral("inna.db"));
    ASSERT_TRUE(db::useSettings(other));
    QString file;
    onThread([&] {
        ASSERT_NE(db::Connection::current(), nullptr);
        file = db::Connection::current()->database().databaseName();
    });
    EXPECT_EQ(file, other.embeddedPath);
    EXPECT_NE(file, firstPath);
}

} // namespace
