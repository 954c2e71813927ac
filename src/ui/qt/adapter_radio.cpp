// Radios and the options that hold them. An option's value is the item of its
// list of values for the chosen radio (the radio's 1-based number when it has
// no list); a value that is a radio's text chooses that radio too.
#include "adapters.h"

#include "windowview.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>

namespace ui {
namespace {

class RadioAdapter : public ControlAdapter {
public:
    using ControlAdapter::ControlAdapter;

    QWidget *create(const rt::ControlState &, Role) override
    {
        m_radio = new QRadioButton;
        m_widget = m_radio;
        return m_radio;
    }

    void connectInput() override
    {
        // a radio of an option reports through its option
        if (!m_radio->group())
            QObject::connect(m_radio, &QRadioButton::clicked, m_radio, [this] { act(rt::input::press(window(), m_number)); });
    }

    void show(const rt::ControlState &st) override
    {
        m_radio->setText(st.text);
        if (!m_radio->group())
            m_radio->setChecked(st.value.toInt() != 0);
    }

private:
    QRadioButton *m_radio = nullptr;
};

class OptionAdapter : public ControlAdapter {
public:
    using ControlAdapter::ControlAdapter;

    QWidget *create(const rt::ControlState &st, Role) override
    {
        if (st.decl.text.isEmpty()) {
            m_widget = new QWidget;
        } else {
            m_box = new QGroupBox;
            m_widget = m_box;
        }
        m_radios = new QButtonGroup(m_widget);
        return m_widget;
    }

    void built() override
    {
        const rt::ControlState st = window()->state(m_number);
        int id = 0;
        for (int c : m_view.childrenOf(st.decl.id))
            if (window()->typeOf(c) == rt::Ctl::Radio)
                if (auto *r = qobject_cast<QRadioButton *>(m_view.widgetOf(c)))
                    m_radios->addButton(r, ++id);
    }

    void connectInput() override
    {
        QObject::connect(m_radios, &QButtonGroup::idClicked, m_widget, [this](int id) {
            act(rt::input::choose(window(), m_number, id));
        });
    }

    void show(const rt::ControlState &st) override
    {
        if (m_box)
            m_box->setTitle(st.text);
        // the buttons are numbered as the model counts the option's radios
        const int id = window()->chosenRadio(m_number);
        if (QAbstractButton *b = m_radios->button(id)) {
            b->setChecked(true);
        } else if (m_radios->checkedButton()) {
            m_radios->setExclusive(false);
            m_radios->checkedButton()->setChecked(false);
            m_radios->setExclusive(true);
        }
        // the keyboard given to the option goes to its chosen radio, where
        // Space and the arrows work, and the user sees it
        if (QAbstractButton *b = m_radios->checkedButton() ? m_radios->checkedButton() : m_radios->button(1))
            m_widget->setFocusProxy(b);
    }

private:
    QGroupBox *m_box = nullptr;
    QButtonGroup *m_radios = nullptr;
};

} // namespace

AdapterPtr makeRadioAdapter(WindowView &view, const rt::ControlState &st)
{
    if (st.decl.type == rt::Ctl::Option)
        return std::make_unique<OptionAdapter>(view, st.number);
    return std::make_unique<RadioAdapter>(view, st.number);
}

} // namespace ui
