#pragma once

#include "childprocess.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>

/** The page count of a PDF file as poppler's pdfinfo reads it; without
 *  poppler-utils, the page objects of the file itself. -1 when unreadable. */
inline int pdfPages(const QString &file)
{
    const testsupport::ChildRun p = testsupport::runChild(QStringLiteral("pdfinfo"), {file}, {}, 10000);
    if (p.finished && p.normalExit && p.exitCode == 0) {
        const auto m = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
                           .match(QString::fromUtf8(p.output));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || !f.peek(5).startsWith("%PDF-"))
        return -1;
    return int(QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}
