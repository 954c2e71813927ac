// The pointer over a control: the shape it asks for, and the entering and
// leaving it reports. A text that shows the hand is a link: underlined, and
// releasing the mouse button over it presses it.
#include "adapters.h"
#include "look_qt.h"

#include "windowview.h"

#include "runtime/interaction.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace ui {
namespace {

class PointerWatch : public QObject {
public:
    PointerWatch(WindowView &view, int control, bool hover, bool link, QObject *parent)
        : QObject(parent), m_view(view), m_control(control), m_hover(hover), m_link(link)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::Leave:
            if (m_hover)
                m_view.act(rt::input::hover(m_view.window(), m_control, event->type() == QEvent::Enter));
            break;
        case QEvent::MouseButtonRelease: {
            auto *w = static_cast<QWidget *>(watched);
            auto *me = static_cast<QMouseEvent *>(event);
            if (m_link && me->button() == Qt::LeftButton && w->rect().contains(me->position().toPoint())) {
                m_view.act(rt::input::press(m_view.window(), m_control));
                return true;
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    WindowView &m_view;
    int m_control;
    bool m_hover;
    bool m_link;
};

} // namespace

void watchPointer(WindowView &view, QWidget *widget, const rt::ControlState &st)
{
    const bool hand = st.decl.pointer == rt::Pointer::Hand;
    if (!hand && !st.decl.hover)
        return;
    if (hand)
        widget->setCursor(Qt::PointingHandCursor);
    const bool link = isLink(st);
    if (link) {
        QFont f = widget->font();
        f.setUnderline(true);
        widget->setFont(f);
    }
    widget->installEventFilter(new PointerWatch(view, st.number, st.decl.hover, link, widget));
}

} // namespace ui
