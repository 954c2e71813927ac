#include "fixture.h"

#include "runtime/ini.h"
#include "runtime/toolkit.h"

#include <QFile>

using namespace testsupport;

// The application frame opens on the whole screen the first time, when the
// settings file holds no place for it; afterwards it opens as it was left.
TEST_F(RuntimeTest, TheFrameOpensMaximizedOnlyWhileNoPlaceIsStored)
{
    rt::procedures::add(QStringLiteral("Ramka"), [](const QString &, const QString &, const QString &) {
        rt::WindowDecl decl = toolDecl(QStringLiteral("Ramka"));
        decl.frame = true;
        decl.resizable = true;
        ToolWindow w(rt::frameOptions(QStringLiteral("Ramka"), QStringLiteral("?Cancel"), rt::Frame::Resizable), decl);
        w.onSetup = [](ToolWindow &t) { t.window->setMinimumSize(200, 120); };
        w.Run();
    });
    struct Case {
        const char *stored;       // what the settings file holds for the frame
        bool maximized;
    } cases[] = {{"", true}, {"XPos=10\nYPos=20\nWidth=300\nHeight=200\nMaximize=0\n", false},
                 {"XPos=10\nYPos=20\nWidth=300\nHeight=200\nMaximize=1\n", true}};
    for (const Case &c : cases) {
        QFile ini(dir.filePath("daruvoziro.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        if (*c.stored)
            ini.write(QByteArray("[Ramka]\n") + c.stored);
        ini.close();
        const int t = d.start("Ramka");
        auto w = d.waitWindow("Ramka");
        ASSERT_TRUE(w);
        d.settle(w);
        EXPECT_EQ(w->isMaximized(), c.maximized) << "settings: " << c.stored;
        EXPECT_GE(w->geometry().width(), 200) << "the design size stays the least size";
        rt::post(rt::Event::CloseWindow, t);
        ASSERT_TRUE(d.waitThreadEnded(t));
        // the closed frame's place goes to the disk behind it: there before
        // the file is written by hand for the next case
        rt::ini::flush();
    }
}
