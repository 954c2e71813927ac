/*
 * Starts an external program through a library bound at run time. Texts from the global settings
 * and the ini file are packed into fixed-size buffers and passed to the library as a context, and
 * after that its start function is called. The context has to go first, since the start function
 * takes no arguments. A library that can't be loaded ends the launch, while a failed context only
 * brings a message.
 */
#include "uruchom_edeklaracje.h"

#include <libs/coredata/coredata.h>

#include "runtime/ini.h"
#include "runtime/message.h"
#include "runtime/text.h"

#include <QLibrary>

namespace shell {
namespace {

#if defined(_WIN32)
// The convention is part of the function type: under __stdcall the callee clears the stack on
// 32-bit Windows, so a mismatch would corrupt it.
#define DMS_CALL __stdcall
#else
#define DMS_CALL
#endif

using SetContextFn = int(DMS_CALL *)(char *, char *, char *, char *, char *, char *, char *, char *, char *);
using StartAppFn = int(DMS_CALL *)();

const QString kStartFailed = QStringLiteral("Wystąpił błąd podczas uruchamiania programu e-Deklaracja.");
const QString kContextFailed = QStringLiteral("Wystąpił błąd podczas próby ustanowienia połączenia z programem e-Deklaracja.");

const QString kSection = QStringLiteral("e-Deklaracje");
// the login the document database is delivered with; its password is the site's own
const QString kDeliveredLogin = QStringLiteral("belvoking");

QString installationSettings() { return rt::joinPath(GGG::PROGRAMPATH.get(), QStringLiteral("admin_init.ini")); }

/** A zero-terminated text in a buffer of the given room; longer values are cut. */
QByteArray argument(const QString &value, int room)
{
    // The room counts bytes after the local encoding, not characters. With room 50, "abc" gives 3
    // bytes, its terminator and 47 more zeros, 51 in all.
    QByteArray b = value.toLocal8Bit().left(room);
    b.append('\0');
    if (b.size() < room + 1)
        b.append(QByteArray(room + 1 - b.size(), '\0'));
    return b;
}

/** The library is released on every way out of the launcher. */
struct Loaded {
    QLibrary lib;
    // QLibrary's own destructor leaves the library in memory, hence the explicit unload.
    ~Loaded()
    {
        if (lib.isLoaded())
            lib.unload();
    }
};

} // namespace

QString dmsLibraryPath()
{
    return rt::joinPath(rt::joinPath(GGG::PROGCOMMONBELVO.get(), QStringLiteral("e-Dokumenty")), QStringLiteral("DmsLib.dll")).left(200);
}

QString dmsLogin()
{
    return rt::ini::get(installationSettings(), kSection, QStringLiteral("login"), kDeliveredLogin).left(50);
}

QString dmsPassword() { return rt::ini::get(installationSettings(), kSection, QStringLiteral("haslo")).left(60); }

void Uruchom_eDeklaracje()
{
    QByteArray server = argument(GGG::SERWER.get(), 50);
    QByteArray database = argument(GGG::BAZA.get(), 50);
    QByteArray login = argument(dmsLogin(), 50);
    QByteArray password = argument(dmsPassword(), 60);
    QByteArray user = argument(QString::number(DANE_ID_UZYTKOWNIKA_NR.get()), 10);
    QByteArray one = argument(QStringLiteral("1"), 5);
    QByteArray zero = argument(QStringLiteral("0"), 5);
    QByteArray out1 = argument({}, 256);
    QByteArray out2 = argument({}, 256);

    // Declared after the buffers, so it is destroyed first and they outlive the library.
    Loaded dms;
    dms.lib.setFileName(dmsLibraryPath());
    if (!dms.lib.load()) {
        rt::Message(kStartFailed);
        return;
    }

    auto setContext = reinterpret_cast<SetContextFn>(dms.lib.resolve("SetRestrictedContextPropertiesTxtVer"));
    // without the context the program still starts; the user logs in there
    if (!setContext || setContext(server.data(), database.data(), login.data(), password.data(), user.data(),
                                  one.data(), zero.data(), out1.data(), out2.data()) != 1)
        rt::Message(kContextFailed);
    // Has to stay behind the context call, which reads this same buffer.
    password.fill('\0');

    auto startApp = reinterpret_cast<StartAppFn>(dms.lib.resolve("StartApp"));
    if (!startApp || startApp() != 1)
        rt::Message(kStartFailed);
}

} // namespace shell
