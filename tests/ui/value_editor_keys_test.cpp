// The keys of an option's value editor in the parameter windows: Esc ends
// the edit alone, Up and Down choose the value as in any drop list.
#include "window_walk.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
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

// What an editor's widget shows of its value.
QString shownText(QWidget *shown)
{
    if (auto *combo = qobject_cast<QComboBox *>(shown))
        return combo->currentText();
    if (auto *line = qobject_cast<QLineEdit *>(shown))
        return line->text();
    return {};
}

// The control has the keyboard in the window and on the screen, and its
// widget shows what the window holds: the view has caught up with the model.
bool onScreen(ui::WindowView *v, int control)
{
    const rt::WindowPtr w = v->window();
    QWidget *shown = v->widgetOf(control);
    if (w->hidden(control) || w->focus() != control || !shown || !shown->isVisible())
        return false;
    // the keyboard is the control's own: an editor lying over a list is a
    // child of the list's widget, and while it keeps the focus the list has not
    // taken it back yet
    if (v->controlOf(QApplication::focusWidget()) != control)
        return false;
    return !qobject_cast<QComboBox *>(shown) && !qobject_cast<QLineEdit *>(shown) ? true : shownText(shown) == w->valueText(control);
}

// Enter on the option opens its editor; the editor's widget, once shown.
QWidget *openEditor(ui::WindowView *v, int list, int row, int editor)
{
    const rt::WindowPtr w = v->window();
    v->act(rt::input::choose(w, list, row));
    v->act(rt::input::focus(w, list));
    v->act(rt::input::key(w, rt::Key::Enter));
    walk::pump([&] { return onScreen(v, editor); }, 3000);
    QWidget *shown = v->widgetOf(editor);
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
    walk::pump([&] { return (w->hidden(editor) && onScreen(v, list)) || !w->isOpen(); }, 3000);
    ASSERT_TRUE(w->isOpen()) << "Esc in the editor leaves the window open";
    EXPECT_TRUE(w->hidden(editor)) << "Esc ends the edit";
    EXPECT_EQ(w->focus(), list) << "the option list has the keyboard again";
    EXPECT_EQ(w->rows(list)[size_t(row - 1)].cells.value(1), before) << "the value stays as it was";
    QWidget *items = v->widgetOf(list);
    ASSERT_NE(items, nullptr);
    QTest::keyClick(items, Qt::Key_Escape);
    EXPECT_TRUE(walk::pump([&] { return !w->isOpen(); }, 3000)) << "the second Esc closes the window";
}

TEST(ValueEditorKeys, DownAndUpInAYesNoEditorChooseTheNextAndThePreviousValue)
{
    walk::OnScreen screen;
    ui::WindowView *v = screen.open(QStringLiteral("ParamNoSys"), QStringLiteral("0"));
    ASSERT_NE(v, nullptr);
    const rt::WindowPtr w = v->window();
    const int list = w->ctl(QStringLiteral("?LIST2"));
    const int row = rowOf(w, list, QStringLiteral("Szare tło tytułów na wydrukach"));
    ASSERT_GT(row, 0);
    const int editor = w->ctl(QStringLiteral("?DPK:NAZWA"));
    auto value = [&] { return w->rows(list)[size_t(row - 1)].cells.value(1); };
    // the option holds NIE to begin with
    ASSERT_NE(openEditor(v, list, row, editor), nullptr);
    const auto values = w->rows(editor);
    ASSERT_EQ(values.size(), 2u);
    ASSERT_EQ(values[0].cells.value(0), QStringLiteral("NIE"));
    v->act(rt::input::choose(w, editor, 1));
    ASSERT_TRUE(walk::pump([&] { return value() == QStringLiteral("NIE") && w->hidden(editor); }, 3000));

    auto *shown = qobject_cast<QComboBox *>(openEditor(v, list, row, editor));
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->currentText(), QStringLiteral("NIE"));
    QTest::keyClick(shown, Qt::Key_Down);
    ASSERT_TRUE(walk::pump([&] { return shown->currentText() == QStringLiteral("TAK"); }, 1000)) << "Down chooses the next value";
    EXPECT_FALSE(w->hidden(editor)) << "the edit goes on";
    EXPECT_EQ(w->selected(editor), 2);
    QTest::keyClick(shown, Qt::Key_Up);
    ASSERT_TRUE(walk::pump([&] { return shown->currentText() == QStringLiteral("NIE"); }, 1000)) << "Up chooses the previous value";
    EXPECT_EQ(w->selected(editor), 1);
    QTest::keyClick(shown, Qt::Key_Up);
    walk::pump([] { return false; }, 50);
    EXPECT_EQ(shown->currentText(), QStringLiteral("NIE")) << "the first value stays chosen at the top";
    QTest::keyClick(shown, Qt::Key_Down);
    ASSERT_TRUE(walk::pump([&] { return shown->currentText() == QStringLiteral("TAK"); }, 1000));
    QTest::keyClick(shown, Qt::Key_Return);
    EXPECT_TRUE(walk::pump([&] { return value() == QStringLiteral("TAK") && w->hidden(editor); }, 3000)) << "Enter takes the value chosen";
}

