/*
 * Tests the window that undoes approvals in a fiscal year. Mode O reopens the last closed period,
 * D the approved documents of a period, R the approved year and B the opening balance. A test sets
 * the year row with stanRoku(), adds documents, starts the window with open(), confirms with
 * wykonaj() and waits in closed() before it reads the database. The DANE_ globals set in SetUp()
 * tell the window which company, year and period it works on. The turnover procedure is replaced
 * by a recorder, so a test can see whether the recomputation was asked for and with what
 * arguments.
 */
#include "admin/workplace_fixture.h"

#include "runtime/view.h"
#include "server/server.h"

#include <mutex>

namespace {

// A period is coded as a day number within 2024. The default day 2 stands for an ordinary month,
// so kod(3) is 2 March, while kod(12, 28) is the closing balance BZ. Other days, such as kod(3,
// 15), match no period in the list.
long kod(int month, int day = 2) { return coredata::toDayNumber(QDate(2024, month, day)); }

/** The calls the turnover procedure received, from any thread. */
struct Wywolania {
    // Guards calls, because add() may run on the thread that executes the procedure while the test
    // body reads through get().
    std::mutex mutex;
    std::vector<db::Params> calls;
    void add(const db::Params &p)
    {
        std::lock_guard l(mutex);
        calls.push_back(p);
    }
    // Returns a copy made under the lock, so the caller can examine it without holding the mutex.
    std::vector<db::Params> get()
    {
        std::lock_guard l(mutex);
        return calls;
    }
};

// Fixture with one user, one company and the calendar year 2024. One window runs at a time, and
// its thread number is kept in `thread` for closed().
class OdtwierdzanieTest : public WorkplaceTest {
protected:
    void SetUp() override
    {
        WorkplaceTest::SetUp();
        user("ADAM");
        alfa = company("Alfa");
        rok = year(alfa, "2024", QDate(2024, 1, 1), QDate(2024, 12, 31));
        DANE_ID_FIRMY = alfa;
        DANE_ADMINISTRATOR = 1;
        DANE_LATA_OBROTOWE = rok;
        DANE_LATA_OBROT_NAZWA = QStringLiteral("2024");
        DANE_POCZATEK_ROKU = coredata::toDayNumber(QDate(2024, 1, 1));
        DANE_KONIEC_ROKU = coredata::toDayNumber(QDate(2024, 12, 31));
        // April is the working period. The documents mode preselects it, and tests that pick no
        // period themselves depend on that.
        DANE_DATA_OKRESU = kod(4);
        DOZWOLONE_OKRESY_KOL.set(years::okresyRoku(DANE_POCZATEK_ROKU.get(), DANE_KONIEC_ROKU.get()));
        // The lambda captures its own shared_ptr, not the fixture, so the recorder lives as long
        // as the registered procedure does.
        auto calls = wywolania;
        server::registerProcedure("UZUPELNIJ_OBROTY_Z_DOKUMENTOW", [calls](const db::Params &args) {
            calls->add(args);
            // Code 0 is the successful outcome: with it the documents mode goes on to change the
            // documents and write the log. The failure case is tested separately with another
            // handler.
            return server::code(0);
        });
    }
    // Writes the year row directly, bypassing the program's own closing steps, so a test can start
    // from any combination. Status "2" is an approved year, zamkniety is the code of the last
    // closed period or 0 for none, and bo is 1 when the opening balance is approved.
    void stanRoku(const QString &status, long zamkniety, long bo)
    {
        sql("update LATA_OBROTOWE set status = ?, zamkniety_okres = ?, zamkniete_bo = ? where id_lata_obrot = ?",
            {status, qlonglong(zamkniety), qlonglong(bo), qlonglong(rok)});
    }
    // Joins the three state columns into one string so that a single comparison also catches a
    // change in a column that should have stayed. An open year closed through March with an
    // approved opening balance reads "0/<code of 2 March>/1".
    QString stan()
    {
        return value("select status || '/' || zamkniety_okres || '/' || zamkniete_bo from LATA_OBROTOWE where id_lata_obrot = ?",
                     {qlonglong(rok)}).toString();
    }
    // Adds a document to the year and returns its id. Status 2 is approved and 1 is not; type and
    // journal stay 0 unless the test filters by them.
    long dokument(long periodCode, int status, int journalNo, long type = 0, long journal = 0)
    {
        sql("insert into NAG_DOK (id_firmy, id_lata_obrot, data_okresu, status, nr_dziennika, id_typ_dok, id_paczka) "
            "values (?, ?, ?, ?, ?, ?, ?)",
            {qlonglong(alfa), qlonglong(rok), qlonglong(periodCode), status, journalNo, qlonglong(type), qlonglong(journal)});
        // Takes the highest id as that of the row just inserted, which holds as long as ids grow
        // and nothing else inserts documents meanwhile.
        return long(value("select max(id_nag_dok) from NAG_DOK").toLongLong());
    }
    // Gives status and journal number together, so "2/7" is an approved document with number 7 and
    // "1/0" one that is not approved and has no number.
    QString dokumentStan(long id)
    {
        return value("select status || '/' || nr_dziennika from NAG_DOK where id_nag_dok = ?", {qlonglong(id)}).toString();
    }
    // The text is a LIKE pattern: without a percent sign it must match the whole entry, with a
    // trailing one it matches any entry that begins so.
    long logRows(const QString &like) { return count("UZYTKOWNIK_FK_LOG", "szczegoly_operacji like ?", {like}); }
    // Use this only where the window is expected to appear, since it waits for it. Tests of a
    // refusal call d.start() themselves.
    rt::WindowPtr open(const QString &mode)
    {
        thread = d.start("Odtwierdzanie", mode);
        return d.waitWindow("Odtwierdzanie");
    }
    /** "Wykonaj" and the answer to the question; the window then closes. */
    ui::MessageRecord wykonaj(const rt::WindowPtr &w, int answer)
    {
        d.press(w, "?BUTTON1");
        auto box = d.waitMessage();
        EXPECT_EQ(box.request.caption, "KV-Zordi:Pytanie");
        EXPECT_EQ(box.request.icon, rt::Icon::Question);
        EXPECT_EQ(box.request.buttons, (QStringList{"&Tak", "&Nie"}));
        // The second button, No, is the default, so pressing Enter by reflex does not reopen
        // anything. Answer 1 therefore means Yes and 2 means No.
        EXPECT_EQ(box.request.defaultButton, 2);
        d.answer(box, answer);
        return box;
    }
    // Waits for the thread last stored in `thread`. Database checks belong after this call, when
    // the window's work is finished.
    void closed()
    {
        EXPECT_TRUE(d.waitThreadEnded(thread));
    }

