/*
 * Marked rows are written into a year's tables by SQL, the year is deleted or created through the
 * list and form windows, and the tables are counted again. RokDaneTest holds the shared tools:
 * fill writes the rows, rowsOf turns the counts into one comparable text, and the window helpers
 * drive the list, whose handle and thread stay in the fixture for TearDown. NowyRokTest skips the
 * windows and calls the NOWY_ROK procedure directly with chosen flags. Two tests plant a trigger
 * that aborts work on PACZKA, to see that a half-done operation changes nothing.
 */
#include "lata_fixture.h"

#include "runtime/view.h"

// A fiscal year's data: what a new year receives and what goes with a
// deleted one, on real rows of the tables, through the list and its form.

namespace {

class RokDaneTest : public LataFixture {
protected:
    // Tests leave the list open when they end, so it is closed here and its thread awaited before
    // the base fixture takes down what the window still uses.
    void TearDown() override
    {
        if (list && list->isOpen()) {
            d.press(list, "?CLOSE");
            d.waitThreadEnded(thread);
        }
        LataFixture::TearDown();
    }
    qlonglong q(long v) const { return qlonglong(v); }

    /** One row in each kind of table that holds a year's data, marked with the year's name. */
    void fill(long y, const QString &mark)
    {
        sql("insert into NAG_DOK (id_firmy, id_lata_obrot, data_biezaca, data_okresu, czy_rk, nr_dok_org) values (?, ?, 0, 0, 0, ?)",
            {q(alfa), q(y), mark});
        // The new row's id is read back as the highest one, which holds as long as ids grow and
        // nothing else inserts in between. The child rows below hang on ids found this way.
        const qlonglong doc = value("select max(id_nag_dok) from NAG_DOK").toLongLong();
        sql("insert into POZ_DOK (id_nag_dok, konto_wn, kwota_wn) values (?, '401', 70)", {doc});
        const qlonglong line = value("select max(id_poz_dok) from POZ_DOK").toLongLong();
        sql("insert into MPK_DANE (id_poz_dok, strona, kwota) values (?, 'WN', 70)", {line});
        sql("insert into OBROTY_KONT (id_firmy, id_lata_obrot, data_okresu, status, nr_konta, obroty_wn) values (?, ?, 1, 2, '401', 70)",
            {q(alfa), q(y)});
        // A row already there under the same key is replaced, so the OLD- mark is sure to be
        // present. The chart row below uses "or ignore" instead: an account 401 that conflicts
        // keeps its old name.
        sql("insert or replace into OPCJE_SYSTEMOWE (id_firmy, id_lata_obrot, id_opcje, nazwa_wartosci) values (?, ?, 105, ?)",
            {q(alfa), q(y), "OLD-" + mark});
        sql("insert into OPCJE_ZBIOR (element, id_opcje, id_firmy, id_lata_obrot) values ('131', 20, ?, ?)", {q(alfa), q(y)});
        sql("insert or ignore into WARTOSCI_KONT (id_firmy, id_lata_obrot, nr_konta, nazwa_konta) values (?, ?, '401', ?)",
            {q(alfa), q(y), "Zużycie " + mark});
        sql("insert into PACZKA (id_firmy, id_lata_obrot, kod_paczki, opis_paczki) values (?, ?, 'BANK', ?)", {q(alfa), q(y), mark});
        sql("insert into ROZRACHUNEK (id_firmy, id_lata_obrot, symbol, kwota) values (?, ?, ?, 70)", {q(alfa), q(y), mark});
        const qlonglong item = value("select max(id_rozrachunku) from ROZRACHUNEK").toLongLong();
        sql("insert into ROZLICZENIE (id_rozrachunku, kwota, nr_dok_org) values (?, 70, ?)", {item, mark});
        sql("insert into ZESTAW_NAG (id_lata_obrot, typ) values (?, 'UZ')", {q(y)});
        const qlonglong report = value("select max(id_zestaw_nag) from ZESTAW_NAG").toLongLong();
        sql("insert into ZESTAW_POZ (id_zestaw_nag) values (?)", {report});
        const qlonglong part = value("select max(id_zestaw_poz) from ZESTAW_POZ").toLongLong();
        sql("insert into ZESTAW_SKLADOWE (id_zestaw_poz, czy_wartosc) values (?, 1)", {part});
    }
    /** How many rows of the year each kind of table holds, as one text. */
    QString rowsOf(long y)
    {
        const qlonglong id = y;
        QStringList out;
        // These tables carry the year's id themselves and are counted by it directly.
        for (const char *t : {"NAG_DOK", "OBROTY_KONT", "OPCJE_ZBIOR", "WARTOSCI_KONT", "PACZKA", "ROZRACHUNEK", "ZESTAW_NAG"})
            out << QStringLiteral("%1=%2").arg(t).arg(count(t, "id_lata_obrot = ?", {id}));
        out << QStringLiteral("POZ_DOK=%1").arg(count("POZ_DOK", "id_nag_dok in (select id_nag_dok from NAG_DOK where id_lata_obrot = ?)", {id}));
        // From here on the child tables have no year column, so the count is of orphans in the
        // whole table: rows whose parent is gone. It is 0 while the parents stand, and turns to 1
        // if, say, a document line is deleted and its MPK_DANE row stays behind.
        out << QStringLiteral("MPK_DANE=%1").arg(count("MPK_DANE", "id_poz_dok not in (select id_poz_dok from POZ_DOK)"));
        out << QStringLiteral("ROZLICZENIE=%1").arg(count("ROZLICZENIE", "id_rozrachunku not in (select id_rozrachunku from ROZRACHUNEK)"));
        out << QStringLiteral("ZESTAW_POZ=%1").arg(count("ZESTAW_POZ", "id_zestaw_nag not in (select id_zestaw_nag from ZESTAW_NAG)"));
        out << QStringLiteral("ZESTAW_SKLADOWE=%1").arg(count("ZESTAW_SKLADOWE", "id_zestaw_poz not in (select id_zestaw_poz from ZESTAW_POZ)"));
        // Options are counted by the OLD- mark that fill gives them, so the default parameters a
        // new year receives do not show up here.
        out << QStringLiteral("OLD=%1").arg(count("OPCJE_SYSTEMOWE", "id_lata_obrot = ? and nazwa_wartosci like 'OLD-%'", {id}));
        return out.join(QLatin1Char(' '));
    }
    rt::WindowPtr openList()
    {
        thread = d.start("Lata_Obrotowe", "0", "0");
        list = d.waitWindow("Lata_Obrotowe");
        return list;
    }
    void deleteRow(int row, const QString &name)
    {
        // The row is chosen by position, but both messages must carry the name, so a wrong row
        // fails the test instead of quietly deleting another year.
        d.choose(list, "?LIST", row);
        d.press(list, "?DELETE");
        d.expectMessage("UWAGA!|Potwierdzenie operacji spowoduje usunięcie wybranego roku obrotowego " + name, 1);
        d.expectMessage("Potwierdzasz usunięcie wybranego roku obrotowego " + name + " ?", 1);
        d.settle(list);
    }
    /** The form of a new year from the list, the import schemes unticked. */
    rt::WindowPtr newYearForm()
    {
        d.press(list, "?INSERT");
        auto f = d.waitWindow("Up_Lata_Obrotowe");
        d.check(f, "?CZY_SCHEMATY_VESRIKA", false);
        return f;
    }
    long yearNamed(const QString &name)
    {
        // The aggregate gives one row even when nothing matches, and ifnull turns its null into 0;
        // callers therefore check for an id above 0. With several years of that name the highest
        // id wins.
        return long(value("select ifnull(max(id_lata_obrot), 0) from LATA_OBROTOWE where id_firmy = ? and rok_obrotowy = ?", {q(alfa), name})
                        .toLongLong());
    }
    int thread = 0;
    rt::WindowPtr list;
};

TEST_F(RokDaneTest, ADeletedYearTakesAllItsRowsAndItsIdIsNeverGivenAgain)
{
    // Both years are filled alike, so a delete that reaches too far shows up as missing rows in
    // 2015.
    fill(r2015, "2015");
    fill(r2016, "2016");
    const QString kept2015 = rowsOf(r2015);
    openList();
    deleteRow(2, "2016");
    EXPECT_EQ(count("LATA_OBROTOWE", "id_lata_obrot = ?", {q(r2016)}), 0);
    EXPECT_EQ(rowsOf(r2016), "NAG_DOK=0 OBROTY_KONT=0 OPCJE_ZBIOR=0 WARTOSCI_KONT=0 PACZKA=0 ROZRACHUNEK=0 ZESTAW_NAG=0 POZ_DOK=0 "
                             "MPK_DANE=0 ROZLICZENIE=0 ZESTAW_POZ=0 ZESTAW_SKLADOWE=0 OLD=0");
    // Wider than the OLD count above: no parameter of the year may remain, marked or not.
    EXPECT_EQ(count("OPCJE_SYSTEMOWE", "id_lata_obrot = ?", {q(r2016)}), 0);
    EXPECT_EQ(rowsOf(r2015), kept2015) << "the other year keeps its rows";
    EXPECT_EQ(logRows(QStringLiteral("Usunięcie roku obrotowego (z programu), id: %1, nazwa: 2016").arg(r2016)), 1);

    // the latest year was deleted: the next one still gets an id of its own
    auto f = newYearForm();
    // With 2016 gone, 2015 is the last year left, so the form proposes 2016 again. A different
    // name is typed to tell the new year from the deleted one.
    EXPECT_EQ(d.value(f, "?LAT:ROK_OBROTOWY"), "2016");
    d.type(f, "?LAT:ROK_OBROTOWY", "2016 N");
    // The chart of accounts is left out, which is why WARTOSCI_KONT is 0 for the new year below
    // while PACZKA is 1.
    d.check(f, "?CZY_PLAN_KONT", false);
    d.press(f, "?OK");
    d.waitClosed(f);
    d.settle(list);
    const long fresh = yearNamed("2016 N");
    ASSERT_GT(fresh, 0);
    // An id computed as the highest existing one plus one could hand out r2016 again, and anything
    // still holding the old id would then point to the new year.
    EXPECT_GT(fresh, r2016);
    EXPECT_EQ(rowsOf(fresh), "NAG_DOK=0 OBROTY_KONT=0 OPCJE_ZBIOR=0 WARTOSCI_KONT=0 PACZKA=1 ROZRACHUNEK=0 ZESTAW_NAG=0 POZ_DOK=0 "
                             "MPK_DANE=0 ROZLICZENIE=0 ZESTAW_POZ=0 ZESTAW_SKLADOWE=0 OLD=0")
        << "the defaults for the parameters and the source's journals, nothing of the deleted year";
    // fill stores the year's name as the journal's description, so "2015" shows which year the
    // copy was taken from.
    EXPECT_EQ(value("select opis_paczki from PACZKA where id_lata_obrot = ?", {q(fresh)}).toString(), "2015");
}

TEST_F(RokDaneTest, AYearWhoseDataCannotBeMadeIsNotMadeAtAll)
{
    // The rows must go in before the trigger is made, since fill itself inserts into PACZKA and
    // would be refused.
    fill(r2016, "2016");
    // the journals cannot be written: the copy fails after the row, the parameters and the chart
    sql("create trigger ZEPSUTE_DZIENNIKI before insert on PACZKA begin select raise(abort, 'journal refused'); end");
    openList();
    auto f = newYearForm();
    // Without this flag no journal would be copied, the trigger would not fire and the failure
    // under test would not happen.
    ASSERT_EQ(d.value(f, "?CZY_DZIENNIKI"), "1");
    d.press(f, "?OK");
    const auto box = d.expectMessage("Nie udało się założyć roku obrotowego 2017. Nic nie zostało zapisane.");
    EXPECT_EQ(box.request.caption, "KV-Zordi: Ostrzeżenie");
    d.settle(f);
    EXPECT_TRUE(f->isOpen()) << "the form stays open with the user's choices";
    EXPECT_EQ(count("LATA_OBROTOWE", "rok_obrotowy = '2017'"), 0);
    // The id of the failed year is not known here, so leftovers are sought as rows whose year does
    // not exist.
    EXPECT_EQ(count("OPCJE_SYSTEMOWE", "id_lata_obrot not in (select id_lata_obrot from LATA_OBROTOWE)"), 0);
    EXPECT_EQ(count("WARTOSCI_KONT", "id_lata_obrot not in (select id_lata_obrot from LATA_OBROTOWE)"), 0);
    EXPECT_EQ(logRows("Założenie nowego roku obrotowego%"), 0);

    // mended, the same form makes the whole year
    sql("drop trigger ZEPSUTE_DZIENNIKI");
    d.check(f, "?CZY_DZIENNIKI", true);
    d.press(f, "?OK");
    d.waitClosed(f);
    d.settle(list);
    const long y = yearNamed("2017");
    ASSERT_GT(y, 0);
    // Exactly one journal and one account: the failed first attempt left nothing that the second
    // one would double.
    EXPECT_EQ(count("PACZKA", "id_lata_obrot = ?", {q(y)}), 1);
    EXPECT_EQ(count("WARTOSCI_KONT", "id_lata_obrot = ?", {q(y)}), 1);
    EXPECT_EQ(value("select nazwa_wartosci from OPCJE_SYSTEMOWE where id_lata_obrot = ? and id_opcje = 105", {q(y)}).toString(), "OLD-2016");
    EXPECT_EQ(logRows(QStringLiteral("Założenie nowego roku obrotowego (z programu), id: %1, nazwa: 2017").arg(y)), 1);
}

TEST_F(RokDaneTest, ADeleteThatFailsKeepsTheYearWholeAndSaysWhy)
{
    // The trigger below fires per deleted row, so the year needs at least one PACZKA row for the
    // delete to fail; fill supplies it.
    fill(r2016, "2016");
    const QString before = rowsOf(r2016);
    sql("create trigger ZEPSUTE_USUWANIE before delete on PACZKA begin select raise(abort, 'delete refused'); end");
    // The year to be deleted is also made the current one, so that the last check can tell whether
    // a failed delete moves the program off it.
    DANE_LATA_OBROTOWE = r2016;
    openList();
    // The steps are spelled out because deleteRow settles the list right after the second answer,
    // while here a third message has to be answered first.
    d.choose(list, "?LIST", 2);
    d.press(list, "?DELETE");
    d.expectMessage("UWAGA!", 1);
    d.expectMessage("Potwierdzasz usunięcie", 1);
    d.expectMessage("Nie udało się usunąć roku obrotowego 2016. Rok i jego dane pozostały bez zmian.");
    d.settle(list);
    EXPECT_EQ(count("LATA_OBROTOWE", "id_lata_obrot = ?", {q(r2016)}), 1);
    EXPECT_EQ(rowsOf(r2016), before);
    EXPECT_EQ(logRows("Usunięcie roku obrotowego%"), 0);
    EXPECT_EQ(DANE_LATA_OBROTOWE.get(), r2016);
}

// --- what each copy flag copies --------------------------------------------------

class NowyRokTest : public RokDaneTest {
protected:
    /** NOWY_ROK for a fresh year "2017" of Alfa from `source` of `sourceCompany`, the flags by name. */
    long generate(long sourceCompany, const QVariant &source, const QStringList &flags)
    {
        // The year's row is made first and NOWY_ROK only gets its id. Each call adds another
        // "2017", so callers delete the previous one before generating again.
        const long y = year(alfa, "2017", QDate(2017, 1, 1), QDate(2017, 12, 31));
        // The order is that of the procedure's parameters: four ids and these eleven flags fill
        // its fifteen placeholders. A flag misspelt by a caller matches no name and is passed as 0
        // without notice.
        const QStringList names = {"GENERUJ_OPCJE_SYS", "CZY_PLAN_KONT", "CZY_KARTOTEKI", "CZY_KONTA_KARTOTEKOWE", "CZY_AUTOMATY_VAT",
                                   "CZY_CECHY", "CZY_DZIENNIKI", "CZY_SZABLONY", "CZY_RAPORTY", "CZY_TYLKO_PREDEF",
                                   "CZY_SCHEMATY_VESRIKA"};
        db::Params args{q(alfa), q(sourceCompany), q(y), source};
        for (const QString &n : names)
            args << (flags.contains(n) ? 1 : 0);
        const db::Result r = sql("CALL NOWY_ROK(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)", args);
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed call is
        // recorded and the id is returned all the same.
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        return y;
    }
    void reports(long y)
    {
        for (const char *type : {"UZ", "PR"}) {
            sql("insert into ZESTAW_NAG (id_lata_obrot, typ) values (?, ?)", {q(y), QString(type)});
            const qlonglong n = value("select max(id_zestaw_nag) from ZESTAW_NAG").toLongLong();
            for (int line = 0; line < 2; ++line) {
                sql("insert into ZESTAW_POZ (id_zestaw_nag) values (?)", {n});
                const qlonglong p = value("select max(id_zestaw_poz) from ZESTAW_POZ").toLongLong();
                // The part's value is its line's number, 1 or 2, so each definition reads back as
                // "12" and a lost line or part changes the text.
                sql("insert into ZESTAW_SKLADOWE (id_zestaw_poz, czy_wartosc) values (?, ?)", {p, line + 1});
            }
        }
    }
    /** The year's report definitions: type and, per line, its parts' values. */
    QString reportsOf(long y)
    {
        QStringList out;
        // The joins are inner ones, so a definition copied without its lines or parts drops out of
        // the text altogether. The two definitions made by reports give "UZ:12 PR:12".
        const db::Result r = sql("select n.typ, group_concat(s.czy_wartosc, '') from ZESTAW_NAG n join ZESTAW_POZ p on p.id_zestaw_nag = "
                                 "n.id_zestaw_nag join ZESTAW_SKLADOWE s on s.id_zestaw_poz = p.id_zestaw_poz where n.id_lata_obrot = ? "
                                 "group by n.id_zestaw_nag order by n.id_zestaw_nag",
                                 {q(y)});
        for (const auto &row : r.rows)
            out << row.value(0).toString() + ":" + row.value(1).toString();
        return out.join(QLatin1Char(' '));
    }
};

TEST_F(NowyRokTest, ReportDefinitionsComeWithTheirLinesAndPartsAndOnlyThePredefinedOnesWhenAsked)
{
    reports(r2016);
    const long all = generate(alfa, q(r2016), {"CZY_RAPORTY"});
    EXPECT_EQ(reportsOf(all), "UZ:12 PR:12");
    EXPECT_EQ(reportsOf(r2016), "UZ:12 PR:12") << "the source keeps its own";
    sql("delete from LATA_OBROTOWE where id_lata_obrot = ?", {q(all)});

    // CZY_TYLKO_PREDEF narrows what CZY_RAPORTY copies: of the two types PR comes over and UZ does
    // not.
    const long predefined = generate(alfa, q(r2016), {"CZY_RAPORTY", "CZY_TYLKO_PREDEF"});
    EXPECT_EQ(reportsOf(predefined), "PR:12");
}

TEST_F(NowyRokTest, EachFlagCopiesItsKindAndNothingElse)
{
    // The source year belongs to another company, so the copied rows must be given Alfa's id as
    // well as the new year's.
    const long beta = company("Beta");
    const long b2016 = year(beta, "2016", QDate(2016, 1, 1), QDate(2016, 12, 31));
    for (const char *name : {"Kolor", "Region"})
        sql("insert into SLOWNIKI_CECH (id_firmy, nazwa) values (?, ?)", {q(beta), QString(name)});
    // Alfa already has one of Beta's two dictionaries, so the copy has to add Region without
    // making a second Kolor.
    sql("insert into SLOWNIKI_CECH (id_firmy, nazwa) values (?, 'Kolor')", {q(alfa)});
    sql("insert into WARTOSCI_KONT (id_firmy, id_lata_obrot, nr_konta, nazwa_konta) values (?, ?, '501', 'Koszty')", {q(beta), q(b2016)});
    sql("insert into KONTA_KREGU_KOSZTOW (id_firmy, id_lata_obrot, nr_konta) values (?, ?, '501')", {q(beta), q(b2016)});
    sql("insert into PACZKA (id_firmy, id_lata_obrot, kod_paczki) values (?, ?, 'KASA')", {q(beta), q(b2016)});
    reports(b2016);

    struct Case {
        QStringList flags;
        QString expected;   // accounts, cost circle, journals, reports, Alfa's marker dictionaries
    };
    // The first case sets no flag and gives the baseline. CZY_PLAN_KONT brings the cost circle
    // along with the accounts, hence "1 1".
    const Case cases[] = {
        {{}, "0 0 0 0 Kolor"},
        {{"CZY_PLAN_KONT"}, "1 1 0 0 Kolor"},
        {{"CZY_DZIENNIKI"}, "0 0 1 0 Kolor"},
        {{"CZY_CECHY"}, "0 0 0 0 Kolor,Region"},
        {{"CZY_RAPORTY"}, "0 0 0 2 Kolor"},
    };
    for (const Case &c : cases) {
        const long y = generate(beta, q(b2016), c.flags);
        const QString got = QStringLiteral("%1 %2 %3 %4 %5")
                                .arg(count("WARTOSCI_KONT", "id_lata_obrot = ?", {q(y)}))
                                .arg(count("KONTA_KREGU_KOSZTOW", "id_firmy = ? and id_lata_obrot = ?", {q(alfa), q(y)}))
                                .arg(count("PACZKA", "id_firmy = ? and id_lata_obrot = ?", {q(alfa), q(y)}))
                                .arg(count("ZESTAW_NAG", "id_lata_obrot = ?", {q(y)}))
                                .arg(value("select group_concat(nazwa, ',') from (select nazwa from SLOWNIKI_CECH where id_firmy = ? "
                                           "order by nazwa)",
                                           {q(alfa)})
                                         .toString());
        EXPECT_EQ(got, c.expected) << c.flags.join(',').toStdString();
        sql("delete from LATA_OBROTOWE where id_lata_obrot = ?", {q(y)});
        // Dictionaries belong to the company and outlive the deleted year. Without this reset the
        // Region copied under CZY_CECHY would still be there in the CZY_RAPORTY case, which
        // expects Kolor alone.
        sql("delete from SLOWNIKI_CECH where id_firmy = ? and nazwa <> 'Kolor'", {q(alfa)});
    }
}

} // namespace
