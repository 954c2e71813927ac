// Writes a picture of every registered window of the program, as the Qt view
// shows it, into the folder given: one PNG per window, named after its
// procedure, and "Main.png" for the frame.
#include "ui/window_walk.h"

#include "shell/maincommandbars.h"

#include <QDir>
#include <QPixmap>
#include <QTabWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    rt::adoptCurrentThread();
    ui::QtView view;
    view.install();
    walk::Workplace workplace;
    // the pictures show what a new user sees: the windows' pictures are on by default
    GGG::PARAMETR_UZ_GRAFIKA = 1;
    rt::WindowPtr frame = walk::openFrame(view);
    int written = 0;
    auto save = [&](QWidget *w, const QString &name) {
        const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
        if (w && w->grab().save(file))
            ++written;
        else
            std::fprintf(stderr, "could not write %s\n", qPrintable(file));
    };
    if (view.frame())
        save(view.frame(), QStringLiteral("Main"));
    int windows = 1;
    const QStringList silent = walk::walkAll(workplace, view, [&](const walk::Opened &o) {
        ++windows;
        save(o.host, o.procedure);
        // ZORDI_PAGES=<folder>: every further page of the window's sheets too, as
        // "<procedure>-<sheet>-<page>.png" there
        if (const QString pages = qEnvironmentVariable("ZORDI_PAGES"); !pages.isEmpty() && o.view) {
            QDir().mkpath(pages);
            int sheet = 0;
            for (QTabWidget *tabs : o.view->findChildren<QTabWidget *>()) {
                ++sheet;
                const int front = tabs->currentIndex();
                for (int i = 0; i < tabs->count(); ++i) {
                    if (i == front)
                        continue;
                    tabs->setCurrentIndex(i);
                    walk::pump([] { return false; }, 50);
                    o.host->grab().save(QDir(pages).filePath(QStringLiteral("%1-%2-%3.png").arg(o.procedure).arg(sheet).arg(i + 1)));
                }
                tabs->setCurrentIndex(front);
            }
        }
        // ZORDI_DUMP=<procedure> lists that window's widgets and their places
        if (o.view && qgetenv("ZORDI_DUMP") == o.procedure.toUtf8())
            for (QWidget *w : o.view->findChildren<QWidget *>())
                std::printf("%s %s vis=%d %d,%d %dx%d parent=%s\n", w->metaObject()->className(),
                            qPrintable(o.view->window()->idOf(o.view->controlOf(w))), w->isVisible(), w->x(), w->y(), w->width(),
                            w->height(), w->parentWidget() ? w->parentWidget()->metaObject()->className() : "-");
    });
    walk::closeEverything();
    frame->close();
    walk::pump([&] { return view.frame() == nullptr; }, 3000);

    // the frame's other face: the ribbon in place of the menu and the icon toolbar
    {
        shell::MainFrame ribbonFrame;
        ribbonFrame.Open(shell::mainFrameDecl(), QStringLiteral("Main"));
        if (!ribbonFrame.window->isOpen())
            ribbonFrame.window->open();
        ribbonFrame.window->setStatusText(2, DANE_ID_UZYT.get());
        ribbonFrame.window->setStatusText(3, DANE_NAZWA_FIRMY.get());
        ribbonFrame.window->setTitle(QStringLiteral("KV-Zordi dla Windows - wersja 8.10.6"));
        const bool ribbon = ribbonFrame.CommandBars && ribbonFrame.CommandBars->InitPrepare(ribbonFrame, 0);
        if (ribbon) {
            walk::pump([&] { return view.frame() && view.frame()->isVisible(); }, 3000);
            if (view.frame()) {
                view.frame()->resize(1024, 700);
                walk::pump([] { return false; }, 200);
                ++windows;
                save(view.frame(), QStringLiteral("Main-wstazka"));
            }
            ribbonFrame.CommandBars->Kill();
        }
        ribbonFrame.window->close();
        walk::pump([&] { return view.frame() == nullptr; }, 3000);
    }
    std::printf("windows: %d\npictures: %d\n", windows, written);
    for (const QString &name : silent)
        std::printf("no window: %s\n", qPrintable(name));
    rt::joinAll(3000);
    return written == windows ? 0 : 1;
}
