#include "windowview.h"

#include "keys.h"

#include "runtime/events.h"
#include "runtime/threads.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>

#include <cmath>

namespace ui {
namespace {

const char *kControlProperty = "rtControl";

bool isMenuType(rt::Ctl t)
{
    return t == rt::Ctl::MenuBar || t == rt::Ctl::Menu || t == rt::Ctl::Item || t == rt::Ctl::Separator;
}

bool sameId(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

const rt::ControlState *findId(const std::vector<rt::ControlState> &all, const QString &id)
{
    for (auto &c : all)
        if (sameId(c.decl.id, id))
            return &c;
    return nullptr;
}

// The runtime's colours are Windows COLORREFs: 0x00BBGGRR, -1 for the default.
QColor fromColorRef(long c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

QString mnemonicFree(QString s) { return s.remove(QLatin1Char('&')); }

// "@s20" -> 20; "@n10.2" -> 10 digits with 2 decimals; "@d6" -> a date.
struct Picture {
    QChar kind;
    int width = 0;
    int decimals = 0;
};

Picture parsePicture(const QString &p)
{
    Picture out;
    if (p.size() < 2 || p[0] != QLatin1Char('@'))
        return out;
    out.kind = p[1].toLower();
    static const QRegularExpression re(QStringLiteral("^@.[^0-9]*([0-9]+)(?:[.`]([0-9]+))?"));
    const auto m = re.match(p);
    if (m.hasMatch()) {
        out.width = m.captured(1).toInt();
        out.decimals = m.captured(2).toInt();
    }
    return out;
}

template <class Editor, class Get, class Set>
bool showValue(Editor *e, const rt::ControlState &st, Get get, Set set)
{
    e->setReadOnly(st.readOnly);
    const QString v = st.value.toString();
    if ((e->*get)() == v)
        return false;
    (e->*set)(v);
    return true;
}

QString buttonCaption(const QString &text, int key)
{
    const QString k = key ? keyName(key) : QString();
    return k.isEmpty() ? text : QStringLiteral("%1 (%2)").arg(text, k);
}

} // namespace

/** Paints what the window has drawn on itself above its controls; the mouse
 *  goes through to the controls below. */
class DrawingOverlay : public QWidget {
public:
    explicit DrawingOverlay(WindowView *view) : QWidget(view), m_view(view)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }
    void setDrawings(std::vector<rt::Drawing> d)
    {
        m_drawings = std::move(d);
        setVisible(!m_drawings.empty());
        raise();
        update();
    }
    const std::vector<rt::Drawing> &drawings() const { return m_drawings; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        for (const auto &d : m_drawings) {
            const QRect r = m_view->toPixels(d.rect);
            if (d.kind == rt::Drawing::Box) {
                if (d.fill >= 0)
                    p.fillRect(r, fromColorRef(d.fill));
                p.setPen(d.border >= 0 ? QPen(fromColorRef(d.border), 2) : QPen(Qt::NoPen));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r.adjusted(1, 1, -1, -1));
            } else {
                p.setPen(d.color >= 0 ? fromColorRef(d.color) : palette().color(QPalette::WindowText));
                p.drawText(r, Qt::AlignCenter, d.text);
            }
        }
    }

private:
    WindowView *m_view;
    std::vector<rt::Drawing> m_drawings;
};

WindowView::WindowView(rt::WindowPtr window, bool body, QWidget *parent)
    : QWidget(parent), m_window(std::move(window))
{
    // window units: a quarter of the average character across, an eighth of a line down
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
}

QSize WindowView::chrome() const
{
    // the subwindow's title bar and borders; the model's size is the client area
    if (auto *sub = qobject_cast<QMdiSubWindow *>(m_host.data()))
        return sub->sizeHint() - sizeHint();
    return QSize();
}

// -- building -----------------------------------------------------------------

namespace {
// A spin control with a picture other than a number's holds a text the
// procedure formats itself (a date); a number box would show it as 0.
bool editsAsText(const rt::ControlDecl &d)
{
    if (d.type != rt::Ctl::Spin || d.picture.isEmpty())
        return false;
    const QString p = d.picture.startsWith(QLatin1Char('@')) ? d.picture.mid(1) : d.picture;
    return !p.startsWith(QLatin1Char('n'), Qt::CaseInsensitive);
}

} // namespace

void WindowView::build(bool body)
{
    std::vector<rt::ControlState> all;
    for (int n : m_window->controls())
        all.push_back(m_window->state(n));
    for (const auto &st : all) {
        Item item;
        item.type = editsAsText(st.decl) ? rt::Ctl::Entry : st.decl.type;
        item.key = st.decl.key;
        m_items[st.number] = item;
        if (st.decl.key)
            m_boundKeys.insert(st.decl.key);
    }
    buildMenus(all);
    buildToolbar(all);
    if (body) {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        if (m_menuBar)
            layout->setMenuBar(m_menuBar);
        if (m_toolBar)
            layout->addWidget(m_toolBar);
        auto *client = new QWidget(this);
        layout->addWidget(client, 1);
        buildContainer(client, QString(), all);
    }
    m_overlay = new DrawingOverlay(this);
    m_overlay->hide();
    for (const auto &st : all)
        connectControl(st.number, st);
    syncAll();
}

void WindowView::buildMenus(const std::vector<rt::ControlState> &all)
{
    // menus hang on the bar or on one another by their parent id
    std::map<QString, QMenu *> menus;
    QString barId;
    for (const auto &st : all) {
        if (st.decl.type == rt::Ctl::MenuBar && !m_menuBar) {
            m_menuBar = new QMenuBar;
            barId = st.decl.id;
        }
    }
    auto menuOf = [&](const QString &parent) -> QMenu * {
        auto it = menus.find(parent.toLower());
        return it == menus.end() ? nullptr : it->second;
    };
    for (const auto &st : all) {
        if (!isMenuType(st.decl.type) || st.decl.type == rt::Ctl::MenuBar)
            continue;
        if (!m_menuBar)
            m_menuBar = new QMenuBar;
        QMenu *parentMenu = menuOf(st.decl.parent);
        Item &item = m_items[st.number];
        switch (st.decl.type) {
        case rt::Ctl::Menu: {
            auto *menu = parentMenu ? parentMenu->addMenu(st.text) : m_menuBar->addMenu(st.text);
            menus[st.decl.id.toLower()] = menu;
            item.menu = menu;
            item.action = menu->menuAction();
            break;
        }
        case rt::Ctl::Item:
            item.action = parentMenu ? parentMenu->addAction(st.text) : m_menuBar->addAction(st.text);
            break;
        case rt::Ctl::Separator:
            item.action = parentMenu ? parentMenu->addSeparator() : m_menuBar->addSeparator();
            break;
        default:
            break;
        }
        if (item.action)
            item.action->setProperty(kControlProperty, st.number);
    }
}

void WindowView::buildToolbar(const std::vector<rt::ControlState> &all)
{
    for (const auto &bar : all) {
        if (bar.decl.type != rt::Ctl::Toolbar)
            continue;
        for (const auto &st : all) {
            if (!sameId(st.decl.parent, bar.decl.id))
                continue;
            // a toolbar with nothing on it takes no room
            if (!m_toolBar) {
                m_toolBar = new QToolBar;
                m_toolBar->setMovable(false);
            }
            m_items[bar.number].widget = m_toolBar;
            Item &item = m_items[st.number];
            if (st.decl.type == rt::Ctl::Separator) {
                item.action = m_toolBar->addSeparator();
            } else if (st.decl.type == rt::Ctl::Button) {
                item.action = m_toolBar->addAction(QIcon(st.decl.icon), st.text);
                item.action->setToolTip(st.decl.tip.isEmpty() ? mnemonicFree(st.text) : st.decl.tip);
            } else {
                QWidget *w = makeControl(st, all);
                item.action = m_toolBar->addWidget(w);
            }
            item.action->setProperty(kControlProperty, st.number);
        }
    }
}

void WindowView::buildContainer(QWidget *container, const QString &parentId, const std::vector<rt::ControlState> &all)
{
    // Controls with a position keep it; the rest follow one another in rows.
    // Positions are the window's, so they are taken relative to the container's.
    const rt::ControlState *owner = parentId.isEmpty() ? nullptr : findId(all, parentId);
    QPoint origin;
    if (owner) {
        const rt::ControlState *box = owner;
        if (owner->decl.type == rt::Ctl::Tab && !owner->decl.parent.isEmpty())
            if (auto *sheet = findId(all, owner->decl.parent))
                box = sheet;
        origin = box->rect.topLeft();
        if (box != owner) {
            QTabBar probe;
            probe.addTab(QStringLiteral("X"));
            origin.ry() += int(std::lround(probe.sizeHint().height() / m_yScale));
        }
    }
    std::vector<const rt::ControlState *> placed, flowing;
    for (const auto &st : all) {
        const bool mine = parentId.isEmpty() ? (st.decl.parent.isEmpty() || !findId(all, st.decl.parent))
                                             : sameId(st.decl.parent, parentId);
        if (!mine || isMenuType(st.decl.type) || st.decl.type == rt::Ctl::Toolbar)
            continue;
        (st.rect.isNull() ? flowing : placed).push_back(&st);
    }
    if (placed.empty() && flowing.empty())
        return;

    QWidget *canvas = container;
    QFormLayout *form = nullptr;
    if (!flowing.empty()) {
        auto *outer = new QVBoxLayout(container);
        if (!placed.empty()) {
            canvas = new QWidget(container);
            outer->addWidget(canvas);
        }
        form = new QFormLayout;
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        outer->addLayout(form, 1);
    }
    QRect bounds;
    for (const auto *st : placed) {
        QWidget *w = makeControl(*st, all);
        w->setParent(canvas);
        QRect r = toPixels(st->rect.translated(-origin));
        if (r.width() <= 0)
            r.setWidth(w->sizeHint().width());
        if (r.height() <= 0)
            r.setHeight(w->sizeHint().height());
        r.moveTopLeft(QPoint(std::max(0, r.x()), std::max(0, r.y())));
        w->setGeometry(r);
        bounds |= r;
    }
    if (!placed.empty())
        canvas->setMinimumSize(bounds.bottomRight().x() + 4, bounds.bottomRight().y() + 4);

    QLabel *prompt = nullptr;
    QHBoxLayout *buttons = nullptr;
    for (const auto *st : flowing) {
        QWidget *w = makeControl(*st, all);
        if (st->decl.type == rt::Ctl::Prompt) {
            if (prompt)
                form->addRow(prompt);
            prompt = qobject_cast<QLabel *>(w);
            buttons = nullptr;
            continue;
        }
        if (st->decl.type == rt::Ctl::Button && !prompt) {
            if (!buttons) {
                buttons = new QHBoxLayout;
                form->addRow(buttons);
            }
            buttons->addWidget(w);
            continue;
        }
        buttons = nullptr;
        if (prompt) {
            prompt->setBuddy(w);
            form->addRow(prompt, w);
            prompt = nullptr;
        } else {
            form->addRow(w);
        }
    }
    if (prompt)
        form->addRow(prompt);
}

QWidget *WindowView::makeControl(const rt::ControlState &st, const std::vector<rt::ControlState> &all)
{
    using rt::Ctl;
    Item &item = m_items[st.number];
    QWidget *w = nullptr;
    switch (st.decl.type) {
    case Ctl::Entry: {
        auto *e = new QLineEdit;
        if (st.decl.password)
            e->setEchoMode(QLineEdit::Password);
        const Picture pic = parsePicture(st.decl.picture);
        if (pic.kind == QLatin1Char('s') && pic.width > 0)
            e->setMaxLength(pic.width);
        if (pic.kind == QLatin1Char('n')) {
            const QString digits = pic.width ? QString::number(pic.width) : QString();
            const QString re = pic.decimals
                ? QStringLiteral("-?[0-9 ]{0,%1}([.,][0-9]{0,%2})?").arg(digits).arg(pic.decimals)
                : QStringLiteral("-?[0-9 ]{0,%1}").arg(digits);
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(re), e));
            e->setAlignment(Qt::AlignRight);
        }
        w = e;
        break;
    }
    case Ctl::Text:
        w = new QPlainTextEdit;
        break;
    case Ctl::Rtf: {
        auto *t = new QTextEdit;
        t->setAcceptRichText(false);
        w = t;
        break;
    }
    case Ctl::Spin: {
        if (editsAsText(st.decl)) {
            // a date shown in its picture's form ("dd-mm-yyyy") is typed as text
            w = new QLineEdit;
            break;
        }
        auto *s = new QSpinBox;
        const Picture pic = parsePicture(st.decl.picture);
        s->setRange(0, pic.width > 0 && pic.width < 10 ? int(std::pow(10, pic.width) - 1) : 999999999);
        w = s;
        break;
    }
    case Ctl::Combo: case Ctl::DropCombo: case Ctl::DropList: {
        auto *c = new QComboBox;
        c->setEditable(st.decl.type != Ctl::DropList);
        w = c;
        break;
    }
    case Ctl::List: {
        auto *t = new QTreeWidget;
        t->setColumnCount(std::max<qsizetype>(1, st.decl.columns.size()));
        if (st.decl.columns.isEmpty())
            t->setHeaderHidden(true);
        else
            t->setHeaderLabels(st.decl.columns);
        t->setRootIsDecorated(st.decl.tree);
        t->setUniformRowHeights(true);
        t->setSelectionMode(QAbstractItemView::SingleSelection);
        w = t;
        break;
    }
    case Ctl::Button:
        w = new QPushButton;
        break;
    case Ctl::Check:
        w = new QCheckBox;
        break;
    case Ctl::Radio:
        w = new QRadioButton;
        break;
    case Ctl::Option: {
        auto *g = new QGroupBox;
        item.radios = new QButtonGroup(g);
        buildContainer(g, st.decl.id, all);
        int number = 0;
        for (const auto &c : all)
            if (sameId(c.decl.parent, st.decl.id) && c.decl.type == Ctl::Radio)
                if (auto *r = qobject_cast<QRadioButton *>(m_items[c.number].widget))
                    item.radios->addButton(r, ++number);
        w = g;
        break;
    }
    case Ctl::Group:
        w = new QGroupBox;
        buildContainer(w, st.decl.id, all);
        break;
    case Ctl::Sheet: {
        auto *tabs = new QTabWidget;
        for (const auto &c : all) {
            if (!sameId(c.decl.parent, st.decl.id) || c.decl.type != Ctl::Tab)
                continue;
            auto *page = new QWidget;
            m_items[c.number].widget = page;
            page->setProperty(kControlProperty, c.number);
            buildContainer(page, c.decl.id, all);
            tabs->addTab(page, c.text);
        }
        w = tabs;
        break;
    }
    case Ctl::Tab:
        // a tab outside any sheet still holds its controls
        w = new QGroupBox;
        buildContainer(w, st.decl.id, all);
        break;
    case Ctl::Panel: case Ctl::Box: case Ctl::Ellipse: case Ctl::Custom: case Ctl::Ole: {
        auto *f = new QFrame;
        f->setFrameShape(st.decl.type == Ctl::Panel ? QFrame::StyledPanel : QFrame::Box);
        buildContainer(f, st.decl.id, all);
        w = f;
        break;
    }
    case Ctl::Line: {
        auto *f = new QFrame;
        f->setFrameShape(st.rect.height() > st.rect.width() ? QFrame::VLine : QFrame::HLine);
        f->setFrameShadow(QFrame::Sunken);
        w = f;
        break;
    }
    case Ctl::Image: {
        auto *l = new QLabel;
        l->setScaledContents(!st.rect.isNull());
        w = l;
        break;
    }
    case Ctl::Progress: {
        auto *p = new QProgressBar;
        p->setRange(0, 100);
        w = p;
        break;
    }
    case Ctl::Prompt: case Ctl::String: {
        auto *l = new QLabel;
        l->setTextFormat(Qt::PlainText);
        w = l;
        break;
    }
    case Ctl::Region:
    default:
        w = new QWidget;
        break;
    }
    if (!st.decl.tip.isEmpty())
        w->setToolTip(st.decl.tip);
    w->setProperty(kControlProperty, st.number);
    item.widget = w;
    return w;
}

