#pragma once

// How the program starts on the process's first thread, once its
// QApplication exists: the main and the start benchmark both start so.

#include "app/register_all.h"
#include "ui/qt/qtview.h"

#include <libs/adminlib/loginwindow.h>
#include <server/server.h>

#include "runtime/openurl.h"
#include "runtime/threads.h"

#include <QApplication>
#include <QDesktopServices>
#include <QThread>
#include <QUrl>

namespace app {

/** The first thread becomes the frame's, the server's procedures and the Qt
 *  view are installed, the log-in window and every window procedure are
 *  registered; `view` lives as long as the program runs. */
inline void installProgram(ui::QtView &view)
{
    QApplication::setApplicationName(QStringLiteral("KV-Zordi"));
    rt::adoptCurrentThread();
    server::install();
    view.install();
    installLoginWindow();
    // the desktop's programs are started from the GUI thread; the caller
    // waits for the answer, so that a page no program opens is told
    rt::setUrlOpener([](const QString &url) {
        bool opened = false;
        const bool gui = QThread::currentThread() == qApp->thread();
        QMetaObject::invokeMethod(qApp, [url, &opened] { opened = QDesktopServices::openUrl(QUrl(url)); },
                                  gui ? Qt::DirectConnection : Qt::BlockingQueuedConnection);
        return opened;
    });
    registerProgramProcedures();
}

} // namespace app
