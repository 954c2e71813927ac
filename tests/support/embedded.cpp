/*
 * Gives a test an embedded database in a folder of its own, and the helpers to fill it, lock it,
 * age it and close what the test left open. EmbeddedHome resets the global state and points the
 * database settings at the new file. Connections belong to threads and keep the settings they were
 * opened with, so code here that changes the path or the busy timeout closes the thread's
 * connection for the next statement to open a new one. The helpers for statements report a failure
 * to the running test and let it go on.
 */
#include "embedded.h"

#include <db/connection.h>
#include <db/transaction.h>
#include <libs/coredata/coredata.h>
#include <server/clock.h>
#include <server/server.h>

#include "runtime/calllog.h"
#include "runtime/events.h"
#include "runtime/register.h"
#include "runtime/threads.h"
#include "ui/headless/headlessview.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace testsupport {

void haltFailsTheTest()
{
    // a halt ends only the halting procedure, and the test fails: the process
    // goes on to run every other test
    rt::setHaltHandler([](int code) { ADD_FAILURE() << "the program halted (status " << code << ") inside the test"; });
}

EmbeddedHome::EmbeddedHome()
{
    haltFailsTheTest();
    EXPECT_TRUE(m_dir.isValid());
    qputenv("ZORDI_HOME", m_dir.path().toUtf8());
    QDir().mkpath(instancePath());
    coredata::resetWorkingContext();
    rt::DANE_WATKI().clear();
    rt::calllog::clear();
    server::setClock({});
    server::resetProcedures();
    GGG::CUINSTANCE = instancePath();
    db::Settings s;
    s.backend = db::Settings::Backend::Embedded;
    s.embeddedPath = dbPath();
    db::setSettings(s);
    // Comes after the new settings: a connection kept from an earlier test would still lead to
    // that test's file.
    db::Connection::closeThreadConnection();
}

EmbeddedHome::~EmbeddedHome()
{
    // a fixture's own handler must not outlive it
    haltFailsTheTest();
    // Members are destroyed after this body, so the database file is closed while m_dir still
    // exists.
    db::Connection::closeThreadConnection();
}

// Opens a second connection to the same file, which plays another workstation. Its name is built
// from the object's address, so two objects alive at once do not share a connection. The old busy
// timeout is saved here, before it is changed, for release() to restore.
OtherWorkstationWriting::OtherWorkstationWriting(const QString &dbPath, Start start, int busyMilliseconds)
    : m_name(QStringLiteral("other_workstation_%1").arg(quintptr(this))), m_busyBefore(db::busyTimeout())
{
    // the file made and checked first, as the other workstation found it
    EXPECT_TRUE(one(QStringLiteral("select 1")).isValid());
    db::setBusyTimeout(busyMilliseconds);
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    other.setDatabaseName(dbPath);
    EXPECT_TRUE(other.open()) << other.lastError().text().toStdString();
    db::Connection::closeThreadConnection();   // the test's own waits as short
    if (start == Start::Holding)
        hold();
}

void OtherWorkstationWriting::hold()
{
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first write, so
    // other writers find the database busy until release(). The false keeps Qt from opening the
    // connection if it is closed.
    QSqlQuery q(QSqlDatabase::database(m_name, false));
    EXPECT_TRUE(q.exec(QStringLiteral("BEGIN IMMEDIATE"))) << q.lastError().text().toStdString();
}

OtherWorkstationWriting::~OtherWorkstationWriting()
{
    release();
}

