/*
 * Plays a user against the real windows and then compares the frame, the globals and the database
 * with what that user did. Each test hands runFrame a script whose helpers wait for a window by
 * its procedure name, work it and wait for it to close, so the helpers must be called in the order
 * in which the windows appear. What can be read only from an open frame is copied into a
 * FrameState before the exit, and expectWorkingContext judges that copy together with the globals
 * once runFrame has returned.
 */
#include "road_fixture.h"

#include "shell/command_table.h"

#include <algorithm>

// The program's main road through the frame with the real windows, on an
// empty embedded database: the first administrator sets up the first company
// and comes back to it at the next start.

namespace {

class FirstStartTest : public ShellTest {
protected:
    void newAdministrator()
    {
        LoginSettings s;
        s.adminIdentifier = QStringLiteral("ADMIN");
        // The second start logs in with this same identifier and password, so the two places have
        // to change together.
        s.adminPassword = s.adminPasswordRepeat = QStringLiteral("Tajne-haslo-1");
        setLoginAnswer(s);
    }
    /** The user's part of the wizard: "<nowa firma>", its form, a name, the year proposed. */
    void createCompany(const QString &name)
    {
        auto wizard = d.waitWindow(QStringLiteral("Kreate_Firm"));
        EXPECT_EQ(wizard->title(), "Początek pracy systemu");
        EXPECT_EQ(d.column(wizard, QStringLiteral("?FW:NAZWA")), QStringList{"<nowa firma>"});
        d.press(wizard, QStringLiteral("?B_FIRMA"));
        auto form = d.waitWindow(QStringLiteral("Up_Firma"));
        EXPECT_TRUE(d.disabled(form, QStringLiteral("?TAB_SIEDZIBA"))) << "wizard mode: the company's own data only";
        d.type(form, QStringLiteral("?FIR:NAZWA"), name);
        d.press(form, QStringLiteral("?OK"));
        d.waitClosed(form);
        // The form has closed, but the wizard may still be handling the return from it. Reading
        // the name before it settles could find the old text.
        d.settle(wizard);
        EXPECT_EQ(d.value(wizard, QStringLiteral("?FW:NAZWA")), name);
        d.press(wizard, QStringLiteral("?B_DALEJ"));
        EXPECT_EQ(d.value(wizard, QStringLiteral("?NAZWA_R")), QString::number(QDate::currentDate().year()));
        d.press(wizard, QStringLiteral("?B_DALEJ"));
        // The button is pressed three times in all: after the company, after the year, and here to
        // finish the wizard.
        d.press(wizard, QStringLiteral("?B_DALEJ"));
        d.waitClosed(wizard);
    }
    /** The working settings as they open, confirmed. */
    void confirmWorkingSettings(const QString &company)
    {
        auto settings = d.waitWindow(QStringLiteral("Ustawienie_daty"));
        EXPECT_EQ(settings->title(), "Ustawienia");
        EXPECT_EQ(d.value(settings, QStringLiteral("?Q:NAZWA_FIRMY")), company);
        EXPECT_EQ(d.value(settings, QStringLiteral("?KR:NAZWA")), QString::number(QDate::currentDate().year()));
        d.press(settings, QStringLiteral("?B_OK"));
        d.waitClosed(settings);
    }
    /** What the frame shows once the road has ended, read before it closes. */
    struct FrameState {
        QString title;
        QStringList zones;
        std::vector<bool> yearMenusEnabled;
        int parameterWindows = 0;
    };
    FrameState settleAndClose()
    {
        // The order matters: the frame settles first, everything is read while it is still open,
        // and Esc comes last.
        auto frame = d.waitWindow(QStringLiteral("Main"));
        d.settle(frame);
        FrameState s;
        s.title = frame->title();
        // Zones are numbered from 2 but stored from 0, so zone 2, the user, becomes zones[0] and
        // zone 7, the database, becomes zones[5].
        for (int zone = 2; zone <= 7; ++zone)
            s.zones << Ramka_aplikacji.status(zone);
        // the budget-unit items follow the accounting mode, not the year
        for (const QString &id : shell::yearMenuSet())
            if (!shell::budgetItems().contains(id))
                s.yearMenusEnabled.push_back(!d.disabled(frame, id));
        // The comparison adds 1 for a ParamSys window and 0 for another one, so the sum is the
        // number of parameter windows open at this moment.
        for (auto &w : view.openWindows())
            s.parameterWindows += w->procedure() == QLatin1String("ParamSys");
        d.key(frame, rt::Key::Esc);
        answerExit();
        return s;
    }
    void expectWorkingContext(const FrameState &s, long company, long year)
    {
        EXPECT_EQ(s.title, "KV-Zordi dla Windows - wersja 8.10.6");
        EXPECT_EQ(DANE_ID_FIRMY.get(), company);
        EXPECT_EQ(DANE_LATA_OBROTOWE.get(), year);
        const QDate today = QDate::currentDate();
        // The period is held as the second day of the current month: on 17 May the expected day
        // number is that of 2 May.
        EXPECT_EQ(DANE_DATA_OKRESU.get(), coredata::toDayNumber(QDate(today.year(), today.month(), 2)));
        EXPECT_EQ(DANE_AKTYWNA_WALUTA.get(), "PLN");
        EXPECT_EQ(DOZWOLONE_OKRESY_KOL.size(), 13u);
        EXPECT_EQ(TRYB_AWARYJNY.get(), 0);
        // The indexes below need all six zones. A failed ASSERT leaves only this helper, so the
        // calling test goes on with its own checks.
        ASSERT_EQ(s.zones.size(), 6);
        EXPECT_EQ(s.zones[0], "Użytkownik: ADMIN");
        EXPECT_EQ(s.zones[1], "Firma: Alfa");
        EXPECT_EQ(s.zones[2], "Rok obrotowy: " + QString::number(today.year()));
        EXPECT_TRUE(s.zones[3].startsWith("Okres obrotowy: ")) << s.zones[3].toStdString();
        EXPECT_EQ(s.zones[4], "Data księgowania: " + today.toString("dd-MM-yyyy"));
        EXPECT_TRUE(s.zones[5].startsWith("BD: ")) << s.zones[5].toStdString();
        // The size is checked as well because the count of disabled entries below would also be 0
        // for an empty list. The 20 are the ids of yearMenuSet that budgetItems does not contain,
        // so a change to either set can move it.
        EXPECT_EQ(s.yearMenusEnabled.size(), 20u);
        EXPECT_EQ(std::count(s.yearMenusEnabled.begin(), s.yearMenusEnabled.end(), false), 0) << "the year's menus are enabled";
    }
    long companyId(const QString &name) { return one(QStringLiteral("select id_firmy from FIRMA where nazwa = ?"), {name}).toLongLong(); }
    // The cast selects one of QVariant's integer constructors; a plain long matches none of them
    // exactly and would be ambiguous.
    long yearOf(long company) { return one(QStringLiteral("select id_lata_obrot from LATA_OBROTOWE where id_firmy = ?"), {qlonglong(company)}).toLongLong(); }
};

} // namespace

