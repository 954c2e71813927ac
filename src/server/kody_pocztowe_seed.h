#pragma once

#include <QSqlDatabase>
#include <QString>

namespace server {

/** Adds the postal codes of the voivodeship capitals that the dictionary
 *  lacks (inside the caller's transaction): for a new database and for one
 *  written before the dictionary shipped. */
bool uzupelnijKodyPocztowe(QSqlDatabase &db, QString &error);

} // namespace server
