/*
 * Exercises the window that merges two programs' settlements into one set of tables. Page 1
 * reports what the structure check found, page 2 counts agreeing and differing items per company,
 * and two confirmations lead to the merge. The fixture puts items into both tables, and its
 * helpers walk the window to a given page and take a text snapshot of what a merge may change.
 * Comparing snapshots from before and after shows whether a refused or failed run left anything
 * behind. Later scenarios cover the link to the description and the upgrade of an older database
 * file.
 */
#include "rozrachunki_fixture.h"

#include <db/connection.h>
#include <db/embedded.h>

#include "runtime/input.h"
#include "runtime/register.h"

#include <QDir>
#include <QFile>
#include <QUrl>

// The integration of the settlements with the warehouse program's, on the
// settlement fixture's book: Alfa (5) with its three items, Beta (6) without
// items of ours, and the warehouse program in version 7.00.0 with items of
// its own for both.

namespace {

const QString kProcedura = QStringLiteral("FK_Scalenie_Rozrach");
// Expected in two situations: when the other program has no version row and when its view is
// missing from the catalogue.
const QString kBrakStruktur = QStringLiteral("Baza danych nie zawiera struktur programu KV-Kesa.");
const QString kOddzielne = QStringLiteral(
    "Programy KV-Zordi i KV-Kesa pracują na oddzielnych strukturach rozrachunków. Można dokonać procesu połączenia rozrachunków.");
const QString kZintegrowane = QStringLiteral(
    "Programy KV-Zordi i KV-Kesa pracują na wspólnych strukturach rozrachunków. Rozrachunki są zintegrowane.");
// The two questions are asked in this order, and the second appears only after a yes to the first.
const QString kPytanie1 = QStringLiteral("Czy chcesz dokonać integracji rozrachunków systemów KV-Zordi i KV-Kesa ?");
const QString kPytanie2 = QStringLiteral(
    "Integracja rozrachunków systemów KV-Zordi i KV-Kesa jest operacją nieodwracalną. Czy chcesz kontynuować ?");

class FkScalenieRozrach : public SettlementWindowTest {
protected:
    void SetUp() override
    {
        SettlementWindowTest::SetUp();
        przywroc();
        // Beta: ten warehouse items, seven of them ours as well (same number,
        // company and amount); 208 differs in amount, 209 is Alfa's number
        // 3 under Beta, 210 is not ours at all
        for (int id = 201; id <= 210; ++id)
            sql(QStringLiteral("insert into ROZRACHUNEK_KESA (id_rozrachunku, id_firmy, kwota) values (?, 6, 10.50)"),
                {id == 209 ? 3 : id});
        // These seven match the warehouse rows in number, company and amount. Item 208 below
        // differs by 1.00, so it has to count as not agreeing.
        for (int id = 201; id <= 207; ++id)
            sql(QStringLiteral("insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, kwota) values (?, 6, 0, 10.50)"), {id});
        sql(QStringLiteral("insert into ROZRACHUNEK (id_rozrachunku, id_firmy, id_lata_obrot, kwota) values (208, 6, 0, 11.50)"));
        // Alfa: its invoice as the warehouse program has it too
        sql(QStringLiteral("insert into ROZRACHUNEK_KESA (id_rozrachunku, id_firmy, kwota) values (1, 5, 1230.10)"));
        // A successful integration sets this to 1. It starts from 0 so that the later comparisons
        // show what the window itself did.
        GGG::ISKVKESA = 0;
    }

