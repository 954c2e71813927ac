// A ribbon tab shows what the rights left of its menu: an item of a menu
// taken away as a whole is greyed with it, and a tab that offers nothing to
// choose is greyed as a whole.
#include "ribbon_fixture.h"

namespace {

class RibbonTabRightsTest : public FrameWindowsTest {
protected:
    void SetUp() override
    {
        FrameWindowsTest::SetUp();
        ASSERT_TRUE(fm.bars().InitPrepare(fm.frame, 0));
        for (int c : fm.frame.window->controls())
            fm.frame.window->setDisabled(c, false);
    }
    rt::WindowPtr model() { return fm.bars().model(); }
    bool disabled(const char *name) { return model()->disabled(fm.bars().control(name)); }
    bool tabDisabled(const char *name) { return model()->disabled(fm.bars().tabCtl(name)); }
    void setMenu(const QString &id, bool disabled) { fm.frame.window->setDisabled(fm.ctl(id), disabled); }
    /** Every item the ribbon's tab `KsiegaGlowna` mirrors. */
    QStringList ledgerItems()
    {
        QStringList ids;
        for (const auto &c : shell::ribbon::controls())
            if (QByteArray(c.parent).startsWith('K') && c.mirroring())
                ids << QString::fromUtf8(c.mirrors);
        return ids;
    }
    FrameModel fm;
};

} // namespace

TEST_F(RibbonTabRightsTest, ATabWithNothingLeftToChooseIsGreyed)
{
    struct Case {
        const char *what;
        std::function<void(bool)> takeAway;
    } cases[] = {
        {"the menu as a whole", [this](bool on) { setMenu(QStringLiteral("?4"), on); }},
        {"every item one by one", [this](bool on) {
             for (const QString &id : ledgerItems())
                 setMenu(id, on);
         }},
    };
    for (const Case &c : cases) {
        c.takeAway(true);
        fm.bars().MirrorAfterRights(fm.frame);
        EXPECT_TRUE(tabDisabled("KsiegaGlowna")) << c.what;
        for (const char *button : {"wgKont", "KsiegiRachunkowe", "ZamkniecieOkresu", "DeklaracjaPD"})
            EXPECT_TRUE(disabled(button)) << c.what << ": " << button;
        // what other tabs offer stays
        for (const char *tab : {"Start", "Rozrachunki", "Kartoteki", "Okno", "Pomoc"})
            EXPECT_FALSE(tabDisabled(tab)) << c.what << ": " << tab;

        c.takeAway(false);
        fm.bars().MirrorAfterRights(fm.frame);
        EXPECT_FALSE(tabDisabled("KsiegaGlowna")) << c.what << ", given back";
        EXPECT_FALSE(disabled("wgKont")) << c.what << ", given back";
    }

    // one command left keeps the tab
    for (const QString &id : ledgerItems())
        setMenu(id, id != QLatin1String("?4_5"));
    fm.bars().MirrorAfterRights(fm.frame);
    EXPECT_FALSE(tabDisabled("KsiegaGlowna"));
    EXPECT_FALSE(disabled("ZamkniecieOkresu"));
}
