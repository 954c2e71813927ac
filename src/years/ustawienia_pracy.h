#pragma once

// What the two working-settings windows share: the posting-date rules, the
// user's stored settings and the currency list.

#include "runtime/window.h"
#include "runtime/windowmanager.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace years::Internal {

/** The dialog both settings windows are, with its title and heading texts. */
rt::WindowDecl naglowekUstawien(int width, int height);

/** The posting date kept inside the period's month while the date entry
 *  is locked: the last day of that month when it lies outside. */
long dataWOkresiePrzyBlokadzie(long date, long periodCode, bool locked);

/** The user's option 12 in the company: the posting date follows the period
 *  (the option's value given, or read). */
bool dataZSystemu(const QString &option12);
bool dataZSystemu();

/** The posting date outside the period's month: refused when the company
 *  option 222 of the company and year is "blokuj", otherwise the user is
 *  asked. True when the window may go on. */
bool potwierdzDateKsiegowania(long company, long year, long date, long periodCode);

/** Writes the user's settings 10, 7, 8 and 9 of the working company, each
 *  only where its row exists, all four in one statement. False when the database
 *  refused (the server's text has been shown) and nothing was written. */
bool zapiszUstawienia(long postingDate, const QString &yearName, const QString &periodName,
                      const QString &currency);

/** The print date: today under option 73 "daty systemowej", else the posting
 *  date (the option's value given, or read). */
long dataWydruku(long postingDate, const QString &option73);
long dataWydruku(long postingDate);

/** The currencies by symbol: rows of symbol and name. */
std::vector<rt::Row> waluty();

/** A drop list's rows and the row it shows (1-based, 0 none). */
void pokazListe(rt::Window &w, int control, std::vector<rt::Row> rows, int selected);
void pokazWiersz(rt::Window &w, int control, int selected);

/** The calendar opened just below a button of the window. */
long kalendarzPodPrzyciskiem(rt::WindowManager &w, int button, long date);

} // namespace years::Internal