    /** The warehouse program's structures as the fixture has them. */
    void przywroc()
    {
        // Deleting before inserting lets this run again after a case has changed, emptied or
        // removed the rows, without leaving duplicates.
        sql(QStringLiteral("delete from BELVODBSTATE where prgkod = 3"));
        // 70.9 is accepted by the version check, while the case with 70.8 is refused, so the
        // fixture sits just on the accepted side.
        sql(QStringLiteral("insert into BELVODBSTATE (prgkod, start, dbwer) values (3, 0, 70.9)"));
        sql(QStringLiteral("delete from INFORMATION_SCHEMA_VIEW_TABLE_USAGE where view_name in ('ROZRACHUNEK_KESA_V', 'ROZRACHUNEK_ZORDI_V')"));
        sql(QStringLiteral("insert into INFORMATION_SCHEMA_VIEW_TABLE_USAGE (view_name, table_name) values "
                           "('ROZRACHUNEK_KESA_V', 'ROZRACHUNEK_KESA'), ('ROZRACHUNEK_ZORDI_V', 'ROZRACHUNEK')"));
    }
    rt::WindowPtr open()
    {
        thread = d.start(kProcedura);
        return d.waitWindow(kProcedura);
    }
    // Waits for the window's thread to end, so the next opening or change of data does not overlap
    // with it.
    void close(const rt::WindowPtr &w)
    {
        d.press(w, QStringLiteral("?BUTTON2"));
        EXPECT_TRUE(d.waitThreadEnded(thread));
    }
    /** Page 2 with the company list. */
    rt::WindowPtr naListe()
    {
        auto w = open();
        EXPECT_FALSE(d.disabled(w, "?B_DALEJ"));
        d.press(w, "?B_DALEJ");
        EXPECT_EQ(page(w), 2);
        return w;
    }
    QStringList firmy(const rt::WindowPtr &w)
    {
        // A row becomes one string of name, agreeing count and differing count, for example "Beta
        // 7 3".
        QStringList out;
        for (const rt::Row &r : d.rows(w, "?LIST1"))
            out << r.cells.join(QLatin1Char(' '));
        return out;
    }
    /** What the integration may change, as text. */
    QStringList stan()
    {
        // The result has one string per item and then three more for the warehouse view: its base
        // table in the catalogue, its definition and its number of rows.
        QStringList out;
        // Two decimals are forced, so 10.5 is compared as "10.50" whichever way the number is
        // stored. Ordering by the first column, the item's number, fixes the sequence.
        for (const auto &r : sql(QStringLiteral("select id_rozrachunku, id_firmy, printf('%.2f', kwota) from ROZRACHUNEK order by 1")).rows)
            out << r.value(0).toString() + ' ' + r.value(1).toString() + ' ' + r.value(2).toString();
        out << one(QStringLiteral("select table_name from INFORMATION_SCHEMA_VIEW_TABLE_USAGE where view_name = 'ROZRACHUNEK_KESA_V'")).toString();
        // The definition is included because the catalogue row could be right while the view still
        // read the old table, or the other way round.
        out << one(QStringLiteral("select sql from sqlite_master where name = 'ROZRACHUNEK_KESA_V'")).toString();
        out << one(QStringLiteral("select count(*) from ROZRACHUNEK_KESA_V")).toString();
        return out;
    }
    void integruj(const rt::WindowPtr &w)
    {
        d.press(w, "?B_DALEJ");
        // The second argument is the button pressed, 1 for yes. The default is button 2 in both
        // boxes, so a careless Enter does not start an irreversible operation.
        EXPECT_EQ(d.expectMessage(kPytanie1, 1).request.defaultButton, 2);
        const auto box = d.expectMessage(kPytanie2, 1);
        EXPECT_EQ(box.request.caption, "KV-Zordi: Ostrzeżenie");
        EXPECT_EQ(box.request.defaultButton, 2);
    }
};

// One state of the database, with the text page 1 must then show and whether the forward button
// may be used.
struct Przypadek {
    const char *opis;
    const char *zmiana;   // what the case changes in the fixture's database
    QString tekst;
    bool dalej;
};

TEST_F(FkScalenieRozrach, TheStructureCheckSaysWhatItFoundAndOnlySeparateStructuresGoOn)
{
    // The way on is open when the version is high enough and the two views name different tables.
    // A missing version is treated like one that is too low, and "select 1" leaves the fixture as
    // it is, so the plain state gets its own case.
    const Przypadek przypadki[] = {
        {"no warehouse program", "delete from BELVODBSTATE where prgkod = 3", kBrakStruktur, false},
        {"a version below 7.00.0", "update BELVODBSTATE set dbwer = 70.8 where prgkod = 3",
         QStringLiteral("Program KV-Kesa powinien posiadać wersję nie niższą niż 7.00.0."), false},
        {"no version at all", "update BELVODBSTATE set dbwer = null where prgkod = 3",
         QStringLiteral("Program KV-Kesa powinien posiadać wersję nie niższą niż 7.00.0."), false},
        {"no warehouse view", "delete from INFORMATION_SCHEMA_VIEW_TABLE_USAGE where view_name = 'ROZRACHUNEK_KESA_V'", kBrakStruktur,
         false},
        {"our view unreadable", "delete from INFORMATION_SCHEMA_VIEW_TABLE_USAGE where view_name = 'ROZRACHUNEK_ZORDI_V'",
         QStringLiteral("Wystąpił błąd podzczas odczytu struktur programu KV-Zordi."), false},
        {"one base table", "update INFORMATION_SCHEMA_VIEW_TABLE_USAGE set table_name = 'ROZRACHUNEK' where view_name = 'ROZRACHUNEK_KESA_V'",
         kZintegrowane, false},
        {"version 70.9, separate tables", "select 1", kOddzielne, true},
        {"a later version", "update BELVODBSTATE set dbwer = 71.2 where prgkod = 3", kOddzielne, true},
    };
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Changed before the window opens, because the text is looked at right after opening and
        // no button is pressed in between.
        sql(QString::fromLatin1(p.zmiana));
        auto w = open();
        EXPECT_EQ(d.value(w, "?TXT_INFO1"), p.tekst);
        EXPECT_EQ(d.disabled(w, "?B_DALEJ"), !p.dalej);
        EXPECT_TRUE(d.disabled(w, "?B_WSTECZ"));
        EXPECT_EQ(page(w), 1);
        close(w);
        // The cases change the same few rows, so the fixture's state is put back before the next
        // one.
        przywroc();
    }
}

