#pragma once

// The sibling libraries that the program initialises at start and shuts down
// at exit. Each gets the error manager and the settings-file manager; what a
// library does with them is its own business.

#include "runtime/ini.h"
#include "runtime/standins.h"

#include <QStringList>

namespace siblings {

/** The twenty libraries with an initialisation entry, in the order the program
 *  calls them (the same order for INIT and for KILL). */
const QStringList &initOrder();

void INIT(const QString &library, rt::ErrorClass &errors, rt::INIClass &ini);
void KILL(const QString &library);

} // namespace siblings
