#pragma once

// A fresh embedded database in a folder of its own, a headless view and a
// driver, the procedures of companies and years registered, and a working
// context that starts empty. Shared by the company and the fiscal-year tests.

#include "support/embedded.h"
#include "ui/headless/driver.h"

#include <admin/admin.h>
#include <libs/adminlib/adminlib.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>
#include <shell/shell.h>
#include <years/years.h>

#include <db/connection.h>
#include <db/statement.h>

#include "runtime/events.h"
#include "runtime/ini.h"
#include "runtime/register.h"
#include "runtime/threads.h"

#include <QDir>

#include <algorithm>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class WorkplaceTest : public testsupport::EmbeddedTest {
protected:
    void SetUp() override
    {
        view.install();
        rt::IniManager().Init(home.filePath("daruvoziro.ini"));
        registerAdminYearsProcedures();
        GGG::BAZA = QStringLiteral("zordi");
        GGG::SERWER = QStringLiteral("(lokalna baza danych)");
    }
    void TearDown() override
    {
        QString left;
        EXPECT_TRUE(testsupport::closeAllWindows(view, &left)) << "a window thread did not end: " << left.toStdString();
        rt::ini::flush();   // the closed windows' places, before the folder goes
        // what the closed windows posted to the test's thread (their 1024)
        // must not answer the next test's wait for its child
        while (rt::waitEventFor(0)) {
        }
    }

    QVariant value(const QString &statement, const db::Params &params = {}) { return one(statement, params); }
    /** Whether a window of the procedure is open, once `w` has handled what it was given. */
    bool windowOpen(const rt::WindowPtr &w, const QString &procedure)
    {
        d.settle(w);
        const auto open = view.openWindows();
        return std::any_of(open.begin(), open.end(), [&](const rt::WindowPtr &o) { return o->procedure() == procedure; });
    }
    /** A picker's row chosen by its first column and taken with "Wybierz". */
    void pick(const QString &procedure, const QString &row)
    {
        auto picker = d.waitWindow(procedure);
        d.choose(picker, QStringLiteral("?LISTA"), row);
        d.press(picker, QStringLiteral("?WYBIERZ"));
        d.waitClosed(picker);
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
    /** The company list as the frame starts it, on a thread of its own. */
    rt::WindowPtr firmy()
    {
        d.start(QStringLiteral("Firma"), QString::number(rt::thread()));
        auto w = d.waitWindow(QStringLiteral("Firma"));
        d.settle(w);
        return w;
    }
    /** The working company's form, as the frame's "Dane firmy" opens it. */
    rt::WindowPtr daneFirmy()
    {
        Edycja_biezacej_firmy = 1;
        d.start(QStringLiteral("Up_Firma"));
        return d.waitWindow(QStringLiteral("Up_Firma"));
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

    /** The text declared just before `button`, where its key is named in grey. */
    static QString hintBefore(const rt::WindowPtr &w, const char *button)
    {
        const auto &k = w->decl().controls;
        for (size_t i = 1; i < k.size(); ++i)
            if (k[i].id == QLatin1String(button))
                return k[i - 1].type == rt::Ctl::String ? k[i - 1].text : QString();
        return QStringLiteral("(no button)");
    }

    ui::HeadlessView view;
    ui::Driver d{view};
};
