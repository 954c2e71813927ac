#include "dbtest.h"

#include <db/embedded.h>
#include <libs/commonfuncs/commonfuncs.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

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
    void TearDown() override
    {
        for (const QString &folder : m_folders)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    /** A copy of the made database in a folder of its own, which this
     *  process has not opened yet, as the program finds it at its start. */
    QString copy(const QString &name)
    {
        const QString folder = home.filePath(name);
        QDir().mkpath(folder);
        m_folders << folder;
        const QString path = QDir(folder).filePath(QStringLiteral("zordi.db"));
        EXPECT_TRUE(QFile::copy(dbPath(), path));
        return path;
    }
    static QByteArray content(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList m_folders;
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
