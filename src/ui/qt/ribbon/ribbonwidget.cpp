#include "ribbonwidget.h"

#include "runtime/register.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionTab>
#include <QStyleOptionToolButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {
namespace {

constexpr int kLargeIcon = 32;
constexpr int kSmallIcon = 16;
constexpr int kSmallRows = 3;     // small buttons stand three to a column

bool hasTag(const rt::ControlState &c, const QString &tag) { return c.decl.from.contains(tag); }

int tagValue(const rt::ControlState &c, const QString &key)
{
    for (const QString &t : c.decl.from)
        if (t.startsWith(key + QLatin1Char('=')))
            return t.mid(key.size() + 1).toInt();
    return 0;
}

std::vector<rt::ControlState> childrenOf(const std::vector<rt::ControlState> &all, const QString &parent)
{
    std::vector<rt::ControlState> out;
    for (const auto &c : all)
        if (c.decl.parent == parent)
            out.push_back(c);
    return out;
}

// Ribbon captions mark access keys with "&"; a literal one is "&&".
QString shown(const QString &caption) { return caption; }

// A long caption under a large icon takes two lines, cut at the blank
// nearest its middle, rather than making the button wide.
QString twoLines(const QString &text)
{
    if (text.size() <= 12)
        return text;
    const int mid = text.size() / 2;
    int cut = text.lastIndexOf(QLatin1Char(' '), mid);
    if (cut < 0)
        cut = text.indexOf(QLatin1Char(' '), mid);
    return cut > 0 ? text.left(cut) + QLatin1Char('\n') + text.mid(cut + 1) : text;
}

// The one focus mark of the ribbon: every control that takes the keyboard
// draws it while it has the focus, however the focus came (a click, Tab, the
// window activated) and whatever the style would draw or leave out.
void paintFocusMark(QPainter &p, const QRect &r, const QPalette &palette)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(palette.color(QPalette::Active, QPalette::Highlight), 2));
    p.drawRect(r.adjusted(1, 1, -1, -1));
    p.setPen(QPen(Qt::white, 1));
    p.drawRect(r.adjusted(2, 2, -3, -3));
    p.restore();
}

// A ribbon button: the style's own focus rectangle is left out (it comes
// only after keyboard focus changes in some styles), the ribbon's mark drawn.
class RibbonButton : public QToolButton {
public:
    using QToolButton::QToolButton;

protected:
    void initStyleOption(QStyleOptionToolButton *option) const override
    {
        QToolButton::initStyleOption(option);
        option->state &= ~QStyle::State_HasFocus;
    }
    void paintEvent(QPaintEvent *event) override
    {
        QToolButton::paintEvent(event);
        if (hasFocus()) {
            QPainter p(this);
            paintFocusMark(p, rect(), palette());
        }
    }
};

// The tab bar marks its current tab while it has the keyboard.
class RibbonTabs : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    void initStyleOption(QStyleOptionTab *option, int tabIndex) const override
    {
        QTabBar::initStyleOption(option, tabIndex);
        option->state &= ~QStyle::State_HasFocus;
    }
    void paintEvent(QPaintEvent *event) override
    {
        QTabBar::paintEvent(event);
        if (hasFocus() && currentIndex() >= 0) {
            QPainter p(this);
            paintFocusMark(p, tabRect(currentIndex()), palette());
        }
    }
};

} // namespace

// A group of the ribbon in one of its two forms: as declared (large buttons
// with their captions under the icon, small ones three to a column) or
// reduced (every button small, three to a column), which a tab too narrow
// for all its groups takes, group by group from the right.
class RibbonGroup : public QFrame {
public:
    struct Entry {
        QToolButton *button;
        QString caption;
        bool large;
        bool separator;
    };

