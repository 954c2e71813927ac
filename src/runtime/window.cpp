#include "window.h"

#include "firstfield.h"
#include "threads.h"

#include <algorithm>
#include <utility>

namespace rt {
namespace {
std::atomic<quint64> g_serial{0};
std::atomic<WindowObserver *> g_observer{nullptr};

// Menu items and toolbar buttons have negative numbers; everything else counts
// up from 1 in declaration order.
bool isNegative(const WindowDecl &decl, const ControlDecl &c)
{
    if (c.type == Ctl::Menu || c.type == Ctl::Item || c.type == Ctl::Separator || c.type == Ctl::MenuBar)
        return true;
    QString parent = c.parent;
    for (int guard = 0; !parent.isEmpty() && guard < 32; ++guard) {
        auto it = std::find_if(decl.controls.begin(), decl.controls.end(),
                               [&](const ControlDecl &d) { return d.id == parent; });
        if (it == decl.controls.end())
            break;
        if (it->type == Ctl::Toolbar)
            return true;
        parent = it->parent;
    }
    return false;
}

// The letters a to z of an id in capitals, from `from` on.
QString capitalsFrom(QString id, qsizetype from)
{
    QChar *out = id.data();
    for (qsizetype i = from; i < id.size(); ++i) {
        const char16_t u = out[i].unicode();
        if (u >= u'a' && u <= u'z')
            out[i] = QChar(char16_t(u - (u'a' - u'A')));
    }
    return id;
}

// The key of an id whatever its case. Control ids are ASCII nearly always
// and mostly declared in capitals: they fold to capitals by hand, and one
// with nothing to fold is its own key, shared. Any other id takes its case
// folding first; its letters a to z then go to capitals as well, so that
// ids alike in their folding share a key.
QString foldedId(const QString &id)
{
    qsizetype firstSmall = -1;
    for (qsizetype i = 0; i < id.size(); ++i) {
        const char16_t u = id.at(i).unicode();
        if (u >= 0x80)
            return capitalsFrom(id.toCaseFolded(), 0);
        if (firstSmall < 0 && u >= u'a' && u <= u'z')
            firstSmall = i;
    }
    return firstSmall < 0 ? id : capitalsFrom(id, firstSmall);
}

bool focusable(Ctl t)
{
    switch (t) {
    case Ctl::Entry: case Ctl::Text: case Ctl::Rtf: case Ctl::Spin: case Ctl::Combo: case Ctl::DropCombo:
    case Ctl::List: case Ctl::DropList: case Ctl::Button: case Ctl::Radio: case Ctl::Check:
        return true;
    default:
        return false;
    }
}
} // namespace

const ControlDecl &noControlDecl()
{
    static const ControlDecl none;
    return none;
}

ControlState::ControlState(std::shared_ptr<const ControlDecl> shared) : declared(std::move(shared)), decl(*declared) {}

ControlState::ControlState(ControlDecl own) : ControlState(std::make_shared<const ControlDecl>(std::move(own))) {}

WindowPtr Window::create(WindowDecl decl, const QString &procedure)
{
    return WindowPtr(new Window(std::move(decl), procedure));
}

// A frame declares some hundreds of controls: the window takes the
// declaration over instead of copying it once more.
Window::Window(WindowDecl declared, const QString &procedure)
    : m_serial(++g_serial), m_thread(rt::thread()), m_procedure(procedure),
      m_decl(std::make_shared<const WindowDecl>(std::move(declared))), m_title(m_decl->title)
{
    const WindowDecl &decl = *m_decl;
    int positive = 0, negative = 0;
    m_controls.reserve(decl.controls.size());
    m_byId.reserve(qsizetype(decl.controls.size()) * 2);
    for (const auto &c : decl.controls) {
        // each control's state is made in its place, never moved
        ControlState &s = m_controls.emplace_back(std::shared_ptr<const ControlDecl>(m_decl, &c));
        s.number = isNegative(decl, c) ? -(++negative) : ++positive;
        s.text = c.text;
        s.value = c.initial;
        s.hidden = c.hidden;
        s.disabled = c.disabled;
        s.readOnly = c.readOnly;
        s.required = c.required;
        s.from = c.from;
        s.rect = c.rect;
        s.look = c.look;
        s.tip = c.tip;
        if (c.type == Ctl::Check && !s.value.isValid())
            s.value = 0;
        // the first control of an id answers for it, as the declaration reads
        // (no control is numbered 0: a 0 is a key just made)
        const QString key = foldedId(c.id);
        int &first = m_byId[key];
        if (first == 0)
            first = s.number;
        const int answering = first;
        // the id as declared, as the procedures mostly spell it, finds the
        // same control without folding the text asked for
        if (key != c.id) {
            int &asDeclared = m_byId[c.id];
            if (asDeclared == 0)
                asDeclared = answering;
        }
        (s.number > 0 ? m_positiveAt : m_negativeAt).push_back(int(m_controls.size()) - 1);
    }
    m_first = positive ? 1 : 0;
    m_last = positive;
    m_geometry = QRect(0, 0, decl.width, decl.height);
    m_hidden = decl.hidden;
}

void Window::setObserver(WindowObserver *o) { g_observer.store(o); }
WindowObserver *Window::observer() { return g_observer.load(); }

ControlState *Window::find(int control)
{
    return const_cast<ControlState *>(std::as_const(*this).find(control));
}

const ControlState *Window::find(int control) const
{
    // a frame's rights set hundreds of its controls one after another
    if (control > 0 && control <= int(m_positiveAt.size()))
        return &m_controls[std::size_t(m_positiveAt[std::size_t(control - 1)])];
    if (control < 0 && -control <= int(m_negativeAt.size()))
        return &m_controls[std::size_t(m_negativeAt[std::size_t(-control - 1)])];
    return nullptr;
}

int Window::ctl(const QString &id) const
{
    // a frame's rights and menus ask for hundreds of its controls by id;
    // every key answers for the folded id, so the id as asked is tried first
    auto it = m_byId.constFind(id);
    if (it == m_byId.constEnd())
        it = m_byId.constFind(foldedId(id));
    return it == m_byId.constEnd() ? 0 : it.value();
}

QString Window::idOf(int control) const
{
    auto *c = find(control);
    return c ? c->decl.id : QString();
}

Ctl Window::typeOf(int control) const
{
    auto *c = find(control);
    return c ? c->decl.type : Ctl::Custom;
}

bool Window::has(int control) const { return control != 0 && find(control) != nullptr; }

std::vector<int> Window::controls() const
{
    std::vector<int> out;
    for (auto &c : m_controls)
        out.push_back(c.number);
    return out;
}

ControlState Window::state(int control) const
{
    std::lock_guard lock(m_mutex);
    auto *c = find(control);
    return c ? *c : ControlState{};
}

#define RT_GET(expr, fallback)                       \
    std::lock_guard lock(m_mutex);                   \
    auto *c = find(control);                         \
    return c ? (expr) : (fallback)

QString Window::title() const { std::lock_guard lock(m_mutex); return m_title; }
QString Window::text(int control) const { RT_GET(c->text, QString()); }
QVariant Window::value(int control) const { RT_GET(c->value, QVariant()); }
bool Window::hidden(int control) const { RT_GET(c->hidden, true); }
bool Window::disabled(int control) const { RT_GET(c->disabled, true); }
std::vector<Row> Window::rows(int control) const { RT_GET(c->rows, std::vector<Row>{}); }
int Window::selected(int control) const { RT_GET(c->selected, 0); }
int Window::pressedColumn(int control) const { RT_GET(c->pressedColumn, 0); }
ControlLook Window::look(int control) const { RT_GET(c->look, ControlLook{}); }
int Window::alertSlot(int control, int slot) const
{
    std::lock_guard lock(m_mutex);
    const auto *c = find(control);
    if (!c)
        return 0;
    for (const auto &[at, key] : c->alerts)
        if (at == slot)
            return key;
    return 0;
}
bool Window::alerts(int control, int key) const
{
    std::lock_guard lock(m_mutex);
    auto *c = find(control);
    return c && key != 0
        && std::any_of(c->alerts.begin(), c->alerts.end(), [key](const std::pair<int, int> &a) { return a.second == key; });
}
#undef RT_GET

int Window::focus() const { std::lock_guard lock(m_mutex); return m_focus; }
QRect Window::geometry() const { std::lock_guard lock(m_mutex); return m_geometry; }
bool Window::isHidden() const { std::lock_guard lock(m_mutex); return m_hidden; }
bool Window::isIconized() const { std::lock_guard lock(m_mutex); return m_iconized; }
bool Window::isMaximized() const { std::lock_guard lock(m_mutex); return m_maximized; }
QRect Window::normalGeometry() const
{
    std::lock_guard lock(m_mutex);
    return m_maximized && m_normal.isValid() ? m_normal : m_geometry;
}
bool Window::isActive() const { std::lock_guard lock(m_mutex); return m_active; }
std::vector<Drawing> Window::drawings() const { std::lock_guard lock(m_mutex); return m_drawings; }
QSize Window::minimumSize() const { std::lock_guard lock(m_mutex); return m_minimum; }
int Window::windowAlert(int key) const
{
    std::lock_guard lock(m_mutex);
    return std::find(m_windowAlerts.begin(), m_windowAlerts.end(), key) != m_windowAlerts.end() ? 1 : 0;
}

QString Window::statusText(int zone) const
{
    std::lock_guard lock(m_mutex);
    return zone >= 0 && zone < int(m_status.size()) ? m_status[zone] : QString();
}

void Window::setStatusText(int zone, const QString &text)
{
    if (zone < 0 || zone >= int(m_status.size()))
        return;
    {
        std::lock_guard lock(m_mutex);
        if (m_status[zone] == text)
            return;
        m_status[zone] = text;
    }
    changed(0);
}

void Window::changed(int control)
{
    if (!m_open.load())
        return;
    if (auto *o = observer())
        o->windowChanged(shared_from_this(), control);
}

#define RT_SET(stmt)                                 \
    {                                                \
        std::lock_guard lock(m_mutex);               \
        auto *c = find(control);                     \
        if (!c)                                      \
            return;                                  \
        stmt;                                        \
    }                                                \
    changed(control)

// A state set as it already stands changes nothing on the screen: the views
// hear nothing of it (a frame putting its rights on every menu control at
// each log-in changes only a few).
#define RT_SET_CHANGED(field, to)                    \
    {                                                \
        std::lock_guard lock(m_mutex);               \
        auto *c = find(control);                     \
        if (!c || c->field == (to))                  \
            return;                                  \
        c->field = (to);                             \
    }                                                \
    changed(control)

void Window::setText(int control, const QString &t) { RT_SET_CHANGED(text, t); }
void Window::setValue(int control, const QVariant &v)
{
    { RT_SET(c->value = v); }
    if (typeOf(control) == Ctl::Option)
        focusFollowsChoice(control);
}

std::vector<int> Window::radiosOf(int option) const
{
    std::vector<int> out;
    std::lock_guard lock(m_mutex);
    const auto *o = find(option);
    if (!o)
        return out;
    for (const ControlState &s : m_controls)
        if (s.decl.type == Ctl::Radio && s.decl.parent.compare(o->decl.id, Qt::CaseInsensitive) == 0)
            out.push_back(s.number);
    return out;
}

int Window::chosenRadio(int option) const
{
    const std::vector<int> radios = radiosOf(option);
    QVariant value;
    QStringList from;
    {
        std::lock_guard lock(m_mutex);
        const auto *o = find(option);
        if (!o)
            return 0;
        value = o->value;
        from = o->from;
    }
    const QString text = value.toString().trimmed();
    auto same = [](QString a, QString b) { return a.remove(QLatin1Char('&')).compare(b.remove(QLatin1Char('&')), Qt::CaseInsensitive) == 0; };
    int k = 0;
    for (int i = 0; i < from.size() && !k; ++i)
        if (from[i].trimmed().compare(text, Qt::CaseInsensitive) == 0)
            k = i + 1;
    bool number = false;
    const int n = value.toString().toInt(&number);
    // a number is the radio's own only where no list of values could hold it as a text
    if (!k && number && (from.isEmpty() || value.typeId() != QMetaType::QString))
        k = n;
    for (size_t i = 0; i < radios.size() && !k && !text.isEmpty(); ++i)
        if (same(this->text(radios[i]), value.toString()))
            k = int(i) + 1;
    return k >= 1 && k <= int(radios.size()) ? k : 0;
}

int Window::chosenRadioControl(int option) const
{
    const int k = chosenRadio(option);
    return k ? radiosOf(option)[size_t(k - 1)] : 0;
}

int Window::optionOf(int radio) const
{
    if (typeOf(radio) != Ctl::Radio)
        return 0;
    const int o = ctl(state(radio).decl.parent);
    return o && typeOf(o) == Ctl::Option ? o : 0;
}

void Window::focusFollowsChoice(int option)
{
    const int f = focus();
    if (f != option && optionOf(f) != option)
        return;
    const int chosen = chosenRadioControl(option);
    if (chosen && chosen != f && canFocus(chosen))
        setFocus(chosen);
}
void Window::setHidden(int control, bool on) { RT_SET_CHANGED(hidden, on); }
void Window::setDisabled(int control, bool on) { RT_SET_CHANGED(disabled, on); }

void Window::focusOffDisabled()
{
    int focus = 0, before = 0;
    {
        std::lock_guard lock(m_mutex);
        focus = m_focus;
        before = m_focusBefore;
    }
    if (!focus || !disabled(focus))
        return;
    // a control turned grey under the keyboard hands it back to where the user
    // was before (the tree whose changes a key just applied), never on to the
    // next button as the desktop would
    if (before && before != focus && canFocus(before) && reachable(before))
        setFocus(before);
    else if (const int first = firstField(*this); first && first != focus)
        setFocus(first);
}
void Window::setReadOnly(int control, bool on) { RT_SET_CHANGED(readOnly, on); }
void Window::setRequired(int control, bool on) { RT_SET_CHANGED(required, on); }
void Window::setRange(int control, const QVariant &low, const QVariant &high) { RT_SET(c->low = low; c->high = high); }
void Window::setPressedColumn(int control, int column) { RT_SET(c->pressedColumn = column); }
void Window::setRows(int control, std::vector<Row> rows)
{
    RT_SET(c->rows = std::move(rows); if (c->selected > int(c->rows.size())) c->selected = int(c->rows.size()));
}
void Window::setSelected(int control, int row) { RT_SET(c->selected = row); }
void Window::setFrom(int control, const QStringList &items) { RT_SET(c->from = items); }
void Window::setBackground(int control, long color) { RT_SET_CHANGED(background, color); }
void Window::setFontStyle(int control, int style) { RT_SET_CHANGED(fontStyle, style); }
void Window::setFontColor(int control, long color) { RT_SET_CHANGED(fontColor, color); }
void Window::setProgress(int control, int percent) { RT_SET(c->progress = percent); }
void Window::setTip(int control, const QString &tip) { RT_SET_CHANGED(tip, tip); }
void Window::setRect(int control, const QRect &r) { RT_SET(c->rect = r); }

QRect Window::rect(int control) const
{
    std::lock_guard lock(m_mutex);
    const auto *c = find(control);
    return c ? c->rect : QRect();
}

void Window::setWallpaper(const Wallpaper &w)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_wallpaper == w)
            return;
        m_wallpaper = w;
    }
    changed(0);
}

