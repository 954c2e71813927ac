// Menus, menu items and the icon toolbar: actions rather than widgets.
#include "adapters.h"

#include "windowview.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace ui {
namespace {

bool isMenuType(rt::Ctl t)
{
    return t == rt::Ctl::MenuBar || t == rt::Ctl::Menu || t == rt::Ctl::Item || t == rt::Ctl::Separator;
}

// Stands for a control through a QAction, or for a toolbar through m_widget. It starts with
// neither: buildMenusAndToolbar() hands them over, and until then connectInput() and show() do
// nothing.
class MenuAdapter : public ControlAdapter {
public:
    using ControlAdapter::ControlAdapter;

    QWidget *create(const rt::ControlState &, Role) override { return nullptr; }

    // A non-null menu marks the action as one that opens a submenu, so connectInput() leaves it
    // alone. The action must not be null, as the property is set on it at once.
    void setAction(QAction *a, QMenu *menu = nullptr)
    {
        m_action = a;
        m_menu = menu;
        m_action->setProperty("rtControl", m_number);
    }
    void setToolbar(QToolBar *bar) { m_widget = bar; }

    /** A toolbar button keeps the place its window gives it: the room before
     *  it (a group's gap) and, placed against the frame's right edge, it
     *  stays at the toolbar's right end. `previous` is the button before it. */
    void setPlace(QToolBar *bar, int previous, QString fallbackTip)
    {
        // 0 stands for no button before this one; showButton() then works with an invalid
        // rectangle and leaves no gap.
        m_previous = previous;
        m_fallbackTip = std::move(fallbackTip);
        m_gap = new QWidget(bar);
        m_gap->setObjectName(QStringLiteral("gap") + m_view.window()->idOf(m_number));
        m_gap->setFixedSize(0, 1);
        // The gap goes in front of m_action, so setAction() has to run first. It starts at zero
        // width and gets its size in showButton().
        m_gapAction = bar->insertWidget(m_action, m_gap);
    }
    // Called on the last button's adapter only, once the bar is filled, so the spacer ends up
    // behind everything else. Other adapters keep m_trail null.
    void endPlaces(QToolBar *bar)
    {
        // the room left after the last button
        m_trail = new QWidget(bar);
        m_trail->setFixedSize(0, 1);
        m_trailAction = bar->addWidget(m_trail);
    }

    void connectInput() override
    {
        if (!m_action || m_menu || m_action->isSeparator())
            return;
        QObject::connect(m_action, &QAction::triggered, m_action, [this] {
            // Triggering an action need not take the focus from a field, so the field is committed
            // first and the press is built afterwards.
            m_view.commitFocused();
            act(rt::input::press(window(), m_number));
        });
    }

    void show(const rt::ControlState &st) override
    {
        if (m_widget) {
            // a hidden icon toolbar gives its room back (ribbon mode)
            m_widget->setVisible(!st.hidden);
            return;
        }
        if (!m_action)
            return;
        // a hidden menu gives up its Alt-letter, which a shown one may share
        if (!m_action->isSeparator() && st.decl.type != rt::Ctl::Button)
            m_action->setText(st.hidden ? mnemonicFree(st.text) : st.text);
        m_action->setVisible(!st.hidden);
        m_action->setEnabled(!st.disabled);
        if (st.decl.type == rt::Ctl::Button)
            showButton(st);
    }

private:
    void showButton(const rt::ControlState &st)
    {
        // the tip and the icon the window gave the button last
        const QString tip = st.tip.isEmpty() ? m_fallbackTip : st.tip;
        m_action->setToolTip(tip);
        m_action->setText(tip);
        // m_swapped remembers the last name tried, so an unchanged name is not loaded again. If
        // the file gives no icon, the one already on the button stays.
        if (!st.look.icon.isEmpty() && st.look.icon != m_swapped) {
            m_swapped = st.look.icon;
            const QIcon icon = fileIcon(st.look.icon);
            if (!icon.isNull())
                m_action->setIcon(icon);
        }
        if (!m_gap)
            return;
        const rt::WindowPtr &w = m_view.window();
        const QRect here = st.rect;
        const QRect before = m_previous ? w->rect(m_previous) : QRect();
        const int frameWidth = w->geometry().width();
        // True when the button ends two units short of the frame and lies right of its
        // predecessor: with a frame of 200, x 180 and width 18 give 180 + 18 + 2 = 200. The first
        // button never qualifies, having no valid `before`.
        const bool atRightEdge = frameWidth > 0 && here.width() > 0 && here.x() + here.width() + 2 == frameWidth
            && before.isValid() && here.x() > before.x() + before.width();
        // A widget in a QToolBar is shown and hidden through the action insertWidget() returned,
        // not through the widget itself.
        m_gapAction->setVisible(!st.hidden);
        if (atRightEdge) {
            // An expanding gap takes the spare room and pushes the button to the right. Both
            // limits are reset because setFixedWidth() may have pinned them on an earlier show.
            m_gap->setMinimumWidth(0);
            m_gap->setMaximumWidth(QWIDGETSIZE_MAX);
            m_gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        } else {
            // the pitch is the button's width and one unit; more is a group's gap
            const int units = before.isValid() ? std::max(0, here.x() - before.x() - before.width() - 1) : 0;
            // A button before at x 10, width 16, and this one at x 33 give 33 - 10 - 16 - 1 = 6
            // units; at x 27 the result is 0.
            m_gap->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            m_gap->setFixedWidth(m_view.toPixels(QSize(units, 0)).width());
        }
        if (m_trail) {
            // Keeps free, after the last button, the two units that the right-edge test counts on.
            m_trailAction->setVisible(atRightEdge && !st.hidden);
            m_trail->setFixedWidth(m_view.toPixels(QSize(2, 0)).width());
        }
    }