    RibbonGroup(const QString &caption, bool reducible) : m_reducible(reducible)
    {
        setFrameShape(QFrame::StyledPanel);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(2, 2, 2, 1);
        column->setSpacing(1);
        m_body = new QWidget(this);
        column->addWidget(m_body, 1);
        auto *label = new QLabel(caption, this);
        label->setAlignment(Qt::AlignCenter);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, QColor(0x60, 0x60, 0x60));
        label->setPalette(pal);
        column->addWidget(label);
    }

    void add(const Entry &e)
    {
        e.button->setParent(m_body);
        m_entries.push_back(e);
    }
    bool reducible() const { return m_reducible; }
    bool reduced() const { return m_reduced; }

    /** The group's width in a form; measured once, again after a button was
     *  shown or hidden or the font changed. */
    int widthIn(bool reduced)
    {
        int &w = reduced ? m_widthReduced : m_widthDeclared;
        if (w < 0) {
            const bool was = m_reduced;
            arrange(reduced);
            w = sizeHint().width();
            arrange(was);
        }
        return w;
    }
    void setReduced(bool reduced)
    {
        if (reduced != m_reduced || !m_body->layout())
            arrange(reduced);
    }
    void forgetWidths() { m_widthDeclared = m_widthReduced = -1; }
    /** Laid out anew with the buttons shown now. */
    void refresh()
    {
        forgetWidths();
        arrange(m_reduced);
    }

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            forgetWidths();
        QFrame::changeEvent(event);
    }

private:
    void arrange(bool reduced)
    {
        m_reduced = reduced;
        delete m_body->layout();
        auto *body = new QHBoxLayout(m_body);
        body->setContentsMargins(0, 0, 0, 0);
        body->setSpacing(2);
        QVBoxLayout *smalls = nullptr;
        int inColumn = 0;
        for (const Entry &e : m_entries) {
            if (e.button->isHidden())
                continue;
            const bool large = e.large && !reduced;
            // the second flag starts a new run of buttons, drawn after a separator
            if (e.separator && body->count() > 0) {
                auto *line = new QFrame(m_body);
                line->setFrameShape(QFrame::VLine);
                line->setFrameShadow(QFrame::Sunken);
                body->addWidget(line);
                smalls = nullptr;
            }
            style(e, large);
            if (large) {
                body->addWidget(e.button, 0, Qt::AlignTop);
                smalls = nullptr;
                continue;
            }
            if (!smalls || inColumn == kSmallRows) {
                smalls = new QVBoxLayout;
                smalls->setSpacing(0);
                body->addLayout(smalls);
                inColumn = 0;
            }
            smalls->addWidget(e.button);
            ++inColumn;
        }
        if (smalls && inColumn < kSmallRows)
            smalls->addStretch(1);
        // the separators of the form left behind
        for (QFrame *line : m_body->findChildren<QFrame *>(Qt::FindDirectChildrenOnly))
            if (body->indexOf(line) < 0) {
                line->hide();
                line->deleteLater();
            }
        body->activate();
        m_body->updateGeometry();
        updateGeometry();
    }

    static void style(const Entry &e, bool large)
    {
        QToolButton *b = e.button;
        b->setMinimumWidth(0);
        const bool icon = !b->icon().isNull();
        b->setText(large ? twoLines(e.caption) : e.caption);
        if (icon) {
            b->setIconSize(large ? QSize(kLargeIcon, kLargeIcon) : QSize(kSmallIcon, kSmallIcon));
            b->setToolButtonStyle(large ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
        } else {
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        }
        if (large)
            b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
        else
            b->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
        // never narrower than the caption: a ribbon that clips its captions is unreadable
        b->setMinimumWidth(std::max(large ? 56 : 0, b->sizeHint().width()));
    }

    QWidget *m_body = nullptr;
    std::vector<Entry> m_entries;
    bool m_reducible = true;
    bool m_reduced = false;
    int m_widthDeclared = -1;
    int m_widthReduced = -1;
};

RibbonWidget::RibbonWidget(rt::WindowPtr model, QMdiArea *mdi, QWidget *parent)
    : QWidget(parent), m_model(std::move(model)), m_mdi(mdi)
{
    build();
    sync();
    // the model changes on the frame's thread; what it shows is read here
    m_timer = new QTimer(this);
    m_timer->setInterval(150);
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (!m_model->isOpen()) {
            m_timer->stop();
            if (m_bar)
                m_bar->deleteLater();
            else
                deleteLater();
            return;
        }
        sync();
    });
    m_timer->start();
}

