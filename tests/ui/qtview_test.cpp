#include "ui/qt/qtview.h"
#include "ui/qt/windowview.h"

#include "runtime/events.h"
#include "runtime/message.h"
#include "runtime/threads.h"
#include "runtime/toolkit.h"
#include "runtime/windowmanager.h"

#include <QApplication>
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

} // namespace

TEST(QtViewTest, WhatTheUserDoesReachesTheWindowsThreadAsItsEvents)
{
    ui::QtView view;
    view.install();
    FrameThread t1;
    t1.frame = rt::Window::create(frameDecl(), QStringLiteral("Main"));
    t1.frame->open();
    std::mutex mutex;
    std::vector<Seen> seen;
    const int tool = rt::start([&](const QString &, const QString &, const QString &) {
        RecordingForm form(mutex, seen);
        form.Run();
    }, 30000);
    ASSERT_TRUE(t1.waitUntil([&] { return view.mdiArea() && view.mdiArea()->subWindowList().size() == 1; }));
    auto *form = qobject_cast<ui::WindowView *>(view.mdiArea()->subWindowList().first()->widget());
    ASSERT_NE(form, nullptr);
    QApplication::setActiveWindow(view.frame());
    auto widget = [&](const char *id) { return form->widgetOf(form->window()->ctl(QString::fromLatin1(id))); };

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

    ASSERT_TRUE(t1.waitUntil([&] { return !rt::isAlive(tool); }));
    const std::vector<Seen> expected = {
        {rt::Event::Accepted, "?E1", QStringLiteral("Łódź")},
        {rt::Event::Accepted, "?C1", 1},
        // a radio chosen is the option's new selection, then its accepted value, as headless
        {rt::Event::NewSelection, "?OPT", 2},
        {rt::Event::Accepted, "?OPT", 2},
        {rt::Event::NewSelection, "?L", 2},
        {rt::Event::Accepted, "?OK", QVariant()},
    };
    std::lock_guard lock(mutex);
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(seen[i], expected[i]) << "event " << i << ": " << seen[i].id.toStdString() << " "
                                        << seen[i].value.toString().toStdString();
    t1.frame->close();
    ASSERT_TRUE(t1.waitUntil([&] { return view.frame() == nullptr; }));
}
