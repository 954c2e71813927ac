/*
 * Chooses the adapter for a control by its type and holds the helpers adapters share.
 * makeAdapter() hands the control to one of the make functions, and for a spin looks at its
 * picture as well. The ControlAdapter methods pass actions and the edited mark on to the
 * WindowView, which keeps that state: edited() sets the mark and replaced() clears it. The icon
 * helpers either take a picture from a file or paint a tile with initials.
 */
#include "adapters.h"
#include "pictures.h"

#include "windowview.h"

#include <QFileInfo>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <functional>
#include <QPixmap>

namespace ui {

const rt::WindowPtr &ControlAdapter::window() const { return m_view.window(); }
void ControlAdapter::act(rt::input::Action action) { m_view.act(std::move(action)); }
bool ControlAdapter::syncing() const { return m_view.syncing(); }

void ControlAdapter::edited()
{
    // Filling a widget raises its change signals too; those must not count as the user's typing.
    if (!syncing())
        m_view.setEdited(m_number, true);
}

void ControlAdapter::replaced()
{
    // a text the window puts into the field the user is in, before he typed
    // there (filled in as the focus came), is replaced by what he types next
    const bool untouched = !m_view.isEdited(m_number);
    // The mark had to be read first: once cleared, a field the user had typed in would look
    // untouched and be selected.
    m_view.setEdited(m_number, false);
    if (QWidget *w = widget(); untouched && w && w->hasFocus())
        WindowView::selectText(w);
}

// Red sits in the lowest byte: 0xFF8000 gives red 0, green 128, blue 255.
QColor fromColorRef(long c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

QString mnemonicFree(QString s) { return s.remove(QLatin1Char('&')); }

bool sameId(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool editsAsText(const rt::ControlDecl &d)
{
    if (d.type != rt::Ctl::Spin || d.picture.isEmpty())
        return false;
    // The leading @ is optional: @n6 is a number and stays a spin box, @d6 becomes a text entry.
    const QString p = d.picture.startsWith(QLatin1Char('@')) ? d.picture.mid(1) : d.picture;
    return !p.startsWith(QLatin1Char('n'), Qt::CaseInsensitive);
}

namespace {

/** An icon drawn at the sizes the lists and buttons ask for. */
QIcon paintedIcon(const std::function<void(QPainter &, int size)> &paint)
{
    QIcon icon;
    for (int size : {16, 24, 32}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        paint(p, size);
        // Painting has to end before the pixmap is copied into the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

} // namespace

QIcon fileIcon(const QString &file) { return pictureIcon(file); }

QIcon drawnIcon(const QString &text, int seed)
{
    // a rounded tile in one of a few quiet colours with the command's initials
    static const QColor tiles[] = {QColor(0x2f, 0x6f, 0xb0), QColor(0x3c, 0x8d, 0x5a), QColor(0xb0, 0x6a, 0x2f),
                                   QColor(0x7a, 0x4f, 0xa8), QColor(0x2f, 0x8f, 0x9a), QColor(0xa8, 0x3f, 0x4f)};
    QString initials;
    for (const QString &word : mnemonicFree(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Words of one or two letters count only while there is no initial yet: "Print to file"
        // gives PF.
        if (word.size() > 2 || initials.isEmpty())
            initials += word[0].toUpper();
        if (initials.size() == 2)
            break;
    }
    // Seed 7 gives 7 % 6 = 1, the second colour; the colours repeat after six.
    const QColor tile = tiles[std::abs(seed) % int(std::size(tiles))];
    return paintedIcon([&initials, tile](QPainter &p, int size) {
        p.setPen(Qt::NoPen);
        p.setBrush(tile);
        p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 5.0, size / 5.0);
        QFont f;
        f.setBold(true);
        // At size 24 two letters get 10 pixels and a single one 14.
        f.setPixelSize(initials.size() > 1 ? size * 5 / 12 : size * 7 / 12);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, initials);
    });
}

AdapterPtr makeAdapter(WindowView &view, const rt::ControlState &st)
{
    using rt::Ctl;
    switch (st.decl.type) {
    case Ctl::Entry: case Ctl::Text: case Ctl::Rtf:
        return makeEntryAdapter(view, st);
    case Ctl::Spin:
        return editsAsText(st.decl) ? makeEntryAdapter(view, st) : makeSpinAdapter(view, st);
    case Ctl::Combo: case Ctl::DropCombo: case Ctl::DropList:
        return makeComboAdapter(view, st);
    case Ctl::List:
        return makeListAdapter(view, st);
    case Ctl::Check: case Ctl::Button:
        return makeCheckAdapter(view, st);
    case Ctl::Radio: case Ctl::Option:
        return makeRadioAdapter(view, st);
    case Ctl::Sheet: case Ctl::Tab: case Ctl::Group: case Ctl::Panel: case Ctl::Box: case Ctl::Ellipse:
    case Ctl::Custom: case Ctl::Ole: case Ctl::Region:
        return makeSheetAdapter(view, st);
    case Ctl::Menu: case Ctl::Item: case Ctl::MenuBar: case Ctl::Separator: case Ctl::Toolbar:
        return makeMenuAdapter(view, st);
    case Ctl::Image: case Ctl::String: case Ctl::Prompt: case Ctl::Line: case Ctl::Progress:
        return makeImageAdapter(view, st);
    }
    // Reached by a type that no case lists; it is treated like an image.
    return makeImageAdapter(view, st);
}

} // namespace ui