TEST_F(FirstStartTest, NewAdministratorSetsUpTheFirstCompanyAndWorksInIt)
{
    // The row with id 0 is left out here and in the final count, so the step from 0 to 1 is the
    // new company alone.
    ASSERT_EQ(one(QStringLiteral("select count(*) from FIRMA where id_firmy <> 0")).toInt(), 0);
    newAdministrator();
    FrameState state;
    runFrame([&] {
        createCompany(QStringLiteral("Alfa"));
        confirmWorkingSettings(QStringLiteral("Alfa"));
        // The parameter window opens after the settings are confirmed. Waiting for it keeps
        // settleAndClose from counting the windows too early.
        d.waitWindow(QStringLiteral("ParamSys"));
        state = settleAndClose();
    });
    EXPECT_FALSE(halted);

    const long firma = companyId(QStringLiteral("Alfa"));
    ASSERT_GT(firma, 0);
    EXPECT_EQ(one(QStringLiteral("select zordi from FIRMA where id_firmy = ?"), {qlonglong(firma)}).toInt(), 1);
    const long rok = yearOf(firma);
    ASSERT_GT(rok, 0);
    // The new year needs one row for each option marked czy_sys = 1. Comparing two counts keeps
    // the check valid when options are added to the base.
    EXPECT_EQ(one(QStringLiteral("select count(*) from OPCJE_SYSTEMOWE where id_firmy = ? and id_lata_obrot = ?"),
                  {qlonglong(firma), qlonglong(rok)}).toInt(),
              one(QStringLiteral("select count(*) from OPCJE where czy_sys = 1")).toInt());
    EXPECT_GT(one(QStringLiteral("select count(*) from WARTOSCI_KONT where id_firmy = ? and id_lata_obrot = ?"),
                  {qlonglong(firma), qlonglong(rok)}).toInt(), 0) << "the year has its chart of accounts";
    EXPECT_EQ(one(QStringLiteral("select count(*) from FIRMA where id_firmy <> 0")).toInt(), 1) << "no provisional row left";

    expectWorkingContext(state, firma, rok);
    EXPECT_EQ(state.parameterWindows, 1) << "the company parameters open once after the new company";
    EXPECT_EQ(Nowa_firma_parametry.get(), 0);
    EXPECT_EQ(DANE_ID_UZYT.get(), "ADMIN");
    EXPECT_EQ(DANE_ADMINISTRATOR.get(), 1);
    // This entry carries the company's name over to the next start, which the following test
    // relies on.
    EXPECT_EQ(rt::ini::get(QDir(GGG::CUINSTANCE.get()).filePath(QStringLiteral("zodivar.ini")), QStringLiteral("uzytkownik"),
                           QStringLiteral("firma")),
              "Alfa");
}

