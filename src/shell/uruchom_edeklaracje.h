#pragma once

#include <QString>

namespace shell {

/** Starts the e-declaration program through the document library, loaded at
 *  run time from the family's common program folder. */
void Uruchom_eDeklaracje();

/** The document library's file: `GGG:PROGCOMMONBELVO` + "\e-Dokumenty\DmsLib.dll". */
QString dmsLibraryPath();

/** The installation's settings of the document-database context, kept in the
 *  program folder's "admin_init.ini", section "e-Deklaracje". */
QString dmsLogin();
QString dmsPassword();

} // namespace shell