// -- user input -----------------------------------------------------------------

void WindowView::post(int event, int control, std::function<void(rt::Window &)> apply, int keyCode)
{
    rt::EventMsg m;
    m.event = event;
    m.control = control;
    m.keyCode = keyCode;
    m.window = m_window->serial();
    if (apply) {
        // the model is changed only by its own thread, just before the event
        m.apply = [w = m_window, apply = std::move(apply)] {
            if (w->isOpen())
                apply(*w);
        };
    }
    rt::post(std::move(m), m_window->thread());
}

void WindowView::connectControl(int n, const rt::ControlState &st)
{
    using rt::Ctl;
    Item &item = m_items[n];
    if (item.action && !item.menu && st.decl.type != Ctl::Separator) {
        connect(item.action, &QAction::triggered, this, [this, n] {
            commitFocused();
            post(rt::Event::Accepted, n);
        });
        return;
    }
    QWidget *w = item.widget;
    if (!w)
        return;
    auto edited = [this, n] {
        if (!m_syncing)
            m_edited.insert(n);
    };
    switch (item.type) {
    case Ctl::Entry:
        connect(static_cast<QLineEdit *>(w), &QLineEdit::textEdited, this, edited);
        break;
    case Ctl::Text:
        connect(static_cast<QPlainTextEdit *>(w), &QPlainTextEdit::textChanged, this, edited);
        break;
    case Ctl::Rtf:
        connect(static_cast<QTextEdit *>(w), &QTextEdit::textChanged, this, edited);
        break;
    case Ctl::Spin:
        connect(static_cast<QSpinBox *>(w), &QSpinBox::valueChanged, this, edited);
        break;
    case Ctl::Combo: case Ctl::DropCombo: case Ctl::DropList: {
        auto *c = static_cast<QComboBox *>(w);
        if (c->lineEdit())
            connect(c->lineEdit(), &QLineEdit::textEdited, this, edited);
        connect(c, &QComboBox::activated, this, [this, n, c](int index) {
            m_edited.erase(n);
            const QString text = c->itemText(index);
            post(rt::Event::Accepted, n, [n, index, text](rt::Window &win) {
                win.setSelected(n, index + 1);
                win.setValue(n, text);
            });
        });
        break;
    }
    case Ctl::List: {
        auto *t = static_cast<QTreeWidget *>(w);
        connect(t, &QTreeWidget::currentItemChanged, this, [this, n](QTreeWidgetItem *cur) {
            if (m_syncing || !cur)
                return;
            const int row = cur->data(0, Qt::UserRole).toInt();
            post(rt::Event::NewSelection, n, [n, row](rt::Window &win) { win.setSelected(n, row); });
        });
        connect(t, &QTreeWidget::itemDoubleClicked, this, [this, n] { post(rt::Event::Accepted, n); });
        connect(t, &QTreeWidget::itemExpanded, this, [this, n](QTreeWidgetItem *i) {
            if (!m_syncing)
                m_items[n].rows[i->data(0, Qt::UserRole).toInt() - 1].expanded = true;
        });
        connect(t, &QTreeWidget::itemCollapsed, this, [this, n](QTreeWidgetItem *i) {
            if (!m_syncing)
                m_items[n].rows[i->data(0, Qt::UserRole).toInt() - 1].expanded = false;
        });
        break;
    }
    case Ctl::Button:
        connect(static_cast<QPushButton *>(w), &QPushButton::clicked, this, [this, n] {
            commitFocused();
            post(rt::Event::Accepted, n);
        });
        break;
    case Ctl::Check:
        connect(static_cast<QCheckBox *>(w), &QCheckBox::clicked, this, [this, n](bool on) {
            post(rt::Event::Accepted, n, [n, on](rt::Window &win) { win.setValue(n, on ? 1 : 0); });
        });
        break;
    case Ctl::Radio:
        // a radio of an option reports through its option
        if (!qobject_cast<QRadioButton *>(w)->group())
            connect(static_cast<QRadioButton *>(w), &QRadioButton::clicked, this, [this, n] {
                post(rt::Event::Accepted, n, [n](rt::Window &win) { win.setValue(n, 1); });
            });
        break;
    case Ctl::Option:
        connect(item.radios, &QButtonGroup::idClicked, this, [this, n](int id) {
            post(rt::Event::Accepted, n, [n, id](rt::Window &win) { win.setValue(n, id); });
        });
        break;
    case Ctl::Sheet:
        connect(static_cast<QTabWidget *>(w), &QTabWidget::currentChanged, this, [this, n](int index) {
            if (m_syncing || index < 0)
                return;
            post(rt::Event::NewSelection, n, [n, index](rt::Window &win) { win.setValue(n, index + 1); });
        });
        break;
    default:
        break;
    }
}

