/*
 * Drives the window that puts users into groups and takes them out, and checks each move both in
 * its lists and in the GRUPA_UZYTKOWNIK table. On the first tab a group chosen in ?LIST2 fills
 * ?LIST6 with its members and ?LIST5 with the remaining users; on the second a user chosen in
 * ?LIST1 fills ?LIST4 with his groups and ?LIST3 with those he could join. Both tabs edit the same
 * rows, keyed by company, group and user identifier, and the administrators' group is the one with
 * company 0 and group 0. The tests choose the browse row first, then a row of the pair, then press
 * an arrow. A few call admin::usunCzlonka or the rights procedure directly, to check rules that
 * must hold without the window.
 */
#include "grupy_fixture.h"
#include "support/waitsteps.h"

#include <db/connection.h>

#include "runtime/interaction.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <thread>

namespace {

// Both tabs must refuse with this one text, whether the removal starts from the group or from the
// user.
const QString kOstatni = QStringLiteral("W grupie \"Administratorzy\" musi znajdować się co najmniej jeden użytkownik ");

class DefGrUzTest : public GrupyTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first, since the calls after it write to the database and use alfa
        // and beta.
        GrupyTest::SetUp();
        ksiegowosc = group(alfa, 1, "Księgowość");
        // A group of another company: it must stay out of the lists opened for alfa and survive
        // when alfa's group is deleted.
        group(beta, 1, "Obca");
        member(alfa, ksiegowosc, "EWA");
    }
    // Half of a key: a group is looked up by company and number together, so this goes with alfa
    // in each isMember call.
    long ksiegowosc = 0;
};

} // namespace

TEST_F(DefGrUzTest, ListsTheAdministratorsFirstAndFillsBothPairs)
{
    auto w = definicje();
    EXPECT_EQ(d.column(w, "?LIST2"), (QStringList{"Administratorzy", "Księgowość"}));
    EXPECT_EQ(d.column(w, "?LIST2", 1), (QStringList{"Aktywna", "Aktywna"}));
    EXPECT_EQ(d.column(w, "?LIST1"), (QStringList{"ADAM", "EWA", "JAN"}));
    // the first group's pair at opening
    EXPECT_EQ(d.column(w, "?LIST6"), QStringList{"ADAM"});
    // The two lists of a pair complement each other: of the three users ADAM is a member, so EWA
    // and JAN are left to be added.
    EXPECT_EQ(d.column(w, "?LIST5"), (QStringList{"EWA", "JAN"}));
    EXPECT_EQ(d.column(w, "?LIST5", 1), (QStringList{"Kos Ewa", "Lis Jan"}));

    // Both lists must be refilled from the new group: EWA crosses to the members and ADAM to the
    // others.
    chooseText(w, "?LIST2", "Księgowość");
    EXPECT_EQ(d.column(w, "?LIST6"), QStringList{"EWA"});
    EXPECT_EQ(d.column(w, "?LIST5"), (QStringList{"ADAM", "JAN"}));

    tab(w, 2);
    chooseText(w, "?LIST1", "EWA");
    // The same memberships seen from the user's side; beta's group may appear in neither list.
    EXPECT_EQ(d.column(w, "?LIST4"), QStringList{"Księgowość"});
    EXPECT_EQ(d.column(w, "?LIST3"), QStringList{"Administratorzy"});
}

// Refilling a group's users and each move show the wait pointer while they
// work and give the arrow back.
TEST_F(DefGrUzTest, RefillsAndMovesShowTheWaitCursor)
{
    // Declared outside the steps because the first step assigns it and the later ones use it
    // through the reference. The thread is passed as a lambda for the same reason: there is no
    // window to ask before "opening" has run.
    rt::WindowPtr w;
    const testsupport::WaitSteps steps = {
        {"opening", [&] { w = definicje(); }},
        {"another group's users", [&] { chooseText(w, "?LIST2", "Księgowość"); }},
        {"a user joins", [&] {
             chooseText(w, "?LIST5", "JAN");
             d.press(w, "?B_P");
         }},
        {"a user leaves", [&] {
             chooseText(w, "?LIST6", "EWA");
             d.press(w, "?B_L");
         }},
    };
    // The result names the steps that failed to show the pointer, so a failure prints which ones
    // they were.
    EXPECT_EQ(testsupport::stepsWithoutWait(d, [&] { return w->thread(); }, steps, [&] { d.settle(w); }), QStringList{});
}

