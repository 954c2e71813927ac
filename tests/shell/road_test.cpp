/*
 * Drives whole starts of the program, from log-in to the end of the frame, and checks what they
 * leave in the database and the global variables. A test fills the database first, then names the
 * user with logInAs, then hands runFrame or runHaltingFrame a callback that plays the user while
 * the program runs. Windows and messages must be answered in the order the program shows them.
 * Checks inside the callback see the running program, those after it what remains once it has
 * ended. Tests that start the program several times reset the state left by the previous pass.
 */
#include "road_fixture.h"

#include <libs/panel/panel.h>
#include <server/procedures.h>

#include <mutex>

namespace {

// The companies the start asked rights for, one entry per question.
class RightsAskedTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Wraps the server's procedure: the first argument, the company asked about, is noted and
        // the call then goes on to the real procedure, so the start gets the same answers as
        // without the wrapper.
        server::registerProcedure(QStringLiteral("USTAL_PRAWO_DOSTEPU_FUNKCJA"), [this](const db::Params &args) {
            {
                // The inner block frees the lock before the server's procedure is called, so the
                // mutex is held only for the push.
                std::lock_guard lock(mutex);
                asked.push_back(args.value(0).toLongLong());
            }
            return server::Internal::USTAL_PRAWO_DOSTEPU_FUNKCJA(args);
        });
        DANE_ADMINISTRATOR = 0;   // as in a program just started
        administrator();
        company(1, QStringLiteral("Alfa"));
        thisYear(11, 1);
        // The group comes before the user, whose {{1, 1}} places him in group 1 of company 1.
        sql(QStringLiteral("insert into GRUPA (id_firmy, id_grupy, nazwa_grupy, czy_aktywna) values (1, 1, 'Księgowi', 1)"));
        user(QStringLiteral("JAN"), QStringLiteral("Tajne-1"), {{1, 1}});
        sql(QStringLiteral("insert into GRUPA_MENU (id_firmy, id_grupy, id_menu) values (1, 1, '2')"));
    }
    void TearDown() override
    {
        // The wrapper captures this fixture, so it must be replaced before the fixture is
        // destroyed; a later call would otherwise use a dead object.
        server::registerProcedure(QStringLiteral("USTAL_PRAWO_DOSTEPU_FUNKCJA"), server::Internal::USTAL_PRAWO_DOSTEPU_FUNKCJA);
        ShellTest::TearDown();
    }
    // Runs one complete start for the user and returns a copy of the companies noted. The list is
    // never cleared, so a second call in the same test would also return the entries of the first.
    std::vector<long> start(const QString &identifier)
    {
        logInAs(identifier);
        runFrame([&] {
            confirmSettings();
            closeFrame();
        });
        // Held until the returned copy is made, so a question still arriving on another thread
        // cannot change the list during the copying.
        std::lock_guard lock(mutex);
        return asked;
    }
    // Guards asked, which is filled wherever the server procedure runs and read by the test.
    std::mutex mutex;
    std::vector<long> asked;
};

const QString kNoRights = QStringLiteral("Aktualizację rozrachunków do wersji 6.04.0 może wykonać");
}