TEST_F(FkScalenieRozrach, TheListCountsTheWarehouseItemsThatAgreeWithOursPerCompany)
{
    auto w = naListe();
    EXPECT_EQ(d.text(w, "?B_DALEJ"), "Wykonaj");
    EXPECT_FALSE(d.disabled(w, "?B_WSTECZ"));
    // Alfa has one warehouse item and it agrees. Of Beta's ten, 201 to 207 agree; 208 has another
    // amount, 3 belongs to Alfa on our side and 210 is unknown there, which makes 3.
    EXPECT_EQ(firmy(w), (QStringList{"Alfa 1 0", "Beta 7 3"}));
    // The agreeing pairs are kept in this work table, and the 7 in the list is their number for
    // company 6.
    EXPECT_EQ(one("select count(*) from SERWIS_QX2 where t_id_firmy = 6").toInt(), 7);
    EXPECT_FALSE(d.disabled(w, "?B_ZGODNE"));
    EXPECT_FALSE(d.disabled(w, "?B_NIEZGODNE"));

    // the settlements window of the chosen company, on this window's thread
    d.choose(w, "?LIST1", 2);
    d.press(w, "?B_NIEZGODNE");
    auto okno = d.waitWindow("ROZRACHUNEK");
    // The settlements window runs on the caller's thread, so this window waits until it is closed.
    // That is why it is dismissed before the next row is chosen.
    EXPECT_EQ(okno->thread(), w->thread());
    d.press(okno, "?ZAMKNIJ");
    d.choose(w, "?LIST1", 1);
    d.press(w, "?B_ZGODNE");
    d.press(d.waitWindow("ROZRACHUNEK"), "?ZAMKNIJ");
    d.settle(w);
    // The first argument is the number of the company in the chosen row, 6 for Beta and 5 for
    // Alfa. The second follows the button, 1124 for the differing items and 1122 for the agreeing
    // ones.
    EXPECT_EQ(rt::calllog::matching("SettlementsLib ROZRACHUNEK"),
              (QStringList{"SettlementsLib ROZRACHUNEK(6, 1124)", "SettlementsLib ROZRACHUNEK(5, 1122)"}));

    // no current row: the user is asked to point at one
    rt::input::post(w, rt::input::choose(w, w->ctl(QStringLiteral("?LIST1")), 0));
    d.settle(w);
    d.press(w, "?B_ZGODNE");
    d.expectMessage("Proszę wskazać firmę.");

    // back, and forward again reads the counts anew
    d.press(w, "?B_WSTECZ");
    EXPECT_EQ(page(w), 1);
    EXPECT_EQ(d.text(w, "?B_DALEJ"), "Dalej");
    EXPECT_TRUE(d.disabled(w, "?B_WSTECZ"));
    // With this amount item 208 agrees as well, so Beta goes from 7 and 3 to 8 and 2. Stale counts
    // would still show the old pair.
    sql("update ROZRACHUNEK set kwota = 10.50 where id_rozrachunku = 208");
    d.press(w, "?B_DALEJ");
    EXPECT_EQ(firmy(w), (QStringList{"Alfa 1 0", "Beta 8 2"}));
    close(w);
}