namespace {

// The editor of the option named stands on the option's row, in the value
// column, and the option list keeps its size and its place meanwhile.
void expectEditorOnItsRow(const char *procedure, const QString &option, const char *editorId, const char *buttonId = nullptr)
{
    SCOPED_TRACE(procedure);
    walk::OnScreen screen;
    // a parameter the company holds is one the user may edit
    db::execute(QStringLiteral("insert or ignore into OPCJE_SYSTEMOWE (id_firmy, id_lata_obrot, id_opcje, nazwa_wartosci) "
                               "select ?, ?, id_opcje, '' from OPCJE where czy_sys = 1"),
                {qlonglong(DANE_ID_FIRMY.get()), qlonglong(DANE_LATA_OBROTOWE.get())});
    ui::WindowView *v = screen.open(QString::fromLatin1(procedure), QStringLiteral("0"));
    ASSERT_NE(v, nullptr);
    const rt::WindowPtr w = v->window();
    const int list = w->ctl(QStringLiteral("?LIST2"));
    const int row = rowOf(w, list, option);
    ASSERT_GT(row, 0) << qPrintable(option);
    auto *items = qobject_cast<QAbstractItemView *>(v->widgetOf(list));
    ASSERT_NE(items, nullptr);
    walk::pump([] { return false; }, 100);
    const QRect listPlace(items->mapTo(items->window(), QPoint(0, 0)), items->size());
    const int editor = w->ctl(QString::fromLatin1(editorId));
    QWidget *shown = openEditor(v, list, row, editor);
    ASSERT_NE(shown, nullptr);
    walk::pump([] { return false; }, 100);
    EXPECT_EQ(QRect(items->mapTo(items->window(), QPoint(0, 0)), items->size()), listPlace) << "the list keeps its size and place";
    QWidget *view = items->window();
    const QRect cell = items->visualRect(items->model()->index(row - 1, 1)).translated(items->viewport()->mapTo(view, QPoint(0, 0)));
    const QRect at(shown->mapTo(view, QPoint(0, 0)), shown->size());
    EXPECT_EQ(at.left(), cell.left());
    EXPECT_LE(std::abs(at.center().y() - cell.center().y()), 1) << "the editor stands on the row it edits";
    ASSERT_TRUE(items->viewport()->isAncestorOf(shown)) << "the editor lies over the list";
    QWidget *top = items->viewport()->childAt(items->viewport()->mapFrom(view, at.center()));
    EXPECT_TRUE(top == shown || shown->isAncestorOf(top)) << "the editor is covered";
    if (!buttonId)
        return;
    QWidget *button = v->widgetOf(w->ctl(QString::fromLatin1(buttonId)));
    ASSERT_TRUE(button && button->isVisible());
    const QRect b(button->mapTo(view, QPoint(0, 0)), button->size());
    EXPECT_EQ(b.left(), at.right() + 1) << "the button stands at the editor's right";
    EXPECT_EQ(b.right(), cell.right()) << "inside the cell";
    EXPECT_EQ(b.top(), at.top());
}

} // namespace

TEST(ValueEditorKeys, TheUserSettingsEditorStandsOnTheRowItEdits)
{
    expectEditorOnItsRow("ParamNoSys", QStringLiteral("Szare tło tytułów na wydrukach"), "?DPK:NAZWA");
}

TEST(ValueEditorKeys, TheCompanyParametersEditorStandsOnTheRowItEditsAndTheListKeepsItsPlace)
{
    expectEditorOnItsRow("ParamSys", QStringLiteral("Numeracja dokumentów według"), "?DPK:NAZWA");
}

TEST(ValueEditorKeys, TheUserSettingsEntryStandsOnItsRowWithItsButtonInTheCell)
{
    expectEditorOnItsRow("ParamNoSys", QStringLiteral("Plik tapety"), "?C:NAZWA", "?B_C_NAZWA");
}