RibbonWidget *RibbonWidget::attach(QMainWindow *frame, QMdiArea *mdi, const rt::WindowPtr &model)
{
    auto *bar = new QToolBar(QStringLiteral("MainMenu"), frame);
    bar->setObjectName(QStringLiteral("MainCommandBars"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->toggleViewAction()->setVisible(false);
    auto *ribbon = new RibbonWidget(model, mdi, bar);
    ribbon->m_bar = bar;
    bar->addWidget(ribbon);
    frame->addToolBar(Qt::TopToolBarArea, bar);
    frame->insertToolBarBreak(bar);
    // the ribbon takes the classic menu bar's place; it comes back with the classic mode
    if (QWidget *menu = frame->menuWidget()) {
        menu->hide();
        connect(bar, &QObject::destroyed, menu, [menu = QPointer<QWidget>(menu)] {
            if (menu)
                menu->show();
        });
    }
    return ribbon;
}

void RibbonWidget::build()
{
    const std::vector<int> numbers = m_model->controls();
    std::vector<rt::ControlState> all;
    all.reserve(numbers.size());
    for (int n : numbers)
        all.push_back(m_model->state(n));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    for (const auto &c : all)
        if (c.decl.id == QLatin1String("SB1")) {
            auto *app = new RibbonButton(this);
            app->setText(c.text);
            app->setObjectName(QStringLiteral("SB1"));
            app->setPopupMode(QToolButton::InstantPopup);
            app->setToolButtonStyle(Qt::ToolButtonTextOnly);
            app->setStyleSheet(QStringLiteral("QToolButton { background: #1f5fa8; color: white; font-weight: bold; padding: 3px 14px; }"
                                              "QToolButton::menu-indicator { image: none; }"));
            auto *menu = new QMenu(app);
            fillMenu(menu, c.decl.id, all);
            app->setMenu(menu);
            top->addWidget(app);
            m_items[c.number].widget = app;
        }
    m_tabs = new RibbonTabs(this);
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    top->addWidget(m_tabs, 1);
    outer->addLayout(top);

    m_pages = new QStackedWidget(this);
    for (const auto &tab : all) {
        if (tab.decl.type != rt::Ctl::Tab)
            continue;
        const int index = m_tabs->addTab(shown(tab.text));
        m_tabIndex[tab.number] = index;
        Page page;
        page.content = new QWidget;
        auto *row = new QHBoxLayout(page.content);
        row->setContentsMargins(4, 2, 4, 2);
        row->setSpacing(2);
        for (const auto &group : childrenOf(all, tab.decl.id))
            if (group.decl.type == rt::Ctl::Group) {
                RibbonGroup *g = buildGroup(group, all);
                row->addWidget(g);
                page.groups.push_back(g);
            }
        row->addStretch(1);
        // only a frame too narrow for every group reduced scrolls; the
        // scroll area is no stop of the Tab key, its buttons are
        page.scroll = new QScrollArea;
        page.scroll->setFocusPolicy(Qt::NoFocus);
        page.scroll->setFrameShape(QFrame::NoFrame);
        page.scroll->setWidgetResizable(true);
        page.scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        page.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        page.scroll->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
        page.scroll->setWidget(page.content);
        page.scroll->viewport()->installEventFilter(this);
        m_pages->addWidget(page.scroll);
        m_pageList.push_back(page);
    }
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    outer->addWidget(m_pages);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setMinimumWidth(0);
}

RibbonGroup *RibbonWidget::buildGroup(const rt::ControlState &group, const std::vector<rt::ControlState> &all)
{
    auto *g = new RibbonGroup(shown(group.text).remove(QLatin1Char('&')), tagValue(group, QStringLiteral("allowReduce")) != 0);
    for (const auto &c : childrenOf(all, group.decl.id)) {
        const bool large = !hasTag(c, QStringLiteral("small")) && c.decl.type != rt::Ctl::List;
        g->add({buildButton(c, all), shown(c.text), large, hasTag(c, QStringLiteral("separator"))});
    }
    g->setReduced(false);
    m_items[group.number].widget = g;
    return g;
}

QToolButton *RibbonWidget::buildButton(const rt::ControlState &c, const std::vector<rt::ControlState> &all)
{
    auto *b = new RibbonButton;
    b->setObjectName(c.decl.id);
    b->setText(shown(c.text));
    b->setToolTip(QString(c.text).remove(QLatin1Char('&')));
    b->setAutoRaise(true);
    b->setIcon(ribbonIcon(c.decl.icon));
    if (c.decl.type == rt::Ctl::Menu) {
        auto *menu = new QMenu(b);
        fillMenu(menu, c.decl.id, all);
        b->setMenu(menu);
        b->setPopupMode(QToolButton::InstantPopup);
    } else if (c.decl.type == rt::Ctl::List) {
        auto *menu = new QMenu(b);
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillWindowList(menu); });
        b->setMenu(menu);
        b->setPopupMode(QToolButton::InstantPopup);
    } else {
        connect(b, &QToolButton::clicked, this, [this, c] { choose(c); });
    }
    m_items[c.number].widget = b;
    return b;
}

