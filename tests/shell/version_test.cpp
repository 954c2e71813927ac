#include "ribbon_fixture.h"

#include "runtime/ini.h"

namespace {

class VersionTest : public FrameWindowsTest {
protected:
    void SetUp() override
    {
        FrameWindowsTest::SetUp();
        GGG::PROGRAMPATH = home.filePath("program");
        QDir().mkpath(GGG::PROGRAMPATH.get());
        // The blanks at the end are deliberate: the window must show "SRV01" and "ZORDI" without
        // them.
        GGG::SERWER = "SRV01   ";
        GGG::BAZA = "ZORDI  ";
        Data_wydania = "2016-02-19";
        GLO::HTM_AKTUALNEZMIANY = "CzytajTo.htm";
        GLO::PANELWYSTARTOWANY = 0;
        GGG::SERWIS_UKRYJ_OPISY_WYDRUKU = 0;
        rt::procedures::add("PULPITPROGRAMU", [](const QString &page, const QString &, const QString &) {
            rt::calllog::record("PULPITPROGRAMU \"" + page + "\"");
            // Stays alive until told to close, as a real panel would, so that later links find one
            // running and send it events instead of starting another.
            for (;;) {
                const rt::EventMsg m = rt::waitEvent();
                if (m.event == rt::Event::CloseWindow)
                    return;
                rt::calllog::record(QStringLiteral("panel event %1").arg(m.event));
            }
        });
    }
    void TearDown() override
    {
        if (GLO::PANELWYSTARTOWANY.get())
            rt::post(rt::Event::CloseWindow, int(GLO::PANELWYSTARTOWANY.get()));
        GLO::PANELWYSTARTOWANY = 0;
        FrameWindowsTest::TearDown();
    }
    rt::WindowPtr open()
    {
        d.start("InfoWersja", "0", "0");
        return d.waitWindow("InfoWersja");
    }
    // Waits until the log holds this many lines in all, not this many new ones. A wait that runs
    // out after 5 seconds is not reported here; the caller's comparison of the log fails instead.
    void waitLog(int lines)
    {
        view.waitUntil([&] { return rt::calllog::lines().size() >= lines; }, 5000);
    }
};

} // namespace

TEST_F(VersionTest, ShowsVersionBuildAndConnection)
{
    // Stored with blanks at the end, which the text below must not show: "1234  " appears as "nr
    // 1234 z dnia".
    rt::ini::put(QDir(GGG::PROGRAMPATH.get()).filePath("admin_init.ini"), "Install", "BUILD", "1234  ");
    auto w = open();
    EXPECT_EQ(w->title(), "KV-Zordi dla Windows - Informacje");
    EXPECT_EQ(d.text(w, "?WERSJA"), "KV-Zordi dla Windows - wersja 8.10.6, wydanie nr 1234 z dnia 2016-02-19");
    EXPECT_EQ(d.text(w, "?POLACZENIE"), "Parametry połączenia (Serwer: SRV01, Baza danych: ZORDI)");
    EXPECT_EQ(d.text(w, "?OPIS5"), "gwarantuje wysoki poziom wydajności, stabilności oraz bezpieczeństwa systemu  informatycznego.");
    EXPECT_TRUE(d.value(w, "?PAKIETYPOBRAN").startsWith("Wszystkim firmom i osobom prywatnym"));
    EXPECT_TRUE(w->state(w->ctl("?OFERTAPAPIREX")).decl.readOnly);
    d.press(w, "?DALEJ");
    d.waitClosed(w);

    // without the installation's number the build number is empty
    QFile::remove(QDir(GGG::PROGRAMPATH.get()).filePath("admin_init.ini"));
    w = open();
    // Only the number drops out; the blanks on both sides of it stay, hence two in a row.
    EXPECT_EQ(d.text(w, "?WERSJA"), "KV-Zordi dla Windows - wersja 8.10.6, wydanie nr  z dnia 2016-02-19");
    d.press(w, "?DALEJ");
}

