#include "workplace_fixture.h"

#include <libs/commonfuncs/data_wpisana.h>
#include <libs/pickers/pickers.h>
#include <libs/placeholders/placeholders.h>

#include "runtime/calllog.h"
#include "runtime/input.h"

namespace {

// The company form's lists of addresses and tax offices with their row forms.
class FirmaListyTest : public WorkplaceTest {
protected:
    void SetUp() override
    {
        WorkplaceTest::SetUp();
        pickers::registerPickerProcedures();
        placeholders::registerPlaceholderProcedures();
        user("ADAM");
        alfa = company("Alfa");
        DANE_ID_FIRMY = alfa;
        Kopiuj_adres = 0;
    }
    long alfa = 0;
};

} // namespace

TEST_F(FirmaListyTest, AddressesByKindWithThePostalCodeLookUpAndTheCopy)
{
    auto w = daneFirmy();
    d.press(w, "?INSERT");
    auto f = d.waitWindow("Up_Adresy");
    EXPECT_EQ(f->title(), "Adresy siedziby /Dodaj");
    d.type(f, "?ADF:DATA_OD", "01-01-2025");
    d.type(f, "?ADF:ULICA", "Marszałkowska");
    d.type(f, "?ADF:KOD_POCZTOWY", "00-001");
    EXPECT_EQ(d.value(f, "?ADF:MIEJSCOWOSC"), "Warszawa");
    EXPECT_EQ(d.value(f, "?ADF:POCZTA"), "Warszawa");
    EXPECT_EQ(d.value(f, "?ADF:WOJEWODZTWO"), "mazowieckie");
    d.type(f, "?ADF:KOD_POCZTOWY", "30-001");
    EXPECT_EQ(d.value(f, "?ADF:MIEJSCOWOSC"), "Warszawa") << "the town is no longer empty";
    d.type(f, "?ADF:E_MAIL", "biuro@alfa.pl");
    d.press(f, "?OK");
    d.waitClosed(f);
    d.settle(w);
    EXPECT_EQ(count("ADRESY_FIRMY", "ID_FIRMY = ? and TYP_ADRESU = 'S' and MIEJSCOWOSC = 'Warszawa'", {qlonglong(alfa)}), 1);
    EXPECT_EQ(d.column(w, "?LIST:2", 1), QStringList{"Marszałkowska"});
    EXPECT_EQ(d.value(w, "?E_MAIL"), "biuro@alfa.pl");

    // after a change of tab the new correspondence address copies the seat
    d.post(w, rt::Event::NewSelection, "?SHEET1");   // the tab changes
    d.settle(w);
    d.press(w, "?INSERT:2");
    f = d.waitWindow("Up_Adresy_Alias1");
    EXPECT_EQ(f->title(), "Adresy do korespondencji /Dodaj");
    EXPECT_EQ(d.value(f, "?AF1:ULICA"), "Marszałkowska");
    d.press(f, "?OK");
    d.waitClosed(f);
    d.settle(w);
    EXPECT_EQ(count("ADRESY_FIRMY", "ID_FIRMY = ? and TYP_ADRESU = 'K' and ULICA = 'Marszałkowska'", {qlonglong(alfa)}), 1);
    // once saved, the next one starts empty
    d.press(w, "?INSERT:3");
    f = d.waitWindow("Up_Adresy_Alias2");
    EXPECT_EQ(d.value(f, "?AF2:ULICA"), "");
    d.press(f, "?CANCEL");
    d.waitClosed(f);
}

