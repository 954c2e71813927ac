// The button groups of a window stand where the window puts them: its own
// commands at the bottom left, "Zamknij" at the bottom right, and they stay
// so when the user makes the window bigger. A strip of controls at the top
// keeps its place and its size.
#include "window_walk.h"

#include <gtest/gtest.h>

namespace {

struct GroupCase {
    const char *procedure;
    const char *parameter;
    std::vector<const char *> left;   // the buttons of the groups at the left
    const char *right;                // the button at the bottom right
};

/** A control's rectangle in its window's own coordinates. */
QRect placeOf(ui::WindowView *v, const char *id)
{
    QWidget *w = v->widgetOf(v->window()->ctl(QString::fromLatin1(id)));
    if (!w)
        return QRect();
    return QRect(w->mapTo(v, QPoint(0, 0)), w->size());
}

/** The window made bigger by the user, and its layout settled. */
void grow(ui::WindowView *v, QSize by)
{
    QWidget *host = v->host();
    const QSize wanted = v->size() + by;
    host->resize(host->size() + by);
    walk::pump([&] { return v->size() == wanted; }, 2000);
    walk::pump([] { return false; }, 100);
}

constexpr int kNearEdge = 24;   // pixels: a margin and a frame, no more

} // namespace

TEST(ButtonGroups, TheLeftGroupsStayAtTheLeftAndCloseAtTheRightAsTheWindowGrows)
{
    walk::OnScreen screen;
    const GroupCase cases[] = {
        {"Firma", "1", {"?INSERT", "?CHANGE", "?DELETE", "?B_PRZYDZIEL", "?B_EDOKUMENTY", "?B_WYBIERZ"}, "?CLOSE"},
        {"Grupy", "", {"?B_DEFINICJE", "?B_UPRAWNIENIA"}, "?CLOSE"},
        {"Uprawnienia", "", {"?B_PRZYDZIEL", "?B_ZASTOSUJ"}, "?CLOSE"},
        {"Uzytkownik_log", "", {"?B_AKTYWNOSC"}, "?CLOSE"},
        {"ParamSys", "0", {"?B_HISTORIA", "?B_ZASTOSUJ"}, "?B_ANULUJ"},
        {"ParamNoSys", "0", {"?B_HISTORIA", "?B_ZASTOSUJ"}, "?B_ANULUJ"},
    };
    for (const GroupCase &c : cases) {
        SCOPED_TRACE(c.procedure);
        ui::WindowView *v = screen.open(QString::fromLatin1(c.procedure), QString::fromLatin1(c.parameter));
        ASSERT_NE(v, nullptr);
        walk::pump([] { return false; }, 100);
        std::vector<QRect> opened;
        for (const char *id : c.left)
            opened.push_back(placeOf(v, id));
        const QRect close = placeOf(v, c.right);
        ASSERT_FALSE(close.isEmpty());
        EXPECT_LE(opened.front().left(), kNearEdge) << c.left.front() << " stands at " << opened.front().left();
        EXPECT_LE(v->width() - 1 - close.right(), kNearEdge) << c.right << " ends at " << close.right() << " of " << v->width();
        for (size_t i = 0; i < opened.size(); ++i) {
            EXPECT_LT(opened[i].right(), close.left()) << c.left[i];
            if (i > 0)
                EXPECT_LT(opened[i - 1].right(), opened[i].left()) << c.left[i] << " stands after " << c.left[i - 1];
        }

        grow(v, QSize(300, 160));
        for (size_t i = 0; i < opened.size(); ++i) {
            const QRect now = placeOf(v, c.left[i]);
            EXPECT_EQ(now.left(), opened[i].left()) << c.left[i] << " keeps its left edge";
            EXPECT_EQ(now.top(), opened[i].top() + 160) << c.left[i] << " follows the bottom edge";
        }
        const QRect closeNow = placeOf(v, c.right);
        EXPECT_EQ(v->width() - 1 - closeNow.right(), v->width() - 300 - 1 - close.right()) << c.right << " keeps to the right edge";
        EXPECT_EQ(closeNow.top(), close.top() + 160) << c.right << " follows the bottom edge";
        walk::closeEverything();
    }
}

TEST(ButtonGroups, TheActivityLogsTopStripKeepsItsPlaceAndSize)
{
    walk::OnScreen screen;
    ui::WindowView *v = screen.open(QStringLiteral("Uzytkownik_log"));
    ASSERT_NE(v, nullptr);
    walk::pump([] { return false; }, 100);
    // search entry (hidden at opening), direction, sort list, quick filter, refresh: one row, in this order
    const char *strip[] = {"?B_ROS_MAL", "?S:NAZWA", "?SZYBKI_FILTR", "?B_ODSWIEZ"};
    std::vector<QRect> opened;
    for (const char *id : strip)
        opened.push_back(placeOf(v, id));
    EXPECT_LE(opened.front().left(), kNearEdge) << "the strip begins at the window's left";
    for (size_t i = 1; i < opened.size(); ++i) {
        EXPECT_LT(opened[i - 1].right(), opened[i].left()) << strip[i] << " stands after " << strip[i - 1];
        EXPECT_LE(std::abs(opened[i].center().y() - opened[0].center().y()), 4) << strip[i] << " stands in the strip's row";
    }
    QWidget *sort = v->widgetOf(v->window()->ctl(QStringLiteral("?S:NAZWA")));
    ASSERT_NE(sort, nullptr);
    EXPECT_GE(sort->width(), sort->fontMetrics().horizontalAdvance(QStringLiteral("Identyfikacja operacji")))
        << "the sort list shows its longest choice whole";
    EXPECT_LT(opened.back().right(), v->width() / 2) << "the strip is as wide as its controls, not as the window";

    grow(v, QSize(300, 160));
    for (size_t i = 0; i < opened.size(); ++i)
        EXPECT_EQ(placeOf(v, strip[i]), opened[i]) << strip[i] << " keeps its place and size";
}
