// The turnover check and rebuild read the lines once and add them up in C++;
// what they write must be what the grouping of the same lines in SQL gives,
// value for value and in the same order, on clean and on damaged lines.

#include "ledger_fixture.h"

namespace {

// The grouping in SQL of one period: both sides of the documents beside the
// turnovers, by account, period and kind, and the disagreeing sides.
const QString kRozbieznosci = QStringLiteral(
    "with poz as ("
    "  select p.konto_wn as konto, n.data_okresu as okres, case when n.status = 2 then 2 else 1 end as stat, "
    "         p.kwota_wn as dwn, null as own, null as dma, null as oma "
    "  from NAG_DOK n join POZ_DOK p on p.id_nag_dok = n.id_nag_dok "
    "  where n.id_firmy = ?1 and n.id_lata_obrot = ?2 and n.data_okresu = ?3 and p.konto_wn <> '' "
    "  union all "
    "  select p.konto_ma, n.data_okresu, case when n.status = 2 then 2 else 1 end, null, null, p.kwota_ma, null "
    "  from NAG_DOK n join POZ_DOK p on p.id_nag_dok = n.id_nag_dok "
    "  where n.id_firmy = ?1 and n.id_lata_obrot = ?2 and n.data_okresu = ?3 and p.konto_ma <> '' "
    "  union all "
    "  select nr_konta, data_okresu, status, null, obroty_wn, null, obroty_ma from OBROTY_KONT "
    "  where id_firmy = ?1 and id_lata_obrot = ?2 and data_okresu = ?3), "
    "r as (select konto, okres, stat, total(dwn) as dwn, total(own) as own, total(dma) as dma, total(oma) as oma "
    "      from poz where (stat = 1 and ?4 = 1) or (stat = 2 and ?5 = 1) group by konto, okres, stat order by konto, stat) "
    "select konto, cast(okres as text), printf('%.2f', d), printf('%.2f', o), strona, "
    "       case stat when 2 then 'Zatwierdzone' else 'Zaksięgowane' end "
    "from (select konto, okres, stat, dwn as d, own as o, 'WN' as strona, 1 as k from r where dec_cmp(dwn, own) <> 0 "
    "      union all "
    "      select konto, okres, stat, dma, oma, 'MA', 2 from r where dec_cmp(dma, oma) <> 0) order by k, konto, stat");

// ... and its turnovers, written into a table of the same column types
const QString kObrotyOkresu = QStringLiteral(
    "insert into OBROTY_WZOR (nr_konta, status, obroty_wn, obroty_ma) "
    "select konto, stat, total(wn), total(ma) from ("
    "  select p.konto_wn as konto, case when n.status = 2 then 2 else 1 end as stat, p.kwota_wn as wn, null as ma "
    "  from NAG_DOK n join POZ_DOK p on p.id_nag_dok = n.id_nag_dok "
    "  where n.id_firmy = ?1 and n.id_lata_obrot = ?2 and n.data_okresu = ?3 and p.konto_wn <> '' "
    "  union all "
    "  select p.konto_ma, case when n.status = 2 then 2 else 1 end, null, p.kwota_ma "
    "  from NAG_DOK n join POZ_DOK p on p.id_nag_dok = n.id_nag_dok "
    "  where n.id_firmy = ?1 and n.id_lata_obrot = ?2 and n.data_okresu = ?3 and p.konto_ma <> '') "
    "group by konto, stat order by konto, stat");

QString wiersz(const db::ResultRow &row)
{
    QStringList cells;
    for (const QVariant &v : row)
        cells << QStringLiteral("%1:%2").arg(QString::fromLatin1(v.typeName()), v.toString());
    return cells.join(QLatin1Char('|'));
}

class JedenPrzebieg : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        // damaged lines: an amount below a grosz, one of many digits, one that
        // is no number, one stored as text, accounts of Polish letters and
        // of prefixes of each other, a registered document beside the approved
        dokument(1, 20, QDate(2015, 1, 20), 1, {{"131", "0.10", "201", "0.10"}, {"Łódź-1", "5.00", "Lodz-1", "5.00"}});
        dokument(2, 21, QDate(2015, 2, 20), 2, {{"13", "1.00", "131", "1.00"}, {"700", "3.00", "", ""}});
        const long linia = long(one("select max(id_poz_dok) from POZ_DOK").toLongLong());
        sql("update POZ_DOK set kwota_wn = 0.001 where id_poz_dok = ?", {qlonglong(linia)});
        sql("update POZ_DOK set kwota_ma = 'brak' where id_poz_dok = ?", {qlonglong(linia - 1)});
        sql("update POZ_DOK set kwota_wn = 12345678901.123456789 where id_poz_dok = ?", {qlonglong(linia - 2)});
        sql("update POZ_DOK set kwota_ma = cast('7.25' as blob) where id_poz_dok = ?", {qlonglong(linia - 3)});
        // turnovers no document backs, of another status and of no account
        for (const char *wstaw : {"insert into OBROTY_KONT values (?1, ?2, ?3, 2, '999', 1.5, 0)",
                                  "insert into OBROTY_KONT values (?1, ?2, ?3, 3, '131', 4, 4)",
                                  "insert into OBROTY_KONT values (?1, ?2, ?3, 1, '', 0.01, 0)"})
            sql(QString::fromLatin1(wstaw), {qlonglong(alfa), qlonglong(rok), qlonglong(okres(2))});
        zmienObrot(3, "402", "obroty_ma", 7);
    }

    std::vector<qlonglong> okresy()
    {
        std::vector<qlonglong> out;
        for (const auto &row : sql("select data_okresu from NAG_DOK where id_firmy = ?1 and id_lata_obrot = ?2 "
                                   "union select data_okresu from OBROTY_KONT where id_firmy = ?1 and id_lata_obrot = ?2 order by 1",
                                   {qlonglong(alfa), qlonglong(rok)})
                                   .rows)
            out.push_back(row.value(0).toLongLong());
        return out;
    }

    /** Documents of another company, more than the ledger's: its year is then
     *  read through the index rather than in the lines' own order. */
    void innaFirmaWiekszosc()
    {
        ASSERT_TRUE(db::inTransaction([&]() -> db::Result {
                        for (int n = 1; n <= 40; ++n)
                            dokument(1 + n % 4, n, QDate(2015, 1 + n % 4, 3), 2, {{"131", "1.00", "201", "1.00"}}, alfa + 1000,
                                     rok + 1000);
                        return {};
                    }).ok);
    }

    QStringList wiersze(const QString &statement, const db::Params &params)
    {
        QStringList out;
        for (const auto &row : sql(statement, params).rows)
            out << wiersz(row);
        return out;
    }
};