void WindowView::commit(int n)
{
    if (!m_edited.erase(n))
        return;
    auto it = m_items.find(n);
    if (it == m_items.end() || !it->second.widget)
        return;
    QWidget *w = it->second.widget;
    QVariant value;
    if (auto *e = qobject_cast<QLineEdit *>(w))
        value = e->text();
    else if (auto *t = qobject_cast<QPlainTextEdit *>(w))
        value = t->toPlainText();
    else if (auto *r = qobject_cast<QTextEdit *>(w))
        value = r->toPlainText();
    else if (auto *s = qobject_cast<QSpinBox *>(w))
        value = s->value();
    else if (auto *c = qobject_cast<QComboBox *>(w))
        value = c->currentText();
    else
        return;
    post(rt::Event::Accepted, n, [n, value](rt::Window &win) { win.setValue(n, value); });
}

void WindowView::commitFocused()
{
    if (int n = controlOf(QApplication::focusWidget()))
        commit(n);
}

void WindowView::focusMoved(QWidget *from, QWidget *to)
{
    if (int n = controlOf(from))
        commit(n);
    const int n = controlOf(to);
    if (!n || m_syncing || n == m_window->focus() || !m_window->canFocus(n))
        return;
    post(rt::Event::Selected, n, [n](rt::Window &win) { win.setFocus(n); });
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
    auto it = m_items.find(control);
    return it == m_items.end() ? nullptr : it->second.widget;
}

