/*
 * Prepares a database and the session globals for tests of the rights window, then drives that
 * window from the test's own thread. SetUp must finish before the window starts, because the
 * company and year come from DANE_ID_FIRMY and DANE_LATA_OBROTOWE. A test that wants the small
 * catalogue calls malyKatalog before otworz, as the menu tree is filled on opening. After that
 * przelacz changes rows, stany reads what a tree shows and przydzialyMenu reads what the database
 * holds, so the two can be compared around a save.
 */
#pragma once

// A company with a fiscal year, two user groups, a few accounts, document
// types and journals, and the rights window opened as the frame opens it.

#include "workplace_fixture.h"

#include <admin/drzewo_grup.h>
#include <admin/uprawnienia.h>

#include "runtime/input.h"

class UprawnieniaTest : public WorkplaceTest {
protected:
    void SetUp() override
    {
        WorkplaceTest::SetUp();
        user(QStringLiteral("ADMIN"));
        DANE_ADMINISTRATOR = 1;
        alfa = company(QStringLiteral("Alfa"));
        rok = year(alfa, QStringLiteral("2026"), QDate(2026, 1, 1), QDate(2026, 12, 31));
        innyRok = year(alfa, QStringLiteral("2025"), QDate(2025, 1, 1), QDate(2025, 12, 31));
        DANE_ID_FIRMY = alfa;
        DANE_LATA_OBROTOWE = rok;
        // The ids are fixed so that tests can name them. Kadry (2) sorts before Księgowi (1), so a
        // freshly opened window shows group 2.
        sql(QStringLiteral("insert into GRUPA (id_firmy, id_grupy, nazwa_grupy, czy_aktywna) values (?, 1, 'Księgowi', 1), (?, 2, 'Kadry', 1)"),
            {qlonglong(alfa), qlonglong(alfa)});
        for (const char *k : {"100", "130", "201"})
            sql(QStringLiteral("insert into WARTOSCI_KONT (id_firmy, id_lata_obrot, nr_konta, nazwa_konta, poziom_anal) values (?, ?, ?, ?, 1)"),
                {qlonglong(alfa), qlonglong(rok), QLatin1String(k), QStringLiteral("Konto ") + QLatin1String(k)});
        // A second-level account, which the resource tree leaves out; a test uses it to check that
        // a grant on an account not shown survives a save.
        sql(QStringLiteral("insert into WARTOSCI_KONT (id_firmy, id_lata_obrot, nr_konta, nazwa_konta, poziom_anal) values (?, ?, '201-01', 'Analityka', 2)"),
            {qlonglong(alfa), qlonglong(rok)});
        // The symbols sort the other way round from the ids: FS (12) is listed before FZ (11).
        sql(QStringLiteral("insert into TYP_DOK (id_typ_dok, id_firmy, sym_typ_dok_uz, naz_typ_dok_uz) values (11, ?, 'FZ', 'Faktury zakupu'), (12, ?, 'FS', 'Faktury sprzedaży')"),
            {qlonglong(alfa), qlonglong(alfa)});
        sql(QStringLiteral("insert into PACZKA (id_paczka, id_firmy, id_lata_obrot, kod_paczki, opis_paczki) values (21, ?, ?, 'BANK', 'Bank'), (22, ?, ?, 'KASA', 'Kasa')"),
            {qlonglong(alfa), qlonglong(rok), qlonglong(alfa), qlonglong(rok)});
    }

    /** A small menu of three branches besides the fixed ones. */
    void malyKatalog()
    {
        sql(QStringLiteral("delete from MENU"));
        const char *rows[][3] = {{"1", "System", "0"},         {"1_1", "Zmiana hasła", "0"},   {"3", "Rozrachunki", "0"},
                                 {"3_1", "Przeglądanie", "1"}, {"3_4", "Zestawienia", "0"},    {"3_4_1", "Operacyjne", "1"},
                                 {"3_4_2", "Księgowe", "1"},   {"4", "Księga główna", "0"},    {"4_1", "Wg kont", "1"},
                                 {"4_1_5", "Wydatki", "1"},    {"6", "Definicje", "0"},        {"6_15", "Inne", "0"},
                                 {"6_15_1", "Cechy", "1"},     {"8", "Pomoc", "0"},            {"8_1", "Zawartość", "1"}};
        for (auto &r : rows) {
            const QString id = QLatin1String(r[0]);
            // The level is the number of underscores plus one: "3_4_1" has two, so it is stored at
            // level 3.
            sql(QStringLiteral("insert into MENU (poziom, id_menu, nazwa, czy_funkcja) values (?, ?, ?, ?)"),
                {qlonglong(id.count(QLatin1Char('_')) + 1), id, QString::fromUtf8(r[1]), QLatin1String(r[2]).toInt()});
        }
    }

    rt::WindowPtr otworz()
    {
        d.start(QStringLiteral("Uprawnienia"));
        auto w = d.waitWindow(QStringLiteral("Uprawnienia"));
        d.settle(w);
        d.settle(w);
        return w;
    }
    void zamknij(const rt::WindowPtr &w)
    {
        // Meant for a window without pending changes: with them a question comes up first, and the
        // window stays open until it is answered.
        d.press(w, QStringLiteral("?CLOSE"));
        d.waitClosed(w);
    }
    void zakladka(const rt::WindowPtr &w, int tab)
    {
        rt::input::post(w, rt::input::showTab(w, w->ctl(QStringLiteral("?SHEET1")), tab));
        d.settle(w);
    }
    /** Space on a row (1-based) of a tree. */
    void przelacz(const rt::WindowPtr &w, const QString &lista, int row)
    {
        d.choose(w, lista, row);
        d.key(w, rt::Key::Space);
        d.settle(w);
    }
    /** The menu keys as the tree shows them, in its order (every row shown
     *  when the catalogue hides none, but the positional row "2_1"). */
    QStringList kluczeMenu()
    {
        QStringList out;
        // A key's index in this list plus 1 is the row number przelacz expects, so the order has
        // to agree with the tree's.
        const db::Result r = sql(QStringLiteral("select id_menu from MENU where id_menu <> '2_1' order by id_menu collate MENUID"));
        for (const auto &row : r.rows)
            out << row.value(0).toString();
        return out;
    }
    /** "+" granted (or fixed), "-" not, per row of a tree. */
    QString stany(const rt::WindowPtr &w, const QString &lista)
    {
        QString out;
        for (const rt::Row &r : d.rows(w, lista))
            out += r.icon == QLatin1String("~Dostep_ok.ico") ? QLatin1Char('+') : QLatin1Char('-');
        return out;
    }
    QStringList przydzialyMenu(long grupa = 1)
    {
        QStringList out;
        // Reads the tables, not the window, so a toggle shows up here after a save and not before.
        const db::Result r = sql(QStringLiteral("select id_menu from GRUPA_MENU where id_firmy = ? and id_grupy = ? order by id_menu collate MENUID"),
                                 {qlonglong(alfa), qlonglong(grupa)});
        for (const auto &row : r.rows)
            out << row.value(0).toString();
        return out;
    }

    // Set by SetUp. The window works on alfa and rok; innyRok is there for grants that must not
    // count in the open year.
    long alfa = 0;
    long rok = 0;
    long innyRok = 0;
};
