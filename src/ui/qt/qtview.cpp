#include "qtview.h"

#include "ribbon/ribbonwidget.h"
#include "mdiarrange.h"

#include "keyboard.h"
#include "mnemonics.h"
#include "pictures.h"
#include "windowview.h"

#include "runtime/openurl.h"
#include "runtime/locale.h"
#include "runtime/threads.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QDesktopServices>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QMainWindow>
#include <QGridLayout>
#include <QMdiArea>
#include <QStyle>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QShortcut>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <QSocketNotifier>

#include <deque>
#include <future>

#ifdef Q_OS_LINUX
#include <sys/eventfd.h>
#include <unistd.h>
#endif

namespace ui {

// a dialog's title bar has its close box only: the window manager is told
// explicitly, so it offers no maximise box either
constexpr Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// What the windows' threads hand to the GUI thread goes through our own lock
// and an eventfd that wakes the GUI thread's loop, not through Qt's queue of
// cross-thread events: Qt's own locks are futexes that a thread checker of
// our build cannot see, so every hand-over by Qt's queue read as a race.
// Where there is no eventfd, a posted event to a waker of the GUI thread
// stands in for it.
struct QtView::Shared {
    std::mutex mutex;
    QtView *view = nullptr;                      // null once the view is gone
    std::map<quint64, std::set<int>> dirty;      // changes not yet shown, by window
    std::deque<std::function<void(QtView &)>> inbox;   // work for the GUI thread, in order
    int wake = -1;                               // the eventfd the GUI thread listens to
    QObject *waker = nullptr;                    // without an eventfd: takes the wake-up events
    ~Shared()
    {
#ifdef Q_OS_LINUX
        if (wake >= 0)
            ::close(wake);
#endif
    }
};

namespace {
/** Queues `work` for the GUI thread and wakes it; nothing once the view is gone. */
template <class S>
void toGui(S &shared, std::function<void(QtView &)> work)
{
#ifdef Q_OS_LINUX
    {
        std::lock_guard lock(shared.mutex);
        if (!shared.view)
            return;
        shared.inbox.push_back(std::move(work));
    }
    const eventfd_t one = 1;
    eventfd_write(shared.wake, one);
#else
    // under the lock: the view, and its waker with it, cannot go meanwhile
    std::lock_guard lock(shared.mutex);
    if (!shared.view)
        return;
    shared.inbox.push_back(std::move(work));
    QCoreApplication::postEvent(shared.waker, new QEvent(QEvent::User));
#endif
}

/** Runs its work when a wake-up event reaches it on the GUI thread. */
class Waker : public QObject {
public:
    Waker(std::function<void()> work, QObject *parent) : QObject(parent), m_work(std::move(work)) {}
    bool event(QEvent *e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        m_work();
        return true;
    }

private:
    std::function<void()> m_work;
};
} // namespace

QtView::QtView(QObject *parent) : QObject(parent), m_shared(std::make_shared<Shared>())
{
    m_shared->view = this;
    const auto drain = [this] { drainInbox(); };
#ifdef Q_OS_LINUX
    m_shared->wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    auto *woken = new QSocketNotifier(m_shared->wake, QSocketNotifier::Read, this);
    connect(woken, &QSocketNotifier::activated, this, [this, drain] {
        eventfd_t n;
        eventfd_read(m_shared->wake, &n);
        drain();
    });
#else
    m_shared->waker = new Waker(drain, this);
#endif
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *from, QWidget *to) {
        WindowView *left = keyTarget(from);
        WindowView *arrived = keyTarget(to);
        if (left && left != arrived)
            left->focusMoved(from, nullptr);
        if (arrived)
            arrived->focusMoved(left == arrived ? from : nullptr, to);
        if (arrived && arrived != m_frameView)
            noteKeyboard(arrived);
    });
}

void QtView::drainInbox()
{
    for (;;) {
        std::function<void(QtView &)> work;
        {
            std::lock_guard lock(m_shared->mutex);
            if (m_shared->inbox.empty())
                return;
            work = std::move(m_shared->inbox.front());
            m_shared->inbox.pop_front();
        }
        work(*this);
    }
}

QtView::~QtView()
{
    if (m_waitShown)
        QApplication::restoreOverrideCursor();
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->view = nullptr;
    }
    if (rt::view() == this)
        rt::setView(nullptr);
    if (rt::Window::observer() == this)
        rt::Window::setObserver(nullptr);
    qApp->removeEventFilter(this);
    for (auto &[serial, o] : m_open)
        if (o.host && o.host != m_frame)
            delete o.host;
    delete m_frame;
}

