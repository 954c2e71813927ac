// F1 and the contents in the Qt view when the desktop has no program that
// opens a page: the user is told so, with the place of the page.
#include "ui/qt/qtview.h"

#include "runtime/openurl.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

TEST(HelpFailedOpen, APageNoProgramOpensIsToldWithItsPlace)
{
    QTemporaryDir dir;
    for (const char *name : {"help_zordi.htm", "05_02_Zakladanie_firmy.htm"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html></html>");
    }
    ui::QtView view;
    view.install();
    QStringList asked;
    rt::setUrlOpener([&asked](const QString &url) {
        asked << QUrl(url).toLocalFile();
        return false;
    });
    struct Case {
        QString topic, page;
    };
    const Case cases[] = {
        {QString(), dir.filePath(QStringLiteral("help_zordi.htm"))},
        {QStringLiteral("05_02_Zakladanie_firmy.htm"), dir.filePath(QStringLiteral("05_02_Zakladanie_firmy.htm"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.topic.toStdString());
        asked.clear();
        // the box waits for its answer: it is read and answered while it stands
        QString told;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible()) {
                    told = b->text();
                    b->done(0);
                }
        });
        answer.start(20);
        view.showHelp(dir.filePath(QStringLiteral("help_zordi.chm")), c.topic);
        answer.stop();
        EXPECT_EQ(asked, QStringList{c.page});
        EXPECT_TRUE(told.startsWith(QStringLiteral("Nie można otworzyć strony"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QDir::toNativeSeparators(c.page))) << "it names where the page lies: " << told.toStdString();
    }
    rt::setUrlOpener({});
}
