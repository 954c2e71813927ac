// Check boxes and buttons: a command button, or a field's small tool button.
#include "adapters.h"

#include "keys.h"
#include "windowview.h"

#include <QCheckBox>
#include <QPushButton>
#include <QPainter>
#include <QToolButton>

namespace ui {
namespace {

class CheckAdapter : public ControlAdapter {
public:
    using ControlAdapter::ControlAdapter;

    QWidget *create(const rt::ControlState &st, Role) override
    {
        m_check = new QCheckBox;
        // a check box that declares a picture (the quick filter's switch) shows it beside its box
        if (!st.decl.icon.isEmpty())
            m_check->setIcon(fileIcon(st.decl.icon));
        m_icon = st.decl.icon;
        m_widget = m_check;
        return m_check;
    }

    void connectInput() override
    {
        QObject::connect(m_check, &QCheckBox::clicked, m_check, [this](bool on) { act(rt::input::tick(window(), m_number, on)); });
    }

    void show(const rt::ControlState &st) override
    {
        m_check->setText(st.text);
        m_check->setChecked(st.value.toInt() != 0);
        // the procedure swaps the picture to show a state (a filter that holds)
        if (const QString icon = st.look.icon.isEmpty() ? st.decl.icon : st.look.icon; icon != m_icon) {
            m_icon = icon;
            m_check->setIcon(icon.isEmpty() ? QIcon() : fileIcon(icon));
        }
    }

private:
    QCheckBox *m_check = nullptr;
    QString m_icon;
};

/** A field's small button that shows when it has the keyboard: the style
 *  draws no focus on a tool button, and Enter in the field before it lands
 *  here, so a user must see where the next Enter goes. */
class FieldToolButton : public QToolButton {
protected:
    void paintEvent(QPaintEvent *event) override
    {
        QToolButton::paintEvent(event);
        if (!hasFocus())
            return;
        // the frame a focused field has, in the style's highlight colour
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
        p.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 2, 2);
    }
};

/** The picture of a field's small button: its own, else the program's sign
 *  for a refresh or a filter; a null icon for the rest, which say what they
 *  do in words. */
QIcon fieldButtonIcon(const rt::ControlState &st)
{
    if (!st.decl.icon.isEmpty())
        return fileIcon(st.decl.icon);
    const QString id = st.decl.id.toUpper();
    if (id.contains(QLatin1String("ODSWIEZ")) || st.decl.tip.startsWith(QStringLiteral("Odśwież"), Qt::CaseInsensitive))
        return fileIcon(QStringLiteral("refresh.ico"));
    if (id.contains(QLatin1String("FILTR")))
        return fileIcon(QStringLiteral("filtr.ico"));
    return {};
}

/** What a button without a picture reads: its caption, else its tooltip's
 *  words. */
QString wordsOf(const rt::ControlState &st)
{
    const QString text = st.text.trimmed();
    return text.isEmpty() ? st.decl.tip.section(QLatin1String(" /"), 0, 0).trimmed() : text;
}

class ButtonAdapter : public ControlAdapter {
public:
    using ControlAdapter::ControlAdapter;

    QWidget *create(const rt::ControlState &st, Role role) override
    {
        m_tool = role == Role::FieldButton;
        QAbstractButton *b;
        if (m_tool) {
            auto *t = new FieldToolButton;
            const QString text = mnemonicFree(st.decl.text).trimmed();
            if (text.isEmpty())
                t->setIcon(fieldButtonIcon(st));
            t->setToolButtonStyle(t->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
            t->setAutoRaise(false);
            t->setFocusPolicy(Qt::TabFocus);
            b = t;
        } else {
            auto *p = new QPushButton;
            p->setAutoDefault(false);
            p->setDefault(m_view.isDefaultButton(st.number));
            const QIcon icon = fileIcon(st.decl.icon);
            if (!icon.isNull())
                p->setIcon(icon);
            b = p;
        }
        m_button = b;
        m_widget = b;
        return b;
    }

    void connectInput() override
    {
        QObject::connect(m_button, &QAbstractButton::clicked, m_button, [this] {
            m_view.commitFocused();
            act(rt::input::press(window(), m_number));
        });
    }

    void show(const rt::ControlState &st) override
    {
        // an icon the procedure swapped in (a sort direction) replaces the declared one
        if (!st.look.icon.isEmpty() && st.look.icon != m_swapped) {
            m_swapped = st.look.icon;
            if (const QIcon icon = fileIcon(m_swapped); !icon.isNull())
                m_button->setIcon(icon);
        }
        const QString text = st.text.trimmed();
        if (m_tool) {
            // a small button without a picture would be a blank square
            if (!text.isEmpty() || m_button->icon().isNull())
                m_button->setText(mnemonicFree(wordsOf(st)));
        } else if (text.isEmpty() && m_button->icon().isNull()) {
            // an icon button whose picture the program does not have would
            // be a blank bar: it says what it does with its tooltip's words
            m_button->setText(wordsOf(st));
        } else {
            m_button->setText(st.text);
        }
        // the key is the button's, shown where a user looks for it: in its tooltip
        QString key = st.decl.key ? keyName(st.decl.key) : QString();
        if (key.isEmpty())
            key = m_view.hintOf(m_number);
        QString tip = st.decl.tip;
        // a tip that is only the key's name says no more than the key
        if (tip.isEmpty() || (!key.isEmpty() && tip.trimmed().compare(key, Qt::CaseInsensitive) == 0))
            tip = mnemonicFree(st.text).trimmed();
        // many tips name their key already ("Odśwież (F5)"): it is not said twice
        if (!key.isEmpty() && !tip.contains(key, Qt::CaseInsensitive))
            tip = tip.isEmpty() ? key : QStringLiteral("%1 (%2)").arg(tip, key);
        m_button->setToolTip(tip);
        if (!key.isEmpty() && !m_tool)
            m_button->setAccessibleDescription(key);
    }

private:
    QAbstractButton *m_button = nullptr;
    bool m_tool = false;
    QString m_swapped;
};

} // namespace

AdapterPtr makeCheckAdapter(WindowView &view, const rt::ControlState &st)
{
    if (st.decl.type == rt::Ctl::Button)
        return std::make_unique<ButtonAdapter>(view, st.number);
    return std::make_unique<CheckAdapter>(view, st.number);
}

} // namespace ui
