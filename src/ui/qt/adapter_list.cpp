// Lists and trees: rows come flat with their levels; each row of a tree hangs
// on the last row one level up.
#include "adapters.h"

#include "look_qt.h"
#include "windowview.h"

#include "runtime/events.h"
#include "runtime/interaction.h"

#include <QColor>
#include <QDataStream>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTreeWidget>

#include <functional>

namespace ui {
namespace {

const char *const kRowMime = "application/x-kvzordi-row";

// A tree widget whose rows are dragged as a note of where they come from; a
// drop only tells the window, which decides the move (the widget itself
// never moves a row).
class RowTree : public QTreeWidget {
public:
    quint64 serial = 0;
    /** Called when the list has been given another width. */
    std::function<void()> resized;
    int control = 0;
    std::function<void(int fromControl, int row)> dropped;
    std::function<bool(int fromControl)> takes;
    /** The current row is kept in sight while the list's rows get another
     *  height (the window laid out, the scroll bars shown), until the user
     *  scrolls it away himself. */
    bool followsCurrent = true;

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        QTreeWidget::resizeEvent(e);
        if (resized && e->size().width() != e->oldSize().width())
            resized();
        // the viewport's own resizing comes here too: a list scrolled to its row
        // before its window gave it its height, or before a scroll bar took room
        if (followsCurrent && currentItem() && e->size().height() != e->oldSize().height())
            scrollToItem(currentItem());
    }
    QStringList mimeTypes() const override { return {QString::fromLatin1(kRowMime)}; }
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override
    {
        if (items.isEmpty())
            return nullptr;
        auto *m = new QMimeData;
        QByteArray data;
        QDataStream out(&data, QIODevice::WriteOnly);
        out << serial << control << items.first()->data(0, Qt::UserRole).toInt();
        m->setData(QString::fromLatin1(kRowMime), data);
        return m;
    }
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
    void dragEnterEvent(QDragEnterEvent *e) override { accept(e); }
    void dragMoveEvent(QDragMoveEvent *e) override { accept(e); }
    void dropEvent(QDropEvent *e) override
    {
        int from = 0;
        int row = 0;
        if (!source(e, from, row))
            return e->ignore();
        // a copy: the dragging widget must not take the row out by itself
        e->setDropAction(Qt::CopyAction);
        e->accept();
        if (dropped)
            dropped(from, row);
    }

private:
    bool source(const QDropEvent *e, int &from, int &row) const
    {
        if (!e->mimeData()->hasFormat(QString::fromLatin1(kRowMime)))
            return false;
        QDataStream in(e->mimeData()->data(QString::fromLatin1(kRowMime)));
        quint64 s = 0;
        in >> s >> from >> row;
        return s == serial && takes && takes(from);
    }
    void accept(QDragMoveEvent *e)
    {
        int from = 0;
        int row = 0;
        if (source(e, from, row)) {
            e->setDropAction(Qt::CopyAction);
            e->accept();
        } else {
            e->ignore();
        }
    }
};

class ListAdapter : public ControlAdapter {
public:
    using ControlAdapter::ControlAdapter;

    QWidget *create(const rt::ControlState &st, Role) override
    {
        m_tree = new RowTree;
        m_tree->serial = window()->serial();
        m_tree->control = m_number;
        m_marking = st.decl.marking;
        m_markColumn = st.decl.markColumn;
        if (!st.decl.dragId.isEmpty()) {
            m_tree->setDragEnabled(true);
            m_tree->setDragDropMode(QAbstractItemView::DragDrop);
            m_tree->setDefaultDropAction(Qt::CopyAction);
        }
        m_tree->setAcceptDrops(!st.decl.dropIds.isEmpty());
        m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
        m_tree->setColumnCount(std::max<qsizetype>(1, st.decl.columns.size()));
        if (st.decl.columns.isEmpty())
            m_tree->setHeaderHidden(true);
        else
            m_tree->setHeaderLabels(st.decl.columns);
        m_tree->setRootIsDecorated(st.decl.tree);
        m_tree->setUniformRowHeights(true);
        m_tree->setAlternatingRowColors(!st.decl.tree);
        m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
        // what a double click means is the window's to say
        m_tree->setExpandsOnDoubleClick(false);
        m_tree->header()->setStretchLastSection(true);
        installBarDelegate(m_tree);
        m_look = st.look;
        setBarLook(m_tree, m_look);
        applyLineHeight(m_tree, m_look, units());
        // an empty list shows its headers whole; rows widen the columns later
        fitColumns();
        applyColumns(m_tree, m_look, units());
        m_tree->setMinimumHeight(m_tree->fontMetrics().height() * 5);
        // a window given more room shows what its columns cut
        m_tree->resized = [this] { giveSpareRoom(m_tree, m_look, units()); };
        m_widget = m_tree;
        return m_tree;
    }