QAction *WindowView::actionOf(int control) const
{
    auto it = m_items.find(control);
    return it == m_items.end() ? nullptr : it->second.action;
}

bool WindowView::runtimeClaims(int code) const
{
    const int focus = m_window->focus();
    return (focus && m_window->alerts(focus, code)) || m_window->windowAlert(code) || m_boundKeys.count(code);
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
    const int vk = code & 0xFF;
    bool take = runtimeClaims(code) || vk == rt::Key::Esc || vk == rt::Key::Enter
        || (vk >= rt::Key::F1 && vk < rt::Key::F1 + 24);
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
        take = !edit;
    }
    if (!take)
        return false;
    commitFocused();
    post(rt::Event::Key, 0, {}, code);
    return true;
}

bool WindowView::takeKeyRelease(QKeyEvent *e)
{
    if (e->key() != Qt::Key_Alt || !m_altAlone)
        return false;
    m_altAlone = false;
    if (!runtimeClaims(rt::Key::Alt))
        return false;
    post(rt::Event::Key, 0, {}, rt::Key::Alt);
    return true;
}

bool WindowView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && m_host != this) {
        if (event->type() == QEvent::Close) {
            // the window's procedure decides whether it closes
            event->ignore();
            post(rt::Event::CloseWindow, 0);
            return true;
        }
        if (event->type() == QEvent::Resize && !m_syncing && m_host->isVisible())
            sizedTo(m_host->size() - chrome());
    }
    return QWidget::eventFilter(watched, event);
}