namespace {

// The style marks a focused entry but not a focused drop-down list; a form
// walked by the keyboard needs to show where it stands on either.
class FocusMarkStyle : public QProxyStyle {
public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option);
        if (control != CC_ComboBox || !combo || combo->editable || !(option->state & State_HasFocus)
            || !(option->state & State_Enabled))
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(option->palette.color(QPalette::Highlight), 1.2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        painter->restore();
    }
};

} // namespace

void QtView::installPolish()
{
    if (!dynamic_cast<FocusMarkStyle *>(qApp->style()))
        qApp->setStyle(new FocusMarkStyle);
    // numbers and dates in the Polish form, and Qt's own dialogs and buttons in Polish
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    static QTranslator *translator = nullptr;
    if (translator)
        return;
    auto *t = new QTranslator(qApp);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (t->load(QStringLiteral("qtbase_pl"), folder) || t->load(QStringLiteral("qtbase_pl"), QStringLiteral("/usr/share/qt6/translations"))) {
        QCoreApplication::installTranslator(t);
        translator = t;
    } else {
        delete t;
    }
}

void QtView::install()
{
    installPolish();
    rt::setView(this);
    rt::Window::setObserver(this);
    installPump();
}

// -- the pump of the GUI thread -------------------------------------------------

void QtView::installPump()
{
    std::weak_ptr<Shared> shared = m_shared;
    rt::Pump pump;
    pump.pumpOnce = [this](int ms) { pumpOnce(ms); };
    pump.wake = [shared] {
        auto s = shared.lock();
        if (!s)
            return;
        // queued: it reaches the loop even when posted just before the loop starts
        toGui(*s, [](QtView &v) {
            if (!v.m_pumpLoops.empty())
                v.m_pumpLoops.back()->quit();
        });
    };
    rt::setPump(std::move(pump));
}

void QtView::pumpOnce(int ms)
{
    if (ms <= 0) {
        QCoreApplication::processEvents();
        return;
    }
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(ms);
    m_pumpLoops.push_back(&loop);
    loop.exec();
    m_pumpLoops.pop_back();
}

// -- windows, from their own threads ---------------------------------------------

void QtView::windowOpened(const rt::WindowPtr &w)
{
    toGui(*m_shared, [w](QtView &v) { v.openOnGui(w); });
}

void QtView::windowChanged(const rt::WindowPtr &w, int control)
{
    // a burst of changes to one window is shown in one go
    bool first;
    {
        std::lock_guard lock(m_shared->mutex);
        auto &d = m_shared->dirty[w->serial()];
        first = d.empty();
        d.insert(control);
    }
    if (first)
        toGui(*m_shared, [s = w->serial()](QtView &v) { v.flushChanges(s); });
}

void QtView::windowClosed(const rt::WindowPtr &w)
{
    toGui(*m_shared, [w](QtView &v) { v.closeOnGui(w); });
}

void QtView::flushChanges(quint64 serial)
{
    std::set<int> controls;
    {
        std::lock_guard lock(m_shared->mutex);
        auto it = m_shared->dirty.find(serial);
        if (it == m_shared->dirty.end())
            return;
        controls = std::move(it->second);
        m_shared->dirty.erase(it);
    }
    auto it = m_open.find(serial);
    if (it != m_open.end() && it->second.view)
        it->second.view->sync(controls);
}

void showPopupMenu(const rt::WindowPtr &w, QWidget *parent);

