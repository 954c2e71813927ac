#include "windowview.h"
#include "wallpaper.h"
#include "look_qt.h"

#include "keyboard.h"
#include "keys.h"
#include "layoutengine.h"

#include "runtime/events.h"
#include "runtime/input.h"
#include "runtime/maximizing.h"
#include "runtime/threads.h"

#include <QAbstractSpinBox>
#include <QAbstractItemView>
#include <QApplication>
#include <QTimer>
#include <QWindow>
#include <QComboBox>
#include <QLineEdit>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QDialog>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace ui {
namespace {

const char *kControlProperty = "rtControl";

/** A dialog the user cannot resize: only the program sizes (and places) it. */
bool sizedByTheProgram(const rt::Window &window, const QWidget *host)
{
    const bool userSized = !window.decl().modal && window.decl().resizable;
    return !userSized && qobject_cast<const QDialog *>(host);
}

} // namespace

// A field the focus comes to by the window's opening or by Tab shows its text
// selected: what the user types then replaces it.
void WindowView::selectText(QWidget *field)
{
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->selectAll();
    else if (auto *spin = qobject_cast<QAbstractSpinBox *>(field))
        spin->selectAll();
    else if (auto *combo = qobject_cast<QComboBox *>(field); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

void buildMenusAndToolbar(WindowView &view, const std::vector<rt::ControlState> &all);
QWidget *makeDrawingOverlay(WindowView &view);
void showDrawings(QWidget *overlay, std::vector<rt::Drawing> drawings);

WindowView::WindowView(rt::WindowPtr window, bool body, QWidget *parent)
    : QWidget(parent), m_window(std::move(window))
{
    const QFontMetrics fm(font());
    if (fm.averageCharWidth() > 0)
        m_xScale = fm.averageCharWidth() / 4.0;
    if (fm.height() > 0)
        m_yScale = fm.height() / 8.0;
    m_lastGeometry = m_window->geometry();
    m_designPixels = toPixels(m_lastGeometry.size());
    build(body);
}

WindowView::~WindowView() = default;

QSize WindowView::toPixels(QSize u) const
{
    return QSize(int(std::lround(u.width() * m_xScale)), int(std::lround(u.height() * m_yScale)));
}

QRect WindowView::toPixels(const QRect &u) const
{
    return QRect(QPoint(int(std::lround(u.x() * m_xScale)), int(std::lround(u.y() * m_yScale))), toPixels(u.size()));
}

QSize WindowView::toUnits(QSize p) const
{
    return QSize(int(std::lround(p.width() / m_xScale)), int(std::lround(p.height() / m_yScale)));
}

QSize WindowView::sizeHint() const
{
    return m_designPixels.isEmpty() ? QWidget::sizeHint() : m_designPixels.expandedTo(minimumSizeHint());
}

void WindowView::setHost(QWidget *host)
{
    if (m_host && m_host != this)
        m_host->removeEventFilter(this);
    m_host = host;
    if (m_host != this)
        m_host->installEventFilter(this);
    if (qobject_cast<QDialog *>(host) && host->parentWidget()) {
        host->parentWidget()->installEventFilter(this);
        // the frame's client area takes its size after the frame's own
        if (auto *main = qobject_cast<QMainWindow *>(host->parentWidget()))
            if (auto *mdi = qobject_cast<QMdiArea *>(main->centralWidget()))
            {
                m_ownerArea = mdi->viewport();
                m_ownerArea->installEventFilter(this);
            }
    }
    // a frame made smaller keeps its windows inside it
    if (auto *sub = qobject_cast<QMdiSubWindow *>(host); sub && sub->mdiArea())
        sub->mdiArea()->viewport()->installEventFilter(this);
}

QSize WindowView::chrome() const
{
    // the subwindow's title bar and borders; the model's size is the client area
    if (auto *sub = qobject_cast<QMdiSubWindow *>(m_host.data()))
        return sub->sizeHint() - sizeHint();
    return QSize();
}

// -- building -----------------------------------------------------------------

void WindowView::build(bool body)
{
    const std::vector<int> numbers = m_window->controls();
    m_decls.reserve(numbers.size());
    for (int n : numbers)
        m_decls.push_back(m_window->state(n));
    m_plan = std::make_unique<LayoutPlan>(LayoutPlan::make(m_decls));
    const LayoutPlan &plan = *m_plan;
    m_roles = plan.roles;
    m_hints = plan.hints;
    for (const auto &[button, hint] : plan.hintControls)
        m_hintButton[hint] = button;
    m_dissolvedIn = plan.dissolvedIn;
    m_defaultButton = plan.defaultButton;
    for (const auto &st : m_decls) {
        const bool action = m_roles[st.number] == Role::Menu
            && (st.decl.type == rt::Ctl::Button || st.decl.type == rt::Ctl::Separator || st.decl.type == rt::Ctl::Toolbar
                || st.decl.type == rt::Ctl::Menu || st.decl.type == rt::Ctl::Item || st.decl.type == rt::Ctl::MenuBar);
        m_adapters[st.number] = action ? makeMenuAdapter(*this, st) : makeAdapter(*this, st);
        if (st.decl.key)
            m_boundKeys.insert(st.decl.key);
    }
    buildMenusAndToolbar(*this, m_decls);
    if (body) {
        QElapsedTimer timer;
        timer.start();
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        if (m_menuBar)
            layout->setMenuBar(m_menuBar);
        if (m_toolBar)
            layout->addWidget(m_toolBar);
        auto *client = new QWidget(this);
        m_client = client;
        layout->addWidget(client, 1);
        auto *buttons = new QHBoxLayout;
        buttons->setContentsMargins(8, 4, 8, 8);
        buttons->setSpacing(6);
        buttons->addStretch(1);
        LayoutEngine(*this, m_decls, plan).layOut(client, buttons);
        // an editor of a list's cell lies over the list, on the cell it edits
        for (const auto &[editor, list] : plan.cellEditors)
            if (auto *items = qobject_cast<QAbstractItemView *>(widgetOf(list)))
                for (const auto &st : m_decls)
                    if (st.number == editor)
                        widgetFor(st, Role::Field, items->viewport());
        for (const auto &[button, editor] : plan.cellButtons)
            if (auto it = plan.cellEditors.find(editor); it != plan.cellEditors.end())
                if (auto *items = qobject_cast<QAbstractItemView *>(widgetOf(it->second)))
                    for (const auto &st : m_decls)
                        if (st.number == button)
                            widgetFor(st, Role::FieldButton, items->viewport());
        if (buttons->count() > 1)
            layout->addLayout(buttons);
        else
            delete buttons;
        // what the engine left out (a control of no container) still exists, unseen
        for (const auto &st : m_decls)
            if (!widgetOf(st.number) && m_roles[st.number] != Role::Menu && !m_waiting.count(st.number)) {
                m_roles[st.number] = Role::Dissolved;
                widgetFor(st, Role::Dissolved, client);
            }
        layout->activate();
        m_layoutMicros = timer.nsecsElapsed() / 1000;
    }
    m_overlay = makeDrawingOverlay(*this);
    m_overlay->hide();
    for (auto &[n, a] : m_adapters)
        if (!m_waiting.count(n))
            a->built();
    for (auto &[n, a] : m_adapters)
        if (!m_waiting.count(n)) {
            a->connectInput();
            m_connected.insert(n);
        }
    syncAll();
}

QWidget *WindowView::widgetFor(const rt::ControlState &st, Role role, QWidget *parent)
{
    ControlAdapter *a = adapterOf(st.number);
    if (!a)
        return nullptr;
    if (QWidget *w = a->widget()) {
        if (parent && w->parentWidget() != parent)
            w->setParent(parent);
        return w;
    }
    m_roles[st.number] = role;
    QWidget *w = a->create(st, role);
    if (!w)
        return nullptr;
    if (parent)
        w->setParent(parent);
    w->setProperty(kControlProperty, st.number);
    watchPointer(*this, w, st);
    if (!st.decl.tip.isEmpty()) {
        w->setToolTip(st.decl.tip);
        // a field without a prompt is named by its tip (the layout gives a prompt back its field)
        if (role == Role::Field)
            w->setAccessibleName(st.decl.tip);
    }
    if (role == Role::Dissolved)
        w->hide();
    return w;
}

void WindowView::deferPage(QWidget *page, int tab, std::vector<int> controls)
{
    m_waiting.insert(controls.begin(), controls.end());
    m_deferred[page] = {tab, std::move(controls)};
}

void WindowView::buildPage(QWidget *page)
{
    auto it = m_deferred.find(page);
    if (it == m_deferred.end())
        return;
    const auto [tab, controls] = it->second;
    m_deferred.erase(it);
    for (int c : controls)
        m_waiting.erase(c);
    LayoutEngine(*this, m_decls, *m_plan).layOutPage(page, m_window->idOf(tab));
    // the sheet learns the new page's size only from posted layout requests: they
    // are taken now, so that the window fits the page when it is synced below
    if (page->layout())
        page->layout()->activate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    std::set<int> fresh;
    for (int c : controls)
        if (ControlAdapter *a = adapterOf(c); a && !m_connected.count(c)) {
            a->built();
            fresh.insert(c);
        }
    for (int c : fresh) {
        adapterOf(c)->connectInput();
        m_connected.insert(c);
    }
    sync(fresh);
}

ControlAdapter *WindowView::adapterOf(int control) const
{
    auto it = m_adapters.find(control);
    return it == m_adapters.end() ? nullptr : it->second.get();
}

Role WindowView::roleOf(int control) const
{
    auto it = m_roles.find(control);
    return it == m_roles.end() ? Role::Field : it->second;
}

QString WindowView::hintOf(int button) const
{
    auto it = m_hints.find(button);
    return it == m_hints.end() ? QString() : it->second;
}

std::vector<int> WindowView::childrenOf(const QString &id) const
{
    std::vector<int> out;
    for (const auto &st : m_decls)
        if (sameId(st.decl.parent, id))
            out.push_back(st.number);
    return out;
}

int WindowView::controlOf(const QWidget *w) const
{
    for (; w && w != this; w = w->parentWidget()) {
        const QVariant v = w->property(kControlProperty);
        if (v.isValid())
            return v.toInt();
    }
    return 0;
}

QWidget *WindowView::widgetOf(int control) const
{
    ControlAdapter *a = adapterOf(control);
    return a ? a->widget() : nullptr;
}

QAction *WindowView::actionOf(int control) const
{
    ControlAdapter *a = adapterOf(control);
    return a ? a->action() : nullptr;
}

// -- user input -----------------------------------------------------------------

void WindowView::act(rt::input::Action action)
{
    rt::input::post(m_window, std::move(action));
}

namespace {
// One report on its way, counted until the model has taken it, or until its
// message goes untaken (a loop that waits for one event only, a window
// already gone): a lost report never keeps the view from placing the window.
class GeometryReport {
public:
    explicit GeometryReport(std::shared_ptr<std::atomic<int>> reports) : m_reports(std::move(reports)) { ++*m_reports; }
    ~GeometryReport() { taken(); }
    GeometryReport(const GeometryReport &) = delete;
    GeometryReport &operator=(const GeometryReport &) = delete;
    void taken()
    {
        if (!m_taken.exchange(true))
            --*m_reports;
    }

private:
    std::shared_ptr<std::atomic<int>> m_reports;
    std::atomic<bool> m_taken{false};
};
} // namespace

// The model takes a report on the window's thread a moment later. Until it
// has, the geometry it shows is the one before the report, and a window
// placed by it would undo what the view has just done (a dialog centred as
// it grew jumps back to where it stood). What the model shows meanwhile is
// its own again once the last report is taken.
void WindowView::reportGeometry(rt::input::Action action)
{
    for (rt::EventMsg &m : action) {
        if (!m.apply)
            continue;
        auto report = std::make_shared<GeometryReport>(m_geometryReports);
        m.apply = [apply = std::move(m.apply), report] {
            apply();
            report->taken();
        };
    }
    rt::input::post(m_window, std::move(action));
}

void WindowView::setEdited(int control, bool on)
{
    if (on)
        m_edited.insert(control);
    else
        m_edited.erase(control);
}

void WindowView::commit(int n)
{
    act(committed(n));
}

rt::input::Action WindowView::committed(int n)
{
    if (!m_edited.erase(n))
        return {};
    ControlAdapter *a = adapterOf(n);
    if (!a)
        return {};
    if (auto value = a->typed())
        return rt::input::type(m_window, n, *value);
    return {};
}

rt::input::Action WindowView::committedFocus()
{
    const int n = controlOf(QApplication::focusWidget());
    return n ? committed(n) : rt::input::Action();
}

void WindowView::commitFocused()
{
    act(committedFocus());
}

void WindowView::focusMoved(QWidget *from, QWidget *to)
{
    if (int n = controlOf(from))
        commit(n);
    const int n = controlOf(to);
    if (!n || m_syncing || n == m_window->focus() || !m_window->canFocus(n))
        return;
    // the window taking the keyboard back (after a message box) puts the focus
    // where Qt last saw it; the field the window chose meanwhile is the one
    if (!from && QGuiApplication::mouseButtons() == Qt::NoButton && m_window->focus()) {
        QMetaObject::invokeMethod(this, [this] { applyFocus(); }, Qt::QueuedConnection);
        return;
    }
    act(rt::input::focus(m_window, n));
}

bool WindowView::runtimeClaims(int code) const
{
    const int focus = m_window->focus();
    if ((focus && m_window->alerts(focus, code)) || m_window->windowAlert(code))
        return true;
    if (!m_boundKeys.count(code))
        return false;
    // a button's key is the window's only while the user can reach the button:
    // Del on a page without a delete button stays the entry's
    for (int c : m_window->controls())
        if (m_window->state(c).decl.key == code && m_window->reachable(c))
            return true;
    return false;
}

bool WindowView::takeKey(QKeyEvent *e, bool shortcutPhase)
{
    if (e->key() != Qt::Key_Alt)
        m_altAlone = false;
    const int code = runtimeKey(e);
    if (!code)
        return false;
    if (e->key() == Qt::Key_Alt) {
        m_altAlone = !shortcutPhase && e->modifiers() == Qt::AltModifier;
        return false;
    }
    if (e->key() == Qt::Key_Shift || e->key() == Qt::Key_Control)
        return false;
    if (ControlAdapter *a = adapterOf(controlOf(QApplication::focusWidget())); a && a->keepsKey(code))
        return false;
    // a Polish letter (AltGr and its key) is the entry's text unless the window claims it
    if (e->text().size() == 1 && (rt::input::keyOfCharacter(e->text().at(0)) & (rt::Key::Ctrl | rt::Key::Alt)) && !runtimeClaims(code))
        return false;
    // a drop list opens with Alt+Down and F4 and closes with Esc, as the user knows it
    if (QWidget *focus = QApplication::focusWidget(); focus && focus->inherits("QComboBox") && !runtimeClaims(code)) {
        const bool opens = code == (rt::Key::Down | rt::Key::Alt) || code == rt::Key::F4;
        if (opens)
            return false;
    }
    // an open drop list or calendar keeps its keys (Esc closes it, not the window)
    if (QApplication::activePopupWidget())
        return false;
    if (QWidget *focus = QApplication::focusWidget(); focus && focus->window()->windowType() == Qt::Popup)
        return false;
    const int vk = code & 0xFF;
    bool take = runtimeClaims(code) || vk == rt::Key::Esc || vk == rt::Key::Enter
        || (vk >= rt::Key::F1 && vk < rt::Key::F1 + 24 && code != rt::Key::F4);
    if (shortcutPhase) {
        // only what the window claims beats Qt's mnemonics and menu shortcuts
        if (take)
            e->accept();
        return take;
    }
    if (!take && (code & (rt::Key::Ctrl | rt::Key::Alt))) {
        // the editors keep their clipboard and undo keys unless the window claims them
        static const QKeySequence::StandardKey editing[] = {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
                                                            QKeySequence::Undo, QKeySequence::Redo, QKeySequence::SelectAll};
        const bool edit = std::any_of(std::begin(editing), std::end(editing), [&](auto k) { return e->matches(k); });
        // Alt and a letter is a mnemonic of the window (a prompt, a menu) unless the window claims it
        const bool mnemonic = (code & rt::Key::Alt) && !(code & rt::Key::Ctrl) && vk >= 'A' && vk <= 'Z';
        // a mnemonic that matched would have fired as a shortcut before: one that
        // reaches the field here names nothing, and never types its letter
        if (mnemonic && !edit)
            return true;
        take = !edit && !mnemonic;
    }
    if (!take)
        return false;
    // the field's text and the key reach the window together: a check of the
    // field sees the button the key presses coming
    rt::input::Action action = committedFocus();
    for (rt::EventMsg &m : rt::input::key(m_window, code))
        action.push_back(std::move(m));
    act(std::move(action));
    return true;
}

bool WindowView::takeKeyRelease(QKeyEvent *e)
{
    if (e->key() != Qt::Key_Alt || !m_altAlone)
        return false;
    m_altAlone = false;
    if (!runtimeClaims(rt::Key::Alt))
        return false;
    act(rt::input::key(m_window, rt::Key::Alt));
    return true;
}

bool WindowView::eventFilter(QObject *watched, QEvent *event)
{
    if (m_followOwner && m_host && m_host->isWindow() && m_host->parentWidget()
        && (watched == m_host->parentWidget() || (m_ownerArea && watched == m_ownerArea))
        && (event->type() == QEvent::Move || event->type() == QEvent::Resize || event->type() == QEvent::Show))
        QMetaObject::invokeMethod(this, [this] {
            if (m_followOwner && m_host && whereCentred())
                keepInsideTheFrame(true);
        }, Qt::QueuedConnection);
    if (event->type() == QEvent::Resize && watched != m_host && m_host && m_placed && watched == m_host->parentWidget())
        QMetaObject::invokeMethod(this, [this] { keepInsideTheFrame(false); }, Qt::QueuedConnection);
    if (watched == m_host && m_host != this) {
        switch (event->type()) {
        case QEvent::Close:
            // the window's procedure decides whether it closes
            event->ignore();
            act(rt::input::close(m_window));
            return true;
        case QEvent::Resize:
            if (!m_syncing && m_host->isVisible() && !m_host->isMaximized() && !m_host->isMinimized())
                sizedTo(m_host->size() - chrome());
            rememberNormalPlace();
            keepMaximizeMargins();
            break;
        case QEvent::Move:
            // the window manager gave a dialog its frame: it is kept inside with it
            if (m_placed && m_host->isWindow() && m_host->isVisible()
                && (m_host->frameGeometry().size() - m_host->size()).expandedTo(QSize(0, 0)) != m_decoration)
                QMetaObject::invokeMethod(this, [this] { keepInsideTheFrame(false); }, Qt::QueuedConnection);
            rememberNormalPlace();
            keepMaximizeMargins();
            if (!m_syncing && m_host->isVisible() && !m_host->isMaximized() && !m_host->isMinimized()) {
                const QPoint at = m_host->pos();
                const QSize units = toUnits(QSize(at.x(), at.y()));
                const QRect r(QPoint(units.width(), units.height()), m_lastGeometry.size());
                if (r != m_lastGeometry) {
                    m_lastGeometry = r;
                    reportGeometry(rt::input::move(m_window, r));
                }
            }
            break;
        case QEvent::WindowStateChange:
            // a desktop may flip a window's state while it maps it (maximized,
            // normal, maximized again): told each flip, the model could end on
            // the passing one; it is told the state the window settles in
            if (!m_syncing && !m_stateCheckQueued) {
                m_stateCheckQueued = true;
                QTimer::singleShot(kStateSettles, this, [this] {
                    m_stateCheckQueued = false;
                    if (m_host && m_host->isMaximized() != m_window->isMaximized())
                        act(m_host->isMaximized() ? rt::input::maximize(m_window, normalPlaceInUnits())
                                                  : rt::input::maximize(m_window, false));
                });
            }
            if (m_marginsKept && !m_host->isMaximized()) {
                // given back its size, it stands where it stood: the subwindow
                // itself would go back to the place with the margins
                m_marginsKept = false;
                m_restoringPlace = true;
                QMetaObject::invokeMethod(this, [this, place = m_normalPlace] {
                    m_restoringPlace = false;
                    if (m_host && !m_host->isMaximized() && !m_host->isMinimized() && place.isValid())
                        m_host->setGeometry(place);
                }, Qt::QueuedConnection);
            }
            // once the subwindow has taken its new state: placed now, it would refuse it
            QMetaObject::invokeMethod(this, [this] { keepMaximizeMargins(); }, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void WindowView::closeEvent(QCloseEvent *event)
{
    // a window standing alone has no host to watch: its own close box asks the runtime
    event->ignore();
    act(rt::input::close(m_window));
}

bool WindowView::focusNextPrevChild(bool next)
{
    QWidget *from = QApplication::focusWidget();
    if (!from || !isAncestorOf(from))
        return QWidget::focusNextPrevChild(next);
    // the chain is the frame's whole ring: a child's end runs on into the
    // frame's widgets before it comes round to the child's first control
    QWidget *w = from;
    for (int steps = 0; steps < 10000; ++steps) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return true;
        if (isTabStop(w, this)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

void WindowView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_overlay)
        m_overlay->setGeometry(rect());
    if (m_host == this && !m_syncing && isVisible())
        sizedTo(size());
}

void WindowView::keepMaximizeMargins()
{
    // the program's own maximizing: the child fills the frame's area less the
    // user's margins, whether the user, the model or a resized frame maximized it
    auto *sub = qobject_cast<QMdiSubWindow *>(m_host.data());
    if (m_placingMaximized || !sub || !sub->isMaximized() || !sub->mdiArea())
        return;
    const rt::MaximizeMargins m = rt::maximizeMargins();
    if (!m.own)
        return;
    const QRect target = sub->mdiArea()->viewport()->rect().adjusted(m.width, m.height, -m.width, -m.height);
    if (!target.isValid() || sub->geometry() == target)
        return;
    m_placingMaximized = true;
    m_marginsKept = true;
    sub->setGeometry(target);
    m_placingMaximized = false;
}

void WindowView::rememberNormalPlace()
{
    if (!m_marginsKept && !m_restoringPlace && !m_host->isMaximized() && !m_host->isMinimized())
        m_normalPlace = m_host->geometry();
}

QRect WindowView::normalPlaceInUnits() const
{
    // a window of its own knows where it goes back to; a subwindow's place is
    // the one it last had unmaximized
    QRect place = m_host->isWindow() ? m_host->normalGeometry() : m_normalPlace;
    if (!place.isValid())
        return m_lastGeometry;
    QSize size = place.size();
    if (m_host->isWindow())
        place.moveTopLeft(place.topLeft() - (m_host->geometry().topLeft() - m_host->frameGeometry().topLeft()));
    else
        size -= chrome();
    const QSize at = toUnits(QSize(place.x(), place.y()));
    return QRect(QPoint(at.width(), at.height()), toUnits(size));
}

void WindowView::sizedTo(QSize pixels)
{
    const QRect r(m_lastGeometry.topLeft(), toUnits(pixels));
    if (r == m_lastGeometry)
        return;
    m_lastGeometry = r;
    reportGeometry(rt::input::resize(m_window, r));
}

// -- model to widgets -------------------------------------------------------------

void WindowView::syncAll()
{
    std::set<int> all{0};
    for (auto &[n, a] : m_adapters)
        all.insert(n);
    sync(all);
}

void WindowView::sync(const std::set<int> &controls)
{
    ++m_syncing;
    std::set<int> todo = controls;
    // a group that gave its buttons to the button row still hides and disables them
    for (auto &[button, group] : m_dissolvedIn)
        if (controls.count(group))
            todo.insert(button);
    for (int n : todo)
        if (n != 0)
            syncControl(n);
    if (controls.count(0))
        syncWindow();
    fitContents();
    --m_syncing;
}

// The style polishes the controls only when the window is shown, and their
// minimum grows with it: the window grows after them rather than squeeze them.
bool WindowView::event(QEvent *e)
{
    const bool done = QWidget::event(e);
    if (e->type() == QEvent::LayoutRequest && !m_syncing && isVisible())
        fitContents();
    return done;
}

void WindowView::fitContents()
{
    // a text the procedure made longer widens the window rather than being cut
    if (!m_host || qobject_cast<QMainWindow *>(m_host.data()) || !layout())
        return;
    const QSize need = minimumSizeHint();
    if (need.width() <= minimumWidth() && need.height() <= minimumHeight())
        return;
    setMinimumSize(minimumSize().expandedTo(need));
    if (auto *sub = qobject_cast<QMdiSubWindow *>(m_host.data()))
        sub->resize(sub->size().expandedTo(sub->minimumSizeHint()));
    else if (m_host != this)
        resizeHost(m_host->size().expandedTo(m_host->minimumSizeHint()));
    // grown, it still stands inside the frame, scrolling what no longer fits;
    // one still where it was centred grows about its centre, not to the right
    if (m_placed)
        keepInsideTheFrame(m_followOwner && m_host->isWindow() && whereCentred());
}

void WindowView::syncControl(int n)
{
    ControlAdapter *a = adapterOf(n);
    if (!a)
        return;
    const rt::ControlState st = m_window->state(n);
    if (st.number != n)
        return;
    if (m_waiting.count(n))
        return;   // its page is filled, and shown, when it first comes forward
    QWidget *w = a->widget();
    const Role role = roleOf(n);
    if (w && role != Role::Menu && role != Role::Dissolved && a->ownsVisibility()) {
        bool hidden = st.hidden;
        bool disabled = st.disabled;
        // a key hint is hidden together with its button
        const int button = role == Role::KeyHint && m_hintButton.count(n) ? m_hintButton.at(n) : n;
        if (button != n)
            hidden = hidden || m_window->hidden(button);
        if (auto it = m_dissolvedIn.find(button); it != m_dissolvedIn.end()) {
            hidden = hidden || m_window->hidden(it->second);
            disabled = disabled || m_window->disabled(it->second);
        }
        w->setVisible(!hidden);
        w->setEnabled(!disabled);
        if (const long text = rt::textColor(st); st.background >= 0 || text >= 0) {
            QPalette pal = w->palette();
            if (st.background >= 0) {
                for (auto role : {QPalette::Base, QPalette::Window, QPalette::Button})
                    pal.setColor(role, fromColorRef(st.background));
                w->setAutoFillBackground(true);
            }
            if (text >= 0)
                for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
                    pal.setColor(role, fromColorRef(text));
            w->setPalette(pal);
        }
        if (const QFont f = lookFont(w->font(), st); f != w->font()) {
            w->setFont(f);
            // a heading set larger than its place was drawn for goes on to a
            // second line rather than losing its end
            if (auto *label = qobject_cast<QLabel *>(w); label && st.look.font.points > 0)
                label->setWordWrap(true);
        }
    }
    a->show(st);
    for (const auto &[editor, list] : m_plan->cellEditors)
        if (n == editor || n == list)
            placeCellEditor(editor, list);
    if (auto b = m_plan->cellButtons.find(n); b != m_plan->cellButtons.end())
        if (auto e = m_plan->cellEditors.find(b->second); e != m_plan->cellEditors.end())
            placeCellEditor(e->first, e->second);
    for (const auto &[hint, button] : m_hintButton)
        if (button == n)
            syncControl(hint);
}

void WindowView::placeCellEditor(int editor, int list)
{
    auto *items = qobject_cast<QAbstractItemView *>(widgetOf(list));
    QWidget *w = widgetOf(editor);
    if (!items || !w || !items->model() || w->parentWidget() != items->viewport())
        return;
    const int row = m_window->selected(list);
    const QModelIndex cell = items->model()->index(row - 1, m_window->state(editor).decl.editsColumn - 1);
    const QRect r = cell.isValid() ? items->visualRect(cell) : QRect();
    if (r.isEmpty())
        return;
    // as tall as the editor needs, centred on its row; its button, square, at the cell's right end
    const int h = std::max(r.height(), w->sizeHint().height());
    int width = r.width();
    for (const auto &[button, owner] : m_plan->cellButtons)
        if (QWidget *b = widgetOf(button); owner == editor && b && b->parentWidget() == items->viewport()) {
            const int side = std::min(h, width / 2);
            width -= side;
            b->setGeometry(r.x() + width, r.center().y() - h / 2, side, h);
            if (b->isVisible())
                b->raise();
        }
    w->setGeometry(r.x(), r.center().y() - h / 2, width, h);
    if (w->isVisible())
        w->raise();
}

void WindowView::placeHost()
{
    // the style polishes the controls when they first show, and their least
    // size grows with it: polished now, the window is sized and centred at
    // its final size before it is seen, not grown and moved after
    if (!m_placed && m_host && !m_host->isVisible()) {
        ensurePolished();
        // the inner layouts first: each hands its new size to the one that holds it
        const QList<QWidget *> inner = findChildren<QWidget *>();
        for (auto it = inner.rbegin(); it != inner.rend(); ++it)
            if (QLayout *l = (*it)->layout())
                l->activate();
        if (layout())
            layout()->activate();
    }
    const QRect g = m_window->geometry();
    const QSize pixels = toPixels(g.size());
    if (pixels != m_designPixels) {
        m_designPixels = pixels;
        updateGeometry();
    }
    // no window is smaller than what it shows: texts whole, buttons whole
    if (!qobject_cast<QMainWindow *>(m_host.data()))
        setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    if (g.size().isEmpty())
        return;
    // a maximized window keeps the screen: sized or moved now it would stand
    // at the place's size inside a frame the desktop keeps maximized. The
    // place is the one it goes back to.
    if (m_host && m_host->isWindow() && m_host->isVisible() && m_host->isMaximized()) {
        m_placeWhenNormal = true;
        return;
    }
    const QSize title(m_titleWidth, 0);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(m_host.data()))
        sub->resize(sub->sizeHint().expandedTo(title));
    else if (m_host == this)
        resize(sizeHint());
    else if (m_host)
        resizeHost(pixels.expandedTo(m_host->minimumSizeHint()).expandedTo(title));
    // a dialog the program sizes opens where the program puts it, centred on
    // its caller, not at the place an earlier opening of another size left
    const bool stored = (g.x() || g.y()) && (m_placed || !sizedByTheProgram(*m_window, m_host));
    if (m_host && stored)
        m_host->move(toPixels(QRect(g.topLeft(), QSize())).topLeft());
    keepInsideTheFrame(!stored && !m_placed);
    m_placed = true;
}

// A dialog the user may not resize tells the window manager so by a least and
// a greatest size that are its size: no drag handle, no maximise box. Only
// the program changes its size, through here.
void WindowView::resizeHost(QSize size)
{
    if (!sizedByTheProgram(*m_window, m_host)) {
        m_host->resize(size);
        return;
    }
    m_host->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_host->setMinimumSize(size);
    m_host->resize(size);
    m_host->setFixedSize(m_host->size());
}

void WindowView::setPlacement(std::function<QRect()> clientArea, QWidget *caller)
{
    m_clientArea = std::move(clientArea);
    m_caller = caller;
}

// A window opens inside the frame's client area: no bigger than it (its lists
// give up rows, its buttons stay whole) and, where no place of its own is
// stored, centred on the window it was opened from.
// The window manager moves a dialog by its title bar once it frames it; a
// dialog still that near to where it was centred was not moved by the user.
bool WindowView::whereCentred() const
{
    const QPoint d = m_host->pos() - m_centredAt;
    return std::abs(d.x()) <= 32 && std::abs(d.y()) <= 48;
}

void WindowView::keepInsideTheFrame(bool centre)
{
    if (!m_clientArea || !m_host || m_host == this || qobject_cast<QMainWindow *>(m_host.data()) || m_host->isMaximized()
        || m_host->isMinimized())
        return;
    const bool following = m_host->isWindow() && (centre || (m_followOwner && whereCentred()));
    if (following) {
        m_followOwner = true;
        m_centredAt = m_host->pos();
    } else {
        m_followOwner = false;
    }
    const QRect area = m_clientArea();   // global coordinates
    if (!area.isValid())
        return;
    auto *sub = qobject_cast<QMdiSubWindow *>(m_host.data());
    QWidget *parent = sub ? sub->parentWidget() : nullptr;
    auto global = [](QWidget *w) {
        if (!w)
            return QRect();
        return w->isWindow() ? QRect(w->pos(), w->frameGeometry().size().expandedTo(w->size()))
                             : QRect(w->parentWidget()->mapToGlobal(w->pos()), w->size());
    };
    // a window's own frame (a dialog's title bar) takes room of the area too
    const QSize decoration = m_host->isWindow() ? (m_host->frameGeometry().size() - m_host->size()).expandedTo(QSize(0, 0)) : QSize(0, 0);
    m_decoration = decoration;
    const QSize room = area.size() - decoration;
    // what the host adds around the controls: a subwindow's title bar and borders
    QSize around = (m_host->size() - size()).expandedTo(QSize(0, 0));
    if (sub) {
        const int border = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
        const int title = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
        around = around.expandedTo(QSize(2 * border, title + 2 * border));
    }
    scrollWhenTooBig(room - around);
    QSize size = m_host->size().boundedTo(room).expandedTo(m_host->minimumSizeHint().boundedTo(room));
    if (size != m_host->size())
        resizeHost(size);
    QRect at = global(m_host);
    at.setSize(m_host->size() + decoration);
    if (centre) {
        const QRect caller = m_caller ? global(m_caller) : area;
        at.moveCenter((caller.isValid() ? caller : area).center());
    }
    at.moveLeft(std::max(area.left(), std::min(at.left(), area.right() + 1 - at.width())));
    at.moveTop(std::max(area.top(), std::min(at.top(), area.bottom() + 1 - at.height())));
    const QPoint place = parent ? parent->mapFromGlobal(at.topLeft()) : at.topLeft();
    if (place != m_host->pos())
        m_host->move(place);
    if (following)
        m_centredAt = m_host->pos();
}

// Controls that need more room than the frame has scroll under the window's
// button row, which stays in sight: a small frame never cuts off Zapisz.
void WindowView::scrollWhenTooBig(QSize room)
{
    if (m_room.isValid() && room.isValid() && (room.width() < m_room.width() || room.height() < m_room.height())) {
        // less room than when it began to scroll (the window's own frame came late)
        m_room = m_room.boundedTo(room);
        setMinimumSize(minimumSize().boundedTo(m_room));
        return;
    }
    if (m_room.isValid() || !m_client || !layout() || room.width() <= 0 || room.height() <= 0)
        return;
    const QSize need = minimumSize().expandedTo(minimumSizeHint());
    if (need.width() <= room.width() && need.height() <= room.height())
        return;
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    delete layout()->replaceWidget(m_client, scroll);
    scroll->setWidget(m_client);
    // the controls keep their own minimum inside; the window needs only what
    // its button row and the scrolled part's bars need
    m_room = room;
    setMinimumSize(0, 0);
    layout()->activate();
    setMinimumSize(minimumSizeHint().boundedTo(room));
    if (m_host && m_host != this) {
        if (!m_host->isWindow())
            m_host->setMinimumSize(0, 0);
        if (m_host->layout())
            m_host->layout()->activate();
        resizeHost(m_host->size().boundedTo(room + (m_host->size() - size())));
    }
    // the focused field stays in sight as Tab walks the controls
    connect(qApp, &QApplication::focusChanged, scroll, [scroll](QWidget *, QWidget *now) {
        if (now && scroll->widget() && scroll->widget()->isAncestorOf(now))
            scroll->ensureWidgetVisible(now);
    });
}

void WindowView::syncWindow()
{
    if (!m_host)
        return;
    m_host->setWindowTitle(m_window->title());
    const QRect g = m_window->geometry();
    // a window the view placed is not placed again by a geometry its model
    // shows only because it has yet to take the view's own reports; the frame
    // stands where the desktop puts it and takes each place it is told
    const bool behind = *m_geometryReports > 0 && !qobject_cast<QMainWindow *>(m_host.data());
    if ((g != m_lastGeometry && !behind) || !m_host->isVisible()) {
        m_lastGeometry = g;
        if (m_window->minimumSize().isValid()) {
            // inside a subwindow or dialog the limit is the client area's; the frame's is its own
            QWidget *limited = qobject_cast<QMainWindow *>(m_host.data()) ? m_host.data() : this;
            QSize least = toPixels(m_window->minimumSize()).expandedTo(limited->minimumSizeHint());
            if (m_room.isValid() && limited == this)
                least = least.boundedTo(m_room);
            limited->setMinimumSize(least);
        }
        placeHost();
    }
    // as wide as its title before it is seen, not widened after
    keepTitleWhole();
    const bool hidden = m_window->isHidden();
    if (m_host->isVisible() == hidden) {
        m_host->setVisible(!hidden);
        // a dialog that opens takes the keyboard: its first control has the focus
        if (!hidden && m_host != this && !qobject_cast<QMdiSubWindow *>(m_host.data())
            && !qobject_cast<QMainWindow *>(m_host.data())) {
            askForKeyboard(m_host);
            takeKeyboardOnceMapped();
            if (!widgetOf(m_window->focus()) && !isAncestorOf(QApplication::focusWidget()))
                if (QWidget *first = firstTabStop(this))
                    first->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
    if (m_window->isIconized() != m_host->isMinimized())
        m_window->isIconized() ? m_host->showMinimized() : m_host->showNormal();
    else if (!m_stateCheckQueued && m_window->isMaximized() != m_host->isMaximized()) {
        // (a state the desktop gave is reported first, not undone meanwhile)
        m_window->isMaximized() ? m_host->showMaximized() : m_host->showNormal();
        if (!m_window->isMaximized() && m_placeWhenNormal) {
            m_placeWhenNormal = false;
            placeHost();
        }
    }
    const bool active = m_window->isActive();
    if (active && !m_lastActive)
        askForKeyboard(m_host);
    m_lastActive = active;
    if (auto *main = qobject_cast<QMainWindow *>(m_host.data())) {
        syncStatusBar(main);
        showWallpaper(qobject_cast<QMdiArea *>(main->centralWidget()), m_window->wallpaper());
    }
    applyFocus();
    m_overlay->setGeometry(rect());
    showDrawings(m_overlay, m_window->drawings());
}

void WindowView::keepTitleWhole()
{
    if (!m_host || m_host == this || qobject_cast<QMainWindow *>(m_host.data()) || m_host->isMaximized() || m_host->isMinimized())
        return;
    const QString title = m_host->windowTitle();
    if (title == m_titleKept || title.isEmpty())
        return;
    m_titleKept = title;
    // the title bar's letters are bold, beside the window's icon and its buttons
    QFont f = m_host->font();
    int letters = 0;
    if (qobject_cast<QMdiSubWindow *>(m_host.data())) {
        // a subwindow's bar is drawn here, in the bold face it is measured in
        f.setBold(true);
        letters = QFontMetrics(f).horizontalAdvance(title);
    } else {
        // a window's own bar is the desktop's, in a bold face of its own: taken
        // as the window's letters and some 15% more (a bold face's widening),
        // rather than loading a bold face only to measure the title
        const int plain = QFontMetrics(f).horizontalAdvance(title);
        letters = plain + (plain * 3 + 19) / 20;
    }
    const int bar = m_host->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, m_host);
    const int need = letters + 5 * std::max(bar, 18) + 24;
    m_titleWidth = need;
    if (m_host->width() >= need)
        return;
    resizeHost(QSize(need, m_host->height()));
    if (m_placed)
        keepInsideTheFrame(m_followOwner);
}

namespace {

// A window manager that comes up after the program (or manages its windows
// late) maps them anew and leaves the keyboard nowhere: each time the window
// becomes exposed it asks for the keyboard again, until the user has worked
// in it or gone to another window of the program.
class KeyboardOnExpose : public QObject {
public:
    static inline const QString kName = QStringLiteral("keyboardOnExpose");

    KeyboardOnExpose(QWidget *host, QWidget *owner) : QObject(host), m_host(host), m_owner(owner)
    {
        setObjectName(kName);
        if (QWindow *w = host->windowHandle()) {
            m_exposed = w->isExposed();
            w->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        auto *w = qobject_cast<QWindow *>(watched);
        if (!w)
            return false;
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
            // the user works in it: from now on the desktop decides
            w->removeEventFilter(this);
            deleteLater();
            break;
        case QEvent::Expose: {
            const bool exposed = w->isExposed();
            // (a window mapped anew may still count itself active while the
            // desktop has given the keyboard to no one)
            if (exposed && !m_exposed && !userLeft())
                askForKeyboard(m_host);
            m_exposed = exposed;
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    /** The user has gone to another window of the program meanwhile. */
    bool userLeft() const
    {
        QWidget *active = QApplication::activeWindow();
        return !m_host || !m_host->isVisible() || (active && active != m_owner && active != m_host);
    }

    QPointer<QWidget> m_host;
    QPointer<QWidget> m_owner;
    bool m_exposed = false;
};

} // namespace

void WindowView::takeKeyboardOnceMapped()
{
    // a window manager maps a new window a moment after it is shown and may
    // leave the keyboard where it was: the window asks again when it is
    // exposed, unless the user has gone to another window meanwhile
    QWidget *owner = m_host && m_host->parentWidget() ? m_host->parentWidget()->window() : nullptr;
    if (m_host && !m_host->findChild<QObject *>(KeyboardOnExpose::kName, Qt::FindDirectChildrenOnly))
        new KeyboardOnExpose(m_host, owner);
}

void WindowView::syncStatusBar(QMainWindow *main)
{
    // zones 2..7 of the frame: user, company, fiscal year, period, posting date, database
    QStatusBar *bar = main->statusBar();
    if (m_statusZones.empty()) {
        for (int zone = 2; zone <= 7; ++zone) {
            auto *label = new QLabel(bar);
            label->setObjectName(QStringLiteral("zone%1").arg(zone));
            bar->addPermanentWidget(label, zone == 3 ? 2 : 1);
            m_statusZones.push_back(label);
        }
    }
    for (int zone = 2; zone <= 7; ++zone)
        m_statusZones[size_t(zone - 2)]->setText(m_window->statusText(zone));
}

void WindowView::applyFocus()
{
    QWidget *w = widgetOf(m_window->focus());
    if (w && w->hasFocus() && !m_arrivalSelected) {
        // the window system gave the field the focus as the window opened
        m_arrivalSelected = true;
        selectText(w);
    }
    if (!w || w->hasFocus() || !w->isVisibleTo(this))
        return;
    // a window in the background does not take the focus from the one the user works in
    if (auto *sub = qobject_cast<QMdiSubWindow *>(m_host.data()); sub && sub->mdiArea()
        && sub->mdiArea()->activeSubWindow() && sub->mdiArea()->activeSubWindow() != sub)
        return;
    ++m_syncing;
    w->setFocus(Qt::OtherFocusReason);
    m_arrivalSelected = true;
    selectText(w);
    --m_syncing;
}

} // namespace ui
