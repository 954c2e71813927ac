#pragma once

// Every registered window of the program opened in the Qt view, one at a
// time, on a small embedded database with one company, one fiscal year and a
// logged-in administrator. Shared by the layout test and the screenshot tool.

#include "ui/qt/qtview.h"
#include "ui/qt/windowview.h"

#include "shell/main.h"
#include "app/register_all.h"

#include <admin/admin.h>
#include <years/years.h>
#include <libs/adminlib/adminlib.h>
#include <libs/adminlib/loginwindow.h>
#include <db/connection.h>
#include <db/statement.h>
#include <libs/coredata/coredata.h>
#include <server/server.h>

#include "runtime/events.h"
#include "runtime/ini.h"
#include "runtime/input.h"
#include "runtime/register.h"
#include "runtime/threads.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QToolBar>

#include <cstdio>
#include <functional>

namespace walk {

/** The database and the working context of a small company. */
class Workplace {
public:
    Workplace()
    {
        // a new session of the program: nothing of the one before it (the
        // check boxes a window keeps until the program ends, the company
        // chosen) carries over into this one
        coredata::resetWorkingContext();
        qputenv("ZORDI_HOME", m_home.path().toUtf8());
        GGG::CUINSTANCE = m_home.filePath(QStringLiteral("cuinstance"));
        QDir().mkpath(GGG::CUINSTANCE.get());
        rt::IniManager().Init(m_home.filePath(QStringLiteral("daruvoziro.ini")));
        rt::DANE_WATKI().clear();
        server::install();
        app::registerProgramProcedures();
        // the two windows the frame calls on its own thread rather than starting them
        installLoginWindow();
        rt::procedures::add(QStringLiteral("Logowanie"), [](const QString &, const QString &, const QString &) {
            QString owner, descriptor;
            LoginApp(0, 1, 8106, 20, 1, owner, descriptor, 0);
        });
        rt::procedures::add(QStringLiteral("Zamknij_system"), [](const QString &, const QString &, const QString &) {
            shell::Zamknij_system();
        });
        db::Settings s;
        s.backend = db::Settings::Backend::Embedded;
        s.embeddedPath = QDir(GGG::CUINSTANCE.get()).filePath(QStringLiteral("zordi.db"));
        db::setSettings(s);
        db::Connection::closeThreadConnection();
        GGG::BAZA = QStringLiteral("zordi");
        GGG::SERWER = QStringLiteral("(lokalna baza danych)");
        db::execute(QStringLiteral("insert into UZYTKOWNIK_FK (identyfikator, czy_aktywny) values (?, 1)"), {QStringLiteral("ADMIN")});
        const db::Result u = db::execute(QStringLiteral("select id_uzytkownika from UZYTKOWNIK_FK where identyfikator = ?"), {QStringLiteral("ADMIN")});
        DANE_ID_UZYT = QStringLiteral("ADMIN");
        DANE_ID_UZYTKOWNIKA_NR = u.ok && !u.rows.empty() ? long(u.rows.front().value(0).toLongLong()) : 1;
        DANE_ADMINISTRATOR = 1;
        coredata::FirmaRecord r;
        r.NAZWA = QStringLiteral("Zakład Stolarski Łęgowski");
        r.NAZWA_PELNA = QStringLiteral("Zakład Stolarski Łęgowski spółka z ograniczoną odpowiedzialnością");
        r.STRUKT_WL_FIRMY = QStringLiteral("Spółka z o.o.");
        r.ZORDI = 1;
        r.AKTYWNA = 1;
        QString error;
        admin::zapiszFirme(r, true, error);
        m_year = QDate::currentDate().year();
        db::execute(QStringLiteral("insert into LATA_OBROTOWE (id_firmy, rok_obrotowy, poczatek_roku, koniec_roku) values (?, ?, ?, ?)"),
                    {qlonglong(r.ID_FIRMY), QString::number(m_year), qlonglong(coredata::toDayNumber(QDate(m_year, 1, 1))),
                     qlonglong(coredata::toDayNumber(QDate(m_year, 12, 31)))});
        m_company = r.ID_FIRMY;
        m_companyName = r.NAZWA;
        // a group of users, so that the rights window has one to show
        db::execute(QStringLiteral("insert into GRUPA (id_firmy, id_grupy, nazwa_grupy, czy_aktywna) values (?, 1, ?, 1)"),
                    {qlonglong(r.ID_FIRMY), QStringLiteral("Księgowość")});
        const db::Result ly = db::execute(QStringLiteral("select max(id_lata_obrot) from LATA_OBROTOWE"));
        m_yearId = ly.ok && !ly.rows.empty() ? long(ly.rows.front().value(0).toLongLong()) : 0;
        restore();
    }