TEST_F(DefGrUzTest, TheAdministratorsRowIsDarkRedAndPalePinkWhileHighlighted)
{
    auto w = definicje();
    const auto rows = d.rows(w, "?LIST2");
    // Stops the test here if a row is missing, because both are indexed below.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].look.text, rt::rgb(128, 0, 0));
    EXPECT_EQ(rows[0].look.selectedText, rt::rgb(255, 225, 240));
    // the company's groups keep the list's own colours
    EXPECT_EQ(rows[1].look, rt::RowColors{});
}

TEST_F(DefGrUzTest, MovesWriteOneMembershipRowAndNeedAChosenRow)
{
    auto w = definicje();
    chooseText(w, "?LIST2", "Księgowość");
    // the highlighted row moves only once the user chose one in that list
    d.press(w, "?B_P");
    // ADAM heads ?LIST5 for this group, so he is the one a move without a choice would have taken.
    EXPECT_FALSE(isMember(alfa, ksiegowosc, "ADAM"));
    chooseText(w, "?LIST5", "JAN");
    d.press(w, "?B_P");
    EXPECT_TRUE(isMember(alfa, ksiegowosc, "JAN"));
    EXPECT_EQ(d.column(w, "?LIST6"), (QStringList{"EWA", "JAN"}));

    // Enter on the assigned list does what "remove" does
    chooseText(w, "?LIST6", "EWA");
    d.key(w, rt::Key::Enter);
    d.settle(w);
    EXPECT_FALSE(isMember(alfa, ksiegowosc, "EWA"));
    // JAN joined above and is still a member, so only ADAM and EWA are free.
    EXPECT_EQ(d.column(w, "?LIST5"), (QStringList{"ADAM", "EWA"}));

    tab(w, 2);
    chooseText(w, "?LIST1", "JAN");
    chooseText(w, "?LIST4", "Księgowość");
    d.press(w, "?B_LEWA");
    EXPECT_FALSE(isMember(alfa, ksiegowosc, "JAN"));
    chooseText(w, "?LIST3", "Administratorzy");
    d.press(w, "?B_PRAWA");
    EXPECT_TRUE(isMember(0, 0, "JAN"));
    // Two rows at the start (ADAM as administrator, EWA in the company group), two joins and two
    // removals: 2 + 2 - 2 = 2, now ADAM and JAN as administrators.
    EXPECT_EQ(count("GRUPA_UZYTKOWNIK"), 2);
    // Each of the four moves leaves exactly one log entry, whichever tab, button or key made it.
    for (const char *entry : {"Przypisanie użytkownika JAN do grupy Księgowość", "Usunięcie użytkownika EWA z grupy Księgowość",
                              "Usunięcie użytkownika JAN z grupy Księgowość", "Przypisanie użytkownika JAN do grupy Administratorzy"})
        EXPECT_EQ(logged(QString::fromUtf8(entry)), 1) << entry;
}

TEST_F(DefGrUzTest, TheLastAdministratorStaysOnEitherTab)
{
    auto w = definicje();
    // No group has to be chosen first: the window opens on the administrators' group, where ADAM
    // is the only member.
    chooseText(w, "?LIST6", "ADAM");
    d.press(w, "?B_L");
    auto box = d.expectMessage(kOstatni);
    EXPECT_EQ(box.request.caption, "Przypisywanie użytkowników do grup");
    EXPECT_TRUE(isMember(0, 0, "ADAM"));

    tab(w, 2);
    chooseText(w, "?LIST1", "ADAM");
    chooseText(w, "?LIST4", "Administratorzy");
    d.press(w, "?B_LEWA");
    d.expectMessage(kOstatni);
    EXPECT_TRUE(isMember(0, 0, "ADAM"));

    // with a second administrator, either may go
    chooseText(w, "?LIST1", "EWA");
    chooseText(w, "?LIST3", "Administratorzy");
    d.press(w, "?B_PRAWA");
    chooseText(w, "?LIST1", "ADAM");
    chooseText(w, "?LIST4", "Administratorzy");
    d.press(w, "?B_LEWA");
    EXPECT_FALSE(isMember(0, 0, "ADAM"));
    EXPECT_TRUE(isMember(0, 0, "EWA"));
    // The last removal must pass without the refusal, since EWA is left in the group.
    EXPECT_TRUE(d.noMessagePending());
}

