#pragma once

#include <QString>

/** The text a user is shown for a refused write: a broken rule of the
 *  database (a duplicate, a missing or still referenced row, an empty or
 *  too long value) in Polish words saying what happened; any other server
 *  text unchanged. */
QString bladZapisu(const QString &serverText);