TEST_F(VersionTest, LinksStartThePanelOnceThenSendItPages)
{
    auto w = open();
    d.press(w, "?REGION7");
    waitLog(1);
    // No panel was running, so the first link starts one and passes its page, 98, as the argument.
    EXPECT_EQ(rt::calllog::lines(), QStringList{"PULPITPROGRAMU \"98\""});
    const long panel = GLO::PANELWYSTARTOWANY.get();
    EXPECT_GT(panel, 0);
    d.press(w, "?REGION11");
    d.press(w, "?REGION13");
    d.press(w, "?REGION14");
    waitLog(4);
    // With the panel running, the next three links arrive as events, in the order pressed. A
    // second start would show as another PULPITPROGRAMU line.
    EXPECT_EQ(rt::calllog::lines(), (QStringList{"PULPITPROGRAMU \"98\"", "panel event 1123", "panel event 1114", "panel event 1126"}));
    EXPECT_EQ(GLO::PANELWYSTARTOWANY.get(), panel);
    // The link of REGION14 also leaves its label's text in this variable.
    EXPECT_EQ(GGG::WWW_KONTRAHENTA.get(), d.text(w, "?STRINGIVORA"));

    // This link bypasses the panel and asks for help with the file named in HTM_AKTUALNEZMIANY.
    d.press(w, "?REGION6");
    ASSERT_FALSE(view.helpShown().empty());
    EXPECT_EQ(view.helpShown().back().second, "CzytajTo.htm");
    d.press(w, "?DALEJ");
}

TEST_F(VersionTest, CtrlShiftWSwitchesOffPrintoutDescriptionsAndLogsEachTime)
{
    auto w = open();
    // 0x57 is the letter W and 0x300 adds Ctrl and Shift. Pressed twice to show that the key does
    // not toggle: the setting stays 1, while the log gains two rows.
    d.key(w, 0x357);
    d.key(w, 0x357);
    EXPECT_EQ(GGG::SERWIS_UKRYJ_OPISY_WYDRUKU.get(), 1);
    EXPECT_EQ(one("select count(*) from UZYTKOWNIK_FK_LOG where SZCZEGOLY_OPERACJI = 'Uruchomienie funkcji ukrytej: wyłączenie opisów wydruku.' and MODUL_OPERACJI = 'SYS' and RODZAJ_OPERACJI = 'I'").toInt(), 2);
    EXPECT_TRUE(d.noMessagePending());
    d.press(w, "?DALEJ");
}

TEST_F(VersionTest, ALinkTurnsRedUnderThePointerAndBlueAgainWhenItLeaves)
{
    auto w = open();
    const struct { const char *label, *region; } links[] = {
        {"?STR_ZMIANY", "?REGION6"}, {"?STR_WERSJE", "?REGION7"}, {"?STR_ZASADY", "?REGION11"},
        {"?STR_PORADY", "?REGION13"}, {"?STRINGIVORA", "?REGION14"},
    };
    for (const auto &l : links) {
        const int label = w->ctl(l.label);
        EXPECT_EQ(w->state(label).decl.pointer, rt::Pointer::Hand) << l.label;
        EXPECT_EQ(w->state(w->ctl(l.region)).decl.pointer, rt::Pointer::Hand) << l.region;
        // Colours hold red in the lowest byte, so 0xFF0000 is blue and 0x0000FF red.
        EXPECT_EQ(w->state(label).fontColor, 0xFF0000) << l.label << " blue";
        // The pointer may be over the label or over the region belonging to it; in both cases it
        // is the label that changes colour.
        for (const char *over : {l.label, l.region}) {
            d.hover(w, over, true);
            d.settle(w);
            EXPECT_EQ(w->state(label).fontColor, 0x0000FF) << over << " red under the pointer";
            d.hover(w, over, false);
            d.settle(w);
            EXPECT_EQ(w->state(label).fontColor, 0xFF0000) << over << " blue again";
        }
    }
}