// An administrator on a database with two companies: the last company comes
// from zodivar.ini, the working settings are applied and the menus enabled.
TEST_F(ShellTest, AdministratorLogsInAndWorksInTheLastCompany)
{
    administrator();
    company(1, QStringLiteral("Alfa"));
    company(2, QStringLiteral("Beta"));
    thisYear(11, 1);
    // Year 21 belongs to company 2 and year 11 to company 1, so the values 2 and 21 expected below
    // show that both the company and its year follow the last company.
    thisYear(21, 2);
    lastCompany(QStringLiteral("Beta"));
    logInAs(QStringLiteral("ADMIN"));

    // Declared outside the callback so that the window object outlives the run and its title can
    // still be read afterwards.
    rt::WindowPtr frame;
    runFrame([&] {
        auto settings = d.waitWindow(QStringLiteral("Ustawienie_daty"));
        EXPECT_EQ(d.value(settings, QStringLiteral("?Q:NAZWA_FIRMY")), "Beta");
        d.press(settings, QStringLiteral("?B_OK"));
        frame = d.waitWindow(QStringLiteral("Main"));
        d.settle(frame);
        EXPECT_FALSE(d.disabled(frame, QStringLiteral("?1"))) << "the main menu is enabled";
        EXPECT_FALSE(d.hidden(frame, QStringLiteral("?TOOLBAR_IKONY"))) << "classic menu with the icon toolbar";
        // Counted while the frame is open; the same query after runFrame must give 0. Together
        // they show that the row is written at log-in and removed on leaving.
        EXPECT_EQ(one(QStringLiteral("select count(*) from ZALOGOWANI where identyfikator='ADMIN'")).toInt(), 1);
        d.key(frame, rt::Key::Esc);
        answerExit();
    });

    // Stays null if the callback never reached the main window, and the title check below would
    // then dereference it.
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->title(), "KV-Zordi dla Windows - wersja 8.10.6");
    EXPECT_TRUE(DANE_NAGLOWEK_STRONY.get().endsWith(",  Program finansowo-księgowy KV-Zordi, wersja 8.10.6"));
    EXPECT_EQ(DANE_ID_UZYT.get(), "ADMIN");
    EXPECT_EQ(DANE_ADMINISTRATOR.get(), 1);
    EXPECT_EQ(DANE_ID_FIRMY.get(), 2);
    EXPECT_EQ(DANE_LATA_OBROTOWE.get(), 21);
    EXPECT_EQ(DANE_AKTYWNA_WALUTA.get(), "PLN");
    EXPECT_EQ(DOZWOLONE_OKRESY_KOL.size(), 13u);
    EXPECT_EQ(DANE_WERSJA_SERWERA.get().size(), 4);
    EXPECT_EQ(GLO::RIBBONOFF.get(), 1);
    EXPECT_EQ(TRYB_AWARYJNY.get(), 0);
    // Compared with the number read from the table, so the test does not depend on which number
    // the administrator's row was given.
    EXPECT_EQ(DANE_ID_UZYTKOWNIKA_NR.get(), one(QStringLiteral("select id_uzytkownika from UZYTKOWNIK_FK where identyfikator='ADMIN'")).toLongLong());
    EXPECT_EQ(one(QStringLiteral("select count(*) from ZALOGOWANI where identyfikator='ADMIN'")).toInt(), 0) << "logged out on leaving";
    EXPECT_TRUE(rt::calllog::lines().contains(QStringLiteral("NuveloInit")));
    EXPECT_FALSE(halted);
}

// A non-administrator at an unfinished conversion is told who may run it and
// the program stops, logged out.
TEST_F(ShellTest, ConversionGateStopsANonAdministrator)
{
    user(QStringLiteral("JAN"), QStringLiteral("haslo-1"), {{1, 1}});
    company(1, QStringLiteral("Alfa"));
    // The conversion's state is kept in platnik_vat of the FIRMA row with id_firmy 0. In these
    // tests 1 means finished, 2 under way and 3 to be run again.
    sql(QStringLiteral("update FIRMA set platnik_vat=2 where id_firmy=0"));
    logInAs(QStringLiteral("JAN"), QStringLiteral("haslo-1"));

    runHaltingFrame([&] { d.expectMessage(kNoRights); });

    EXPECT_TRUE(halted);
    EXPECT_EQ(d.messages().size(), 1u) << "no question before the refusal";
    EXPECT_EQ(one(QStringLiteral("select count(*) from ZALOGOWANI where identyfikator='JAN'")).toInt(), 0)
        << "logged out before the halt";
    // The refusal must not touch the state: an administrator starting later still finds 2.
    EXPECT_EQ(one(QStringLiteral("select platnik_vat from FIRMA where id_firmy=0")).toInt(), 2);
}

// An administrator at state 3 converts without a question; the state records
// whether the conversion finished.
TEST_F(ShellTest, ConversionGateRunsAgainForAnAdministrator)
{
    administrator();
    company(1, QStringLiteral("Alfa"));
    thisYear(11, 1);
    // walked to its end (the one company's three pages) or closed on the first
    struct { bool finish; int state; } cases[] = {{true, 1}, {false, 3}};
    for (auto &c : cases) {
        // Set again in each pass, because the finished conversion of the first pass leaves 1, at
        // which the second would have nothing to repeat.
        sql(QStringLiteral("update FIRMA set platnik_vat=3 where id_firmy=0"));
        logInAs(QStringLiteral("ADMIN"));
        // Emptied after logInAs, so the identifier of the previous pass is not present when the
        // start begins.
        DANE_ID_UZYT = QString();
        runFrame([&] {
            auto conversion = d.waitWindow(QStringLiteral("Aktualizacja rozrachunków do wersji 6.04.0"));
            if (c.finish) {
                for (int page = 1; page <= 3; ++page)
                    d.press(conversion, QStringLiteral("?B_DALEJ"));
                d.waitClosed(conversion);
            } else {
                // Closing the conversion early does not stop the program: the settings window and
                // the frame follow as after a finished one, only the state stays at 3.
                d.press(conversion, QStringLiteral("?BUTTON2"));
            }
            confirmSettings();
            closeFrame();
        });
        EXPECT_FALSE(halted);
        EXPECT_TRUE(d.messages().empty()) << "no question at state 3";
        EXPECT_EQ(one(QStringLiteral("select platnik_vat from FIRMA where id_firmy=0")).toInt(), c.state) << c.finish;
    }
}