// May be called by the test and again by the destructor: the emptied name makes the second call do
// nothing. If hold() was never called, the ROLLBACK has nothing to undo and its error is ignored.
void OtherWorkstationWriting::release()
{
    if (m_name.isEmpty())
        return;
    {
        // The block ends the life of these handles before removeDatabase, which Qt requires to be
        // called with none in use.
        QSqlDatabase other = QSqlDatabase::database(m_name, false);
        QSqlQuery(other).exec(QStringLiteral("ROLLBACK"));
        other.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_name.clear();
    db::setBusyTimeout(m_busyBefore);
    db::Connection::closeThreadConnection();
}

db::Result sql(const QString &statement, const db::Params &params)
{
    db::Result r = db::execute(statement, params);
    if (!r.ok)
        ADD_FAILURE() << statement.toStdString() << ": " << r.error.toStdString();
    return r;
}

void fillActivityLog()
{
    std::vector<db::Params> rows;
    // Makes 3000 long entries: "Wpis 7 " repeated 12 times has 84 characters, "Wpis 2999 " has
    // 120.
    for (int i = 0; i < 3000; ++i)
        rows.push_back({QStringLiteral("Wpis %1 ").arg(i).repeated(12), QStringLiteral("2024-01-01 10:00:00")});
    // One transaction for all the rows spares SQLite a commit for each of them.
    EXPECT_TRUE(db::inTransaction([&] {
                    return db::executeMany(QStringLiteral("insert into UZYTKOWNIK_FK_LOG (SZCZEGOLY_OPERACJI, DATACZAS) values (?, ?)"),
                                           rows);
                }).ok);
    db::Connection::closeThreadConnection();
}

// Gives the first column of the first row, or an invalid QVariant when the statement fails or
// finds nothing. toInt() turns that into 0, so a check for 0 also holds on a failed statement, but
// sql() has then already failed the test.
QVariant one(const QString &statement, const db::Params &params)
{
    const db::Result r = sql(statement, params);
    return r.ok && !r.rows.empty() ? r.rows.front().value(0) : QVariant();
}

// Copies a database and applies steps that take it back to an older form. Returns an empty text on
// success, otherwise the reason for the failure.
QString olderFile(const QString &source, const QString &path, const QStringList &steps, int version)
{
    db::Connection::closeThreadConnection();
    // QFile::copy does not overwrite, so a file left at the target must go first.
    QFile::remove(path);
    if (!QFile::copy(source, path))
        return QStringLiteral("cannot copy %1 to %2").arg(source, path);
    const QString name = QStringLiteral("older:") + path;
    QString failed;
    {
        QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        d.setDatabaseName(path);
        if (!d.open())
            failed = d.lastError().text();
        else {
            // Registered on this connection first, so that the steps can use the server's SQL
            // functions.
            server::registerFunctions(d);
            QSqlQuery q(d);
            for (const QString &st : steps + QStringList{QStringLiteral("PRAGMA user_version=%1").arg(version)})
                if (!q.exec(st)) {
                    failed = st + QStringLiteral(": ") + q.lastError().text();
                    break;
                }
            q.finish();
            d.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return failed;
}

db::OpenStatus openUpgraded(const QString &path, QString *message)
{
    const db::OpenStatus status = db::prepareEmbedded(path, message);
    // The settings move to this file whatever the status, so later statements of the test go to it
    // even after a failed upgrade.
    db::Settings s = db::settings();
    s.embeddedPath = path;
    db::setSettings(s);
    db::Connection::closeThreadConnection();
    return status;
}

// Asks the windows of other threads to close, in up to 50 rounds of at most 100 ms waiting each,
// about 5 seconds. Messages are answered automatically, since an open question would keep its
// thread from ending. Returns whether all threads ended; if not, and left is given, it receives
// the remaining windows as procedure@thread.
bool closeAllWindows(ui::HeadlessView &view, QString *left)
{
    view.setAutoAnswer(true);
    // windows still opening when the test ends (the panel a road started)
    // are closed as they come
    bool ended = false;
    for (int round = 0; round < 50 && !ended; ++round) {
        for (auto &w : view.openWindows())
            if (w->thread() != rt::thread())
                rt::post(rt::Event::CloseWindow, w->thread());
        // The panel is told by its thread as well, because it may be running without having opened
        // its window yet.
        if (const long panel = GLO::PANELWYSTARTOWANY.get())
            rt::post(rt::Event::CloseWindow, int(panel));
        ended = rt::joinAll(100);
    }
    if (!ended && left) {
        QStringList names;
        for (auto &w : view.openWindows())
            names << w->procedure() + QLatin1Char('@') + QString::number(w->thread());
        *left = names.join(QLatin1Char(' '));
    }
    return ended;
}

} // namespace testsupport
