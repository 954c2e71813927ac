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
    const bool joined = rt::joinAll(3000);
    // the settings written behind the closed windows, while the program's
    // own objects still stand
    rt::ini::flush();
    if (!joined)
        std::_Exit(rc);
    return rc;
}
