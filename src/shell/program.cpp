/*
 * Carries the program from its command line through set-up, the frame and shut-down. The folders
 * are resolved first, because the settings path is built from one of them, and the ini manager
 * must be open before the sibling libraries are handed it. Shut-down writes the settings, closes
 * the libraries and only then kills that manager. The dragging flag at file scope takes the user's
 * setting from the first half to the second.
 */
#include "program.h"

#include "main.h"
#include "shell.h"

#include <db/embedded.h>
#include <libs/adminlib/adminlib.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>
#include <libs/siblings/siblings.h>

#include "runtime/calllog.h"
#include "runtime/ini.h"
#include "runtime/message.h"
#include "runtime/standins.h"
#include "runtime/text.h"
#include "runtime/threads.h"

#include <QFileInfo>

namespace shell {
namespace {

rt::FuzzyClass g_fuzzy;
bool g_draggingWasOn = false;

bool hasSwitch(const QStringList &arguments, const char *name)
{
    // Starts at 1, since entry 0 is the command path. The whole argument must match: "/NETALL"
    // counts as "/netall", "/netall=1" does not.
    for (int i = 1; i < arguments.size(); ++i)
        if (arguments[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString clippedLowerPath(const QStringList &arguments)
{
    return arguments.value(0).trimmed().toLower();
}

void traceVersions()
{
    rt::NetDebugTrace(QStringLiteral("Messaging kit version 3.40"));
    rt::NetDebugTrace(QStringLiteral("Application runtime version %1").arg(QLatin1String(qVersion())));
}

/** A damage of the database file found behind the program's work is told
 *  on a thread of its own: no window waits for the answer. */
void tellDamages()
{
    // The text is captured by value, because the new thread may outlive the listener's call.
    db::setDamageListener([](const QString &text) {
        rt::start([text](const QString &, const QString &, const QString &) {
            rt::Message(text, kCaptionOstrzezenie, rt::Icon::Exclamation, rt::Buttons::Ok);
        }, 0);
    });
}

} // namespace

QString programFolder(const QString &commandPath)
{
    // A bare "zodivar.exe" has no backslash before it, so it takes the branch below and is
    // resolved against the current directory.
    const int at = int(commandPath.indexOf(QLatin1String("\\zodivar.exe")));
    if (at >= 0)
        return commandPath.left(at);
    return QFileInfo(commandPath).absolutePath();
}

bool traceWanted(const QStringList &arguments)
{
    // Tested first, so "/netnolog" wins over every switch below, wherever it stands on the command
    // line.
    if (hasSwitch(arguments, "/netnolog"))
        return false;
    return hasSwitch(arguments, "/nettalklog") || hasSwitch(arguments, "/nettalklogerrors")
           || hasSwitch(arguments, "/neterrors") || hasSwitch(arguments, "/netall");
}

int runProgram(const QStringList &arguments, const std::function<void()> &frame)
{
    tellDamages();
    Admin2Belvo(0);
    GGG::PROGRAMPATH = programFolder(arguments.value(0));
    GLO::LOCALPATH = GGG::PROGRAMPATH.get();
    installFileDialogHook();

    struct Folder { int code; int mode; coredata::Shared<QString> *target; };
    const Folder folders[] = {
        {1, 1, &GGG::AUINSTANCE}, {2, 1, &GGG::CUINSTANCE}, {3, 1, &GGG::AUPROGRAM}, {4, 1, &GGG::CUPROGRAM},
        {5, 1, &GGG::AUBELVO}, {6, 1, &GGG::CUBELVO}, {0, 3, &Katalog_narzedzi}, {103, 3, &GGG::PROGCOMMONBELVO},
        {100, 1, &GGG::CUDOCUMENTS}, {101, 1, &GGG::CUDESKTOP}, {102, 1, &GGG::CUTEMP},
    };
    for (const auto &f : folders) {
        // Declared inside the loop, so each folder starts from an empty string and cannot inherit
        // the one before.
        QString target;
        GetDataPath(f.code, f.mode, target);
        f.target->set(target);
    }
    GLO::AUINSTANCE = GGG::AUINSTANCE.get();
    GLO::CUINSTANCE = GGG::CUINSTANCE.get();
    GLO::CUTEMP = GGG::CUTEMP.get();
    GLO::CUDESKTOP = GGG::CUDESKTOP.get();
    GLO::CUDOCUMENTS = GGG::CUDOCUMENTS.get();
    GGG::PATH = GGG::CUDOCUMENTS.get();
    GGG::SCIEZKA_SET = rt::joinPath(GGG::CUINSTANCE.get(), QStringLiteral("daruvoziro.ini"));

    rt::ErrorManager().Init();
    g_fuzzy.Init();
    g_fuzzy.SetOption(1, 1);
    g_fuzzy.SetOption(2, 0);
    rt::IniManager().Init(GGG::SCIEZKA_SET.get(), 0, 0);

    const bool trace = traceWanted(arguments);
    if (trace) {
        traceVersions();
        rt::NetDebugTrace(QStringLiteral("Messaging kit object 3.40 in application ") + clippedLowerPath(arguments));
    }
    rt::XTOOLTIP().Init(QStringLiteral("Informacja"));
    // Kept for shut-down, which turns dragging on again only if it was on here.
    g_draggingWasOn = rt::dragging::get();
    if (g_draggingWasOn)
        rt::dragging::set(false, 3);
    for (const QString &lib : siblings::initOrder())
        siblings::INIT(lib, rt::ErrorManager(), rt::IniManager());

    frame();

    rt::IniManager().Update();
    // The libraries are closed in the order they were started, not in reverse, and while the ini
    // manager they were given is still there.
    for (const QString &lib : siblings::initOrder())
        siblings::KILL(lib);
    rt::NetCloseCallBackWindow();
    if (trace) {
        traceVersions();
        rt::NetDebugTrace(QStringLiteral("Messaging kit object 3.40 shutting down ") + clippedLowerPath(arguments));
    }
    rt::XTOOLTIP().Kill();
    if (g_draggingWasOn)
        rt::dragging::set(true, 3);
    rt::IniManager().Kill();
    g_fuzzy.Kill();
    return 0;
}

} // namespace shell