TEST_F(FkScalenieRozrach, AFailedSearchForAgreeingItemsIsShownAndTheListStillComes)
{
    // These rows are put in by hand, since the search that would fill the table is made to fail
    // below.
    sql("insert into SERWIS_QX2 (t_id_firmy, t_id_rozrachunku) values (6, 201), (6, 202)");
    server::registerProcedure(QStringLiteral("TG_SERWIS_QX2"),
                              [](const db::Params &) { return db::Result::failure(QStringLiteral("Serwer odmówił wykonania")); });
    auto w = open();
    d.press(w, "?B_DALEJ");
    d.expectMessage("Serwer odmówił wykonania");
    d.settle(w);
    EXPECT_EQ(page(w), 2);
    // The differing count is what remains of the warehouse items: Alfa has 1 and none in the work
    // table, Beta has 10 and 2 there, hence 8.
    EXPECT_EQ(firmy(w), (QStringList{"Alfa 0 1", "Beta 2 8"})) << "what the work table holds";
    close(w);
}

TEST_F(FkScalenieRozrach, WithoutCompaniesBothButtonsStayDisabled)
{
    // Company 0 is exempt from the delete, and the list must come out empty all the same.
    sql("delete from FIRMA where id_firmy <> 0");
    auto w = naListe();
    EXPECT_TRUE(d.rows(w, "?LIST1").empty());
    EXPECT_TRUE(d.disabled(w, "?B_ZGODNE"));
    EXPECT_TRUE(d.disabled(w, "?B_NIEZGODNE"));
    close(w);
}

TEST_F(FkScalenieRozrach, TheIntegrationRunsAloneAndOnlyAfterTwoYeses)
{
    // Taken before the window opens and compared after the refusal and both ways of saying no.
    const QStringList przed = stan();
    auto w = naListe();
    // A made-up thread in the register plays another open window of the application. It is taken
    // out again below, or the later attempts would be refused too.
    rt::DANE_WATKI().add(999, 0);
    d.press(w, "?B_DALEJ");
    const auto odmowa = d.expectMessage(
        "W celu wykonania tej operacji, konieczne jest zamknięcie wszystkich innych okien aplikacji.");
    EXPECT_EQ(odmowa.request.caption, "KV-Zordi: Informacja");
    d.settle(w);
    // The refusal must end the attempt. A question still waiting here would mean that the user
    // could go on with other windows open.
    EXPECT_TRUE(d.noMessagePending()) << "no question after the refusal";
    rt::DANE_WATKI().removeThread(999);

    d.press(w, "?B_DALEJ");
    // Button 2 is the no. After it the second question must not appear, which the empty queue
    // confirms.
    d.expectMessage(kPytanie1, 2);
    d.settle(w);
    EXPECT_TRUE(d.noMessagePending());
    d.press(w, "?B_DALEJ");
    d.expectMessage(kPytanie1, 1);
    d.expectMessage(kPytanie2, 2);
    d.settle(w);
    EXPECT_TRUE(d.noMessagePending());
    EXPECT_EQ(page(w), 2);
    EXPECT_EQ(stan(), przed);
    EXPECT_EQ(GGG::ISKVKESA.get(), 0);
    close(w);
}

