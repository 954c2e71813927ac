// Sheets and their tabs, groups, panels and boxes: containers the layout
// engine fills with their controls.
#include "adapters.h"

#include "windowview.h"

#include <QFrame>
#include <QGroupBox>
#include <QTabBar>
#include <QTabWidget>

namespace ui {
namespace {

// The window counts tabs from 1 and QTabWidget from 0; connectInput() adds the one and show()
// takes it off.
class SheetAdapter : public ControlAdapter {
public:
    using ControlAdapter::ControlAdapter;

    QWidget *create(const rt::ControlState &, Role) override
    {
        m_tabs = new QTabWidget;
        m_widget = m_tabs;
        return m_tabs;
    }

    void connectInput() override
    {
        QObject::connect(m_tabs, &QTabWidget::currentChanged, m_tabs, [this](int index) {
            // show() turns pages too and raises the same signal, so nothing is reported while
            // syncing() holds. The index is -1 once no page is left.
            if (syncing() || index < 0)
                return;
            act(rt::input::showTab(window(), m_number, index + 1));
        });
    }

    void show(const rt::ControlState &st) override
    {
        const int tab = st.value.toInt();
        // Value 2 opens index 1; a 0 or a number past the last page leaves the current page as it
        // is.
        if (tab > 0 && tab <= m_tabs->count())
            m_tabs->setCurrentIndex(tab - 1);
    }

private:
    QTabWidget *m_tabs = nullptr;
};

/** A tab is a page of its sheet; a tab outside any sheet still holds its controls. */
class TabAdapter : public ControlAdapter {
public:
    using ControlAdapter::ControlAdapter;

    QWidget *create(const rt::ControlState &st, Role) override
    {
        const rt::ControlState *parent = nullptr;
        const rt::ControlState sheet = st.decl.parent.isEmpty() ? rt::ControlState() : window()->state(window()->ctl(st.decl.parent));
        parent = sheet.decl.type == rt::Ctl::Sheet && sheet.number ? &sheet : nullptr;
        // Decided here once: a real sheet as parent makes a bare page, anything else a titled box,
        // and m_box stays null for a page.
        m_page = parent != nullptr;
        if (m_page) {
            m_widget = new QWidget;
        } else {
            m_box = new QGroupBox;
            m_widget = m_box;
        }
        return m_widget;
    }

    // QTabWidget shows and hides its pages itself as they are turned, so a page does not claim its
    // visibility; show() hides its tab instead.
    bool ownsVisibility() const override { return !m_page; }

    void show(const rt::ControlState &st) override
    {
        if (m_box) {
            m_box->setTitle(st.text);
            return;
        }
        // QTabWidget keeps its pages in an inner stacked widget, so the tab widget is the page's
        // grandparent. Before the page is added there is none, and show() returns.
        auto *tabs = qobject_cast<QTabWidget *>(m_widget->parentWidget() ? m_widget->parentWidget()->parentWidget() : nullptr);
        if (!tabs)
            return;
        const int index = tabs->indexOf(m_widget);
        if (index < 0)
            return;
        tabs->setTabText(index, st.text);
        // A hidden tab keeps its index, so the numbers of the tabs after it do not shift.
        tabs->setTabVisible(index, !st.hidden);
        tabs->setTabEnabled(index, !st.disabled);
    }

private:
    bool m_page = false;
    QGroupBox *m_box = nullptr;
};

class GroupAdapter : public ControlAdapter {
public:
    using ControlAdapter::ControlAdapter;

    QWidget *create(const rt::ControlState &st, Role) override
    {
        using rt::Ctl;
        // The widget is chosen from the declaration; a group declared without a caption has no
        // box, so a text given to it later is not shown.
        switch (st.decl.type) {
        case Ctl::Group:
            // a group without a caption only gathers its controls
            if (st.decl.text.isEmpty()) {
                m_widget = new QWidget;
            } else {
                m_box = new QGroupBox;
                m_widget = m_box;
            }
            break;
        case Ctl::Panel: case Ctl::Box: case Ctl::Ellipse: case Ctl::Custom: case Ctl::Ole: {
            auto *f = new QFrame;
            f->setFrameShape(st.decl.type == Ctl::Panel ? QFrame::StyledPanel : QFrame::Box);
            m_widget = f;
            break;
        }
        default:
            // Regions land here and get a bare widget with neither frame nor title.
            m_widget = new QWidget;
            break;
        }
        return m_widget;
    }

    void show(const rt::ControlState &st) override
    {
        if (m_box)
            m_box->setTitle(st.text);
    }

private:
    QGroupBox *m_box = nullptr;
};

} // namespace

AdapterPtr makeSheetAdapter(WindowView &view, const rt::ControlState &st)
{
    switch (st.decl.type) {
    case rt::Ctl::Sheet:
        return std::make_unique<SheetAdapter>(view, st.number);
    case rt::Ctl::Tab:
        return std::make_unique<TabAdapter>(view, st.number);
    default:
        return std::make_unique<GroupAdapter>(view, st.number);
    }
}

} // namespace ui
