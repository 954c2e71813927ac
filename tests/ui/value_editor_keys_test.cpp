// The keys of an option's value editor in the parameter windows: Esc ends
// the edit alone, Up and Down choose the value as in any drop list.
#include "window_walk.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The option list's row of the option named, once the list is filled.
int rowOf(const rt::WindowPtr &w, int list, const QString &name)
{
    int row = 0;
    walk::pump([&] {
        const auto rows = w->rows(list);
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].cells.value(0) == name)
                row = int(i) + 1;
        return row > 0;
    }, 3000);
    return row;
}

// Enter on the option opens its editor; the editor's widget, once shown.
QWidget *openEditor(ui::WindowView *v, int list, int row, int editor)
{
    const rt::WindowPtr w = v->window();
    v->act(rt::input::choose(w, list, row));
    v->act(rt::input::focus(w, list));
    v->act(rt::input::key(w, rt::Key::Enter));
    QWidget *shown = nullptr;
    walk::pump([&] {
        shown = v->widgetOf(editor);
        return !w->hidden(editor) && shown && shown->isVisible();
    }, 3000);
    return shown && shown->isVisible() ? shown : nullptr;
}

} // namespace

TEST(ValueEditorKeys, EscInTheUserSettingsEditorEndsTheEditAndASecondEscClosesTheWindow)
{
    walk::OnScreen screen;
    ui::WindowView *v = screen.open(QStringLiteral("ParamNoSys"), QStringLiteral("0"));
    ASSERT_NE(v, nullptr);
    const rt::WindowPtr w = v->window();
    const int list = w->ctl(QStringLiteral("?LIST2"));
    const int row = rowOf(w, list, QStringLiteral("Ustalanie daty księgowania"));
    ASSERT_GT(row, 0);
    const QString before = w->rows(list)[size_t(row - 1)].cells.value(1);
    const int editor = w->ctl(QStringLiteral("?DPK:NAZWA"));
    QWidget *shown = openEditor(v, list, row, editor);
    ASSERT_NE(shown, nullptr) << "Enter on the option opens its list of values";
    QTest::keyClick(shown, Qt::Key_Escape);
    walk::pump([&] { return w->hidden(editor) || !w->isOpen(); }, 1000);
    ASSERT_TRUE(w->isOpen()) << "Esc in the editor leaves the window open";
    EXPECT_TRUE(w->hidden(editor)) << "Esc ends the edit";
    EXPECT_EQ(w->focus(), list) << "the option list has the keyboard again";
    EXPECT_EQ(w->rows(list)[size_t(row - 1)].cells.value(1), before) << "the value stays as it was";
    QWidget *items = v->widgetOf(list);
    ASSERT_NE(items, nullptr);
    QTest::keyClick(items, Qt::Key_Escape);
    EXPECT_TRUE(walk::pump([&] { return !w->isOpen(); }, 3000)) << "the second Esc closes the window";
}
