/*
 * Tests the steps that settle on a company, a fiscal year and a period when the program starts
 * work. They share program-wide state: most tests fill the database through helpers, set or log in
 * the user, run a step and read the chosen ids back from the globals. A step that asks something
 * runs as the first function given to drive, while the second waits for its messages and windows
 * and answers them. The company has to be chosen before the year and the period are checked, as
 * both checks work on the company left chosen.
 */
#include "road_fixture.h"

#include "runtime/message.h"

namespace {
QStringList names(const std::vector<shell::FirmaRow> &rows)
{
    QStringList n;
    for (auto &r : rows)
        n << r.NAZWA_FIRMY;
    return n;
}
} // namespace

// A user outside the administrators sees the companies of his groups, once
// each, in Polish order; with no last company the first one is chosen.
TEST_F(ShellTest, UserSeesOnlyTheCompaniesOfHisGroupsInPolishOrder)
{
    // The first number of each pair is the company: 1 stands in two pairs and must still be listed
    // once, and 4 stands in none.
    user(QStringLiteral("JAN"), QStringLiteral("haslo-1"), {{1, 1}, {1, 2}, {2, 1}, {3, 1}});
    company(1, QStringLiteral("Dąb"));
    company(2, QStringLiteral("Cebula"));
    company(3, QStringLiteral("Ćma"));
    company(4, QStringLiteral("Obca"));
    // Each company gets a fiscal year, numbered 11 to 14, which keeps the question about a missing
    // year out of this test.
    for (long c = 1; c <= 4; ++c)
        thisYear(10 + c, c);
    logInAs(QStringLiteral("jan"), QStringLiteral("haslo-1"));

    runFrame([&] {
        auto settings = d.waitWindow(QStringLiteral("Ustawienie_daty"));
        // By plain character codes "Ćma" would come after "Dąb"; Polish order puts Ć right behind
        // C.
        EXPECT_EQ(d.column(settings, QStringLiteral("?Q:NAZWA_FIRMY")), (QStringList{"Cebula", "Ćma", "Dąb"}));
        EXPECT_EQ(d.value(settings, QStringLiteral("?Q:NAZWA_FIRMY")), "Cebula");
        d.press(settings, QStringLiteral("?B_OK"));
        closeFrame();
    });
    EXPECT_EQ(names(Lista_firm.get()), (QStringList{"Cebula", "Ćma", "Dąb"}));
    EXPECT_EQ(DANE_ADMINISTRATOR.get(), 0);
    EXPECT_EQ(DANE_ID_FIRMY.get(), 2);
}

// The last company's name chooses only the company written exactly like it.
TEST_F(ShellTest, LastCompanyIsMatchedExactly)
{
    administrator();
    company(1, QStringLiteral("Alfa"));
    company(2, QStringLiteral("alfa"));
    company(3, QStringLiteral("Gamma"));
    DANE_ID_UZYT = QStringLiteral("ADMIN");
    // A wanted id goes before the last name: 3 gives "Gamma" though the last company was "Alfa".
    // No company has the id 99, so the name decides again and gives 1. "Zeta" and the empty name
    // match nothing and fall to the first company of the list.
    struct { const char *last; long chosen; long wanted; } cases[] = {
        {"alfa", 2, 0}, {"Alfa", 1, 0}, {"Zeta", 1, 0}, {"", 1, 0}, {"Alfa", 3, 3}, {"Alfa", 1, 99},
    };
    for (auto &c : cases) {
        lastCompany(QString::fromUtf8(c.last));
        Wybrana_firma = c.wanted;
        shell::Wybierz_firme();
        EXPECT_EQ(DANE_ID_FIRMY.get(), c.chosen) << c.last << " " << c.wanted;
        // The wanted id serves one choice and is cleared by it, whether it was found or not; left
        // set, it would override the last name the next time.
        EXPECT_EQ(Wybrana_firma.get(), 0);
    }
    EXPECT_EQ(names(Lista_firm.get()), (QStringList{"Alfa", "alfa", "Gamma"}));
}