// The mail program gets "mailto: " and the address whatever it holds, encoded
// so that it stays one recipient; only an empty address is refused.
TEST_F(FirmaListyTest, TheMailButtonOpensTheEncodedAddressOrRefusesAnEmptyOne)
{
    struct Case { const char *mail, *url; } cases[] = {
        {"a+b@alfa.pl", "openUrl mailto:%20a%2Bb@alfa.pl"},
        {"x@a.pl?cc=y@b.pl", "openUrl mailto:%20x@a.pl%3Fcc%3Dy@b.pl"},
        {"a@b.pl, c@d.pl", "openUrl mailto:%20a@b.pl%2C%20c@d.pl"},
        {"a@b.pl;c@d.pl", "openUrl mailto:%20a@b.pl%3Bc@d.pl"},
        {"-x biuro@alfa.pl", "openUrl mailto:%20-x%20biuro@alfa.pl"},
        {"", nullptr},
        {"   ", nullptr},
    };
    int day = 0;
    for (const auto &c : cases)
        sql("insert into ADRESY_FIRMY (ID_FIRMY, TYP_ADRESU, DATA_OD, E_MAIL) values (?, 'S', ?, ?)",
            {qlonglong(alfa), ++day, QString::fromUtf8(c.mail)});
    auto w = daneFirmy();
    int row = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mail);
        rt::calllog::clear();
        d.choose(w, "?LIST:2", ++row);
        d.press(w, "?B_MAIL_1");
        if (c.url) {
            d.settle(w);
            EXPECT_EQ(rt::calllog::matching("openUrl"), QStringList{QString::fromUtf8(c.url)});
        } else {
            auto box = d.expectMessage("Proszę wpisać adres e-mail.");
            EXPECT_EQ(box.request.caption, "KV-Zordi: Informacja");
            EXPECT_EQ(box.request.icon, rt::Icon::Information);
            d.settle(w);
            EXPECT_TRUE(rt::calllog::matching("openUrl").isEmpty());
        }
    }
}

// The address form's own mail button does the same with what is typed.
TEST_F(FirmaListyTest, TheAddressFormsMailButtonSendsWhatIsTyped)
{
    auto w = daneFirmy();
    d.press(w, "?INSERT");
    auto f = d.waitWindow("Up_Adresy");
    rt::calllog::clear();
    d.type(f, "?ADF:E_MAIL", "biuro@alfa.pl?subject=x");
    d.press(f, "?B_MAIL");
    d.settle(f);
    EXPECT_EQ(rt::calllog::matching("openUrl"), QStringList{"openUrl mailto:%20biuro@alfa.pl%3Fsubject%3Dx"});
    d.press(f, "?CANCEL");
    d.waitClosed(f);
}

TEST_F(FirmaListyTest, TaxOfficesAreChosenAndTheFirstBecomesTheDefault)
{
    auto w = daneFirmy();
    // a cancelled insert changes no default
    d.press(w, "?INSERT:5");
    auto f = d.waitWindow("Up_Urzedy_Firmy");
    d.press(f, "?CANCEL");
    d.waitClosed(f);
    d.settle(w);

    d.press(w, "?INSERT:5");
    f = d.waitWindow("Up_Urzedy_Firmy");
    EXPECT_EQ(f->title(), "Firma/Urzędy skarbowe/Dodaj");
    d.type(f, "?URF:DATA_OD", "01-01-2025");
    d.press(f, "?OK");
    auto box = d.expectMessage("Podana nazwa urzędu nie występuje w tabeli Urzędów Skarbowych", 2);
    EXPECT_EQ(box.request.caption, "KV-Zordi: Informacja");
    d.settle(f);
    EXPECT_EQ(count("URZEDY_FIRMY"), 0);
    d.press(f, "?B_URZEDY");
    auto picker = d.waitWindow("URZEDY");
    d.choose(picker, "?LISTA", 2);
    d.press(picker, "?WYBIERZ");
    d.waitClosed(picker);
    d.press(f, "?OK");
    d.waitClosed(f);
    d.settle(w);
    EXPECT_EQ(count("URZEDY_FIRMY", "ID_FIRMY = ? and TYP_URZEDU = 'US'", {qlonglong(alfa)}), 1);
    const auto rows = d.rows(w, "?LIST:6");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].icon, "~boxon_red.ico") << "the first office is the default";
    d.press(w, "?OK");
    d.waitClosed(w);
    EXPECT_EQ(value("select id_urzedu_domyslnego from FIRMA where id_firmy = ?", {qlonglong(alfa)}).toLongLong(),
              value("select ID_URZEDU from URZEDY_FIRMY").toLongLong());
}

