/*
 * Turns the accepted event of a frame control into the command it stands for. TakeCommand() finds
 * the control's row and checks through commandState() that it and the menus above it are usable;
 * runCommand() then tries a standard window action, a handler, the row's own window and lastly its
 * twin's. Handlers that change the company, login or settings run a child to its end and
 * afterwards reload what the frame holds in shared globals, in a fixed order. Several commands
 * merely post another control's event, which comes back through the same checks.
 */
#include "main.h"

#include "command_table.h"
#include "frame_windows.h"
#include "maincommandbars.h"
#include "uruchom_edeklaracje.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "runtime/calllog.h"
#include "runtime/events.h"
#include "runtime/message.h"
#include "runtime/register.h"
#include "runtime/text.h"
#include "runtime/threads.h"
#include "runtime/view.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <functional>
#include <unordered_map>

// The frame's one dispatcher: every menu item and toolbar button, whichever
// face chose it (menu, toolbar, ribbon or a posted event), arrives here as
// the accepted event of its control.

namespace shell {
namespace {

using Handler = std::function<void(MainFrame &)>;

// The parent is tested and not the type, and TakeCommand() takes its order of steps from the
// answer.
bool isToolbarButton(const CommandRow &row) { return row.parent == kToolbarId; }

/** A command may run only while its control and every menu above it are
 *  enabled and shown. */
bool mayRun(MainFrame &frame, int control)
{
    return frame.window->has(control) && commandState(*frame.window, control).usable();
}

// Posting instead of calling sends the target through TakeCommand() later, so its own enabled and
// shown state is tested: ?5_5_DUBLET does nothing of its own while ?5_5 is disabled.
void postCommand(MainFrame &frame, const char *id) { frame.Post(rt::Event::Accepted, frame.ctl(QString::fromLatin1(id))); }

/** The generic start of a window: a new thread with the row's stack, or a
 *  call on the frame's thread for the few that hold the frame. */
void startRow(const CommandRow &row)
{
    // Resolved here, before any thread is started, so the window gets the company that was current
    // when the command was chosen.
    const QStringList args = commandArgs(row);
    if (!row.library.isEmpty())
        rt::calllog::record(QStringLiteral("start %1 %2(%3) stack %4%5")
                                .arg(row.library, row.procedure, args.join(QStringLiteral(", ")))
                                .arg(row.stack)
                                .arg(row.frameThread ? QStringLiteral(" frame") : QString()));
    // value() gives an empty text for a position the list does not have, so a row with the single
    // argument "0" passes "0" and two empty texts. Three is the limit on both routes.
    if (row.frameThread)
        rt::procedures::call(row.procedure, args.value(0), args.value(1), args.value(2));
    else
        rt::procedures::start(row.procedure, row.stack, args.value(0), args.value(1), args.value(2));
}

// --- the information panel -------------------------------------------------

void panel(const QString &page, int eventWhileRunning)
{
    startOrShowPanel(page, eventWhileRunning);
}

// --- programs of the family --------------------------------------------------

/** The program's file: in the program folder, then in the family's tools
 *  folder, then wherever the system finds programs. */
QString findProgram(const QString &name)
{
    QStringList names{name};
#ifndef Q_OS_WIN
    // Elsewhere than on Windows the name is also tried without its suffix, so "linkor.exe" is
    // followed by "linkor".
    names << QFileInfo(name).completeBaseName();
#endif
    for (const QString &folder : {GGG::PROGRAMPATH.get(), Katalog_narzedzi.get()}) {
        // A blank folder would make QDir look in the current working directory, so it is passed
        // over.
        if (folder.trimmed().isEmpty())
            continue;
        for (const QString &n : names) {
            const QFileInfo f(QDir(folder.trimmed()).filePath(n));
            if (f.isFile() && f.isExecutable())
                return f.absoluteFilePath();
        }
    }
    // Reached when neither folder holds the file; this searches the system's executable path.
    for (const QString &n : names) {
        const QString found = QStandardPaths::findExecutable(n);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

/** Waits for a program while the frame keeps painting; commands chosen
 *  meanwhile are dropped, as in every wait of the frame. */
void waitFor(QProcess &process)
{
    // Waits in slices of 50 ms. A false result can mean a timeout or a process that has already
    // ended, so the state is tested before another round.
    while (!process.waitForFinished(50)) {
        if (process.state() == QProcess::NotRunning)
            return;
        // Empties the queue without blocking. Only events that carry work to apply are carried
        // out; the rest are taken off and lost, which keeps a second command from starting during
        // the wait.
        while (auto e = rt::waitEventFor(0))
            if (e->event == rt::Event::None && e->apply)
                e->apply();
    }
}

void linkingTool(MainFrame &)
{
    // Company number 0 means that none is chosen, and the tool needs one among its arguments.
    if (DANE_ID_FIRMY.get() == 0) {
        ShowStartMessage(QStringLiteral("Proszę wybrać firmę."), 0);
        return;
    }
    const QString program = findProgram(QStringLiteral("linkor.exe"));
    if (program.isEmpty())
        return;
    QProcess p;
    // The arguments go as a list without a shell, so an owner name with spaces arrives as one
    // argument.
    p.start(program, {QStringLiteral("ZORDI"), DANE_OWNER_NAME.get().trimmed(), QString::number(DANE_ID_FIRMY.get()),
                      QString::number(DANE_ID_UZYTKOWNIKA_NR.get())});
    if (p.waitForStarted())
        waitFor(p);
}

void newsViewer(MainFrame &frame)
{
    const QString program = findProgram(QStringLiteral("NuveloBrowser.exe"));
    // Detached, so the frame does not wait and the viewer can outlive it. The tip and the icon
    // below are changed whether or not the program was found.
    if (!program.isEmpty())
        QProcess::startDetached(program, {});
    frame.Reset(true);
    const int button = frame.ctl(QStringLiteral("?NUVELOB"));
    frame.window->setTip(button, QStringLiteral("Nuvelo Belvo"));
    rt::XTOOLTIP().AddWindow(frame.window);
    rt::swapIcon(*frame.window, button, QStringLiteral("~mail2.ico"));
}

// --- the commands that wait for a child ---------------------------------------

void companyChange(MainFrame &frame)
{
    // Locks the main menu before the child starts and unlocks it as soon as the wait ends, ahead
    // of the reloading.
    Zablokuj_menu_glowne(frame);
    frame.CallerThread = rt::thread();
    startAndWait(QStringLiteral("Firma"), callerThreadText());
    Odblokuj_menu_glowne(frame);
    // A company was picked: select it, check the period, then read its rights and options. The
    // year check comes last and is told that the rights have just been read, so this order must
    // stay.
    if (Wybrana_firma.get() != 0) {
        Wybierz_firme();
        Sprawdz_okres();
        Ustaw_prawa(frame);
        Wczytaj_opcje(frame);
        Sprawdz_rok_obrotowy(frame, Rights::JustRead);
    } else {
        Sprawdz_rok_obrotowy(frame);   // the company list ran meanwhile: the rights are read anew
    }
}

void userSettings(MainFrame &frame)
{
    frame.CallerThread = rt::thread();
    startAndWait(QStringLiteral("ParamNoSys"), QStringLiteral("0"), callerThreadText());
    Wczytaj_opcje(frame);
    Sprawdz_rok_obrotowy(frame);
    Buduj_okresy();
    Ustaw_pasek_narzedzi(frame);
    // CommandBars may be null, so it is tested before use.
    if (frame.CommandBars)
        frame.CommandBars->MDICtrlsShow();
}

void vatRates(MainFrame &frame)
{
    frame.CallerThread = rt::thread();
    // The wait has to end before the rates are reloaded, or the frame would read them ahead of the
    // user's edits.
    startAndWait(QStringLiteral("STAWKI_VAT"), callerThreadText());
    Wczytaj_stawki_VAT();
}

void quickChange(MainFrame &frame)
{
    Zablokuj_menu_glowne(frame);
    // Runs on the frame's own thread, so no caller thread is noted; the call returns when the
    // window is done.
    rt::procedures::call(QStringLiteral("Szybka_zmiana_parametrow"), QString());
    Odblokuj_menu_glowne(frame);
    Wczytaj_opcje(frame);
    Sprawdz_rok_obrotowy(frame);
    Buduj_okresy();
}

void companyData(MainFrame &)
{
    Edycja_biezacej_firmy = 1;
    rt::GlobalRequest = rt::Request::Change;
    // the form reads its request on its own thread, and gets its mode with
    // it: a second press before the first form has started must not leave
    // that one without it
    rt::start([](const QString &, const QString &, const QString &) {
        rt::GlobalRequest = rt::Request::Change;
        rt::procedures::call(QStringLiteral("Up_Firma"), QStringLiteral("1"));
    }, 25000);
}

void relogin(MainFrame &frame)
{
    // Open windows belong to the present login, so the command stops while any window thread is
    // counted.
    if (rt::DANE_WATKI().count() > 0) {
        ShowStartMessage(QStringLiteral("W celu wykonania tej operacji konieczne jest zamknięcie wszystkich okien aplikacji."), 0);
        return;
    }
    Zaloguj(frame, QStringLiteral("1"));
    // A failed login ends the program: the database object is closed first, then the ribbon if it
    // is active, and the halt comes last.
    if (frame.LoginFailed == 1) {
        ZAPYTANIESQL.close();
        if (frame.RibbonActive == 1)
            frame.CommandBars->Kill();
        rt::halt(0);
    }
    // The same reload sequence as after a change of company, including the note that the rights
    // are fresh.
    Wybierz_firme();
    Sprawdz_okres();
    Ustaw_prawa(frame);
    Wczytaj_opcje(frame);
    Sprawdz_rok_obrotowy(frame, Rights::JustRead);
    if (frame.RibbonActive == 1) {
        frame.MimicRuns = 0;
        frame.CommandBars->ProcessMimics(frame);
    }
    Ustaw_pasek_narzedzi(frame);
}

void eDeclarations(MainFrame &)
{
    if (rt::Message(QStringLiteral("Czy chcesz uruchomić moduł e-Deklaracji?"), QStringLiteral("KV-Zordi: Pytanie"),
                    rt::Icon::Question, QStringLiteral("&Tak|&Nie"), 1) != 1)
        return;
    // The setting is read for the current company and fiscal year. Trailing blanks are cut off
    // because the comparison below is exact.
    const QString way = rt::withoutTrailingBlanks(FUNCVAY(QStringLiteral("select nazwa_wartosci from OPCJE_SYSTEMOWE where id_firmy = ? and id_lata_obrot = ? and id_opcje = 306"),
                          {qlonglong(DANE_ID_FIRMY.get()), qlonglong(DANE_LATA_OBROTOWE.get())}));
    if (way == QLatin1String("do bazy")) {
        Uruchom_eDeklaracje();
        return;
    }
    // Recorded by hand, in the form startRow() uses, because this call does not pass through it.
    rt::calllog::record(QStringLiteral("start EFilingLib EDEKLARACJEPLIK() frame"));
    rt::procedures::call(QStringLiteral("EDEKLARACJEPLIK"));
}

// Keyed by the row's id as written in the command table, and compared with case. An id changed
// there without its key here falls through to the generic start.
const std::unordered_map<QString, Handler> &handlers()
{
    // never destroyed, like the command table it serves
    static const std::unordered_map<QString, Handler> &map = *new std::unordered_map<QString, Handler>{
        {"?1_0", [](MainFrame &) { panel(QString(), rt::Event::User + 1); }},
        {"?8_4", [](MainFrame &) { panel(QStringLiteral("2"), rt::Event::User + 2); }},
        {"?8_5", [](MainFrame &) { panel(QStringLiteral("3"), rt::Event::User + 3); }},
        {"?1_LIKE_7_1", [](MainFrame &f) { postCommand(f, "?7_1"); }},
        {"?1_2", relogin},
        {"?1_3", [](MainFrame &f) { f.Post(rt::Event::CloseWindow); }},
        {"?7_1", companyChange},
        {"?7_6", linkingTool},
        {"?6_01", companyData},
        {"?6_09", userSettings},
        {"?6_06_3", vatRates},
        {"?5_5", eDeclarations},
        {"?5_5_DUBLET", [](MainFrame &f) { postCommand(f, "?5_5"); }},
        {"?8_1", [](MainFrame &f) { f.Help.ShowTOC(); }},
        {"?8_2", [](MainFrame &f) { f.Help.ShowIndex(); }},
        // toolbar
        {"?6_09_B", quickChange},
        {"?8_2_B", [](MainFrame &f) { f.Help.ShowTOC(); }},
        {"?B_DLABIUR", [](MainFrame &f) { postCommand(f, "?8_5"); }},
        {"?NUVELOB", newsViewer},
    };
    return map;
}

void runCommand(MainFrame &frame, const CommandRow &row)
{
    // Action 0 makes this return false, and the command goes on to the next routes.
    if (runStandardAction(row.stdAction))
        return;
    // A handler comes before the row's procedure, so registering one replaces the generic start.
    const auto it = handlers().find(row.id);
    if (it != handlers().end()) {
        it->second(frame);
        return;
    }
    if (row.startsWindow()) {
        startRow(row);
        return;
    }
    // Followed one step, and only when the twin names a procedure. A twin that works through a
    // handler is not run from here.
    if (!row.twin.isEmpty())
        if (const CommandRow *twin = commandRow(row.twin); twin && twin->startsWindow())
            startRow(*twin);
}

} // namespace

// Adds up the control's own state and that of the menus above it: ?6_12_1_1 counts as disabled
// when ?6 is, even if its own flag is clear.
CommandState commandState(const rt::Window &w, int control)
{
    CommandState s;
    // A control the window does not have is reported as disabled and hidden.
    if (!w.has(control))
        return {true, true};
    s.disabled = w.disabled(control);
    s.hidden = w.hidden(control);
    QString parent = w.state(control).decl.parent;
    // At most 16 levels are climbed, so parents that name each other in a circle cannot hang the
    // frame.
    for (int guard = 0; guard < 16 && !parent.isEmpty(); ++guard) {
        const int p = w.ctl(parent);
        // A parent that is no control of this window, or not a menu, ends the climb and its own
        // state is not counted.
        if (!p || w.typeOf(p) != rt::Ctl::Menu)
            break;
        s.disabled = s.disabled || w.disabled(p);
        s.hidden = s.hidden || w.hidden(p);
        parent = w.state(p).decl.parent;
    }
    return s;
}

bool runStandardAction(int action)
{
    rt::WindowArrangement how;
    switch (action) {
    case 2: how = rt::WindowArrangement::Tile; break;
    case 3: how = rt::WindowArrangement::Cascade; break;
    case 4: how = rt::WindowArrangement::ArrangeIcons; break;
    default: return false;
    }
    // Without a view nothing is arranged, but the result is still true, so the caller treats the
    // command as dealt with.
    if (rt::View *v = rt::view())
        v->arrangeWindows(how);
    return true;
}

rt::Level TakeCommand(MainFrame &frame)
{
    if (!frame.window)
        return rt::Level::Benign;
    const int control = frame.field();
    const CommandRow *row = commandRow(frame.window->idOf(control));
    // Controls without a row and commands that are not usable get the base class's handling and
    // nothing more.
    if (!row || !mayRun(frame, control))
        return frame.rt::StandardWindow::TakeAccepted();

    // For menu items the command runs first and the base class takes the event afterwards; buttons
    // go the other way round below.
    if (!isToolbarButton(*row)) {
        runCommand(frame, *row);
        return frame.rt::StandardWindow::TakeAccepted();
    }
    // the company parameters' button starts its window before anything else
    const bool first = row->id == QLatin1String("?7_5_B");
    if (first)
        runCommand(frame, *row);
    // The level comes from the base class alone and is kept while the button's command runs, so
    // the command cannot alter it.
    const rt::Level level = frame.rt::StandardWindow::TakeAccepted();
    if (!first)
        runCommand(frame, *row);
    return level;
}

} // namespace shell
