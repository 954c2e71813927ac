// A text declared without a context menu shows none under the right button:
// the version window's offer texts are read, not copied or selected by a menu.
#include "window_walk.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The right button on a widget; true when a menu came up (it is closed again).
bool rightClickShowsAMenu(QWidget *target)
{
    bool shown = false;
    // a menu that comes up runs its own loop: look for it from inside that loop
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            shown = shown || qobject_cast<QMenu *>(popup) != nullptr;
            popup->close();
        }
    });
    look.start(20);
    const QPoint at = target->rect().center();
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &e);
    walk::pump([] { return false; }, 150);
    return shown;
}

} // namespace

TEST(NoContextMenu, TheVersionWindowsOfferTextsShowNoMenu)
{
    walk::OnScreen screen;
    ui::WindowView *v = screen.open(QStringLiteral("InfoWersja"));
    ASSERT_NE(v, nullptr);
    const rt::WindowPtr &w = v->window();
    int tab = 0;
    for (int c : w->controls())
        if (w->typeOf(c) == rt::Ctl::Tab && w->state(c).decl.parent == QLatin1String("?SHEET1"))
            ++tab;
    v->act(rt::input::showTab(w, w->ctl(QStringLiteral("?SHEET1")), tab));
    auto *first = static_cast<QTextEdit *>(nullptr);
    ASSERT_TRUE(walk::pump([&] {
        first = qobject_cast<QTextEdit *>(v->widgetOf(w->ctl(QStringLiteral("?OFERTAPAPIREX"))));
        return first && first->isVisible();
    }, 3000));
    for (const char *id : {"?OFERTAPAPIREX", "?SUBSKRYPCJASERWISU", "?PAKIETYPOBRAN", "?PAKIETYTEMATYCZNE", "?POJEDYNCZEFORMULARZE"}) {
        auto *text = qobject_cast<QTextEdit *>(v->widgetOf(w->ctl(QString::fromLatin1(id))));
        ASSERT_NE(text, nullptr) << id;
        EXPECT_FALSE(rightClickShowsAMenu(text->viewport())) << id << " shows a context menu";
    }
    // the check sees a menu where one is offered
    auto *own = new QTextEdit(v);
    own->show();
    EXPECT_TRUE(rightClickShowsAMenu(own->viewport()));
    delete own;
}