Wallpaper Window::wallpaper() const
{
    std::lock_guard lock(m_mutex);
    return m_wallpaper;
}
void Window::setLook(int control, const ControlLook &look)
{
    {
        std::lock_guard l(m_mutex);
        auto *c = find(control);
        if (!c || c->look == look)
            return;
        c->look = look;
    }
    changed(control);
}
void Window::setMarked(int control, int row, bool on)
{
    RT_SET(if (row >= 1 && row <= int(c->rows.size())) c->rows[size_t(row - 1)].marked = on);
}
void Window::setSplit(int control, int perMille) { RT_SET(c->split = std::clamp(perMille, 0, 1000)); }
void Window::alert(int control, int slot, int key)
{
    if (slot < 1 || slot > 255)
        return;
    std::lock_guard lock(m_mutex);
    auto *c = find(control);
    if (!c)
        return;
    auto &set = c->alerts;
    const auto at = std::find_if(set.begin(), set.end(), [slot](const std::pair<int, int> &a) { return a.first == slot; });
    if (at != set.end())
        at->second = key;
    else if (key != 0)
        set.emplace_back(slot, key);
}
#undef RT_SET
#undef RT_SET_CHANGED

std::vector<int> Window::marked(int control) const
{
    std::lock_guard lock(m_mutex);
    std::vector<int> out;
    if (const auto *c = find(control))
        for (size_t i = 0; i < c->rows.size(); ++i)
            if (c->rows[i].marked)
                out.push_back(int(i) + 1);
    return out;
}

