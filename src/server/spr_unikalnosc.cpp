#include "procedures.h"
#include "server.h"

// SPR_UNIKALNOSC(company, kind, record id, 0, name): one row (0, '1') when
// another record of the kind already bears the name, (0, '0') when it is
// free. Names compare trimmed and without regard to case, so "Alfa" and
// "ALFA " are one name. Kinds: 'F' company name, 'G' group name within the
// company, 'Z' user identifier, 'L' fiscal-year name within the company. An
// unknown kind is refused: a caller must never take it as a free name.

namespace server::Internal {

db::Result SPR_UNIKALNOSC(const db::Params &args)
{
    const long company = longArg(args, 0);
    const QString kind = textArg(args, 1).toUpper();
    const long id = longArg(args, 2);
    const QString name = textArg(args, 4).trimmed();

    QString sql;
    db::Params params;
    if (kind == QLatin1String("F")) {
        sql = QStringLiteral("select nazwa from FIRMA where id_firmy <> ?");
        params = {qlonglong(id)};
    } else if (kind == QLatin1String("G")) {
        sql = QStringLiteral("select nazwa_grupy from GRUPA where id_firmy = ? and id_grupy <> ?");
        params = {qlonglong(company), qlonglong(id)};
    } else if (kind == QLatin1String("Z")) {
        sql = QStringLiteral("select identyfikator from UZYTKOWNIK_FK where id_uzytkownika <> ?");
        params = {qlonglong(id)};
    } else if (kind == QLatin1String("L")) {
        sql = QStringLiteral("select rok_obrotowy from LATA_OBROTOWE where id_firmy = ? and id_lata_obrot <> ?");
        params = {qlonglong(company), qlonglong(id)};
    } else {
        return db::Result::failure(QStringLiteral("SPR_UNIKALNOSC: nieznany rodzaj '%1'.").arg(kind));
    }
    const db::Result names = db::executeNative(sql, params);
    if (!names.ok)
        return names;
    bool taken = false;
    for (const auto &row : names.rows)
        if (row.value(0).toString().trimmed().compare(name, Qt::CaseInsensitive) == 0)
            taken = true;
    db::Result r;
    r.rows.push_back({QVariant(0), QVariant(taken ? QStringLiteral("1") : QStringLiteral("0"))});
    return r;
}

} // namespace server::Internal
