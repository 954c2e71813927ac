// The start's floor: a program that links Qt alone, with a main window of
// ten menus of twelve items and a toolbar of fourteen pictures, shown; the
// process ends once the window is on the screen, that is once it was first
// painted (ended at the event loop's first turn, it was never painted, and
// the floor left out what putting a window on the screen costs).
// bench_qt_start runs it beside itself, by turns with the program's start.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow w;
    for (int m = 0; m < 10; ++m) {
        QMenu *menu = w.menuBar()->addMenu(QStringLiteral("&Menu %1").arg(m));
        for (int i = 0; i < 12; ++i)
            menu->addAction(QStringLiteral("Pozycja %1").arg(i));
    }
    QToolBar *bar = w.addToolBar(QStringLiteral("Narzędzia"));
    for (int i = 0; i < 14; ++i)
        bar->addAction(w.style()->standardIcon(QStyle::StandardPixmap(QStyle::SP_FileIcon + i % 10)), QString::number(i));
    w.resize(1024, 700);
    // the end is queued behind the paint, which thereby reaches the screen
    struct FirstPaint : QObject {
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                QTimer::singleShot(0, qApp, &QApplication::quit);
            return false;
        }
    } firstPaint;
    w.installEventFilter(&firstPaint);
    w.show();
    return app.exec();
}
