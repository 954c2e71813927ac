#include "procedures.h"
#include "plan_kont_wzorzec.h"
#include "server.h"

#include <db/transaction.h>

#include <QStringList>

// NOWY_ROK(company, source company, new year, source, GENERUJ_OPCJE_SYS,
// CZY_PLAN_KONT, CZY_KARTOTEKI, CZY_KONTA_KARTOTEKOWE, CZY_AUTOMATY_VAT,
// CZY_CECHY, CZY_DZIENNIKI, CZY_SZABLONY, CZY_RAPORTY, CZY_TYLKO_PREDEF,
// CZY_SCHEMATY_VESRIKA): the data of a year whose LATA_OBROTOWE row exists.
//
// The source is a year of the source company (its id as a number) or a
// template code ('-1'..'-6', '-10', '-11'). What is generated here:
// - the company parameters of the year (OPCJE_SYSTEMOWE, every company
//   parameter of the catalogue, always): with GENERUJ_OPCJE_SYS 1 the
//   catalogue's defaults; with 0 the source year's values (its account sets
//   too), or a template's own values (the catalogue's defaults with the
//   template's cost variant as option 110), the defaults where the source
//   lacks a parameter;
// - CZY_PLAN_KONT: the chart of accounts (WARTOSCI_KONT, KONTA_SYNT, and the
//   account pairs of the cost circle, KONTA_KREGU_KOSZTOW) of the source
//   year or of the template;
// - CZY_DZIENNIKI: the journals (PACZKA) of the source year or the standard
//   journals;
// - CZY_CECHY: the marker dictionaries (SLOWNIKI_CECH) belong to a company,
//   not to a year: from another company those the receiving company lacks
//   by name; from the company itself there is nothing to copy;
// - CZY_RAPORTY: the report definitions of the source year (ZESTAW_NAG with
//   their ZESTAW_POZ and ZESTAW_SKLADOWE); with CZY_TYLKO_PREDEF only the
//   predefined ones (type other than 'UZ'). The template holds none.
// The user dictionaries, the dictionary-bound accounts, the VAT automations,
// the posting templates, re-postings and posting automations and the
// document-import schemes belong to sibling programs whose data this
// database does not hold: their flags are accepted and copy nothing.
//
// Everything is one transaction, which joins the caller's when there is one:
// the fiscal-year form inserts the year's row and generates its data as one
// step. A failure leaves nothing of the generation. Answers code 0.

namespace server::Internal {
namespace {

struct Zrodlo {
    bool wzorzec = false;
    QString kod;
    long firma = -1;
    long rok = -1;
};

db::Result kolumny(const QString &table, QStringList &out)
{
    const db::Result r = db::executeNative(QStringLiteral("select name from pragma_table_info(?)"), {table});
    out.clear();
    for (const auto &row : r.rows)
        out << row.value(0).toString();
    return r;
}

/** The source year's rows of a table that holds a company and a year, copied
 *  to the new year column for column, so that columns added later come too. */
db::Result kopiujRokTabeli(const QString &table, long company, long year, const Zrodlo &src)
{
    QStringList columns;
    db::Result r = kolumny(table, columns);
    if (!r.ok || columns.isEmpty())
        return r;
    QStringList values;
    for (const QString &c : columns)
        values << (c.compare(QLatin1String("id_firmy"), Qt::CaseInsensitive) == 0         ? QStringLiteral("?1")
                   : c.compare(QLatin1String("id_lata_obrot"), Qt::CaseInsensitive) == 0 ? QStringLiteral("?2")
                                                                                         : c);
    return db::executeNative(QStringLiteral("insert or ignore into %1 (%2) select %3 from %1 where id_firmy = ?3 and id_lata_obrot = ?4")
                                 .arg(table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))),
                             {qlonglong(company), qlonglong(year), qlonglong(src.firma), qlonglong(src.rok)});
}

/** Copies the rows of `table` where `column` is `from` to rows where it is
 *  `to`; the table's own key is given anew. The pairs (old key, new key)
 *  for the rows that hang on them. */