// Deleting the row of a default clears the default, for offices and accounts
// alike; "Ustaw jako domyślny" marks the selected row; "&Nie" keeps both.
TEST_F(FirmaListyTest, DefaultsFollowTheirRows)
{
    sql("insert into URZEDY_FIRMY (ID_URZEDU, ID_FIRMY, TYP_URZEDU, DATA_OD) values (1, ?, 'US', 1), (2, ?, 'US', 2)",
        {qlonglong(alfa), qlonglong(alfa)});
    sql("insert into RACHUNEK_FIRMY (ID_FIRMY, KOD_RACHUNKU, NUMER_RACHUNKU) values (?, 1, '11'), (?, 2, '22')",
        {qlonglong(alfa), qlonglong(alfa)});
    struct Case { const char *list, *button, *del, *column; } cases[] = {
        {"?LIST:6", "?B_DOMYSLNY_2", "?DELETE:5", "id_urzedu_domyslnego"},
        {"?LIST:5", "?B_DOMYSLNY", "?DELETE:4", "id_rachunku_domyslnego"},
    };
    for (const auto &c : cases) {
        auto w = daneFirmy();
        d.choose(w, c.list, 2);
        d.press(w, c.button);
        auto rows = d.rows(w, c.list);
        EXPECT_EQ(rows[0].icon, "") << c.list;
        EXPECT_EQ(rows[1].icon, "~boxon_red.ico") << c.list;
        d.press(w, c.del);
        d.expectMessage("Potwierdzasz usunięcie wybranej pozycji?", 2);
        d.settle(w);
        EXPECT_EQ(d.rows(w, c.list).size(), 2u) << c.list;
        d.press(w, c.del);
        d.expectMessage("Potwierdzasz usunięcie wybranej pozycji?", 1);
        d.settle(w);
        EXPECT_EQ(d.rows(w, c.list).size(), 1u) << c.list;
        d.press(w, "?OK");
        d.waitClosed(w);
        EXPECT_EQ(value(QStringLiteral("select %1 from FIRMA where id_firmy = ?").arg(c.column), {qlonglong(alfa)}).toLongLong(), 0)
            << c.column;
        d.waitThreadEnded(w->thread());
    }
}

// A row the database refuses to delete stays in its list, and the user is
// told why; the company form goes on working.
TEST_F(FirmaListyTest, ARowTheDatabaseKeepsStaysListedWithTheReason)
{
    sql("insert into ADRESY_FIRMY (ID_FIRMY, TYP_ADRESU, DATA_OD, ULICA) values (?, 'S', 1, 'Długa')", {qlonglong(alfa)});
    sql("insert into URZEDY_FIRMY (ID_URZEDU, ID_FIRMY, TYP_URZEDU, DATA_OD) values (1, ?, 'US', 1)", {qlonglong(alfa)});
    struct Case { const char *table, *list, *del; } cases[] = {
        {"ADRESY_FIRMY", "?LIST:2", "?DELETE"},
        {"URZEDY_FIRMY", "?LIST:6", "?DELETE:5"},
    };
    for (const auto &c : cases) {
        sql(QStringLiteral("create trigger ZATRZYMAJ before delete on %1 begin select raise(abort, 'wiersz zatrzymany'); end")
                .arg(QLatin1String(c.table)));
        auto w = daneFirmy();
        d.press(w, c.del);
        d.expectMessage("Potwierdzasz usunięcie wybranej pozycji?", 1);
        EXPECT_EQ(d.expectMessage("wiersz zatrzymany").request.caption, "KV-Zordi: Ostrzeżenie") << c.table;
        d.settle(w);
        EXPECT_EQ(d.rows(w, c.list).size(), 1u) << c.table;
        EXPECT_EQ(count(c.table, "ID_FIRMY = ?", {qlonglong(alfa)}), 1) << c.table;

        sql("drop trigger ZATRZYMAJ");
        d.press(w, c.del);
        d.expectMessage("Potwierdzasz usunięcie wybranej pozycji?", 1);
        d.settle(w);
        EXPECT_EQ(d.rows(w, c.list).size(), 0u) << c.table;
        EXPECT_EQ(count(c.table, "ID_FIRMY = ?", {qlonglong(alfa)}), 0) << c.table;
        d.press(w, "?OK");
        d.waitClosed(w);
        d.waitThreadEnded(w->thread());
    }
}

