#include "ui/qt/qtview.h"
#include "ui/qt/windowview.h"

#include "runtime/events.h"
#include "runtime/message.h"
#include "runtime/popup.h"
#include "runtime/threads.h"
#include "runtime/toolkit.h"
#include "runtime/windowmanager.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>
#include <mutex>

#include <gtest/gtest.h>

#include <atomic>

namespace {

using rt::control;

rt::WindowDecl frameDecl()
{
    rt::WindowDecl d;
    d.title = QStringLiteral("KV-Zordi dla Windows");
    d.width = 528;
    d.height = 234;
    d.frame = true;
    d.resizable = true;
    d.controls = {control("?MENUBAR", rt::Ctl::MenuBar), control("?1", rt::Ctl::Menu, "&System", "?MENUBAR"),
                  control("?1_K", rt::Ctl::Item, "&Koniec", "?1")};
    return d;
}

// A company form on its own thread that asks before it saves.
class CompanyForm : public rt::WindowManager {
public:
    explicit CompanyForm(std::atomic<int> &answer) : m_answer(answer) {}

    rt::Level Init() override
    {
        const rt::Level level = rt::WindowManager::Init();
        rt::WindowDecl d;
        d.title = QStringLiteral("Dane firmy: Zakład Łączności „Żuraw”");
        d.width = 220;
        d.height = 90;
        d.controls = {control("?P1", rt::Ctl::Prompt, "&Nazwa:"), control("?FIR:NAZWA", rt::Ctl::Entry),
                      control("?Odpowiedz", rt::Ctl::String), control("?Zapisz", rt::Ctl::Button, "&Zapisz"),
                      control("?Zamknij", rt::Ctl::Button, "Za&mknij")};
        Open(d, QStringLiteral("Firma"));
        AddItem(ctl("?Zamknij"), rt::Response::Cancelled);
        return level;
    }

    rt::Level TakeAccepted() override
    {
        if (field() == ctl("?Zapisz")) {
            const int a = rt::Message(QStringLiteral("Czy zapisać zmiany w danych firmy?|Zmienią się nazwa i adres."),
                                      QStringLiteral("KV-Zordi: Pytanie"), rt::Icon::Question,
                                      QStringLiteral("&Tak|&Nie|&Anuluj"), 1);
            window->setValue(ctl("?Odpowiedz"), a);
            m_answer = a;
        }
        return rt::WindowManager::TakeAccepted();
    }

private:
    std::atomic<int> &m_answer;
};

// Thread 1 is the frame's thread: while the test waits it runs the frame's
// loop as the program would, through the view's pump, and keeps what arrives.
struct FrameThread {
    rt::WindowPtr frame;
    std::vector<int> events;

    bool waitUntil(const std::function<bool()> &pred)
    {
        QElapsedTimer t;
        t.start();
        while (!pred()) {
            if (t.elapsed() > 10000)
                return false;
            if (auto m = rt::waitEventFor(20)) {
                if (m->apply)
                    m->apply();
                events.push_back(m->event);
            }
        }
        return true;
    }
};

QMessageBox *shownMessageBox()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            return box;
    return nullptr;
}

