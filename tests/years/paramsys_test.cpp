#include "parametry_fixture.h"
#include "support/waitsteps.h"

#include <QFile>

namespace {

using ParamSysTest = ParametryTest;

const char *const kInneOkna = "W celu wykonania tej operacji, konieczne jest zamknięcie wszystkich innych okien aplikacji.";

} // namespace

// Choosing the automatic VAT recording forces the control of VAT records on
// and greys it; the save stores and logs both, the forced one too.
TEST_F(ParamSysTest, ARuleForcesAndGreysADependentOptionAndTheSaveLogsBoth)
{
    parametr(185, "ręcznie");
    parametr(190, "nie");
    auto w = otworz();
    EXPECT_EQ(pokazana(w, 190), "nie");
    EXPECT_TRUE(d.disabled(w, "?B_ZASTOSUJ"));

    wybierz(w, 185, "automatycznie");
    EXPECT_EQ(pokazana(w, 185), "automatycznie");
    EXPECT_EQ(pokazana(w, 190), "tak");
    const rt::Row forced = d.rows(w, "?LIST2")[size_t(wiersz(w, 190) - 1)];
    EXPECT_EQ(forced.colors, (std::vector<long>{0x808080, 0x808080}));
    EXPECT_FALSE(d.disabled(w, "?B_ZASTOSUJ"));

    edytuj(w, 190);
    EXPECT_TRUE(d.hidden(w, "?DPK:NAZWA")) << "a greyed option opens no editor";

    d.press(w, "?B_ZASTOSUJ");
    EXPECT_TRUE(d.disabled(w, "?B_ZASTOSUJ"));
    EXPECT_EQ(stored(185), "automatycznie");
    EXPECT_EQ(stored(190), "tak");
    EXPECT_EQ(stored(185, rok2025), "ręcznie") << "an ordinary parameter is the working year's alone";

    const db::Result log = sql("select id_opcje, id_firmy, id_lata_obrot, id_uzytkownika, data_zmiany, zmiana_z, zmiana_na "
                               "from OPCJE_LOG order by id_opcje");
    ASSERT_EQ(log.rows.size(), 2u);
    const QVariantList expected185{185, qlonglong(alfa), qlonglong(rok2026), qlonglong(adam), qlonglong(coredata::today()),
                                   QStringLiteral("ręcznie"), QStringLiteral("automatycznie")};
    for (int i = 0; i < expected185.size(); ++i)
        EXPECT_EQ(log.rows[0].value(i).toString(), expected185[i].toString()) << i;
    EXPECT_EQ(log.rows[1].value(5).toString(), "nie");
    EXPECT_EQ(log.rows[1].value(6).toString(), "tak");

    // nothing changed since: a second save writes no row
    zamknijBezPytania(w);
    EXPECT_EQ(count("OPCJE_LOG"), 2);
}

// The opening, each build of the option list and the save show the wait
// pointer while they work and give the arrow back.
TEST_F(ParamSysTest, LoadingBuildingTheListAndSavingShowTheWaitCursor)
{
    parametr(185, "ręcznie");
    rt::WindowPtr w;
    const testsupport::WaitSteps steps = {
        {"the opening", [&] { w = otworz(); }},
        {"another topic", [&] { d.choose(w, "?LIST1", "Wysyłka SMS"); }},
        {"another group", [&] { d.choose(w, "?LIST4", "rozrachunki"); }},
        {"the save", [&] {
             d.choose(w, "?LIST4", "<wszystkie grupy>");
             d.choose(w, "?LIST1", "Wszystkie tematy");
             wybierz(w, 185, "automatycznie");
             d.press(w, "?B_ZASTOSUJ");
         }},
    };
    EXPECT_EQ(testsupport::stepsWithoutWait(d, [&] { return w->thread(); }, steps, [&] { d.settle(w); }), QStringList{});
    EXPECT_EQ(stored(185), "automatycznie");
    zamknijBezPytania(w);
}