    void connectInput() override
    {
        QObject::connect(m_tree->verticalScrollBar(), &QScrollBar::actionTriggered, m_tree,
                         [this] { m_tree->followsCurrent = false; });
        QObject::connect(m_tree, &QTreeWidget::currentItemChanged, m_tree, [this](QTreeWidgetItem *cur) {
            m_tree->followsCurrent = true;
            if (syncing() || !cur)
                return;
            act(rt::input::choose(window(), m_number, cur->data(0, Qt::UserRole).toInt()));
        });
        // the column pressed last tells some lists what a double click means
        QObject::connect(m_tree, &QTreeWidget::itemPressed, m_tree,
                         [this](QTreeWidgetItem *, int column) { act(rt::input::pressColumn(window(), m_number, column + 1)); });
        QObject::connect(m_tree, &QTreeWidget::itemDoubleClicked, m_tree, [this] { act(rt::input::press(window(), m_number)); });
        QObject::connect(m_tree, &QWidget::customContextMenuRequested, m_tree, [this](const QPoint &at) {
            QTreeWidgetItem *i = m_tree->itemAt(at);
            act(rt::input::contextMenu(window(), m_number, i ? i->data(0, Qt::UserRole).toInt() : 0));
        });
        m_tree->takes = [this](int from) { return rt::input::canDrop(*window(), from, m_number); };
        m_tree->dropped = [this](int from, int row) { act(rt::input::drop(window(), from, row, m_number)); };
        QObject::connect(m_tree, &QTreeWidget::itemChanged, m_tree, [this](QTreeWidgetItem *i, int column) {
            const int row = i->data(0, Qt::UserRole).toInt();
            if (syncing() || !m_marking || column != 0 || row < 1 || row > int(m_rows.size()))
                return;
            const bool on = i->checkState(0) == Qt::Checked;
            if (on != m_rows[size_t(row - 1)].marked)
                act(rt::input::mark(window(), m_number, row, on));
        });
        QObject::connect(m_tree, &QTreeWidget::itemClicked, m_tree, [this](QTreeWidgetItem *i, int column) {
            if (m_markColumn > 0 && column == m_markColumn - 1)
                act(rt::input::clickMark(window(), m_number, i->data(0, Qt::UserRole).toInt()));
        });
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
        if (m_rows != st.rows) {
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
                    i->setText(c, shownCell(r.cells[c]));
                applyRow(i, r, m_look);
                for (int c = 0; c < m_tree->columnCount(); ++c)
                    if (const QString icon = rt::cellIcon(r, c); !icon.isEmpty())
                        i->setIcon(c, fileIcon(icon));
                if (m_marking) {
                    i->setFlags(i->flags() | Qt::ItemIsUserCheckable);
                    i->setCheckState(0, r.marked ? Qt::Checked : Qt::Unchecked);
                }
                i->setData(0, Qt::UserRole, ++number);
                open.push_back(i);
            }
            for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
                (*it)->setExpanded(st.rows[size_t((*it)->data(0, Qt::UserRole).toInt() - 1)].expanded);
            fitColumns();
            fitNumbers(m_tree);
            giveSpareRoom(m_tree, m_look, units());
        }
        if (!(m_look == st.look)) {
            const bool columns = m_look.columns != st.look.columns || m_look.storedWidths != st.look.storedWidths;
            const bool alignment = m_look.columns != st.look.columns;
            m_look = st.look;
            setBarLook(m_tree, m_look);
            applyLineHeight(m_tree, m_look, units());
            if (columns) {
                applyColumns(m_tree, m_look, units());
                fitNumbers(m_tree);
            }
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
            m_tree->followsCurrent = true;
            if (current)
                m_tree->scrollToItem(current);
        }
    }

    bool keepsKey(int keyCode) const override
    {
        // Left and Right scroll a list wider than its window, so that a cut
        // column can be read; a list that shows all of itself leaves them to
        // the window, where they step to the next control
        return (keyCode == rt::Key::Left || keyCode == rt::Key::Right) && m_tree->horizontalScrollBar()->maximum() > 0;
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
            if (!declaredWidth(m_look, c) && !rt::columnHidden(m_look, c))
                m_tree->resizeColumnToContents(c);
    }

    RowTree *m_tree = nullptr;
    rt::ControlLook m_look;
    bool m_marking = false;
    int m_markColumn = 0;
    std::vector<rt::Row> m_rows;
};

} // namespace

AdapterPtr makeListAdapter(WindowView &view, const rt::ControlState &st)
{
    return std::make_unique<ListAdapter>(view, st.number);
}

} // namespace ui