QPushButton *buttonWithText(QWidget *in, const QString &text)
{
    for (auto *b : in->findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

} // namespace

TEST(QtViewTest, ToolWindowAsksFromItsThreadWhileTheFrameKeepsWorking)
{
    ui::QtView view;
    view.install();
    FrameThread t1;
    t1.frame = rt::Window::create(frameDecl(), QStringLiteral("Main"));
    t1.frame->open();

    ASSERT_TRUE(t1.waitUntil([&] { return view.frame() && view.frame()->isVisible(); }));
    QMainWindow *frame = view.frame();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("KV-Zordi dla Windows"));
    ASSERT_FALSE(frame->menuBar()->actions().isEmpty());
    EXPECT_EQ(frame->menuBar()->actions().first()->text(), QStringLiteral("&System"));

    std::atomic<int> answer{0};
    const int tool = rt::start([&answer](const QString &, const QString &, const QString &) {
        CompanyForm form(answer);
        form.Run();
    }, 30000);
    ASSERT_NE(tool, 1);

    QMdiArea *mdi = view.mdiArea();
    ASSERT_TRUE(t1.waitUntil([&] { return mdi->subWindowList().size() == 1 && mdi->subWindowList().first()->isVisible(); }));
    QMdiSubWindow *sub = mdi->subWindowList().first();
    EXPECT_EQ(sub->windowTitle(), QStringLiteral("Dane firmy: Zakład Łączności „Żuraw”"));
    auto *form = qobject_cast<ui::WindowView *>(sub->widget());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->window()->thread(), tool);

    QPushButton *save = buttonWithText(sub, QStringLiteral("&Zapisz"));
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(save, Qt::LeftButton);

    ASSERT_TRUE(t1.waitUntil([] { return shownMessageBox() != nullptr; }));
    QMessageBox *box = shownMessageBox();
    EXPECT_EQ(box->windowTitle(), QStringLiteral("KV-Zordi: Pytanie"));
    EXPECT_EQ(box->text(), QStringLiteral("Czy zapisać zmiany w danych firmy?\nZmienią się nazwa i adres."));
    ASSERT_EQ(box->buttons().size(), 3);
    EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("&Tak"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);   // the box stops only its own thread

    // while the tool's thread waits for the answer, the frame takes a resize
    // and hands it to its thread, and the GUI thread's timers keep running
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);
    const QSize bigger = frame->size() + QSize(160, 90);
    frame->resize(bigger);
    const int widthUnits = view.viewOf(t1.frame)->toUnits(bigger).width();
    ASSERT_TRUE(t1.waitUntil([&] {
        return t1.frame->geometry().width() == widthUnits && ticks >= 3
            && std::count(t1.events.begin(), t1.events.end(), int(rt::Event::Sized)) == 1;
    }));
    EXPECT_EQ(answer.load(), 0);
    EXPECT_EQ(shownMessageBox(), box);

    QTest::mouseClick(buttonWithText(box, QStringLiteral("&Nie")), Qt::LeftButton);
    ASSERT_TRUE(t1.waitUntil([&] { return answer.load() == 2; }));
    auto *shown = qobject_cast<QLabel *>(form->widgetOf(form->window()->ctl("?Odpowiedz")));
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(t1.waitUntil([&] { return shown->text() == QStringLiteral("2"); }));

    // the close box asks the tool's thread, which ends its window
    sub->close();
    ASSERT_TRUE(t1.waitUntil([&] { return mdi->subWindowList().isEmpty() && !rt::isAlive(tool); }));
    EXPECT_TRUE(rt::joinAll(5000));

    t1.frame->close();
    ASSERT_TRUE(t1.waitUntil([&] { return view.frame() == nullptr; }));
}

namespace {

struct Seen {
    int event;
    QString id;
    QVariant value;
    bool operator==(const Seen &o) const { return event == o.event && id == o.id && value == o.value; }
};

// A form that keeps every field event it handles with the value its control
// had by then, so that the test sees what the user's input did on its thread.
class RecordingForm : public rt::WindowManager {
public:
    RecordingForm(std::mutex &mutex, std::vector<Seen> &seen) : m_mutex(mutex), m_seen(seen) {}

