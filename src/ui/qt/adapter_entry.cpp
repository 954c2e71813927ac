// Entries: one-line texts, dates with their calendar, numbers in the Polish
// form, and the multi-line texts.
#include "adapters.h"

#include "windowview.h"

#include "runtime/input.h"
#include "runtime/picture.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

namespace ui {
namespace {

// Prefers the icon of the desktop's theme and paints a small calendar sheet when the theme has
// none.
QIcon drawCalendarIcon()
{
    QIcon theme = QIcon::fromTheme(QStringLiteral("x-office-calendar"));
    if (!theme.isNull())
        return theme;
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(0x44, 0x44, 0x44));
    p.setBrush(Qt::white);
    p.drawRect(1, 2, 13, 12);
    p.fillRect(2, 3, 12, 3, QColor(0xc0, 0x39, 0x2b));
    p.setPen(QColor(0x66, 0x66, 0x66));
    // The days of the sheet: rows at 8, 10 and 12 with dots at 3, 6, 9 and 12.
    for (int y = 8; y <= 12; y += 2)
        for (int x = 3; x <= 12; x += 3)
            p.drawPoint(x, y);
    return QIcon(pm);
}

const QIcon &calendarIcon()
{
    // Made at the first call and not at program start, because a QPixmap needs the application
    // object to exist. Later calls share the one icon.
    static const QIcon icon = drawCalendarIcon();
    return icon;
}

// One-line entry whose parsed picture decides nearly everything: create takes the validator,
// widths and calendar from it, and shown the form of the value. The picture is parsed in the
// constructor, since both depend on it.
class LineAdapter : public ControlAdapter {
public:
    LineAdapter(WindowView &view, const rt::ControlState &st)
        : ControlAdapter(view, st.number), m_pic(rt::Picture::parse(st.decl.picture))
    {
    }

    QWidget *create(const rt::ControlState &st, Role) override
    {
        m_edit = new QLineEdit;
        m_immediate = st.decl.immediate;
        if (st.decl.password)
            m_edit->setEchoMode(QLineEdit::Password);
        if (m_pic.maxLength() > 0)
            m_edit->setMaxLength(m_pic.maxLength());
        const QFontMetrics fm(m_edit->font());
        if (m_pic.kind == rt::Picture::Number) {
            m_edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            const QString minus = m_pic.negative ? QStringLiteral("-?") : QString();
            // A width of 6 with 2 decimals and a sign allows an optional minus, up to 6 + 6 / 3 =
            // 8 digits or spaces, then a point or comma with up to 2 digits. The extra third is
            // room for the spaces between groups, so "-12 345,67" passes. Every part may be
            // missing, so the entry can be emptied.
            const QString re = m_pic.decimals
                ? QStringLiteral("%1[0-9 \u00a0]{0,%2}([.,][0-9]{0,%3})?").arg(minus).arg(m_pic.width + m_pic.width / 3).arg(m_pic.decimals)
                : QStringLiteral("%1[0-9 \u00a0]{0,%2}").arg(minus).arg(m_pic.width + m_pic.width / 3);
            m_edit->setValidator(new QRegularExpressionValidator(QRegularExpression(re), m_edit));
            m_edit->setMinimumWidth(fm.horizontalAdvance(QLatin1Char('0')) * std::min(std::max(m_pic.width, 4), 16) + 12);
            // For a width of 9 this is 9 + 3 + 2 = 14 digits and 24 pixels, while the minimum
            // above is 9 digits and 12 pixels.
            m_edit->setMaximumWidth(fm.horizontalAdvance(QLatin1Char('0')) * (m_pic.width + m_pic.width / 3 + 2) + 24);
        } else if (m_pic.kind == rt::Picture::Date) {
            // The hint uses the Polish letter for the year: a format of dd-MM-yyyy would read
            // dd-mm-rrrr.
            m_edit->setPlaceholderText(m_pic.dateFormat().toLower().replace(QLatin1Char('y'), QLatin1Char('r')));
            m_edit->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("00-00-00000")) + 36);
            m_edit->setMaximumWidth(fm.horizontalAdvance(QStringLiteral("00-00-00000")) + 48);
            QAction *pick = m_edit->addAction(calendarIcon(), QLineEdit::TrailingPosition);
            pick->setToolTip(QStringLiteral("Kalendarz (Alt+Strzałka w dół)"));
            QObject::connect(pick, &QAction::triggered, m_edit, [this] { popup(); });
            // The filter calls onAltDown without testing it, so whoever installs it must also set
            // the handler.
            m_edit->installEventFilter(&m_keys);
            m_keys.onAltDown = [this] { popup(); };
        } else if (m_pic.kind == rt::Picture::Text && m_pic.width > 0) {
            // Long texts ask for no more than twelve average characters; a width of 40 still gives
            // a minimum of twelve.
            m_edit->setMinimumWidth(fm.averageCharWidth() * std::min(m_pic.width, 12) + 12);
        }
        m_widget = m_edit;
        return m_edit;
    }

    void connectInput() override
    {
        // textEdited comes from the user's editing and not from setText, so what show puts in is
        // not reported back. The calendar also uses setText and therefore calls edited() itself.
        QObject::connect(m_edit, &QLineEdit::textEdited, m_edit, [this] {
            edited();
            if (m_immediate && !syncing()) {
                // Stored before the call, so that a show arising from it would already compare
                // with the current text.
                m_reported = m_edit->text();
                act(rt::input::typing(window(), m_number, m_reported));
            }
        });
    }

    void show(const rt::ControlState &st) override
    {
        m_edit->setReadOnly(st.readOnly);
        // Kept for popup, which opens later and has no state at hand.
        m_low = st.low;
        m_high = st.high;
        const QString v = shown(st.value);
        if (m_immediate && m_view.isEdited(m_number) && m_edit->hasFocus()) {
            // while the user types, the window may only complete what he typed:
            // the completion is selected, so that the next key replaces it
            const QString typedNow = m_edit->text();
            if (v.size() > typedNow.size() && v.startsWith(typedNow) && typedNow == m_reported) {
                // With "Kr" typed and reported, a value of "Kraków" fills the entry and selects
                // the four letters from position 2. The text then differs from m_reported, so the
                // same completion is not applied a second time.
                m_edit->setText(v);
                m_edit->setSelection(int(typedNow.size()), int(v.size() - typedNow.size()));
            }
            // Noted even when the entry was left alone; otherwise the same value would look new at
            // a later show and overwrite the typing.
            m_lastShown = v;
            return;
        }
        // what the procedure puts into an entry wins over half-typed text
        if (m_edit->text() != v && (!m_view.isEdited(m_number) || v != m_lastShown)) {
            // If "10" was shown last and the user has typed "12", another "10" leaves his text,
            // while "15" replaces it.
            m_edit->setText(v);
            replaced();
        }
        m_lastShown = v;
    }

    std::optional<QVariant> typed() const override { return QVariant(m_edit->text()); }

