#pragma once

#include "support/embedded.h"

#include <db/connection.h>
#include <server/server.h>

#include <QStringList>

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

/** Message boxes shown during a test (caption, text). */
struct ShownMessage {
    QString text;
    QString caption;
};
std::vector<ShownMessage> takeMessages();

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
    testsupport::EmbeddedHome &m_dir = home;
};
