/*
 * Gives the database tests their common ground: message boxes are answered without a user and
 * recorded, and database files are copied or made older for a test to open. SetUp puts the
 * recording view in place and TearDown makes the copies' folders writable again.
 */
#include "dbtest.h"

#include <libs/coredata/coredata.h>
#include <runtime/message.h>
#include <runtime/view.h>

#include <QDir>
#include <QFile>

namespace {
std::mutex g_mutex;
std::vector<ShownMessage> g_messages;
}

// The tests' view: every message box is answered with its default button
// and kept for the test to read.
class RecordingView : public rt::View {
public:
    int message(const rt::MessageRequest &r) override
    {
        std::lock_guard l(g_mutex);
        g_messages.push_back({r.text, r.caption});
        return r.defaultButton;
    }
    QString fileDialog(const rt::FileDialogRequest &) override { return {}; }
    void windowOpened(const rt::WindowPtr &) override {}
    void windowChanged(const rt::WindowPtr &, int) override {}
    void windowClosed(const rt::WindowPtr &) override {}
};

std::vector<ShownMessage> takeMessages()
{
    std::lock_guard l(g_mutex);
    // Reading also empties the list, so a second call returns only boxes shown since the first.
    return std::exchange(g_messages, {});
}

void DbTest::SetUp()
{
    // Static, so the address handed to setView stays valid after SetUp returns.
    static RecordingView view;
    rt::setView(&view);
    takeMessages();
}

QString DbTest::upgradedOlder(const QString &path, const QStringList &steps, int version)
{
    const QString made = testsupport::olderFile(dbPath(), path, steps, version);
    if (!made.isEmpty())
        return made;
    QString message;
    // An empty result means success; even a file that opens as Ready is reported, since no upgrade
    // took place.
    if (testsupport::openUpgraded(path, &message) != db::OpenStatus::Upgraded)
        return QStringLiteral("not upgraded: ") + message;
    return QString();
}

QString DbTest::unopenedCopy(const QString &folderName)
{
    const QString folder = home.filePath(folderName);
    QDir().mkpath(folder);
    m_copyFolders << folder;
    const QString path = QDir(folder).filePath(QStringLiteral("zordi.db"));
    EXPECT_TRUE(QFile::copy(dbPath(), path));
    return path;
}

void DbTest::TearDown()
{
    // A test may have made such a folder read-only, and on Unix the files in it could then not be
    // deleted.
    for (const QString &folder : m_copyFolders)
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

db::EmbeddedSchema programSchema(std::function<void(QSqlDatabase &)> functions)
{
    db::EmbeddedSchema schema;
    schema.version = server::schemaVersion();
    // seed runs only once createSchema has succeeded.
    schema.create = [](QSqlDatabase &d, QString &error) { return server::createSchema(d, error) && server::seed(d, error); };
    schema.upgrade = server::upgradeSchema;
    schema.functions = std::move(functions);
    return schema;
}
