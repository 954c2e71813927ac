// Spin boxes that hold a number; a spin with a date picture is an entry.
#include "adapters.h"

#include "windowview.h"

#include "runtime/input.h"
#include "runtime/picture.h"

#include <QSpinBox>

#include <algorithm>
#include <functional>

namespace ui {
namespace {

// A spin box whose arrows (the buttons, the keys, the wheel) ask the window
// for the next number instead of stepping by themselves: the window takes a
// step as a value given, at once, and shows the number back.
class StepSpin : public QSpinBox {
public:
    std::function<void(int)> stepped;

protected:
    void stepBy(int steps) override
    {
        if (stepped)
            stepped(steps);
        else
            QSpinBox::stepBy(steps);
    }
};

class SpinAdapter : public ControlAdapter {
public:
    using ControlAdapter::ControlAdapter;

    QWidget *create(const rt::ControlState &st, Role) override
    {
        m_spin = new StepSpin;
        const rt::Picture pic = rt::Picture::parse(st.decl.picture);
        setRange(st);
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
        m_spin->stepped = [this](int steps) {
            // what was typed before the arrow is the number it steps from
            rt::input::Action a = m_view.committed(m_number);
            for (rt::EventMsg &m : rt::input::step(window(), m_number, steps))
                a.push_back(std::move(m));
            act(std::move(a));
        };
    }

    void show(const rt::ControlState &st) override
    {
        m_spin->setReadOnly(st.readOnly);
        setRange(st);
        m_spin->setValue(st.value.toInt());
        replaced();
    }

    std::optional<QVariant> typed() const override { return QVariant(m_spin->value()); }

private:
    // the numbers the model keeps of what is typed, and no other
    void setRange(const rt::ControlState &st)
    {
        const auto [low, high] = rt::input::spinRange(st);
        m_spin->setRange(int(low), int(high));
    }

    StepSpin *m_spin = nullptr;
};

} // namespace

AdapterPtr makeSpinAdapter(WindowView &view, const rt::ControlState &st)
{
    return std::make_unique<SpinAdapter>(view, st.number);
}

} // namespace ui
