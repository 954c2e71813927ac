#pragma once

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

/** The page count of a PDF file as poppler's pdfinfo reads it; without
 *  poppler-utils, the page objects of the file itself. -1 when unreadable. */
inline int pdfPages(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    if (p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) {
        const auto m = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
                           .match(QString::fromUtf8(p.readAllStandardOutput()));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || !f.peek(5).startsWith("%PDF-"))
        return -1;
    return int(QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}