// The next start on the same database: the company comes from zodivar.ini
// and the settings stored by the first run are offered again.
TEST_F(FirstStartTest, TheNextStartReturnsToTheLastCompany)
{
    newAdministrator();
    runFrame([&] {
        createCompany(QStringLiteral("Alfa"));
        confirmWorkingSettings(QStringLiteral("Alfa"));
        d.waitWindow(QStringLiteral("ParamSys"));
        closeFrame();
    });
    // the first process ends with every window it opened
    const int panel = int(GLO::PANELWYSTARTOWANY.get());
    for (auto &w : view.openWindows())
        rt::post(rt::Event::CloseWindow, w->thread());
    if (panel)
        rt::post(rt::Event::CloseWindow, panel);
    // The globals are reset below, so the test may go on only when no window thread is left that
    // could still use them.
    ASSERT_TRUE(rt::joinAll(5000));
    GLO::PANELWYSTARTOWANY = 0;
    // Looked up while the first run's connection is still open; the second run must come back to
    // this same id.
    const long firma = companyId(QStringLiteral("Alfa"));

    // a fresh process knows nothing of the first run but its files
    DANE_ID_UZYT = QString();
    DANE_ID_FIRMY = 0;
    DANE_LATA_OBROTOWE = 0;
    DANE_DATA_OKRESU = 0;
    Lista_firm.clear();
    DOZWOLONE_OKRESY_KOL.clear();
    Ramka_aplikacji.set(nullptr);
    // Without this the second run would go on with the connection that this thread opened in the
    // first one.
    db::Connection::closeThreadConnection();
    logInAs(QStringLiteral("ADMIN"), QStringLiteral("Tajne-haslo-1"));

    FrameState state;
    runFrame([&] {
        confirmWorkingSettings(QStringLiteral("Alfa"));
        state = settleAndClose();
    });
    EXPECT_FALSE(halted);
    expectWorkingContext(state, firma, yearOf(firma));
    EXPECT_EQ(state.parameterWindows, 0) << "the company parameters open only after a new company";
    EXPECT_EQ(Lista_firm.size(), 1u);
}

// The wizard closed without a company: the frame stays up in emergency mode
// and says why no company opens.
TEST_F(FirstStartTest, WizardClosedWithoutACompanyLeavesEmergencyMode)
{
    newAdministrator();
    bool yearMenusDisabled = false;
    runFrame([&] {
        auto wizard = d.waitWindow(QStringLiteral("Kreate_Firm"));
        // The close event goes straight to the wizard's thread, as when a user shuts the window
        // without pressing any of its buttons.
        rt::post(rt::Event::CloseWindow, wizard->thread());
        d.waitClosed(wizard);
        const auto box = d.expectMessage(QStringLiteral("W systemie nie ma zdefiniowanej firmy współpracującej z KV-Zordi."));
        // in ribbon mode the message has a window of its own that the frame waits for
        if (box.request.thread != 1)
            d.waitThreadEnded(box.request.thread);
        auto frame = d.waitWindow(QStringLiteral("Main"));
        d.settle(frame);
        // Read into a local because the frame is gone by the time the checks run. Both ids have to
        // be disabled for the result to be true.
        yearMenusDisabled = d.disabled(frame, QStringLiteral("?4")) && d.disabled(frame, QStringLiteral("?6"));
        d.key(frame, rt::Key::Esc);
        answerExit();
    });
    EXPECT_FALSE(halted);
    EXPECT_EQ(TRYB_AWARYJNY.get(), 1);
    EXPECT_EQ(DANE_ID_FIRMY.get(), 0);
    EXPECT_TRUE(yearMenusDisabled);
    EXPECT_EQ(one(QStringLiteral("select count(*) from FIRMA where id_firmy <> 0")).toInt(), 0);
}
