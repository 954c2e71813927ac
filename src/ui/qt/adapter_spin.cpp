// Spin boxes that hold a number; a spin with a date picture is an entry.
#include "adapters.h"

#include "windowview.h"

#include "runtime/picture.h"

#include <QSpinBox>

#include <cmath>

namespace ui {
namespace {

class SpinAdapter : public ControlAdapter {
public:
    using ControlAdapter::ControlAdapter;

    QWidget *create(const rt::ControlState &st, Role) override
    {
        m_spin = new QSpinBox;
        const rt::Picture pic = rt::Picture::parse(st.decl.picture);
        const int top = pic.width > 0 && pic.width < 10 ? int(std::pow(10, pic.width) - 1) : 999999999;
        m_spin->setRange(pic.negative ? -top : 0, top);
        m_spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_spin->setGroupSeparatorShown(!pic.grouping.isNull());
        m_spin->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
        // as wide as its number, not as the window
        const int digits = std::clamp(pic.width > 0 ? pic.width : 9, 3, 12);
        m_spin->setMaximumWidth(m_spin->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (digits + digits / 3) + 48);
        m_widget = m_spin;
        return m_spin;
    }

    void connectInput() override
    {
        QObject::connect(m_spin, &QSpinBox::valueChanged, m_spin, [this] { edited(); });
    }

    void show(const rt::ControlState &st) override
    {
        m_spin->setReadOnly(st.readOnly);
        if (!st.low.isNull() || !st.high.isNull())
            m_spin->setRange(st.low.isNull() ? m_spin->minimum() : st.low.toInt(), st.high.isNull() ? m_spin->maximum() : st.high.toInt());
        m_spin->setValue(st.value.toInt());
        replaced();
    }

    std::optional<QVariant> typed() const override { return QVariant(m_spin->value()); }

private:
    QSpinBox *m_spin = nullptr;
};

} // namespace

AdapterPtr makeSpinAdapter(WindowView &view, const rt::ControlState &st)
{
    return std::make_unique<SpinAdapter>(view, st.number);
}

} // namespace ui
