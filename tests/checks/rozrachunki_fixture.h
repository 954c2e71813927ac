#pragma once

// A small book of settlements: company 5 with the fiscal years 2025 (id 50)
// and 2026 (id 51, the working year), two documents of 2026 with their
// positions and the settlement items they gave, paired by mirror entries, and
// an opening-balance document whose item agrees with it. Each test puts in
// the one fault it is about.

#include "support/embedded.h"
#include "ui/headless/driver.h"

#include <checks/checks.h>

#include "runtime/calllog.h"
#include "runtime/events.h"
#include "runtime/ini.h"
#include "runtime/threads.h"

#include <libs/coredata/coredata.h>
#include <libs/commonfuncs/commonfuncs.h>

#include <QDate>

class SettlementTest : public testsupport::EmbeddedTest {
protected:
    static constexpr long kFirma = 5, kRok = 51, kRokPoprzedni = 50, kUzytkownik = 7;

    static long dn(int y, int m, int d) { return coredata::toDayNumber(QDate(y, m, d)); }

    void SetUp() override
    {
        sql(QStringLiteral("insert into FIRMA (id_firmy, nazwa) values (5, 'Alfa'), (6, 'Beta')"));
        sql(QStringLiteral("insert into LATA_OBROTOWE (id_lata_obrot, id_firmy, rok_obrotowy, poczatek_roku, koniec_roku) "
                           "values (50, 5, '2025', ?, ?), (51, 5, '2026', ?, ?)"),
            {qlonglong(dn(2025, 1, 1)), qlonglong(dn(2025, 12, 31)), qlonglong(dn(2026, 1, 1)), qlonglong(dn(2026, 12, 31))});
        ksiega();
        DANE_ID_FIRMY = kFirma;
        DANE_LATA_OBROTOWE = kRok;
        DANE_ID_UZYTKOWNIKA_NR = kUzytkownik;
    }

    /** The documents, items and entries as the fixture has them, whatever a
     *  case changed before. */
    void ksiega()
    {
        for (const char *t : {"NAG_DOK", "POZ_DOK", "ROZRACHUNEK", "ROZLICZENIE", "KOMUNIKAT", "BLOKADY"})
            sql(QStringLiteral("delete from ") + QLatin1String(t));
        // an invoice (201-1 debit 1230.10 to the customer) and its payment
        // (201-1 credit 1230.10), plus the opening balance of 2026
        sql(QStringLiteral("insert into NAG_DOK (id_nag_dok, id_firmy, id_lata_obrot, nr_ewid_dok, data_biezaca, data_okresu, "
                           "nr_dok_org, data_dok_org, czy_rk) values "
                           "(100, 5, 51, 1, ?1, ?2, 'FV 1/2026', ?1, 0), (101, 5, 51, 2, ?3, ?2, 'WB 1/2026', ?3, 0), "
                           "(102, 5, 51, 3, ?4, ?4, 'BO 2026', ?4, 0)"),
            {qlonglong(dn(2026, 3, 10)), qlonglong(dn(2026, 3, 2)), qlonglong(dn(2026, 3, 20)), qlonglong(dn(2026, 1, 1))});
        sql(QStringLiteral("insert into POZ_DOK (id_poz_dok, id_nag_dok, nr_poz_dok, konto_wn, konto_ma, kwota_wn, kwota_ma) values "
                           "(1000, 100, 1, '201-1', '700', 1230.10, 1230.10), "
                           "(1001, 101, 1, '130', '201-1', 1230.10, 1230.10), "
                           "(1002, 102, 1, '201-2', '', 500.50, 0)"));
        sql(QStringLiteral("insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, id_nag_dok, id_poz_dok, symbol, "
                           "sym_waluty, strona, kwota, kwota_w, rozliczono, pozostalo, czy_rozliczony, czy_rk, czy_korekta, "
                           "nr_konta, nr_dok_org, data_dok_org, termin_platnosci) values "
                           "(1, 5, 51, 100, 1000, 'FV 1/2026', 'PLN', 'WN', 1230.10, 0, 1230.10, 0, 2, 0, 0, '201-1', 'FV 1/2026', ?1, ?2), "
                           "(2, 5, 51, 101, 1001, 'WB 1/2026', 'PLN', 'MA', 1230.10, 0, 1230.10, 0, 2, 0, 0, '201-1', 'WB 1/2026', ?2, ?2), "
                           "(3, 5, 51, 102, 1002, 'BO/1', 'PLN', 'WN', 500.50, 0, 0, 500.50, 0, 0, 0, '201-2', 'BO 2026', ?3, ?3)"),
            {qlonglong(dn(2026, 3, 10)), qlonglong(dn(2026, 3, 20)), qlonglong(dn(2026, 1, 1))});
        sql(QStringLiteral("insert into ROZLICZENIE (id_rozliczenia, id_rozrachunku, id_rozrachunku_zwiazek, id_nag_dok, id_poz_dok, "
                           "kwota, sym_waluty, strona, data_rozliczenia, nr_dok_org, data_dok_org) values "
                           "(10, 1, 2, 101, 1001, 1230.10, 'PLN', 'MA', ?1, 'WB 1/2026', ?1), "
                           "(11, 2, 1, 100, 1000, 1230.10, 'PLN', 'WN', ?1, 'FV 1/2026', ?1)"),
            {qlonglong(dn(2026, 3, 20))});
    }

    long count(const QString &table, const QString &where = QStringLiteral("1=1"), const db::Params &params = {})
    {
        return long(one(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") + where, params).toLongLong());
    }
    db::Decimal amount(const QString &statement, const db::Params &params = {})
    {
        return db::Decimal::fromVariant(one(statement, params));
    }
    /** Runs a settlement procedure as the window does and fails the test on an error. */
    void call(const QString &statement, const db::Params &params)
    {
        EXECSQL(statement, params);
        ASSERT_EQ(ERRORCODE(), 0) << FILEERROR().toStdString();
    }
};

/** The same book with the headless view, a driver and the check windows
 *  registered, for the tests that open the settlement windows. */
class SettlementWindowTest : public SettlementTest {
protected:
    void SetUp() override
    {
        SettlementTest::SetUp();
        view.install();
        rt::IniManager().Init(home.filePath("daruvoziro.ini"));
        checks::registerChecksProcedures();
        rt::calllog::clear();
    }
    void TearDown() override
    {
        QString left;
        EXPECT_TRUE(testsupport::closeAllWindows(view, &left)) << left.toStdString();
        rt::ini::flush();   // the closed windows' places, before the folder goes
        while (rt::waitEventFor(0)) {
        }
    }
    int page(const rt::WindowPtr &w) const { return w->value(w->ctl(QStringLiteral("?SHEET1"))).toInt(); }

    ui::HeadlessView view;
    ui::Driver d{view};
    int thread = 0;
};
