#include "ui/qt/qtview.h"
#include "ui/qt/windowview.h"

#include "runtime/events.h"
#include "runtime/message.h"
#include "runtime/threads.h"
#include "runtime/windowmanager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>

namespace {

rt::ControlDecl control(const QString &id, rt::Ctl type, const QString &text = {}, const QString &parent = {})
{
    rt::ControlDecl c;
    c.id = id;
    c.type = type;
    c.text = text;
    c.parent = parent;
    return c;
}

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