void QtView::openOnGui(const rt::WindowPtr &w)
{
    if (!w->isOpen() || m_open.count(w->serial()))
        return;
    switch (w->decl().kind) {
    case rt::WindowKind::Ribbon:
        // the ribbon's model is drawn by its own widget at the top of the frame
        if (m_frame) {
            ui::RibbonWidget::attach(m_frame, m_mdi, w);
            showFrameBlocked(m_frameBlocked);
        }
        return;
    case rt::WindowKind::PopupMenu:
        showPopupMenu(w, ownerFor(w->thread()));
        return;
    case rt::WindowKind::Window:
        break;
    }
    Open o;
    o.window = w;
    if (WindowView *had = keyboardOwner())
        o.opener = had->window()->serial();
    if (w->decl().frame && !m_frame) {
        auto *main = new QMainWindow;
        main->setAttribute(Qt::WA_DeleteOnClose, false);
        m_mdi = new QMdiArea(main);
        main->setCentralWidget(m_mdi);
        auto *view = new WindowView(w, false, main);
        view->hide();
        if (view->menuBar())
            main->setMenuBar(view->menuBar());
        if (view->toolBar())
            main->addToolBar(view->toolBar());
        if (!w->decl().icon.isEmpty())
            main->setWindowIcon(pictureIcon(w->decl().icon));
        connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *sub) {
            if (auto *v = sub ? qobject_cast<WindowView *>(sub->widget()) : nullptr)
                v->applyFocus();
        });
        m_frame = main;
        m_frameView = view;
        listWindowsIn(view);
        o.view = view;
        o.host = main;
        view->setHost(main);
    } else {
        auto *view = new WindowView(w, true);
        // a window opened while its thread waits in a dialog (a picker of a
        // form) stands over that dialog: inside the frame the dialog would
        // hide it and keep its clicks
        QWidget *owner = ownerFor(w->thread());
        const bool overDialog = owner && owner != m_frame;
        QWidget *caller = owner;
        if (w->decl().modal || overDialog) {
            // a dialog over the window that opened it: no maximise box; a size
            // grip only for a window that may be resized
            auto *dialog = new QDialog(owner, kDialogFlags);
            dialog->setSizeGripEnabled(!w->decl().modal && w->decl().resizable);
            dialog->setObjectName(w->procedure());
            auto *layout = new QVBoxLayout(dialog);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(view);
            dialog->setModal(false);
            dialog->setWindowModality(Qt::WindowModal);
            o.host = dialog;
        } else if (m_mdi) {
            caller = m_mdi->activeSubWindow();
            auto *sub = m_mdi->addSubWindow(view);
            sub->setAttribute(Qt::WA_DeleteOnClose, false);
            if (!w->decl().icon.isEmpty())
                sub->setWindowIcon(pictureIcon(w->decl().icon));
            o.host = sub;
        } else {
            // before the frame exists (the start-up messages) a window stands alone
            o.host = view;
        }
        o.view = view;
        view->setHost(o.host);
        QPointer<QMdiArea> mdi = m_mdi;
        view->setPlacement([mdi]() -> QRect {
            if (!mdi || !mdi->viewport()->isVisible())
                return {};
            return QRect(mdi->viewport()->mapToGlobal(QPoint(0, 0)), mdi->viewport()->size());
        }, caller == m_frame ? nullptr : caller);
    }
    // the keyboard is the bookkeeper's tool: the field that has it is marked
    // from the start, not only after a Tab the style happened to see (the
    // windows move the focus themselves, which the style does not count)
    if (o.host)
        o.host->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    m_open[w->serial()] = o;
    o.view->syncAll();
    // the keys are the windows' before the MDI area's own (its Ctrl+Tab steps
    // through the children, where a window's Ctrl+Tab turns its sheet): the
    // filter installed last sees them first
    qApp->removeEventFilter(this);
    qApp->installEventFilter(this);
}

void QtView::closeOnGui(const rt::WindowPtr &w)
{
    auto it = m_open.find(w->serial());
    if (it == m_open.end())
        return;
    Open o = it->second;
    m_open.erase(it);
    const bool hadKeyboard = !m_keyboardOrder.empty() && m_keyboardOrder.back() == w->serial();
    std::erase(m_keyboardOrder, w->serial());
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->dirty.erase(w->serial());
    }
    if (o.host == m_frame) {
        m_frameBlocked = false;
        m_frameView = nullptr;
        m_mdi = nullptr;
        if (m_frame)
            m_frame->deleteLater();
        m_frame = nullptr;
        return;
    }
    if (!o.host)
        return;
    // the window a dialog stood over takes the keyboard back at once: its
    // keys must not wait for a click
    QWidget *owner = qobject_cast<QDialog *>(o.host.data()) ? o.host->parentWidget() : nullptr;
    WindowView *next = nullptr;
    if (owner && owner != m_frame)
        for (const auto &[serial, other] : m_open)
            if (other.host == owner)
                next = keyboardTaker(serial);
    // else the window that opened it, else the one the user worked in before;
    // not the MDI area's choice, the oldest child
    if (!next && (hadKeyboard || owner)) {
        next = keyboardTaker(o.opener);
        if (!next)
            next = keyboardOwner();
    }
    o.host->hide();
    o.host->deleteLater();
    if (next)
        giveBackKeyboard(*next);
    else
        askForKeyboard(owner);
}

