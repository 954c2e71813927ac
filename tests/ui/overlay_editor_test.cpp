// An editor a window lays over its list (the value editors of the user
// settings) stands above the list on the screen, where the user can reach it.
#include "window_walk.h"

#include <QAbstractItemView>

#include <gtest/gtest.h>

// Enter on the option's row brings up the editor; a hit test at the editor's centre, made in its
// parent widget, then tells which widget lies uppermost there.
TEST(OverlayEditor, TheValueEditorOfTheUserSettingsStandsAboveItsList)
{
    walk::OnScreen screen;
    ui::WindowView *v = screen.open(QStringLiteral("ParamNoSys"), QStringLiteral("0"));
    ASSERT_NE(v, nullptr);
    const rt::WindowPtr w = v->window();
    const int list = w->ctl(QStringLiteral("?LIST2"));
    // choose() counts rows from 1, so 0 can stand for not found yet: a match at index 4 gives row
    // 5.
    int row = 0;
    walk::pump([&] {
        const auto rows = w->rows(list);
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].cells.value(0) == QStringLiteral("Ustalanie daty księgowania"))
                row = int(i) + 1;
        return row > 0;
    }, 3000);
    ASSERT_GT(row, 0);
    // key() is given just the window and the key, so the row and the focus have to be set before
    // Enter is sent.
    v->act(rt::input::choose(w, list, row));
    v->act(rt::input::focus(w, list));
    v->act(rt::input::key(w, rt::Key::Enter));
    const int editor = w->ctl(QStringLiteral("?DPK:NAZWA"));
    ASSERT_TRUE(walk::pump([&] { return !w->hidden(editor); }, 3000)) << "Enter on the option opens its list of values";
    QWidget *shown = v->widgetOf(editor);
    ASSERT_TRUE(walk::pump([&] { return shown && shown->isVisible(); }, 3000));
    QWidget *canvas = shown->parentWidget();
    // childAt() wants the point in the canvas's coordinates: a 100x20 editor at (10, 40) is probed
    // at (59, 49). It may return a part inside the editor, which counts as the editor too.
    const QPoint centre = shown->mapTo(canvas, shown->rect().center());
    QWidget *top = canvas->childAt(centre);
    EXPECT_TRUE(top == shown || shown->isAncestorOf(top)) << "the editor is covered by " << (top ? top->metaObject()->className() : "nothing");
}

TEST(OverlayEditor, TheGlobalRightsValueEditorLiesOverTheCellItEdits)
{
    walk::OnScreen screen;
    ui::WindowView *v = screen.open(QStringLiteral("Uprawnienia_globalne"), QString::number(DANE_ID_UZYTKOWNIKA_NR.get()));
    ASSERT_NE(v, nullptr);
    const rt::WindowPtr w = v->window();
    const int list = w->ctl(QStringLiteral("?LIST1"));
    ASSERT_TRUE(walk::pump([&] { return w->rows(list).size() >= 2; }, 3000)) << "the rights are listed";
    auto *items = qobject_cast<QAbstractItemView *>(v->widgetOf(list));
    ASSERT_NE(items, nullptr);
    walk::pump([] { return false; }, 100);
    // Taken after the layout has had 100 ms to settle and before the editor opens, so that a list
    // squeezed by the editor shows as a difference.
    const int listWidth = items->width();
    v->act(rt::input::choose(w, list, 2));
    v->act(rt::input::focus(w, list));
    v->act(rt::input::key(w, rt::Key::Enter));
    const int editor = w->ctl(QStringLiteral("?WARTOSC_LOGICZNA"));
    QWidget *shown = v->widgetOf(editor);
    ASSERT_TRUE(walk::pump([&] { return shown && shown->isVisible(); }, 3000)) << "Enter on a right opens its editor";
    walk::pump([] { return false; }, 100);
    EXPECT_EQ(items->width(), listWidth) << "the list keeps its width while a value is chosen";
    // Index (1, 1) is the second column of the row chosen as 2. visualRect() answers in viewport
    // coordinates, so the editor is mapped to the viewport as well; mapTo() requires the viewport
    // to be an ancestor of the editor.
    const QRect cell = items->visualRect(items->model()->index(1, 1));
    const QRect at(shown->mapTo(items->viewport(), QPoint(0, 0)), shown->size());
    EXPECT_EQ(at.left(), cell.left());
    EXPECT_EQ(at.width(), cell.width());
    // Heights may differ, the centres must agree: a row at y 20 to 39 and an editor at 18 to 41
    // both centre on 29.
    EXPECT_LE(std::abs(at.center().y() - cell.center().y()), 1) << "the editor stands on the row it edits";
    QWidget *top = items->viewport()->childAt(cell.center());
    EXPECT_TRUE(top == shown || shown->isAncestorOf(top)) << "the editor is covered";
}