private:
    QString shown(const QVariant &value) const
    {
        if (m_pic.kind == rt::Picture::Number)
            return m_pic.numberText(value);
        if (m_pic.kind == rt::Picture::Date) {
            const int t = value.typeId();
            // A whole number is a day number. Other values are read as text in the picture's form,
            // and text that gives no valid date is shown unchanged.
            if (t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Long)
                return m_pic.dateText(rt::fromDayNumber(long(value.toLongLong())));
            const QDate d = m_pic.parseDate(value.toString());
            return d.isValid() ? m_pic.dateText(d) : value.toString();
        }
        return value.toString();
    }

    void popup()
    {
        // Checked here because the key filter also works in a read-only entry, not just the
        // calendar button.
        if (m_edit->isReadOnly() || !m_edit->isEnabled())
            return;
        // A popup closes on a click outside it, and closing deletes it together with its layout
        // and calendar. The entry is its parent, so an open calendar does not outlive it.
        auto *frame = new QWidget(m_edit, Qt::Popup);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QVBoxLayout(frame);
        layout->setContentsMargins(1, 1, 1, 1);
        auto *cal = new QCalendarWidget(frame);
        cal->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
        cal->setFirstDayOfWeek(Qt::Monday);
        cal->setGridVisible(true);
        // the calendar offers only the days the spin's bounds allow
        if (!m_low.isNull())
            cal->setMinimumDate(rt::fromDayNumber(long(m_low.toLongLong())));
        if (!m_high.isNull())
            cal->setMaximumDate(rt::fromDayNumber(long(m_high.toLongLong())));
        const QDate current = m_pic.parseDate(m_edit->text());
        // Empty or half-typed text gives no valid date, and the calendar then starts from today.
        // The bounds are set first because they limit what can be selected.
        cal->setSelectedDate(current.isValid() ? current : QDate::currentDate());
        layout->addWidget(cal);
        // Enter or a double click takes the day; a plain click below just selects it. The new text
        // is marked as edited before commit, and the frame is closed first. Its deletion waits for
        // the event loop, so the rest of this handler can still run.
        QObject::connect(cal, &QCalendarWidget::activated, frame, [this, frame](QDate d) {
            m_edit->setText(m_pic.dateText(d));
            edited();
            frame->close();
            m_view.commit(m_number);
        });
        QObject::connect(cal, &QCalendarWidget::clicked, frame, [cal](QDate d) { cal->setSelectedDate(d); });
        // A popup is a window of its own, so its place is given in screen coordinates, just under
        // the entry.
        frame->move(m_edit->mapToGlobal(QPoint(0, m_edit->height())));
        frame->show();
        // The arrows and Enter work in the calendar at once, without a click.
        cal->setFocus();
    }

    struct Keys : QObject {
        std::function<void()> onAltDown;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() != QEvent::KeyPress)
                return false;
            auto *k = static_cast<QKeyEvent *>(e);
            if ((k->key() == Qt::Key_Down && k->modifiers() == Qt::AltModifier) || k->key() == Qt::Key_F4) {
                onAltDown();
                // Handled here, so the line edit does not get the key as well.
                return true;
            }
            return false;
        }
    };

    rt::Picture m_pic;
    QLineEdit *m_edit = nullptr;
    Keys m_keys;
    // The text of the last value shown, whether or not it was put into the entry.
    QString m_lastShown;
    bool m_immediate = false;
    QString m_reported;        // the text the last keystroke told the window
    QVariant m_low, m_high;    // a date spin's bounds as day numbers
};