void WindowView::closeEvent(QCloseEvent *event)
{
    // a window standing alone has no host to watch: its own close box asks the runtime
    event->ignore();
    post(rt::Event::CloseWindow, 0);
}

void WindowView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_overlay)
        m_overlay->setGeometry(rect());
    if (m_host == this && !m_syncing && isVisible())
        sizedTo(size());
}

void WindowView::sizedTo(QSize pixels)
{
    const QRect r(m_lastGeometry.topLeft(), toUnits(pixels));
    if (r == m_lastGeometry)
        return;
    m_lastGeometry = r;
    post(rt::Event::Sized, 0, [r](rt::Window &win) { win.setGeometry(r); });
}

// -- model to widgets -------------------------------------------------------------

void WindowView::syncAll()
{
    std::set<int> all{0};
    for (auto &[n, item] : m_items)
        all.insert(n);
    sync(all);
}

void WindowView::sync(const std::set<int> &controls)
{
    ++m_syncing;
    for (int n : controls)
        if (n != 0)
            syncControl(n);
    if (controls.count(0))
        syncWindow();
    --m_syncing;
}

void WindowView::syncRows(int n, Item &item, const rt::ControlState &st)
{
    auto same = [](const std::vector<rt::Row> &a, const std::vector<rt::Row> &b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const rt::Row &x, const rt::Row &y) {
            return x.cells == y.cells && x.level == y.level && x.expanded == y.expanded && x.icon == y.icon;
        });
    };
    if (auto *t = qobject_cast<QTreeWidget *>(item.widget)) {
        if (!same(item.rows, st.rows)) {
            item.rows = st.rows;
            t->clear();
            // a tree's rows come flat with their levels; each hangs on the last row one level up
            std::vector<QTreeWidgetItem *> open;
            int number = 0;
            for (const auto &r : st.rows) {
                const int level = std::max(1, r.level);
                while (int(open.size()) >= level)
                    open.pop_back();
                auto *i = open.empty() ? new QTreeWidgetItem(t) : new QTreeWidgetItem(open.back());
                for (int c = 0; c < r.cells.size(); ++c)
                    i->setText(c, r.cells[c]);
                if (!r.icon.isEmpty())
                    i->setIcon(0, QIcon(r.icon));
                i->setData(0, Qt::UserRole, ++number);
                open.push_back(i);
            }
            for (QTreeWidgetItemIterator it(t); *it; ++it)
                (*it)->setExpanded(st.rows[(*it)->data(0, Qt::UserRole).toInt() - 1].expanded);
        }
        QTreeWidgetItem *current = nullptr;
        for (QTreeWidgetItemIterator it(t); *it && st.selected > 0; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == st.selected)
                current = *it;
        if (t->currentItem() != current) {
            t->setCurrentItem(current);
            if (current)
                t->scrollToItem(current);
        }
        return;
    }
    if (auto *c = qobject_cast<QComboBox *>(item.widget)) {
        QStringList choices = st.from;
        if (choices.isEmpty())
            for (const auto &r : st.rows)
                choices << r.cells.value(0);
        if (choices != item.from) {
            item.from = choices;
            c->clear();
            c->addItems(choices);
        }
        if (c->isEditable()) {
            if (!m_edited.count(n))
                c->setEditText(st.value.toString());
        } else {
            int index = st.selected - 1;
            if (index < 0 && st.value.isValid())
                index = choices.indexOf(st.value.toString());
            c->setCurrentIndex(index);
        }
    }
}

