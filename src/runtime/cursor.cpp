/*
 * Remembers each thread's requested pointer separately and tells the view, if there is one, only
 * about changes.
 */
#include "cursor.h"

#include "threads.h"
#include "view.h"

namespace rt {
namespace {
thread_local Cursor t_cursor = Cursor::Arrow;
} // namespace

void setCursor(Cursor c)
{
    if (c == t_cursor)
        return;
    t_cursor = c;
    if (View *v = view())
        v->showCursor(c, thread());
}

Cursor cursor() { return t_cursor; }

} // namespace rt