// An administrator at state 2 (a conversion under way, maybe another user's)
// is asked two questions in turn; "&Tak" to both converts, "&Nie" to either
// stops the program with the state left as it was.
TEST_F(ShellTest, ConversionGateAsksAnAdministratorTwiceAtState2)
{
    administrator();
    company(1, QStringLiteral("Alfa"));
    thisYear(11, 1);
    const QString first = QStringLiteral("W systemie jest już zalogowany użytkownik.");
    const QString second = QStringLiteral("Kolejna aktualizacja rozrachunków spowoduje utratę części danych.");
    // One answer for each question expected. "&Nie" to the first ends the start at once, so that
    // case has a single answer and the second question must not appear.
    struct {
        std::vector<QString> answers;
        bool converts;
    } cases[] = {{{"&Tak", "&Tak"}, true}, {{"&Nie"}, false}, {{"&Tak", "&Nie"}, false}};
    for (auto &c : cases) {
        // Gives each case its own number in a failure report: 2 * 10 + 1 = 21 for the converting
        // case, 10 for "&Nie" at once and 20 for "&Tak" then "&Nie".
        SCOPED_TRACE(c.answers.size() * 10 + c.converts);
        sql(QStringLiteral("update FIRMA set platnik_vat=2 where id_firmy=0"));
        logInAs(QStringLiteral("ADMIN"));
        DANE_ID_UZYT = QString();
        // The second case leaves this true; without the reset the third would pass its halt check
        // even if the program had not halted.
        halted = false;
        // The view keeps the messages of all passes, so only the growth counts: the totals run 2,
        // 3, 5 and the differences 2, 1, 2, matching the number of answers.
        const size_t before = d.messages().size();
        auto user = [&] {
            const QString texts[] = {first, second};
            for (size_t i = 0; i < c.answers.size(); ++i) {
                const auto box = d.waitMessage();
                EXPECT_TRUE(box.request.text.startsWith(texts[i])) << box.request.text.toStdString();
                EXPECT_EQ(box.request.caption, QStringLiteral("KV-Zordi: Ostrzeżenie"));
                EXPECT_EQ(box.request.icon, i == 0 ? rt::Icon::Exclamation : rt::Icon::Stop);
                EXPECT_EQ(box.request.buttons, QStringList({"&Tak", "&Nie"}));
                // Buttons are counted from 1, so 2 is "&Nie": confirming without reading refuses
                // the conversion.
                EXPECT_EQ(box.request.defaultButton, 2) << "\"&Nie\" is the default";
                d.answer(box, c.answers[i]);
            }
            // After a refusal the program is halting and no conversion window will come, so
            // waiting for one would only run into the timeout.
            if (!c.converts)
                return;
            auto conversion = d.waitWindow(QStringLiteral("Aktualizacja rozrachunków do wersji 6.04.0"));
            for (int page = 1; page <= 3; ++page)
                d.press(conversion, QStringLiteral("?B_DALEJ"));
            d.waitClosed(conversion);
            confirmSettings();
            closeFrame();
        };
        if (c.converts)
            runFrame(user);
        else
            runHaltingFrame(user);
        EXPECT_EQ(bool(halted), !c.converts);
        EXPECT_EQ(d.messages().size() - before, c.answers.size()) << "no box but the questions";
        EXPECT_EQ(one(QStringLiteral("select platnik_vat from FIRMA where id_firmy=0")).toInt(), c.converts ? 1 : 2);
        if (!c.converts)
            EXPECT_EQ(one(QStringLiteral("select count(*) from ZALOGOWANI where identyfikator='ADMIN'")).toInt(), 0)
                << "logged out before the halt";
    }
}

