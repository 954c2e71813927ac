#include "panel.h"

#include <libs/coredata/coredata.h>

#include "runtime/calllog.h"
#include "runtime/events.h"
#include "runtime/stdwindow.h"
#include "runtime/toolkit.h"

#include <mutex>

namespace {

std::mutex g_mutex;
QString g_page;

void showPage(const QString &page)
{
    std::lock_guard l(g_mutex);
    g_page = page;
}

rt::WindowDecl panelDecl()
{
    rt::WindowDecl d = rt::windowDecl(QStringLiteral("Pulpit programu"), 300, 200);
    d.resizable = true;
    d.controls.push_back(rt::control(QStringLiteral("?STRONA"), rt::Ctl::String));
    d.controls.push_back(rt::control(QStringLiteral("?Zamknij"), rt::Ctl::Button, QStringLiteral("Zamknij")));
    d.controls.back().key = rt::Key::Esc;   // the panel closes with Esc, as every window of the program
    return d;
}

rt::FrameOptions panelOptions() { return rt::frameOptions(QStringLiteral("PULPITPROGRAMU"), QStringLiteral("?Zamknij"), rt::Frame::Resizable); }

class Panel : public rt::StandardWindow {
public:
    explicit Panel(const QString &page) : rt::StandardWindow(panelOptions(), panelDecl()), m_page(page) {}

    rt::Level Setup() override
    {
        show(m_page);
        return rt::Level::Benign;
    }

    rt::Level TakeWindowEvent() override
    {
        const rt::Level level = rt::StandardWindow::TakeWindowEvent();
        switch (event()) {
        case rt::Event::User:
            if (field() > 0)
                show(QString::number(field()));
            else
                rt::calllog::record(QStringLiteral("PULPITPROGRAMU resize"));
            break;
        case rt::Event::User + 1:
            window->setActive(true);
            break;
        case rt::Event::User + 2:
            show(QStringLiteral("2"));
            break;
        case rt::Event::User + 3:
            show(QStringLiteral("3"));
            break;
        default:
            // 1024 plus a page number: the version window's links to pages 90, 98, 99, 102
            if (event() > rt::Event::User + 3 && event() <= rt::Event::User + 200)
                show(QString::number(event() - rt::Event::User));
            break;
        }
        return level;
    }

    rt::Level Kill() override
    {
        const rt::Level level = rt::StandardWindow::Kill();
        const long mine = rt::thread();
        GLO::PANELWYSTARTOWANY.update([mine](long &v) { if (v == mine) v = 0; });
        return level;
    }

private:
    void show(const QString &page)
    {
        showPage(page);
        window->setValue(ctl(QStringLiteral("?STRONA")), page.isEmpty() ? QStringLiteral("Pulpit") : QStringLiteral("Strona ") + page);
        window->setActive(true);
    }
    QString m_page;
};

} // namespace

void PULPITPROGRAMU(const QString &page)
{
    rt::calllog::record(QStringLiteral("PULPITPROGRAMU \"%1\"").arg(page));
    Panel panel(page);
    panel.Run();
}

QString panelPage()
{
    std::lock_guard l(g_mutex);
    return g_page;
}

long PODAJOSTATNIDZIENROBOCZY(long day)
{
    QDate d = coredata::fromDayNumber(day);
    if (!d.isValid())
        return day;
    while (d.dayOfWeek() > 5)
        d = d.addDays(-1);
    return coredata::toDayNumber(d);
}

void POBIERZKURSYNBP(int mode, long day)
{
    rt::calllog::record(QStringLiteral("POBIERZKURSYNBP %1 %2").arg(mode).arg(day));
}

void POBIERZKURSYECB(int mode, long day)
{
    rt::calllog::record(QStringLiteral("POBIERZKURSYECB %1 %2").arg(mode).arg(day));
}
