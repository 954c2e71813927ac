// The program `zodivar`: the Qt view on the process's first thread (the
// frame's thread 1), then the program main.
#include "shell/main.h"
#include "shell/program.h"
#include "app/register_all.h"
#include "ui/qt/qtview.h"

#include <libs/adminlib/loginwindow.h>
#include <server/server.h>

#include "runtime/openurl.h"
#include "runtime/threads.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KV-Zordi"));
    rt::adoptCurrentThread();
    server::install();
    ui::QtView view;
    view.install();
    installLoginWindow();
    // the desktop's programs are started from the GUI thread
    rt::setUrlOpener([](const QString &url) {
        return QMetaObject::invokeMethod(qApp, [url] { QDesktopServices::openUrl(QUrl(url)); }, Qt::QueuedConnection);
    });
    app::registerProgramProcedures();

    const int rc = shell::runProgram(QApplication::arguments(), [] { shell::Main(); });

    // windows of other threads close with the frame; one that does not answer
    // must not keep the process alive or outlive the view
    if (!rt::joinAll(3000))
        std::_Exit(rc);
    return rc;
}