TEST_F(JedenPrzebieg, TheCheckFindsWhatTheGroupingInSqlFinds)
{
    struct Case {
        long period;   // 0: the year
        int registered, approved;
    };
    for (Case c : {Case{0, 1, 1}, Case{0, 1, 0}, Case{0, 0, 1}, Case{okres(2), 1, 1}, Case{okres(3), 0, 1}, Case{-1, 1, 1}}) {
        if (c.period == -1) {   // again, the year beside a larger one
            innaFirmaWiekszosc();
            c.period = 0;
        }
        QStringList expected;
        for (const qlonglong o : c.period ? std::vector<qlonglong>{c.period} : okresy())
            expected << wiersze(kRozbieznosci, {qlonglong(alfa), qlonglong(rok), o, c.registered, c.approved});
        call("CALL FK_OBROTY_I_SALDA(?, ?, ?, ?, ?)", {qlonglong(alfa), qlonglong(rok), qlonglong(c.period), c.registered, c.approved});
        const QStringList found = wiersze("select tekst1, tekst2, tekst3, tekst4, tekst5, tekst6 from KOMUNIKAT "
                                          "where kontekst = 'FK_OBROTY' order by id_komunikatu", {});
        EXPECT_EQ(found.join('\n').toStdString(), expected.join('\n').toStdString()) << c.period << " " << c.registered << c.approved;
        EXPECT_FALSE(found.isEmpty());
    }
}

TEST_F(JedenPrzebieg, TheRebuildWritesWhatTheGroupingInSqlWrites)
{
    const char *obrotyOkresu = "select nr_konta, status, obroty_wn, obroty_ma from OBROTY_KONT "
                               "where id_firmy = ? and id_lata_obrot = ? and data_okresu = ? order by rowid";
    // the rebuild of one period, then of the year
    sql("create table OBROTY_WZOR (nr_konta varchar(60) not null, status integer not null, "
        "obroty_wn decimal(15,2) not null default 0, obroty_ma decimal(15,2) not null default 0)");
    std::vector<std::pair<qlonglong, QStringList>> expected;
    for (const qlonglong o : okresy()) {
        sql("delete from OBROTY_WZOR");
        sql(kObrotyOkresu, {qlonglong(alfa), qlonglong(rok), o});
        expected.emplace_back(o, wiersze("select nr_konta, status, obroty_wn, obroty_ma from OBROTY_WZOR order by rowid", {}));
    }
    call("CALL UZUPELNIJ_OBROTY_Z_DOKUMENTOW(?, ?, ?)", {qlonglong(alfa), qlonglong(rok), qlonglong(okres(2))});
    EXPECT_EQ(wiersze(obrotyOkresu, {qlonglong(alfa), qlonglong(rok), qlonglong(okres(2))}).join('\n').toStdString(),
              expected[1].second.join('\n').toStdString());
    EXPECT_EQ(expected[1].first, okres(2));
    for (const bool innaWieksza : {false, true}) {
        if (innaWieksza)
            innaFirmaWiekszosc();
        call("CALL ODTWORZ_OBROTY_Z_DOKUMENTOW(?, ?)", {qlonglong(alfa), qlonglong(rok)});
        for (const auto &[o, rows] : expected) {
            EXPECT_EQ(wiersze(obrotyOkresu, {qlonglong(alfa), qlonglong(rok), o}).join('\n').toStdString(),
                      rows.join('\n').toStdString())
                << o << " " << innaWieksza;
            EXPECT_FALSE(rows.isEmpty());
        }
    }
    EXPECT_EQ(one("select count(*) from OBROTY_KONT where nr_konta in ('999', '')").toLongLong(), 0);
}

} // namespace
