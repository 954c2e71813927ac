// Combos and drop lists: the items come from the declaration or the rows.
#include "adapters.h"

#include "look_qt.h"
#include "windowview.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>
#include <QLineEdit>

#include "runtime/interaction.h"

#include <functional>

namespace ui {
namespace {

// The window hears of the list dropping down before the user sees it.
class DroppingCombo : public QComboBox {
public:
    // Empty until connectInput sets it, which is why showPopup tests it: calling an empty
    // std::function throws.
    std::function<void()> droppingDown;

    void showPopup() override
    {
        if (droppingDown)
            droppingDown();
        QComboBox::showPopup();
    }
};

// Serves editable combos and closed drop lists alike. The texts last put into the widget are kept
// in m_items and m_cells, so that show refills the list only when they differ from the new state.
class ComboAdapter : public ControlAdapter {
public:
    using ControlAdapter::ControlAdapter;

    QWidget *create(const rt::ControlState &st, Role) override
    {
        m_combo = new DroppingCombo;
        // A drop list gets no line edit; connectInput and show later ask the widget itself which
        // of the two kinds it is.
        m_combo->setEditable(st.decl.type != rt::Ctl::DropList);
        // The width hint follows the twelve characters set below and not the longest item, so
        // refilling the list does not shift the layout.
        m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        m_combo->setMinimumContentsLength(12);
        m_widget = m_combo;
        return m_combo;
    }

    void connectInput() override
    {
        if (m_combo->lineEdit())
            QObject::connect(m_combo->lineEdit(), &QLineEdit::textEdited, m_combo, [this] { edited(); });
        m_combo->droppingDown = [this] { act(rt::input::dropDown(window(), m_number)); };
        // Qt emits activated for the user's choice, not for the setCurrentIndex in show, so
        // showing a state does not come back as input. The window counts rows from 1: index 0 is
        // sent as 1, and show subtracts the 1 again.
        QObject::connect(m_combo, &QComboBox::activated, m_combo, [this](int index) {
            replaced();
            act(rt::input::choose(window(), m_number, index + 1));
        });
    }

    void show(const rt::ControlState &st) override
    {
        // Declared choices win over rows. A row without cells still adds an empty text, which
        // keeps the item index equal to the row's place.
        QStringList choices = st.from;
        if (choices.isEmpty())
            for (const auto &r : st.rows)
                choices << r.cells.value(0);
        // a drop list of several declared columns (a symbol and its name)
        // shows them all in its list; the closed box shows the first
        const qsizetype columns = st.from.isEmpty() ? st.decl.columns.size() : 0;
        // The cells of several columns laid end to end, so two rows of three columns give six
        // texts. Comparing them catches a change in a later column that the first-column texts in
        // choices would miss.
        QStringList cells;
        if (columns > 1)
            for (const auto &r : st.rows)
                for (qsizetype c = 0; c < columns; ++c)
                    cells << r.cells.value(c);
        if (choices != m_items || cells != m_cells) {
            // An unchanged list is left as it stands, since clear() would also drop the current
            // item.
            m_items = choices;
            m_cells = cells;
            m_combo->clear();
            if (columns > 1)
                fillColumns(st.decl.columns, st.rows, st.look);
            else
                m_combo->addItems(choices);
        }
        if (st.from.isEmpty())
            for (int i = 0; i < int(st.rows.size()) && i < m_combo->count(); ++i) {
                // Done on each show, outside the refill, because colours can change while the
                // texts stay. A negative colour means none, and the empty QVariant then takes away
                // what an earlier row left on the item.
                const long fg = rt::cellText(st.rows[size_t(i)], 0), bg = rt::cellBackground(st.rows[size_t(i)], 0);
                m_combo->setItemData(i, fg >= 0 ? QVariant(fromRowColor(fg)) : QVariant(), Qt::ForegroundRole);
                m_combo->setItemData(i, bg >= 0 ? QVariant(fromRowColor(bg)) : QVariant(), Qt::BackgroundRole);
            }
        if (m_combo->isEditable()) {
            if (!m_view.isEdited(m_number))
                m_combo->setEditText(st.value.toString());
        } else {
            // Selected 3 becomes index 2. Selected 0 becomes -1, so the value is looked up among
            // the texts instead; a value not found there gives -1 again, and the box shows no
            // item.
            int index = st.selected - 1;
            if ((index < 0 || index >= choices.size()) && st.value.isValid())
                index = int(choices.indexOf(st.value.toString()));
            m_combo->setCurrentIndex(index);
        }
    }

    std::optional<QVariant> typed() const override { return QVariant(m_combo->currentText()); }

private:
    void fillColumns(const QStringList &headers, const std::vector<rt::Row> &rows, const rt::ControlLook &look)
    {
        auto *model = new QStandardItemModel(int(rows.size()), int(headers.size()), m_combo);
        model->setHorizontalHeaderLabels(headers);
        for (size_t r = 0; r < rows.size(); ++r)
            for (int c = 0; c < headers.size(); ++c)
                model->setItem(int(r), c, new QStandardItem(rows[r].cells.value(c)));
        // The view is made once and kept over later refills. It goes in before the model, since
        // setModel hands the model on to the view and the column sizing below needs it there.
        if (!m_tree) {
            m_tree = new QTreeView(m_combo);
            m_tree->setRootIsDecorated(false);
            m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
            m_tree->setAllColumnsShowFocus(true);
            m_combo->setView(m_tree);
        }
        // the combo deletes the model it replaces, which it owns
        m_combo->setModel(model);
        m_combo->setModelColumn(0);
        // a column the declaration gives a width keeps it (no narrower than its texts)
        const int unit1000 = m_view.toPixels(QSize(1000, 1000)).width();
        for (int c = 0; c < headers.size(); ++c) {
            m_tree->resizeColumnToContents(c);
            // The width is scaled from the pixels of 1000 units to keep the fraction: if those are
            // 1750 pixels, a width of 40 gives 70. A column whose texts need 82 keeps 82.
            if (const int w = rt::columnWidth(look, c); w > 0)
                m_tree->header()->resizeSection(c, std::max(m_tree->header()->sectionSize(c), w * unit1000 / 1000));
        }
        // Measured after the columns have their final widths; the open list may then be wider than
        // the closed box.
        m_tree->setMinimumWidth(m_tree->header()->length() + 4);
        // the row under the keyboard in the open list wears the list's focus bar
        const rt::BarColors bar = rt::shownBar(look, rt::Row{}, true);
        QPalette pal = m_tree->palette();
        // Set for both groups, so the bar looks the same whether or not the window is active. A
        // negative colour leaves the palette's own.
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            if (bar.background >= 0)
                pal.setColor(group, QPalette::Highlight, fromRowColor(bar.background));
            if (bar.text >= 0)
                pal.setColor(group, QPalette::HighlightedText, fromRowColor(bar.text));
        }
        m_tree->setPalette(pal);
    }

    DroppingCombo *m_combo = nullptr;
    // Null until a list of several columns is first filled.
    QTreeView *m_tree = nullptr;
    QStringList m_items;
    QStringList m_cells;
};

} // namespace

AdapterPtr makeComboAdapter(WindowView &view, const rt::ControlState &st)
{
    return std::make_unique<ComboAdapter>(view, st.number);
}

} // namespace ui
