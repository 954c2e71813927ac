/*
 * Prepares the state the group and password forms need: two companies, three users, ADAM as
 * administrator, and the DANE_ globals set as a login to Alfa would leave them. Helpers write and
 * read rows directly in the database, while others drive windows through d and wait for them to
 * settle. A derived SetUp must run this one first, because alfa, beta and the user numbers are 0
 * until then.
 */
#pragma once

// A company with an administrator and a few users and groups, for the tests
// of the groups tree, the definitions window and the two forms.

#include "workplace_fixture.h"

#include <admin/drzewo_grup.h>
#include <admin/grupy_uzytkownicy.h>

#include "runtime/input.h"

class GrupyTest : public WorkplaceTest {
protected:
    void SetUp() override
    {
        WorkplaceTest::SetUp();
        // the encodings here need not be slow
        setPasswordCost(1, 8192);
        rt::procedures::add(QStringLiteral("Def_GR_UZ"), [](const QString &, const QString &, const QString &) { admin::Def_GR_UZ(); });
        alfa = company("Alfa");
        beta = company("Beta");
        adam = osoba("ADAM", "Adam", "Nowak");
        ewa = osoba("EWA", "Ewa", "Kos");
        jan = osoba("JAN", "Jan", "Lis");
        // Company 0 with group 0 holds the administrators of the whole installation, so ADAM
        // appears under "Administratorzy" although Alfa has no such group.
        member(0, 0, "ADAM");
        DANE_ID_UZYT = QStringLiteral("ADAM");
        DANE_ID_UZYTKOWNIKA_NR = adam;
        DANE_ADMINISTRATOR = 1;
        DANE_ID_FIRMY = alfa;
        DANE_NAZWA_FIRMY = QStringLiteral("Alfa");
    }
    void TearDown() override
    {
        WorkplaceTest::TearDown();
        setEncodePWDFailure(false);
        setPasswordCost(0, 0);
    }

    long osoba(const QString &id, const QString &imie, const QString &nazwisko)
    {
        sql("insert into UZYTKOWNIK_FK (identyfikator, imie, nazwisko) values (?, ?, ?)", {id, imie, nazwisko});
        return long(value("select id_uzytkownika from UZYTKOWNIK_FK where identyfikator = ?", {id}).toLongLong());
    }
    long group(long firma, long numer, const QString &nazwa)
    {
        sql("insert into GRUPA (id_firmy, id_grupy, nazwa_grupy, czy_aktywna) values (?, ?, ?, 1)", {qlonglong(firma), qlonglong(numer), nazwa});
        return numer;
    }
    void member(long firma, long grupa, const QString &id)
    {
        sql("insert into GRUPA_UZYTKOWNIK (id_firmy, id_grupy, id_uzyt) values (?, ?, ?)", {qlonglong(firma), qlonglong(grupa), id});
    }
    bool isMember(long firma, long grupa, const QString &id)
    {
        // Exactly one row counts as membership; a duplicated row would give false as well.
        return count("GRUPA_UZYTKOWNIK", "id_firmy = ? and id_grupy = ? and id_uzyt = ?", {qlonglong(firma), qlonglong(grupa), id}) == 1;
    }
    long logged(const QString &text)
    {
        return count("UZYTKOWNIK_FK_LOG", "SZCZEGOLY_OPERACJI = ? and MODUL_OPERACJI = 'SYS' and RODZAJ_OPERACJI = 'I'", {text});
    }
    QString haslo(long numer) { return value("select haslos from UZYTKOWNIK_FK where id_uzytkownika = ?", {qlonglong(numer)}).toString(); }
    QString pusteHaslo(long numer)
    {
        QString out;
        // EXPECT is needed here, since the ASSERT macros cannot be used in a function that returns
        // a value.
        EXPECT_EQ(EncodePWD(QString(), out, numer, 0), 1);
        return out;
    }

    /** The definitions window on a thread of its own, the groups tab in front. */
    rt::WindowPtr definicje()
    {
        d.start("Def_GR_UZ");
        auto w = d.waitWindow("Def_GR_UZ");
        d.settle(w);
        return w;
    }
    void chooseText(const rt::WindowPtr &w, const QString &list, const QString &text, int col = 0)
    {
        // Rows are chosen from 1: index 2 becomes row 3, and a missing text gives -1 + 1 = 0,
        // which the assertion catches. A failed ASSERT leaves only this helper, so the calling
        // test runs on.
        const int row = int(d.column(w, list, col).indexOf(text)) + 1;
        ASSERT_GT(row, 0) << text.toStdString() << " is not in " << list.toStdString();
        d.choose(w, list, row);
    }
    void tab(const rt::WindowPtr &w, int n)
    {
        rt::input::post(w, rt::input::showTab(w, w->ctl(QStringLiteral("?SHEET1")), n));
        d.settle(w);
    }

    long alfa = 0, beta = 0;
    long adam = 0, ewa = 0, jan = 0;
};
