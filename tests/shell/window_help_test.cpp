#include "road_fixture.h"

#include "runtime/events.h"
#include "runtime/openurl.h"

// F1 in a window, and "Pomoc → Zawartość" in the frame, open the help file
// of the program's folder: the window's topic page beside it, or the
// contents page that stands for it. The help pages ship beside the program.

namespace {

class WindowHelp : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        m_localPath = GLO::LOCALPATH.get();
        GLO::LOCALPATH = program.path();
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        GLO::LOCALPATH = m_localPath;
        DANE_CZY_WERSJA_BUDZET = 0;
    }
    /** What `act` asks the view to show: the help file and the topic, and
     *  the page that stands for them. */
    struct Asked {
        std::string file, topic, page;
    };
    Asked helpOf(const std::function<void()> &act)
    {
        const size_t before = view.helpShown().size();
        act();
        if (!view.waitUntil([&] { return view.helpShown().size() > before; }, d.timeout()))
            return {"(nothing asked)", {}, {}};
        const auto [file, topic] = view.helpShown().back();
        return {file.toStdString(), topic.toStdString(), rt::helpPage(file, topic).toStdString()};
    }
    Asked f1(const rt::WindowPtr &w)
    {
        return helpOf([&] { d.key(w, rt::Key::F1); });
    }
    std::string inProgram(const char *name) const { return program.filePath(QString::fromLatin1(name)).toStdString(); }

    const QDir program{QStringLiteral(ZORDI_PROGRAM_DIR)};

private:
    QString m_localPath;
};

} // namespace

TEST_F(WindowHelp, EveryWindowOpensTheHelpFileOfTheProgramsFolderAtItsTopicPage)
{
    administrator();
    company(1, QStringLiteral("Alfa"));
    thisYear(11, 1);
    struct Case {
        bool budget;
        const char *file, *contents;
    } cases[] = {
        {false, "help_zordi.chm", "help_zordi.htm"},
        {true, "help_zordi_bt.chm", "help_zordi_bt.htm"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        DANE_CZY_WERSJA_BUDZET = c.budget ? 1 : 0;
        logInAs(QStringLiteral("ADMIN"));
        runFrame([&] {
            // a modal window of the start: no topic of its own, the contents page
            const Asked settings = f1(d.waitWindow(QStringLiteral("Ustawienie_daty")));
            EXPECT_EQ(settings.file, inProgram(c.file));
            EXPECT_EQ(settings.topic, "");
            EXPECT_EQ(settings.page, inProgram(c.contents));
            confirmSettings();

            auto frame = d.waitWindow(QStringLiteral("Main"));
            d.settle(frame);
            const Asked toc = helpOf([&] { d.press(frame, QStringLiteral("?8_1")); });
            EXPECT_EQ(toc.file, inProgram(c.file));
            EXPECT_EQ(toc.page, inProgram(c.contents));

            // "Firmy": its topic page, shipped beside the program's help file
            d.press(frame, QStringLiteral("?7_1"));
            auto firmy = d.waitWindow(QStringLiteral("Firma"));
            const Asked topic = f1(firmy);
            EXPECT_EQ(topic.file, inProgram(c.file));
            EXPECT_EQ(topic.topic, "05_02_Zakladanie_firmy.htm");
            EXPECT_EQ(topic.page, inProgram("05_02_Zakladanie_firmy.htm"));
            d.press(firmy, QStringLiteral("?CLOSE"));
            d.waitClosed(firmy);
            closeFrame();
        });
    }
}