db::Result kopiujWiersze(const QString &table, const QString &key, const QString &column, qlonglong from, qlonglong to,
                         const QString &condition, std::vector<std::pair<qlonglong, qlonglong>> &keys)
{
    QStringList columns;
    db::Result r = kolumny(table, columns);
    if (!r.ok)
        return r;
    columns.removeIf([&](const QString &c) { return c.compare(key, Qt::CaseInsensitive) == 0; });
    QStringList values;
    for (const QString &c : columns)
        values << (c.compare(column, Qt::CaseInsensitive) == 0 ? QStringLiteral("?1") : c);
    const db::Result rows = db::executeNative(
        QStringLiteral("select %1 from %2 where %3 = ?").arg(key, table, column) + condition + QStringLiteral(" order by ") + key,
        {from});
    if (!rows.ok)
        return rows;
    keys.clear();
    for (const auto &row : rows.rows) {
        const qlonglong old = row.value(0).toLongLong();
        r = db::executeNative(QStringLiteral("insert into %1 (%2) select %3 from %1 where %4 = ?2")
                                  .arg(table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), key),
                              {to, old});
        if (!r.ok)
            return r;
        const db::Result id = db::executeNative(QStringLiteral("select last_insert_rowid()"));
        if (!id.ok || id.rows.empty())
            return id.ok ? db::Result::failure(QStringLiteral("NOWY_ROK: brak klucza skopiowanego wiersza %1.").arg(table)) : id;
        keys.emplace_back(old, id.rows.front().value(0).toLongLong());
    }
    return r;
}

db::Result raporty(long year, const Zrodlo &src, bool predefinedOnly)
{
    if (src.wzorzec)
        return db::Result{};
    std::vector<std::pair<qlonglong, qlonglong>> headers, lines, parts;
    db::Result r = kopiujWiersze(QStringLiteral("ZESTAW_NAG"), QStringLiteral("id_zestaw_nag"), QStringLiteral("id_lata_obrot"),
                                 src.rok, year, predefinedOnly ? QStringLiteral(" and typ <> 'UZ'") : QString(), headers);
    for (const auto &[old, fresh] : headers) {
        if (!r.ok)
            break;
        r = kopiujWiersze(QStringLiteral("ZESTAW_POZ"), QStringLiteral("id_zestaw_poz"), QStringLiteral("id_zestaw_nag"), old, fresh, {},
                          lines);
        for (const auto &[oldLine, freshLine] : lines) {
            if (!r.ok)
                break;
            r = kopiujWiersze(QStringLiteral("ZESTAW_SKLADOWE"), QStringLiteral("id_zestaw_skladowe"), QStringLiteral("id_zestaw_poz"),
                              oldLine, freshLine, {}, parts);
        }
    }
    return r;
}

db::Result cechy(long company, const Zrodlo &src)
{
    const long from = src.wzorzec ? 0 : src.firma;
    if (from == company)
        return db::Result{};
    return db::executeNative(
        QStringLiteral("insert into SLOWNIKI_CECH (id_firmy, nazwa) select ?, s.nazwa from SLOWNIKI_CECH s where s.id_firmy = ? "
                       "and not exists (select 1 from SLOWNIKI_CECH t where t.id_firmy = ? and t.nazwa = s.nazwa) order by s.id_slownika"),
        {qlonglong(company), qlonglong(from), qlonglong(company)});
}

db::Result opcje(long company, long year, const Zrodlo &src, bool defaults)
{
    const bool copy = !defaults && !src.wzorzec;
    const db::Result r = db::executeNative(
        QStringLiteral(
            "insert into OPCJE_SYSTEMOWE (id_firmy, id_lata_obrot, id_opcje, nazwa_wartosci) "
            "select ?, ?, o.id_opcje, coalesce("
            "  (select s.nazwa_wartosci from OPCJE_SYSTEMOWE s where s.id_firmy = ? and s.id_lata_obrot = ? and s.id_opcje = o.id_opcje), "
            "  (select d.nazwa_wartosci from OPCJE_DOZWOLONE d where d.id_opcje = o.id_opcje and d.domyslna = 1), '') "
            "from OPCJE o where o.czy_sys = 1 and not exists (select 1 from OPCJE_SYSTEMOWE x "
            "  where x.id_firmy = ? and x.id_lata_obrot = ? and x.id_opcje = o.id_opcje)"),
        {qlonglong(company), qlonglong(year), qlonglong(copy ? src.firma : -1), qlonglong(copy ? src.rok : -1),
         qlonglong(company), qlonglong(year)});
    if (!r.ok)
        return r;
    if (copy)
        return db::executeNative(
            QStringLiteral("insert into OPCJE_ZBIOR (element, id_opcje, id_firmy, id_lata_obrot) "
                           "select element, id_opcje, ?, ? from OPCJE_ZBIOR where id_firmy = ? and id_lata_obrot = ?"),
            {qlonglong(company), qlonglong(year), qlonglong(src.firma), qlonglong(src.rok)});
    if (src.wzorzec && !defaults)
        return db::executeNative(
            QStringLiteral("update OPCJE_SYSTEMOWE set nazwa_wartosci = ? where id_firmy = ? and id_lata_obrot = ? and id_opcje = 110"),
            {wariantWzorca(src.kod), qlonglong(company), qlonglong(year)});
    return r;
}

