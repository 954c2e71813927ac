#pragma once

// What every test of the program stands on: a home of its own with a fresh
// embedded database, the working context as a new program has it, one way to
// run SQL from a test and one way to close what a test left open.

#include <db/embedded.h>
#include <db/statement.h>
#include <server/server.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

namespace ui {
class HeadlessView;
}

namespace testsupport {

/** A temporary folder as ZORDI_HOME, with the user's instance folder in it
 *  and the embedded database file there (made on first use), the data layer
 *  pointed at that file, and the whole working context, the open-window
 *  register, the call log, the server's clock and its procedures as a new
 *  program has them, and a halt handler that fails the test. The test
 *  thread's connection closes with it. */
class EmbeddedHome {
public:
    EmbeddedHome();
    ~EmbeddedHome();
    EmbeddedHome(const EmbeddedHome &) = delete;
    EmbeddedHome &operator=(const EmbeddedHome &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    /** The user's instance folder (GGG::CUINSTANCE). */
    QString instancePath() const { return m_dir.filePath(QStringLiteral("cuinstance")); }
    /** The embedded database file. */
    QString dbPath() const { return m_dir.filePath(QStringLiteral("cuinstance/zordi.db")); }

private:
    QTemporaryDir m_dir;
};

/** Installs the tests' halt handler: a halt fails the running test and ends
 *  only the halting procedure (rt::Halted), never the test process. Every
 *  EmbeddedHome puts it back when it is made and when it goes. */
void haltFailsTheTest();

/** Runs a statement (server dialect, bound values) on the test thread's
 *  connection; a failure fails the test with the statement and the
 *  database's text. */
db::Result sql(const QString &statement, const db::Params &params = {});
/** The first column of the first row, through `sql`; an invalid value when
 *  there is no row. */
QVariant one(const QString &statement, const db::Params &params = {});

/** The activity log filled until the file holds some hundreds of pages of
 *  it, the test thread's connection closed: the pages the file's own
 *  b-trees begin on lie before them, so a page damaged near the file's end
 *  is found only by the look through every page. */
void fillActivityLog();

/** An older program's file: a copy of `source` at `path` with `steps` run on
 *  it (the program's SQL functions and collations at hand) and marked as of
 *  schema `version`. Empty when it was made, else the statement that failed
 *  with the database's text. The test thread's connection is closed first. */
QString olderFile(const QString &source, const QString &path, const QStringList &steps, int version);
/** Opens `path` as the program does at start-up and points the data layer at
 *  it; the upgrade's message in `message`. */
db::OpenStatus openUpgraded(const QString &path, QString *message);

/** Closes every window still open and the information panel, answering their
 *  questions with the default button, and waits for their threads. False
 *  when one did not end; `left` then names the windows still open. */
bool closeAllWindows(ui::HeadlessView &view, QString *left = nullptr);

/** Another workstation in the middle of a write: a plain connection of its
 *  own to the database file holding the file's write lock, from its making
 *  (or from hold(), when it is made not holding) until release() or its end.
 *  From its making the program's connections opened from then on wait only
 *  `busyMilliseconds` for it. */
class OtherWorkstationWriting {
public:
    enum class Start { Holding, Waiting };
    explicit OtherWorkstationWriting(const QString &dbPath, Start start = Start::Holding, int busyMilliseconds = 300);
    ~OtherWorkstationWriting();
    OtherWorkstationWriting(const OtherWorkstationWriting &) = delete;
    OtherWorkstationWriting &operator=(const OtherWorkstationWriting &) = delete;
    void hold();
    void release();

private:
    QString m_name;
    int m_busyBefore = 0;
};

/** The base of the fixtures: an EmbeddedHome for each test and the pair of
 *  SQL helpers. */
class EmbeddedTest : public ::testing::Test {
protected:
    static db::Result sql(const QString &statement, const db::Params &params = {})
    {
        return testsupport::sql(statement, params);
    }
    static QVariant one(const QString &statement, const db::Params &params = {})
    {
        return testsupport::one(statement, params);
    }

    EmbeddedHome home;
};

} // namespace testsupport
