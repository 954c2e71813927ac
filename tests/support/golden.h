#pragma once

// Golden texts: a test's output compared line by line with the text stored
// beside it, or written anew when ZORDI_UPDATE_GOLDEN is set.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

namespace testsupport {

/** The stored text at `path` equals `actual`; the first differing line is reported. */
inline void expectGolden(const QString &path, const QString &actual)
{
    const QString name = QFileInfo(path).fileName();
    if (qEnvironmentVariableIsSet("ZORDI_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(actual.toUtf8());
        return;
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "no golden pages " << path.toStdString();
    const QString expected = QString::fromUtf8(f.readAll());
    if (expected == actual)
        return;
    const QStringList e = expected.split(QLatin1Char('\n'));
    const QStringList a = actual.split(QLatin1Char('\n'));
    for (int i = 0; i < std::max(e.size(), a.size()); ++i)
        if (e.value(i) != a.value(i)) {
            ADD_FAILURE() << name.toStdString() << " differs at line " << i + 1 << "\n  expected: " << e.value(i).toStdString()
                          << "\n  actual:   " << a.value(i).toStdString();
            return;
        }
}

} // namespace testsupport
