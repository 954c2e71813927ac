#pragma once

// A small activity log: two users, two companies with their years, and log
// rows written the way the database's writers leave them. The browse is
// opened as the frame's command opens it, on a thread of its own.

#include "workplace_fixture.h"

#include <libs/commonfuncs/drzewo_filtrow.h>

#include "runtime/popup.h"

class LogTest : public WorkplaceTest {
protected:
    void SetUp() override
    {
        WorkplaceTest::SetUp();
        admin::zapomnijUstawieniaLogu();
        adam = user("ADAM");
        sql(QStringLiteral("update UZYTKOWNIK_FK set nazwisko = 'Adamski', imie = 'Adam' where id_uzytkownika = ?"), {qlonglong(adam)});
        sql(QStringLiteral("insert into UZYTKOWNIK_FK (identyfikator, nazwisko, imie) values ('EWA', 'Ewska', 'Ewa')"));
        ewa = long(value(QStringLiteral("select id_uzytkownika from UZYTKOWNIK_FK where identyfikator = 'EWA'")).toLongLong());
        alfa = company(QStringLiteral("Alfa"));
        beta = company(QStringLiteral("Beta"));
        alfa2026 = year(alfa, QStringLiteral("2026"), QDate(2026, 1, 1), QDate(2026, 12, 31));
        alfa2025 = year(alfa, QStringLiteral("2025"), QDate(2025, 1, 1), QDate(2025, 12, 31));
        beta2026 = year(beta, QStringLiteral("B2026"), QDate(2026, 1, 1), QDate(2026, 12, 31));
        DANE_ID_FIRMY = alfa;
        DANE_LATA_OBROTOWE = alfa2026;
    }

    long wpis(long uzytkownik, long firma, long rok, const char *modul, const char *rodzaj, const QString &szczegoly,
              const char *kiedy)
    {
        const db::Result r = sql(QStringLiteral("insert into UZYTKOWNIK_FK_LOG (ID_UZYTKOWNIKA, ID_FIRMY, ID_LATA_OBROT, "
                                                "MODUL_OPERACJI, RODZAJ_OPERACJI, SZCZEGOLY_OPERACJI, ZRODLO, DATACZAS) "
                                                "values (?, ?, ?, ?, ?, ?, 'A', ?)"),
                                 {qlonglong(uzytkownik), qlonglong(firma), qlonglong(rok), QString::fromLatin1(modul),
                                  QString::fromLatin1(rodzaj), szczegoly, QString::fromLatin1(kiedy)});
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return long(value(QStringLiteral("select max(ID_LOG) from UZYTKOWNIK_FK_LOG")).toLongLong());
    }

    rt::WindowPtr otworz()
    {
        d.start(QStringLiteral("Uzytkownik_log"));
        return d.waitWindow(QStringLiteral("Uzytkownik_log"));
    }
    void zamknij(const rt::WindowPtr &w)
    {
        d.press(w, QStringLiteral("?CLOSE"));
        d.waitClosed(w);
    }
    /** The details column of the browse, top to bottom. */
    QStringList szczegoly(const rt::WindowPtr &w) { return d.column(w, QStringLiteral("?LIST1"), 7); }

    /** Chooses an entry of the pop-up menu that the last action opened. */
    void wybierzZMenu(const rt::WindowPtr &owner, int entry)
    {
        auto menu = d.waitWindow(QStringLiteral("POPUP"));
        d.press(menu, QStringLiteral("?POPUP%1").arg(entry));
        d.waitClosed(menu);
        uspokoj(owner);
    }
    /** Waits also for what the window posted itself while it handled the last action. */
    void uspokoj(const rt::WindowPtr &w)
    {
        d.settle(w);
        d.settle(w);
    }

    /** The quick filter with every row ticked but the user EWA (Ewska). */
    void szybkiFiltrBezEwy(const rt::WindowPtr &w)
    {
        d.press(w, "?SZYBKI_FILTR");
        auto f = d.waitWindow("Log_Szybki_Filtr");
        for (const char *b : {"?BUTTON7", "?BUTTON11", "?BUTTON9"})
            d.press(f, b);
        d.choose(f, "?LIST1", 2);
        d.key(f, rt::Key::Space);
        d.press(f, "?B_FILTRUJ");
        d.waitClosed(f);
        d.settle(w);
    }

    long adam = 0, ewa = 0, alfa = 0, beta = 0, alfa2026 = 0, alfa2025 = 0, beta2026 = 0;
};
