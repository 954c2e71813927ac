// Settlement checks over 200 000 settlement items (100 000 invoices, each
// paid once by a payment item, with the mirror pair of entries between them),
// one in a thousand with a wrong stored balance: each check's time, and its
// ratio to a hand-written query over the same rows in the same run (every
// item's balance from its entries in one grouped pass). Target: each check
// under 1 s.

#include "bench_fixture.h"

#include <checks/listy_bledow.h>
#include <checks/rozrachunki_kontrole.h>
#include <db/connection.h>
#include <db/statement.h>
#include <db/transaction.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

namespace {

constexpr int kInvoices = 100000;

void fill()
{
    db::Transaction t;
    db::execute(QStringLiteral("insert into FIRMA (id_firmy, nazwa) values (5, 'Alfa')"));
    db::execute(QStringLiteral("insert into LATA_OBROTOWE (id_lata_obrot, id_firmy, rok_obrotowy, poczatek_roku, koniec_roku) "
                               "values (51, 5, '2026', 82000, 82364)"));
    std::vector<db::Params> nag, poz, rozr, rozl;
    for (int i = 0; i < kInvoices; ++i) {
        const int doc = 1 + 2 * i, pay = doc + 1;
        nag.push_back({doc, i + 1});
        nag.push_back({pay, kInvoices + i + 1});
        const auto amount = QVariant::fromValue(db::Decimal::fromUnits(10000 + i % 5000));
        poz.push_back({doc, doc, QStringLiteral("201-%1").arg(i % 300), QStringLiteral("700"), amount, amount});
        poz.push_back({pay, pay, QStringLiteral("130"), QStringLiteral("201-%1").arg(i % 300), amount, amount});
        // one item in a thousand with a wrong stored balance
        const auto rest = QVariant::fromValue(db::Decimal::fromUnits(i % 1000 == 0 ? 1 : 0));
        rozr.push_back({doc, doc, doc, QStringLiteral("FV %1").arg(i), QStringLiteral("WN"), amount, amount, rest,
                        QStringLiteral("201-%1").arg(i % 300)});
        rozr.push_back({pay, pay, pay, QStringLiteral("WB %1").arg(i), QStringLiteral("MA"), amount, amount, rest,
                        QStringLiteral("201-%1").arg(i % 300)});
        rozl.push_back({doc, pay, amount, QStringLiteral("MA")});
        rozl.push_back({pay, doc, amount, QStringLiteral("WN")});
    }
    db::executeMany(QStringLiteral("insert into NAG_DOK (id_nag_dok, id_firmy, id_lata_obrot, nr_ewid_dok) values (?, 5, 51, ?)"), nag);
    db::executeMany(QStringLiteral("insert into POZ_DOK (id_poz_dok, id_nag_dok, nr_poz_dok, konto_wn, konto_ma, kwota_wn, kwota_ma) "
                                   "values (?, ?, 1, ?, ?, ?, ?)"),
                    poz);
    db::executeMany(QStringLiteral("insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, id_nag_dok, id_poz_dok, symbol, "
                                   "strona, kwota, rozliczono, pozostalo, nr_konta, czy_korekta) values (?, 5, 51, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                    rozr);
    db::executeMany(QStringLiteral("insert into ROZLICZENIE (id_rozrachunku, id_rozrachunku_zwiazek, kwota, strona) values (?, ?, ?, ?)"),
                    rozl);
    t.commit();
}

double seconds(const std::function<void()> &work)
{
    QElapsedTimer t;
    t.start();
    work();
    return t.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::Database base;
    fill();
    DANE_ID_FIRMY = 5;
    DANE_LATA_OBROTOWE = 51;
    DANE_ID_UZYTKOWNIKA_NR = 1;

    // one pass over the items and their entries, by hand: every item's
    // balance from its entries compared with the stored one, counted
    const double reference = seconds([] {
        EXECVAX(QStringLiteral("select count(*) from (select f.id_rozrachunku from ROZRACHUNEK f "
                               "left join ROZLICZENIE v on v.id_rozrachunku = f.id_rozrachunku where f.id_firmy = ? "
                               "group by f.id_rozrachunku, f.kwota, f.pozostalo "
                               "having f.pozostalo <> f.kwota - sum(case when v.strona <> 'WN' then v.kwota else 0 end)) q"),
                {5});
        while (NEXT(VAX_FK)) {
        }
    });
    std::printf("hand-written query over %d items: %.3f s\n", 2 * kInvoices, reference);

    checks::ListyBledow listy;
    using namespace checks::rozrachunki;
    struct Check {
        const char *name;
        std::function<long()> run;
    };
    const Check list[] = {
        {"check 0 (server, positions)", [&] { return sprawdzPozycje(listy, kPozycje); }},
        {"check 13 (RK against primary)", [&] { return sprawdzZapytaniem(listy, kRk); }},
        {"check 14 (entries without items)", [&] { return sprawdzZapytaniem(listy, kNiepowiazane); }},
        {"check 15 (stored balances)", [&] { return sprawdzZapytaniem(listy, kSalda); }},
        {"check 16 (entries over the amount)", [&] { return sprawdzZapytaniem(listy, kSumy); }},
        {"balance update (server)", [&] { return aktualizujSalda().stan == Wynik::Wykonana ? 0L : -1L; }},
    };
    bool all = true;
    for (const Check &c : list) {
        long found = 0;
        const double t = seconds([&] { found = c.run(); });
        all = all && t < 1.0;
        std::printf("%-36s %.3f s  (x%.1f of the hand-written query), %ld found\n", c.name, t, t / reference, found);
    }
    std::printf(all ? "every check under 1 s\n" : "SLOWER than 1 s\n");
    return 0;
}
