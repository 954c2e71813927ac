#include "rozrachunki_fixture.h"

#include <checks/listy_bledow.h>
#include <checks/rozrachunki_kontrole.h>

#include <algorithm>

// The balance checks and the balance update read the items and their entries
// once and add them up in memory. On a book with every kind of damage they
// must find and write exactly what the grouped statements over
// ROZLICZENIE_VIEW find and write: the half-grosz rounding, empty and
// unknown kinds, sides that are neither, texts where amounts should be,
// pairs that miss their mirror (also across companies), currencies.

namespace {

using namespace checks::rozrachunki;

// Items of company 5 (and one of company 6) and their entries, each with one
// kind of damage; the fixture's items 1 to 3 stay as they are.
const char *const kUszkodzenia[] = {
    // half a grosz on the item and on its entry
    "insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, id_poz_dok, symbol, strona, kwota, pozostalo, czy_korekta) "
    "values (20, 5, 51, 1000, 'H-pol', 'WN', 10.005, 10, 0)",
    "insert into ROZLICZENIE (id_rozrachunku, id_rozrachunku_zwiazek, kwota, strona) values (20, 0, 0.005, 'MA')",
    // an empty kind, a kind 2, and a correction summed over all its entries
    "insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, id_poz_dok, symbol, strona, kwota, pozostalo, czy_korekta) "
    "values (21, 5, 51, 1000, 'K-pusty', 'WN', 10, 3, null), (22, 5, 51, 1000, 'K-dwa', 'WN', 10, 3, 2), "
    "(23, 5, 50, 1000, 'K-jeden', 'WN', -10, -4, 1)",
    "insert into ROZLICZENIE (id_rozrachunku, id_rozrachunku_zwiazek, kwota, strona) values "
    "(21, 0, 12, 'MA'), (22, 0, 12, 'MA'), (23, 0, -3, 'WN'), (23, 0, -3, 'MA')",
    // a pair stored by one half only, both items of the company
    "insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, id_poz_dok, symbol, strona, kwota, pozostalo, czy_korekta) "
    "values (24, 5, 51, 1000, 'M-faktura', 'WN', 50, 50, 0), (25, 5, 51, 1001, 'M-wplata', 'MA', 50, 50, 0)",
    "insert into ROZLICZENIE (id_rozrachunku, id_rozrachunku_zwiazek, kwota, strona) values (24, 25, 20, 'MA'), (24, 25, 5, 'MA')",
    // a pair stored by one half only, its stored half of another company's item
    "insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, id_poz_dok, symbol, strona, kwota, pozostalo, czy_korekta) "
    "values (26, 5, 51, 1000, 'M-obca', 'WN', 40, 40, 0), (27, 6, 60, 1000, 'obca', 'MA', 40, 0, 0)",
    "insert into ROZLICZENIE (id_rozrachunku, id_rozrachunku_zwiazek, kwota, strona) values (27, 26, 15, 'WN')",
    // an entry paired with itself, and one paired with an item that is gone
    "insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, id_poz_dok, symbol, strona, kwota, pozostalo, czy_korekta) "
    "values (28, 5, 51, 1000, 'S-sam', 'WN', 30, 30, 0)",
    "insert into ROZLICZENIE (id_rozrachunku, id_rozrachunku_zwiazek, kwota, strona) values (28, 28, 7, 'MA'), (99, 28, 4, 'MA')",
    // sides that are neither: empty, in small letters, with a blank
    "insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, id_poz_dok, symbol, strona, kwota, pozostalo, czy_korekta) "
    "values (29, 5, 51, 1000, 'S-male', 'wn', 30, 30, 0), (30, 5, 51, 1000, 'S-spacja', 'M ', 30, 10, 0)",
    "insert into ROZLICZENIE (id_rozrachunku, id_rozrachunku_zwiazek, kwota, strona) values "
    "(29, 0, 5, 'WN'), (29, 0, 6, ''), (30, 0, 20, 'MA'), (30, 0, 1, 'XX')",
    // a foreign currency, its balance in the currency wrong
    "insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, id_poz_dok, symbol, strona, sym_waluty, kwota, kwota_w, "
    "pozostalo, pozostalo_w, czy_korekta) values (31, 5, 51, 1000, 'W-eur', 'WN', 'EUR', 430, 100, 0, 10, 0), "
    "(32, 5, 51, 1000, 'W-male', 'MA', 'pln', 10, 0, 10, 0, 0)",
    "insert into ROZLICZENIE (id_rozrachunku, id_rozrachunku_zwiazek, kwota, kwota_w, strona) values "
    "(31, 0, 430, 100, 'MA'), (32, 0, 11, 1, 'WN')",
    // texts where amounts should be
    "insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, id_poz_dok, symbol, strona, kwota, pozostalo, czy_korekta) "
    "values (33, 5, 51, 1000, 'T-przecinek', 'WN', '12,50', 0, 0), (34, 5, 51, 1000, 'T-wpis', 'MA', 20, 20, 0)",
    "insert into ROZLICZENIE (id_rozrachunku, id_rozrachunku_zwiazek, kwota, strona) values (33, 0, 'abc', 'MA'), (34, 0, '7,5', 'WN')",
    // not linked to a position, and linked by a text
    "insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, id_poz_dok, symbol, strona, kwota, pozostalo, czy_korekta) "
    "values (35, 5, 50, null, 'P-brak', 'WN', 10, 9, 0), (36, 5, 50, 'x', 'P-tekst', 'WN', 10, 9, 0)",
    "insert into ROZLICZENIE (id_rozrachunku, id_rozrachunku_zwiazek, kwota, strona) values (35, 0, 15, 'MA'), (36, 0, 15, 'MA')",
    // an amount of 0 with entries, and two items of one symbol
    "insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, id_poz_dok, symbol, strona, kwota, pozostalo, czy_korekta) "
    "values (37, 5, 51, 1000, 'Z-zero', 'WN', 0, 1, 0), (38, 5, 51, 1000, 'FV 1/2026', 'WN', 5, 6, 0)",
    "insert into ROZLICZENIE (id_rozrachunku, id_rozrachunku_zwiazek, kwota, strona) values (37, 0, 2, 'MA'), (38, 0, 8, 'MA')",
};

// The checks' rules as the grouped statements over the view state them.
QString grosze(const QString &x) { return QStringLiteral("round((%1) * 100, 0)").arg(x); }
QString inna(const char *c)
{
    return QStringLiteral("isnull(sum(%1), 0)")
        .arg(grosze(QStringLiteral("case when v.strona <> f.strona then v.%1 when v.strona = f.strona then -v.%1 end").arg(QLatin1String(c))));
}
QString wszystkie(const char *c) { return QStringLiteral("isnull(sum(%1), 0)").arg(grosze(QStringLiteral("v.%1").arg(QLatin1String(c)))); }
const QString kKolumny = QStringLiteral("f.symbol, f.nr_dok, f.data_dok, f.nr_konta, f.strona, f.kwota, f.pozostalo, f.sym_waluty, "
                                        "f.kwota_w, f.pozostalo_w");
QString grupami(const QString &where, const QString &having)
{
    return QStringLiteral("select %1 from ROZRACHUNEK_ZORDI_V f left join ROZLICZENIE_VIEW v on v.id_rozrachunku = f.id_rozrachunku "
                          "where f.id_firmy = ? and %2 group by f.id_rozrachunku, f.czy_korekta, %1 having %3 order by f.id_rozrachunku")
        .arg(kKolumny, where, having);
}
QString rozne(const char *stored, const char *amount, const QString &settled)
{
    return QStringLiteral("%1 <> %2 - %3").arg(grosze(QStringLiteral("f.%1").arg(QLatin1String(stored))),
                                               grosze(QStringLiteral("f.%1").arg(QLatin1String(amount))), settled);
}
QStringList regulySald()
{
    return {grupami(QStringLiteral("isnull(f.id_poz_dok_f, 0) > 0 and f.czy_korekta <> 1"),
                    rozne("pozostalo", "kwota", inna("kwota")) + QStringLiteral(" or ") + rozne("pozostalo_w", "kwota_w", inna("kwota_w"))),
            grupami(QStringLiteral("isnull(f.id_poz_dok_f, 0) > 0 and f.czy_korekta = 1"),
                    rozne("pozostalo", "kwota", wszystkie("kwota")) + QStringLiteral(" or ") + rozne("pozostalo_w", "kwota_w", wszystkie("kwota_w")))};
}
QStringList regulySum()
{
    QStringList out;
    for (const auto &[c, waluta] : {std::pair{"kwota", "f.sym_waluty = 'PLN'"}, std::pair{"kwota_w", "f.sym_waluty <> 'PLN'"}}) {
        const QString x = grosze(QStringLiteral("f.%1").arg(QLatin1String(c)));
        const QString saldo = QStringLiteral("(case when isnull(f.czy_korekta, 0) = 0 then %1 - %2 when f.czy_korekta = 1 then %1 - %3 end)")
                                  .arg(x, inna(c), wszystkie(c));
        auto znak = [](const QString &e) { return QStringLiteral("(case when %1 > 0 then 1 when %1 < 0 then -1 else 0 end)").arg(e); };
        out << grupami(QLatin1String(waluta), QStringLiteral("%1 <> 0 and %2 <> %3").arg(saldo, znak(saldo), znak(QStringLiteral("f.%1").arg(QLatin1String(c)))));
    }
    return out;
}

/** The list the statements give: each row as the window shows it, in symbol order. */
std::vector<QStringList> wgRegul(const QStringList &zapytania)
{
    std::vector<QStringList> out;
    for (const QString &z : zapytania) {
        const db::Result r = db::execute(z, {5});
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        for (const db::ResultRow &row : r.rows) {
            auto t = [&](int i) { return coredata::cellText(row.value(i)); };
            auto k = [&](int i) { return checks::kwotaN14(db::Decimal::fromString(t(i).trimmed())); };
            out.push_back({t(0), t(1), checks::dataD6(checks::dzienZTekstu(t(2))), t(3),
                           t(4).trimmed().toUpper() == QLatin1String("WN") ? QStringLiteral("Dt") : QStringLiteral("Ct"), k(5), k(6),
                           t(7), k(8), k(9)});
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const QStringList &a, const QStringList &b) { return a[0] < b[0]; });
    return out;
}

std::vector<QStringList> lista(const checks::ListyBledow &listy)
{
    std::vector<QStringList> out;
    for (const checks::BledneZapisy &z : listy.BLEDNE_ZAPISY)
        out.push_back({z.POLE1, z.POLE2, z.POLE3, z.POLE4, z.POLE5, z.POLE6, z.POLE7, z.POLE8, z.POLE9, z.POLE10});
    return out;
}

class SettlementPass : public SettlementTest {
protected:
    void SetUp() override
    {
        SettlementTest::SetUp();
        uszkodzona();
    }
    /** The fixture's book with every damage put in. */
    void uszkodzona()
    {
        ksiega();
        for (const char *s : kUszkodzenia)
            sql(QLatin1String(s));
    }
};

TEST_F(SettlementPass, BalanceChecksFindWhatTheGroupedStatementsFind)
{
    const struct {
        int operacja;
        QStringList reguly;
    } cases[] = {{kSalda, regulySald()}, {kSumy, regulySum()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.operacja);
        checks::ListyBledow listy;
        const std::vector<QStringList> oczekiwane = wgRegul(c.reguly);
        EXPECT_GE(oczekiwane.size(), 5u);
        EXPECT_EQ(sprawdzZapytaniem(listy, c.operacja), long(oczekiwane.size()));
        EXPECT_EQ(lista(listy), oczekiwane);
    }
}

// Checks 13 and 14 as statements: the entries paired with RK items of the
// items whose counts of RK and primary pairs differ, and the entries whose
// item or paired item is gone.
const char *const kRegulaRk =
    "select n.nr_ewid_dok, n.data_biezaca, n.nr_dok_org, n.data_dok_org, r.symbol, r.kwota, r.kwota_w, r.sym_waluty, "
    "r.id_rozrachunku, e.id_rozrachunku_zwiazek "
    "from ROZRACHUNEK_ZORDI_V r join NAG_DOK n on n.id_nag_dok = r.id_nag_dok "
    "join ROZLICZENIE_ZORDI_V e on e.id_rozrachunku = r.id_rozrachunku "
    "join ROZRACHUNEK_ZORDI_V z on z.id_rozrachunku = e.id_rozrachunku_zwiazek "
    "where r.id_firmy = ?1 and r.id_lata_obrot = ?2 and z.czy_rk = 1 "
    "and (select count(*) from ROZLICZENIE_ZORDI_V e1 join ROZRACHUNEK_ZORDI_V z1 on z1.id_rozrachunku = e1.id_rozrachunku_zwiazek "
    "     where e1.id_rozrachunku = r.id_rozrachunku and z1.czy_rk = 1) <> "
    "    (select count(*) from ROZLICZENIE_ZORDI_V e1 join ROZRACHUNEK_ZORDI_V z1 on z1.id_rozrachunku = e1.id_rozrachunku_zwiazek "
    "     where e1.id_rozrachunku = r.id_rozrachunku and z1.czy_rk = 0) "
    "order by r.id_rozrachunku, e.rowid";
const char *const kRegulaNiepowiazanych =
    "select p.nr_dok_org, p.data_dok_org, p.kwota, p.kwota_w, p.id_rozliczenia, p.id_rozrachunku, p.id_rozrachunku_zwiazek "
    "from ROZLICZENIE_ZORDI_V p where (not exists (select 1 from ROZRACHUNEK_ZORDI_V n where n.id_rozrachunku = p.id_rozrachunku) "
    "OR not exists (select 1 from ROZRACHUNEK_ZORDI_V nn where nn.id_rozrachunku = p.id_rozrachunku_zwiazek)) order by p.rowid";

// RK items paired with the company's items: item 40 of the year has two RK
// pairs (one to an item of an earlier year) and one primary pair, item 41
// as many of each; entries that name no item, by a key or by a text
const char *const kParyRk[] = {
    "insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, id_nag_dok, symbol, strona, kwota, kwota_w, czy_rk) values "
    "(40, 5, 51, 100, 'R-dwa', 'WN', 12.5, 3, 0), (41, 5, 51, 101, 'R-rowno', 'WN', 8, 0, 0), "
    "(42, 5, 51, 101, 'RK 1', 'MA', 10, 0, 1), (43, 5, 50, 100, 'RK 0', 'MA', 5, 0, 1), (44, 5, 51, 555, 'R-bez', 'WN', 1, 0, 0), "
    "(45, 5, 51, 101, 'RK tekst', 'MA', 1, 0, 'x')",
    "insert into ROZLICZENIE (id_rozrachunku, id_rozrachunku_zwiazek, kwota, strona) values "
    "(40, 42, 4, 'MA'), (40, 1, 2, 'MA'), (40, 43, 1, 'MA'), (41, 42, 1, 'MA'), (41, 2, 1, 'MA'), (44, 42, 1, 'MA'), "
    "(2, 45, 1, 'WN'), (2, 42, 1, 'WN'), (1, 98, 1, 'MA'), ('x', 1, 1, 'MA')",
};

TEST_F(SettlementPass, PairChecksFindWhatTheirStatementsFind)
{
    for (const char *s : kParyRk)
        sql(QLatin1String(s));
    const struct {
        int operacja;
        const char *regula;
        db::Params args;
        size_t ile;
    } cases[] = {{kRk, kRegulaRk, {qlonglong(kFirma), qlonglong(kRok)}, 2}, {kNiepowiazane, kRegulaNiepowiazanych, {}, 20}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.operacja);
        checks::ListyBledow listy;
        EXECVAX(QLatin1String(c.regula), c.args);
        ASSERT_EQ(ERRORCODE(), 0) << FILEERROR().toStdString();
        std::vector<QStringList> oczekiwane;
        while (NEXT(VAX_FK)) {
            QStringList w;
            for (int i = 1; i <= 10; ++i)
                w << VAX_FK.col(size_t(i));
            oczekiwane.push_back(w);
        }
        EXPECT_EQ(sprawdzZapytaniem(listy, c.operacja), long(oczekiwane.size()));
        EXPECT_EQ(oczekiwane.size(), c.ile);
        ASSERT_EQ(listy.BLEDNE_ZAPISY.size(), oczekiwane.size());
        for (size_t i = 0; i < oczekiwane.size(); ++i) {
            const checks::BledneZapisy &z = listy.BLEDNE_ZAPISY[i];
            const QStringList &w = oczekiwane[i];
            if (c.operacja == kRk)
                EXPECT_EQ(QStringList({z.POLE1, z.POLE3, z.POLE5, z.POLE8, z.POLE9.trimmed(), z.POLE10.trimmed()}),
                          QStringList({w[0], w[2], w[4], w[7], w[8], w[9]})) << i;
            else
                EXPECT_EQ(QStringList({z.POLE1, z.POLE5, z.POLE6, z.POLE7}), QStringList({w[0], w[4], w[5], w[6]})) << i;
        }
    }
}

