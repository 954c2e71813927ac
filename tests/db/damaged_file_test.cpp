#include "dbtest.h"

#include <db/embedded.h>
#include <db/sqliteapi.h>
#include <db/transaction.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <runtime/threads.h>
#include <server/server.h>

#include "support/childprocess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

namespace {

class DamagedFile : public DbTest {
protected:
    /** The database made, its connection closed, so that the file holds everything. */
    void made()
    {
        sql(QStringLiteral("insert into FIRMA (nazwa, zordi) values ('Alfa', 1)"));
        db::Connection::closeThreadConnection();
        ASSERT_FALSE(QFile::exists(dbPath() + QStringLiteral("-wal")));
    }
    QString copy(const QString &name) { return unopenedCopy(name); }
    static QByteArray content(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

// Each way a file goes bad is found when the program opens it, nothing is
// written to it, and the user reads what is wrong, which file, and what to do.
TEST_F(DamagedFile, RefusedAtOpenWithWhatIsWrongAndWhatToDo)
{
    struct Case {
        const char *name;
        std::function<void(const QString &path, const QString &folder)> damage;
        db::OpenStatus status;
        const char *says;
        const char *todo;
    };
    const Case cases[] = {
        {"a zeroed page",
         [](const QString &path, const QString &) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_GT(f.size(), 20 * 4096);
             f.seek(12 * 4096);
             f.write(QByteArray(4096, '\0'));
         },
         db::OpenStatus::Damaged, "jest uszkodzony", "kopii zapasowej"},
        {"a cut file",
         [](const QString &path, const QString &) { ASSERT_TRUE(QFile::resize(path, QFileInfo(path).size() / 2)); },
         db::OpenStatus::Damaged, "jest uszkodzony", "kopii zapasowej"},
        {"a read-only file",
         [](const QString &path, const QString &) { QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup); },
         db::OpenStatus::ReadOnly, "jest tylko do odczytu", "tylko do odczytu\" albo nadaj"},
        {"a read-only folder",
         [](const QString &, const QString &folder) { QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner); },
         db::OpenStatus::ReadOnly, "Folder bazy danych", "prawo zapisu"},
    };
    made();
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = copy(QStringLiteral("kopia%1").arg(++n));
        const QString folder = QFileInfo(file).absolutePath();
        c.damage(file, folder);
        const QByteArray before = content(file);
        const QString path = QDir::toNativeSeparators(QString::fromUtf8(c.says).startsWith("Folder") ? folder : file);
        QString message;
        EXPECT_EQ(db::prepareEmbedded(file, &message), c.status);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.says))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.todo))) << message.toStdString();
        EXPECT_TRUE(message.contains(QLatin1Char('"') + path + QLatin1Char('"'))) << message.toStdString();
        // the program's own way in gives the same text, and writes nothing
        db::Settings s = db::settings();
        s.embeddedPath = file;
        db::setSettings(s);
        EXECSQL(QStringLiteral("update FIRMA set nazwa = 'Beta' where nazwa = 'Alfa'"));
        EXPECT_EQ(ERRORCODE(), kErrServer);
        EXPECT_EQ(FILEERROR(), message);
        EXPECT_EQ(content(file), before);
        EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal")));
    }
}

// A damage that shows only while the program works (the file changed behind
// it) is told the same way, and the file is not written to again.
TEST_F(DamagedFile, FoundWhileWorkingStopsTheWrites)
{
    made();
    EXPECT_EQ(one(QStringLiteral("select count(*) from FIRMA")).toInt(), 2);
    {
        QFile f(dbPath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // every page after the first few: the tables' contents are gone
        f.seek(4 * 4096);
        f.write(QByteArray(int(f.size() - 4 * 4096), '\x55'));
    }
    db::Result r;
    for (int i = 0; i < 3 && r.ok; ++i)
        r = db::execute(QStringLiteral("select count(*) from UZYTKOWNIK_FK_LOG where SZCZEGOLY_OPERACJI like ?"), {QStringLiteral("%x%")});
    ASSERT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("Plik bazy danych \"%1\" jest uszkodzony.").arg(QDir::toNativeSeparators(dbPath()))))
        << r.error.toStdString();
    const db::Result write = db::execute(QStringLiteral("insert into FIRMA (nazwa) values ('Gamma')"));
    EXPECT_FALSE(write.ok);
    EXPECT_EQ(write.error, r.error);
}

