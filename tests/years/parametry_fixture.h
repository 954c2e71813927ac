/*
 * Seeds the database in SetUp, then gives the tests helpers to change a stored parameter, open the
 * window, work its option list and read the result back. Tests name an option by its id but the
 * window knows only rows, so wiersz turns the id into a row and the other list helpers go through
 * it. parametr and stored bypass the window and go straight to the table. Company and year ids are
 * shared through the members that SetUp fills.
 */
#pragma once

// A company with two fiscal years whose company parameters stand as a new
// year leaves them, a small chart of accounts, and the parameter editor opened
// as the frame's command opens it, on a thread of its own.

#include "admin/workplace_fixture.h"

#include <years/login_sms.h>
#include <years/zbior_opcji.h>

#include "runtime/register.h"

class ParametryTest : public WorkplaceTest {
protected:
    void SetUp() override
    {
        WorkplaceTest::SetUp();
        // Keeps the SMS key file under the test's own home folder; set before a window opens.
        years::ustawPlikKluczaSMS(home.filePath("klucze/zodivar_klucze.ini"));
        adam = user("ADAM");
        alfa = company("Alfa");
        rok2025 = year(alfa, "2025", QDate(2025, 1, 1), QDate(2025, 12, 31));
        rok2026 = year(alfa, "2026", QDate(2026, 1, 1), QDate(2026, 12, 31));
        // Both years get a row for each system option, holding its default or an empty text where
        // none is marked. parametr only updates, so without these rows it would change nothing.
        for (long rok : {rok2025, rok2026})
            sql("insert into OPCJE_SYSTEMOWE (id_firmy, id_lata_obrot, id_opcje, nazwa_wartosci) "
                "select ?, ?, o.id_opcje, coalesce((select d.nazwa_wartosci from OPCJE_DOZWOLONE d where d.id_opcje = o.id_opcje "
                "and d.domyslna = 1), '') from OPCJE o where o.czy_sys = 1",
                {qlonglong(alfa), qlonglong(rok)});
        const char *konta[][2] = {{"201", "Rozrachunki z odbiorcami"}, {"201-1", "Odbiorcy krajowi"},
                                  {"202", "Rozrachunki z dostawcami"}, {"202-1", "Dostawcy krajowi"},
                                  {"234", "Pozostałe rozrachunki z pracownikami"}, {"240", "Pozostałe rozrachunki"}};
        // Accounts exist in 2026 alone. The dash decides the level: "201" is level 1, "201-1"
        // level 2.
        for (auto &k : konta)
            sql("insert into WARTOSCI_KONT (id_firmy, id_lata_obrot, nr_konta, nazwa_konta, poziom_anal) values (?, ?, ?, ?, ?)",
                {qlonglong(alfa), qlonglong(rok2026), k[0], QString::fromUtf8(k[1]), QString::fromUtf8(k[0]).contains('-') ? 2 : 1});
        DANE_ID_FIRMY = alfa;
        DANE_LATA_OBROTOWE = rok2026;
    }

    // A rok of 0 writes both years; otherwise only the year with that id.
    void parametr(long option, const QString &value, long rok = 0)
    {
        for (long r : {rok2025, rok2026})
            if (rok == 0 || rok == r)
                sql("update OPCJE_SYSTEMOWE set nazwa_wartosci = ? where id_firmy = ? and id_lata_obrot = ? and id_opcje = ?",
                    {value, qlonglong(alfa), qlonglong(r), qlonglong(option)});
    }
    // Here a rok of 0 means 2026, not both years as in parametr.
    QString stored(long option, long rok = 0)
    {
        return value("select nazwa_wartosci from OPCJE_SYSTEMOWE where id_firmy = ? and id_lata_obrot = ? and id_opcje = ?",
                     {qlonglong(alfa), qlonglong(rok ? rok : rok2026), qlonglong(option)})
            .toString();
    }

    rt::WindowPtr otworz()
    {
        d.start("ParamSys", "1", "");
        return d.waitWindow("ParamSys");
    }
    /** The row of the option list whose name is the option's. */
    int wiersz(const rt::WindowPtr &w, long option)
    {
        // Rows count from 1. indexOf gives -1 for a name not listed, so the result 0 means "not
        // there".
        const QString name = value("select nazwa_opcji from OPCJE where id_opcje = ?", {qlonglong(option)}).toString();
        return int(d.column(w, "?LIST2", 0).indexOf(name)) + 1;
    }
    QString pokazana(const rt::WindowPtr &w, long option)
    {
        const int row = wiersz(w, option);
        // "<nie ma>" sets an option that is not listed apart from one shown empty.
        return row ? d.rows(w, "?LIST2")[size_t(row - 1)].cells.value(1) : QStringLiteral("<nie ma>");
    }
    /** Double-click on the option's value. */
    void edytuj(const rt::WindowPtr &w, long option)
    {
        const int row = wiersz(w, option);
        // A failed ASSERT leaves this helper only; the calling test runs on.
        ASSERT_GT(row, 0) << option;
        d.choose(w, "?LIST2", row);
        d.press(w, "?LIST2");
    }
    // Only for options edited through the drop list of allowed values.
    void wybierz(const rt::WindowPtr &w, long option, const QString &value)
    {
        edytuj(w, option);
        ASSERT_FALSE(d.hidden(w, "?DPK:NAZWA")) << option;
        d.choose(w, "?DPK:NAZWA", value);
    }
    // Only for a window without unsaved changes: the closing question would keep it open.
    void zamknijBezPytania(const rt::WindowPtr &w)
    {
        d.press(w, "?B_ANULUJ");
        d.waitClosed(w);
    }

    long adam = 0, alfa = 0, rok2025 = 0, rok2026 = 0;
};
