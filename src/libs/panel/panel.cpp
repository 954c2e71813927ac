/*
 * Shows a window that names the requested panel page in place of its content, and offers a weekday
 * calculation and two rate requests that are only logged. PULPITPROGRAMU builds the window and
 * stays in Run until it closes; Setup shows the first page and posted user events choose later
 * ones. Each page change goes through show, which stores the page under a mutex so that panelPage
 * can read it from another thread.
 */
#include "panel.h"

#include <libs/coredata/coredata.h>

#include "runtime/calllog.h"
#include "runtime/events.h"
#include "runtime/stdwindow.h"
#include "runtime/toolkit.h"

#include <mutex>

namespace {

// Guards g_page, which the panel's thread writes while other threads may read it through
// panelPage; touching the QString without this lock would be a data race.
std::mutex g_mutex;
QString g_page;

void showPage(const QString &page)
{
    std::lock_guard l(g_mutex);
    g_page = page;
}

// The panel's pages come from the package's server, which this program does
// not reach: the panel says which page was asked for and whose it is, so that
// its frame is not taken for a fault.
QString pageTitle(const QString &page)
{
    static const std::pair<const char *, const char *> titles[] = {
        {"", "Pulpit informacyjny"},         {"2", "Strona producenta"},
        {"3", "Znajdź biuro rachunkowe"},    {"90", "Porady menadżera"},
        {"98", "Aktualne wersje programu"},  {"99", "Zasady aktualizacji"},
        {"102", "Serwis wzorów dokumentów"},
    };
    // A page outside the table falls through to its own code, so "57" reads "Strona 57".
    for (const auto &[code, title] : titles)
        if (page == QLatin1String(code))
            return QString::fromUtf8(title);
    return QStringLiteral("Strona ") + page;
}

const QString kWhose = QStringLiteral("Strony pulpitu podaje serwer pakietu. Ta funkcja należy do innego programu pakietu.");

rt::WindowDecl panelDecl()
{
    rt::WindowDecl d = rt::windowDecl(QStringLiteral("Pulpit programu"), 300, 200);
    d.resizable = true;
    d.controls.push_back(rt::control(QStringLiteral("?STRONA"), rt::Ctl::String));
    d.controls.push_back(rt::control(QStringLiteral("?OPIS"), rt::Ctl::String, kWhose));
    d.controls.push_back(rt::control(QStringLiteral("?HINT_ZAMKNIJ"), rt::Ctl::String, QStringLiteral("Esc")));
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
        window->setFontStyle(ctl(QStringLiteral("?STRONA")), 700);
        show(m_page);
        return rt::Level::Benign;
    }

    rt::Level TakeWindowEvent() override
    {
        const rt::Level level = rt::StandardWindow::TakeWindowEvent();
        switch (event()) {
        case rt::Event::User:
            // One event carries two meanings: a positive control number is a page, so 90 shows
            // page "90", while zero or less counts as a resize and is only logged.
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
        // User + 90 shows page "90"; offsets 1 to 3 belong to the cases above, and offsets past
        // 200 change nothing.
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
        // The global is cleared only while it holds this thread's number: if another panel has put
        // its own there, that one stays.
        const long mine = rt::thread();
        GLO::PANELWYSTARTOWANY.update([mine](long &v) { if (v == mine) v = 0; });
        return level;
    }

private:
    void show(const QString &page)
    {
        showPage(page);
        window->setValue(ctl(QStringLiteral("?STRONA")), pageTitle(page));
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
    // A day number that gives no valid date comes back unchanged.
    if (!d.isValid())
        return day;
    // Qt counts Monday as 1 and Sunday as 7, so Sunday steps back twice to Friday and Saturday
    // once. Public holidays are not considered.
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