// A page damaged deep inside a table is not looked for at the opening; the
// look through every page behind it finds it, tells the program, and the
// file is written no more.
TEST_F(DamagedFile, DamageFoundBehindTheStartIsToldAndStopsTheWrites)
{
    testsupport::fillActivityLog();
    const QString file = copy(QStringLiteral("gleboko"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_GT(f.size(), 300 * 4096);
        f.seek(f.size() - 40 * 4096);
        f.write(QByteArray(4096, '\0'));
    }
    const QByteArray before = content(file);
    std::mutex toldMutex;
    QStringList told;
    db::setDamageListener([&](const QString &text) {
        std::lock_guard l(toldMutex);
        told << text;
    });
    QString message;
    ASSERT_EQ(db::prepareEmbedded(file, &message), db::OpenStatus::Ready) << message.toStdString();
    db::Settings s = db::settings();
    s.embeddedPath = file;
    db::setSettings(s);
    db::waitForFileChecks();
    db::setDamageListener({});
    // the data layer tells the program, which tells the user: no box of its own
    EXPECT_TRUE(takeMessages().empty());
    const QString damaged = QStringLiteral("Plik bazy danych \"%1\" jest uszkodzony.").arg(QDir::toNativeSeparators(file));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith(damaged)) << told[0].toStdString();
    EXPECT_TRUE(told[0].contains(QLatin1String("kopii zapasowej"))) << told[0].toStdString();
    EXECSQL(QStringLiteral("update FIRMA set nazwa = 'Beta' where nazwa = 'Alfa'"));
    EXPECT_EQ(ERRORCODE(), kErrServer);
    EXPECT_TRUE(FILEERROR().startsWith(damaged)) << FILEERROR().toStdString();
    db::Connection::closeThreadConnection();
    EXPECT_EQ(content(file), before);
}

// Another workstation saves while this one opens the file: at no statement
// of the opening, nor of the look through its pages, does this one hold the
// file's write lock, but for the moment of its write test.
TEST_F(DamagedFile, TheOpeningHoldsNoWriteLockAnotherSaveWaitsFor)
{
    testsupport::fillActivityLog();
    const QString file = copy(QStringLiteral("wspolny"));
    struct Saves {
        std::mutex mutex;
        QStringList refused;
        int done = 0;
        void save(const char *during)
        {
            std::lock_guard l(mutex);
            // a connection of its own for each thread of this one's that it watches
            const QString name = QStringLiteral("other_saves_%1").arg(quintptr(QThread::currentThreadId()));
            {
                QSqlDatabase d = QSqlDatabase::database(name, false);
                if (!d.isValid()) {
                    d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                    d.setDatabaseName(path);
                    d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
                }
                QSqlQuery q(d);
                if (d.open() && q.exec(QStringLiteral("insert into FIRMA (nazwa, zordi) values ('Inna %1', 1)").arg(done)))
                    ++done;
                else
                    refused << QString::fromUtf8(during) + QStringLiteral(": ") + q.lastError().text();
            }
            if (QThread::currentThread() != owner) {
                QSqlDatabase::database(name, false).close();
                QSqlDatabase::removeDatabase(name);
            }
        }
        QString path;
        QThread *owner = nullptr;
    };
    static Saves saves;
    saves.path = file;
    saves.owner = QThread::currentThread();
    // the other workstation saves as each statement of this one begins, but
    // for the end of this one's write test, where the lock is still its own
    db::EmbeddedSchema schema = programSchema([](QSqlDatabase &d) {
        server::registerFunctions(d);
        const auto &api = db::Internal::sqliteApi();
        api.trace(db::Internal::sqliteHandle(d), SQLITE_TRACE_STMT,
                  [](unsigned, void *, void *, void *sql) {
                      const char *text = static_cast<const char *>(sql);
                      if (qstrcmp(text, "ROLLBACK") != 0 && qstrcmp(text, "COMMIT") != 0)
                          saves.save(text);
                      return 0;
                  },
                  nullptr);
    });
    db::setEmbeddedSchema(schema);
    QString message;
    const db::OpenStatus status = db::prepareEmbedded(file, &message);
    db::waitForFileChecks();
    schema.functions = server::registerFunctions;
    db::setEmbeddedSchema(schema);
    for (const QString &name : QSqlDatabase::connectionNames())
        if (name.startsWith(QLatin1String("other_saves_"))) {
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        }
    EXPECT_EQ(status, db::OpenStatus::Ready) << message.toStdString();
    EXPECT_TRUE(saves.refused.isEmpty()) << saves.refused.join(QLatin1Char('\n')).toStdString();
    // the opening's statements and the look through the pages
    EXPECT_GE(saves.done, 5);
    EXPECT_TRUE(takeMessages().empty());
}