db::Result planKont(long company, long year, const Zrodlo &src)
{
    if (!src.wzorzec) {
        db::Result r = db::executeNative(
            QStringLiteral("insert or ignore into WARTOSCI_KONT (id_firmy, id_lata_obrot, nr_konta, nazwa_konta, poziom_anal) "
                           "select ?, ?, nr_konta, nazwa_konta, poziom_anal from WARTOSCI_KONT where id_firmy = ? and id_lata_obrot = ?"),
            {qlonglong(company), qlonglong(year), qlonglong(src.firma), qlonglong(src.rok)});
        if (r.ok)
            r = db::executeNative(
                QStringLiteral("insert or ignore into KONTA_SYNT (id_firmy, id_lata_obrot, nr_konta_syn, czy_mpk, czy_budzet) "
                               "select ?, ?, nr_konta_syn, czy_mpk, czy_budzet from KONTA_SYNT where id_firmy = ? and id_lata_obrot = ?"),
                {qlonglong(company), qlonglong(year), qlonglong(src.firma), qlonglong(src.rok)});
        if (r.ok)
            r = kopiujRokTabeli(QStringLiteral("KONTA_KREGU_KOSZTOW"), company, year, src);
        return r;
    }
    const bool budget = src.kod == QLatin1String("-10") || src.kod == QLatin1String("-11");
    db::Result r;
    for (const auto &k : planKontWzorca(src.kod)) {
        r = db::executeNative(
            QStringLiteral("insert or ignore into WARTOSCI_KONT (id_firmy, id_lata_obrot, nr_konta, nazwa_konta, poziom_anal) values (?, ?, ?, ?, 1)"),
            {qlonglong(company), qlonglong(year), k.numer, k.nazwa});
        if (r.ok)
            r = db::executeNative(
                QStringLiteral("insert or ignore into KONTA_SYNT (id_firmy, id_lata_obrot, nr_konta_syn, czy_mpk, czy_budzet) values (?, ?, ?, 0, ?)"),
                {qlonglong(company), qlonglong(year), k.numer, budget ? 1 : 0});
        if (!r.ok)
            return r;
    }
    return r;
}

db::Result dzienniki(long company, long year, const Zrodlo &src)
{
    if (!src.wzorzec)
        return db::executeNative(
            QStringLiteral("insert into PACZKA (id_firmy, id_lata_obrot, kod_paczki, opis_paczki) "
                           "select ?, ?, kod_paczki, opis_paczki from PACZKA where id_firmy = ? and id_lata_obrot = ?"),
            {qlonglong(company), qlonglong(year), qlonglong(src.firma), qlonglong(src.rok)});
    db::Result r;
    for (const auto &j : dziennikiWzorca()) {
        r = db::executeNative(
            QStringLiteral("insert into PACZKA (id_firmy, id_lata_obrot, kod_paczki, opis_paczki) values (?, ?, ?, ?)"),
            {qlonglong(company), qlonglong(year), j.numer, j.nazwa});
        if (!r.ok)
            return r;
    }
    return r;
}

} // namespace

db::Result NOWY_ROK(const db::Params &args)
{
    const long company = longArg(args, 0);
    const long year = longArg(args, 2);
    auto flag = [&](int i) { return longArg(args, i) == 1; };

    const db::Result row = db::executeNative(
        QStringLiteral("select 1 from LATA_OBROTOWE where id_lata_obrot = ? and id_firmy = ?"), {qlonglong(year), qlonglong(company)});
    if (!row.ok)
        return row;
    if (row.rows.empty())
        return db::Result::failure(QStringLiteral("NOWY_ROK: rok obrotowy %1 firmy %2 nie istnieje.").arg(year).arg(company));

    Zrodlo src;
    const QString source = textArg(args, 3);
    if (source.startsWith(QLatin1Char('-'))) {
        if (!znanyWzorzec(source))
            return db::Result::failure(QStringLiteral("NOWY_ROK: nieznany wzorzec planu kont %1.").arg(source));
        src.wzorzec = true;
        src.kod = source;
    } else {
        src.firma = longArg(args, 1);
        src.rok = longArg(args, 3);
        const db::Result s = db::executeNative(
            QStringLiteral("select 1 from LATA_OBROTOWE where id_lata_obrot = ? and id_firmy = ?"),
            {qlonglong(src.rok), qlonglong(src.firma)});
        if (!s.ok)
            return s;
        if (s.rows.empty())
            return db::Result::failure(QStringLiteral("NOWY_ROK: rok źródłowy %1 firmy %2 nie istnieje.").arg(src.rok).arg(src.firma));
    }

    return wTransakcji([&] {
        db::Result r = opcje(company, year, src, flag(4));
        if (r.ok && flag(5))
            r = planKont(company, year, src);
        if (r.ok && flag(9))
            r = cechy(company, src);
        if (r.ok && flag(10))
            r = dzienniki(company, year, src);
        if (r.ok && flag(12))
            r = raporty(year, src, flag(13));
        return r;
    });
}

} // namespace server::Internal
