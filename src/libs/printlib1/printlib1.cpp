/*
 * Asks where a printout should go and writes report pages to a PDF file. PARAM_PRN_BRO runs the
 * dialog, which stores the choice in DANE_DRUKARKA_EKRAN for the report code and in g_dokad for
 * the next dialog. MAKEPDFANDSEND picks an unused file name, lets the current view write the pages
 * and adds the file to a list that sentPdfs copies out. That list is shared by the whole process,
 * so it is touched only under g_mutex.
 */
#include "printlib1.h"

#include "runtime/calllog.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "runtime/events.h"
#include "runtime/stdwindow.h"
#include "runtime/toolkit.h"
#include "runtime/view.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <mutex>

namespace printlib1 {
namespace {

std::mutex g_mutex;
std::vector<SentPdf> g_sent;
// the last choice of the dialog stays for the next printout; preview at first
std::atomic<int> g_dokad{1};

rt::WindowDecl paramDecl()
{
    rt::WindowDecl d = rt::dialogDecl(QStringLiteral("Parametry wydruku"), 180, 70);
    d.controls.push_back(rt::control("?PRN:DOKAD", rt::Ctl::Option, QStringLiteral("Wydruk")));
    d.controls.push_back(rt::control("?PRN:EKRAN", rt::Ctl::Radio, QStringLiteral("&Podgląd na ekranie"), "?PRN:DOKAD"));
    d.controls.push_back(rt::control("?PRN:DRUKARKA", rt::Ctl::Radio, QStringLiteral("&Drukarka"), "?PRN:DOKAD"));
    d.controls.push_back(rt::control("?HINT_OK", rt::Ctl::String, QStringLiteral("F10")));
    d.controls.push_back(rt::control("?OK", rt::Ctl::Button, QStringLiteral("Drukuj")));
    d.controls.back().key = rt::Key::F10;
    d.controls.push_back(rt::control("?HINT_CANCEL", rt::Ctl::String, QStringLiteral("Esc")));
    d.controls.push_back(rt::control("?CANCEL", rt::Ctl::Button, QStringLiteral("Anuluj")));
    d.controls.back().key = rt::Key::Esc;
    return d;
}

class ParamWindow : public rt::StandardWindow {
public:
    ParamWindow() : rt::StandardWindow(options(), paramDecl()) {}

    rt::Level Setup() override
    {
        // 1 stands for the preview and 2 for the printer; the option control holds the same
        // number, and the focus goes to the radio button it selects.
        const int dokad = g_dokad.load();
        window->setValue(ctl(QStringLiteral("?PRN:DOKAD")), dokad);
        window->setFocus(ctl(dokad == 2 ? QStringLiteral("?PRN:DRUKARKA") : QStringLiteral("?PRN:EKRAN")));
        AddItem(ctl(QStringLiteral("?OK")), rt::Response::Completed);
        AddItem(ctl(QStringLiteral("?CANCEL")), rt::Response::Cancelled);
        return rt::Level::Benign;
    }

    rt::Level TakeAccepted() override
    {
        if (field() == ctl(QStringLiteral("?OK"))) {
            // Anything but 2 falls back to the preview, so g_dokad stays 1 or 2.
            // DANE_DRUKARKA_EKRAN uses another coding: 1 for the preview, 0 for the printer. Both
            // change only on ?OK, so a cancelled dialog leaves the earlier choice in place.
            const int dokad = window->value(ctl(QStringLiteral("?PRN:DOKAD"))).toInt() == 2 ? 2 : 1;
            g_dokad = dokad;
            DANE_DRUKARKA_EKRAN = std::uint8_t(dokad == 1 ? 1 : 0);
        }
        return rt::StandardWindow::TakeAccepted();
    }

private:
    static rt::FrameOptions options()
    {
        rt::FrameOptions o = rt::frameOptions(QStringLiteral("PARAM_PRN_BRO"));
        o.enterPresses = QStringLiteral("?OK");
        return o;
    }
};

/** A file name of the temporary folder that no earlier PDF took. */
QString freePath(const QString &folder, const QString &job)
{
    QString base = job.isEmpty() ? QStringLiteral("wydruk") : job;
    // Characters that could upset a path become underscores, so "Raport 1/2" turns into
    // "Raport_1_2". No percent sign is left either, which the second arg() below would otherwise
    // take for a place marker.
    for (QChar &c : base)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    const QDir dir(folder);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss"));
    QString path = dir.filePath(QStringLiteral("%1_%2.pdf").arg(base, stamp));
    // The stamp is only exact to the second; a further file of the same job within that second
    // gets _2, then _3.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1_%2_%3.pdf").arg(base, stamp).arg(n));
    return path;
}

} // namespace

std::uint8_t PARAM_PRN_BRO(int mode)
{
    rt::GlobalRequest = 0;
    ParamWindow w;
    return w.Run() == rt::Response::Completed ? 1 : 0;
}

bool MAKEPDFANDSEND(const rt::ReportDocument &pages, int mode)
{
    QString folder = GLO::CUTEMP.get();
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QDir().mkpath(folder);
    const QString path = freePath(folder, pages.job);
    rt::View *view = rt::view();
    // Having no view counts as a failed write, and a failed file does not enter g_sent.
    if (!view || !view->writePdf(pages, path)) {
        MSG_OST(QStringLiteral("Nie udało się zapisać wydruku w pliku PDF:|") + QDir::toNativeSeparators(path));
        return false;
    }
    {
        // The lock ends with this block, before the message below, so a user slow to answer it
        // does not hold up another thread.
        std::lock_guard lock(g_mutex);
        g_sent.push_back({path, pages.job, int(pages.pages.size()), mode});
    }
    // the previewer has closed: without a word the file would lie unseen
    MSG_INF(QStringLiteral("Wydruk zapisano w pliku PDF:|") + QDir::toNativeSeparators(path));
    return true;
}

std::vector<SentPdf> sentPdfs()
{
    // The caller gets a copy made under the lock, so later additions do not disturb it.
    std::lock_guard lock(g_mutex);
    return g_sent;
}

void KOMUNIKAT(const QString &key)
{
    rt::calllog::record(QStringLiteral("PrintLib1 KOMUNIKAT(%1)").arg(key));
}

} // namespace printlib1
