#include "frame_routines.h"

#include "main.h"

#include <libs/adminlib/adminlib.h>
#include <libs/coredata/coredata.h>

#include "runtime/events.h"
#include "runtime/register.h"
#include "runtime/threads.h"

// Minimal forms of the start-up road's routines, so that the commands build
// and run before the road itself is in place. The road's own files replace
// this one.

namespace shell {

void Zaloguj(MainFrame &frame, const QString &)
{
    QString owner, descriptor;
    frame.LoginFailed = LoginApp(0, 1, 8106, 20, 1, owner, descriptor, 0) == 1 ? 0 : 1;
    if (!frame.LoginFailed)
        DANE_OWNER_NAME = owner;
}
void Wybierz_firme() {}
void Sprawdz_rok_obrotowy(MainFrame &) {}
void Wczytaj_opcje(MainFrame &) {}
void Odblokuj_menu_glowne(MainFrame &frame) { Ustaw_prawa(frame); }
void Zablokuj_menu_glowne(MainFrame &) {}
void Ustaw_pasek_narzedzi(MainFrame &) {}
void Wczytaj_stawki_VAT() {}

QString callerThreadText() { return QString::number(rt::thread()); }

bool startAndWait(const QString &procedure, const QString &p1, const QString &p2, const QString &p3)
{
    if (rt::procedures::start(procedure, 25000, p1, p2, p3) == 0)
        return false;
    rt::waitForUserEvent(rt::Event::User);
    return true;
}

} // namespace shell
