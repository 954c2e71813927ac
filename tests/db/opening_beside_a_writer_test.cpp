#include "dbtest.h"

#include <db/connection.h>
#include <db/embedded.h>
#include <db/statement.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <functional>

namespace {

/** Another workstation in the middle of a save: a plain connection of the
 *  file holding its write lock with a row not yet committed. */
class OpenWrite {
public:
    explicit OpenWrite(const QString &path)
    {
        EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &m_handle, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(m_handle, "BEGIN IMMEDIATE; insert into FIRMA (nazwa, zordi) values ('Niezapisana', 1)",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(m_handle);
    }
    ~OpenWrite()
    {
        sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_handle);
    }
    OpenWrite(const OpenWrite &) = delete;
    OpenWrite &operator=(const OpenWrite &) = delete;

private:
    sqlite3 *m_handle = nullptr;
};

class OpeningBesideAWriter : public DbTest {
protected:
    void TearDown() override
    {
        db::setBusyTimeout(m_busyBefore);
        DbTest::TearDown();
    }
    int m_busyBefore = db::busyTimeout();
};

} // namespace

// Another workstation holds its save open while this one starts: the
// opening finds that the file can be written without waiting for that save,
// and the first read answers at once from what is committed. A file or a
// folder the system keeps from being written is still told as read-only.
TEST_F(OpeningBesideAWriter, OpensAndReadsWithoutWaitingForAnothersWrite)
{
    struct Case {
        const char *name;
        std::function<void(const QString &file)> make;
        db::OpenStatus status;
        const char *says;
    };
    const Case cases[] = {
        {"a file to write", [](const QString &) {}, db::OpenStatus::Ready, ""},
        {"a read-only file", [](const QString &file) { QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup); },
         db::OpenStatus::ReadOnly, "Plik bazy danych"},
        {"a read-only folder",
         [](const QString &file) { QFile::setPermissions(QFileInfo(file).absolutePath(), QFile::ReadOwner | QFile::ExeOwner); },
         db::OpenStatus::ReadOnly, "Folder bazy danych"},
    };
    sql(QStringLiteral("insert into FIRMA (nazwa, zordi) values ('Alfa', 1)"));
    const QVariant firms = one(QStringLiteral("select count(*) from FIRMA"));
    db::Connection::closeThreadConnection();
    ASSERT_FALSE(QFile::exists(dbPath() + QStringLiteral("-wal")));
    // a wait for the other's write would last this long, then refuse
    db::setBusyTimeout(10000);
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = unopenedCopy(QStringLiteral("stanowisko%1").arg(++n));
        OpenWrite other(file);
        c.make(file);
        db::Settings s = db::settings();
        s.embeddedPath = file;
        db::setSettings(s);
        QElapsedTimer clock;
        clock.start();
        QString message;
        const db::OpenStatus status = db::prepareEmbedded(file, &message);
        EXPECT_EQ(status, c.status) << message.toStdString();
        EXPECT_EQ(message.left(int(qstrlen(c.says))), QString::fromUtf8(c.says)) << message.toStdString();
        if (status == db::OpenStatus::Ready) {
            // as at the log-in: the program's first statement on the file
            const db::Result r = db::execute(QStringLiteral("select count(*) from FIRMA"));
            ASSERT_TRUE(r.ok) << r.error.toStdString();
            ASSERT_EQ(r.rows.size(), 1u);
            EXPECT_EQ(r.rows[0].value(0), firms);
        }
        EXPECT_LT(clock.elapsed(), 2000);
        db::Connection::closeThreadConnection();
    }
}
