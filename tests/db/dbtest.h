#pragma once

#include <db/connection.h>
#include <server/server.h>

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

/** Message boxes shown during a test (caption, text). */
struct ShownMessage {
    QString text;
    QString caption;
};
std::vector<ShownMessage> takeMessages();

/** A fresh embedded database in a temporary instance folder for every test. */
class DbTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString dbPath() const { return m_dir.filePath(QStringLiteral("cuinstance/zordi.db")); }
    QTemporaryDir m_dir;
};