int Window::split(int control) const
{
    std::lock_guard lock(m_mutex);
    const auto *c = find(control);
    return c ? c->split : 0;
}

void Window::setTitle(const QString &t)
{
    { std::lock_guard lock(m_mutex); m_title = t; }
    changed(0);
}

void Window::setFocus(int control)
{
    {
        std::lock_guard lock(m_mutex);
        if (control != m_focus)
            m_focusBefore = m_focus;
        m_focus = control;
    }
    changed(0);
}

void Window::chooseFocus(int control)
{
    m_focusChoices.fetch_add(1, std::memory_order_acq_rel);
    setFocus(control);
}

void Window::setGeometry(const QRect &r)
{
    { std::lock_guard lock(m_mutex); m_geometry = r; }
    changed(0);
}

void Window::setMinimumSize(int w, int h)
{
    { std::lock_guard lock(m_mutex); m_minimum = QSize(w, h); }
    changed(0);
}

void Window::setWindowHidden(bool on) { { std::lock_guard lock(m_mutex); m_hidden = on; } changed(0); }
void Window::setIconized(bool on) { { std::lock_guard lock(m_mutex); m_iconized = on; } changed(0); }
void Window::setMaximized(bool on)
{
    {
        std::lock_guard lock(m_mutex);
        // the place it had is the one it goes back to, whatever sizes it is
        // given while maximized; given back its size, it tells its place anew
        if (on && !m_maximized && !m_normal.isValid())
            m_normal = m_geometry;
        if (!on)
            m_normal = QRect();
        m_maximized = on;
    }
    changed(0);
}

