// The description under the option lists of the settings windows widens with
// the window, keeps its height and stays at the bottom, above the buttons.
#include "window_walk.h"

#include <gtest/gtest.h>

namespace {

QRect placeOf(ui::WindowView *v, const char *id)
{
    QWidget *w = v->widgetOf(v->window()->ctl(QString::fromLatin1(id)));
    return w ? QRect(w->mapTo(v, QPoint(0, 0)), w->size()) : QRect();
}

} // namespace

TEST(SettingsDescription, TheDescriptionWidensWithTheWindowAndStaysAtTheBottom)
{
    walk::OnScreen screen;
    for (const char *procedure : {"ParamNoSys", "ParamSys"}) {
        SCOPED_TRACE(procedure);
        ui::WindowView *v = screen.open(QString::fromLatin1(procedure), QStringLiteral("0"));
        ASSERT_NE(v, nullptr);
        walk::pump([] { return false; }, 100);
        const QRect opened = placeOf(v, "?TXT_OPIS");
        ASSERT_FALSE(opened.isEmpty());
        const QSize before = v->size();
        const QSize by(320, 120);
        v->host()->resize(v->host()->size() + by);
        walk::pump([&] { return v->size() == before + by; }, 2000);
        walk::pump([] { return false; }, 100);
        const QRect now = placeOf(v, "?TXT_OPIS");
        EXPECT_EQ(now.width(), opened.width() + by.width()) << "the description widens with the window";
        EXPECT_EQ(now.left(), opened.left());
        // the user's settings give all the new height to the lists
        if (QLatin1String(procedure) == QLatin1String("ParamNoSys"))
            EXPECT_EQ(now.height(), opened.height()) << "the description keeps its height";
        EXPECT_EQ(v->height() - now.bottom(), before.height() - opened.bottom()) << "it stays at the bottom";
        walk::closeEverything();
    }
}
