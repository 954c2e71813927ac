/*
 * Turns a test's mouse gestures on a control into input actions: each method finds the control by
 * its id, lets rt::input build the action and passes it to act(). The list gestures that depend on
 * the list's setup or rows are checked first, and since fail() does not return, nothing is sent
 * after a failed check.
 */
#include "driver.h"

#include "runtime/interaction.h"

namespace ui {

void Driver::contextMenu(const rt::WindowPtr &w, const QString &id, int row)
{
    act(w, rt::input::contextMenu(w, control(w, id), row));
}

void Driver::drag(const rt::WindowPtr &w, const QString &from, int row, const QString &to)
{
    rt::input::Action a = rt::input::drop(w, control(w, from), row, control(w, to));
    // An empty action is how the drop is refused, so it is tested before act() takes the action
    // over.
    if (a.empty())
        fail(QStringLiteral("row %1 of %2 cannot be dropped on %3").arg(row).arg(from, to));
    act(w, std::move(a));
}

void Driver::mark(const rt::WindowPtr &w, const QString &id, int row, bool on)
{
    const int c = control(w, id);
    if (!w->state(c).decl.marking)
        fail(QStringLiteral("list %1 of %2 does not mark rows").arg(id, w->procedure()));
    act(w, rt::input::mark(w, c, row, on));
}

void Driver::clickMark(const rt::WindowPtr &w, const QString &id, int row)
{
    const int c = control(w, id);
    if (w->state(c).decl.markColumn <= 0)
        fail(QStringLiteral("list %1 of %2 has no mark column").arg(id, w->procedure()));
    act(w, rt::input::clickMark(w, c, row));
}

void Driver::doubleClick(const rt::WindowPtr &w, const QString &id, int row, int column)
{
    const int c = control(w, id);
    if (w->disabled(c) || w->hidden(c))
        fail(QStringLiteral("list %1 of %2 cannot be clicked (disabled or hidden)").arg(id, w->procedure()));
    // Rows count from 1: with three rows, 1 to 3 pass while 0 and 4 fail, and an empty list
    // refuses every row.
    if (row < 1 || row > int(w->rows(c).size()))
        fail(QStringLiteral("list %1 of %2 has no row %3").arg(id, w->procedure()).arg(row));
    act(w, rt::input::doubleClick(w, c, row, column));
}

void Driver::hover(const rt::WindowPtr &w, const QString &id, bool entered)
{
    act(w, rt::input::hover(w, control(w, id), entered));
}

void Driver::dropDown(const rt::WindowPtr &w, const QString &id)
{
    act(w, rt::input::dropDown(w, control(w, id)));
}

} // namespace ui