    long alfa = 0, rok = 0;
    int thread = 0;
    std::shared_ptr<Wywolania> wywolania = std::make_shared<Wywolania>();
};

TEST_F(OdtwierdzanieTest, ReopeningTheLastClosedMonthClearsItsJournalNumbersAndMovesTheClosedPeriodBack)
{
    // March is the last closed period, so February is closed as well. Its document is the control:
    // reopening March must not touch it.
    stanRoku("0", kod(3), 1);
    const long marzec = dokument(kod(3), 2, 7);
    const long luty = dokument(kod(2), 2, 4);
    auto w = open("O");
    EXPECT_EQ(w->title(), "Odtwierdzenie okresu obrotowego");
    EXPECT_EQ(d.value(w, "?LINE1"), "Odtwierdzenie okresu obrotowego: Marzec");
    EXPECT_EQ(d.value(w, "?LINE2"), "w roku obrotowym :2024.");
    EXPECT_EQ(d.value(w, "?LINE4"), "Uwaga! Przed wykonaniem operacji zalecana jest achiwizacja danych.");
    // In this mode the list holds just the period that can be reopened and is disabled, so the
    // user cannot pick an earlier one.
    EXPECT_EQ(d.column(w, "?O:NAZWA"), QStringList{"Marzec"});
    EXPECT_TRUE(d.disabled(w, "?O:NAZWA"));
    EXPECT_TRUE(d.hidden(w, "?ZAKRES"));
    EXPECT_EQ(wykonaj(w, 1).request.text, "Czy chcesz odtwierdzić okres obrotowy: Marzec ?");
    closed();
    // The document stays approved (2) and loses its journal number, 7 becoming 0. Reopening a
    // period is thus weaker than reopening documents, which also sets the status back to 1.
    EXPECT_EQ(dokumentStan(marzec), "2/0");
    EXPECT_EQ(dokumentStan(luty), "2/4");
    EXPECT_EQ(stan(), QString("0/%1/1").arg(kod(2)));
    EXPECT_EQ(logRows("Uruchomienie funkcji ukrytej: anulowanie zamknięcia okresu obrotowego Marzec."), 1);
    // Reopening a period leaves the turnovers alone, so the procedure must not have been called.
    EXPECT_TRUE(wywolania->get().empty());
}

TEST_F(OdtwierdzanieTest, TheClosedPeriodGoesBackToTheRowAboveIt)
{
    struct Przypadek {
        long zamkniety;
        const char *nazwa;
        long poprzedni;
    };
    const Przypadek przypadki[] = {
        {kod(1), "Styczeń", 0},                 // the year's first month: nothing stays closed
        {kod(12, 28), "BZ", kod(12)},           // the closing balance: back to the last month
        {kod(7), "Lipiec", kod(6)},
    };
    for (const Przypadek &p : przypadki) {
        // Each pass overwrites the year's state from the pass before. The documents of earlier
        // passes remain, but they lie in other periods.
        stanRoku("0", p.zamkniety, 0);
        const long doc = dokument(p.zamkniety, 2, 9);
        auto w = open("O");
        EXPECT_EQ(d.column(w, "?O:NAZWA"), QStringList{p.nazwa});
        wykonaj(w, 1);
        closed();
        EXPECT_EQ(stan(), QString("0/%1/0").arg(p.poprzedni)) << p.nazwa;
        EXPECT_EQ(dokumentStan(doc), "2/0") << p.nazwa;
    }
}

TEST_F(OdtwierdzanieTest, EachModeRefusesToOpenOnAYearThatDoesNotAllowIt)
{
    struct Przypadek {
        const char *tryb;
        const char *status;
        long zamkniety;
        long bo;
        const char *informacja;   // empty: refused without a word
    };
    // Each row breaks one condition of its mode. Modes O and D need a year that is not approved, R
    // needs an approved one and B an approved opening balance.
    const Przypadek przypadki[] = {
        {"R", "0", kod(12, 28), 1, "Bieżący rok obrotowy nie jest zatwierdzony."},
        {"O", "2", kod(3), 1, "Bieżący rok obrotowy jest zatwierdzony.|W pierwszej kolejności należy odtwierdzić rok obrotowy."},
        {"D", "2", kod(3), 1, "Bieżący rok obrotowy jest zatwierdzony.|W pierwszej kolejności należy odtwierdzić rok obrotowy."},
        {"O", "0", 0, 1, "W bieżącym roku obrotowym nie ma zamkniętych okresów."},
        {"O", "0", kod(3, 15), 1, ""},   // a closed period the period list does not know
        {"D", "0", kod(12, 28), 1, "Wszystkie okresy obrotowe w bieżącym roku są zamknięte."},
        {"B", "2", kod(12, 28), 0, "Bilans otwarcia w bieżącym roku nie jest zatwierdzony."},
        {"X", "2", kod(3), 1, ""},
    };
    const long doc = dokument(kod(3), 2, 5);
    for (const Przypadek &p : przypadki) {
        stanRoku(p.status, p.zamkniety, p.bo);
        const QString przed = stan();
        // Counted before the start so that the silent refusals are checked too: their rows must
        // add no message at all, the others exactly one.
        const size_t boxes = d.messages().size();
        thread = d.start("Odtwierdzanie", p.tryb);
        if (*p.informacja) {
            auto box = d.expectMessage(p.informacja);
            EXPECT_EQ(box.request.text, p.informacja);
            EXPECT_EQ(box.request.caption, "KV-Zordi: Informacja");
        }
        closed();
        EXPECT_EQ(d.messages().size(), boxes + (*p.informacja ? 1 : 0)) << p.tryb;
        EXPECT_FALSE(d.findWindow("Odtwierdzanie")) << p.tryb;
        EXPECT_EQ(stan(), przed) << p.tryb;
    }
    EXPECT_EQ(dokumentStan(doc), "2/5");
    EXPECT_EQ(logRows("Uruchomienie funkcji ukrytej%"), 0);

    // without a working year nothing is said
    stanRoku("2", kod(3), 1);
    // The year row would allow mode R here, so the silent end of the thread can come only from the
    // missing working year.
    DANE_LATA_OBROTOWE = 0;
    thread = d.start("Odtwierdzanie", "R");
    closed();
    EXPECT_TRUE(d.noMessagePending());
}

TEST_F(OdtwierdzanieTest, ReopeningTheYearAndTheOpeningBalanceTouchOnlyTheirOwnState)
{
    stanRoku("2", kod(12, 28), 1);
    const long doc = dokument(kod(5), 2, 3);
    auto w = open("R");
    EXPECT_EQ(w->title(), "Odtwierdzenie roku obrotowego");
    EXPECT_EQ(d.value(w, "?LINE1"), "Odtwierdzenie bieżącego roku obrotowego:2024.");
    EXPECT_TRUE(d.hidden(w, "?O:NAZWA"));
    EXPECT_EQ(wykonaj(w, 1).request.text, "Czy chcesz odtwierdzić bieżący rok obrotowy ?");
    closed();
    // Only the status changes, from 2 to 0. The closed period stays at BZ and the opening balance
    // stays approved, so the periods still have to be reopened one by one.
    EXPECT_EQ(stan(), QString("0/%1/1").arg(kod(12, 28)));
    EXPECT_EQ(dokumentStan(doc), "2/3");
    EXPECT_EQ(logRows("Uruchomienie funkcji ukrytej: anulowanie zatwierdzenia roku obrotowego."), 1);

    // the opening balance whatever the year's status
    stanRoku("2", kod(12, 28), 1);
    // The first half left the status at 0, so it was set back to 2 above. Mode B must open on an
    // approved year and leave that status as it is.
    w = open("B");
    EXPECT_EQ(w->title(), "Odtwierdzenie BO");
    EXPECT_EQ(d.value(w, "?LINE1"), "Odtwierdzenie BO w bieżącym roku obrotowym.");
    EXPECT_EQ(wykonaj(w, 1).request.text, "Czy chcesz odtwierdzić bilans otwarcia w bieżącym roku obrotowym ?");
    closed();
    EXPECT_EQ(stan(), QString("2/%1/0").arg(kod(12, 28)));
    EXPECT_EQ(logRows("Uruchomienie funkcji ukrytej: odtwierdzenie BO."), 1);
}

TEST_F(OdtwierdzanieTest, AnsweringNoOrCancellingChangesNothing)
{
    stanRoku("2", kod(12, 28), 1);
    auto w = open("R");
    // Refusing the question also ends the window; it does not return to it. The second run leaves
    // by the other button, where no question comes. One check at the end covers both runs.
    wykonaj(w, 2);
    closed();
    w = open("R");
    d.press(w, "?BUTTON2");
    closed();
    EXPECT_EQ(stan(), QString("2/%1/1").arg(kod(12, 28)));
    EXPECT_EQ(logRows("Uruchomienie funkcji ukrytej%"), 0);
}

TEST_F(OdtwierdzanieTest, ReopeningTheDocumentsOfOneJournalRecomputesThePeriodsTurnovers)
{
    stanRoku("0", kod(2), 1);
    sql("insert into PACZKA (id_paczka, id_firmy, id_lata_obrot, kod_paczki, opis_paczki) values "
        "(21, ?, ?, 'KB', 'Kasa i bank'), (22, ?, ?, 'BA', 'Banki')",
        {qlonglong(alfa), qlonglong(rok), qlonglong(alfa), qlonglong(rok)});
    // Of these four documents only the first meets all three conditions: period April, status
    // approved and journal 21. Each of the others fails exactly one of them.
    const long wDzienniku = dokument(kod(4), 2, 11, 0, 21);
    const long wInnym = dokument(kod(4), 2, 12, 0, 22);
    const long nieZatwierdzony = dokument(kod(4), 1, 0, 0, 21);
    const long wInnymOkresie = dokument(kod(5), 2, 13, 0, 21);

    auto w = open("D");
    EXPECT_EQ(w->title(), "Odtwierdzenie dokumentów");
    EXPECT_EQ(d.value(w, "?LINE1"), "Wybierz okres obrotowy, w którym zostaną odtwierdzone");
    EXPECT_EQ(d.value(w, "?LINE3"), "Uwaga! Operacja może być czasochłonna.");
    // the open periods, the working one chosen
    const QStringList okresy = d.column(w, "?O:NAZWA");
    // With February closed, ten months from March to December remain, and BZ makes eleven.
    EXPECT_EQ(okresy.size(), 11);
    EXPECT_EQ(okresy.front(), "Marzec");
    EXPECT_EQ(okresy.back(), "BZ");
    EXPECT_EQ(d.value(w, "?O:NAZWA"), "Kwiecień");
    EXPECT_FALSE(d.disabled(w, "?O:NAZWA"));
    EXPECT_TRUE(d.disabled(w, "?QDT:SYMBOL"));

    // Choice 1 of ?ZAKRES takes the whole period, 2 a document type and 3 a journal. The symbol
    // list is enabled and filled to suit the choice.
    d.choose(w, "?ZAKRES", 3);
    EXPECT_FALSE(d.disabled(w, "?QDT:SYMBOL"));
    // The journals were inserted as KB, BA, so this also shows that the list is sorted by symbol.
    EXPECT_EQ(d.column(w, "?QDT:SYMBOL"), (QStringList{"BA", "KB"}));
    d.choose(w, "?QDT:SYMBOL", "KB");
    EXPECT_EQ(wykonaj(w, 1).request.text,
              "Czy chcesz odtwierdzić wszystkie zatwierdzone dokumenty w okresie obrotowym Kwiecień z dziennika KB ?");
    closed();
    EXPECT_EQ(dokumentStan(wDzienniku), "1/0");
    EXPECT_EQ(dokumentStan(wInnym), "2/12");
    EXPECT_EQ(dokumentStan(nieZatwierdzony), "1/0");
    EXPECT_EQ(dokumentStan(wInnymOkresie), "2/13");
    const auto calls = wywolania->get();
    // An assertion that stops the test, since calls[0] below must not be read from an empty
    // vector.
    ASSERT_EQ(calls.size(), 1u);
    // The arguments go by position: company, year, period code. Journal and type are not passed,
    // so the recomputation is asked for the whole period.
    EXPECT_EQ(calls[0], (db::Params{qlonglong(alfa), qlonglong(rok), qlonglong(kod(4))}));
    EXPECT_EQ(logRows("Uruchomienie funkcji ukrytej: odtwierdzenie dokumentów z okresu Kwiecień dla dziennika KB."), 1);
}

TEST_F(OdtwierdzanieTest, ReopeningDocumentsByTypeOrAllOfAChosenPeriod)
{
    // Zero as the closed period means none is closed, so the list offers all twelve months and BZ.
    stanRoku("0", 0, 1);
    sql("insert into TYP_DOK (id_typ_dok, id_firmy, sym_typ_dok_uz, naz_typ_dok_uz) values (31, ?, 'WB', 'Wyciąg bankowy'), "
        "(32, ?, 'FZ', 'Faktura zakupu')",
        {qlonglong(alfa), qlonglong(alfa)});
    const long wyciag = dokument(kod(6), 2, 1, 31);
    const long faktura = dokument(kod(6), 2, 2, 32);
    const long maj = dokument(kod(5), 2, 3, 32);

    auto w = open("D");
    EXPECT_EQ(d.column(w, "?O:NAZWA").size(), 13) << "every month and BZ while nothing is closed";
    d.choose(w, "?O:NAZWA", "Czerwiec");
    d.choose(w, "?ZAKRES", 2);
    EXPECT_EQ(d.column(w, "?QDT:SYMBOL"), (QStringList{"FZ", "WB"}));
    d.choose(w, "?QDT:SYMBOL", "WB");
    EXPECT_EQ(wykonaj(w, 1).request.text,
              "Czy chcesz odtwierdzić wszystkie zatwierdzone dokumenty w okresie obrotowym Czerwiec o typie dokumentu WB ?");
    closed();
    EXPECT_EQ(dokumentStan(wyciag), "1/0");
    EXPECT_EQ(dokumentStan(faktura), "2/2");
    EXPECT_EQ(logRows("Uruchomienie funkcji ukrytej: odtwierdzenie dokumentów z okresu Czerwiec dla typu dokumentu WB."), 1);

    // back to the whole period: the type list empties
    w = open("D");
    d.choose(w, "?O:NAZWA", "Maj");
    // Type is chosen and then given up before confirming. The May document has type FZ, and its
    // reopening shows that no type filter is left behind.
    d.choose(w, "?ZAKRES", 2);
    d.choose(w, "?ZAKRES", 1);
    EXPECT_TRUE(d.disabled(w, "?QDT:SYMBOL"));
    EXPECT_TRUE(d.column(w, "?QDT:SYMBOL").isEmpty());
    EXPECT_EQ(wykonaj(w, 1).request.text, "Czy chcesz odtwierdzić wszystkie zatwierdzone dokumenty w okresie obrotowym Maj ?");
    closed();
    EXPECT_EQ(dokumentStan(maj), "1/0");
    EXPECT_EQ(dokumentStan(faktura), "2/2");
    // One call for each of the two confirmed runs.
    EXPECT_EQ(wywolania->get().size(), 2u);
}

TEST_F(OdtwierdzanieTest, AFailedTurnoverRecomputationLeavesTheDocumentsApprovedAndWritesNoLog)
{
    stanRoku("0", 0, 1);
    // Takes the place of the handler registered in SetUp() under the same name. The failure text
    // is what the user must see in the warning.
    server::registerProcedure("UZUPELNIJ_OBROTY_Z_DOKUMENTOW",
                              [](const db::Params &) { return db::Result::failure("Brak miejsca w bazie danych."); });
    const long doc = dokument(kod(4), 2, 8);
    auto w = open("D");
    wykonaj(w, 1);
    auto box = d.expectMessage("Brak miejsca w bazie danych.");
    EXPECT_EQ(box.request.caption, "KV-Zordi: Ostrzeżenie");
    closed();
    // The document keeps both its status and its number 8, so a failed recomputation never leaves
    // documents reopened with stale turnovers.
    EXPECT_EQ(dokumentStan(doc), "2/8");
    EXPECT_EQ(logRows("Uruchomienie funkcji ukrytej%"), 0);
}

TEST_F(OdtwierdzanieTest, TheFiscalYearListOpensItWithItsServiceKey)
{
    stanRoku("2", kod(12, 28), 1);
    const int lista = d.start("Lata_Obrotowe", "0", "0");
    auto l = d.waitWindow("Lata_Obrotowe");
    // Ctrl+Shift+R in the list of years opens the window in mode R, as the title checked below
    // shows.
    d.key(l, rt::Key::letter('R', rt::Key::Ctrl | rt::Key::Shift));
    auto w = d.waitWindow("Odtwierdzanie");
    EXPECT_EQ(w->title(), "Odtwierdzenie roku obrotowego");
    wykonaj(w, 1);
    // closed() cannot be used here because `thread` was never set: the window was opened from the
    // list, whose own thread ends after ?CLOSE.
    d.waitClosed(w);
    EXPECT_EQ(stan(), QString("0/%1/1").arg(kod(12, 28)));
    d.press(l, "?CLOSE");
    EXPECT_TRUE(d.waitThreadEnded(lista));
}

} // namespace
