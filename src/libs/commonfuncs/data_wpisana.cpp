#include "data_wpisana.h"

#include "commonfuncs.h"

#include <libs/coredata/coredata.h>

#include "runtime/windowmanager.h"

DataWpisana sprawdzDate(const QString &tekst, long &dzien)
{
    const QString t = tekst.trimmed();
    if (t.isEmpty())
        return DataWpisana::Pusta;
    const long d = coredata::dayFromText(t);
    if (d == 0)
        return DataWpisana::NieData;
    dzien = d;
    return DataWpisana::Data;
}

QString bladDaty(const QString &tekst)
{
    // a date is ten characters: of a longer text (a paste) the box repeats
    // only the start, enough to know it by
    constexpr int kPowtorzone = 20;
    QString t = tekst.trimmed();
    if (t.size() > kPowtorzone) {
        const int cut = t.at(kPowtorzone - 1).isHighSurrogate() ? kPowtorzone - 1 : kPowtorzone;
        t = t.left(cut) + QStringLiteral("…");
    }
    return QStringLiteral("\"%1\" nie jest poprawną datą. Podaj istniejącą datę w postaci dd-mm-rrrr.").arg(t);
}

bool dataWPolu(rt::WindowManager &okno, int pole)
{
    long dzien = 0;
    const QString tekst = okno.window->valueText(pole);
    if (sprawdzDate(tekst, dzien) != DataWpisana::NieData)
        return true;
    // F10 in the date leaves the field and saves: the save's own look at the
    // same text says nothing the field has not said
    if (okno.firstRefusal(pole, tekst))
        MSG_OST(bladDaty(tekst));
    okno.select(pole);
    return false;
}