void Window::setNormalGeometry(const QRect &r)
{
    { std::lock_guard lock(m_mutex); m_normal = r; }
    changed(0);
}
void Window::setActive(bool on) { { std::lock_guard lock(m_mutex); m_active = on; } changed(0); }

void Window::alertWindow(int key)
{
    std::lock_guard lock(m_mutex);
    if (std::find(m_windowAlerts.begin(), m_windowAlerts.end(), key) == m_windowAlerts.end())
        m_windowAlerts.push_back(key);
}

void Window::draw(const Drawing &d)
{
    { std::lock_guard lock(m_mutex); m_drawings.push_back(d); }
    changed(0);
}

void Window::erase(const QRect &r)
{
    {
        std::lock_guard lock(m_mutex);
        m_drawings.erase(std::remove_if(m_drawings.begin(), m_drawings.end(),
                                        [&](const Drawing &d) { return r.contains(d.rect); }),
                         m_drawings.end());
    }
    changed(0);
}

bool Window::canFocus(int control) const
{
    std::lock_guard lock(m_mutex);
    auto *c = find(control);
    if (!c || c->number < 0 || c->hidden || c->disabled || !focusable(c->decl.type))
        return false;
    // a control inside a hidden or disabled container cannot take the focus either
    QString parent = c->decl.parent;
    for (int guard = 0; !parent.isEmpty() && guard < 32; ++guard) {
        const ControlState *p = nullptr;
        for (auto &s : m_controls)
            if (s.decl.id == parent)
                p = &s;
        if (!p)
            break;
        if (p->hidden || p->disabled)
            return false;
        parent = p->decl.parent;
    }
    return true;
}