    /** The company and its year chosen again, as after the log-in: a window
     *  that leaves the choice open when it closes (the working settings) does
     *  not take it from the windows opened after it. */
    void restore() const
    {
        DANE_ID_FIRMY = m_company;
        DANE_NAZWA_FIRMY = m_companyName;
        DANE_LATA_OBROTOWE = m_yearId;
        DANE_LATA_OBROT_NAZWA = QString::number(m_year);
        DANE_POCZATEK_ROKU = coredata::toDayNumber(QDate(m_year, 1, 1));
        DANE_KONIEC_ROKU = coredata::toDayNumber(QDate(m_year, 12, 31));
        DANE_DATA_OKRESU = coredata::toDayNumber(QDate(m_year, 1, 2));
        DOZWOLONE_OKRESY_KOL.set(years::okresyRoku(DANE_POCZATEK_ROKU.get(), DANE_KONIEC_ROKU.get()));
        DANE_NAGLOWEK_STRONY = QStringLiteral("Belvo Sp. z o.o.,  Program finansowo-księgowy KV-Zordi, wersja 8.10.6");
        DANE_DATA_BIEZACA = coredata::today();
        TRYB_AWARYJNY = 0;
    }

private:
    QTemporaryDir m_home;
    long m_company = 0;
    QString m_companyName;
    long m_yearId = 0;
    int m_year = 0;
};

/** Runs the GUI and thread 1's queue until `pred` holds or `ms` pass. */
inline bool pump(const std::function<bool()> &pred, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        if (t.elapsed() > ms)
            return false;
        if (auto m = rt::waitEventFor(5); m && m->apply)
            m->apply();
        QApplication::processEvents();
    }
    return true;
}

/** The newest shown view of a procedure's open window, once it is there. */
inline ui::WindowView *shownView(const QString &procedure, int ms = 8000)
{
    ui::WindowView *found = nullptr;
    pump([&] {
        found = nullptr;
        for (QWidget *w : QApplication::allWidgets())
            if (auto *v = qobject_cast<ui::WindowView *>(w); v && v->window()->procedure() == procedure && v->window()->isOpen()
                                                              && v->host() && v->host()->isVisible())
                found = v;
        return found != nullptr;
    }, ms);
    return found;
}

/** A button of the window pressed through the runtime's input path. */
inline void press(ui::WindowView *v, const char *id)
{
    if (const int c = v->window()->ctl(QString::fromLatin1(id)))
        v->act(rt::input::press(v->window(), c));
}

inline QMessageBox *shownBox()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            return box;
    return nullptr;
}

/** The frame, as the program shows it in classic mode: menu and icon toolbar. */
inline rt::WindowPtr openFrame(ui::QtView &view)
{
    rt::WindowPtr frame = rt::Window::create(shell::mainFrameDecl(), QStringLiteral("Main"));
    frame->open();
    frame->setTitle(QStringLiteral("KV-Zordi dla Windows - wersja 8.10.6"));
    frame->setHidden(frame->ctl(QStringLiteral("?TOOLBAR_IKONY")), false);
    frame->setStatusText(2, DANE_ID_UZYT.get());
    frame->setStatusText(3, DANE_NAZWA_FIRMY.get());
    frame->setWallpaper({QStringLiteral("~1280_bg_belvo.jpg"), false});
    shell::placeNewsButton(*frame);
    pump([&] { return view.frame() && view.frame()->isVisible(); }, 5000);
    if (view.frame())
        view.frame()->resize(1024, 700);
    return frame;
}

/** One window as it opened: its procedure, the widget that holds it on screen
 *  and its view (null for a procedure that only asked a message box). */
struct Opened {
    QString procedure;
    QWidget *host = nullptr;
    ui::WindowView *view = nullptr;
};

/** The procedures that are the program itself rather than a window of it. */
inline bool isWindowProcedure(const QString &name)
{
    static const QStringList skipped = {QStringLiteral("Main"), QStringLiteral("MainCommandBars")};
    return !skipped.contains(name);
}

/** What a procedure is started with so that its window opens at all: the
 *  reopening window opens in the mode that needs no closed period. */
inline QString startParameter(const QString &name)
{
    return name == QLatin1String("Odtwierdzanie") ? QStringLiteral("D") : QString();
}

