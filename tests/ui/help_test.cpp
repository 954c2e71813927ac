// The help the menu and F1 open in the Qt view: the contents page that
// stands for the help file, a topic's page, and a word where neither lies.
#include "ui/qt/qtview.h"

#include "runtime/openurl.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

/** Takes the pages the view hands the desktop, instead of the desktop's browser. */
struct Desktop {
    // The opener keeps a pointer to this object, so the object has to stay in place while the view
    // can open pages. The destructor puts back an empty opener, so that later tests do not write
    // into a list that is gone.
    Desktop()
    {
        rt::setUrlOpener([this](const QString &url) {
            // The URL is turned back into a local path, the form in which the cases give their
            // pages.
            opened << QUrl(url).toLocalFile();
            return true;
        });
    }
    ~Desktop() { rt::setUrlOpener({}); }
    QStringList opened;
};

QMessageBox *shownBox()
{
    // A box that was answered may still exist as a hidden widget, so only a visible one counts.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *b = qobject_cast<QMessageBox *>(w); b && b->isVisible())
            return b;
    return nullptr;
}

} // namespace

TEST(Help, TheHelpFileOpensAsItsContentsPageATopicAsItsPageAndAFileMissingIsSaid)
{
    QTemporaryDir dir;
    for (const char *name : {"help_zordi.htm", "05_18_uprawnienia_do_pracy_w_programie.htm"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html></html>");
    }
    ui::QtView view;
    view.install();
    Desktop desktop;
    const QString file = dir.filePath(QStringLiteral("help_zordi.chm"));
    struct Case {
        QString file, topic, opened;
    };
    // The third topic has no page in the directory, so the contents page is expected in its place,
    // and still without a message.
    const Case cases[] = {
        {file, QString(), dir.filePath(QStringLiteral("help_zordi.htm"))},
        {file, QStringLiteral("05_18_uprawnienia_do_pracy_w_programie.htm"), dir.filePath(QStringLiteral("05_18_uprawnienia_do_pracy_w_programie.htm"))},
        {file, QStringLiteral("brak_strony.htm"), dir.filePath(QStringLiteral("help_zordi.htm"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.topic.toStdString());
        desktop.opened.clear();
        view.showHelp(c.file, c.topic);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !desktop.opened.isEmpty(); }, 3000)) << "nothing opens";
        EXPECT_EQ(desktop.opened, QStringList{c.opened});
        EXPECT_EQ(shownBox(), nullptr);
    }
    desktop.opened.clear();
    // The directory "brak" is not created, so neither the help file nor its contents page can be
    // found there.
    const QString elsewhere = QDir(dir.filePath(QStringLiteral("brak"))).filePath(QStringLiteral("help_zordi.chm"));
    view.showHelp(elsewhere, QString());
    QMessageBox *box = nullptr;
    // The box is looked for after showHelp has returned and nothing answers it earlier, so this
    // message must not hold up the call.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (box = shownBox()) != nullptr; }, 3000)) << "a missing help file says nothing";
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("Nie można otworzyć pomocy programu"))) << box->text().toStdString();
    EXPECT_TRUE(box->text().contains(QDir::toNativeSeparators(QFileInfo(elsewhere).dir().filePath(QStringLiteral("help_zordi.htm")))))
        << "it names where it looked: " << box->text().toStdString();
    EXPECT_TRUE(desktop.opened.isEmpty());
    box->done(0);
}
