#include "layoutengine.h"

#include "pictures.h"
#include "windowview.h"

#include "runtime/events.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cctype>
#include <cmath>
#include <set>

namespace ui {
namespace {

constexpr int kBarEndWidth = 7;   // window units: the end piece of a header's bar
constexpr int kBarBelow = 4;      // pixels of a header's bar below the row that stands on it

/** How the picture a picture control shows takes its place. */
PictureShape shapeOf(const rt::ControlState &st)
{
    return pictureShape(st.text.isEmpty() ? st.decl.icon : st.text);
}

using rt::Ctl;

bool isMenuType(Ctl t) { return t == Ctl::MenuBar || t == Ctl::Menu || t == Ctl::Item || t == Ctl::Separator; }

bool isField(Ctl t)
{
    return t == Ctl::Entry || t == Ctl::Spin || t == Ctl::Combo || t == Ctl::DropList || t == Ctl::DropCombo
        || t == Ctl::Check || t == Ctl::Text;
}

bool isContainer(Ctl t)
{
    return t == Ctl::Group || t == Ctl::Option || t == Ctl::Sheet || t == Ctl::Tab || t == Ctl::Panel || t == Ctl::Box;
}

QString key(const QString &id) { return id.toLower(); }

// two rectangles share some of their height
bool overlapY(const QRect &a, const QRect &b) { return a.top() < b.bottom() && b.top() < a.bottom(); }

// Controls placed by their rectangles keep them until the window has room to
// spare: then the lowest lists take the extra height (what stands below them
// moves down) and a list at the right edge the extra width; a description
// that gives way to the lists widens all the same. What stands at the right
// above or below the lists keeps to the right edge.
class SpareRoom : public QObject {
public:
    SpareRoom(QWidget *canvas, std::vector<std::pair<QWidget *, QRect>> placed, std::set<QWidget *> growing, QSize base,
              std::set<QWidget *> bands, std::set<QWidget *> widening, std::set<QWidget *> atRight)
        : QObject(canvas), m_placed(std::move(placed)), m_bands(std::move(bands)), m_base(base)
    {
        auto overlapX = [](const QRect &a, const QRect &b) { return a.left() < b.right() && b.left() < a.right(); };
        for (auto &[w, r] : m_placed) {
            if (widening.count(w) && !growing.count(w)) {
                if (!besideRight(w, r))
                    m_wide.push_back(w);
                continue;
            }
            if (!growing.count(w))
                continue;
            const bool listBelow = std::any_of(m_placed.begin(), m_placed.end(), [&](const auto &o) {
                return o.first != w && growing.count(o.first) && o.second.top() >= r.bottom() - 2 && overlapX(o.second, r);
            });
            if (!listBelow)
                m_tall.push_back(w);
            if (!besideRight(w, r))
                m_wide.push_back(w);
        }
        // an editor laid over a widening list's last column goes with it
        for (auto &[w, r] : m_placed)
            for (QWidget *g : m_wide) {
                const QRect &gr = rectOf(g);
                if (w != g && gr.contains(r) && std::abs(r.right() - gr.right()) <= 2) {
                    m_right.insert(w);
                    break;
                }
            }
        // the right half of a band above the growing lists (or of a single row of
        // controls) stays at the top right: a search entry and its label beside a header
        int growingTop = INT_MAX, lowestTop = INT_MIN, highestBottom = INT_MAX;
        for (auto &[w, r] : m_placed) {
            if (growing.count(w))
                growingTop = std::min(growingTop, r.top());
            lowestTop = std::max(lowestTop, r.top());
            highestBottom = std::min(highestBottom, r.bottom());
        }
        if (growingTop < INT_MAX || lowestTop < highestBottom)
            for (auto &[w, r] : m_placed)
                if (!growing.count(w) && !m_bands.count(w) && r.bottom() <= growingTop && atRight.count(w))
                    m_right.insert(w);
        for (auto &[w, r] : m_placed)
            for (QWidget *g : m_tall) {
                const QRect &gr = rectOf(g);
                if (w != g && r.top() >= gr.bottom() - 2 && overlapX(r, gr)) {
                    m_below.insert(w);
                    break;
                }
            }
        // the buttons under the lists: those at the right go with the right edge
        int growingBottom = INT_MIN;
        for (auto &[w, r] : m_placed)
            if (growing.count(w))
                growingBottom = std::max(growingBottom, r.bottom());
        for (auto &[w, r] : m_placed)
            if (growingBottom > INT_MIN && !growing.count(w) && r.top() >= growingBottom - 2 && atRight.count(w))
                m_right.insert(w);
        canvas->installEventFilter(this);
    }