// One body for the plain and the rich editor, which share the calls used here. Neither has a
// length limit of its own, so the adapter cuts the text itself.
template <class Editor>
class TextAdapter : public ControlAdapter {
public:
    using ControlAdapter::ControlAdapter;

    QWidget *create(const rt::ControlState &st, Role) override
    {
        m_edit = new Editor;
        // QPlainTextEdit has no such method, so the branch must be dropped at compile time; an
        // ordinary if would not build.
        if constexpr (std::is_same_v<Editor, QTextEdit>)
            m_edit->setAcceptRichText(false);
        m_limit = rt::Picture::parse(st.decl.picture).maxLength();
        // prevented, not left to the window behind: nothing opens in its place
        if (st.decl.noContextMenu)
            m_edit->setContextMenuPolicy(Qt::PreventContextMenu);
        m_widget = m_edit;
        return m_edit;
    }

    void connectInput() override
    {
        // Unlike textEdited of a line edit, textChanged also fires for setPlainText, so changes
        // made while syncing() holds are passed over.
        QObject::connect(m_edit, &Editor::textChanged, m_edit, [this] {
            if (syncing())
                return;
            // the picture's length holds here too: what goes past it is refused
            if (m_limit > 0 && m_edit->toPlainText().size() > m_limit) {
                // With a limit of 5, "abcdefg" becomes "abcde". The cut is at the end of the text,
                // wherever the new letters went in.
                const QString kept = m_edit->toPlainText().left(m_limit);
                // Without the blocker, setPlainText would emit textChanged and run this handler
                // again inside itself.
                QSignalBlocker block(m_edit);
                m_edit->setPlainText(kept);
                // setPlainText leaves the cursor at the start, where further typing would go in
                // front of the text.
                m_edit->moveCursor(QTextCursor::End);
            }
            edited();
        });
    }

    void show(const rt::ControlState &st) override
    {
        m_edit->setReadOnly(st.readOnly);
        const QString v = st.value.toString();
        // Setting equal text would still reset the cursor and the undo history.
        if (m_edit->toPlainText() != v) {
            m_edit->setPlainText(v);
            replaced();
        }
    }

    std::optional<QVariant> typed() const override { return QVariant(m_edit->toPlainText()); }

private:
    Editor *m_edit = nullptr;
    // Zero means no limit.
    int m_limit = 0;
};

} // namespace

AdapterPtr makeEntryAdapter(WindowView &view, const rt::ControlState &st)
{
    switch (st.decl.type) {
    case rt::Ctl::Text:
        return std::make_unique<TextAdapter<QPlainTextEdit>>(view, st.number);
    case rt::Ctl::Rtf:
        return std::make_unique<TextAdapter<QTextEdit>>(view, st.number);
    default:
        // Numbers, dates and one-line texts end up here; the whole state is passed because the
        // constructor reads the picture from it.
        return std::make_unique<LineAdapter>(view, st);
    }
}

} // namespace ui