// No company for the user: emergency mode and the message that says why.
TEST_F(ShellTest, EmergencyModeSaysWhyNoCompanyOpens)
{
    user(QStringLiteral("JAN"), QStringLiteral("haslo-1"), {});
    DANE_ID_UZYT = QStringLiteral("JAN");
    // The order matters: the first round runs with no company in the database, the second adds one
    // that the user has no group for. Both end with company 0, and the message tells the two
    // reasons apart.
    struct { bool otherCompany; const char *message; } cases[] = {
        {false, "W systemie nie ma zdefiniowanej firmy współpracującej z KV-Zordi."},
        {true, "Nie posiadasz uprawnień do żadnej z firm istniejących w systemie."},
    };
    for (auto &c : cases) {
        if (c.otherCompany)
            company(5, QStringLiteral("Obca"));
        drive([] { shell::Wybierz_firme(); shell::Sprawdz_okres(); },
              [&] { d.expectMessage(QString::fromUtf8(c.message)); });
        EXPECT_EQ(TRYB_AWARYJNY.get(), 1);
        EXPECT_EQ(DANE_ID_FIRMY.get(), 0);
    }
}

// A company without a fiscal year: the question, in classic mode on the
// frame's thread, in ribbon mode through the hidden question window; the
// answer "&Rok obrotowy" opens the fiscal-year list and then the settings.
TEST_F(ShellTest, CompanyWithoutFiscalYearOffersOne)
{
    administrator();
    company(1, QStringLiteral("Alfa"));
    DANE_ID_UZYT = QStringLiteral("ADMIN");
    shell::Wybierz_firme();
    struct { int ribbonOff; int answer; bool yearMade; } cases[] = {{1, 1, true}, {0, 1, true}, {0, 2, false}};
    for (auto &c : cases) {
        // A round may have made a year and left it chosen, so the rows and the chosen id are both
        // cleared before the next.
        sql(QStringLiteral("delete from LATA_OBROTOWE where id_firmy = 1"));
        DANE_LATA_OBROTOWE = 0;
        GLO::RIBBONOFF = std::uint8_t(c.ribbonOff);
        drive([] { shell::Sprawdz_rok_obrotowy(); }, [&] {
            auto box = d.waitMessage();
            EXPECT_EQ(box.request.text, "W bieżącej firmie nie ma zdefiniowanego roku obrotowego.");
            EXPECT_EQ(box.request.caption, "KV-Zordi: Informacja");
            EXPECT_EQ(box.request.icon, rt::Icon::Information);
            EXPECT_EQ(box.request.buttons, (QStringList{"&Rok obrotowy", "&Anuluj"}));
            EXPECT_EQ(box.request.defaultButton, 1);
            EXPECT_EQ(box.request.thread == 1, c.ribbonOff == 1) << "classic asks on the frame's thread";
            d.answer(box, c.answer);
            // Answer 2 is "&Anuluj": no year list follows, and waiting for one would hold up the
            // round.
            if (!c.yearMade)
                return;
            auto years = d.waitWindow(QStringLiteral("Lata_Obrotowe"));
            d.press(years, QStringLiteral("?INSERT"));
            auto form = d.waitWindow(QStringLiteral("Up_Lata_Obrotowe"));
            d.press(form, QStringLiteral("?OK"));
            d.waitClosed(form);
            d.press(years, QStringLiteral("?CLOSE"));
            confirmSettings();
        });
        const long years = one(QStringLiteral("select count(*) from LATA_OBROTOWE where id_firmy = 1")).toLongLong();
        EXPECT_EQ(years, c.yearMade ? 1 : 0);
        EXPECT_EQ(DANE_LATA_OBROTOWE.get() != 0, c.yearMade);
        // A year just made gives 13 periods, twelve months and the closing balance.
        EXPECT_EQ(DOZWOLONE_OKRESY_KOL.size(), c.yearMade ? 13u : DOZWOLONE_OKRESY_KOL.size());
        // In ribbon mode the number of the pressed button must also be found in this global.
        if (c.ribbonOff == 0) {
            EXPECT_EQ(Odpowiedz_rok_obrotowy.get(), c.answer);
        }
    }
}

