// The program `zodivar`: the Qt view on the process's first thread (the
// frame's thread 1), then the program main.
#include "app/start.h"
#include "shell/main.h"
#include "shell/program.h"

#include "runtime/ini.h"
#include "runtime/threads.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::QtView view;
    app::installProgram(view);

    const int rc = shell::runProgram(QApplication::arguments(), [] { shell::Main(); });

    // windows of other threads close with the frame; one that does not answer
    // must not keep the process alive or outlive the view
    if (!rt::joinAll(3000)) {
        rt::ini::flush();   // the settings written behind the closed windows
        std::_Exit(rc);
    }
    return rc;
}
