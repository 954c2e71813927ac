// Closing a period and approving a year on the embedded database, as their
// windows call the stand-in server, each against a floor on the same file
// that does the least work giving the same answers in one go, with SQLite's
// own calls: for a month, one pass over its lines summed by account in whole
// grosze and compared with its turnovers, the balances of the accounts with
// the zero-balance control from their turnovers, and the journal numbered by
// key; the program's checks (mode 2) against the part of that floor that
// checks. For the year: its checks, the balances over every period from the
// turnovers, the closing balance's documents numbered. The month holds
// approved documents of 8 lines over 350 accounts, their turnovers posted,
// ten accounts with the control; the year the same lines spread over its
// opening balance, its months and its closing balance. Median of 5 runs at
// a size and a tenth of it (argument: the number of lines, 100 000 by
// default). Target: within 1.5 of the floor.

#include "bench_fixture.h"

#include <db/connection.h>
#include <db/statement.h>
#include <db/transaction.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include <QCoreApplication>
#include <QDate>
#include <QStringList>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unordered_map>

namespace {

constexpr int kLinesPerDocument = 8;
constexpr int kRuns = 5;
// clear of the seed's rows (the template year of company 0 among them)
constexpr int kFirma = 900;
constexpr int kRok = 900;

QString konto(long i) { return QStringLiteral("%1-%2").arg(100 + i % 50).arg(i % 7); }

long code(const QString &procedureCall, long period, int mode)
{
    EXECSQL(procedureCall, {kFirma, kRok, qlonglong(period), 1, mode});
    if (ERRORCODE() != 0 || !NEXT(ZAPYTANIESQL)) {
        std::printf("call failed: %s\n", qPrintable(FILEERROR()));
        return -1;
    }
    return long(ZAPYTANIESQL.KOL1.toLongLong());
}

/** Approved documents of the lines given, spread over the periods in turn,
 *  and the turnovers they posted. */
void fill(long lines, const std::vector<long> &periods)
{
    const db::Result r = db::inTransaction([&]() -> db::Result {
        for (const char *t : {"NAG_DOK", "POZ_DOK", "OBROTY_KONT", "KOMUNIKAT"})
            db::execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        std::vector<db::Params> heads, rows;
        const long documents = lines / kLinesPerDocument;
        for (long d = 1; d <= documents; ++d) {
            const long period = periods[size_t(d) % periods.size()];
            heads.push_back({qlonglong(d), kFirma, kRok, qlonglong(period), qlonglong(period + d % 28), qlonglong(d)});
        }
        for (long i = 0; i < lines; ++i)
            rows.push_back({qlonglong(1 + i / kLinesPerDocument), qlonglong(1 + i % kLinesPerDocument), konto(i), konto(i + 3),
                            QVariant::fromValue(db::Decimal::fromUnits(1 + i % 100000)),
                            QVariant::fromValue(db::Decimal::fromUnits(1 + i % 100000))});
        bench::insertDocuments(QStringLiteral("insert into NAG_DOK (id_nag_dok, id_firmy, id_lata_obrot, data_okresu, data_biezaca, "
                                              "status, nr_ewid_dok) values (?, ?, ?, ?, ?, 2, ?)"),
                               heads, rows);
        return db::execute(QStringLiteral(
            "insert into OBROTY_KONT (id_firmy, id_lata_obrot, nr_konta, data_okresu, status, obroty_wn, obroty_ma) "
            "select ?, ?, konto, okres, 2, sum(wn), sum(ma) from ("
            " select p.konto_wn konto, n.data_okresu okres, p.kwota_wn wn, 0 ma from POZ_DOK p join NAG_DOK n using (id_nag_dok) "
            " union all select p.konto_ma, n.data_okresu, 0, p.kwota_ma from POZ_DOK p join NAG_DOK n using (id_nag_dok)) "
            "group by konto, okres"),
                    {kFirma, kRok});
    });
    if (!r.ok)
        std::printf("set-up failed: %s\n", qPrintable(r.error));
}

/** Whether the period's lines post what its turnovers hold, and whether
 *  these balance. */
bool floorCompare(const bench::Raw &raw, long period)
{
    struct Sides {
        long long wn = 0, ma = 0;
    };
    bench::TextMap<Sides> konta;
    bench::Raw::Statement l(raw, "select p.konto_wn, p.kwota_wn, p.konto_ma, p.kwota_ma from NAG_DOK n "
                                 "join POZ_DOK p on p.id_nag_dok = n.id_nag_dok "
                                 "where n.id_firmy = ?1 and n.id_lata_obrot = ?2 and n.data_okresu = ?3");
    bench::Raw::Statement o(raw, "select nr_konta, obroty_wn, obroty_ma from OBROTY_KONT "
                                 "where id_firmy = ?1 and id_lata_obrot = ?2 and data_okresu = ?3");
    for (bench::Raw::Statement *s : {&l, &o}) {
        s->bind(1, kFirma);
        s->bind(2, kRok);
        s->bind(3, period);
    }
    while (l.step()) {
        if (!l.text(0).empty())
            bench::entry(konta, l.text(0)).wn += l.grosze(1);
        if (!l.text(2).empty())
            bench::entry(konta, l.text(2)).ma += l.grosze(3);
    }
    long long wn = 0, ma = 0;
    while (o.step()) {
        Sides &s = bench::entry(konta, o.text(0));
        s.wn -= o.grosze(1);
        s.ma -= o.grosze(2);
        wn += o.grosze(1);
        ma += o.grosze(2);
    }
    for (const auto &[name, s] : konta)
        if (s.wn != 0 || s.ma != 0)
            return false;
    return wn == ma;
}

/** The first column of a statement of the company's year (?1, ?2; ?3 the
 *  period where it takes one). */
long long floorCount(const bench::Raw &raw, const char *sql, long period)
{
    bench::Raw::Statement s(raw, sql);
    s.bind(1, kFirma);
    s.bind(2, kRok);
    s.bind(3, period);
    return s.step() ? s.integer(0) : -1;
}

/** The balances from `from` to `upTo` of the accounts with the zero-balance
 *  control, left as the user's rows; how many are not zero. */
long floorZeroBalance(const bench::Raw &raw, long from, long upTo)
{
    bench::TextMap<long long> saldo;
    bench::Raw::Statement k(raw, "select nr_konta from WARTOSCI_KONT where id_firmy = ?1 and id_lata_obrot = ?2 "
                                 "and kontrola_zerowego_salda = 1");
    k.bind(1, kFirma);
    k.bind(2, kRok);
    while (k.step())
        bench::entry(saldo, k.text(0));
    bench::Raw::Statement o(raw, "select nr_konta, obroty_wn, obroty_ma from OBROTY_KONT "
                                 "where id_firmy = ?1 and id_lata_obrot = ?2 and data_okresu between ?3 and ?4");
    o.bind(1, kFirma);
    o.bind(2, kRok);
    o.bind(3, from);
    o.bind(4, upTo);
    while (o.step()) {
        const auto it = saldo.find(o.text(0));
        if (it != saldo.end())
            it->second += o.grosze(1) - o.grosze(2);
    }
    raw.exec("delete from KOMUNIKAT where id_uzytkownika = 1 and kontekst = 'KONTROLA SALDA'");
    bench::Raw::Statement ins(raw, "insert into KOMUNIKAT (id_uzytkownika, kontekst, tekst1, tekst2, tekst3, tekst4) "
                                   "values (1, 'KONTROLA SALDA', ?1, ?2, ?3, ?4)");
    long rows = 0;
    for (const auto &[konto, grosze] : std::map<std::string_view, long long>(saldo.begin(), saldo.end())) {
        if (grosze == 0)
            continue;
        const std::string kwota = std::to_string(std::abs(grosze) / 100) + "." + std::to_string(std::abs(grosze) % 100 / 10) +
                                  std::to_string(std::abs(grosze) % 10);
        ins.bindText(grosze > 0 ? 1 : 3, konto);
        ins.bindText(grosze > 0 ? 2 : 4, kwota);
        ins.bindText(grosze > 0 ? 3 : 1, {});
        ins.bindText(grosze > 0 ? 4 : 2, {});
        if (!ins.run())
            return -1;
        ins.reset();
        ++rows;
    }
    return rows;
}

/** The period's documents without a journal number numbered on from the year's last. */
bool floorJournal(const bench::Raw &raw, long period)
{
    long long nr = floorCount(raw, "select coalesce(max(nr_dziennika), 0) from NAG_DOK where id_firmy = ?1 and id_lata_obrot = ?2", period);
    bench::Raw::Statement d(raw, "select id_nag_dok from NAG_DOK where id_firmy = ?1 and id_lata_obrot = ?2 and data_okresu = ?3 "
                                 "and nr_dziennika = 0 order by data_biezaca, nr_ewid_dok, id_nag_dok");
    d.bind(1, kFirma);
    d.bind(2, kRok);
    d.bind(3, period);
    bench::Raw::Statement u(raw, "update NAG_DOK set nr_dziennika = ?1 where id_nag_dok = ?2");
    while (d.step()) {
        u.bind(1, ++nr);
        u.bind(2, d.integer(0));
        if (!u.run())
            return false;
        u.reset();
    }
    return true;
}

/** A month's checks: its documents approved, its lines posted, its VAT control set. */
bool floorPeriodChecks(const bench::Raw &raw, long period)
{
    return floorCount(raw, "select count(*) from LATA_OBROTOWE where id_firmy = ?1 and id_lata_obrot = ?2 and zamkniety_okres < ?3",
                      period) == 1
        && floorCount(raw, "select count(*) from NAG_DOK where id_firmy = ?1 and id_lata_obrot = ?2 and data_okresu = ?3 "
                           "and status <> 2", period) == 0
        && floorCompare(raw, period)
        && floorCount(raw, "select count(*) from OPCJE_SYSTEMOWE where id_firmy = ?1 and id_lata_obrot = ?2 "
                           "and id_opcje in (190, 195, 196) and nazwa_wartosci <> ''", period) == 3;
}

/** Closing a month in one go: its checks, its balances, its closing. */
bool floorPeriodClosing(const bench::Raw &raw, long period, long bo)
{
    raw.exec("begin");
    bool clean = floorPeriodChecks(raw, period);
    clean = floorZeroBalance(raw, bo, period) >= 0 && clean;
    bench::Raw::Statement y(raw, "update LATA_OBROTOWE set zamkniety_okres = ?1 where id_lata_obrot = ?2");
    y.bind(1, period);
    y.bind(2, kRok);
    clean = y.run() && clean;
    clean = floorJournal(raw, period) && clean;
    raw.exec("commit");
    return clean;
}

/** Approving the year in one go: its checks, its balances, its closing balance numbered. */
bool floorYearClosing(const bench::Raw &raw, long bo, long bz)
{
    raw.exec("begin");
    const bool clean = floorCount(raw, "select count(*) from (select status from LATA_OBROTOWE where id_firmy = ?1 and poczatek_roku < "
                                       "(select poczatek_roku from LATA_OBROTOWE where id_lata_obrot = ?2) "
                                       "order by poczatek_roku desc limit 1) where status <> '2'", bz) == 0
        && floorCount(raw, "select count(*) from LATA_OBROTOWE where id_firmy = ?1 and id_lata_obrot = ?2 and zamkniete_bo = 1 "
                           "and zamkniety_okres >= ?3 - 26", bz) == 1
        && floorCount(raw, "select count(*) from NAG_DOK where id_firmy = ?1 and id_lata_obrot = ?2 and data_okresu = ?3 "
                           "and status <> 2", bz) == 0;
    bool done = floorZeroBalance(raw, bo, bz) >= 0;
    bench::Raw::Statement y(raw, "update LATA_OBROTOWE set status = '2' where id_lata_obrot = ?1");
    y.bind(1, kRok);
    done = y.run() && done;
    done = floorJournal(raw, bz) && done;
    raw.exec("commit");
    return clean && done;
}

/** What a closing leaves in the file: the zero-balance rows, the journal's
 *  numbers and the year's state; the floor must leave the same. */
QString answer()
{
    QStringList a;
    db::Result r = db::execute(QStringLiteral("select tekst1, tekst2, tekst3, tekst4 from KOMUNIKAT where id_uzytkownika = 1 "
                                              "and kontekst = 'KONTROLA SALDA' order by tekst1, tekst3"));
    for (const db::ResultRow &row : r.rows)
        a << QStringLiteral("%1|%2|%3|%4").arg(row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
                                                row.value(3).toString());
    r = db::execute(QStringLiteral("select count(*), sum(nr_dziennika), sum(nr_dziennika * (id_nag_dok % 1009)) from NAG_DOK "
                                   "where id_firmy = ?"),
                    {kFirma});
    if (!r.rows.empty())
        a << QStringLiteral("dziennik %1 %2 %3").arg(r.rows[0].value(0).toString(), r.rows[0].value(1).toString(),
                                                     r.rows[0].value(2).toString());
    r = db::execute(QStringLiteral("select zamkniety_okres, status from LATA_OBROTOWE where id_lata_obrot = ?"), {kRok});
    if (!r.rows.empty())
        a << QStringLiteral("rok %1 %2").arg(r.rows[0].value(0).toString(), r.rows[0].value(1).toString());
    return a.join(QLatin1Char('\n'));
}

/** Whether the floor left what the program left; says where not. */
bool sameAnswer(const QString &program, const QString &floor, const char *what)
{
    if (program == floor)
        return true;
    std::printf("%s: the floor's answer is not the program's\nprogram:\n%s\nfloor:\n%s\n", what, qPrintable(program), qPrintable(floor));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::Database base;

    const long first = coredata::toDayNumber(QDate(2026, 1, 1));
    const long last = coredata::toDayNumber(QDate(2026, 12, 31));
    const long january = coredata::toDayNumber(QDate(2026, 1, 2));
    const long bo = coredata::toDayNumber(QDate(2026, 1, 1));
    const long bz = coredata::toDayNumber(QDate(2026, 12, 28));
    {
        (void)db::inTransaction([&]() -> db::Result {
            db::execute(QStringLiteral("insert into FIRMA (id_firmy, nazwa, zordi) values (?, 'Bench', 1)"), {kFirma});
            db::execute(QStringLiteral("insert into LATA_OBROTOWE (id_lata_obrot, id_firmy, rok_obrotowy, poczatek_roku, koniec_roku) "
                                       "values (?, ?, '2026', ?, ?)"),
                        {kRok, kFirma, qlonglong(first), qlonglong(last)});
            for (auto [id, v] : {std::pair{190, "tak"}, std::pair{195, "221"}, std::pair{196, "222"}})
                db::execute(QStringLiteral("insert into OPCJE_SYSTEMOWE (id_firmy, id_lata_obrot, id_opcje, nazwa_wartosci) values (?, ?, ?, ?)"),
                            {kFirma, kRok, id, QString::fromLatin1(v)});
            std::vector<db::Params> accounts;
            for (int a = 0; a < 350; ++a)
                accounts.push_back({kFirma, kRok, konto(a), a < 10 ? 1 : 0});
            db::executeMany(QStringLiteral("insert or ignore into WARTOSCI_KONT (id_firmy, id_lata_obrot, nr_konta, kontrola_zerowego_salda) "
                                           "values (?, ?, ?, ?)"),
                            accounts);
            return {};
        });
    }
    const bench::Raw raw;
    if (!raw.ok()) {
        std::printf("no SQLite of its own here: no floor to measure against\n");
        return 1;
    }
    std::printf("(the machine may be shared with other work: the ratios count, the times move)\n");
    const QString okres = QStringLiteral("CALL SPR_ZAMKNIECIE_OKRESU(?, ?, ?, ?, ?)");
    const QString roku = QStringLiteral("CALL SPR_ZAMKNIECIE_ROKU(?, ?, ?, ?, ?)");
    const auto otworzStyczen = [] {
        db::execute(QStringLiteral("update LATA_OBROTOWE set zamkniety_okres = 0, status = '0'"));
        db::execute(QStringLiteral("update NAG_DOK set nr_dziennika = 0"));
    };
    const auto otworzRok = [&] {
        db::execute(QStringLiteral("update LATA_OBROTOWE set status = '0'"));
        db::execute(QStringLiteral("update NAG_DOK set nr_dziennika = 0 where data_okresu = ?"), {qlonglong(bz)});
    };
    for (const long lines : bench::sizes(argc, argv, 100000)) {
        // a round of the program and one of its floor in turn, so that both
        // meet the machine alike
        fill(lines, {january});
        std::vector<double> checks, closings, floorChecks, floorClosings;
        bool agree = true;
        for (int round = 0; round < kRuns; ++round) {
            otworzStyczen();
            QElapsedTimer t;
            t.start();
            const long c2 = code(okres, january, 2);
            checks.push_back(t.nsecsElapsed() / 1e9);
            const long c3 = code(okres, january, 3);
            const long c1 = code(okres, january, 1);
            closings.push_back(t.nsecsElapsed() / 1e9);
            if (c2 != 77 || (c3 != 8 && c3 != 88) || c1 != 0)
                std::printf("unexpected codes %ld %ld %ld\n", c2, c3, c1);
            const QString closed = answer();
            otworzStyczen();
            floorChecks.push_back(bench::medianSeconds(1, [&] { agree = floorPeriodChecks(raw, january) && agree; }));
            otworzStyczen();
            db::execute(QStringLiteral("delete from KOMUNIKAT"));
            floorClosings.push_back(bench::medianSeconds(1, [&] { agree = floorPeriodClosing(raw, january, bo) && agree; }));
            agree = sameAnswer(closed, answer(), "period closing") && agree;
        }
        if (!agree) {
            std::printf("the floor refuses the period the program closes, or leaves another answer: no ratio\n");
            return 1;
        }
        bench::figure("period checks (mode 2), lines", lines, bench::median(checks), bench::median(floorChecks), "within 1.5");
        bench::figure("period closing (modes 2, 3, 1), lines", lines, bench::median(closings), bench::median(floorClosings), "within 1.5");

        // the same number of lines over the whole year, its months closed
        std::vector<long> periods{bo};
        for (int m = 1; m <= 12; ++m)
            periods.push_back(coredata::toDayNumber(QDate(2026, m, 2)));
        periods.push_back(bz);
        fill(lines, periods);
        db::execute(QStringLiteral("update NAG_DOK set nr_dziennika = id_nag_dok"));
        db::execute(QStringLiteral("update LATA_OBROTOWE set zamkniete_bo = 1, zamkniety_okres = ?"), {qlonglong(periods[12])});
        std::vector<double> years, floorYears;
        agree = true;
        for (int round = 0; round < kRuns; ++round) {
            otworzRok();
            QElapsedTimer t;
            t.start();
            const long c1 = code(roku, bz, 1);
            const long c0 = code(roku, bz, 0);
            years.push_back(t.nsecsElapsed() / 1e9);
            if ((c1 != 7 && c1 != 77) || c0 != 0)
                std::printf("unexpected codes %ld %ld\n", c1, c0);
            const QString approved = answer();
            otworzRok();
            db::execute(QStringLiteral("delete from KOMUNIKAT"));
            floorYears.push_back(bench::medianSeconds(1, [&] { agree = floorYearClosing(raw, bo, bz) && agree; }));
            agree = sameAnswer(approved, answer(), "year approval") && agree;
        }
        if (!agree) {
            std::printf("the floor refuses the year the program approves, or leaves another answer: no ratio\n");
            return 1;
        }
        bench::figure("year approval (modes 1, 0), lines of the year", lines, bench::median(years), bench::median(floorYears), "within 1.5");
    }
    return 0;
}