bool Window::reachable(int control) const
{
    std::lock_guard lock(m_mutex);
    auto *c = find(control);
    if (!c || c->hidden || c->disabled)
        return false;
    auto byId = [this](const QString &id) -> const ControlState * {
        for (auto &s : m_controls)
            if (s.decl.id == id)
                return &s;
        return nullptr;
    };
    const ControlState *inner = c;
    QString parent = c->decl.parent;
    for (int guard = 0; !parent.isEmpty() && guard < 32; ++guard) {
        const ControlState *p = byId(parent);
        if (!p)
            break;
        // a page hidden or disabled takes its controls with it; a hidden menu
        // bar does not (the ribbon stands in for it and its keys still work)
        if (p->decl.type == Ctl::Tab && (p->hidden || p->disabled))
            return false;
        if (p->decl.type == Ctl::Sheet && inner->decl.type == Ctl::Tab) {
            // the page in front: the sheet's value counts its pages from 1;
            // without one, the first page that is not hidden
            std::vector<const ControlState *> pages;
            for (auto &s : m_controls)
                if (s.decl.type == Ctl::Tab && s.decl.parent == p->decl.id)
                    pages.push_back(&s);
            const int chosen = p->value.toInt();
            const ControlState *front = nullptr;
            if (chosen >= 1 && chosen <= int(pages.size()))
                front = pages[size_t(chosen - 1)];
            for (size_t i = 0; !front && i < pages.size(); ++i)
                if (!pages[i]->hidden)
                    front = pages[i];
            if (front != inner)
                return false;
        }
        inner = p;
        parent = p->decl.parent;
    }
    return true;
}

int Window::nextTabStop(int from, bool forward) const
{
    std::vector<int> order;
    for (auto &c : m_controls)
        if (c.number > 0)
            order.push_back(c.number);
    if (order.empty())
        return 0;
    auto it = std::find(order.begin(), order.end(), from);
    const int n = int(order.size());
    int start = it == order.end() ? (forward ? -1 : n) : int(it - order.begin());
    // the keyboard comes into an option on its chosen radio, where an arrow
    // chooses the next one; inside the option it steps radio by radio
    const int fromOption = optionOf(from);
    for (int step = 1; step <= n; ++step) {
        int i = ((start + (forward ? step : -step)) % n + n) % n;
        if (!canFocus(order[i]))
            continue;
        const int option = optionOf(order[i]);
        if (!option || option == fromOption)
            return order[i];
        const int chosen = chosenRadioControl(option);
        return chosen && canFocus(chosen) ? chosen : order[i];
    }
    return from;
}

void Window::open()
{
    if (m_open.exchange(true))
        return;
    if (auto *o = observer())
        o->windowOpened(shared_from_this());
}

void Window::close()
{
    if (!m_open.exchange(false))
        return;
    if (auto *o = observer())
        o->windowClosed(shared_from_this());
}

} // namespace rt
