#include "ribbonwidget.h"

#include "runtime/register.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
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

} // namespace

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
            auto *app = new QToolButton(this);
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
    m_tabs = new QTabBar(this);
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
        auto *page = new QWidget;
        auto *row = new QHBoxLayout(page);
        row->setContentsMargins(4, 2, 4, 2);
        row->setSpacing(2);
        for (const auto &group : childrenOf(all, tab.decl.id))
            if (group.decl.type == rt::Ctl::Group)
                row->addWidget(buildGroup(group, all));
        row->addStretch(1);
        // a tab wider than the frame scrolls instead of widening the frame
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        scroll->setWidget(page);
        scroll->setMinimumHeight(page->sizeHint().height() + scroll->horizontalScrollBar()->sizeHint().height());
        m_pages->addWidget(scroll);
    }
    connect(m_tabs, &QTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    outer->addWidget(m_pages);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setMinimumWidth(0);
}

QWidget *RibbonWidget::buildGroup(const rt::ControlState &group, const std::vector<rt::ControlState> &all)
{
    auto *frame = new QFrame;
    frame->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(2, 2, 2, 1);
    column->setSpacing(1);
    auto *body = new QHBoxLayout;
    body->setSpacing(2);
    QVBoxLayout *smalls = nullptr;
    int inColumn = 0;
    for (const auto &c : childrenOf(all, group.decl.id)) {
        const bool large = !hasTag(c, QStringLiteral("small")) && c.decl.type != rt::Ctl::List;
        // the second flag starts a new run of buttons, drawn after a separator
        if (hasTag(c, QStringLiteral("separator")) && body->count() > 0) {
            auto *line = new QFrame;
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Sunken);
            body->addWidget(line);
            smalls = nullptr;
        }
        QToolButton *b = buildButton(c, all, large);
        if (large) {
            body->addWidget(b, 0, Qt::AlignTop);
            smalls = nullptr;
            continue;
        }
        if (!smalls || inColumn == kSmallRows) {
            smalls = new QVBoxLayout;
            smalls->setSpacing(0);
            body->addLayout(smalls);
            inColumn = 0;
        }
        smalls->addWidget(b);
        ++inColumn;
    }
    if (smalls && inColumn < kSmallRows)
        smalls->addStretch(1);
    column->addLayout(body, 1);
    auto *caption = new QLabel(shown(group.text).remove(QLatin1Char('&')));
    caption->setAlignment(Qt::AlignCenter);
    QPalette pal = caption->palette();
    pal.setColor(QPalette::WindowText, QColor(0x60, 0x60, 0x60));
    caption->setPalette(pal);
    column->addWidget(caption);
    m_items[group.number].widget = frame;
    return frame;
}

QToolButton *RibbonWidget::buildButton(const rt::ControlState &c, const std::vector<rt::ControlState> &all, bool large)
{
    auto *b = new QToolButton;
    b->setObjectName(c.decl.id);
    b->setText(shown(c.text));
    b->setToolTip(QString(c.text).remove(QLatin1Char('&')));
    b->setAutoRaise(true);
    const QIcon icon = ribbonIcon(c.decl.icon);
    if (!icon.isNull()) {
        b->setIcon(icon);
        b->setIconSize(large ? QSize(kLargeIcon, kLargeIcon) : QSize(kSmallIcon, kSmallIcon));
        b->setToolButtonStyle(large ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    } else {
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    // never narrower than the caption: a ribbon that clips its captions is unreadable
    if (large) {
        b->setMinimumWidth(56);
        b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
    } else {
        b->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    }
    if (large && b->text().size() > 12) {
        // a long caption takes two lines under the icon rather than a wide button
        QString t = b->text();
        const int mid = t.size() / 2;
        int cut = t.lastIndexOf(QLatin1Char(' '), mid);
        if (cut < 0)
            cut = t.indexOf(QLatin1Char(' '), mid);
        if (cut > 0)
            b->setText(t.left(cut) + QLatin1Char('\n') + t.mid(cut + 1));
    }

    b->setMinimumWidth(std::max(b->minimumWidth(), b->sizeHint().width()));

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
    for (auto it = m_items.begin(); it != m_items.end(); ++it) {
        const bool hidden = m_model->hidden(it.key());
        const bool disabled = m_model->disabled(it.key());
        if (it->widget) {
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
}

void RibbonWidget::showTab(const QString &name)
{
    const int index = m_tabIndex.value(m_model->ctl(name), -1);
    if (index >= 0)
        m_tabs->setCurrentIndex(index);
}

} // namespace ui
