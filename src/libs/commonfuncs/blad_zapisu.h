#pragma once

#include <db/statement.h>

#include <QString>

/** The text a user is shown for a refused write: a broken rule of the
 *  database (a duplicate, a missing or still referenced row, an empty or
 *  too long value) in Polish words saying what happened; any other server
 *  text unchanged. */
QString bladZapisu(const QString &serverText);

/** The text a user is shown when a record cannot be read: for a failed
 *  read the failure's own text, which for the embedded database's file
 *  (damaged, unreadable, busy) says what befell it and where it lies, as
 *  the log-in does (the database's own words stay in the result's
 *  detail); "Błąd odczytu." for a record that is not there. */
QString bladOdczytu(const db::Result &read);

/** Whether an update by key changed its row. False with the reason in
 *  `error`: the database's refusal as it is, or `gone` when no row has the
 *  key any more (another user deleted the record meanwhile). */
bool wierszZmieniony(const db::Result &update, const QString &gone, QString &error);
