#pragma once

// A fresh embedded database in a folder of its own, a headless view and a
// driver, the procedures of companies and years registered, and a working
// context that starts empty. Shared by the company and the fiscal-year tests.

#include "ui/headless/driver.h"

#include <admin/admin.h>
#include <libs/adminlib/adminlib.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>
#include <shell/shell.h>
#include <years/years.h>

#include <db/connection.h>
#include <db/statement.h>
#include <server/server.h>

#include "runtime/events.h"
#include "runtime/ini.h"
#include "runtime/register.h"
#include "runtime/threads.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class WorkplaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("ZORDI_HOME", home.path().toUtf8());
        view.install();
        rt::IniManager().Init(home.filePath("daruvoziro.ini"));
        rt::DANE_WATKI().clear();
        server::install();
        registerAdminYearsProcedures();
        QDir().mkpath(home.filePath("cuinstance"));
        GGG::CUINSTANCE = home.filePath("cuinstance");
        db::Settings s;
        s.backend = db::Settings::Backend::Embedded;
        s.embeddedPath = home.filePath("cuinstance/zordi.db");
        db::setSettings(s);
        db::Connection::closeThreadConnection();
        GGG::BAZA = QStringLiteral("zordi");
        GGG::SERWER = QStringLiteral("(lokalna baza danych)");
        DANE_ID_FIRMY = 0;
        DANE_ID_UZYT = QString();
        DANE_ID_UZYTKOWNIKA_NR = 0;
        DANE_LATA_OBROTOWE = 0;
        DANE_LATA_OBROT_NAZWA = QString();
        DANE_DATA_OKRESU = 0;
        DANE_CZY_WERSJA_BUDZET = 0;
        DANE_NAZWA_FIRMY = QString();
        TRYB_AWARYJNY = 0;
        Nowa_firma_parametry = 0;
        Edycja_biezacej_firmy = 0;
        Lista_firm.clear();
        DOZWOLONE_OKRESY_KOL.clear();
    }
    void TearDown() override
    {
        view.setAutoAnswer(true);
        for (auto &w : view.openWindows())
            rt::post(rt::Event::CloseWindow, w->thread());
        EXPECT_TRUE(rt::joinAll(5000)) << "a window thread did not end";
        db::Connection::closeThreadConnection();
    }

    db::Result sql(const QString &statement, const db::Params &params = {}) { return db::execute(statement, params); }
    QVariant value(const QString &statement, const db::Params &params = {})
    {
        const db::Result r = sql(statement, params);
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return r.ok && !r.rows.empty() ? r.rows.front().value(0) : QVariant();
    }
    long count(const QString &table, const QString &where = QStringLiteral("1=1"), const db::Params &params = {})
    {
        return long(value(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") + where, params).toLongLong());
    }

    /** A user of the database, logged in as the working context knows it. */
    long user(const QString &identifier)
    {
        sql(QStringLiteral("insert into UZYTKOWNIK_FK (identyfikator) values (?)"), {identifier});
        const long id = long(value(QStringLiteral("select id_uzytkownika from UZYTKOWNIK_FK where identyfikator = ?"), {identifier}).toLongLong());
        DANE_ID_UZYT = identifier;
        DANE_ID_UZYTKOWNIKA_NR = id;
        return id;
    }
    long company(const QString &name, int zordi = 1)
    {
        coredata::FirmaRecord r;
        r.NAZWA = name;
        r.NAZWA_PELNA = name + QStringLiteral(" spółka z ograniczoną odpowiedzialnością");
        r.STRUKT_WL_FIRMY = QStringLiteral("Spółka z o.o.");
        r.ZORDI = std::uint8_t(zordi);
        r.AKTYWNA = 1;
        QString error;
        EXPECT_TRUE(admin::zapiszFirme(r, true, error)) << error.toStdString();
        return r.ID_FIRMY;
    }
    long year(long firma, const QString &name, QDate first, QDate last)
    {
        sql(QStringLiteral("insert into LATA_OBROTOWE (id_firmy, rok_obrotowy, poczatek_roku, koniec_roku) values (?, ?, ?, ?)"),
            {qlonglong(firma), name, qlonglong(coredata::toDayNumber(first)), qlonglong(coredata::toDayNumber(last))});
        return long(value(QStringLiteral("select max(id_lata_obrot) from LATA_OBROTOWE")).toLongLong());
    }
    /** Waits on the test's thread for the user event 0x400 a child posts. */
    bool waitForChild()
    {
        for (int i = 0; i < 100; ++i) {
            auto e = rt::waitEventFor(100);
            if (e && e->event == rt::Event::User)
                return true;
        }
        return false;
    }

    QTemporaryDir home;
    ui::HeadlessView view;
    ui::Driver d{view};
};