    QMenu *m_menu = nullptr;
    int m_previous = 0;
    QString m_fallbackTip;
    QString m_swapped;
    QWidget *m_gap = nullptr;
    QAction *m_gapAction = nullptr;
    QWidget *m_trail = nullptr;
    QAction *m_trailAction = nullptr;
};

} // namespace

AdapterPtr makeMenuAdapter(WindowView &view, const rt::ControlState &st)
{
    return std::make_unique<MenuAdapter>(view, st.number);
}

/** Menus hang on the bar or on one another by their parent id; the buttons of
 *  a toolbar are its actions, with their icons and tooltips. */
void buildMenusAndToolbar(WindowView &view, const std::vector<rt::ControlState> &all)
{
    QMenuBar *bar = nullptr;
    // Keyed by lower-case id, as parent ids are matched without regard to case.
    std::map<QString, QMenu *> menus;
    // Gives null for a parent that is no menu met so far, and the entry then goes straight onto
    // the bar. A menu therefore has to come before its entries in `all`.
    auto menuOf = [&](const QString &parent) -> QMenu * {
        auto it = menus.find(parent.toLower());
        return it == menus.end() ? nullptr : it->second;
    };
    for (const auto &st : all)
        if (st.decl.type == rt::Ctl::MenuBar && !bar)
            bar = new QMenuBar;
    for (const auto &st : all) {
        if (!isMenuType(st.decl.type) || st.decl.type == rt::Ctl::MenuBar)
            continue;
        if (!bar)
            bar = new QMenuBar;
        auto *adapter = dynamic_cast<MenuAdapter *>(view.adapterOf(st.number));
        if (!adapter)
            continue;
        QMenu *parentMenu = menuOf(st.decl.parent);
        switch (st.decl.type) {
        case rt::Ctl::Menu: {
            QMenu *menu = parentMenu ? parentMenu->addMenu(st.text) : bar->addMenu(st.text);
            menus[st.decl.id.toLower()] = menu;
            adapter->setAction(menu->menuAction(), menu);
            break;
        }
        case rt::Ctl::Item: {
            adapter->setAction(parentMenu ? parentMenu->addAction(st.text) : bar->addAction(st.text));
            break;
        }
        case rt::Ctl::Separator:
            adapter->setAction(parentMenu ? parentMenu->addSeparator() : bar->addSeparator());
            break;
        default:
            break;
        }
    }
    if (bar)
        view.setMenuBar(bar);

    // One QToolBar serves all toolbar controls; the chain of buttons and the colour count run on
    // from one to the next.
    QToolBar *toolbar = nullptr;
    int seed = 0;
    int previousButton = 0;
    MenuAdapter *lastButton = nullptr;
    for (const auto &tb : all) {
        if (tb.decl.type != rt::Ctl::Toolbar)
            continue;
        for (const auto &st : all) {
            if (!sameId(st.decl.parent, tb.decl.id))
                continue;
            // a toolbar with nothing on it takes no room
            if (!toolbar) {
                toolbar = new QToolBar;
                toolbar->setMovable(false);
                toolbar->setIconSize(QSize(24, 24));
                toolbar->setObjectName(QStringLiteral("iconToolbar"));
            }
            if (auto *a = dynamic_cast<MenuAdapter *>(view.adapterOf(tb.number)))
                a->setToolbar(toolbar);
            auto *adapter = dynamic_cast<MenuAdapter *>(view.adapterOf(st.number));
            if (st.decl.type == rt::Ctl::Separator && adapter) {
                adapter->setAction(toolbar->addSeparator());
            } else if (st.decl.type == rt::Ctl::Button && adapter) {
                const QString tip = st.decl.tip.isEmpty() ? mnemonicFree(st.text) : st.decl.tip;
                QIcon icon = fileIcon(st.decl.icon);
                // Without a usable file the icon is drawn from the tip, or from the id less its
                // first character if the tip is empty; seed varies the tile colour.
                if (icon.isNull())
                    icon = drawnIcon(tip.isEmpty() ? st.decl.id.mid(1) : tip, seed);
                ++seed;
                QAction *a = toolbar->addAction(icon, tip);
                a->setToolTip(tip);
                adapter->setAction(a);
                adapter->setPlace(toolbar, previousButton, tip);
                previousButton = st.number;
                lastButton = adapter;
            } else if (QWidget *w = view.widgetFor(st, Role::Field, toolbar)) {
                toolbar->addWidget(w);
            }
        }
    }
    if (lastButton)
        lastButton->endPlaces(toolbar);
    if (toolbar)
        view.setToolBar(toolbar);
}

} // namespace ui