/** The figures the update writes, every value as SQLite keeps it. */
QStringList zapisane()
{
    const db::Result r = db::execute(QStringLiteral(
        "select id_rozrachunku || ' ' || quote(rozliczono) || ' ' || quote(rozliczono_w) || ' ' || quote(pozostalo) || ' ' || "
        "quote(pozostalo_w) || ' ' || czy_rozliczony || ' ' || czy_przeterminowany || ' ' || "
        "(data_systemowa_p > 80000) from ROZRACHUNEK order by id_rozrachunku"));
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    QStringList out;
    for (const db::ResultRow &row : r.rows)
        out << row.value(0).toString();
    return out;
}

TEST_F(SettlementPass, BalanceUpdateWritesWhatTheStatementsWrote)
{
    // id, settled, in the currency, remainder, in the currency, state,
    // overdue, computed today: by the company's update (the pair stored by
    // its half 24 -> 25 counts for 25 too, the other company's item 27 stays
    // as it was) and, where it differs, by the conversion's over every item
    // (each pair by its stored halves only)
    const struct {
        const char *firmy, *wszystkie;
    } kZapisane[] = {
        {"1 1230.1 0 0 0 2 0 1", nullptr},
        {"2 1230.1 0 0 0 2 0 1", nullptr},
        {"3 0 0 500.5 0 0 2 1", nullptr},
        {"20 0.01 0 10 0 1 2 1", nullptr},
        {"21 12 0 -2 0 1 2 1", nullptr},
        {"22 12 0 -2 0 1 2 1", nullptr},
        {"23 -6 0 -4 0 1 2 1", nullptr},
        {"24 25 0 25 0 1 2 1", nullptr},
        {"25 25 0 25 0 1 2 1", "25 0 0 50 0 0 2 1"},
        {"26 15 0 25 0 1 2 1", "26 0 0 40 0 0 2 1"},
        {"27 0 0 0 0 0 0 0", "27 15 0 25 0 1 2 1"},
        {"28 7 0 23 0 1 2 1", nullptr},
        {"29 0 0 30 0 0 2 1", nullptr},
        {"30 0 0 30 0 0 2 1", nullptr},
        {"31 430 100 0 0 2 0 1", nullptr},
        {"32 11 1 -1 -1 1 2 1", nullptr},
        {"33 0 0 12 0 0 2 1", nullptr},
        {"34 0 0 20 0 0 2 1", nullptr},
        {"35 15 0 -5 0 1 2 1", nullptr},
        {"36 15 0 -5 0 1 2 1", nullptr},
        {"37 2 0 -2 0 1 2 1", nullptr},
        {"38 8 0 -3 0 1 2 1", nullptr},
    };
    QStringList kFirmy, kWszystkie;
    for (const auto &z : kZapisane) {
        kFirmy << QLatin1String(z.firmy);
        kWszystkie << QLatin1String(z.wszystkie ? z.wszystkie : z.firmy);
    }
    const struct {
        QString call;
        db::Params args;
        const QStringList &figures;
    } cases[] = {
        {QStringLiteral("CALL FK_ROZRACHUNKI_AS(?, ?)"), {qlonglong(kFirma), qlonglong(kUzytkownik)}, kFirmy},
        // the conversion's: every item, from the entries as stored
        {QStringLiteral("CALL TG_UPGR_AKTUALIZUJ_ROZRACHUNKI"), {}, kWszystkie},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.call.toStdString());
        uszkodzona();
        call(c.call, c.args);
        EXPECT_EQ(zapisane().join(QLatin1Char('\n')).toStdString(), c.figures.join(QLatin1Char('\n')).toStdString());
    }
}

} // namespace
