// Closing a period on the embedded database: the checks (mode 2), the
// zero-balance check (mode 3) and the closing (mode 1) of the stand-in
// server, against a floor on the same file: one pass over the period's lines
// summed by account in whole grosze and compared with its turnovers, with
// SQLite's own calls. Mode 2 is one such pass; the closing (mode 1) makes the
// same comparison again and numbers the journal, so the whole run does a
// little over two passes. Approved documents of 8 lines in January, over 350
// accounts, their turnovers posted; ten accounts carry the zero-balance
// control. Median of 5 runs at a size and a tenth of it (argument: the
// number of lines, 100 000 by default).

#include "bench_fixture.h"

#include <db/connection.h>
#include <db/statement.h>
#include <db/transaction.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>

#include <cstdio>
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

void fill(long lines, long january)
{
    db::Transaction tx;
    for (const char *t : {"NAG_DOK", "POZ_DOK", "OBROTY_KONT"})
        db::execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    std::vector<db::Params> heads, rows;
    const long documents = lines / kLinesPerDocument;
    for (long d = 1; d <= documents; ++d)
        heads.push_back({qlonglong(d), kFirma, kRok, qlonglong(january), qlonglong(january + d % 28), qlonglong(d)});
    for (long i = 0; i < lines; ++i)
        rows.push_back({qlonglong(1 + i / kLinesPerDocument), qlonglong(1 + i % kLinesPerDocument), konto(i), konto(i + 3),
                        QVariant::fromValue(db::Decimal::fromUnits(1 + i % 100000)),
                        QVariant::fromValue(db::Decimal::fromUnits(1 + i % 100000))});
    bench::insertDocuments(QStringLiteral("insert into NAG_DOK (id_nag_dok, id_firmy, id_lata_obrot, data_okresu, data_biezaca, "
                                          "status, nr_ewid_dok) values (?, ?, ?, ?, ?, 2, ?)"),
                           heads, rows);
    db::execute(QStringLiteral(
        "insert into OBROTY_KONT (id_firmy, id_lata_obrot, nr_konta, data_okresu, status, obroty_wn, obroty_ma) "
        "select ?, ?, konto, ?, 2, sum(wn), sum(ma) from ("
        " select p.konto_wn konto, p.kwota_wn wn, 0 ma from POZ_DOK p union all select p.konto_ma, 0, p.kwota_ma from POZ_DOK p) "
        "group by konto"),
                {kFirma, kRok, qlonglong(january)});
    if (!tx.commit())
        std::printf("set-up failed: %s\n", qPrintable(tx.error()));
}

/** Whether the period's lines post what its turnovers hold. */
bool floorCompare(const bench::Raw &raw, long january)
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
        s->bind(3, january);
    }
    while (l.step()) {
        if (!l.text(0).empty())
            bench::entry(konta, l.text(0)).wn += l.grosze(1);
        if (!l.text(2).empty())
            bench::entry(konta, l.text(2)).ma += l.grosze(3);
    }
    while (o.step()) {
        Sides &s = bench::entry(konta, o.text(0));
        s.wn -= o.grosze(1);
        s.ma -= o.grosze(2);
    }
    for (const auto &[name, s] : konta)
        if (s.wn != 0 || s.ma != 0)
            return false;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::Database base;

    const long first = coredata::toDayNumber(QDate(2026, 1, 1));
    const long last = coredata::toDayNumber(QDate(2026, 12, 31));
    const long january = coredata::toDayNumber(QDate(2026, 1, 2));
    {
        db::Transaction tx;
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
        tx.commit();
    }
    const bench::Raw raw;
    if (!raw.ok()) {
        std::printf("no SQLite of its own here: no floor to measure against\n");
        return 1;
    }
    std::printf("(the machine may be shared with other work: the ratios count, the times move)\n");
    const QString okres = QStringLiteral("CALL SPR_ZAMKNIECIE_OKRESU(?, ?, ?, ?, ?)");
    for (const long lines : bench::sizes(argc, argv, 100000)) {
        fill(lines, january);
        std::vector<double> checks, closings;
        for (int round = 0; round < kRuns; ++round) {
            db::execute(QStringLiteral("update LATA_OBROTOWE set zamkniety_okres = 0"));
            db::execute(QStringLiteral("update NAG_DOK set nr_dziennika = 0"));
            QElapsedTimer t;
            t.start();
            const long c2 = code(okres, january, 2);
            checks.push_back(t.nsecsElapsed() / 1e9);
            const long c3 = code(okres, january, 3);
            const long c1 = code(okres, january, 1);
            closings.push_back(t.nsecsElapsed() / 1e9);
            if (c2 != 77 || (c3 != 8 && c3 != 88) || c1 != 0)
                std::printf("unexpected codes %ld %ld %ld\n", c2, c3, c1);
        }
        bool agree = false;
        const double floor = bench::medianSeconds(kRuns, [&] { agree = floorCompare(raw, january); });
        if (!agree)
            std::printf("the floor finds the lines and the turnovers apart\n");
        std::sort(checks.begin(), checks.end());
        std::sort(closings.begin(), closings.end());
        bench::figure("period checks (mode 2), lines", lines, checks[kRuns / 2], floor, "within 1.5");
        bench::figure("period closing (modes 2, 3, 1), lines", lines, closings[kRuns / 2], floor, "two passes and the journal");
    }
    return 0;
}