// The closed-period warning by the day of the period code. The working
// settings offer no opening balance, so its rows are given the period by a
// settings stand-in that leaves the opening balance chosen.
TEST_F(ShellTest, ClosedPeriodIsReportedByItsKind)
{
    administrator();
    company(1, QStringLiteral("Alfa"));
    year(7, 1, QDate(2015, 1, 1), QDate(2015, 12, 31));
    DANE_ID_UZYT = QStringLiteral("ADMIN");
    shell::Wybierz_firme();
    // Each kind of period has its own test. "BO" warns by the opening-balance flag alone. A month
    // warns when the closed-up-to code has reached it: for March, code 2015-03-02, the March and
    // April values warn and the February one does not. "BZ" goes by the status: "2" warns, while
    // "1" does not even with the flag set and December closed.
    struct { const char *period; int bo; long closedUpTo; const char *status; bool warns; } cases[] = {
        {"BO", 1, 0, "0", true},
        {"BO", 0, 0, "0", false},
        {"Marzec", 0, day(2015, 3, 2), "0", true},
        {"Marzec", 0, day(2015, 2, 2), "0", false},
        {"Marzec", 0, day(2015, 4, 2), "0", true},
        {"BZ", 0, day(2015, 11, 2), "2", true},
        {"BZ", 1, day(2015, 12, 2), "1", false},
    };
    for (auto &c : cases) {
        const bool openingBalance = QByteArray(c.period) == "BO";
        if (openingBalance)
            rt::procedures::add(QStringLiteral("Ustawienie_daty"), [](const QString &, const QString &, const QString &) {
                DANE_LATA_OBROTOWE = 7;
                DANE_DATA_OKRESU = coredata::toDayNumber(QDate(2015, 1, 1));
            });
        sql(QStringLiteral("update LATA_OBROTOWE set zamkniete_bo = ?, zamkniety_okres = ?, status = ? where id_lata_obrot = 7"),
            {c.bo, qlonglong(c.closedUpTo), QString::fromLatin1(c.status)});
        // Set on the side that runs the check and read by the waiting side, hence atomic.
        std::atomic<bool> done{false};
        drive([&] { shell::Sprawdz_okres(); done = true; }, [&] {
            if (!openingBalance)
                confirmSettings(QString::fromUtf8(c.period));
            if (c.warns) {
                d.expectMessage(QStringLiteral("Bieżący okres obrotowy jest zamknięty."));
                return;
            }
            // Where no warning is due, the wait ends as soon as the check has returned or a
            // message is up. An unexpected message is reported and then answered, so that the
            // check can go on and the remaining cases still run.
            view.waitUntil([&] { return done.load() || bool(view.pendingMessage()); }, 2000);
            if (auto box = view.pendingMessage()) {
                ADD_FAILURE() << "unexpected: " << box->request.text.toStdString() << " for " << c.period;
                d.answer(*box, 1);
            }
        });
        // Registers the program's own settings window again, which the month and "BZ" rounds
        // confirm.
        if (openingBalance)
            app::registerProgramProcedures();
    }
}

// The period list of a fiscal year.
TEST(BudujOkresy, MonthsThenTheClosingBalance)
{
    auto code = [](int y, int m, int d) { return coredata::toDayNumber(QDate(y, m, d)); };
    struct Case { QDate first, last; int months; QString firstName, lastName; long lastMonth, bz; };
    // Month codes carry day 2 and the closing balance day 28 of the year's last month. Names get
    // the year in front when the fiscal year runs over more than one calendar year. The third year
    // has 30 months but lists 25, ending with January 2017, while its "BZ" still lies in June
    // 2017.
    const Case cases[] = {
        {QDate(2015, 1, 1), QDate(2015, 12, 31), 12, "Styczeń", "Grudzień", code(2015, 12, 2), code(2015, 12, 28)},
        {QDate(2015, 7, 1), QDate(2016, 6, 30), 12, "2015  Lipiec", "2016  Czerwiec", code(2016, 6, 2), code(2016, 6, 28)},
        {QDate(2015, 1, 1), QDate(2017, 6, 30), 25, "2015  Styczeń", "2017  Styczeń", code(2017, 1, 2), code(2017, 6, 28)},
    };
    for (const Case &c : cases) {
        DANE_POCZATEK_ROKU = coredata::toDayNumber(c.first);
        DANE_KONIEC_ROKU = coredata::toDayNumber(c.last);
        shell::Buduj_okresy();
        const auto rows = DOZWOLONE_OKRESY_KOL.get();
        // A wrong count ends the test here, because the checks below index the last month at
        // months - 1 and expect "BZ" right behind it.
        ASSERT_EQ(int(rows.size()), c.months + 1) << c.first.toString().toStdString();
        EXPECT_EQ(rows.front().NAZWA, c.firstName);
        EXPECT_EQ(rows.front().DATA, code(c.first.year(), c.first.month(), 2));
        EXPECT_EQ(rows[c.months - 1].NAZWA, c.lastName);
        EXPECT_EQ(rows[c.months - 1].DATA, c.lastMonth);
        EXPECT_EQ(rows.back().NAZWA, "BZ");
        EXPECT_EQ(rows.back().DATA, c.bz);
    }
}
