#pragma once

// The frame window `Main`: its ThisWindow and the procedure locals its
// routines share. The routines live in files of their own.

#include "shell.h"
#include "ustaw_prawa.h"

#include "runtime/standins.h"
#include "runtime/stdwindow.h"

#include <QStringList>

#include <cstdint>
#include <memory>

namespace shell {

class MainCommandBars;

class MainFrame : public rt::StandardWindow {
public:
    MainFrame();
    ~MainFrame() override;

    rt::Level Init() override;
    rt::Level Kill() override;
    rt::Level TakeAccepted() override;
    rt::Level TakeEvent() override;
    rt::Level TakeWindowEvent() override;

    // procedure locals
    QString MessageText;
    std::uint8_t LoginFailed = 0;
    std::uint8_t RibbonChosen = 0;
    std::uint8_t RibbonActive = 0;
    std::uint8_t MimicRuns = 0;
    std::uint8_t ExitAnswer = 0;
    long LastFrameWidth = 0;
    long LastFrameHeight = 0;
    long CallerThread = 0;
    QString NuveloTicket;
    long PeriodDate = 0;
    /** Rights were applied since the company choice made user and company
     *  known; until then enabling a menu set has no rights to restore. */
    std::uint8_t RightsApplied = 0;
    /** What the last application of the rights read: an answer per position
     *  of the catalogue, and whether a user without the catalogue keeps only
     *  System and Help. A menu set enabled later gets them back from here;
     *  they change with the user and the company, whose choice reads them. */
    std::vector<PrawoRow> RightsRows;
    std::uint8_t RightsBlockAll = 0;

    /** Where the archiving tool may lie, in the order it is looked for. */
    QStringList ArchiverCandidates;

    /** The frame's wallpaper as the theme shows it. */
    struct Wallpaper {
        QString file;          // "~1600_bg_belvo.jpg": a picture of the program
        bool tiled = false;
        std::uint8_t on = 0;   // the theme's wallpaper switch
    } Tapeta;

    rt::NetServer NetServer;
    rt::CriticalSection MimicLock;
    std::unique_ptr<MainCommandBars> CommandBars;

    /** The frame of this process while it runs (thread 1), else null. */
    static MainFrame *running();
};

/** The frame's window declaration: title, menus, icon toolbar, panel. */
rt::WindowDecl mainFrameDecl();

/** A command's control of the frame as the user meets it: greyed when it or
 *  any menu above it is disabled, hidden when it or any menu above it is
 *  hidden. The toolbar above a button does not count (in ribbon mode it is
 *  hidden and the ribbon posts its buttons). Whether a command may run and
 *  what the ribbon mirrors are both read from here. */
struct CommandState {
    bool disabled = false;
    bool hidden = false;
    bool usable() const { return !disabled && !hidden; }
};
CommandState commandState(const rt::Window &frame, int control);

/** The command dispatcher: the handler of the menu item or toolbar button
 *  that was accepted (`frame.field()`). */
rt::Level TakeCommand(MainFrame &frame);

/** Rights on the menu, toolbar and ribbon mirrors. */
void Ustaw_prawa(MainFrame &frame);

/** The exit dialog: 0 stay, 1 leave, 2 leave and run the backup. */
std::uint8_t Zamknij_system();
/** The backup at exit, after the frame has closed. */
void Archiwizacja_przy_wyjsciu();

/** Every file dialog of the process goes through the program's hook. */
void installFileDialogHook();

// --- the start-up road and the log-in ------------------------------------------

/** Everything between the empty frame and the working state; runs once, when
 *  the frame's window opens. */
void runStartupRoad(MainFrame &frame);

/** The log-in: mode "0" at start, "1" to log in as another user. The caller
 *  reads `frame.LoginFailed`; after a failure a close request is posted. */
void Zaloguj(MainFrame &frame, const QString &mode);

/** "8.10.6": the displayed version, made from `DANE_WERSJA_BAZY`. */
QString versionText();

/** The help file of the program's folder, `GLO:LOCALPATH` and `GGG:HELP_PLIK`:
 *  the frame's and every window's, whose topics are pages beside it. */
QString helpFile();

// --- the working context -------------------------------------------------------
// The frame-taking forms act on the frame's menus as well; the forms of
// shell.h find the running frame themselves.

void Wybierz_firme();
void Sprawdz_okres();
/** Whether the rights the frame holds were read just before, nothing but
 *  the options read since: the year check then puts them back instead of
 *  reading the catalogue and every right a second time. */
enum class Rights { ReadAnew, JustRead };
void Sprawdz_rok_obrotowy(MainFrame &frame, Rights rights = Rights::ReadAnew);
void Wczytaj_opcje(MainFrame &frame);

/** The menu sets. Enabling a set applies the rights again afterwards, so no
 *  item the rights disabled comes back. */
void Odblokuj_menu_glowne(MainFrame &frame);
void Zablokuj_menu_glowne(MainFrame &frame);
void Odblokuj_menu_roku(MainFrame &frame);
void Zablokuj_menu_roku(MainFrame &frame);
void Odblokuj_menu_awaryjne(MainFrame &frame);
void Zablokuj_menu_awaryjne(MainFrame &frame);
/** The same sets enabled with the rights not put back: for a caller that
 *  enables more than one and then puts the rights back (or reads them anew)
 *  once. */
void Odblokuj_menu_roku_bez_praw(MainFrame &frame);
void Odblokuj_menu_awaryjne_bez_praw(MainFrame &frame);

/** The control ids of the three sets, in the order they are switched. */
const QStringList &mainMenuSet();
const QStringList &yearMenuSet();
const QStringList &emergencyMenuSet();

// --- options, look and caches ------------------------------------------------

void Ustaw_tapete(MainFrame &frame);
void Ustaw_menu_marginesow(MainFrame &frame);
void Ustaw_pasek_narzedzi(MainFrame &frame);
void Ustaw_pasek_ikon();
void Ustaw_przycisk_wiadomosci(MainFrame &frame);
/** The news button of a frame's window at its right edge (the frame-less
 *  form of `Ustaw_przycisk_wiadomosci`). */
void placeNewsButton(rt::Window &frame);

void Wczytaj_podgrupy_VAT();
void Wczytaj_stawki_VAT();
void Wczytaj_formuly_deklaracji();
void Wczytaj_klasyfikacje_VAT();
void Wczytaj_odliczenia_VAT();

/** The primary screen's width in pixels, as the view reports it (the
 *  wallpaper is chosen by it). */
int screenWidth();
void setScreenWidth(int pixels);

// --- modal children ----------------------------------------------------------

/** Starts a registered window procedure on a thread of its own (25000 bytes)
 *  and waits in a local loop until it posts the user event 1024 to this
 *  thread; every other event meanwhile is dropped. A child that ends without
 *  posting ends the wait too, so the caller is never left hanging. False when
 *  no such procedure is registered. */
bool startAndWait(const QString &procedure, const QString &p1 = {}, const QString &p2 = {},
                  const QString &p3 = {});

/** The caller-thread text a waited-for child receives: this thread's number. */
QString callerThreadText();

/** Posts the user event 1024 to the thread named by a caller-thread text;
 *  an empty or zero text posts nothing. */

/** Folder and file joined with the platform's separator. */

// --- registration ------------------------------------------------------------

/** Registers the shell's own window procedures (Main, StartMessage,
 *  StartMessageQ). The program registers everything through
 *  the composition in the program's main. */
void registerShellProcedures();

} // namespace shell