namespace {

const char *kEndingChild = "ZORDI_CHECK_AT_THE_END";
std::atomic<bool> g_checkBegan{false};

/** On the look's own connection (the only one opened read-only): says when
 *  the look through the pages begins and holds it for a while, so that the
 *  application ends while it runs, and says when it gives its answer. */
void watchTheLook(QSqlDatabase &d)
{
    server::registerFunctions(d);
    if (!d.connectOptions().contains(QLatin1String("QSQLITE_OPEN_READONLY")))
        return;
    db::Internal::sqliteApi().trace(
        db::Internal::sqliteHandle(d), SQLITE_TRACE_STMT | SQLITE_TRACE_ROW,
        [](unsigned type, void *, void *stmt, void *) {
            // the engine's own reading of the schema steps statements
            // without a text of theirs
            const auto &api = db::Internal::sqliteApi();
            char *text = api.expandedSql(static_cast<sqlite3_stmt *>(stmt));
            const bool look = text && std::strstr(text, "quick_check");
            api.free(text);
            if (!look)
                return 0;
            if (type == SQLITE_TRACE_STMT && !g_checkBegan.exchange(true)) {
                std::puts("the look began");
                std::fflush(stdout);
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            } else if (type == SQLITE_TRACE_ROW) {
                std::puts("the look gave its answer");
                std::fflush(stdout);
            }
            return 0;
        },
        nullptr);
}

} // namespace

// Run by the test below in a process of its own, whose end comes while the
// look through the file's pages runs.
TEST(FileCheckChild, EndsWhileTheLookRuns)
{
    const QString file = qEnvironmentVariable(kEndingChild);
    if (file.isEmpty())
        GTEST_SKIP() << "run only by DamagedFile.TheProgramsEndStopsTheLookThroughThePages";
    db::EmbeddedSchema schema = programSchema(watchTheLook);
    db::setEmbeddedSchema(schema);
    QString message;
    ASSERT_EQ(db::prepareEmbedded(file, &message), db::OpenStatus::Ready) << message.toStdString();
    for (int i = 0; i < 3000 && !g_checkBegan; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(g_checkBegan) << "the look did not begin";
}

// The program's end stops the look through the pages where it is: the look
// does not run to its answer first, and the process ends of itself.
TEST_F(DamagedFile, TheProgramsEndStopsTheLookThroughThePages)
{
    testsupport::fillActivityLog();
    const QString file = copy(QStringLiteral("koniec"));
    const testsupport::ChildRun p = testsupport::runChild(QCoreApplication::applicationFilePath(),
                                                          {QStringLiteral("--gtest_filter=FileCheckChild.*")},
                                                          {QString::fromLatin1(kEndingChild) + QLatin1Char('=') + file});
    const QString out = QString::fromUtf8(p.output);
    ASSERT_TRUE(p.finished) << out.toStdString();
    EXPECT_TRUE(p.normalExit);
    EXPECT_EQ(p.exitCode, 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("the look began"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QLatin1String("the look gave its answer"))) << out.toStdString();
    EXPECT_FALSE(out.contains(QLatin1String("SKIPPED"))) << out.toStdString();
}
