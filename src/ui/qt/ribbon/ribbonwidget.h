#pragma once

#include "runtime/window.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <vector>

class QMainWindow;
class QScrollArea;
class QMdiArea;
class QStackedWidget;
class QTabBar;
class QTimer;
class QToolBar;
class QToolButton;
class QAction;

namespace ui {

class RibbonGroup;

/** The ribbon: draws the frame's ribbon model (a window model of procedure
 *  "MainCommandBars") as an application button, tabs, groups and buttons. A
 *  choice, the tile, cascade and arrange buttons' too, is reported to the
 *  runtime by name; the window list acts on the frame's MDI area directly. The
 *  model's enabled and hidden state is shown as it changes. Every control
 *  that takes the keyboard draws the ribbon's one focus mark while it has
 *  it; a tab too narrow for its groups reduces them from the right. */
class RibbonWidget : public QWidget {
    Q_OBJECT
public:
    RibbonWidget(rt::WindowPtr model, QMdiArea *mdi, QWidget *parent = nullptr);

    /** Puts a ribbon for the model at the top of the frame, above the MDI
     *  area, in a bar of its own; it removes itself when the model closes. */
    static RibbonWidget *attach(QMainWindow *frame, QMdiArea *mdi, const rt::WindowPtr &model);

    /** Re-reads the enabled and hidden state of every control. */
    void sync();

    const rt::WindowPtr &model() const { return m_model; }
    /** The tab shown, by its name. */
    void showTab(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Page {
        QScrollArea *scroll = nullptr;
        QWidget *content = nullptr;
        std::vector<RibbonGroup *> groups;
    };
    struct Item {
        QPointer<QWidget> widget;
        QPointer<QAction> action;
    };
    void build();
    RibbonGroup *buildGroup(const rt::ControlState &group, const std::vector<rt::ControlState> &all);
    QToolButton *buildButton(const rt::ControlState &c, const std::vector<rt::ControlState> &all);
    void fit(Page &page);
    void fillMenu(QMenu *menu, const QString &parent, const std::vector<rt::ControlState> &all);
    void choose(const rt::ControlState &c);
    void fillWindowList(QMenu *menu);

    rt::WindowPtr m_model;
    QPointer<QMdiArea> m_mdi;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    QTimer *m_timer = nullptr;
    QPointer<QToolBar> m_bar;
    QHash<int, Item> m_items;        // model control -> what shows it
    QHash<int, int> m_tabIndex;      // model tab -> index in the tab bar
    std::vector<Page> m_pageList;    // in the order of the tabs
};

/** The icon of one of the program's named pictures ("~rib_kasa.ico") from the
 *  installed icon theme; a null icon where none fits, so that text stands alone. */
QIcon ribbonIcon(const QString &picture);

} // namespace ui
