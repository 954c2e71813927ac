// Gives the user back the default look of the windows: sizes and positions
// (the settings file) and the split positions and list sorting kept per user.

#include "frame_windows.h"
#include "tool_window_decl.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "runtime/events.h"
#include "runtime/ini.h"
#include "runtime/register.h"
#include "runtime/stdwindow.h"

namespace shell {
namespace {

using rt::control;

// Both boxes start unchecked, so nothing is reset until the user picks it; Wykonaj reads them back
// by these same ids.
rt::WindowDecl usunIniDecl()
{
    rt::WindowDecl d = toolwindow::begin(QStringLiteral("Przywracanie ustawień domyślnych dla okien"), 280, 107, "?STR_AM",
                                         QStringLiteral("Przywracanie ustawień domyślnych dla okien"));
    auto &c = d.controls;
    c.push_back(control("?GROUP5", rt::Ctl::Group, QStringLiteral("Przywróć domyślne....")));
    c.push_back(control("?CZY_ROZMIARY", rt::Ctl::Check, QStringLiteral("rozmiary i położenie okien"), "?GROUP5"));
    c.back().initial = 0;
    c.push_back(control("?CZY_SORTOWANIE", rt::Ctl::Check, QStringLiteral("sortowanie na listach"), "?GROUP5"));
    c.back().initial = 0;
    toolwindow::end(d, QStringLiteral("Wykonaj"));
    return d;
}

/** Runs one reset of the user's rows; false (after telling the user) on failure. */
bool zeruj(const QString &statement)
{
    // The statement must hold exactly one placeholder, which takes the user's number. ERRORCODE is
    // read straight after, before another call can replace it.
    EXECVAX(statement, {qlonglong(DANE_ID_UZYTKOWNIKA_NR.get())});
    if (ERRORCODE() == 0)
        return true;
    MSG_INF(FILEERROR());
    return false;
}

class ThisWindow : public rt::StandardWindow {
public:
    ThisWindow() : rt::StandardWindow(toolwindow::options(QStringLiteral("UsunIniOkienWindow")), usunIniDecl()) {}

    rt::Level Setup() override
    {
        STRSTYLNAGLOWEK(ctl(QStringLiteral("?STR_AM")), 12);
        return rt::Level::Benign;
    }

    // Only the action button is handled here; every other accepted control, "Anuluj" included,
    // goes on to the base class.
    rt::Level TakeAccepted() override
    {
        if (field() == ctl(QStringLiteral("?B_WYBIERZ"))) {
            Wykonaj();
            return rt::Level::Benign;
        }
        return rt::StandardWindow::TakeAccepted();
    }

private:
    void Wykonaj()
    {
        const bool rozmiary = window->value(ctl(QStringLiteral("?CZY_ROZMIARY"))).toInt() == 1;
        const bool sortowanie = window->value(ctl(QStringLiteral("?CZY_SORTOWANIE"))).toInt() == 1;
        // The one way out that keeps the window open, with the focus put on the first box so the
        // user can choose.
        if (!rozmiary && !sortowanie) {
            MSG_INF(QStringLiteral("Proszę zaznaczyć opcje."));
            select(ctl(QStringLiteral("?CZY_ROZMIARY")));
            return;
        }
        // Nothing has been changed yet at this point, so a refusal leaves the file and the rows as
        // they were.
        if (rt::DANE_WATKI().count() > 0) {
            MSG_INF(QStringLiteral("W celu wykonania tej operacji, konieczne jest zamknięcie wszystkich okien aplikacji."));
            Close();
            return;
        }
        bool error = false;
        if (rozmiary) {
            const QString path = GGG::SCIEZKA_SET.get();
            // only the program's own settings file is ever deleted, and with
            // it the places still on their way to the disk, which would
            // otherwise put the old file back
            const bool own = path.toLower().contains(QLatin1String("daruvoziro.ini"));
            // A path without the expected file name is treated as Missing: the disk isn't touched,
            // and the user gets the "not found" message.
            switch (own ? rt::ini::removeFile(path) : rt::ini::Removal::Missing) {
            case rt::ini::Removal::Removed:
                // The split positions are reset only once the file is gone. With a missing or
                // undeletable file they keep their values.
                error = !zeruj(QStringLiteral("update BROWSER_UZYTKOWNIK_OKNO set VSplitPos_1 = 0, HSplitPos_1 = 0 where id_uzytkownika = ?"));
                break;
            case rt::ini::Removal::Failed:
                MSG_INF(QStringLiteral("Wystąpił problem z usunięciem pliku ") + path);
                error = true;
                break;
            case rt::ini::Removal::Missing:
                MSG_INF(QStringLiteral("Nie odnaleziono pliku ") + path);
                error = true;
                break;
            }
        }
        // Runs whatever became of the sizes, so a failed file deletion doesn't stop the sorting
        // reset.
        if (sortowanie &&
            !zeruj(QStringLiteral("update BROWSER_UZYTKOWNIK_OKNO set SORTOWANIE_LP = 0, SORTOWANIE_DIR = 0, SORTOWANIE_INTU = 0 "
                                  "where id_uzytkownika = ?")))
            error = true;
        // One failure is enough to hold back the success message, even if the other reset went
        // through: with both boxes checked and the file missing, the sorting is reset but only the
        // file's message appears.
        if (!error)
            MSG_INF(QStringLiteral("Przywrócono ustawienia domyślne okien."));
        Close();
    }
};

} // namespace

// Runs the window to its end and passes its result on through the global response.
void UsunIniOkienWindow()
{
    ThisWindow w;
    rt::GlobalResponse = w.Run();
}

} // namespace shell
