/*
 * Fills the ledger tables directly and lets a server procedure derive the turnovers, so that both
 * agree when a test begins. The order in SetUp counts: company and year come first because the
 * other rows carry their keys, then types, journals and documents, and the turnovers last. A test
 * departs from that state with opcja, dokument or zmienObrot, and uses call and obroty to run a
 * server procedure and compare the result.
 */
#pragma once

// A small ledger: the company Alfa with its fiscal year 2015, two document
// types and two journals, the numbering options, and a few documents of
// January to April whose lines carry amounts with grosze; the turnovers are
// made from them, so the ledger starts without a fault. Each test puts in
// the one fault it looks for.

#include "admin/workplace_fixture.h"

#include <checks/checks.h>

#include <db/transaction.h>

#include <QDate>

// One document line with its Wn and Ma sides. Amounts are text, so 0.10 reaches Decimal without
// passing through a double; an empty amount is stored as 0.
struct Linia {
    QString kontoWn;
    QString kwotaWn;
    QString kontoMa;
    QString kwotaMa;
};

class LedgerTest : public WorkplaceTest {
protected:
    void SetUp() override
    {
        WorkplaceTest::SetUp();
        checks::registerChecksProcedures();
        adam = user("ADAM");
        alfa = company("Alfa");
        rok = year(alfa, "2015", QDate(2015, 1, 1), QDate(2015, 12, 31));
        DANE_ID_FIRMY = alfa;
        DANE_LATA_OBROTOWE = rok;
        DANE_POCZATEK_ROKU = coredata::toDayNumber(QDate(2015, 1, 1));
        DANE_KONIEC_ROKU = coredata::toDayNumber(QDate(2015, 12, 31));
        DANE_DATA_OKRESU = okres(3);
        shell::Buduj_okresy();
        for (auto [id, value] : {std::pair{105, "typu"}, std::pair{120, "nie"}, std::pair{230, "okresu"}})
            opcja(id, value);
        // The ids are fixed because dokument writes type 1 and journal 1 into each header.
        sql("insert into TYP_DOK (id_typ_dok, id_firmy, sym_typ_dok_uz, naz_typ_dok_uz) values (1, ?, 'FV', 'Faktury'), (2, ?, 'PK', 'Polecenia księgowania')",
            {qlonglong(alfa), qlonglong(alfa)});
        sql("insert into PACZKA (id_paczka, id_firmy, id_lata_obrot, kod_paczki, opis_paczki) values (1, ?, ?, 'D1', 'Dziennik 1'), (2, ?, ?, 'D2', 'Dziennik 2')",
            {qlonglong(alfa), qlonglong(rok), qlonglong(alfa), qlonglong(rok)});
        // Twelve documents, three a month, posted on days 3 to 5. Each balances: Wn 1000.10 + 0.10
        // + 0.20 and Ma 1000.10 + 0.30 both make 1000.40.
        EXPECT_TRUE(db::inTransaction([&]() -> db::Result {
                        for (int m = 1; m <= 4; ++m)
                            for (int n = 1; n <= 3; ++n)
                                dokument(m, n, QDate(2015, m, 2 + n), 2,
                                         {{"131", "1000.10", "201", "1000.10"}, {"402", "0.10", "", ""}, {"402", "0.20", "131", "0.30"}});
                        return {};
                    }).ok);
        call("CALL ODTWORZ_OBROTY_Z_DOKUMENTOW(?, ?)", {qlonglong(alfa), qlonglong(rok)});
    }

    // Remembers one thread for close, so close a window before opening the next.
    rt::WindowPtr open(const QString &procedure)
    {
        thread = d.start(procedure);
        return d.waitWindow(procedure);
    }
    void close(const rt::WindowPtr &w)
    {
        d.press(w, "?BUTTON2");
        EXPECT_TRUE(d.waitThreadEnded(thread));
    }

    /** The code of month `m` of 2015 (day 2). */
    static long okres(int m) { return coredata::toDayNumber(QDate(2015, m, 2)); }

    // Deletes before inserting, so a test can change an option that SetUp has set and still leave
    // a single row for it.
    void opcja(long id, const QString &value)
    {
        sql("delete from OPCJE_SYSTEMOWE where id_firmy = ? and id_lata_obrot = ? and id_opcje = ?", {qlonglong(alfa), qlonglong(rok), qlonglong(id)});
        sql("insert into OPCJE_SYSTEMOWE (id_firmy, id_lata_obrot, id_opcje, nazwa_wartosci) values (?, ?, ?, ?)",
            {qlonglong(alfa), qlonglong(rok), qlonglong(id), value});
    }

