/*
 * Tells the user that the current period is closed or, when TRYB_AWARYJNY is 1, why there is no
 * company to work in. The second case returns early, before any period is looked at.
 */
#include "main.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include "runtime/register.h"

namespace shell {

void Sprawdz_okres()
{
    if (TRYB_AWARYJNY.get() == 1) {
        // the system row 0 is flagged too: more than it means companies exist
        // that the user has no rights to
        EXECSQL(QStringLiteral("select count(*) from FIRMA with (NOLOCK) where zordi=1"));
        long flagged = 0;
        if (ERRORCODE() != 0)
            MSG_OST(FILEERROR());
        else if (NEXT(ZAPYTANIESQL))
            flagged = long(ZAPYTANIESQL.KOL1.toLongLong());
        ShowStartMessage(flagged > 1 ? QStringLiteral("Nie posiadasz uprawnień do żadnej z firm istniejących w systemie.")
                                     : QStringLiteral("W systemie nie ma zdefiniowanej firmy współpracującej z KV-Zordi."),
                         0);
        return;
    }

    rt::procedures::call(QStringLiteral("Ustawienie_daty"), QString());

    // Read after Ustawienie_daty has run, so that a date changed there is the one checked.
    const long period = DANE_DATA_OKRESU.get();
    EXECVAX(QStringLiteral("select zamkniete_bo, zamkniety_okres, status from LATA_OBROTOWE with (NOLOCK) where id_lata_obrot = ?"),
            {qlonglong(DANE_LATA_OBROTOWE.get())});
    // A failed read or a missing year leaves these zeros, which match neither the 1 nor the 2
    // tested below.
    long closedBo = 0, closedUpTo = 0, status = 0;
    if (ERRORCODE() == 0 && NEXT(VAX_FK)) {
        closedBo = long(VAX_FK.num(1).toLongLong());
        closedUpTo = long(VAX_FK.num(2).toLongLong());
        status = long(VAX_FK.num(3).toLongLong());
    }
    bool closed = false;
    // The day of the month in the period's date picks the column that decides. A period dated 2
    // March is closed when zamkniety_okres holds that day number or a later one; other days than
    // 1, 2 and 28 give no message.
    switch (coredata::fromDayNumber(period).day()) {
    case 1: closed = closedBo == 1; break;
    case 2: closed = closedUpTo >= period; break;
    case 28: closed = status == 2; break;
    default: break;
    }
    if (closed)
        ShowStartMessage(QStringLiteral("Bieżący okres obrotowy jest zamknięty."), 0);
}

} // namespace shell