// A date that is no date is refused where it is typed, in the company form
// and in its address form; nothing takes its place.
TEST_F(FirmaListyTest, ADateThatIsNoDateIsRefusedWhereItIsTyped)
{
    const QString blad = QStringLiteral("\"31-02-2024\" nie jest poprawną datą. Podaj istniejącą datę w postaci dd-mm-rrrr.");
    sql("update FIRMA set data_rej = ? where id_firmy = ?", {qlonglong(coredata::toDayNumber(QDate(2020, 3, 1))), qlonglong(alfa)});
    auto w = daneFirmy();
    d.type(w, "?FIR:DATA_REJ", "31-02-2024");
    d.expectMessage(blad);
    d.settle(w);
    EXPECT_EQ(w->focus(), w->ctl("?FIR:DATA_REJ"));
    EXPECT_EQ(d.value(w, "?FIR:DATA_REJ"), "31-02-2024") << "not today's date in its place";

    d.press(w, "?INSERT");
    auto f = d.waitWindow("Up_Adresy");
    d.type(f, "?ADF:DATA_OD", "31-02-2024");
    d.expectMessage(blad);
    d.settle(f);
    EXPECT_EQ(f->focus(), f->ctl("?ADF:DATA_OD"));
    d.type(f, "?ADF:ULICA", "Długa");
    d.press(f, "?OK");
    d.expectMessage(blad);
    d.settle(f);
    EXPECT_TRUE(f->isOpen());
    EXPECT_EQ(count("ADRESY_FIRMY", "ID_FIRMY = ?", {qlonglong(alfa)}), 0);
    d.press(f, "?CANCEL");
    d.waitClosed(f);

    // the company form refuses its save as well, and the stored date stays
    d.press(w, "?OK");
    d.expectMessage(blad);
    d.settle(w);
    EXPECT_TRUE(w->isOpen());
    EXPECT_EQ(value("select data_rej from FIRMA where id_firmy = ?", {qlonglong(alfa)}).toLongLong(),
              coredata::toDayNumber(QDate(2020, 3, 1)));
    d.type(w, "?FIR:DATA_REJ", "29-02-2024");
    d.press(w, "?OK");
    d.waitClosed(w);
    EXPECT_EQ(value("select data_rej from FIRMA where id_firmy = ?", {qlonglong(alfa)}).toLongLong(),
              coredata::toDayNumber(QDate(2024, 2, 29)));
}

// The tax office's date: a text that is no date is refused where it is typed
// and at "Zapisz"; the row is never saved without its date.
TEST_F(FirmaListyTest, TheTaxOfficesDateThatIsNoDateIsRefused)
{
    auto w = daneFirmy();
    d.press(w, "?INSERT:5");
    auto f = d.waitWindow("Up_Urzedy_Firmy");
    d.press(f, "?B_URZEDY");
    auto picker = d.waitWindow("URZEDY");
    d.choose(picker, "?LISTA", 2);
    d.press(picker, "?WYBIERZ");
    d.waitClosed(picker);
    for (const char *text : {"31-02-2025", "29-02-2025", "31-04-2025", "32-01-2025", "15-13-2025", "00-01-2025", "ab-cd-efgh"}) {
        SCOPED_TRACE(text);
        const QString blad = QStringLiteral("\"%1\" nie jest poprawną datą. Podaj istniejącą datę w postaci dd-mm-rrrr.")
                                 .arg(QString::fromLatin1(text));
        d.type(f, "?URF:DATA_OD", text);
        d.expectMessage(blad);
        d.settle(f);
        EXPECT_EQ(f->focus(), f->ctl("?URF:DATA_OD"));
        EXPECT_EQ(d.value(f, "?URF:DATA_OD"), QString::fromLatin1(text)) << "the text stays for mending";
        d.press(f, "?OK");
        d.expectMessage(blad);
        d.settle(f);
        EXPECT_TRUE(f->isOpen());
        EXPECT_EQ(count("URZEDY_FIRMY"), 0);
    }
    d.type(f, "?URF:DATA_OD", "28-02-2025");
    d.press(f, "?OK");
    d.waitClosed(f);
    EXPECT_EQ(value("select DATA_OD from URZEDY_FIRMY").toLongLong(), coredata::toDayNumber(QDate(2025, 2, 28)));
    d.settle(w);
    d.press(w, "?CANCEL");
    d.waitClosed(w);
}