    bool movesAny() const
    {
        return !m_tall.empty() || !m_wide.empty() || !m_right.empty() || !m_below.empty() || !m_bands.empty();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            const QSize now = static_cast<QWidget *>(watched)->size();
            const int dy = std::max(0, now.height() - m_base.height());
            const int dx = std::max(0, now.width() - m_base.width());
            for (auto &[w, r] : m_placed) {
                QRect g = r;
                if (m_below.count(w))
                    g.translate(0, dy);
                if (m_right.count(w))
                    g.translate(dx, 0);
                if (std::find(m_tall.begin(), m_tall.end(), w) != m_tall.end())
                    g.setHeight(g.height() + dy);
                // a header's bar runs on under what the window's widening moves right
                if (std::find(m_wide.begin(), m_wide.end(), w) != m_wide.end() || m_bands.count(w))
                    g.setWidth(g.width() + dx);
                if (w->geometry() != g)
                    w->setGeometry(g);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool besideRight(QWidget *w, const QRect &r) const
    {
        return std::any_of(m_placed.begin(), m_placed.end(), [&](const auto &o) {
            return o.first != w && o.second.left() >= r.right() - 2 && overlapY(o.second, r);
        });
    }
    const QRect &rectOf(QWidget *w) const
    {
        return std::find_if(m_placed.begin(), m_placed.end(), [w](const auto &p) { return p.first == w; })->second;
    }
    std::vector<std::pair<QWidget *, QRect>> m_placed;
    std::set<QWidget *> m_bands;
    std::vector<QWidget *> m_tall, m_wide;
    std::set<QWidget *> m_below, m_right;
    QSize m_base;
};

/** The pictures of a header's bar side by side: the end pieces narrow, the
 *  last one across the rest. */
class BarPieces : public QWidget {
public:
    BarPieces(QWidget *parent, int endWidth) : QWidget(parent), m_endWidth(endWidth) {}
    void add(QWidget *piece) { m_pieces.push_back(piece); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        int x = 0;
        for (size_t i = 0; i < m_pieces.size(); ++i) {
            const int w = i + 1 < m_pieces.size() ? m_endWidth : std::max(0, width() - x);
            m_pieces[i]->setGeometry(x, 0, w, height());
            x += w;
        }
    }

private:
    int m_endWidth;
    std::vector<QWidget *> m_pieces;
};

/** Keeps a header's bar under the row of controls it is the ground of: across
 *  its container's whole width, from the top edge to a little below the row,
 *  so that it reads as a bar and not as a seam between the row's controls. */
class BarUnderRow : public QObject {
public:
    BarUnderRow(QWidget *bar, QGridLayout *grid, int row) : QObject(bar), m_bar(bar), m_grid(grid), m_row(row)
    {
        bar->lower();
        bar->parentWidget()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // the container's layout has placed the row by the time its own filters see these
        if (watched == m_bar->parentWidget()
            && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show))
            follow();
        return QObject::eventFilter(watched, event);
    }

private:
    void follow()
    {
        QRect under;
        for (int i = 0; i < m_grid->count(); ++i) {
            int row = 0, column = 0, rows = 0, columns = 0;
            m_grid->getItemPosition(i, &row, &column, &rows, &columns);
            if (row == m_row)
                under |= m_grid->itemAt(i)->geometry();
        }
        if (under.isEmpty())
            return;
        const int below = std::min(under.top(), kBarBelow + m_grid->verticalSpacing());
        const QRect r(0, 0, m_bar->parentWidget()->width(), under.bottom() + 1 + below);
        if (m_bar->geometry() != r)
            m_bar->setGeometry(r);
        m_bar->lower();
    }

    QWidget *m_bar;
    QGridLayout *m_grid;
    int m_row;
};

} // namespace

bool LayoutEngine::isKeyHint(const QString &text)
{
    // a hint begins with a key's name: Ctrl, Alt and Shift start a chord
    // ("Ctrl+N"); F1..F99 and the named keys stand as whole words. Read by
    // hand: the first window laid out would otherwise compile a pattern.
    const QStringView t = QStringView(text).trimmed();
    if (t.size() > 14)
        return false;
    const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    const auto word = [](QChar c) { return c.unicode() < 128 && (std::isalnum(c.unicode()) || c == QLatin1Char('_')); };
    const auto wholeAt = [&](qsizetype end) { return end >= t.size() || !word(t[end]); };
    for (const char *chord : {"Ctrl", "Alt", "Shift"})
        if (t.startsWith(QLatin1String(chord), Qt::CaseInsensitive))
            return true;
    if (!t.isEmpty() && (t.front() == QLatin1Char('F') || t.front() == QLatin1Char('f'))) {
        qsizetype digits = 0;
        while (1 + digits < t.size() && digit(t[1 + digits]))
            ++digits;
        if (digits >= 1 && digits <= 2 && wholeAt(1 + digits))
            return true;
    }
    for (const char *key : {"Esc", "Enter", "Spacja", "Ins", "Del", "Tab"}) {
        const QLatin1String name(key);
        if (t.startsWith(name, Qt::CaseInsensitive) && wholeAt(name.size()))
            return true;
    }
    return false;
}

LayoutPlan LayoutPlan::make(const std::vector<rt::ControlState> &all)
{
    LayoutPlan plan;
    std::map<QString, const rt::ControlState *> byId;
    for (const auto &st : all)
        if (!st.decl.id.isEmpty())
            byId[key(st.decl.id)] = &st;
    auto parentOf = [&](const rt::ControlState &st) -> const rt::ControlState * {
        auto it = byId.find(key(st.decl.parent));
        return it == byId.end() ? nullptr : it->second;
    };
    // an editor of a list's cell stands over the cell, not in a row of its own
    // nor where the declaration put it, and its button stands in the cell with it
    for (const auto &st : all)
        if (st.decl.editsColumn > 0 && !st.decl.belongsTo.isEmpty())
            if (auto it = byId.find(key(st.decl.belongsTo)); it != byId.end() && it->second->decl.type == Ctl::List)
                plan.cellEditors[st.number] = it->second->number;
    for (const auto &st : all)
        if (st.decl.type == Ctl::Button && !st.decl.belongsTo.isEmpty())
            if (auto it = byId.find(key(st.decl.belongsTo)); it != byId.end() && plan.cellEditors.count(it->second->number)) {
                plan.cellButtons[st.number] = it->second->number;
                plan.fieldOf[st.number] = it->second->number;
            }
    std::map<QString, std::vector<const rt::ControlState *>> kids;   // parent id ("" = window) -> children
    for (const auto &st : all) {
        const rt::ControlState *parent = parentOf(st);
        const bool menu = isMenuType(st.decl.type) || st.decl.type == Ctl::Toolbar
            || (parent && (parent->decl.type == Ctl::Toolbar || isMenuType(parent->decl.type)));
        plan.roles[st.number] = menu ? Role::Menu : Role::Field;
        if (!menu)
            kids[parent ? key(parent->decl.id) : QString()].push_back(&st);
    }
    for (const auto &[button, editor] : plan.cellButtons)
        plan.roles[button] = Role::FieldButton;
    // a group that holds nothing but a key hint and its button gives them to the button row
    for (const auto &st : all) {
        if (st.decl.type != Ctl::Group && st.decl.type != Ctl::Panel)
            continue;
        const auto &mine = kids[key(st.decl.id)];
        const bool onlyButtons = !mine.empty() && std::all_of(mine.begin(), mine.end(), [](auto *c) {
            return c->decl.type == Ctl::Button || c->decl.type == Ctl::String;
        });
        const bool anyButton = std::any_of(mine.begin(), mine.end(), [](auto *c) { return c->decl.type == Ctl::Button; });
        if (!onlyButtons || !anyButton || !st.rect.isNull())
            continue;
        plan.roles[st.number] = Role::Dissolved;
        for (auto *c : mine)
            if (c->decl.type == Ctl::Button) {
                plan.dissolvedIn[c->number] = st.number;
                plan.roles[c->number] = Role::Command;
            }
    }
    for (auto &[parent, list] : kids) {
        for (size_t i = 0; i < list.size(); ++i) {
            const rt::ControlState &st = *list[i];
            if (!st.rect.isNull())
                continue;
            const rt::ControlState *next = i + 1 < list.size() ? list[i + 1] : nullptr;
            const rt::ControlState *prev = i > 0 ? list[i - 1] : nullptr;
            // Enter and Space reach a button through its list, not as the button's own key
            const QString said = st.decl.text.trimmed();
            const bool throughList = said.compare(QLatin1String("Enter"), Qt::CaseInsensitive) == 0
                || said.compare(QLatin1String("Spacja"), Qt::CaseInsensitive) == 0;
            if (st.decl.type == Ctl::String && next && next->decl.type == Ctl::Button && (next->decl.key || throughList)
                && LayoutEngine::isKeyHint(st.decl.text)) {
                plan.roles[st.number] = Role::KeyHint;
                plan.hints[next->number] = st.decl.text.trimmed();
                plan.hintControls[next->number] = st.number;
                continue;
            }
            if (plan.cellEditors.count(st.number))
                continue;
            // a control the declaration puts beside another stands at its right
            if (!st.decl.belongsTo.isEmpty() && st.decl.type != Ctl::Button) {
                auto it = byId.find(key(st.decl.belongsTo));
                if (it != byId.end()) {
                    plan.roles[st.number] = Role::FieldButton;
                    plan.fieldOf[st.number] = it->second->number;
                }
                continue;
            }
            if (st.decl.type != Ctl::Button || plan.dissolvedIn.count(st.number))
                continue;
            const QString text = st.decl.text.trimmed();
            const bool small = text.isEmpty() || text == QLatin1String("...") || text == QStringLiteral("…");
            if (!st.decl.belongsTo.isEmpty()) {
                auto it = byId.find(key(st.decl.belongsTo));
                if (it != byId.end()) {
                    plan.roles[st.number] = Role::FieldButton;
                    plan.fieldOf[st.number] = it->second->number;
                    continue;
                }
            }
            // the button right after a field, without a caption of its own, is the field's
            if (small && prev && (isField(prev->decl.type) || plan.roles[prev->number] == Role::FieldButton)) {
                const int owner = plan.roles[prev->number] == Role::FieldButton ? plan.fieldOf[prev->number] : prev->number;
                plan.roles[st.number] = Role::FieldButton;
                plan.fieldOf[st.number] = owner;
                continue;
            }
            plan.roles[st.number] = Role::Command;
        }
    }
    // the header bars a window's top row stands on: the pictures it begins with
    if (auto it = kids.find(QString()); it != kids.end()) {
        const auto &top = it->second;
        auto bar = [](const rt::ControlState *c) {
            return c->decl.type == Ctl::Image && c->rect.isNull() && shapeOf(*c) == PictureShape::Band;
        };
        size_t n = 0;
        while (n < top.size() && bar(top[n]))
            ++n;
        if (n < top.size() && top[n]->rect.isNull())
            for (size_t i = 0; i < n; ++i)
                plan.roles[top[i]->number] = Role::Band;
    }
    // the default button: the one bound to Enter, else the form's save button
    for (int pass = 0; pass < 2 && !plan.defaultButton; ++pass)
        for (const auto &st : all) {
            if (st.decl.type != Ctl::Button || plan.roles[st.number] != Role::Command)
                continue;
            const bool match = pass == 0 ? st.decl.key == rt::Key::Enter
                                         : (st.decl.key == rt::Key::F10 || sameId(st.decl.id, QStringLiteral("?OK")));
            if (match) {
                plan.defaultButton = st.number;
                break;
            }
        }
    plan.hasDefault = plan.defaultButton != 0;
    return plan;
}

LayoutEngine::LayoutEngine(WindowView &view, const std::vector<rt::ControlState> &all, const LayoutPlan &plan)
    : m_view(view), m_all(all), m_plan(plan)
{
    // one look at the declaration: who is where, and who holds whom
    for (const auto &st : m_all)
        if (!st.decl.id.isEmpty())
            m_byId.emplace(key(st.decl.id), &st);
    for (const auto &st : m_all) {
        if (m_plan.roles.at(st.number) == Role::Menu)
            continue;
        const QString parent = m_byId.count(key(st.decl.parent)) ? key(st.decl.parent) : QString();
        m_children[parent].push_back(&st);
    }
    for (const auto &[field, owner] : m_plan.fieldOf)
        m_companions[owner].push_back(field);
}

const rt::ControlState *LayoutEngine::find(const QString &id) const
{
    auto it = m_byId.find(key(id));
    return it == m_byId.end() ? nullptr : it->second;
}

std::vector<const rt::ControlState *> LayoutEngine::childrenOf(const QString &parentId) const
{
    auto it = m_children.find(key(parentId));
    return it == m_children.end() ? std::vector<const rt::ControlState *>() : it->second;
}

bool LayoutEngine::stretches(const rt::ControlState &st) const
{
    switch (st.decl.type) {
    case Ctl::List: case Ctl::Text: case Ctl::Rtf: case Ctl::Sheet:
        return true;
    case Ctl::Group: case Ctl::Option: case Ctl::Tab: case Ctl::Panel:
        for (auto *c : childrenOf(st.decl.id))
            if (stretches(*c))
                return true;
        return false;
    default:
        return false;
    }
}

int LayoutEngine::promptWidth()
{
    // one column of prompts for the whole window, so that fields line up across groups
    if (m_promptWidth < 0) {
        const QFontMetrics fm(m_view.font());
        m_promptWidth = 0;
        for (const auto &st : m_all)
            if (st.decl.type == Ctl::Prompt && st.rect.isNull())
                m_promptWidth = std::max(m_promptWidth, fm.horizontalAdvance(mnemonicFree(st.decl.text)) + 6);
        m_promptWidth = std::min(m_promptWidth, 260);
    }
    return m_promptWidth;
}

rt::Anchor LayoutEngine::anchorOf(const rt::ControlState &st) const
{
    if (st.decl.anchor != rt::Anchor::Inferred)
        return st.decl.anchor;
    const rt::ControlState *group = st.decl.parent.isEmpty() ? nullptr : find(st.decl.parent);
    return group && (group->decl.type == Ctl::Group || group->decl.type == Ctl::Panel) ? group->decl.anchor : rt::Anchor::Inferred;
}

bool LayoutEngine::followsRightEdge(const rt::ControlState &st, const QRect &r, int width) const
{
    switch (anchorOf(st)) {
    case rt::Anchor::Left:
    case rt::Anchor::Kept:
        return false;
    case rt::Anchor::Inferred:
        break;
    }
    return r.left() >= width / 2;
}

void LayoutEngine::fillButtonRow(QHBoxLayout *row, const std::vector<LayoutEngine::ButtonCell> &cells)
{
    int left = 0;
    while (left < row->count() && !row->itemAt(left)->spacerItem())
        ++left;
    for (const ButtonCell &c : cells) {
        if (c.left)
            row->insertWidget(left++, c.widget, 0, Qt::AlignBottom);
        else
            row->addWidget(c.widget, 0, Qt::AlignBottom);
    }
}

std::vector<QWidget *> LayoutEngine::inRowOrder(const std::vector<LayoutEngine::ButtonCell> &cells)
{
    // Tab walks a button row as it reads: its left end, then its right end
    std::vector<QWidget *> order;
    for (bool left : {true, false})
        for (const ButtonCell &c : cells)
            if (c.left == left)
                order.push_back(c.button);
    return order;
}

void LayoutEngine::layOutStrip(QWidget *group, const rt::ControlState &st)
{
    auto *h = new QHBoxLayout(group);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    QLabel *prompt = nullptr;
    for (const rt::ControlState *c : childrenOf(st.decl.id)) {
        const Role role = m_plan.roles.at(c->number);
        if (role == Role::Menu)
            continue;
        QWidget *w = m_view.widgetFor(*c, role == Role::Command ? Role::Field : role, group);
        if (!w)
            continue;
        focusChain(w);
        // a drop list is as wide as its longest choice: the strip gives it no more room
        if (auto *combo = qobject_cast<QComboBox *>(w))
            combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        w->setSizePolicy(QSizePolicy::Fixed, w->sizePolicy().verticalPolicy());
        h->addWidget(w, 0, Qt::AlignVCenter);
        if (c->decl.type == Ctl::Prompt) {
            prompt = qobject_cast<QLabel *>(w);
        } else if (prompt) {
            prompt->setBuddy(w);
            prompt = nullptr;
        }
    }
    group->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LayoutEngine::focusChain(QWidget *w)
{
    if (w)
        m_tabOrder.push_back(w);
}

QWidget *LayoutEngine::withHint(QWidget *button, int number, QWidget *parent)
{
    auto it = m_plan.hintControls.find(number);
    if (!button || it == m_plan.hintControls.end())
        return button;
    const rt::ControlState *hint = nullptr;
    for (const auto &st : m_all)
        if (st.number == it->second)
            hint = &st;
    QWidget *label = hint ? m_view.widgetFor(*hint, Role::KeyHint, parent) : nullptr;
    if (!label)
        return button;
    // the key stands over its button's left edge, where a user's eye looks for it
    auto *cell = new QWidget(parent);
    auto *v = new QVBoxLayout(cell);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(1);
    label->setParent(cell);
    button->setParent(cell);
    v->addWidget(label, 0, Qt::AlignLeft | Qt::AlignBottom);
    v->addWidget(button);
    return cell;
}

std::vector<int> LayoutEngine::descendants(const QString &id) const
{
    std::vector<int> out;
    for (auto *c : childrenOf(id)) {
        out.push_back(c->number);
        const auto more = descendants(c->decl.id);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

void LayoutEngine::layOutPage(QWidget *page, const QString &tabId)
{
    layOutContainer(page, tabId, nullptr);
    // a page filled late joins the focus chain behind its sheet, not behind
    // the window's buttons where new widgets would otherwise land
    QWidget *last = nullptr;
    for (QWidget *p = page->parentWidget(); p && !last; p = p->parentWidget())
        if (auto *sheet = qobject_cast<QTabWidget *>(p))
            last = sheet;
    for (QWidget *w : m_tabOrder) {
        if (w->focusPolicy() == Qt::NoFocus)
            continue;
        if (last)
            QWidget::setTabOrder(last, w);
        last = w;
    }
}

void LayoutEngine::layOut(QWidget *client, QHBoxLayout *buttons)
{
    layOutContainer(client, QString(), buttons);
    if (buttons)
        fillButtonRow(buttons, m_commandCells);
    // Tab walks the rows as they are laid out, then the window's buttons
    std::vector<QWidget *> order = m_tabOrder;
    const std::vector<QWidget *> buttonOrder = inRowOrder(m_commandCells);
    order.insert(order.end(), buttonOrder.begin(), buttonOrder.end());
    QWidget *last = nullptr;
    for (QWidget *w : order) {
        if (w->focusPolicy() == Qt::NoFocus)
            continue;
        if (last)
            QWidget::setTabOrder(last, w);
        last = w;
    }
}

QWidget *LayoutEngine::fieldRow(const rt::ControlState &field, QWidget *parent, std::vector<const rt::ControlState *> extra)
{
    QWidget *w = m_view.widgetFor(field, Role::Field, parent);
    focusChain(w);
    std::vector<const rt::ControlState *> buttons;
    if (auto it = m_companions.find(field.number); it != m_companions.end())
        for (const auto &st : m_all)
            if (std::find(it->second.begin(), it->second.end(), st.number) != it->second.end())
                buttons.push_back(&st);
    if (buttons.empty() && extra.empty())
        return w;
    auto *row = new QWidget(parent);
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(4);
    const bool check = field.decl.type == Ctl::Check || field.decl.type == Ctl::String || w->maximumWidth() < QWIDGETSIZE_MAX;
    h->addWidget(w, check ? 0 : 1);
    for (auto *e : extra) {
        QWidget *ew = m_view.widgetFor(*e, Role::Field, row);
        focusChain(ew);
        h->addWidget(ew);
        // a check box without a caption is named by the text beside it
        if (check && field.decl.text.isEmpty() && e->decl.type == Ctl::String)
            w->setAccessibleName(mnemonicFree(e->decl.text));
    }
    for (auto *b : buttons) {
        QWidget *bw = m_view.widgetFor(*b, Role::FieldButton, row);
        focusChain(bw);
        h->addWidget(bw);
    }
    if (check)
        h->addStretch(1);
    return row;
}

void LayoutEngine::fillChildren(const rt::ControlState &st)
{
    QWidget *w = m_view.widgetOf(st.number);
    if (st.decl.type == Ctl::Sheet) {
        auto *tabs = static_cast<QTabWidget *>(w);
        bool captions = false;
        for (auto *c : childrenOf(st.decl.id))
            captions = captions || (c->decl.type == Ctl::Tab && !c->text.trimmed().isEmpty());
        // Tab reaches the tab header where it stands: before the page's fields
        if (captions)
            focusChain(tabs);
        for (auto *c : childrenOf(st.decl.id)) {
            if (c->decl.type != Ctl::Tab)
                continue;
            QWidget *page = m_view.widgetFor(*c, Role::Field, tabs);
            // only the page in front is filled now; the others when they first come forward
            const bool front = tabs->count() == 0;
            if (front)
                layOutContainer(page, c->decl.id, nullptr);
            else
                m_view.deferPage(page, c->number, descendants(c->decl.id));
            tabs->addTab(page, c->text);
        }
        QObject::connect(tabs, &QTabWidget::currentChanged, &m_view, [v = &m_view, tabs](int index) {
            v->buildPage(tabs->widget(index));
        });
        // a wizard's sheet turns its pages itself: no tab header to click
        tabs->tabBar()->setVisible(captions);
        if (!captions)
            tabs->setDocumentMode(true);
        return;
    }
    layOutContainer(w, st.decl.id, nullptr);
}

bool LayoutEngine::placeExplicitly(QWidget *canvas, const QString &parentId, const std::vector<const rt::ControlState *> &placed)
{
    // positions are relative to the container; a tab's to its sheet, below the tab header
    QPoint origin;
    if (const rt::ControlState *owner = parentId.isEmpty() ? nullptr : find(parentId)) {
        const rt::ControlState *box = owner;
        if (owner->decl.type == Ctl::Tab && !owner->decl.parent.isEmpty())
            if (auto *sheet = find(owner->decl.parent))
                box = sheet;
        origin = box->rect.topLeft();
        if (box != owner) {
            QTabBar probe;
            probe.addTab(QStringLiteral("X"));
            origin.ry() += m_view.toUnits(QSize(0, probe.sizeHint().height())).height();
        }
    }
    // a banner across the top that is hidden before the window shows leaves no empty band
    for (const auto *st : placed)
        if (st->decl.type == Ctl::Image && st->hidden && st->rect.y() - origin.y() <= 0 && st->rect.height() > 0) {
            bool alone = true;
            for (const auto *o : placed)
                if (o != st && o->rect.y() < st->rect.bottom())
                    alone = false;
            if (alone)
                origin.ry() += st->rect.height();
        }
    std::vector<std::pair<QWidget *, QRect>> out;
    for (const auto *st : placed) {
        QWidget *w = m_view.widgetFor(*st, m_plan.roles.at(st->number) == Role::Command ? Role::Field : m_plan.roles.at(st->number), canvas);
        if (isContainer(st->decl.type))
            fillChildren(*st);
        focusChain(w);
        QRect r = m_view.toPixels(st->rect.translated(-origin));
        if (r.width() <= 0)
            r.setWidth(w->sizeHint().width());
        if (r.height() <= 0)
            r.setHeight(w->sizeHint().height());
        r.moveTopLeft(QPoint(std::max(0, r.x()), std::max(0, r.y())));
        out.emplace_back(w, r);
    }
    splitPlaced(canvas, placed, out);
    // a caption longer than its place takes the free room to its right, never a neighbour's
    for (auto &[w, r] : out) {
        const int want = w->sizeHint().width();
        if (want <= r.width() || (!qobject_cast<QLabel *>(w) && !w->inherits("QAbstractButton")))
            continue;
        int limit = INT_MAX;
        for (auto &[o, q] : out)
            if (o != w && q.x() >= r.right() && q.top() < r.bottom() && q.bottom() > r.top())
                limit = std::min(limit, q.x() - r.x() - 2);
        r.setWidth(std::max(r.width(), std::min(want, limit)));
    }
    // a header's bar without a width of its own runs to the right edge of what stands beside it
    std::set<QWidget *> bands, unbounded;
    for (const auto *st : placed)
        if (st->decl.type == Ctl::Image && shapeOf(*st) == PictureShape::Band)
            if (QWidget *w = m_view.widgetOf(st->number)) {
                bands.insert(w);
                if (st->rect.width() <= 0)
                    unbounded.insert(w);
            }
    int right = 0;
    for (auto &[w, r] : out)
        if (!bands.count(w))
            right = std::max(right, r.right());
    for (auto &[w, r] : out)
        if (unbounded.count(w))
            r.setRight(std::max(r.right(), right));
    QRect bounds;
    for (auto &[w, r] : out) {
        w->setGeometry(r);
        bounds |= r;
    }
    for (QWidget *b : bands)
        b->lower();
    const QSize base(bounds.right() + 4, bounds.bottom() + 4);
    canvas->setMinimumSize(base);
    std::set<QWidget *> growing;
    for (const auto *st : placed)
        if (stretches(*st))
            if (QWidget *w = m_view.widgetOf(st->number))
                growing.insert(w);
    for (auto &[w, r] : out)
        if (qobject_cast<QSplitter *>(w))
            growing.insert(w);
    // only what still stands on the canvas itself (a splitter took its sides' lists)
    for (auto it = growing.begin(); it != growing.end();)
        it = std::any_of(out.begin(), out.end(), [w = *it](const auto &p) { return p.first == w; }) ? std::next(it) : growing.erase(it);
    // a description box gives way in height to the lists above it, and widens with them
    auto text = [](QWidget *w) { return w->inherits("QTextEdit") || w->inherits("QPlainTextEdit"); };
    std::set<QWidget *> widening;
    if (!std::all_of(growing.begin(), growing.end(), text))
        for (auto it = growing.begin(); it != growing.end();) {
            if (text(*it))
                widening.insert(*it);
            it = text(*it) ? growing.erase(it) : std::next(it);
        }
    std::set<QWidget *> atRight;
    for (const auto *st : placed)
        for (auto &[w, r] : out)
            if (w == m_view.widgetOf(st->number) && followsRightEdge(*st, r, base.width()))
                atRight.insert(w);
    // a canvas without lists still keeps what stands at its top right there
    auto *room = new SpareRoom(canvas, out, growing, base, bands, widening, atRight);
    if (growing.empty() && !room->movesAny())
        delete room;
    return !growing.empty();
}

void LayoutEngine::layOutContainer(QWidget *container, const QString &parentId, QHBoxLayout *windowButtons)
{
    std::vector<const rt::ControlState *> placed, flowing;
    for (auto *st : childrenOf(parentId))
        if (!m_plan.cellEditors.count(st->number) && !m_plan.cellButtons.count(st->number))
            (st->rect.isNull() ? flowing : placed).push_back(st);
    if (placed.empty() && flowing.empty())
        return;

    // a tall picture alone at the top left is a side panel: the rest stands beside it,
    // not under an empty band of its height
    if (placed.size() == 1 && !flowing.empty()) {
        const rt::ControlState *pic = placed.front();
        if (pic->decl.type == Ctl::Image && pic->rect.topLeft() == QPoint(0, 0) && pic->rect.height() > pic->rect.width()) {
            auto *row = new QHBoxLayout(container);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(0);
            QWidget *image = m_view.widgetFor(*pic, m_plan.roles.at(pic->number), container);
            image->setFixedWidth(m_view.toPixels(QRect(0, 0, pic->rect.width(), 1)).width());
            image->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
            row->addWidget(image);
            auto *body = new QWidget(container);
            row->addWidget(body, 1);
            container = body;
            placed.clear();
        }
    }

    auto *grid = new QGridLayout(container);
    const bool top = parentId.isEmpty();
    // a group without a frame of its own only gathers: its rows line up with its parent's
    const rt::ControlState *owner = top ? nullptr : find(parentId);
    const bool plain = owner && owner->decl.text.isEmpty()
        && (owner->decl.type == Ctl::Group || owner->decl.type == Ctl::Option);
    if (plain)
        grid->setContentsMargins(0, 0, 0, 0);
    else if (!top || !windowButtons)
        grid->setContentsMargins(6, 6, 6, 6);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(0, promptWidth());
    int row = 0;
    bool stretched = false;
    if (!placed.empty()) {
        auto *canvas = new QWidget(container);
        grid->addWidget(canvas, row, 0, 1, 3);
        if (placeExplicitly(canvas, parentId, placed)) {
            grid->setRowStretch(row, 1);
            stretched = true;
        }
        ++row;
    }
    const bool prompts = std::any_of(flowing.begin(), flowing.end(), [](auto *c) { return c->decl.type == Ctl::Prompt; });
    QWidget *prompt = nullptr;
    QLabel *lastText = nullptr;
    std::vector<ButtonCell> localCells;   // the same under their hints
    auto flushPrompt = [&] {
        if (prompt)
            grid->addWidget(prompt, row++, 0, 1, 2);
        prompt = nullptr;
    };
    auto place = [&](QWidget *w, const rt::ControlState &st, bool wide) {
        if (prompt) {
            grid->addWidget(prompt, row, 0, Qt::AlignVCenter);
            if (auto *label = qobject_cast<QLabel *>(prompt)) {
                QWidget *field = m_view.widgetOf(st.number);
                label->setBuddy(field);
                // its prompt names it, not the tip it was named by meanwhile
                if (field && field->accessibleName() == field->toolTip())
                    field->setAccessibleName(QString());
            }
            grid->addWidget(w, row, 1, w->maximumWidth() < QWIDGETSIZE_MAX ? Qt::AlignLeft : Qt::Alignment());
            prompt = nullptr;
        } else if (prompts && !wide) {
            grid->addWidget(w, row, 1, w->maximumWidth() < QWIDGETSIZE_MAX ? Qt::AlignLeft : Qt::Alignment());
        } else {
            // what keeps its size stays at the left, where a wider cell would centre it
            grid->addWidget(w, row, 0, 1, 2, anchorOf(st) == rt::Anchor::Kept ? Qt::AlignLeft : Qt::Alignment());
        }
        if (stretches(st)) {
            grid->setRowStretch(row, 1);
            stretched = true;
        }
        ++row;
    };
    // the header bars of the top row: drawn behind it, across the whole row
    QWidget *band = nullptr;
    int bandRow = -1;
    auto placeBand = [&] {
        if (!band || row <= bandRow)
            return;
        // room under the row for the bar's lower edge
        grid->addItem(new QSpacerItem(0, kBarBelow, QSizePolicy::Fixed, QSizePolicy::Fixed), row++, 0);
        new BarUnderRow(band, grid, bandRow);
        band = nullptr;
    };
    std::set<int> splitters;   // placed already
    for (size_t i = 0; i < flowing.size(); ++i) {
        placeBand();
        const rt::ControlState &st = *flowing[i];
        const Role role = m_plan.roles.at(st.number);
        if (role == Role::Band) {
            if (!band) {
                band = new BarPieces(container, m_view.toPixels(QRect(0, 0, kBarEndWidth, 1)).width());
                bandRow = row;
            }
            static_cast<BarPieces *>(band)->add(m_view.widgetFor(st, role, band));
            continue;
        }
        // the controls of a splitter stand on its two sides, where the first of them comes
        if (const rt::ControlState *split = splitterOf(flowing, st)) {
            if (splitters.insert(split->number).second) {
                place(splitter(*split, container), *split, true);
                // the lists on its sides take most of the free height
                grid->setRowStretch(row - 1, 3);
                stretched = true;
            }
            continue;
        }
        if (m_plan.cellEditors.count(st.number))
            continue;   // the view lays it over its list's cell
        switch (role) {
        case Role::KeyHint:
            m_view.widgetFor(st, role, container);
            continue;
        case Role::FieldButton:
            continue;   // placed with its field
        case Role::Command: {
            QWidget *b = m_view.widgetFor(st, role, container);
            const bool row = top && windowButtons;
            (row ? m_commandCells : localCells).push_back({withHint(b, st.number, container), b, anchorOf(st) == rt::Anchor::Left});
            continue;
        }
        case Role::Dissolved: {
            m_view.widgetFor(st, role, container);
            for (auto *c : childrenOf(st.decl.id)) {
                const Role r = m_plan.roles.at(c->number);
                QWidget *w = m_view.widgetFor(*c, r, container);
                if (r == Role::Command) {
                    (windowButtons ? m_commandCells : localCells).push_back({withHint(w, c->number, container), w, anchorOf(*c) == rt::Anchor::Left});
                }
            }
            continue;
        }
        case Role::Menu:
            continue;
        case Role::Field:
            break;
        }
        const Ctl t = st.decl.type;
        if (t == Ctl::Prompt) {
            flushPrompt();
            prompt = m_view.widgetFor(st, role, container);
            continue;
        }
        if (isField(t) || t == Ctl::List || t == Ctl::Rtf || t == Ctl::Progress) {
            std::vector<const rt::ControlState *> extra;
            if (t == Ctl::Check) {
                // the checks after a prompt share its row; a check without a caption takes the text after it
                while (prompt && i + 1 < flowing.size() && flowing[i + 1]->decl.type == Ctl::Check
                       && flowing[i + 1]->rect.isNull() && m_plan.roles.at(flowing[i + 1]->number) == Role::Field)
                    extra.push_back(flowing[++i]);
                if (st.decl.text.isEmpty() && i + 1 < flowing.size() && flowing[i + 1]->decl.type == Ctl::String)
                    extra.push_back(flowing[++i]);
            }
            QWidget *row = fieldRow(st, container, extra);
            if (lastText && !prompt)
                lastText->setBuddy(m_view.widgetOf(st.number));
            lastText = nullptr;
            place(row, st, t == Ctl::List || t == Ctl::Text || t == Ctl::Rtf);
            continue;
        }
        if (t == Ctl::Image) {
            // a picture and the texts after it make one header row; a banner stands alone across the top
            std::vector<const rt::ControlState *> texts;
            const bool banner = shapeOf(st) == PictureShape::Banner;
            while (!banner && i + 1 < flowing.size() && flowing[i + 1]->decl.type == Ctl::String && flowing[i + 1]->rect.isNull()
                   && m_plan.roles.at(flowing[i + 1]->number) == Role::Field)
                texts.push_back(flowing[++i]);
            QWidget *image = m_view.widgetFor(st, role, container);
            if (texts.empty()) {
                place(image, st, true);
                continue;
            }
            auto *band = new QWidget(container);
            auto *h = new QHBoxLayout(band);
            h->setContentsMargins(0, 0, 0, 0);
            h->addWidget(image, 0, Qt::AlignTop);
            auto *v = new QVBoxLayout;
            for (auto *s : texts)
                v->addWidget(fieldRow(*s, band));
            h->addLayout(v, 1);
            place(band, st, true);
            continue;
        }
        if (t == Ctl::String) {
            // a text right above an entry names it
            place(fieldRow(st, container), st, true);
            if (i + 1 < flowing.size() && isField(flowing[i + 1]->decl.type) && flowing[i + 1]->decl.type != Ctl::Check
                && flowing[i + 1]->rect.isNull())
                lastText = qobject_cast<QLabel *>(m_view.widgetOf(st.number));
            continue;
        }
        QWidget *w = m_view.widgetFor(st, role, container);
        if (isContainer(t) && anchorOf(st) == rt::Anchor::Kept)
            layOutStrip(w, st);
        else if (isContainer(t) || t == Ctl::Custom || t == Ctl::Ole || t == Ctl::Region)
            fillChildren(st);
        else
            focusChain(w);
        const bool wide = t != Ctl::Option || !prompt;
        place(w, st, wide);
    }
    flushPrompt();
    placeBand();
    if (!localCells.empty()) {
        auto *h = new QHBoxLayout;
        h->addStretch(1);
        fillButtonRow(h, localCells);
        for (QWidget *b : inRowOrder(localCells))
            focusChain(b);
        grid->addLayout(h, row++, 0, 1, 2);
    }
    if (!stretched)
        grid->setRowStretch(row, 1);
}

} // namespace ui
