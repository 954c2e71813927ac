#include "procedures.h"
#include "plan_kont_wzorzec.h"
#include "server.h"

#include <db/transaction.h>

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
// - CZY_PLAN_KONT: the chart of accounts (WARTOSCI_KONT, KONTA_SYNT) of the
//   source year or of the template;
// - CZY_DZIENNIKI: the journals (PACZKA) of the source year or the standard
//   journals.
// The other flags name data this stand-in does not keep; they are accepted
// and change nothing. Everything is one transaction: a failure leaves the
// year without generated data. Answers code 0.

namespace server::Internal {
namespace {

struct Zrodlo {
    bool wzorzec = false;
    QString kod;
    long firma = -1;
    long rok = -1;
};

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

    db::Transaction tx;
    db::Result r = opcje(company, year, src, flag(4));
    if (r.ok && flag(5))
        r = planKont(company, year, src);
    if (r.ok && flag(10))
        r = dzienniki(company, year, src);
    if (!r.ok)
        return r;
    if (!tx.commit())
        return db::Result::failure(tx.error());
    return code(0);
}

} // namespace server::Internal
