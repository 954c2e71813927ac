// Closing a period of 100 000 document lines on the embedded database: the
// checks (mode 2), the zero-balance check (mode 3) and the closing (mode 1)
// of the stand-in server, against one hand-written aggregate of the same
// lines by account in the same run (the figure to watch: their ratio).
//
// 12 500 approved documents of 8 lines in January, over 350 accounts, their
// turnovers posted; ten accounts carry the zero-balance control.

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

namespace {

constexpr int kLines = 100000;
constexpr int kLinesPerDocument = 8;
constexpr int kDocuments = kLines / kLinesPerDocument;
// clear of the seed's rows (the template year of company 0 among them)
constexpr int kFirma = 900;
constexpr int kRok = 900;

QString konto(int i) { return QStringLiteral("%1-%2").arg(100 + i % 50).arg(i % 7); }

long code(const QString &procedureCall, long period, int mode)
{
    EXECSQL(procedureCall, {kFirma, kRok, qlonglong(period), 1, mode});
    if (ERRORCODE() != 0 || !NEXT(ZAPYTANIESQL)) {
        std::printf("call failed: %s\n", qPrintable(FILEERROR()));
        return -1;
    }
    return long(ZAPYTANIESQL.KOL1.toLongLong());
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
        std::vector<db::Params> heads, lines, accounts;
        for (int d = 1; d <= kDocuments; ++d)
            heads.push_back({d, kFirma, kRok, qlonglong(january), qlonglong(january + d % 28), d});
        for (int i = 0; i < kLines; ++i)
            lines.push_back({1 + i / kLinesPerDocument, 1 + i % kLinesPerDocument, konto(i), konto(i + 3),
                             QVariant::fromValue(db::Decimal::fromUnits(1 + i % 100000)),
                             QVariant::fromValue(db::Decimal::fromUnits(1 + i % 100000))});
        for (int a = 0; a < 350; ++a)
            accounts.push_back({kFirma, kRok, konto(a), a < 10 ? 1 : 0});
        db::executeMany(QStringLiteral("insert into NAG_DOK (id_nag_dok, id_firmy, id_lata_obrot, data_okresu, data_biezaca, status, "
                                       "nr_ewid_dok) values (?, ?, ?, ?, ?, 2, ?)"),
                        heads);
        db::executeMany(QStringLiteral("insert into POZ_DOK (id_nag_dok, nr_poz_dok, konto_wn, konto_ma, kwota_wn, kwota_ma) "
                                       "values (?, ?, ?, ?, ?, ?)"),
                        lines);
        db::executeMany(QStringLiteral("insert or ignore into WARTOSCI_KONT (id_firmy, id_lata_obrot, nr_konta, kontrola_zerowego_salda) "
                                       "values (?, ?, ?, ?)"),
                        accounts);
        db::execute(QStringLiteral(
            "insert into OBROTY_KONT (id_firmy, id_lata_obrot, nr_konta, data_okresu, status, obroty_wn, obroty_ma) "
            "select ?, ?, konto, ?, 2, sum(wn), sum(ma) from ("
            " select p.konto_wn konto, p.kwota_wn wn, 0 ma from POZ_DOK p union all select p.konto_ma, 0, p.kwota_ma from POZ_DOK p) "
            "group by konto"),
                    {kFirma, kRok, qlonglong(january)});
        if (!tx.commit())
            std::printf("set-up failed: %s\n", qPrintable(tx.error()));
    }
    const QString okres = QStringLiteral("CALL SPR_ZAMKNIECIE_OKRESU(?, ?, ?, ?, ?)");
    double best = 1e9, aggregate = 1e9;
    for (int round = 0; round < 3; ++round) {
        db::execute(QStringLiteral("update LATA_OBROTOWE set zamkniety_okres = 0"));
        db::execute(QStringLiteral("update NAG_DOK set nr_dziennika = 0"));
        QElapsedTimer t;
        t.start();
        const long c2 = code(okres, january, 2);
        const double t2 = double(t.nsecsElapsed()) / 1e9;
        const long c3 = code(okres, january, 3);
        const double t3 = double(t.nsecsElapsed()) / 1e9;
        const long c1 = code(okres, january, 1);
        std::printf("  modes 2, 3, 1 end at %.3f, %.3f, %.3f s\n", t2, t3, double(t.nsecsElapsed()) / 1e9);
        const double closing = double(t.nsecsElapsed()) / 1e9;
        if (c2 != 77 || (c3 != 8 && c3 != 88) || c1 != 0)
            std::printf("unexpected codes %ld %ld %ld\n", c2, c3, c1);
        best = std::min(best, closing);

        t.restart();
        const db::Result r = db::execute(QStringLiteral(
            "select p.konto_wn, sum(p.kwota_wn) from NAG_DOK n join POZ_DOK p on p.id_nag_dok = n.id_nag_dok "
            "where n.id_firmy = ? and n.id_lata_obrot = ? and n.data_okresu = ? group by p.konto_wn"),
                                         {kFirma, kRok, qlonglong(january)});
        aggregate = std::min(aggregate, double(t.nsecsElapsed()) / 1e9);
        if (!r.ok)
            std::printf("aggregate failed\n");
    }
    std::printf("closing a period of %d lines (checks, zero balance, close): %.3f s\n", kLines, best);
    std::printf("one aggregate of the same lines by account: %.3f s\n", aggregate);
    std::printf("ratio: %.1f\n", aggregate > 0 ? best / aggregate : 0.0);
    return best < 1.0 ? 0 : 1;
}
