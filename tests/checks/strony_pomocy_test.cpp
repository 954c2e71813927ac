/*
 * Holds the help pages in the source tree against those in the program's folder, both folders
 * being fixed at compile time. One test collects the page names quoted in the sources and checks
 * that each page exists there and has real content. The other follows each help file to its
 * contents page and checks that it links to the pages of the help folder.
 */
#include "runtime/openurl.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <gtest/gtest.h>

// Every page a window names (its help topic, or a description it opens) is
// shipped beside the program, where the program looks for it.
namespace {

/** The page names the program's sources name, as "….htm" texts. */
QStringList namedPages()
{
    // A set, since several windows may name the same page; the sort at the end gives the list a
    // fixed order, which a set does not have.
    QSet<QString> names;
    // Matches only a literal that is a bare page name from quote to quote: one with a folder or a
    // hyphen in it is not collected. The capture leaves the quotes out.
    const QRegularExpression page(QStringLiteral("\"([A-Za-z0-9_]+\\.htm)\""));
    QDirIterator it(QStringLiteral(ZORDI_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = page.globalMatch(text); m.hasNext();)
            names.insert(m.next().captured(1));
    }
    QStringList out(names.begin(), names.end());
    out.sort();
    return out;
}

TEST(StronyPomocy, EveryNamedPageLiesBesideTheProgram)
{
    const QStringList pages = namedPages();
    // Three names known to be in the sources guard the scan itself: were it to find nothing, the
    // loop below would pass without checking a page.
    EXPECT_TRUE(pages.contains(QStringLiteral("czytaj_to.htm")));
    EXPECT_TRUE(pages.contains(QStringLiteral("05_02_Zakladanie_firmy.htm")));
    EXPECT_TRUE(pages.contains(QStringLiteral("05_07a_definiowanie_roku_obrotowego.htm")));
    const QDir program(QStringLiteral(ZORDI_PROGRAM_DIR));
    for (const QString &name : pages) {
        SCOPED_TRACE(name.toStdString());
        QFile f(program.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        const QString html = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(html.contains(QLatin1String("<html lang=\"pl\">")));
        EXPECT_TRUE(html.contains(QLatin1String("<meta charset=\"utf-8\">")));
        static const QRegularExpression css(QStringLiteral("href=\"([^\"]+\\.css)\""));
        // A stylesheet is optional, but one that is linked must be there; the first link is the
        // one looked at.
        if (const auto m = css.match(html); m.hasMatch()) {
            EXPECT_TRUE(QFile::exists(program.filePath(m.captured(1)))) << "its stylesheet beside it";
        }
        static const QRegularExpression title(QStringLiteral("<title>KV-Zordi: [^<]+</title>"));
        EXPECT_TRUE(title.match(html).hasMatch());
        // a page says something of its own, not only its heading
        static const QRegularExpression paragraph(QStringLiteral("<p>[^<]{20,}"));
        EXPECT_TRUE(paragraph.match(html).hasMatch());
    }
}

} // namespace

namespace {

// The help file the menu opens, the program's or a budget company's, is its
// contents page beside the program, and it leads to every page shipped with it.
TEST(StronyPomocy, EachHelpFileOpensAsItsContentsPageWhichLeadsToEveryPageShipped)
{
    struct Case {
        const char *file, *page, *title;
    };
    const Case cases[] = {
        {"help_zordi.chm", "help_zordi.htm", "<title>KV-Zordi: Pomoc – spis treści</title>"},
        {"help_zordi_bt.chm", "help_zordi_bt.htm", "<title>KV-Zordi: Pomoc dla jednostek budżetowych – spis treści</title>"},
    };
    // Contents pages are left out of the link check below, so neither has to link to itself or to
    // the other.
    QStringList contents;
    for (const Case &c : cases)
        contents << QString::fromLatin1(c.page);
    const QDir program(QStringLiteral(ZORDI_PROGRAM_DIR));
    // The list of pages comes from the sources, so a page that never reached the program's folder
    // is noticed.
    const QDir sources(QStringLiteral(ZORDI_SOURCE_DIR "/help"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString page = rt::helpPage(program.filePath(QString::fromLatin1(c.file)), QString());
        EXPECT_EQ(page, program.filePath(QString::fromLatin1(c.page)));
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        const QString html = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(html.contains(QLatin1String("<html lang=\"pl\">")));
        // The titles hold Polish letters and a dash, so they are read as UTF-8, unlike the plain
        // file names.
        EXPECT_TRUE(html.contains(QString::fromUtf8(c.title)));
        for (const QString &name : sources.entryList({QStringLiteral("*.htm")}, QDir::Files)) {
            if (contents.contains(name))
                continue;
            EXPECT_TRUE(html.contains(QStringLiteral("href=\"%1\"").arg(name))) << name.toStdString() << " is not in the contents";
            EXPECT_TRUE(QFile::exists(program.filePath(name))) << name.toStdString();
        }
    }
}

} // namespace
