// Combos and drop lists: the items come from the declaration or the rows.
#include "adapters.h"

#include "look_qt.h"
#include "windowview.h"

#include <QComboBox>
#include <QLineEdit>

#include "runtime/interaction.h"

#include <functional>

namespace ui {
namespace {

// The window hears of the list dropping down before the user sees it.
class DroppingCombo : public QComboBox {
public:
    std::function<void()> droppingDown;

    void showPopup() override
    {
        if (droppingDown)
            droppingDown();
        QComboBox::showPopup();
    }
};

class ComboAdapter : public ControlAdapter {
public:
    using ControlAdapter::ControlAdapter;

    QWidget *create(const rt::ControlState &st, Role) override
    {
        m_combo = new DroppingCombo;
        m_combo->setEditable(st.decl.type != rt::Ctl::DropList);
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
        QObject::connect(m_combo, &QComboBox::activated, m_combo, [this](int index) {
            replaced();
            act(rt::input::choose(window(), m_number, index + 1));
        });
    }

    void show(const rt::ControlState &st) override
    {
        QStringList choices = st.from;
        if (choices.isEmpty())
            for (const auto &r : st.rows)
                choices << r.cells.value(0);
        if (choices != m_items) {
            m_items = choices;
            m_combo->clear();
            m_combo->addItems(choices);
        }
        if (st.from.isEmpty())
            for (int i = 0; i < int(st.rows.size()) && i < m_combo->count(); ++i) {
                const long fg = rt::cellText(st.rows[size_t(i)], 0), bg = rt::cellBackground(st.rows[size_t(i)], 0);
                m_combo->setItemData(i, fg >= 0 ? QVariant(fromRowColor(fg)) : QVariant(), Qt::ForegroundRole);
                m_combo->setItemData(i, bg >= 0 ? QVariant(fromRowColor(bg)) : QVariant(), Qt::BackgroundRole);
            }
        if (m_combo->isEditable()) {
            if (!m_view.isEdited(m_number))
                m_combo->setEditText(st.value.toString());
        } else {
            int index = st.selected - 1;
            if ((index < 0 || index >= choices.size()) && st.value.isValid())
                index = int(choices.indexOf(st.value.toString()));
            m_combo->setCurrentIndex(index);
        }
    }

    std::optional<QVariant> typed() const override { return QVariant(m_combo->currentText()); }

private:
    DroppingCombo *m_combo = nullptr;
    QStringList m_items;
};

} // namespace

AdapterPtr makeComboAdapter(WindowView &view, const rt::ControlState &st)
{
    return std::make_unique<ComboAdapter>(view, st.number);
}

} // namespace ui
