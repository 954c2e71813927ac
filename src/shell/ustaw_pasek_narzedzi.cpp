#include "main.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

// The icon toolbar and its news button.

namespace shell {

void Ustaw_pasek_narzedzi(MainFrame &frame)
{
    const int toolbar = frame.ctl(QStringLiteral("?TOOLBAR_IKONY"));
    if (!toolbar)
        return;
    const bool classic = GLO::RIBBONOFF.get() == 1;
    frame.window->setHidden(toolbar, !(classic && GGG::PARAMETR_UZ_TOOLBAR.get() != 0));
}

void Ustaw_pasek_ikon()
{
    PUTPARAMETRU(75, QStringLiteral("pasek ikon"), 0);
}

// The news button stands at the toolbar's right end, 2 units from the frame's
// edge. An invisible button stays where it is.
void Ustaw_przycisk_wiadomosci(MainFrame &frame)
{
    if (frame.window)
        placeNewsButton(*frame.window);
}

void placeNewsButton(rt::Window &frame)
{
    const int button = frame.ctl(QStringLiteral("?NUVELOB"));
    if (!button || frame.hidden(button))
        return;
    QRect r = frame.rect(button);
    r.moveLeft(frame.geometry().width() - r.width() - 2);
    frame.setRect(button, r);
}

} // namespace shell