TEST_F(DefGrUzTest, AMembershipOfAUserWhoIsGoneDoesNotKeepTheLastAdministrator)
{
    member(0, 0, "DAWNY");   // no such user any more
    QString error;
    // The group now holds two rows, so a plain count of rows would let ADAM go. The answer Ostatni
    // shows that a row counts only while its user exists.
    EXPECT_EQ(admin::usunCzlonka(0, 0, "ADAM", error), admin::Usuniecie::Ostatni);
    EXPECT_TRUE(isMember(0, 0, "ADAM"));
}

TEST_F(DefGrUzTest, TwoWorkstationsCannotTogetherRemoveTheLastTwoAdministrators)
{
    member(0, 0, "EWA");
    // How the two threads interleave differs from run to run, so the race is tried ten times.
    for (int round = 0; round < 10; ++round) {
        std::atomic<int> removed{0};
        std::atomic<bool> go{false};
        auto workstation = [&](const QString &who) {
            // Both threads spin here until the flag is set, so that the two removals start as
            // close together as possible.
            while (!go.load()) {
            }
            QString error;
            if (admin::usunCzlonka(0, 0, who, error) == admin::Usuniecie::Usuniety)
                ++removed;
            // The connection belongs to the thread that used it, so it has to be closed here,
            // before that thread ends.
            db::Connection::closeThreadConnection();
        };
        std::thread a(workstation, QStringLiteral("ADAM"));
        std::thread b(workstation, QStringLiteral("EWA"));
        go = true;
        // Both joins come before the counter is read; the threads also hold references to the
        // locals of this round.
        a.join();
        b.join();
        // Two would mean that each thread saw the other administrator still there and the group
        // was emptied; none would mean that both were refused although one could go.
        EXPECT_EQ(removed.load(), 1) << "round " << round;
        EXPECT_EQ(count("GRUPA_UZYTKOWNIK", "id_firmy = 0 and id_grupy = 0"), 1) << "round " << round;
        // Either user may have survived, so the group is emptied and both are put back; adding
        // only the missing one would need to know who won.
        sql("delete from GRUPA_UZYTKOWNIK where id_firmy = 0 and id_grupy = 0");
        member(0, 0, "ADAM");
        member(0, 0, "EWA");
    }
}

TEST_F(DefGrUzTest, OnlyAnAdministratorChangesWhoIsAnAdministrator)
{
    // Set before the window opens, so that the window already works for a user who is not an
    // administrator.
    DANE_ADMINISTRATOR = 0;
    // With a second administrator the rule about the last one cannot apply, so a refused removal
    // below can come only from the missing right.
    member(0, 0, "EWA");
    auto w = definicje();
    // the administrators' group is highlighted at opening
    EXPECT_TRUE(d.disabled(w, "?B_P"));
    EXPECT_TRUE(d.disabled(w, "?B_L"));
    // The disabled buttons are not enough: Enter makes the same move from the keyboard and has to
    // be refused too, in both directions.
    chooseText(w, "?LIST5", "JAN");
    d.key(w, rt::Key::Enter);
    d.settle(w);
    chooseText(w, "?LIST6", "EWA");
    d.key(w, rt::Key::Enter);
    d.settle(w);
    EXPECT_FALSE(isMember(0, 0, "JAN"));
    EXPECT_TRUE(isMember(0, 0, "EWA"));

    // a company group is his to change
    chooseText(w, "?LIST2", "Księgowość");
    // The buttons follow the chosen group, not just the user at work, so they come back for a
    // company group.
    EXPECT_FALSE(d.disabled(w, "?B_P"));
    chooseText(w, "?LIST5", "JAN");
    d.press(w, "?B_P");
    EXPECT_TRUE(isMember(alfa, ksiegowosc, "JAN"));

    tab(w, 2);
    chooseText(w, "?LIST1", "JAN");
    chooseText(w, "?LIST3", "Administratorzy");
    // On this tab the right depends on the group chosen in the pair, so the button is checked only
    // after that choice.
    EXPECT_TRUE(d.disabled(w, "?B_PRAWA"));
    d.key(w, rt::Key::Enter);
    d.settle(w);
    EXPECT_FALSE(isMember(0, 0, "JAN"));
    chooseText(w, "?LIST1", "EWA");
    chooseText(w, "?LIST4", "Administratorzy");
    EXPECT_TRUE(d.disabled(w, "?B_LEWA"));
    EXPECT_TRUE(d.noMessagePending());
}