void QtView::listWindowsIn(WindowView *frameView)
{
    // the window menu ends with the open windows; choosing one brings it forward
    const int okno = frameView->window()->ctl(QStringLiteral("?OKNO"));
    QAction *action = okno ? frameView->actionOf(okno) : nullptr;
    QMenu *menu = action ? action->menu() : nullptr;
    if (!menu)
        return;
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (QAction *a : menu->actions())
            if (a->property("openWindow").toBool())
                delete a;
        if (!m_mdi)
            return;
        const QList<QMdiSubWindow *> subs = m_mdi->subWindowList();
        if (subs.isEmpty())
            return;
        menu->addSeparator()->setProperty("openWindow", true);
        int n = 0;
        for (QMdiSubWindow *sub : subs) {
            QString title = sub->windowTitle();
            title.replace(QLatin1Char('&'), QStringLiteral("&&"));
            QAction *a = menu->addAction(++n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(title) : title);
            a->setProperty("openWindow", true);
            a->setCheckable(true);
            a->setChecked(sub == m_mdi->activeSubWindow());
            QPointer<QMdiSubWindow> target = sub;
            connect(a, &QAction::triggered, this, [this, target] {
                if (!target || !m_mdi)
                    return;
                if (target->isMinimized())
                    target->showNormal();
                if (auto *v = qobject_cast<WindowView *>(target->widget()))
                    giveBackKeyboard(*v);
                else
                    askForKeyboard(target);
            });
        }
    });
}

QMainWindow *QtView::frame() const { return m_frame; }

WindowView *QtView::viewOf(const rt::WindowPtr &w) const
{
    auto it = w ? m_open.find(w->serial()) : m_open.end();
    return it == m_open.end() ? nullptr : it->second.view.data();
}

// -- keys -------------------------------------------------------------------------

WindowView *QtView::keyTarget(QObject *watched) const
{
    auto *widget = qobject_cast<QWidget *>(watched);
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (auto *v = qobject_cast<WindowView *>(w))
            return v;
    // in the frame itself (the MDI area, its toolbar) the keys are the frame's
    if (widget && m_frame && widget->window() == m_frame.data())
        return m_frameView;
    // a dialog whose own surface has the keys (no control of it has the focus)
    // hands them to the window it holds
    if (widget)
        for (const auto &[serial, o] : m_open)
            if (o.host && o.host == widget->window() && o.view)
                return o.view;
    return nullptr;
}

bool QtView::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    // Qt tells the frame when a modal window comes to stand over it and when
    // the last one goes: its menus and toolbars follow, so that nothing of
    // the frame looks live, or opens, while it cannot act
    if ((type == QEvent::WindowBlocked || type == QEvent::WindowUnblocked) && m_frame
        && (watched == m_frame.data() || watched == static_cast<QObject *>(m_frame->windowHandle())))
        showFrameBlocked(type == QEvent::WindowBlocked);
    if (type == QEvent::Hide && qobject_cast<QMenu *>(watched))
        QMetaObject::invokeMethod(this, [this] { menuClosed(); }, Qt::QueuedConnection);
    // the desktop gave the frame the keyboard (a click on it) under a modal
    // window: the keyboard goes back to the modal window, where it is asked for
    if (type == QEvent::WindowActivate && watched == m_frame.data() && frameBlocked())
        QMetaObject::invokeMethod(this, [this] {
            if (QWidget *modal = QApplication::activeModalWidget(); modal && frameBlocked() && QApplication::activeWindow() != modal)
                askForKeyboard(modal);
        }, Qt::QueuedConnection);
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    // one look per key: the event also passes through the parents Qt offers it to
    if (watched != QApplication::focusWidget() && QApplication::focusWidget())
        return false;
    // a menu bar walked by the keyboard keeps its keys (Esc leaves it)
    if (qobject_cast<QMenuBar *>(watched))
        return false;
    WindowView *target = keyTarget(watched);
    if (!target || !target->window()->isOpen())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // a window's own Alt letter wins over the frame's menu of the same letter
    if (type != QEvent::KeyRelease && target != m_frameView && ownMnemonic(target, key)) {
        if (type == QEvent::ShortcutOverride) {
            key->accept();
            return true;
        }
        fireMnemonic(findMnemonic(target, QKeySequence(key->modifiers() | Qt::Key(key->key()))));
        return true;
    }
    if (type == QEvent::KeyRelease)
        return target->takeKeyRelease(key);
    return target->takeKey(key, type == QEvent::ShortcutOverride);
}

