// Lists and trees: rows come flat with their levels; each row of a tree hangs
// on the last row one level up.
#include "adapters.h"

#include "look_qt.h"
#include "windowview.h"

#include <QColor>
#include <QHeaderView>
#include <QTreeWidget>

namespace ui {
namespace {

bool sameRows(const std::vector<rt::Row> &a, const std::vector<rt::Row> &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const rt::Row &x, const rt::Row &y) {
        return x.cells == y.cells && x.level == y.level && x.expanded == y.expanded && x.icon == y.icon && x.colors == y.colors &&
               x.look == y.look && x.backgrounds == y.backgrounds;
    });
}

class ListAdapter : public ControlAdapter {
public:
    using ControlAdapter::ControlAdapter;

    QWidget *create(const rt::ControlState &st, Role) override
    {
        m_tree = new QTreeWidget;
        m_tree->setColumnCount(std::max<qsizetype>(1, st.decl.columns.size()));
        if (st.decl.columns.isEmpty())
            m_tree->setHeaderHidden(true);
        else
            m_tree->setHeaderLabels(st.decl.columns);
        m_tree->setRootIsDecorated(st.decl.tree);
        m_tree->setUniformRowHeights(true);
        m_tree->setAlternatingRowColors(!st.decl.tree);
        m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
        m_tree->header()->setStretchLastSection(true);
        installBarDelegate(m_tree);
        m_look = st.look;
        setBarLook(m_tree, m_look);
        applyLineHeight(m_tree, m_look, units());
        // an empty list shows its headers whole; rows widen the columns later
        fitColumns();
        applyColumns(m_tree, m_look, units());
        m_tree->setMinimumHeight(m_tree->fontMetrics().height() * 5);
        m_widget = m_tree;
        return m_tree;
    }

    void connectInput() override
    {
        QObject::connect(m_tree, &QTreeWidget::currentItemChanged, m_tree, [this](QTreeWidgetItem *cur) {
            if (syncing() || !cur)
                return;
            act(rt::input::choose(window(), m_number, cur->data(0, Qt::UserRole).toInt()));
        });
        QObject::connect(m_tree, &QTreeWidget::itemDoubleClicked, m_tree, [this] { act(rt::input::press(window(), m_number)); });
        auto expanded = [this](QTreeWidgetItem *i, bool on) {
            const int row = i->data(0, Qt::UserRole).toInt() - 1;
            if (!syncing() && row >= 0 && row < int(m_rows.size()))
                m_rows[size_t(row)].expanded = on;
        };
        QObject::connect(m_tree, &QTreeWidget::itemExpanded, m_tree, [expanded](QTreeWidgetItem *i) { expanded(i, true); });
        QObject::connect(m_tree, &QTreeWidget::itemCollapsed, m_tree, [expanded](QTreeWidgetItem *i) { expanded(i, false); });
    }

    void show(const rt::ControlState &st) override
    {
        if (!sameRows(m_rows, st.rows)) {
            m_rows = st.rows;
            m_tree->clear();
            std::vector<QTreeWidgetItem *> open;
            int number = 0;
            for (const auto &r : st.rows) {
                const int level = std::max(1, r.level);
                while (int(open.size()) >= level)
                    open.pop_back();
                auto *i = open.empty() ? new QTreeWidgetItem(m_tree) : new QTreeWidgetItem(open.back());
                for (int c = 0; c < r.cells.size(); ++c)
                    i->setText(c, r.cells[c]);
                applyRow(i, r, m_look);
                if (!r.icon.isEmpty())
                    i->setIcon(0, fileIcon(r.icon));
                i->setData(0, Qt::UserRole, ++number);
                open.push_back(i);
            }
            for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
                (*it)->setExpanded(st.rows[size_t((*it)->data(0, Qt::UserRole).toInt() - 1)].expanded);
            fitColumns();
        }
        if (!(m_look == st.look)) {
            const bool columns = m_look.columns != st.look.columns || m_look.storedWidths != st.look.storedWidths;
            const bool alignment = m_look.columns != st.look.columns;
            m_look = st.look;
            setBarLook(m_tree, m_look);
            applyLineHeight(m_tree, m_look, units());
            if (columns)
                applyColumns(m_tree, m_look, units());
            if (alignment)
                for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
                    applyRow(*it, m_rows[size_t((*it)->data(0, Qt::UserRole).toInt() - 1)], m_look);
        }
        QTreeWidgetItem *current = nullptr;
        for (QTreeWidgetItemIterator it(m_tree); *it && st.selected > 0; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == st.selected)
                current = *it;
        if (m_tree->currentItem() != current) {
            m_tree->setCurrentItem(current);
            if (current)
                m_tree->scrollToItem(current);
        }
    }

private:
    DialogUnits units() const
    {
        const QSize k = m_view.toPixels(QSize(1000, 1000));
        return {k.width() / 1000.0, k.height() / 1000.0};
    }

    // columns the look gives no width to are as wide as their texts
    void fitColumns()
    {
        for (int c = 0; c + 1 < m_tree->columnCount(); ++c)
            if (!declaredWidth(m_look, c))
                m_tree->resizeColumnToContents(c);
    }

    QTreeWidget *m_tree = nullptr;
    rt::ControlLook m_look;
    std::vector<rt::Row> m_rows;
};

} // namespace

AdapterPtr makeListAdapter(WindowView &view, const rt::ControlState &st)
{
    return std::make_unique<ListAdapter>(view, st.number);
}

} // namespace ui
