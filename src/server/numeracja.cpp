/*
 * Reads a year's numbering rule from its stored parameters and looks up a user's number by
 * identifier, both falling back to a default instead of reporting a database error.
 */
#include "numeracja.h"
#include "server.h"

#include <db/statement.h>

namespace server::Internal {
namespace {

QString opcja(long company, long year, long option)
{
    const db::Result r = db::executeNative(
        QStringLiteral("select nazwa_wartosci from OPCJE_SYSTEMOWE where id_firmy = ? and id_lata_obrot = ? and id_opcje = ?"),
        {qlonglong(company), qlonglong(year), qlonglong(option)});
    return r.ok && !r.rows.empty() ? r.rows.front().value(0).toString() : QString();
}

} // namespace

Numeracja numeracja(long company, long year)
{
    Numeracja n;
    // A missing row or a failed query gives an empty text, which matches neither value: numbering
    // then runs within the document type and on through the year.
    n.grupa = opcja(company, year, 105) == QLatin1String("dziennika") ? QStringLiteral("id_paczka") : QStringLiteral("id_typ_dok");
    n.wOkresie = opcja(company, year, 230) == QLatin1String("okresu");
    return n;
}

long numerUzytkownika(const QString &identifier)
{
    const db::Result r = db::executeNative(QStringLiteral("select id_uzytkownika from UZYTKOWNIK_FK where identyfikator = ?"),
                                           {identifier.trimmed()});
    return r.ok && !r.rows.empty() ? long(r.rows.front().value(0).toLongLong()) : 0;
}

} // namespace server::Internal