// A parameter kept alike in every year is written into each of them, kept
// within its dates, and logged once under the working year.
TEST_F(ParamSysTest, ADateParameterIsStoredAsADayNumberInEveryYear)
{
    struct Case { const char *typed; QDate kept; } cases[] = {
        {"15-06-2015", QDate(2014, 12, 31)}, {"01-01-2013", QDate(2013, 12, 31)}, {"30-06-2014", QDate(2014, 6, 30)}};
    auto w = otworz();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        edytuj(w, 322);
        ASSERT_FALSE(d.hidden(w, "?ENTRY_KONTROL"));
        d.type(w, "?ENTRY_KONTROL", c.typed);
        EXPECT_EQ(pokazana(w, 322), c.kept.toString("dd-MM-yyyy"));
        d.press(w, "?B_ZASTOSUJ");
        const QString day = QString::number(coredata::toDayNumber(c.kept));
        EXPECT_EQ(stored(322, rok2025), day);
        EXPECT_EQ(stored(322, rok2026), day);
    }
    EXPECT_EQ(count("OPCJE_LOG", "id_opcje = 322 and id_lata_obrot = ?", {qlonglong(rok2026)}), 3);
    EXPECT_EQ(count("OPCJE_LOG", "id_lata_obrot <> ?", {qlonglong(rok2026)}), 0);
    zamknijBezPytania(w);
}

TEST_F(ParamSysTest, ADateThatIsNoDateIsRefusedWhereItIsTypedAndTheBoundsHoldForRealDatesOnly)
{
    parametr(322, QString::number(coredata::toDayNumber(QDate(2014, 6, 30))));
    auto w = otworz();
    for (const char *typed : {"31-02-2014", "12-13-2014", "ala"}) {
        SCOPED_TRACE(typed);
        edytuj(w, 322);
        d.type(w, "?ENTRY_KONTROL", typed);
        d.expectMessage(QStringLiteral("\"%1\" nie jest poprawną datą.").arg(typed));
        d.settle(w);
        EXPECT_FALSE(d.hidden(w, "?ENTRY_KONTROL"));
        EXPECT_EQ(w->focus(), w->ctl("?ENTRY_KONTROL"));
        EXPECT_EQ(pokazana(w, 322), "30-06-2014");
        d.type(w, "?ENTRY_KONTROL", "30-06-2014");
    }
    // an empty date is no date to keep within the bounds
    edytuj(w, 322);
    d.type(w, "?ENTRY_KONTROL", "");
    EXPECT_EQ(pokazana(w, 322), "");
    d.press(w, "?B_ZASTOSUJ");
    d.settle(w);
    EXPECT_EQ(stored(322), "");
    zamknijBezPytania(w);
}

// Another window open: neither "Zastosuj" nor "&Tak" on closing saves.
TEST_F(ParamSysTest, OtherOpenWindowsRefuseTheSave)
{
    auto w = otworz();
    wybierz(w, 185, "ręcznie");
    rt::DANE_WATKI().add(4242, 0);
    d.press(w, "?B_ZASTOSUJ");
    d.expectMessage(kInneOkna);
    d.press(w, "?B_ANULUJ");
    d.expectMessage("Czy chcesz zapisać zmiany?", 1);
    d.expectMessage(kInneOkna);
    d.settle(w);
    EXPECT_TRUE(w->isOpen());
    EXPECT_EQ(stored(185), "automatycznie");
    EXPECT_EQ(count("OPCJE_LOG"), 0);

    rt::DANE_WATKI().removeThread(4242);
    d.press(w, "?B_ANULUJ");
    d.expectMessage("Czy chcesz zapisać zmiany?", 1);
    d.waitClosed(w);
    EXPECT_EQ(stored(185), "ręcznie");
}

