// Every registered window of the program, laid out by the Qt view on a small
// company's database, passes the rules a finished desktop window keeps.
#include "window_walk.h"

#include "ui/qt/pictures.h"

#include <QScrollArea>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <QSplitter>

#include <gtest/gtest.h>

namespace {

QString name(ui::WindowView *v, QWidget *w)
{
    const int c = v->controlOf(w);
    return c ? v->window()->idOf(c) : QStringLiteral("(%1)").arg(QString::fromLatin1(w->metaObject()->className()));
}

bool shown(ui::WindowView *v, QWidget *w) { return w->isVisibleTo(v) && w->width() > 0 && w->height() > 0; }

/** The widgets that stand for the window's controls, as the user sees them. */
std::vector<QWidget *> controls(ui::WindowView *v)
{
    std::vector<QWidget *> out;
    for (int c : v->window()->controls())
        if (QWidget *w = v->widgetOf(c); w && w != v->toolBar() && shown(v, w) && v->isAncestorOf(w))
            out.push_back(w);
    return out;
}

QStringList check(const walk::Opened &o)
{
    QStringList faults;
    ui::WindowView *v = o.view;
    auto fault = [&](QWidget *w, const QString &what) { faults << QStringLiteral("%1 %2: %3").arg(o.procedure, name(v, w), what); };
    const QRect window = v->rect();
    const std::vector<QWidget *> all = controls(v);
    // a header's bar is the ground its row of controls stands on, under them by design
    auto ground = [&](QWidget *w) {
        const rt::ControlState st = v->window()->state(v->controlOf(w));
        return st.decl.type == rt::Ctl::Image && ui::isBarPicture(st.text.isEmpty() ? st.decl.icon : st.text);
    };
    for (QWidget *w : all) {
        // a window too big for the frame scrolls: its controls lie inside what scrolls
        QWidget *within = v;
        for (QWidget *p = w->parentWidget(); p && p != v; p = p->parentWidget())
            if (auto *scroll = qobject_cast<QScrollArea *>(p); scroll && scroll->widget() && scroll->widget()->isAncestorOf(w))
                within = scroll->widget();
        const QRect r(w->mapTo(within, QPoint(0, 0)), w->size());
        if (!(within == v ? window : within->rect()).adjusted(-1, -1, 1, 1).contains(r))
            fault(w, QStringLiteral("outside its window (%1,%2 %3x%4 in %5x%6)")
                         .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(window.width()).arg(window.height()));
        // a caption shown whole: its size hint fits
        const bool caption = qobject_cast<QAbstractButton *>(w) || (qobject_cast<QLabel *>(w) && !static_cast<QLabel *>(w)->hasScaledContents()
                                                                    && static_cast<QLabel *>(w)->pixmap().isNull());
        if (caption && !static_cast<QWidget *>(w)->inherits("QToolButton")) {
            const QSize hint = w->sizeHint();
            const int textWidth = w->fontMetrics().horizontalAdvance(
                qobject_cast<QLabel *>(w) ? static_cast<QLabel *>(w)->text() : static_cast<QAbstractButton *>(w)->text());
            // a wrapped label is whole when its lines fit its height
            auto *wrapped = qobject_cast<QLabel *>(w);
            if (wrapped && wrapped->wordWrap()) {
                if (wrapped->heightForWidth(w->width()) > w->height() + 2)
                    fault(w, QStringLiteral("wrapped text clipped (%1x%2 needs %3 high)")
                                 .arg(w->width()).arg(w->height()).arg(wrapped->heightForWidth(w->width())));
            } else if (textWidth > 0 && (std::min(hint.width(), textWidth + 8) > w->width() + 1 || hint.height() > w->height() + 2))
                fault(w, QStringLiteral("text clipped (%1x%2 needs %3x%4)").arg(w->width()).arg(w->height()).arg(hint.width()).arg(hint.height()));
        }
        // an entry shows its text whole: never squeezed below the height it needs
        if ((qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w)) &&
            w->height() + 2 < w->minimumSizeHint().height())
            fault(w, QStringLiteral("squeezed (%1 high, needs %2)").arg(w->height()).arg(w->minimumSizeHint().height()));
        // an entry is named by its prompt or by itself
        const bool entry = qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w);
        if (entry && w->accessibleName().isEmpty()) {
            bool buddy = false;
            for (QLabel *l : v->findChildren<QLabel *>())
                buddy = buddy || (l->buddy() == w && shown(v, l));
            if (!buddy)
                fault(w, QStringLiteral("an entry without a prompt or name"));
        }
        for (QWidget *o2 : all)
            if (o2 != w && o2->parentWidget() == w->parentWidget() && o2->geometry().intersects(w->geometry()) && w < o2
                && !ground(w) && !ground(o2))
                fault(w, QStringLiteral("overlaps %1").arg(name(v, o2)));
    }
    // no empty band above the window's first control (a picture the installation lacks
    // takes no room)
    int top = window.height();
    for (QWidget *w : all)
        top = std::min(top, w->mapTo(v, QPoint(0, 0)).y());
    const int bars = v->toolBar() && v->toolBar()->isVisibleTo(v) ? v->toolBar()->geometry().bottom() : 0;
    if (!all.empty() && top > bars + 48)
        faults << QStringLiteral("%1: an empty band of %2 pixels above its first control").arg(o.procedure).arg(top - bars);
    // Tab walks the window top to bottom, left to right, from its top left control
    std::vector<QWidget *> chain;
    QWidget *start = nullptr;
    auto before = [&](QWidget *a, QWidget *b) {
        const QPoint pa = a->mapTo(v, QPoint(0, 0)), pb = b->mapTo(v, QPoint(0, 0));
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    };
    for (QWidget *w : all)
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && (!start || before(w, start)))
            start = w;
    for (QWidget *w = start; w; w = w->nextInFocusChain()) {
        if (!chain.empty() && w == chain.front())
            break;
        if (chain.size() > 400)
            break;
        if (v->isAncestorOf(w) && shown(v, w) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && v->controlOf(w))
            chain.push_back(w);
    }
    for (size_t i = 1; i < chain.size(); ++i) {
        const QRect a(chain[i - 1]->mapTo(v, QPoint(0, 0)), chain[i - 1]->size());
        const QRect b(chain[i]->mapTo(v, QPoint(0, 0)), chain[i]->size());
        const bool sameRow = b.top() < a.bottom() && a.top() < b.bottom();
        const bool below = b.top() >= a.top() + a.height() / 2;
        if (!(below || (sameRow && b.left() >= a.left())) && !chain[i - 1]->isAncestorOf(chain[i]))
            fault(chain[i], QStringLiteral("comes after %1 in the tab order but stands above or left of it").arg(name(v, chain[i - 1])));
    }
    // the default button, where the window has one
    for (int c : v->window()->controls())
        if (v->isDefaultButton(c)) {
            auto *b = qobject_cast<QPushButton *>(v->widgetOf(c));
            if (!b || !b->isDefault())
                faults << QStringLiteral("%1 %2: the default button is not marked").arg(o.procedure, v->window()->idOf(c));
        }
    return faults;
}

