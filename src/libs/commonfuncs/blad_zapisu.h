#pragma once

#include <db/statement.h>

#include <QString>

/** The text a user is shown for a refused write: a broken rule of the
 *  database (a duplicate, a missing or still referenced row, an empty or
 *  too long value) in Polish words saying what happened; any other server
 *  text unchanged. */
QString bladZapisu(const QString &serverText);

/** Whether an update by key changed its row. False with the reason in
 *  `error`: the database's refusal as it is, or `gone` when no row has the
 *  key any more (another user deleted the record meanwhile). */
bool wierszZmieniony(const db::Result &update, const QString &gone, QString &error);
