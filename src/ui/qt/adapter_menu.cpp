// Menus, menu items and the icon toolbar: actions rather than widgets.
#include "adapters.h"

#include "windowview.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

namespace ui {
namespace {

bool isMenuType(rt::Ctl t)
{
    return t == rt::Ctl::MenuBar || t == rt::Ctl::Menu || t == rt::Ctl::Item || t == rt::Ctl::Separator;
}

class MenuAdapter : public ControlAdapter {
public:
    using ControlAdapter::ControlAdapter;

    QWidget *create(const rt::ControlState &, Role) override { return nullptr; }

    void setAction(QAction *a, QMenu *menu = nullptr)
    {
        m_action = a;
        m_menu = menu;
        m_action->setProperty("rtControl", m_number);
    }
    void setToolbar(QToolBar *bar) { m_widget = bar; }

    void connectInput() override
    {
        if (!m_action || m_menu || m_action->isSeparator())
            return;
        QObject::connect(m_action, &QAction::triggered, m_action, [this] {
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
    }

private:
    QMenu *m_menu = nullptr;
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
    std::map<QString, QMenu *> menus;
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

    QToolBar *toolbar = nullptr;
    int seed = 0;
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
                if (icon.isNull())
                    icon = drawnIcon(tip.isEmpty() ? st.decl.id.mid(1) : tip, seed);
                ++seed;
                QAction *a = toolbar->addAction(icon, tip);
                a->setToolTip(tip);
                adapter->setAction(a);
            } else if (QWidget *w = view.widgetFor(st, Role::Field, toolbar)) {
                toolbar->addWidget(w);
            }
        }
    }
    if (toolbar)
        view.setToolBar(toolbar);
}

} // namespace ui