// The first start after an update offers the list of changes and starts the
// information panel either way.
TEST_F(ShellTest, FirstStartAfterAnUpdateAsksAboutTheListOfChanges)
{
    administrator();
    company(1, QStringLiteral("Alfa"));
    thisYear(11, 1);
    // Either answer is remembered in STARTPOAKTUALIZACJI, 1 for "&Tak" and 2 for "&Nie". Only a
    // refusal is followed by the hint where the list can be found.
    struct { const char *answer; int state; bool hint; } cases[] = {{"&Tak", 1, false}, {"&Nie", 2, true}};
    for (auto &c : cases) {
        // The start clears this flag, as checked below, so it has to be raised again before the
        // second pass.
        sql(QStringLiteral("update BELVODBSTATE set START=1 where PRGKOD=1"));
        GLO::PANELWYSTARTOWANY = 0;
        // Kept outside the callback because the thread's end is awaited after the frame has
        // closed.
        int panelThread = 0;
        logInAs(QStringLiteral("ADMIN"));
        runFrame([&] {
            confirmSettings();
            auto box = d.waitMessage();
            EXPECT_EQ(box.request.text, "Czy chcesz zapoznać się z listą zmian w nowej wersji programu ?");
            EXPECT_EQ(box.request.caption, "KV-Zordi: Pytanie");
            EXPECT_EQ(box.request.defaultButton, 1);
            d.answer(box, QString::fromUtf8(c.answer));
            if (c.hint)
                d.expectMessage(QStringLiteral("Lista zmian dostępna jest w pomocy programu (F1)."));
            auto panel = d.waitWindow(QStringLiteral("PULPITPROGRAMU"));
            EXPECT_TRUE(panel->isOpen());
            // the frame records the panel's thread once its start returns,
            // which may come after the panel's window has opened
            view.waitUntil([&] { return GLO::PANELWYSTARTOWANY.get() == panel->thread(); }, d.timeout());
            // The result of the wait above is not used; this check reports a wait that ran out of
            // time.
            EXPECT_EQ(GLO::PANELWYSTARTOWANY.get(), panel->thread());
            panelThread = panel->thread();
            closeFrame();
        });
        EXPECT_EQ(GLO::STARTPOAKTUALIZACJI.get(), c.state);
        // Still 0 if the callback never got as far as the panel, and waiting for thread 0 would
        // then say nothing about it.
        EXPECT_GT(panelThread, 0);
        EXPECT_EQ(one(QStringLiteral("select START from BELVODBSTATE where PRGKOD=1")).toInt(), 0);
        // The panel runs on its own thread and may end after the frame does. Its end is awaited
        // before the variable is read and before the next pass starts another panel.
        ASSERT_TRUE(d.waitThreadEnded(panelThread)) << "the panel closes with the frame";
        EXPECT_EQ(GLO::PANELWYSTARTOWANY.get(), 0) << "a closed panel is no longer named";
    }
}

// The program ends once its frame closes after a log-in: no thread of its
// own is left for the end to wait for (the information panel the log-in
// opened goes with the frame).
TEST_F(ShellTest, AfterALogInTheFramesEndLeavesNoThreadRunning)
{
    administrator();
    company(1, QStringLiteral("Alfa"));
    thisYear(11, 1);
    GLO::PANELWYSTARTOWANY = 0;
    logInAs(QStringLiteral("ADMIN"));
    runFrame([&] {
        confirmSettings();
        // The frame is closed only once the panel is open; otherwise the test could pass without a
        // panel thread ever having been there to end.
        EXPECT_TRUE(d.waitWindow(QStringLiteral("PULPITPROGRAMU"))->isOpen());
        closeFrame();
    });
    // Waits at most 20 seconds and gives false if a thread is still running then.
    EXPECT_TRUE(rt::joinAll(20000)) << "a thread outlived the frame";
    EXPECT_EQ(rt::runningCount(), 0);
}

// Rights mean something only once the user and his company are known: an
// administrator's start asks the server for none.
TEST_F(RightsAskedTest, AnAdministratorsStartAsksForNoRights)
{
    EXPECT_EQ(start(QStringLiteral("ADMIN")), std::vector<long>{});
    // SetUp had put 0 here, so the 1 comes from this start's log-in.
    EXPECT_EQ(DANE_ADMINISTRATOR.get(), 1);
    EXPECT_FALSE(halted);
}

// A user with rights in company 1 is the counterpart to the administrator: here questions must
// come, and a 0 in the list would mean that one was asked before his company was known.
TEST_F(RightsAskedTest, AUsersStartAsksForRightsInHisCompanyOnly)
{
    const std::vector<long> asked = start(QStringLiteral("JAN"));
    // On an empty list both counts below would compare 0 with 0 and prove nothing.
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(std::count(asked.begin(), asked.end(), 0L), 0) << "never for company 0";
    // As many ones as entries means that no other company was asked about either.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), 1L), long(asked.size()));
    EXPECT_EQ(DANE_ID_FIRMY.get(), 1);
    EXPECT_FALSE(halted);
}