void WindowView::syncControl(int n)
{
    using rt::Ctl;
    auto it = m_items.find(n);
    if (it == m_items.end())
        return;
    Item &item = it->second;
    const rt::ControlState st = m_window->state(n);
    if (st.number != n)
        return;

    if (item.action) {
        if (item.type == Ctl::Item || item.type == Ctl::Menu || item.type == Ctl::Button)
            item.action->setText(st.text);
        item.action->setVisible(!st.hidden);
        item.action->setEnabled(!st.disabled);
        if (!item.widget || item.widget == m_toolBar)
            return;
    }
    QWidget *w = item.widget;
    if (!w)
        return;

    if (item.type == Ctl::Tab) {
        if (auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr)) {
            const int index = tabs->indexOf(w);
            tabs->setTabText(index, st.text);
            tabs->setTabVisible(index, !st.hidden);
            tabs->setTabEnabled(index, !st.disabled);
            return;
        }
    }
    if (w != m_toolBar) {
        w->setVisible(!st.hidden);
        w->setEnabled(!st.disabled);
    } else {
        // a hidden icon toolbar gives its room back (ribbon mode)
        w->setVisible(!st.hidden);
        return;
    }
    if (st.background >= 0 || st.fontColor >= 0) {
        QPalette pal = w->palette();
        if (st.background >= 0) {
            for (auto role : {QPalette::Base, QPalette::Window, QPalette::Button})
                pal.setColor(role, fromColorRef(st.background));
            w->setAutoFillBackground(true);
        }
        if (st.fontColor >= 0)
            for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
                pal.setColor(role, fromColorRef(st.fontColor));
        w->setPalette(pal);
    }
    if (w->font().weight() != QFont::Weight(std::clamp(st.fontStyle / 10 * 10, 100, 900))) {
        QFont f = w->font();
        f.setWeight(QFont::Weight(std::clamp(st.fontStyle / 10 * 10, 100, 900)));
        w->setFont(f);
    }

    switch (item.type) {
    // what the procedure puts into an editor wins over half-typed text
    case Ctl::Entry:
        if (showValue(static_cast<QLineEdit *>(w), st, &QLineEdit::text, &QLineEdit::setText))
            m_edited.erase(n);
        break;
    case Ctl::Text:
        if (showValue(static_cast<QPlainTextEdit *>(w), st, &QPlainTextEdit::toPlainText, &QPlainTextEdit::setPlainText))
            m_edited.erase(n);
        break;
    case Ctl::Rtf:
        if (showValue(static_cast<QTextEdit *>(w), st, &QTextEdit::toPlainText, &QTextEdit::setPlainText))
            m_edited.erase(n);
        break;
    case Ctl::Spin:
        static_cast<QSpinBox *>(w)->setValue(st.value.toInt());
        m_edited.erase(n);
        break;
    case Ctl::Combo: case Ctl::DropCombo: case Ctl::DropList: case Ctl::List:
        syncRows(n, item, st);
        break;
    case Ctl::Button:
        static_cast<QPushButton *>(w)->setText(buttonCaption(st.text, st.decl.key));
        break;
    case Ctl::Check:
        static_cast<QCheckBox *>(w)->setText(st.text);
        static_cast<QCheckBox *>(w)->setChecked(st.value.toInt() != 0);
        break;
    case Ctl::Radio: {
        auto *r = static_cast<QRadioButton *>(w);
        r->setText(st.text);
        if (!r->group())
            r->setChecked(st.value.toInt() != 0);
        break;
    }
    case Ctl::Option: {
        static_cast<QGroupBox *>(w)->setTitle(st.text);
        int id = st.value.toInt();
        if (!id && st.value.typeId() == QMetaType::QString)
            for (auto *b : item.radios->buttons())
                if (sameId(mnemonicFree(b->text()), mnemonicFree(st.value.toString())))
                    id = item.radios->id(b);
        if (QAbstractButton *b = item.radios->button(id)) {
            b->setChecked(true);
        } else if (item.radios->checkedButton()) {
            item.radios->setExclusive(false);
            item.radios->checkedButton()->setChecked(false);
            item.radios->setExclusive(true);
        }
        break;
    }
    case Ctl::Group: case Ctl::Tab:
        static_cast<QGroupBox *>(w)->setTitle(st.text);
        break;
    case Ctl::Sheet: {
        auto *tabs = static_cast<QTabWidget *>(w);
        if (st.value.toInt() > 0 && st.value.toInt() <= tabs->count())
            tabs->setCurrentIndex(st.value.toInt() - 1);
        break;
    }
    case Ctl::Prompt:
        static_cast<QLabel *>(w)->setText(st.text);
        break;
    case Ctl::String: {
        // a string shows its variable when it has one, its text otherwise
        const QString shown = st.value.isValid() ? st.value.toString() : st.text;
        static_cast<QLabel *>(w)->setText(shown);
        break;
    }
    case Ctl::Image:
        if (item.text != st.text) {
            item.text = st.text;
            static_cast<QLabel *>(w)->setPixmap(QPixmap(st.text.isEmpty() ? st.decl.icon : st.text));
        }
        break;
    case Ctl::Progress:
        static_cast<QProgressBar *>(w)->setValue(std::clamp(st.progress, 0, 100));
        break;
    default:
        break;
    }
}

