#pragma once

// The SMS service's log-in as company parameter 319 keeps it: the log-in, ":"
// and the password, encrypted with a key of the installation that is kept in
// its configuration file, never in the program or the database. A value kept
// by older versions as plain base64 of the joined text is still read.

#include <QString>

namespace years {

/** The stored form of a log-in and password; empty when the key cannot be
 *  had (the configuration file cannot be written). */
QString chronionyLoginSMS(const QString &login, const QString &haslo);
/** The log-in and password from a stored value: false for an empty value,
 *  one that cannot be decrypted, or one without ":". */
bool odczytajLoginSMS(const QString &stored, QString &login, QString &haslo);
/** The configuration file that holds the key; tests point it elsewhere. */
QString plikKluczaSMS();
void ustawPlikKluczaSMS(const QString &path);

} // namespace years