// -- message boxes and dialogs ------------------------------------------------------

QVariant QtView::await(const std::function<void(std::function<void(QVariant)>)> &show)
{
    if (QThread::currentThread() == thread()) {
        // what the thread asked of the view before this (a window it closed a
        // moment ago) is done first: a box must not take as its owner a
        // window about to go, and go with it unanswered
        drainInbox();
        // the GUI thread waits in a local loop; the other windows keep working
        QVariant result;
        bool finished = false;
        QEventLoop loop;
        show([&](QVariant v) {
            result = std::move(v);
            finished = true;
            loop.quit();
        });
        if (!finished)
            loop.exec();
        return result;
    }
    auto promise = std::make_shared<std::promise<QVariant>>();
    auto future = promise->get_future();
    toGui(*m_shared, [show, promise](QtView &) {
        show([promise](QVariant v) { promise->set_value(std::move(v)); });
    });
    return future.get();
}

void QtView::noteKeyboard(WindowView *view)
{
    const quint64 serial = view->window()->serial();
    if (!m_open.count(serial))
        return;
    if (!m_keyboardOrder.empty() && m_keyboardOrder.back() == serial)
        return;
    std::erase(m_keyboardOrder, serial);
    m_keyboardOrder.push_back(serial);
}

WindowView *QtView::keyboardTaker(quint64 serial) const
{
    auto o = m_open.find(serial);
    if (o == m_open.end() || !o->second.view || !o->second.host || !o->second.host->isVisible() || o->second.host == m_frame)
        return nullptr;
    return o->second.view;
}

WindowView *QtView::keyboardOwner() const
{
    for (auto it = m_keyboardOrder.rbegin(); it != m_keyboardOrder.rend(); ++it)
        if (WindowView *v = keyboardTaker(*it))
            return v;
    return nullptr;
}

void QtView::menuClosed()
{
    // another menu of the bar, or a submenu, has the keyboard now
    if (QApplication::activePopupWidget())
        return;
    // a choice that opened a window or brought one forward put the keyboard there
    QWidget *focus = QApplication::focusWidget();
    if (focus && !qobject_cast<QMenuBar *>(focus))
        return;
    if (WindowView *owner = keyboardOwner())
        giveBackKeyboard(*owner);
    else if (focus && m_mdi && focus->window() == m_frame.data())
        m_mdi->setFocus(Qt::MenuBarFocusReason);
}

bool QtView::frameBlocked() const
{
    return m_frame && m_frameBlocked;
}

void QtView::showFrameBlocked(bool blocked)
{
    m_frameBlocked = blocked;
    if (QWidget *menu = m_frame ? m_frame->menuWidget() : nullptr)
        menu->setEnabled(!blocked);
    for (QToolBar *bar : m_frame ? m_frame->findChildren<QToolBar *>(Qt::FindDirectChildrenOnly) : QList<QToolBar *>())
        bar->setEnabled(!blocked);
}

bool QtView::ownMnemonic(WindowView *view, QKeyEvent *key) const
{
    if (key->modifiers() != Qt::AltModifier || key->key() < Qt::Key_A || key->key() > Qt::Key_Z || !m_frame
        || view->host() == nullptr || view->host()->window() != m_frame.data())
        return false;
    const QKeySequence seq(Qt::AltModifier | Qt::Key(key->key()));
    // only where the two meet: elsewhere Qt's own shortcuts do it
    QMenuBar *bar = m_frame->menuBar();
    bool frameNames = false;
    for (QAction *a : bar ? bar->actions() : QList<QAction *>())
        frameNames = frameNames || (a->isVisible() && a->isEnabled() && QKeySequence::mnemonic(a->text()) == seq);
    return frameNames && findMnemonic(view, seq);
}

WindowView *QtView::newestOf(int thread) const
{
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it)
        if (it->second.window->thread() == thread)
            if (WindowView *v = keyboardTaker(it->first))
                return v;
    return nullptr;
}

bool QtView::giveBackKeyboard(int thread)
{
    WindowView *v = newestOf(thread);
    if (v)
        giveBackKeyboard(*v);
    return v != nullptr;
}