// "&Anuluj" keeps the window and the edit, "&Nie" closes without saving.
TEST_F(ParamSysTest, TheCloseQuestionKeepsOrDropsTheEdits)
{
    auto w = otworz();
    const auto box = [&] {
        d.press(w, "?B_ANULUJ");
        const ui::MessageRecord m = d.waitMessage();
        EXPECT_EQ(m.request.caption, "KV-Zordi: Pytanie");
        EXPECT_EQ(m.request.buttons, (QStringList{"&Tak", "&Nie", "&Anuluj"}));
        return m;
    };
    wybierz(w, 230, "roku");
    d.answer(box(), "&Anuluj");
    d.settle(w);
    EXPECT_TRUE(w->isOpen());
    EXPECT_EQ(pokazana(w, 230), "roku");
    d.answer(box(), "&Nie");
    d.waitClosed(w);
    EXPECT_EQ(stored(230), "okresu");
    EXPECT_EQ(count("OPCJE_LOG"), 0);
}

// A save the database refuses halfway stores nothing at all, and the window
// keeps every edit and its question.
TEST_F(ParamSysTest, AFailedSaveStoresNothingAndKeepsTheEdits)
{
    sql("create trigger pelny_log before insert on OPCJE_LOG when new.id_opcje = 230 begin select raise(abort, 'dziennik zmian jest pełny'); end");
    auto w = otworz();
    wybierz(w, 105, "typu dokumentu");
    wybierz(w, 230, "roku");
    d.press(w, "?B_ZASTOSUJ");
    d.expectMessage("dziennik zmian jest pełny");
    d.settle(w);
    EXPECT_EQ(stored(105), "dziennika") << "the parameter saved before the failure went back too";
    EXPECT_EQ(stored(230), "okresu");
    EXPECT_EQ(count("OPCJE_LOG"), 0);
    EXPECT_FALSE(d.disabled(w, "?B_ZASTOSUJ"));
    EXPECT_EQ(pokazana(w, 105), "typu dokumentu");

    sql("drop trigger pelny_log");
    d.press(w, "?B_ANULUJ");
    d.expectMessage("Czy chcesz zapisać zmiany?", 1);
    d.waitClosed(w);
    EXPECT_EQ(stored(105), "typu dokumentu");
    EXPECT_EQ(stored(230), "roku");
    EXPECT_EQ(count("OPCJE_LOG"), 2);
}

// The search takes the typed text literally, wildcards and all; groups and
// topics narrow together.
TEST_F(ParamSysTest, TheSearchMatchesItsTextLiterally)
{
    struct Opcja { int id; const char *name; } nowe[] = {{901, "Rabat 5% od ceny"}, {902, "Rabat 50 zł od ceny"}, {903, "Rabat_specjalny"}};
    for (auto [id, name] : nowe) {
        sql("insert into OPCJE (id_opcje, nazwa_opcji, kontrolka, czy_sys, id_grupy_opcje, id_tematy_opcje, sortowanie) "
            "values (?, ?, 'E', 1, 3, 9, ?)",
            {id, QString::fromUtf8(name), id});
        sql("insert into OPCJE_SYSTEMOWE (id_firmy, id_lata_obrot, id_opcje, nazwa_wartosci) values (?, ?, ?, '')",
            {qlonglong(alfa), qlonglong(rok2026), id});
    }
    auto w = otworz();
    struct Case { const char *typed; QStringList listed; } cases[] = {
        {"5%", {"Rabat 5% od ceny"}}, {"t_s", {"Rabat_specjalny"}}, {"rabat 5", {"Rabat 5% od ceny", "Rabat 50 zł od ceny"}}};
    for (const auto &c : cases) {
        d.type(w, "?SZUKAJ", QString::fromUtf8(c.typed));
        EXPECT_EQ(d.column(w, "?LIST2", 0), c.listed) << c.typed;
    }
    d.choose(w, "?LIST1", "Wysyłka SMS");
    EXPECT_EQ(d.value(w, "?SZUKAJ"), "") << "another topic empties the search";
    EXPECT_EQ(d.column(w, "?LIST2", 0).size(), 4);   // 314, 315, 316, 317
    d.choose(w, "?LIST4", "rozrachunki");
    EXPECT_TRUE(d.column(w, "?LIST2", 0).isEmpty()) << "no SMS parameter is a settlement one";
    zamknijBezPytania(w);
}

