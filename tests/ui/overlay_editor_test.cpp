// An editor a window lays over its list (the value editors of the user
// settings) stands above the list on the screen, where the user can reach it.
#include "window_walk.h"

#include <gtest/gtest.h>

TEST(OverlayEditor, TheValueEditorOfTheUserSettingsStandsAboveItsList)
{
    walk::OnScreen screen;
    ui::WindowView *v = screen.open(QStringLiteral("ParamNoSys"), QStringLiteral("0"));
    ASSERT_NE(v, nullptr);
    const rt::WindowPtr w = v->window();
    const int list = w->ctl(QStringLiteral("?LIST2"));
    int row = 0;
    walk::pump([&] {
        const auto rows = w->rows(list);
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].cells.value(0) == QStringLiteral("Ustalanie daty księgowania"))
                row = int(i) + 1;
        return row > 0;
    }, 3000);
    ASSERT_GT(row, 0);
    v->act(rt::input::choose(w, list, row));
    v->act(rt::input::focus(w, list));
    v->act(rt::input::key(w, rt::Key::Enter));
    const int editor = w->ctl(QStringLiteral("?DPK:NAZWA"));
    ASSERT_TRUE(walk::pump([&] { return !w->hidden(editor); }, 3000)) << "Enter on the option opens its list of values";
    QWidget *shown = v->widgetOf(editor);
    ASSERT_TRUE(walk::pump([&] { return shown && shown->isVisible(); }, 3000));
    QWidget *canvas = shown->parentWidget();
    const QPoint centre = shown->mapTo(canvas, shown->rect().center());
    QWidget *top = canvas->childAt(centre);
    EXPECT_TRUE(top == shown || shown->isAncestorOf(top)) << "the editor is covered by " << (top ? top->metaObject()->className() : "nothing");
}