void QtView::giveBackKeyboard(WindowView &view)
{
    if (!view.host())
        return;
    askForKeyboard(view.host());
    view.applyFocus();
}

QWidget *QtView::ownerFor(int thread) const
{
    // the window the caller waits in is its thread's newest one: a dialog opened
    // from it belongs to it and stays above it, never behind
    if (WindowView *v = newestOf(thread); v && (v->window()->decl().modal || !qobject_cast<QMdiSubWindow *>(v->host())))
        return v->host();
    return m_frame;
}

int QtView::message(const rt::MessageRequest &request)
{
    const bool gui = QThread::currentThread() == thread();
    const QVariant answer = await([this, request, gui](std::function<void(QVariant)> done) {
        auto *box = new QMessageBox(ownerFor(request.thread));
        // a question has nothing to maximise or minimise: its title bar says so
        box->setWindowFlags(kDialogFlags);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowTitle(request.caption);
        box->setText(request.lines().join(QLatin1Char('\n')));
        switch (request.icon) {
        case rt::Icon::Exclamation: box->setIcon(QMessageBox::Warning); break;
        case rt::Icon::Information: box->setIcon(QMessageBox::Information); break;
        case rt::Icon::Question: box->setIcon(QMessageBox::Question); break;
        case rt::Icon::Stop: box->setIcon(QMessageBox::Critical); break;
        case rt::Icon::None: break;
        }
        QList<QAbstractButton *> buttons;
        for (const QString &text : request.buttons)
            buttons << box->addButton(text, QMessageBox::AcceptRole);
        if (auto *b = qobject_cast<QPushButton *>(buttons.value(request.defaultButton - 1)))
            box->setDefaultButton(b);
        // Esc answers with the cancel button, or with the only one there is
        const QString cancel = rt::locale::buttonCaptions().value(6);
        for (auto *b : buttons)
            if (b->text() == cancel)
                box->setEscapeButton(b);
        if (buttons.size() == 1)
            box->setEscapeButton(buttons.first());
        // a box of the frame's thread stops the frame; any other stops only its caller
        box->setWindowModality(gui ? Qt::WindowModal : Qt::NonModal);
        auto answered = std::make_shared<bool>(false);
        ++m_boxes;
        applyCursor();
        QPointer<QtView> self = this;
        auto reply = [done, answered, self](int button) {
            if (!*answered) {
                *answered = true;
                if (self) {
                    --self->m_boxes;
                    self->applyCursor();
                }
                done(button);
            }
        };
        connect(box, &QMessageBox::finished, box, [this, box, buttons, reply, request] {
            // the window the box stood over has the keyboard again at once, on
            // the field it had (or the one its procedure now chooses)
            if (!giveBackKeyboard(request.thread))
                askForKeyboard(box->parentWidget());
            const int index = buttons.indexOf(box->clickedButton());
            reply(index >= 0 ? index + 1 : request.defaultButton);
        });
        // a box destroyed unanswered (its owner window closed under it)
        // gives the waiting caller the default button
        connect(box, &QObject::destroyed, this, [reply, request] { reply(request.defaultButton); });
        // a short message still leaves its caption whole in the title bar
        if (auto *grid = qobject_cast<QGridLayout *>(box->layout())) {
            QFont bold = box->font();
            bold.setBold(true);
            const int bar = std::max(box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box), 18);
            const int need = QFontMetrics(bold).horizontalAdvance(request.caption) + 4 * bar + 24;
            grid->addItem(new QSpacerItem(need, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1, grid->columnCount());
        }
        box->show();
    });
    return answer.toInt();
}

QString QtView::qtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &p : patterns)
            if (p.trimmed() == QLatin1String("*.*"))
                p = QStringLiteral("*");   // files without an extension too, as "all files" means
        out << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
    }
    return out.join(QStringLiteral(";;"));
}

QString QtView::fileDialog(const rt::FileDialogRequest &request)
{
    const QVariant answer = await([this, request](std::function<void(QVariant)> done) {
        auto *dialog = new QFileDialog(ownerFor(request.thread), request.title);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // our own dialog: it is a child of its owner and speaks Polish on every platform
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog->setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!request.filter.isEmpty())
            dialog->setNameFilter(qtFilter(request.filter));
        const QFileInfo start(request.file);
        if (!request.file.isEmpty()) {
            if (start.isDir()) {
                dialog->setDirectory(request.file);
            } else {
                dialog->setDirectory(start.absolutePath());
                dialog->selectFile(start.fileName());
            }
        }
        connect(dialog, &QFileDialog::finished, dialog, [dialog, done](int result) {
            done(result == QDialog::Accepted ? dialog->selectedFiles().value(0) : QString());
        });
        dialog->show();
    });
    return answer.toString();
}

