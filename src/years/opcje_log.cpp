/*
 * Reads and counts the rows of the parameter change log under a caller's filter. The column set
 * translates the filter into a where clause with its parameters, and the reading and the counting
 * both put that clause on the same joined source. Rows go one by one to the caller's function, and
 * only after the whole query has succeeded.
 */
#include "opcje_log.h"

#include <db/statement.h>

namespace years::opcjelog {
namespace {

using filtr::Kind;

// The aliases l, f, r, u and o are used by the expressions in kolumny() and by the select list in
// czytaj(), so renaming one here means changing it there too. The leading space of each piece
// keeps the joined words apart.
const char *const kZrodlo =
    " from OPCJE_LOG l"
    " left join FIRMA f on f.id_firmy = l.id_firmy"
    " left join LATA_OBROTOWE r on r.id_lata_obrot = l.id_lata_obrot"
    " left join UZYTKOWNIK_FK u on u.id_uzytkownika = l.id_uzytkownika"
    " left join OPCJE o on o.id_opcje = l.id_opcje";

} // namespace

const filtr::ColumnSet &kolumny()
{
    // Built once, at the first call, and shared afterwards. The expressions over joined tables
    // turn null into an empty text, because in SQL a comparison with null is never true: a test
    // for an empty name can then match a log row whose company or user is gone.
    static const filtr::ColumnSet set({
        {QStringLiteral("FIR:NAZWA"), QStringLiteral("coalesce(f.nazwa, '')"), Kind::Text, QStringLiteral("Firma")},
        {QStringLiteral("LAT:ROK_OBROTOWY"), QStringLiteral("coalesce(r.rok_obrotowy, '')"), Kind::Text,
         QStringLiteral("Rok obrotowy")},
        {QStringLiteral("UZY:IDENTYFIKATOR"), QStringLiteral("coalesce(u.identyfikator, '')"), Kind::Text,
         QStringLiteral("Użytkownik")},
        {QStringLiteral("OPL:DATA_ZMIANY"), QStringLiteral("l.data_zmiany"), Kind::Day, QStringLiteral("Data zmiany")},
        {QStringLiteral("OPC:NAZWA_OPCJI"), QStringLiteral("coalesce(o.nazwa_opcji, '')"), Kind::Text, QStringLiteral("Parametr")},
        {QStringLiteral("OPL:ZMIANA_Z"), QStringLiteral("l.zmiana_z"), Kind::Text, QStringLiteral("Było...")},
        {QStringLiteral("OPL:ZMIANA_NA"), QStringLiteral("l.zmiana_na"), Kind::Text, QStringLiteral("Zmieniono na...")},
        {QStringLiteral("OPL:ID_OPCJE"), QStringLiteral("l.id_opcje"), Kind::Number, QStringLiteral("Numer parametru")},
        {QStringLiteral("OPL:ID_FIRMY"), QStringLiteral("l.id_firmy"), Kind::Number, QStringLiteral("Numer firmy")},
        {QStringLiteral("OPL:ID_LATA_OBROT"), QStringLiteral("l.id_lata_obrot"), Kind::Number,
         QStringLiteral("Numer roku obrotowego")},
        {QStringLiteral("OPL:ID_UZYTKOWNIKA"), QStringLiteral("l.id_uzytkownika"), Kind::Number,
         QStringLiteral("Numer użytkownika")},
    });
    return set;
}

bool czytaj(const filtr::Filter &filter, bool rosnaco, bool tylkoData, const std::function<void(const Wiersz &)> &wiersz,
            QString &blad)
{
    filtr::Sql sql;
    // A filter that cannot be translated ends the call before the database is asked, with the
    // reason already in blad.
    if (!kolumny().toSql(filter, sql, &blad))
        return false;
    const QString dir = rosnaco ? QString() : QStringLiteral(" desc");
    // arg() fills both %1 places, so the day and the row number run the same way: descending gives
    // "l.data_zmiany desc, l.id_opcje_log desc". The row number settles the order of changes made
    // on one day. With tylkoData the direction is ignored.
    const QString order = tylkoData ? QStringLiteral(" order by l.data_zmiany")
                                    : QStringLiteral(" order by l.data_zmiany%1, l.id_opcje_log%1").arg(dir);
    const db::Result r = db::execute(
        QStringLiteral("select l.id_opcje_log, l.id_opcje, l.id_firmy, l.id_lata_obrot, l.id_uzytkownika, l.data_zmiany, "
                       "l.zmiana_z, l.zmiana_na, coalesce(f.nazwa, ''), coalesce(r.rok_obrotowy, ''), "
                       "coalesce(u.identyfikator, ''), coalesce(u.nazwisko, ''), coalesce(o.nazwa_opcji, '')")
            + QString::fromLatin1(kZrodlo) + (sql.where.isEmpty() ? QString() : QStringLiteral(" where ") + sql.where) + order,
        sql.params);
    if (!r.ok) {
        blad = r.error;
        return false;
    }
    // The numbers are positions in the select list above, counted from 0, so a column added in its
    // middle shifts all those after it.
    for (const auto &row : r.rows) {
        Wiersz w;
        w.idLog = long(row.value(0).toLongLong());
        w.idOpcje = long(row.value(1).toLongLong());
        w.idFirmy = long(row.value(2).toLongLong());
        w.idRoku = long(row.value(3).toLongLong());
        w.idUzytkownika = long(row.value(4).toLongLong());
        w.dataZmiany = long(row.value(5).toLongLong());
        w.zmianaZ = row.value(6).toString();
        w.zmianaNa = row.value(7).toString();
        w.firma = row.value(8).toString();
        w.rok = row.value(9).toString();
        w.identyfikator = row.value(10).toString();
        w.nazwisko = row.value(11).toString();
        w.opcja = row.value(12).toString();
        wiersz(w);
    }
    return true;
}

long policz(const filtr::Filter &filter, QString &blad)
{
    return kolumny().count(filter, QString::fromLatin1(kZrodlo), blad);
}

} // namespace years::opcjelog
