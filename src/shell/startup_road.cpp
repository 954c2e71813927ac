/*
 * Takes the program from login to a working frame, step by step on the calling thread.
 * runStartupRoad logs in, passes a gate that may convert data or halt the program, offers the
 * wizard when no company exists, then loads company, rights and options. After that it brings up
 * the ribbon or keeps the classic menu, and finishes with the change list, the panel, exchange
 * rates and company parameters. The steps pass results on through program-wide flags, so their
 * order matters.
 */
#include "main.h"

#include "maincommandbars.h"
#include "shell.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>
#include <libs/panel/panel.h>

#include "runtime/events.h"
#include "runtime/ini.h"
#include "runtime/message.h"
#include "runtime/register.h"
#include "runtime/standins.h"
#include "runtime/threads.h"

namespace shell {
namespace {

const QString kWarningNoBlank = QStringLiteral("KV-Zordi:Ostrzeżenie");
const QString kWarning = QStringLiteral("KV-Zordi: Ostrzeżenie");
// The maker's name at the head of every printout.
const QString kMaker = QStringLiteral("Belvo Sp. z o.o.");

// A failed statement and an empty result both give 0, so callers compare with the exact non-zero
// number they need. In conversionGate a 0 thus means no conversion for the state, but no admission
// for the administrator test.
long firstNumber(const QString &statement, const Params &params = {})
{
    EXECSQL(statement, params);
    if (ERRORCODE() != 0 || !NEXT(ZAPYTANIESQL))
        return 0;
    return long(ZAPYTANIESQL.KOL1.toLongLong());
}

// Nobody stays logged in on the server behind a program that stopped.
[[noreturn]] void haltAtGate(MainFrame &frame)
{
    frame.LoginFailed = 1;
    EXECSQL(QStringLiteral("CALL Wyloguj_uzytkownika(?)"), {DANE_ID_UZYT.get()});
    ZAPYTANIESQL.close();
    VAX_FK.close();
    VAY_FK.close();
    rt::halt(0);
}

// The state is kept in platnik_vat of the system row, id_firmy 0. A failed update is shown but
// does not stop the start.
void setConversionState(int state)
{
    EXECSQL(QStringLiteral("update FIRMA set platnik_vat=? where id_firmy=0"), {state});
    if (ERRORCODE() != 0)
        rt::Message(FILEERROR(), kWarningNoBlank, rt::Icon::Exclamation, rt::Buttons::Ok);
}

// Update_Rozrachunki answers its BYTE in GlobalResponse of the calling thread.
int runConversion()
{
    // Cleared so that a 1 left on this thread by an earlier call cannot pass for success.
    rt::GlobalResponse = 0;
    if (!rt::procedures::call(QStringLiteral("Update_Rozrachunki")))
        return 0;
    return rt::GlobalResponse;
}

void conversionGate(MainFrame &frame)
{
    const long state = firstNumber(QStringLiteral("select platnik_vat from FIRMA where id_firmy=0"));
    if (state != 2 && state != 3)
        return;
    const long admin = firstNumber(QStringLiteral("select 1 from GRUPA_UZYTKOWNIK where id_grupy=0 AND id_firmy=0 AND id_uzyt=?"),
                                   {DANE_ID_UZYT.get()});
    if (admin != 1) {
        MSG_INF(QStringLiteral("Aktualizację rozrachunków do wersji 6.04.0 może wykonać użytkownik znajdujący się w grupie \"Administratorzy\""));
        haltAtGate(frame);
    }
    // State 2 is written just before a conversion runs, so finding it means that one is under way
    // or broke off. Both questions must be answered with the first button to go on; haltAtGate
    // does not return.
    if (state == 2) {
        if (rt::Message(QStringLiteral("W systemie jest już zalogowany użytkownik.|Pierwsze uruchomienie KV-Zordia w wersji 6.04.0 "
                                       "wymaga aktualizacji rozrachunków, którą może wykonywać tylko jeden użytkownik.|"
                                       "Czy bez względu na to chcesz wejść do systemu ?"),
                        kWarning, rt::Icon::Exclamation, QStringLiteral("&Tak|&Nie"), 2) != 1)
            haltAtGate(frame);
        if (rt::Message(QStringLiteral("Kolejna aktualizacja rozrachunków spowoduje utratę części danych.|"
                                       "Czy bez względu na to chcesz wejść do systemu ?"),
                        kWarning, rt::Icon::Stop, QStringLiteral("&Tak|&Nie"), 2) != 1)
            haltAtGate(frame);
    }
    // Marks the run before it begins. From state 3 the row goes to 2, then to 1 on success, and
    // later starts pass the gate at once; otherwise it returns to 3, and the next start converts
    // again without the two questions.
    setConversionState(2);
    setConversionState(runConversion() == 1 ? 1 : 3);
}

void readServerVersion()
{
    EXECVAX(QStringLiteral("select 1,@@version"));
    QString version;
    if (ERRORCODE() == 0 && NEXT(VAX_FK))
        version = VAX_FK.col(2);
    // A failed read ends here too, so DANE_WERSJA_SERWERA is set on every path.
    if (version.isEmpty()) {
        DANE_WERSJA_SERWERA = QStringLiteral("2000");
        return;
    }
    const int dash = int(version.indexOf(QStringLiteral(" - ")));
    const QString before = dash >= 0 ? version.left(dash) : version;
    DANE_WERSJA_SERWERA = before.right(4);
}

void newCompanyWizard(MainFrame &frame)
{
    EXECSQL(QStringLiteral("select count(*) from FIRMA where zordi=1 AND id_firmy<>0"));
    if (ERRORCODE() != 0) {
        rt::Message(QStringLiteral("pierwszy ") + FILEERROR());
        return;
    }
    const long companies = NEXT(ZAPYTANIESQL) ? long(ZAPYTANIESQL.KOL1.toLongLong()) : 0;
    if (companies != 0)
        return;
    // The main menu stays locked while the wizard runs; runStartupRoad unlocks it afterwards,
    // whether or not the wizard was needed.
    Zablokuj_menu_glowne(frame);
    frame.CallerThread = long(rt::thread());
    startAndWait(QStringLiteral("Kreate_Firm"), callerThreadText());
}

void listOfChanges()
{
    GLO::STARTPOAKTUALIZACJI = 0;
    if (firstNumber(QStringLiteral("select START from BELVODBSTATE where PRGKOD=1")) != 1)
        return;
    // START is reset before the question, so the answer does not affect whether it comes again at
    // the next start.
    EXECSQL(QStringLiteral("update BELVODBSTATE set START=0 where PRGKOD=1"));
    if (rt::Message(QStringLiteral("Czy chcesz zapoznać się z listą zmian w nowej wersji programu ?"),
                    QStringLiteral("KV-Zordi: Pytanie"), rt::Icon::Question, rt::Buttons::YesNo, 1) == 1) {
        GLO::STARTPOAKTUALIZACJI = 1;
    } else {
        ShowStartMessage(QStringLiteral("Lista zmian dostępna jest w pomocy programu (F1)."), 0);
        GLO::STARTPOAKTUALIZACJI = 2;
    }
}

// The panel is wanted when parameter 77 is "tak" or listOfChanges left 1 or 2. A wanted panel is
// started, or sent User + 1 if its thread number is already known; an unwanted running one is
// closed. After a new company a running panel gets neither event.
void informationPanel()
{
    const long panel = GLO::PANELWYSTARTOWANY.get();
    if (GETPARAMETRU(77) == QLatin1String("tak") || GLO::STARTPOAKTUALIZACJI.get() > 0) {
        if (panel == 0)
            GLO::PANELWYSTARTOWANY = long(rt::start([](const QString &page, const QString &, const QString &) { PULPITPROGRAMU(page); },
                                                    25000, QString()));
        else if (Nowa_firma_parametry.get() != 1)
            rt::post(rt::Event::User + 1, int(panel));
    } else if (panel > 0 && Nowa_firma_parametry.get() != 1) {
        rt::post(rt::Event::CloseWindow, int(panel));
    }
}

void exchangeRates()
{
    if (GETPARAMETRF(310) != QLatin1String("tak"))
        return;
    // Worked out once, so that both rate tables are fetched for the same day.
    const long day = PODAJOSTATNIDZIENROBOCZY(coredata::today());
    POBIERZKURSYNBP(2, day);
    POBIERZKURSYECB(2, day);
}

void companyParametersAfterNewCompany()
{
    if (DANE_LATA_OBROTOWE.get() == 0 || Nowa_firma_parametry.get() != 1)
        return;
    // Cleared before the right is checked, so a refusal also uses up the flag. Without a fiscal
    // year the function has already returned and the flag stays set.
    Nowa_firma_parametry = 0;
    if (!wolnoOtworzyc(QStringLiteral("ParamSys")))
        return;
    const int thread = rt::procedures::start(QStringLiteral("ParamSys"), 25000, QStringLiteral("1"), QString());
    if (thread)
        rt::post(rt::Event::User + 1, thread);
}

} // namespace

void runStartupRoad(MainFrame &frame)
{
    Ustaw_przycisk_wiadomosci(frame);
    Zaloguj(frame, QStringLiteral("0"));
    DANE_NAGLOWEK_STRONY = (kMaker + QStringLiteral(",  Program finansowo-księgowy KV-Zordi, wersja ")
                            + versionText()).left(150);
    // After a failed login nothing below may run, since the later steps need a user and a company.
    if (frame.LoginFailed)
        return;

    conversionGate(frame);
    readServerVersion();
    newCompanyWizard(frame);

    Odblokuj_menu_glowne(frame);
    Wybierz_firme();
    Sprawdz_okres();
    Ustaw_prawa(frame);
    Wczytaj_opcje(frame);
    // JustRead relies on Ustaw_prawa above: the check can put those rights back instead of reading
    // them a second time.
    Sprawdz_rok_obrotowy(frame, Rights::JustRead);

    rt::IniManager().Fetch(QStringLiteral("Main_Proc"), frame.window);

    if (frame.RibbonChosen == 1) {
        // Set before the ribbon is built and taken back if that fails, because ShowStartMessage
        // chooses between a plain box and a separate thread by this flag.
        GLO::RIBBONOFF = 0;
        frame.RibbonActive = frame.CommandBars->InitPrepare(frame, 0) ? 1 : 0;
        frame.MimicRuns = 0;
        frame.CommandBars->ProcessMimics(frame);
        if (!frame.RibbonActive)
            GLO::RIBBONOFF = 1;   // the classic menu stays when the ribbon cannot start
    } else {
        GLO::RIBBONOFF = 1;
    }
    Ustaw_pasek_narzedzi(frame);
    rt::XTOOLTIP().AddWindow(frame.window);

    // Must come before informationPanel, which reads STARTPOAKTUALIZACJI. That in turn must
    // precede companyParametersAfterNewCompany, which clears the new-company flag the panel step
    // still tests.
    listOfChanges();
    informationPanel();
    exchangeRates();
    companyParametersAfterNewCompany();
}

} // namespace shell