    rt::Level Init() override
    {
        const rt::Level level = rt::WindowManager::Init();
        rt::WindowDecl d;
        d.title = QStringLiteral("Konta");
        d.width = 220;
        d.height = 160;
        auto ok = control("?OK", rt::Ctl::Button, "&OK");
        ok.key = rt::Key::F2;
        auto list = control("?L", rt::Ctl::List);
        list.columns = QStringList{"Konto", "Nazwa"};
        d.controls = {control("?E1", rt::Ctl::Entry), control("?C1", rt::Ctl::Check, "Płatnik VAT"),
                      control("?OPT", rt::Ctl::Option, "Rodzaj"), control("?R1", rt::Ctl::Radio, "Spółka", "?OPT"),
                      control("?R2", rt::Ctl::Radio, "Osoba fizyczna", "?OPT"), list, ok};
        Open(d, QStringLiteral("Konta"));
        std::vector<rt::Row> rows(2);
        rows[0].cells = QStringList{"201", "Rozrachunki"};
        rows[1].cells = QStringList{"202", "Dostawcy"};
        window->setRows(ctl("?L"), rows);
        AddItem(ctl("?OK"), rt::Response::Completed);
        return level;
    }

    rt::Level TakeEvent() override
    {
        if (field() > 0 && event() != rt::Event::Selected) {
            const QVariant v = event() == rt::Event::NewSelection ? QVariant(window->selected(field())) : window->value(field());
            std::lock_guard lock(m_mutex);
            m_seen.push_back({event(), window->idOf(field()), window->typeOf(field()) == rt::Ctl::Button ? QVariant() : v});
        }
        return rt::WindowManager::TakeEvent();
    }

private:
    std::mutex &m_mutex;
    std::vector<Seen> &m_seen;
};

/** The Qt view with the frame on this thread and one form on a thread of
 *  its own, as the user sees it: what the form's thread handles is kept. */
struct FormInView {
    ui::QtView view;
    FrameThread t1;
    std::mutex mutex;
    std::vector<Seen> seen;
    int tool = 0;
    ui::WindowView *form = nullptr;

    bool start(const std::function<void()> &run)
    {
        view.install();
        t1.frame = rt::Window::create(frameDecl(), QStringLiteral("Main"));
        t1.frame->open();
        tool = rt::start([run](const QString &, const QString &, const QString &) { run(); }, 30000);
        if (!t1.waitUntil([&] { return view.mdiArea() && view.mdiArea()->subWindowList().size() == 1; }))
            return false;
        form = qobject_cast<ui::WindowView *>(view.mdiArea()->subWindowList().first()->widget());
        QApplication::setActiveWindow(view.frame());
        return form != nullptr;
    }
    QWidget *widget(const char *id) const { return form->widgetOf(form->window()->ctl(QString::fromLatin1(id))); }
    size_t count()
    {
        std::lock_guard lock(mutex);
        return seen.size();
    }
    bool finish()
    {
        if (!t1.waitUntil([&] { return !rt::isAlive(tool); }))
            return false;
        t1.frame->close();
        return t1.waitUntil([&] { return view.frame() == nullptr; });
    }
};

} // namespace

TEST(QtViewTest, WhatTheUserDoesReachesTheWindowsThreadAsItsEvents)
{
    FormInView f;
    ASSERT_TRUE(f.start([&f] {
        RecordingForm form(f.mutex, f.seen);
        form.Run();
    }));
    auto widget = [&](const char *id) { return f.widget(id); };

    QTest::mouseClick(widget("?E1"), Qt::LeftButton);
    // Polish letters come as text with no Latin key (QTest's typing knows only ASCII)
    for (QChar ch : QStringLiteral("Łódź")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget("?E1"), &press);
    }
    // on the box itself: a check box stretched across the form answers only there
    QTest::mouseClick(widget("?C1"), Qt::LeftButton, {}, QPoint(6, widget("?C1")->height() / 2));
    QTest::mouseClick(widget("?R2"), Qt::LeftButton, {}, QPoint(6, widget("?R2")->height() / 2));
    auto *list = qobject_cast<QTreeWidget *>(widget("?L"));
    ASSERT_NE(list, nullptr);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(1)).center());
    QTest::keyClick(list, Qt::Key_F2);

    ASSERT_TRUE(f.finish());
    const std::vector<Seen> expected = {
        {rt::Event::Accepted, "?E1", QStringLiteral("Łódź")},
        {rt::Event::Accepted, "?C1", 1},
        // a radio chosen is the option's new selection, then its accepted value, as headless
        {rt::Event::NewSelection, "?OPT", 2},
        {rt::Event::Accepted, "?OPT", 2},
        {rt::Event::NewSelection, "?L", 2},
        {rt::Event::Accepted, "?OK", QVariant()},
    };
    const auto &seen = f.seen;
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(seen[i], expected[i]) << "event " << i << ": " << seen[i].id.toStdString() << " "
                                        << seen[i].value.toString().toStdString();
}