QDate QtView::chooseDate(const rt::DateRequest &request)
{
    const QVariant answer = await([this, request](std::function<void(QVariant)> done) {
        QWidget *owner = ownerFor(request.thread);
        auto *dialog = new QDialog(owner, kDialogFlags);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowTitle(QStringLiteral("Kalendarz"));
        dialog->setWindowModality(Qt::WindowModal);
        auto *layout = new QVBoxLayout(dialog);
        auto *calendar = new QCalendarWidget(dialog);
        calendar->setObjectName(QStringLiteral("calendar"));
        calendar->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
        calendar->setFirstDayOfWeek(Qt::Monday);
        calendar->setGridVisible(true);
        calendar->setSelectedDate(request.date.isValid() ? request.date : QDate::currentDate());
        layout->addWidget(calendar);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);
        // Esc anywhere in the calendar gives the date back unchanged
        auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), dialog);
        esc->setContext(Qt::WindowShortcut);
        connect(esc, &QShortcut::activated, dialog, &QDialog::reject);
        connect(dialog, &QDialog::finished, dialog, [dialog, calendar, done, request](int result) {
            done(result == QDialog::Accepted ? calendar->selectedDate() : request.date);
            Q_UNUSED(dialog);
        });
        // at the place the caller gave, in the frame's window units
        QPoint at = request.at;
        if (m_frameView && !at.isNull()) {
            const QRect r = m_frameView->toPixels(QRect(at, QSize()));
            QWidget *base = m_mdi ? static_cast<QWidget *>(m_mdi->viewport()) : static_cast<QWidget *>(m_frame.data());
            dialog->move(base->mapToGlobal(r.topLeft()));
        }
        dialog->show();
        calendar->setFocus();
    });
    return answer.toDate();
}

void QtView::showHelp(const QString &file, const QString &topic)
{
    const QString page = rt::helpPage(file, topic);
    if (file.isEmpty() || !QFileInfo::exists(page)) {
        const QString where = QDir::toNativeSeparators(file.isEmpty() ? topic : page);
        toGui(*m_shared, [where](QtView &v) {
            auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("KV-Zordi: Ostrzeżenie"),
                                        QStringLiteral("Nie można otworzyć pomocy programu: nie ma pliku\n%1").arg(where),
                                        QMessageBox::Ok, v.m_frame);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
        });
        return;
    }
    rt::openPage(page);
}

void QtView::openMenu()
{
    toGui(*m_shared, [](QtView &v) {
        if (!v.m_frame || !v.m_frame->menuBar() || v.m_frame->menuBar()->actions().isEmpty() || v.frameBlocked())
            return;
        askForKeyboard(v.m_frame);
        v.m_frame->menuBar()->setActiveAction(v.m_frame->menuBar()->actions().first());
    });
}

void QtView::arrangeWindows(rt::WindowArrangement how)
{
    toGui(*m_shared, [how](QtView &v) { arrangeSubWindows(v.m_mdi, how); });
}

// The pointer is the application's: it waits while any thread waits, but a
// message box is answered with the arrow, even when asked in the middle of a
// long step (the question every 500 rows of a check).
void QtView::applyCursor()
{
    const bool wait = !m_waiting.empty() && m_boxes == 0;
    if (wait && !m_waitShown)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (!wait && m_waitShown)
        QApplication::restoreOverrideCursor();
    m_waitShown = wait;
}

void QtView::showCursor(rt::Cursor cursor, int thread)
{
    auto show = [cursor, thread](QtView &v) {
        if (cursor == rt::Cursor::Wait)
            v.m_waiting.insert(thread);
        else
            v.m_waiting.erase(thread);
        v.applyCursor();
    };
    // the frame's own work runs on the GUI thread without turning its loop:
    // queued, its pointer would come only when the work is over
    if (QThread::currentThread() == QObject::thread())
        show(*this);
    else
        toGui(*m_shared, std::move(show));
}

} // namespace ui
