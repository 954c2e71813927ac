// A pop-up menu of the runtime (a small window of one button per entry)
// shown as what it is on a desktop: a context menu at the pointer.
#include "adapters.h"

#include "runtime/events.h"
#include "runtime/input.h"
#include "runtime/window.h"

#include <QCursor>
#include <QMenu>
#include <QTimer>

#include <memory>

namespace ui {

void showPopupMenu(const rt::WindowPtr &w, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto chosen = std::make_shared<bool>(false);
    for (int c : w->controls()) {
        const rt::ControlState st = w->state(c);
        if (st.decl.type == rt::Ctl::Line) {
            menu->addSeparator();
        } else if (st.decl.type == rt::Ctl::Button) {
            QAction *a = menu->addAction(st.text.isEmpty() ? st.decl.text : st.text);
            if (!st.decl.icon.isEmpty())
                a->setIcon(fileIcon(st.decl.icon));
            a->setEnabled(!st.disabled);
            QObject::connect(a, &QAction::triggered, menu, [w, c, chosen] {
                *chosen = true;
                rt::input::post(w, rt::input::press(w, c));
            });
        }
    }
    // the menu hides before its action fires: a choice is known only a moment later
    QObject::connect(menu, &QMenu::aboutToHide, menu, [w, chosen] {
        QTimer::singleShot(0, [w, chosen] {
            if (!*chosen)
                rt::input::post(w, rt::input::key(w, rt::Key::Esc));
        });
    });
    menu->popup(QCursor::pos());
}

} // namespace ui
