#include "runtime/text.h"

#include <QDir>

#include <gtest/gtest.h>

// Folders come from settings files and fixed-width columns: the blanks that
// fill them and a separator they may end with never double or stay in a path.
TEST(Paths, JoinAFolderWhateverItEndsWith)
{
    const QString sep = QDir::separator();
    const struct {
        QString folder;
        QString joined;
    } cases[] = {
        {QStringLiteral("C:\\Zordi"), QStringLiteral("C:\\Zordi") + sep + QStringLiteral("zodivar.ini")},
        {QStringLiteral("C:\\Zordi   "), QStringLiteral("C:\\Zordi") + sep + QStringLiteral("zodivar.ini")},
        {QStringLiteral("C:\\Zordi\\"), QStringLiteral("C:\\Zordi") + sep + QStringLiteral("zodivar.ini")},
        {QStringLiteral("/home/ala/zordi/ "), QStringLiteral("/home/ala/zordi") + sep + QStringLiteral("zodivar.ini")},
        {QStringLiteral("/"), sep + QStringLiteral("zodivar.ini")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rt::joinPath(c.folder, QStringLiteral("zodivar.ini")), c.joined) << c.folder.toStdString();
}

TEST(Texts, OnlyTheTrailingBlanksOfAFixedWidthTextGo)
{
    EXPECT_EQ(rt::withoutTrailingBlanks(QStringLiteral(" do bazy   ")), QStringLiteral(" do bazy"));
    EXPECT_EQ(rt::withoutTrailingBlanks(QStringLiteral("tak\t")), QStringLiteral("tak\t"));
    EXPECT_EQ(rt::withoutTrailingBlanks(QStringLiteral("    ")), QString());
}
