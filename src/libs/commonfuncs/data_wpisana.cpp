#include "data_wpisana.h"

#include <libs/coredata/coredata.h>

DataWpisana dataWpisana(const QString &text)
{
    DataWpisana d;
    d.pusta = text.trimmed().isEmpty();
    if (!d.pusta)
        d.dzien = coredata::dayFromText(text);
    return d;
}

QString komunikatBlednejDaty(const QString &text)
{
    return QStringLiteral("\"%1\" nie jest poprawną datą. Wpisz istniejący dzień w postaci dd-mm-rrrr, np. 31-12-2024.")
        .arg(text.trimmed());
}