TEST_F(FkScalenieRozrach, TheIntegrationMergesEveryCompanyAndTheNextOpeningFindsItDone)
{
    auto w = naListe();
    integruj(w);
    const auto done = d.expectMessage("Integracja rozrachunków została wykonana.");
    EXPECT_EQ(done.request.caption, "KV-Zordi: Ostrzeżenie");
    // The window ends by itself after a successful merge, so close() is not used here.
    EXPECT_TRUE(d.waitThreadEnded(thread)) << "the window closes";
    EXPECT_EQ(GGG::ISKVKESA.get(), 1);

    // nothing of either program is lost: the agreeing items stay as they
    // were, 210 keeps its number, 208 and the second 3 get new ones
    EXPECT_EQ(stan().mid(0, 14), (QStringList{"1 5 1230.10", "2 5 1230.10", "3 5 500.50", "201 6 10.50", "202 6 10.50",
                                              "203 6 10.50", "204 6 10.50", "205 6 10.50", "206 6 10.50", "207 6 10.50",
                                              "208 6 11.50", "210 6 10.50", "211 6 10.50", "212 6 10.50"}));
    EXPECT_EQ(one("select table_name from information_schema.view_table_usage where view_name = 'ROZRACHUNEK_KESA_V'").toString(),
              "ROZRACHUNEK");
    // Our 201 to 208 are eight, and the warehouse program's 210 and the two renumbered items, 211
    // and 212, bring Beta to 11.
    EXPECT_EQ(one("select count(*) from ROZRACHUNEK_KESA_V where id_firmy = 6").toInt(), 11);

    // A new window has to recognise the merge from the database and refuse to offer it a second
    // time.
    w = open();
    EXPECT_EQ(d.value(w, "?TXT_INFO1"), kZintegrowane);
    EXPECT_TRUE(d.disabled(w, "?B_DALEJ"));
    close(w);
}

TEST_F(FkScalenieRozrach, AFailedIntegrationLeavesEverythingAsItWas)
{
    // the server refuses the very last step, the catalogue's new entry
    sql("create trigger ODMOWA before insert on INFORMATION_SCHEMA_VIEW_TABLE_USAGE "
        "begin select raise(abort, 'Odmowa zapisu w katalogu'); end");
    // Taken with the trigger already in place. The trigger is not part of the snapshot, so
    // removing it later does not matter to the comparison.
    const QStringList przed = stan();
    auto w = naListe();
    integruj(w);
    const auto blad = d.expectMessage("Odmowa zapisu w katalogu");
    EXPECT_EQ(blad.request.caption, "KV-Zordi: Ostrzeżenie");
    d.settle(w);
    EXPECT_EQ(page(w), 2) << "the window stays, so the integration can be tried again";
    EXPECT_EQ(GGG::ISKVKESA.get(), 0);
    // The refusal comes at the end, when the items have already been merged. Equal snapshots
    // therefore mean that the earlier steps were undone as well.
    EXPECT_EQ(stan(), przed);

    sql("drop trigger ODMOWA");
    // Run again in the same window without going back to page 1. The first failure must not leave
    // anything that blocks a second attempt.
    integruj(w);
    d.expectMessage("Integracja rozrachunków została wykonana.");
    EXPECT_TRUE(d.waitThreadEnded(thread));
    EXPECT_EQ(GGG::ISKVKESA.get(), 1);
}

TEST_F(FkScalenieRozrach, TheLinkOpensTheDescriptionBesideTheProgramOrSaysItIsMissing)
{
    // The folder has no description in it yet, so the first press of the link must end in the
    // message and open nothing.
    GGG::PROGRAMPATH = home.path();
    auto w = open();
    d.press(w, "?CZYTAJ_TO");
    const auto brak = d.expectMessage("czytaj_to.htm");
    EXPECT_TRUE(brak.request.text.startsWith("Nie odnaleziono opisu działania funkcji")) << brak.request.text.toStdString();
    EXPECT_TRUE(rt::calllog::matching("openUrl").isEmpty());

    QFile plik(QDir(home.path()).filePath("czytaj_to.htm"));
    ASSERT_TRUE(plik.open(QIODevice::WriteOnly));
    // An empty file is enough, because the window is asked to open it and not to read it.
    plik.close();
    d.press(w, "?CZYTAJ_TO");
    d.settle(w);
    // The list holds a single call, so the first press, made while the file was missing, added
    // none.
    EXPECT_EQ(rt::calllog::matching("openUrl"), QStringList{"openUrl " + QUrl::fromLocalFile(plik.fileName()).toString()});
    close(w);
}

