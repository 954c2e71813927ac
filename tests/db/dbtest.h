#pragma once

#include "support/embedded.h"

#include <db/connection.h>
#include <db/embedded.h>
#include <server/server.h>

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <vector>

/** Message boxes shown during a test (caption, text). */
struct ShownMessage {
    QString text;
    QString caption;
};
std::vector<ShownMessage> takeMessages();

/** The stand-in server's schema for the file's opening and its look through
 *  the pages, with `functions` in place of the server's own registering on
 *  the connections that check the file (which it is to call itself). */
db::EmbeddedSchema programSchema(std::function<void(QSqlDatabase &)> functions);

/** A fresh embedded database in a temporary instance folder for every test;
 *  message boxes are answered with their default button and kept. */
class DbTest : public testsupport::EmbeddedTest {
protected:
    void SetUp() override;
    QString dbPath() const { return home.dbPath(); }
    /** This database written to `path` as a file of schema `version` (made
     *  so by `steps`), then opened as the program opens it: empty when it
     *  was made and upgraded, else what went wrong. */
    QString upgradedOlder(const QString &path, const QStringList &steps, int version);
    /** A copy of this database in a folder of its own under the home, which
     *  this process has not opened yet, as the program finds it at its
     *  start; the folder is made writable again at the test's end. */
    QString unopenedCopy(const QString &folderName);
    void TearDown() override;
    testsupport::EmbeddedHome &m_dir = home;
    QStringList m_copyFolders;
};