// A press of the mouse on a list's cell tells the window the column, which
// some lists read to tell what a double click means.
TEST(QtViewTest, AListLearnsTheColumnTheMousePressedLast)
{
    FormInView f;
    ASSERT_TRUE(f.start([&f] {
        RecordingForm form(f.mutex, f.seen);
        form.Run();
    }));
    auto *list = qobject_cast<QTreeWidget *>(f.widget("?L"));
    ASSERT_NE(list, nullptr);
    const rt::WindowPtr w = f.form->window();
    const int l = w->ctl(QStringLiteral("?L"));
    EXPECT_EQ(w->pressedColumn(l), 0) << "no press yet";
    for (int column : {2, 1}) {
        const QPoint at = list->visualRect(list->model()->index(1, column - 1)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        EXPECT_TRUE(f.t1.waitUntil([&] { return w->pressedColumn(l) == column; })) << column;
    }
    QTest::keyClick(list, Qt::Key_F2);
    ASSERT_TRUE(f.finish());
}

namespace {

// A form whose list asks its pop-up menu on the right button, with a drop
// list and a link: the events its thread handles are kept as they come.
class InteractingForm : public RecordingForm {
public:
    using RecordingForm::RecordingForm;

    rt::Level Init() override
    {
        const rt::Level level = rt::WindowManager::Init();
        rt::WindowDecl d = rt::windowDecl(QStringLiteral("Grupy"), 220, 160);
        auto list = control("?L", rt::Ctl::List);
        list.columns = QStringList{"Grupa"};
        auto groups = control("?G", rt::Ctl::DropList);
        groups.from = QStringList{"Kadry", "Płace"};
        auto link = control("?LINK", rt::Ctl::String, "\"czytaj to\"");
        link.pointer = rt::Pointer::Hand;
        link.hover = true;
        auto from = control("?A", rt::Ctl::List);
        from.dragId = QStringLiteral("lista1");
        auto to = control("?B", rt::Ctl::List);
        to.dropIds = {QStringLiteral("lista1")};
        d.controls = {list, groups, link, from, to, control("?OK", rt::Ctl::Button, "&OK")};
        Open(d, QStringLiteral("Grupy"));
        window->setRows(ctl("?A"), {rt::row({"ADAM"}), rt::row({"EWA"})});
        std::vector<rt::Row> rows(3);
        for (int i = 0; i < 3; ++i)
            rows[size_t(i)].cells = QStringList{QStringLiteral("Grupa %1").arg(i + 1)};
        window->setRows(ctl("?L"), rows);
        window->alert(ctl("?L"), 1, rt::Key::MouseRight);
        AddItem(ctl("?OK"), rt::Response::Completed);
        return level;
    }

    rt::Level TakeEvent() override
    {
        const rt::Level level = RecordingForm::TakeEvent();
        if (event() == rt::Event::AlertKey && keyCode() == rt::Key::MouseRight)
            chosen = rt::POPUP(QStringLiteral("Definicje|-|Uprawnienia"));
        return level;
    }

    std::atomic<int> chosen{-1};
};

QMenu *shownMenu()
{
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

} // namespace

// The right button on a row chooses it and opens the window's pop-up as a
// menu at the pointer; a drop list tells its window before it drops down; a
// link reports the pointer entering and leaving and presses on release.
TEST(QtViewTest, ThePointersGesturesReachTheWindowsThread)
{
    FormInView f;
    std::atomic<int> chosen{-1};
    ASSERT_TRUE(f.start([&f, &chosen] {
        InteractingForm form(f.mutex, f.seen);
        form.Run();
        chosen = form.chosen.load();
    }));
    auto widget = [&](const char *id) { return f.widget(id); };
    auto *form = f.form;
    auto &t1 = f.t1;

    auto *list = qobject_cast<QTreeWidget *>(widget("?L"));
    ASSERT_NE(list, nullptr);
    const QPoint at = list->visualItemRect(list->topLevelItem(2)).center();
    QContextMenuEvent right(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &right);
    ASSERT_TRUE(t1.waitUntil([&] { return shownMenu() != nullptr; }));
    QMenu *menu = shownMenu();
    QStringList entries;
    for (QAction *a : menu->actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(entries, (QStringList{"Definicje", "-", "Uprawnienia"}));
    menu->actions().at(2)->trigger();
    menu->hide();
    ASSERT_TRUE(t1.waitUntil([&] { return form->window()->selected(form->window()->ctl("?L")) == 3 && f.count() >= 2; }));

    auto *groups = qobject_cast<QComboBox *>(widget("?G"));
    ASSERT_NE(groups, nullptr);
    groups->showPopup();
    groups->hidePopup();
    QWidget *link = widget("?LINK");
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(link->font().underline());   // drawn as a link, whatever its look
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(link, &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    QTest::mouseClick(link, Qt::LeftButton);
    ASSERT_TRUE(t1.waitUntil([&] { return f.count() >= 6; }));

    // a row of one list dropped on a list that takes its drags; the list it
    // came from and a list that takes no drags refuse it
    auto *source = qobject_cast<QTreeWidget *>(widget("?A"));
    auto *target = qobject_cast<QTreeWidget *>(widget("?B"));
    ASSERT_TRUE(source && target);
    std::unique_ptr<QMimeData> row(source->model()->mimeData({source->model()->index(1, 0)}));
    ASSERT_NE(row, nullptr);
    for (QTreeWidget *onto : {source, list, target}) {
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(QPoint(5, 5), actions, row.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(onto->viewport(), &enter);
        EXPECT_EQ(enter.isAccepted(), onto == target);
        if (!enter.isAccepted())
            continue;
        QDropEvent drop(QPointF(5, 5), actions, row.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(onto->viewport(), &drop);
        EXPECT_TRUE(drop.isAccepted());
        EXPECT_NE(drop.dropAction(), Qt::MoveAction) << "the list the row came from keeps it until its window moves it";
    }
    ASSERT_TRUE(t1.waitUntil([&] { return f.count() >= 8; }));
    EXPECT_EQ(source->topLevelItemCount(), 2);
    QMetaObject::invokeMethod(widget("?OK"), "click");
    ASSERT_TRUE(f.finish());
    EXPECT_EQ(chosen.load(), 2) << "separators are not counted";
    const std::vector<std::pair<int, QString>> expected = {
        {rt::Event::NewSelection, "?L"}, {rt::Event::AlertKey, "?L"},     {rt::Event::DroppingDown, "?G"},
        {rt::Event::MouseIn, "?LINK"},   {rt::Event::MouseOut, "?LINK"}, {rt::Event::Accepted, "?LINK"},
        {rt::Event::NewSelection, "?A"}, {rt::Event::Drop, "?B"},
    };
    // a list that takes the focus as the window opens may report its first
    // selection before the click's: one selection twice in a row is one
    std::vector<std::pair<int, QString>> seen;
    for (const auto &s : f.seen)
        if (seen.empty() || seen.back() != std::make_pair(s.event, s.id) || s.event != rt::Event::NewSelection)
            seen.emplace_back(s.event, s.id);
    ASSERT_GE(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(seen[i], expected[i]) << "event " << i;
}
