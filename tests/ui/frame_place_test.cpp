// The frame's place while it stands maximized: the one it goes back to is
// what the model keeps and the settings file stores for the next start.
#include "window_walk.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

/** The frame of a Qt view, open and shown. */
class FramePlace : public ::testing::Test {
protected:
    void SetUp() override
    {
        rt::adoptCurrentThread();
        view.install();
        frame = walk::openFrame(view);
        ASSERT_TRUE(view.frame() && view.frame()->isVisible());
        main = view.frame();
    }
    void TearDown() override
    {
        if (frame)
            frame->close();
        walk::pump([&] { return view.frame() == nullptr; }, 3000);
    }

    QTemporaryDir home;   // outlives the frame, which may store its place as it closes
    ui::QtView view;
    rt::WindowPtr frame;
    QMainWindow *main = nullptr;
};

} // namespace

// The frame left maximized keeps, in the model, the place it goes back to.
TEST_F(FramePlace, AMaximizedFrameTellsTheModelWhereItStoodBefore)
{
    main->resize(900, 600);
    main->move(30, 40);
    ASSERT_TRUE(walk::pump([&] { return frame->geometry().x() > 0 && frame->geometry().width() > 528; }, 3000))
        << "the model knows the frame's place";
    walk::pump([] { return false; }, 50);
    const QRect normal = frame->geometry();

    main->showMaximized();
    ASSERT_TRUE(walk::pump([&] { return frame->isMaximized(); }, 3000));
    walk::pump([] { return false; }, 100);
    EXPECT_EQ(frame->normalGeometry(), normal) << "the place it goes back to, not its maximized size";

    rt::IniManager().Init(home.filePath(QStringLiteral("daruvoziro.ini")));
    rt::IniManager().Update(QStringLiteral("Main"), frame);
    const QString f = rt::IniManager().file();
    EXPECT_EQ(rt::ini::get(f, "Main", "Width").toInt(), normal.width());
    EXPECT_EQ(rt::ini::get(f, "Main", "Height").toInt(), normal.height());
    EXPECT_EQ(rt::ini::get(f, "Main", "XPos").toInt(), normal.x());
    EXPECT_EQ(rt::ini::get(f, "Main", "Maximize"), "1");
}

// The settings give the frame its place and maximize it while it already
// stands maximized: it keeps the screen, and the place is the one it takes
// when it is shown normal again.
TEST_F(FramePlace, APlaceGivenToTheMaximizedFrameWaitsUntilItIsNormal)
{
    main->showMaximized();
    ASSERT_TRUE(walk::pump([&] { return frame->isMaximized(); }, 3000));
    walk::pump([] { return false; }, 100);
    const QSize screen = main->size();

    const QRect place(40, 30, 528, 234);
    frame->setGeometry(place);
    frame->setMaximized(true);
    walk::pump([] { return false; }, 200);
    EXPECT_TRUE(main->isMaximized());
    EXPECT_EQ(main->size(), screen) << "the maximized frame was sized to its place";

    frame->setMaximized(false);
    ASSERT_TRUE(walk::pump([&] { return !main->isMaximized(); }, 3000));
    walk::pump([] { return false; }, 200);
    EXPECT_LT(main->width(), screen.width()) << "shown normal, the frame takes its place";
    EXPECT_EQ(frame->geometry().topLeft(), place.topLeft());
}