// The splitters the windows declare: which controls stand on either side.
QStringList checkSplitters(const walk::Opened &o)
{
    struct Split {
        const char *procedure;
        QStringList first, second;
    };
    static const Split splits[] = {
        {"Uzytkownik_log", {"?LIST2"}, {"?LIST1"}},
        {"Param_sys_log", {"?LIST2"}, {"?LIST1"}},
        {"ParamSys", {"?LIST4", "?LIST1"}, {"?LIST2"}},
        {"ParamNoSys", {"?LIST4", "?LIST1"}, {"?LIST2"}},
    };
    QStringList faults;
    for (const Split &s : splits) {
        if (o.procedure != QLatin1String(s.procedure))
            continue;
        auto *split = o.view->findChild<QSplitter *>(QStringLiteral("?VSPLIT"));
        if (!split || split->count() != 2 || split->orientation() != Qt::Horizontal) {
            faults << o.procedure + QStringLiteral(": no splitter between its two sides");
            continue;
        }
        auto onSide = [&](const QStringList &ids, int side) {
            for (const QString &id : ids)
                if (!split->widget(side)->isAncestorOf(o.view->widgetOf(o.view->window()->ctl(id))))
                    faults << QStringLiteral("%1: %2 is not on side %3 of the splitter").arg(o.procedure, id).arg(side + 1);
        };
        onSide(s.first, 0);
        onSide(s.second, 1);
    }
    return faults;
}

} // namespace

TEST(WindowLayout, EveryRegisteredWindowLooksFinished)
{
    rt::adoptCurrentThread();
    ui::QtView view;
    view.install();
    walk::Workplace workplace;
    rt::WindowPtr frame = walk::openFrame(view);
    QStringList faults;
    int windows = 0;
    walk::walkAll(workplace, view, [&](const walk::Opened &o) {
        if (!o.view)
            return;
        ++windows;
        // every page of every sheet is built once: a page filled only when it first
        // comes forward must not bring the program down then
        for (QTabWidget *tabs : o.view->findChildren<QTabWidget *>()) {
            const int front = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                walk::pump([] { return false; }, 20);
                // Tab from the sheet reaches the page's own controls before it
                // leaves the sheet
                std::vector<QWidget *> onPage;
                for (QWidget *w : tabs->widget(i)->findChildren<QWidget *>())
                    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(tabs) && o.view->controlOf(w))
                        onPage.push_back(w);
                size_t steps = 0, seen = 0;
                for (QWidget *w = tabs->nextInFocusChain(); w && w != tabs && steps < 400 && seen < onPage.size(); w = w->nextInFocusChain(), ++steps) {
                    if (std::find(onPage.begin(), onPage.end(), w) != onPage.end())
                        ++seen;
                    else if (qobject_cast<QPushButton *>(w) && !tabs->isAncestorOf(w) && o.view->controlOf(w) && w->isVisibleTo(o.view))
                        break;
                }
                if (seen < onPage.size())
                    faults << QStringLiteral("%1: page %2 of a sheet is reached by Tab only after the window's buttons").arg(o.procedure).arg(i + 1);
            }
            tabs->setCurrentIndex(front);
        }
        faults << check(o);
        faults << checkSplitters(o);
    });
    EXPECT_GT(windows, 10);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(QLatin1Char('\n')).toStdString();
    walk::closeEverything();
    frame->close();
    walk::pump([&] { return view.frame() == nullptr; }, 3000);
    rt::joinAll(3000);
}