// A dictionary that cannot be read is reported in the server's words; it is
// not taken for an office that is missing.
TEST_F(FirmaListyTest, AnUnreadableOfficesDictionaryIsReportedAsSuch)
{
    auto w = daneFirmy();
    d.press(w, "?INSERT:5");
    auto f = d.waitWindow("Up_Urzedy_Firmy");
    d.type(f, "?URF:DATA_OD", "01-01-2025");
    sql("alter table URZEDY rename to URZEDY_ODLOZONE");
    d.press(f, "?OK");
    const auto box = d.waitMessage();
    EXPECT_FALSE(box.request.text.contains("Podana nazwa urzędu")) << box.request.text.toStdString();
    EXPECT_TRUE(box.request.text.contains("URZEDY")) << box.request.text.toStdString();
    EXPECT_EQ(box.request.caption, "KV-Zordi: Ostrzeżenie");
    d.answer(box, 1);
    d.settle(f);
    sql("alter table URZEDY_ODLOZONE rename to URZEDY");
    EXPECT_TRUE(f->isOpen());
    EXPECT_EQ(count("URZEDY_FIRMY"), 0);
    d.press(f, "?CANCEL");
    d.waitClosed(f);
    d.settle(w);
    d.press(w, "?CANCEL");
    d.waitClosed(w);
}

// The key that saves, typed in a date that does not exist, leaves the field
// and saves at one stroke: the user hears of the date once; a second press
// of the key is a new stroke and is told again.
TEST_F(FirmaListyTest, TheSaveKeyTypedInARefusedDateTellsItOnceAndEachPressAgain)
{
    struct Case { const char *insert, *form, *date; };
    const Case cases[] = {
        {"?INSERT:5", "Up_Urzedy_Firmy", "?URF:DATA_OD"},
        {"?INSERT", "Up_Adresy", "?ADF:DATA_OD"},
    };
    const QString text = QStringLiteral("31-02-2026");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.form);
        auto company = daneFirmy();
        d.press(company, c.insert);
        auto f = d.waitWindow(QString::fromLatin1(c.form));
        const int date = f->ctl(QString::fromLatin1(c.date));
        const int save = f->state(f->ctl(QStringLiteral("?OK"))).decl.key;
        ASSERT_NE(save, 0) << "the form's OK has no key";
        // the date typed and the key pressed in it: the field is left and the form saved at one stroke
        rt::input::Action stroke = rt::input::type(f, date, text);
        for (rt::EventMsg &m : rt::input::key(f, save))
            stroke.push_back(std::move(m));
        rt::input::post(f, std::move(stroke));
        d.expectMessage(bladDaty(text));
        d.settle(f);
        if (auto again = view.pendingMessage()) {
            ADD_FAILURE() << "the date is told twice for one stroke";
            d.answer(*again, 1);
            d.settle(f);
        }
        EXPECT_TRUE(f->isOpen());
        // the key again, the text as it was: a new stroke, told again
        d.key(f, save);
        d.expectMessage(bladDaty(text));
        d.settle(f);
        EXPECT_TRUE(d.noMessagePending()) << "the second stroke is told twice";
        EXPECT_TRUE(f->isOpen());
        EXPECT_EQ(f->focus(), date) << "the date is not the field to mend";
        d.press(f, "?CANCEL");
        d.waitClosed(f);
        d.settle(company);
        d.press(company, "?CANCEL");
        d.waitClosed(company);
    }
}