// A damage of the database file met while a record is read is told as the
// log-in tells it: the file is damaged, and where it lies.
TEST_F(DefGrUzTest, ADamagedFileMetOnReadingARecordIsToldWithTheFile)
{
    auto w = definicje();
    chooseText(w, "?LIST2", "Księgowość");
    d.settle(w);
    // Moves what is still in the write-ahead log into the database file and empties the log;
    // otherwise sound pages could be read from the log and the damage would go unnoticed.
    sql("PRAGMA wal_checkpoint(TRUNCATE)");
    {
        // The block closes the file, and so writes out its buffer, before the database is read
        // again.
        QFile f(home.dbPath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // every page after the first few: the tables' contents are gone
        f.seek(4 * 4096);
        // The first 16384 bytes stay, so the file still opens as a database; the rest is
        // overwritten at its old length. A file of 100000 bytes gets 83616 bytes of filling.
        f.write(QByteArray(int(f.size() - 4 * 4096), '\x55'));
    }
    db::retireConnections();   // read from the disk, not from what was read before
    d.press(w, "?CHANGE:2");
    // the boxes that follow (the list read again) say it the same way
    auto answerEvery = [&] {
        // The comma makes settle run before every check, so a box raised by the previous answer is
        // also found.
        while (d.settle(w), !d.noMessagePending())
            d.answer(d.waitMessage(), 1);
    };
    // Waited for by itself, because the loop would accept that no box came at all.
    d.answer(d.waitMessage(), 1);
    answerEvery();
    const QString damaged = QStringLiteral("Plik bazy danych \"%1\" jest uszkodzony.").arg(QDir::toNativeSeparators(home.dbPath()));
    for (const auto &box : d.messages())
        EXPECT_TRUE(box.request.text.startsWith(damaged)) << box.request.text.toStdString();
    // Closing may raise further boxes; these are only answered, as the texts were compared above.
    d.press(w, "?CLOSE");
    answerEvery();
}

TEST_F(DefGrUzTest, TheAdministratorsGroupIsNeverChangedNorDeletedNorAreItsMembers)
{
    auto w = definicje();
    chooseText(w, "?LIST2", "Administratorzy");
    d.press(w, "?CHANGE:2");
    EXPECT_EQ(d.expectMessage("Nie można poprawiać danych grupy \"Administratorzy\"!").request.caption, "Poprawianie");
    d.press(w, "?DELETE:2");
    // refused at once, without the question
    EXPECT_EQ(d.expectMessage("Nie można usunąć grupy \"Administratorzy\"!").request.caption, "Usuwanie");

    tab(w, 2);
    chooseText(w, "?LIST1", "ADAM");
    d.press(w, "?DELETE");
    // Unlike the group, the user is refused only after the question has been answered with Yes.
    d.expectMessage("Czy chcesz usunąć wybraną pozycję ?", 1);
    d.expectMessage("Nie można usunąć użytkownika znajdującego się w grupie \"Administratorzy\"");
    EXPECT_EQ(count("UZYTKOWNIK_FK", "identyfikator = 'ADAM'"), 1);
    EXPECT_EQ(count("GRUPA", "id_firmy = 0 and id_grupy = 0"), 1);
}

TEST_F(DefGrUzTest, ADeletedUserTakesHisMembershipsAndGlobalRightsAlong)
{
    sql("insert into GLO_UPRAWNIENIA (id_glo_uprawnienia, nazwa) values (1000, 'Prawo próbne')");
    // The global rights hold the user's number while the memberships hold his identifier, so
    // deleting him has to clear two tables by two different keys.
    sql("insert into GLO_UPRAWNIENIA_UZYTKOWNIK (id_glo_uprawnienia, id_uzytkownika) values (1000, ?)", {qlonglong(ewa)});
    auto w = definicje();
    tab(w, 2);
    chooseText(w, "?LIST1", "EWA");
    d.press(w, "?DELETE");
    d.expectMessage("Czy chcesz usunąć wybraną pozycję ?", 2);
    EXPECT_EQ(count("UZYTKOWNIK_FK", "identyfikator = 'EWA'"), 1) << "\"Nie\" keeps him";
    d.press(w, "?DELETE");
    d.expectMessage("Czy chcesz usunąć wybraną pozycję ?", 1);
    d.settle(w);
    EXPECT_EQ(d.column(w, "?LIST1"), (QStringList{"ADAM", "JAN"}));
    // Memberships are tied to the identifier alone, so a row left here would pass to the next user
    // named EWA.
    EXPECT_EQ(count("GRUPA_UZYTKOWNIK", "id_uzyt = 'EWA'"), 0);
    EXPECT_EQ(count("GLO_UPRAWNIENIA_UZYTKOWNIK"), 0);

    // a new user of the same identifier starts with nothing
    osoba("EWA", "Ewa", "Nowa");
    EXPECT_EQ(count("GRUPA_UZYTKOWNIK", "id_uzyt = 'EWA'"), 0);
}

TEST_F(DefGrUzTest, ADeletedGroupTakesItsMembersAndRightsAlong)
{
    // One row goes into each table that refers to the group; GRUPA_UZYTKOWNIK already has EWA from
    // the set-up.
    sql("insert into GRUPA_MENU (id_firmy, id_grupy, id_menu) values (?, ?, '2_7')", {qlonglong(alfa), qlonglong(ksiegowosc)});
    sql("insert into GRUPA_ZASOBY (id_firmy, id_grupy, typ, id_typu_funkcji, id_lata_obrot) values (?, ?, 'O', '1', 1)",
        {qlonglong(alfa), qlonglong(ksiegowosc)});
    sql("insert into GRUPA_WYDRUK (id_firmy, id_grupy, id_wydruku) values (?, ?, 7)", {qlonglong(alfa), qlonglong(ksiegowosc)});
    auto w = definicje();
    chooseText(w, "?LIST2", "Księgowość");
    d.press(w, "?DELETE:2");
    d.expectMessage("Czy chcesz usunąć wybraną pozycję ?", 1);
    d.settle(w);
    EXPECT_EQ(d.column(w, "?LIST2"), QStringList{"Administratorzy"});
    // Księgowość is alfa's only group, so counting by company is enough to find any row left
    // behind.
    for (const char *table : {"GRUPA_UZYTKOWNIK", "GRUPA_MENU", "GRUPA_ZASOBY", "GRUPA_WYDRUK"})
        EXPECT_EQ(count(table, "id_firmy = ?", {qlonglong(alfa)}), 0) << table;
    EXPECT_EQ(count("GRUPA", "id_firmy = ?", {qlonglong(beta)}), 1);
}

// A user's work from the start: a group and a user made in their forms, the
// user put in the group, the group granted one function; the server then
// allows the user that function and the default ones, and no other.
TEST_F(DefGrUzTest, AGroupAndAUserMadeHereGiveTheUserTheGroupsFunctions)
{
    auto w = definicje();
    d.press(w, "?INSERT:2");
    auto f = d.waitWindow("Grupy_Up");
    d.type(f, "?GRU:NAZWA_GRUPY", "Kasa");
    d.press(f, "?OK");
    d.waitClosed(f);
    tab(w, 2);
    d.press(w, "?INSERT");
    f = d.waitWindow("Uzyt_Up");
    d.type(f, "?UZY:IDENTYFIKATOR", "OLA");
    d.press(f, "?OK");
    d.waitClosed(f);
    d.settle(w);
    chooseText(w, "?LIST1", "OLA");
    chooseText(w, "?LIST3", "Kasa");
    d.press(w, "?B_PRAWA");
    // The form gives the group its number, so the number is read back by name for the checks and
    // the grant.
    const long kasa = value("select id_grupy from GRUPA where id_firmy = ? and nazwa_grupy = 'Kasa'", {qlonglong(alfa)}).toLongLong();
    ASSERT_TRUE(isMember(alfa, kasa, "OLA"));
    sql("insert into GRUPA_MENU (id_firmy, id_grupy, id_menu) values (?, ?, '2_7')", {qlonglong(alfa), qlonglong(kasa)});

    auto prawo = [&](const char *menu) {
        // The user was typed as OLA and is asked for as "ola": the procedure must find him
        // whatever the case. A failed or empty call gives -1, so it cannot pass for a refusal,
        // which is 0.
        const db::Result r = db::execute("CALL USTAL_PRAWO_DOSTEPU_FUNKCJA(?, ?, ?)", {qlonglong(alfa), QStringLiteral("ola"), menu});
        return r.ok && !r.rows.empty() ? r.rows.front().value(0).toInt() : -1;
    };
    EXPECT_EQ(prawo("2_7"), 1);
    EXPECT_EQ(prawo("1_1"), 1) << "the default functions of a new group";
    EXPECT_EQ(prawo("4_5"), 0);
    // Here the identifier is spelled as stored, so the 0 comes from the company and not from the
    // spelling.
    const db::Result inna = db::execute("CALL USTAL_PRAWO_DOSTEPU_FUNKCJA(?, ?, ?)", {qlonglong(beta), QStringLiteral("OLA"), QStringLiteral("2_7")});
    ASSERT_TRUE(inna.ok && !inna.rows.empty());
    EXPECT_EQ(inna.rows.front().value(0).toInt(), 0) << "another company's rights are its own";
}

// A row dragged onto the other list of its pair makes the move of the arrow
// that moves it there; onto its own list or a list of the other pair nothing.
TEST_F(DefGrUzTest, ARowDraggedToTheOtherListOfItsPairMovesAsItsArrowDoes)
{
    struct Case {
        int tab;
        const char *browse;        // the browse list's row that fills the pair
        const char *browseRow;
        const char *from;
        const char *row;
        const char *to;
        // -1 stands for alfa and ksiegowosc, filled in by the loop; 0, 0 is the administrators'
        // group itself.
        long firma, grupa;
        const char *user;
        bool member;               // afterwards
    };
    // The order matters, because the cases share one database: the third makes JAN an
    // administrator and the fourth takes him out again. ADAM stays throughout, so the rule about
    // the last administrator does not interfere.
    const Case cases[] = {
        {1, "?LIST2", "Księgowość", "?LIST5", "JAN", "?LIST6", -1, -1, "JAN", true},
        {1, "?LIST2", "Księgowość", "?LIST6", "EWA", "?LIST5", -1, -1, "EWA", false},
        {2, "?LIST1", "JAN", "?LIST3", "Administratorzy", "?LIST4", 0, 0, "JAN", true},
        {2, "?LIST1", "JAN", "?LIST4", "Administratorzy", "?LIST3", 0, 0, "JAN", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 -> %3").arg(c.from, c.row, c.to).toStdString());
        auto w = definicje();
        tab(w, c.tab);
        chooseText(w, c.browse, c.browseRow);
        const long firma = c.firma < 0 ? alfa : c.firma;
        const long grupa = c.grupa < 0 ? ksiegowosc : c.grupa;
        // Rows count from 1. In the first case ?LIST5 holds ADAM and JAN, so JAN has index 1 and
        // row 2; a missing row gives -1 + 1 = 0 and stops the test.
        const int row = int(d.column(w, c.from).indexOf(c.row)) + 1;
        ASSERT_GT(row, 0);
        d.drag(w, c.from, row, c.to);
        EXPECT_EQ(isMember(firma, grupa, c.user), c.member);
        EXPECT_TRUE(d.column(w, c.to).contains(c.row));
        EXPECT_FALSE(d.column(w, c.from).contains(c.row));
        // Each case opens its own window, so this one is closed before the next reads the lists
        // anew.
        d.press(w, "?CLOSE");
        d.waitClosed(w);
    }
}

TEST_F(DefGrUzTest, ARowIsNotDroppedOnItsOwnListNorOnTheOtherPair)
{
    auto w = definicje();
    const int list5 = w->ctl("?LIST5");
    for (const char *to : {"?LIST5", "?LIST3", "?LIST4", "?LIST2"}) {
        SCOPED_TRACE(to);
        EXPECT_FALSE(rt::input::canDrop(*w, list5, w->ctl(to)));
        // canDrop only answers the question; drop has to refuse by itself as well, and an empty
        // result means that nothing was done.
        EXPECT_TRUE(rt::input::drop(w, list5, 1, w->ctl(to)).empty());
    }
    EXPECT_TRUE(rt::input::canDrop(*w, list5, w->ctl("?LIST6")));
    // The second pair accepts its own moves even though its tab was not brought to the front.
    EXPECT_TRUE(rt::input::canDrop(*w, w->ctl("?LIST4"), w->ctl("?LIST3")));
}