// Without a working fiscal year the window does not stay.
TEST_F(ParamSysTest, WithoutAFiscalYearTheWindowClosesAtOnce)
{
    DANE_LATA_OBROTOWE = 0;
    const int t = d.start("ParamSys", "1", "");
    EXPECT_TRUE(d.waitThreadEnded(t));
    EXPECT_TRUE(d.noMessagePending());
    EXPECT_EQ(rt::DANE_WATKI().count(), 0);
}

// The SMS log-in is stored encrypted: neither its text nor its base64 is in
// the database, and the editor shows and offers it again after reopening.
TEST_F(ParamSysTest, TheSmsLogInIsStoredEncryptedAndReadBack)
{
    static QStringList offered;
    offered.clear();
    rt::procedures::add("SMSLogin", [](const QString &login, const QString &haslo, const QString &) {
        offered << login.trimmed() + QLatin1Char(':') + haslo;
        years::SMSLogin_ODPOWIEDZ = {QStringLiteral("jan.kowalski").leftJustified(50), QStringLiteral("Tajne-Haslo1")};
        rt::GlobalResponse = 1;
    });
    parametr(319, QString::fromLatin1(QByteArray("stary:haslo").toBase64()));
    auto w = otworz();
    edytuj(w, 315);
    EXPECT_EQ(offered, (QStringList{"stary:haslo"})) << "the older base64 form is read";
    EXPECT_EQ(pokazana(w, 315), "jan.kowalski");
    d.press(w, "?B_ZASTOSUJ");
    for (long rok : {rok2025, rok2026}) {
        const QString v = stored(319, rok);
        EXPECT_FALSE(v.contains("Tajne-Haslo1"));
        EXPECT_FALSE(v.contains(QString::fromLatin1(QByteArray("jan.kowalski:Tajne-Haslo1").toBase64())));
        EXPECT_NE(v, QString::fromLatin1(QByteArray("stary:haslo").toBase64()));
        EXPECT_FALSE(stored(318, rok).isEmpty());
        EXPECT_EQ(stored(315, rok), "jan.kowalski");
    }
    EXPECT_EQ(QFile::permissions(years::plikKluczaSMS()) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    zamknijBezPytania(w);

    auto again = otworz();
    EXPECT_EQ(pokazana(again, 315), "jan.kowalski");
    edytuj(again, 315);
    EXPECT_EQ(offered.last(), "jan.kowalski:Tajne-Haslo1");
    d.press(again, "?B_ZASTOSUJ");
    zamknijBezPytania(again);
}

// The first Enter on an account-set option opens its editor and nothing more;
// Enter in the editor's read-only entry is its confirmation: the set window opens.
TEST_F(ParamSysTest, EnterOpensTheAccountSetEditorAndASecondEnterItsSetWindow)
{
    auto w = otworz();
    const int row = wiersz(w, 320);
    ASSERT_GT(row, 0);
    d.choose(w, "?LIST2", row);
    d.focus(w, "?LIST2");
    d.key(w, rt::Key::Enter);
    ASSERT_FALSE(d.hidden(w, "?C:NAZWA")) << "Enter on the option opens its editor";
    EXPECT_EQ(w->idOf(w->focus()), QStringLiteral("?C:NAZWA"));
    d.settle(w);
    for (const rt::WindowPtr &open : view.openWindows())
        EXPECT_NE(open->procedure(), QStringLiteral("Konta_parametry")) << "the first Enter opens no set window";
    d.key(w, rt::Key::Enter);
    auto sets = d.waitWindow("Konta_parametry");
    ASSERT_TRUE(sets) << "Enter in the read-only entry opens the set window";
    rt::post(rt::Event::CloseWindow, sets->thread());
    d.waitClosed(sets);
    d.press(w, "?B_ANULUJ");
    d.answer(d.waitMessage(), "&Nie");
    d.waitClosed(w);
}

// The entry with a drop button: leaving it after typing shows the text (a
// currency in capitals) and ends the edit, the current value waiting; Enter
// confirms it a second time, and then the text is looked up and a picker
// opens when it names nothing.
TEST_F(ParamSysTest, TheEntryWithADropButtonLooksTheTextUpAtItsSecondConfirmation)
{
    sql("insert into OPCJE (id_opcje, nazwa_opcji, kontrolka, czy_sys, id_grupy_opcje, id_tematy_opcje, sortowanie) "
        "values (991, 'Waluta sprawozdań', 'W', 1, 0, 0, 1), (992, 'Konto sprawozdań', 'P', 1, 0, 0, 2)");
    for (long rok : {rok2025, rok2026})
        sql("insert into OPCJE_SYSTEMOWE (id_firmy, id_lata_obrot, id_opcje, nazwa_wartosci) values (?, ?, 991, 'PLN'), (?, ?, 992, '201')",
            {qlonglong(alfa), qlonglong(rok), qlonglong(alfa), qlonglong(rok)});
    auto w = otworz();
    auto zastosuj = [&] {
        d.press(w, "?B_ZASTOSUJ");
        d.settle(w);
    };

    // left after typing: shown in capitals, nothing looked up, nothing current yet
    edytuj(w, 991);
    ASSERT_FALSE(d.hidden(w, "?C:NAZWA"));
    d.type(w, "?C:NAZWA", "eur");
    d.settle(w);
    EXPECT_EQ(pokazana(w, 991), "EUR");
    EXPECT_TRUE(d.hidden(w, "?C:NAZWA")) << "the edit ends";
    EXPECT_EQ(w->idOf(w->focus()), QStringLiteral("?LIST2"));
    EXPECT_FALSE(windowOpen(w, "WALUTY"));
    zastosuj();
    EXPECT_EQ(stored(991), "PLN") << "the current value waits for the look-up";

    // typed and Enter: the currency exists and becomes the value
    edytuj(w, 991);
    d.type(w, "?C:NAZWA", "eur");
    d.key(w, rt::Key::Enter);
    EXPECT_FALSE(windowOpen(w, "WALUTY"));
    EXPECT_TRUE(d.hidden(w, "?C:NAZWA"));
    EXPECT_EQ(pokazana(w, 991), "EUR");
    zastosuj();
    EXPECT_EQ(stored(991), "EUR");

    // a currency that does not exist opens the currency list
    edytuj(w, 991);
    d.type(w, "?C:NAZWA", "xyz");
    d.key(w, rt::Key::Enter);
    pick("WALUTY", "PLN");
    d.settle(w);
    EXPECT_EQ(pokazana(w, 991), "PLN");
    zastosuj();
    EXPECT_EQ(stored(991), "PLN");

    // an account is kept at once; only Enter checks it in the chart of accounts
    edytuj(w, 992);
    d.type(w, "?C:NAZWA", "999");
    EXPECT_FALSE(windowOpen(w, "PLANKONT"));
    EXPECT_EQ(pokazana(w, 992), "999");
    edytuj(w, 992);
    d.type(w, "?C:NAZWA", "240");
    d.key(w, rt::Key::Enter);
    EXPECT_FALSE(windowOpen(w, "PLANKONT"));
    EXPECT_EQ(pokazana(w, 992), "240");
    edytuj(w, 992);
    d.type(w, "?C:NAZWA", "998");
    d.key(w, rt::Key::Enter);
    auto plan = d.waitWindow("PLANKONT");
    d.press(plan, "?ZAMKNIJ");
    d.waitClosed(plan);
    d.settle(w);
    zastosuj();
    EXPECT_EQ(stored(992), "998") << "a picker left without a choice leaves its answer as it was";
    zamknijBezPytania(w);
}

// A double click acts by the column the mouse pressed last: on the value it
// opens the editor, on the name it ends an edit and opens none.
TEST_F(ParamSysTest, ADoubleClickOnTheNameColumnEndsTheEditAndOpensNone)
{
    auto w = otworz();
    const int row = wiersz(w, 320);
    ASSERT_GT(row, 0);
    d.doubleClick(w, "?LIST2", row, 2);
    EXPECT_FALSE(d.hidden(w, "?C:NAZWA")) << "the value column opens the editor";
    d.doubleClick(w, "?LIST2", row, 1);
    EXPECT_TRUE(d.hidden(w, "?C:NAZWA")) << "the name column ends the edit";
    d.doubleClick(w, "?LIST2", row, 1);
    EXPECT_TRUE(d.hidden(w, "?C:NAZWA")) << "and opens none";
    d.focus(w, "?LIST2");
    d.key(w, rt::Key::Enter);
    EXPECT_TRUE(d.hidden(w, "?C:NAZWA")) << "Enter counts as a double click on the column pressed last";
    d.doubleClick(w, "?LIST2", row, 2);
    EXPECT_FALSE(d.hidden(w, "?C:NAZWA"));
    zamknijBezPytania(w);
}

// Another workstation writing in the file: the save waits its turn, then
// stores nothing at all and says why in Polish; the window keeps the edits
// and the same save goes through once the other is done.
TEST_F(ParamSysTest, ASaveOnABusyFileStoresNothingAndWorksOnceTheFileIsFree)
{
    auto other = std::make_unique<testsupport::OtherWorkstationWriting>(home.dbPath());
    auto w = otworz();
    wybierz(w, 105, "typu dokumentu");
    wybierz(w, 230, "roku");
    d.press(w, "?B_ZASTOSUJ");
    const auto box = d.expectMessage("inne stanowisko programu");
    EXPECT_FALSE(box.request.text.contains("locked")) << box.request.text.toStdString();
    d.settle(w);
    other.reset();
    EXPECT_EQ(stored(105), "dziennika");
    EXPECT_EQ(stored(230), "okresu");
    EXPECT_EQ(count("OPCJE_LOG"), 0);
    EXPECT_FALSE(d.disabled(w, "?B_ZASTOSUJ"));
    EXPECT_EQ(pokazana(w, 105), "typu dokumentu");

    d.press(w, "?B_ZASTOSUJ");
    d.settle(w);
    EXPECT_TRUE(d.disabled(w, "?B_ZASTOSUJ"));
    EXPECT_EQ(stored(105), "typu dokumentu");
    EXPECT_EQ(stored(230), "roku");
    EXPECT_EQ(count("OPCJE_LOG"), 2);
    zamknijBezPytania(w);
}

// The working year deleted at another workstation while the window is open:
// the save says so, stores nothing and keeps the edits.
TEST_F(ParamSysTest, ASaveIntoAYearDeletedMeanwhileSaysSoAndKeepsTheEdits)
{
    DANE_LATA_OBROT_NAZWA = QStringLiteral("2026");
    auto w = otworz();
    wybierz(w, 105, "typu dokumentu");
    sql("CALL USUN_ROK(?, ?)", {qlonglong(alfa), qlonglong(rok2026)});
    ASSERT_EQ(count("LATA_OBROTOWE", "id_lata_obrot = ?", {qlonglong(rok2026)}), 0);
    d.press(w, "?B_ZASTOSUJ");
    d.expectMessage("roku obrotowego \"2026\" nie ma już w bazie danych");
    d.settle(w);
    EXPECT_EQ(count("OPCJE_SYSTEMOWE", "id_lata_obrot = ?", {qlonglong(rok2026)}), 0);
    EXPECT_EQ(count("OPCJE_LOG"), 0);
    EXPECT_FALSE(d.disabled(w, "?B_ZASTOSUJ"));
    EXPECT_EQ(pokazana(w, 105), "typu dokumentu");
    d.press(w, "?B_ANULUJ");
    d.expectMessage("Czy chcesz zapisać zmiany?", 2);
    d.waitClosed(w);
}