void WindowView::placeHost()
{
    const QRect g = m_window->geometry();
    const QSize pixels = toPixels(g.size());
    if (pixels != m_designPixels) {
        m_designPixels = pixels;
        updateGeometry();
    }
    if (g.size().isEmpty())
        return;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(m_host.data()))
        sub->resize(sub->sizeHint());
    else if (m_host)
        m_host->resize(pixels);
    if (m_host && (g.x() || g.y()))
        m_host->move(toPixels(QRect(g.topLeft(), QSize())).topLeft());
}

void WindowView::syncWindow()
{
    if (!m_host)
        return;
    m_host->setWindowTitle(m_window->title());
    const QRect g = m_window->geometry();
    if (g != m_lastGeometry || !m_host->isVisible()) {
        m_lastGeometry = g;
        placeHost();
        if (m_window->minimumSize().isValid()) {
            // inside a subwindow or dialog the limit is the client area's; the frame's is its own
            QWidget *limited = qobject_cast<QMainWindow *>(m_host.data()) ? m_host.data() : this;
            limited->setMinimumSize(toPixels(m_window->minimumSize()));
        }
    }
    const bool hidden = m_window->isHidden();
    if (m_host->isVisible() == hidden)
        m_host->setVisible(!hidden);
    if (m_window->isIconized() != m_host->isMinimized())
        m_window->isIconized() ? m_host->showMinimized() : m_host->showNormal();
    else if (m_window->isMaximized() != m_host->isMaximized())
        m_window->isMaximized() ? m_host->showMaximized() : m_host->showNormal();
    const bool active = m_window->isActive();
    if (active && !m_lastActive) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(m_host.data()); sub && sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
        m_host->raise();
        m_host->activateWindow();
    }
    m_lastActive = active;
    if (auto *main = qobject_cast<QMainWindow *>(m_host.data()))
        syncStatusBar(main);
    applyFocus();
    m_overlay->setGeometry(rect());
    m_overlay->setDrawings(m_window->drawings());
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
    if (!w || w->hasFocus() || !w->isVisibleTo(this))
        return;
    // a window in the background does not take the focus from the one the user works in
    if (auto *sub = qobject_cast<QMdiSubWindow *>(m_host.data()); sub && sub->mdiArea()
        && sub->mdiArea()->activeSubWindow() && sub->mdiArea()->activeSubWindow() != sub)
        return;
    ++m_syncing;
    w->setFocus(Qt::OtherFocusReason);
    --m_syncing;
}

} // namespace ui