// The one layout rule of a tab: its groups as declared while they fit the
// width; else reduced one by one from the right, each group that may be
// and whose reduced form is narrower, until the rest fits. Only what does
// not fit even so scrolls.
void RibbonWidget::fit(Page &page)
{
    const int available = page.scroll->viewport()->width();
    auto *row = page.content->layout();
    const QMargins m = row->contentsMargins();
    int total = m.left() + m.right();
    for (RibbonGroup *g : page.groups)
        if (!g->isHidden())
            total += g->widthIn(false) + row->spacing();
    std::vector<bool> reduce(page.groups.size(), false);
    for (std::size_t i = page.groups.size(); i-- > 0 && total > available;) {
        RibbonGroup *g = page.groups[i];
        if (g->isHidden() || !g->reducible() || g->widthIn(true) >= g->widthIn(false))
            continue;
        reduce[i] = true;
        total -= g->widthIn(false) - g->widthIn(true);
    }
    for (std::size_t i = 0; i < page.groups.size(); ++i)
        page.groups[i]->setReduced(reduce[i]);
    page.content->layout()->activate();
    const int height = page.content->minimumSizeHint().height();
    const int bar = total > available ? page.scroll->horizontalScrollBar()->sizeHint().height() : 0;
    page.scroll->setMinimumHeight(height + bar);
}

bool RibbonWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        for (Page &page : m_pageList)
            if (watched == page.scroll->viewport())
                fit(page);
    return QWidget::eventFilter(watched, event);
}

void RibbonWidget::fillMenu(QMenu *menu, const QString &parent, const std::vector<rt::ControlState> &all)
{
    for (const auto &c : childrenOf(all, parent)) {
        if (hasTag(c, QStringLiteral("separator")) && !menu->isEmpty())
            menu->addSeparator();
        const QIcon icon = ribbonIcon(c.decl.icon);
        if (c.decl.type == rt::Ctl::Menu) {
            QMenu *sub = menu->addMenu(icon, c.text);
            fillMenu(sub, c.decl.id, all);
            m_items[c.number].action = sub->menuAction();
            continue;
        }
        QAction *a = menu->addAction(icon, c.text);
        connect(a, &QAction::triggered, this, [this, c] { choose(c); });
        m_items[c.number].action = a;
    }
}

void RibbonWidget::choose(const rt::ControlState &c)
{
    // every choice, the window arrangements too, goes to the frame's ribbon object
    rt::procedures::call(QStringLiteral("MainCommandBars"), c.decl.id);
}

void RibbonWidget::fillWindowList(QMenu *menu)
{
    menu->clear();
    if (!m_mdi)
        return;
    for (QMdiSubWindow *w : m_mdi->subWindowList()) {
        QAction *a = menu->addAction(w->windowTitle());
        a->setCheckable(true);
        a->setChecked(w == m_mdi->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, w = QPointer<QMdiSubWindow>(w)] {
            if (w && m_mdi)
                m_mdi->setActiveSubWindow(w);
        });
    }
}

void RibbonWidget::sync()
{
    bool shownChanged = false;
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        const bool hidden = m_model->hidden(it.key());
        const bool disabled = m_model->disabled(it.key());
        if (it->widget) {
            shownChanged = shownChanged || it->widget->isHidden() != hidden;
            it->widget->setVisible(!hidden);
            it->widget->setEnabled(!disabled);
        }
        if (it->action) {
            it->action->setVisible(!hidden);
            it->action->setEnabled(!disabled);
        }
    }
    for (auto it = m_tabIndex.begin(); it != m_tabIndex.end(); ++it) {
        m_tabs->setTabVisible(it.value(), !m_model->hidden(it.key()));
        m_tabs->setTabEnabled(it.value(), !m_model->disabled(it.key()));
    }
    // a button shown or hidden changes what its group needs
    if (shownChanged)
        for (Page &page : m_pageList) {
            for (RibbonGroup *g : page.groups)
                g->refresh();
            fit(page);
        }
}

void RibbonWidget::showTab(const QString &name)
{
    // by the tabs' own numbers: a button may bear a tab's name ("Rozrachunki")
    for (auto it = m_tabIndex.cbegin(); it != m_tabIndex.cend(); ++it)
        if (m_model->idOf(it.key()) == name)
            m_tabs->setCurrentIndex(it.value());
}

} // namespace ui
