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
    return QStringLiteral("\"%1\" nie jest poprawną datą. Podaj istniejącą datę w postaci dd-mm-rrrr.").arg(tekst.trimmed());
}

bool dataWPolu(rt::WindowManager &okno, int pole)
{
    long dzien = 0;
    const QString tekst = okno.window->valueText(pole);
    if (sprawdzDate(tekst, dzien) != DataWpisana::NieData)
        return true;
    MSG_OST(bladDaty(tekst));
    okno.select(pole);
    return false;
}