TEST_F(FkScalenieRozrach, TheDescriptionShippedWithTheProgramOpens)
{
    // Kept so that the path can be put back at the end, since the setting is global.
    const QString folder = GGG::PROGRAMPATH.get();
    GGG::PROGRAMPATH = QStringLiteral(ZORDI_PROGRAM_DIR);
    auto w = open();
    d.press(w, "?CZYTAJ_TO");
    d.settle(w);
    EXPECT_TRUE(d.noMessagePending());
    EXPECT_EQ(rt::calllog::matching("openUrl"),
              QStringList{"openUrl " + QUrl::fromLocalFile(QDir(QStringLiteral(ZORDI_PROGRAM_DIR)).filePath("czytaj_to.htm")).toString()});
    close(w);
    GGG::PROGRAMPATH = folder;
}

} // namespace

namespace {

// A file of the last version whose settlements were merged: the rebuild of
// the upgrade makes the views again from the schema and must not part them,
// and a catalogue row the older file lacks is filled in.
TEST_F(FkScalenieRozrach, AnUpgradeKeepsTheMergedSettlementsTogether)
{
    // The merge is started directly as a procedure, without the window. The error code is read
    // straight after the call, before another statement can replace it.
    EXECSQL(QStringLiteral("CALL TG_SERWIS_QX3"));
    ASSERT_EQ(ERRORCODE(), 0) << FILEERROR().toStdString();
    const QString path = home.filePath(QStringLiteral("wersja4.db"));
    // The older file is written to a path of its own and loses the catalogue row of our view, so
    // the upgrade has something to fill in.
    ASSERT_EQ(testsupport::olderFile(home.dbPath(), path,
                                     {"delete from INFORMATION_SCHEMA_VIEW_TABLE_USAGE where view_name = 'ROZRACHUNEK_ZORDI_V'"}, 4),
              QString());
    QString message;
    ASSERT_EQ(testsupport::openUpgraded(path, &message), db::OpenStatus::Upgraded) << message.toStdString();

    // The same 11 items that Beta has after a merge through the window. Fewer would mean that the
    // rebuilt view reads the separate table again.
    EXPECT_EQ(one("select count(*) from ROZRACHUNEK_KESA_V where id_firmy = 6").toInt(), 11);
    EXPECT_EQ(one("select table_name from information_schema.view_table_usage where view_name = 'ROZRACHUNEK_KESA_V'").toString(),
              "ROZRACHUNEK");
    // This row was deleted from the older file, so finding it shows that the upgrade supplied it
    // with the right table.
    EXPECT_EQ(one("select table_name from information_schema.view_table_usage where view_name = 'ROZRACHUNEK_ZORDI_V'").toString(),
              "ROZRACHUNEK");
    auto w = open();
    EXPECT_EQ(d.value(w, "?TXT_INFO1"), kZintegrowane);
    close(w);
}

// The link is a text, not a button: the hand over it, red while the pointer
// is there and blue again when it leaves.
TEST_F(FkScalenieRozrach, TheLinkTurnsRedUnderThePointerAndBlueWhenItLeaves)
{
    auto w = open();
    const int link = w->ctl("?CZYTAJ_TO");
    // A copy taken before the pointer moves. It serves for the starting colours, and the loop
    // below asks the window for the state anew.
    const rt::ControlState st = w->state(link);
    EXPECT_EQ(st.decl.type, rt::Ctl::String);
    EXPECT_EQ(st.decl.pointer, rt::Pointer::Hand);
    EXPECT_EQ(st.fontColor, 0xFF0000) << "blue, in the runtime's colour order";
    struct Hover {
        bool entered;
        long color;
    };
    // The pointer enters and leaves twice, which shows that the colour changes back and forth and
    // not just the first time.
    for (const Hover &h : {Hover{true, 0x0000FF}, Hover{false, 0xFF0000}, Hover{true, 0x0000FF}, Hover{false, 0xFF0000}}) {
        d.hover(w, "?CZYTAJ_TO", h.entered);
        EXPECT_EQ(w->state(link).fontColor, h.color) << (h.entered ? "entered" : "left");
    }
    close(w);
}

} // namespace