    /** A document of month `m` with record number `nr`, type FV and journal D1. */
    long dokument(int m, int nr, QDate posted, int status, const std::vector<Linia> &lines, long firma = 0, long lata = 0)
    {
        // The period comes from `m` and the dates from `posted`, so a test can make the two
        // disagree. A `firma` or `lata` of 0 stands for Alfa and its year 2015.
        sql("insert into NAG_DOK (id_firmy, id_lata_obrot, nr_ewid_dok, data_biezaca, data_okresu, nr_dok_org, data_dok_org, "
            "status, id_typ_dok, id_paczka) values (?, ?, ?, ?, ?, ?, ?, ?, 1, 1)",
            {qlonglong(firma ? firma : alfa), qlonglong(lata ? lata : rok), nr, qlonglong(coredata::toDayNumber(posted)),
             qlonglong(okres(m)), QStringLiteral("FV/%1/%2").arg(nr).arg(m), qlonglong(coredata::toDayNumber(posted)), status});
        // The highest id is the new header's only while nothing else inserts documents in between.
        const long id = long(one("select max(id_nag_dok) from NAG_DOK").toLongLong());
        int poz = 0;
        for (const Linia &l : lines)
            sql("insert into POZ_DOK (id_nag_dok, nr_poz_dok, konto_wn, kwota_wn, konto_ma, kwota_ma) values (?, ?, ?, ?, ?, ?)",
                {qlonglong(id), ++poz, l.kontoWn, QVariant::fromValue(db::Decimal::fromString(l.kwotaWn.isEmpty() ? "0" : l.kwotaWn)),
                 l.kontoMa, QVariant::fromValue(db::Decimal::fromString(l.kwotaMa.isEmpty() ? "0" : l.kwotaMa))});
        return id;
    }

    /** A server procedure run as the windows run it; its result code. */
    long call(const QString &statement, const db::Params &params)
    {
        // A failed statement is reported but doesn't stop the test; the caller gets -1, as it does
        // when no row comes back.
        const db::Result r = db::execute(statement, params);
        EXPECT_TRUE(r.ok) << statement.toStdString() << ": " << r.error.toStdString();
        return r.rows.empty() ? -1 : long(r.rows.front().value(0).toLongLong());
    }

    /** Every turnover of the company as text, in key order. */
    QStringList obroty(long firma = 0)
    {
        QStringList out;
        for (const auto &row : sql("select data_okresu, status, nr_konta, obroty_wn, obroty_ma from OBROTY_KONT where id_firmy = ? "
                                   "order by id_lata_obrot, data_okresu, status, nr_konta",
                                   {qlonglong(firma ? firma : alfa)})
                                   .rows)
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
                            db::Decimal::fromVariant(row.value(3)).toString(), db::Decimal::fromVariant(row.value(4)).toString());
        return out;
    }

    /** A turnover changed by a number of grosze. */
    void zmienObrot(int m, const QString &konto, const QString &kolumna, int grosze)
    {
        // A column name can't be a bound parameter, so `kolumna` goes into the text and must be a
        // column of OBROTY_KONT. Exactly one row of status 2 has to match. The assertion leaves
        // only this method, and the calling test runs on. With `grosze` 5, 1000.10 becomes
        // 1000.15.
        const db::Result r = sql(QStringLiteral("select %1 from OBROTY_KONT where id_firmy = ? and id_lata_obrot = ? and data_okresu = ? and nr_konta = ? and status = 2").arg(kolumna),
                                 {qlonglong(alfa), qlonglong(rok), qlonglong(okres(m)), konto});
        ASSERT_EQ(r.rows.size(), 1u);
        const db::Decimal v = db::Decimal::fromVariant(r.rows.front().value(0)) + db::Decimal::fromUnits(grosze);
        sql(QStringLiteral("update OBROTY_KONT set %1 = ? where id_firmy = ? and id_lata_obrot = ? and data_okresu = ? and nr_konta = ? and status = 2").arg(kolumna),
            {QVariant::fromValue(v), qlonglong(alfa), qlonglong(rok), qlonglong(okres(m)), konto});
    }

    long adam = 0, alfa = 0, rok = 0;
    int thread = 0;
};