/** Opens every registered window procedure in turn, lets `look` see it, then
 *  closes it. Returns the procedures that opened no window. */
inline QStringList walkAll(const Workplace &place, ui::QtView &view, const std::function<void(const Opened &)> &look)
{
    QStringList silent;
    for (const QString &name : rt::procedures::names()) {
        if (!isWindowProcedure(name))
            continue;
        place.restore();
        const int thread = rt::procedures::start(name, 30000, startParameter(name));
        Opened seen;
        seen.procedure = name;
        auto newest = [&]() -> ui::WindowView * {
            ui::WindowView *found = nullptr;
            for (QWidget *w : QApplication::allWidgets())
                if (auto *v = qobject_cast<ui::WindowView *>(w); v && v->window()->thread() == thread && v->host()
                                                                  && v->host()->isVisible())
                    found = v;
            return found;
        };
        pump([&] { return newest() != nullptr || shownBox() != nullptr || !rt::isAlive(thread); }, 3000);
        // a box before the window (a refusal, a question) is the window's face then
        if (QMessageBox *box = shownBox(); box && !newest()) {
            seen.host = box;
            look(seen);
            box->done(0);
            pump([&] { return newest() != nullptr || !rt::isAlive(thread); }, 1500);
        }
        if (ui::WindowView *v = newest()) {
            pump([] { return false; }, 60);   // the model's first changes shown
            seen.view = v;
            seen.host = v->host();
            look(seen);
        } else if (!seen.host) {
            silent << name;
        }
        // the window's own close, then whatever it asks on the way out
        for (int round = 0; round < 40 && rt::isAlive(thread); ++round) {
            for (QWidget *w : QApplication::allWidgets())
                if (auto *v = qobject_cast<ui::WindowView *>(w); v && v->window()->thread() == thread && v->window()->isOpen()) {
                    rt::post(rt::Event::CloseWindow, 0, thread);
                    // a window that is left only through its OK button
                    if (round == 20)
                        for (const char *id : {"?OK", "?B_OK"})
                            if (const int ok = v->window()->ctl(QString::fromLatin1(id)))
                                v->act(rt::input::press(v->window(), ok));
                }
            if (QMessageBox *box = shownBox())
                box->done(0);
            pump([&] { return !rt::isAlive(thread); }, 50);
        }
        if (rt::isAlive(thread))
            std::fprintf(stderr, "still running after its window closed: %s\n", qPrintable(name));
    }
    return silent;
}

/** Ends every thread the walk left: its windows, the panel a link started, the
 *  boxes asked on the way out. True when all have ended. */
inline bool closeEverything()
{
    for (int round = 0; round < 50; ++round) {
        for (QWidget *w : QApplication::allWidgets())
            if (auto *v = qobject_cast<ui::WindowView *>(w); v && v->window()->isOpen() && v->window()->thread() != 1)
                rt::post(rt::Event::CloseWindow, 0, v->window()->thread());
        if (const long panel = GLO::PANELWYSTARTOWANY.get())
            rt::post(rt::Event::CloseWindow, int(panel));
        // a thread that waits for its child's answer gets it
        for (int t : rt::liveThreads())
            if (t != 1 && round > 5)
                rt::post(rt::Event::User, t);
        if (QMessageBox *box = shownBox())
            box->done(0);
        pump([] { return false; }, 20);
        if (rt::joinAll(50))
            return true;
    }
    for (int t : rt::liveThreads())
        std::fprintf(stderr, "thread %d does not end\n", t);
    return false;
}

/** The frame on the screen over the small company's database; what was
 *  opened on it is closed when the test ends. */
class OnScreen {
public:
    OnScreen() { frame = openFrame(view); }
    ~OnScreen()
    {
        closeEverything();
        if (frame)
            frame->close();
        pump([&] { return view.frame() == nullptr; }, 3000);
    }
    /** Starts a window procedure and waits for its window on the screen. */
    ui::WindowView *open(const QString &procedure, const QString &parameter = QString())
    {
        workplace.restore();
        rt::procedures::start(procedure, 30000, parameter);
        return shownView(procedure);
    }

private:
    bool m_adopted = (rt::adoptCurrentThread(), true);   // before the view: the frame's thread is this one

public:
    ui::QtView view;

private:
    bool m_installed = (view.install(), true);

public:
    Workplace workplace;
    rt::WindowPtr frame;
};

} // namespace walk
