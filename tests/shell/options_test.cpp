/*
 * Stores option rows in the database, runs the shell's loaders and compares the globals, the
 * theme, the maximizing margins and the frame's fields they leave behind. The fixture fixes the
 * user, the company and the fiscal year; user settings and company parameters go to two tables,
 * each with a helper of its own. A row takes effect only at the next load, so a test writes first,
 * loads, and then reads. The loaders are also run repeatedly within one test, which shows that a
 * reload replaces what the previous one set.
 */
#include "road_fixture.h"

#include "runtime/maximizing.h"
#include "runtime/standins.h"

#include <map>

// The user's settings and the company's parameters as the options load reads them.
class OptionsTest : public ShellTest {
protected:
    // Company 1, fiscal year 7 and user JAN are also written into the SQL of the two helpers
    // below. Change one of them here and the rows no longer belong to the context the loaders work
    // in.
    void SetUp() override
    {
        ShellTest::SetUp();
        company(1, QStringLiteral("Alfa"));
        year(7, 1, QDate(2015, 1, 1), QDate(2015, 12, 31));
        DANE_ID_UZYT = QStringLiteral("JAN");
        DANE_ID_FIRMY = 1;
        DANE_LATA_OBROTOWE = 7;
    }
    // Tests call this again for an option already stored and count on the new row taking the place
    // of the old one, as option 59 does in each pass of the wallpaper test.
    void setting(long option, const QString &value, long firm = 1)
    {
        sql(QStringLiteral("insert or replace into OPCJE_UZYTKOWNIKA (id_firmy, id_uzyt, id_opcje, nazwa_wartosci) values (?, 'JAN', ?, ?)"),
            {qlonglong(firm), qlonglong(option), value});
    }
    // A plain insert, unlike the one for user settings: a test that gives an option a new value
    // empties the table first.
    void parameter(long option, const QString &value)
    {
        sql(QStringLiteral("insert into OPCJE_SYSTEMOWE (id_firmy, id_lata_obrot, id_opcje, nazwa_wartosci) values (1, 7, ?, ?)"),
            {qlonglong(option), value});
    }
};

// No option row is written here, so these are the values an absent row has to give. They are not
// uniformly zero, so a new option needs its own default checked.
TEST_F(OptionsTest, MissingSettingsGiveTheDefaults)
{
    shell::MainFrame frame;
    shell::Wczytaj_opcje(frame);
    EXPECT_EQ(GGG::AUTOUZUPELNIANIE_KONTRAHENTA.get(), 1);
    EXPECT_EQ(GGG::AUTOUZUPELNIANIE_OPISU.get(), 1);
    EXPECT_EQ(GGG::AUTOUZUPELNIANIE_KONTA.get(), 0);
    EXPECT_EQ(GGG::OPISY_DLA_FIRMY.get(), 0);
    EXPECT_EQ(GGG::SLOWNIK_PALIW_DLA_FIRMY.get(), 0);
    EXPECT_EQ(GGG::KOLEJNY_WG_NAZWY.get(), 1);
    EXPECT_EQ(GGG::PARAMETR_UZ_TOOLBAR.get(), 1);
    EXPECT_EQ(GGG::PARAMETR_UZ_GRAFIKA.get(), 1);
    EXPECT_EQ(DANE_WYLACZ_SZAROSC.get(), 0);
    EXPECT_TRUE(rt::GlobalTheme().ISTHEMEACTIVE());
    EXPECT_EQ(GGG::MAKSYMALIZACJA_ZORDI.get(), 0);
    EXPECT_EQ(frame.RibbonChosen, 0);
    EXPECT_EQ(DANE_SPOSOB_ZAPISU_VAT.get(), 1);
    EXPECT_EQ(GGG::OPIS_ROZRACH_JAKO_KLASYFIKACJA.get(), 1);
    EXPECT_TRUE(rt::calllog::lines().contains(QStringLiteral("LADUJOPERACJEDODATKOWE")));
    EXPECT_FALSE(GGG::STAWKI_VAT.get().empty()) << "the seeded VAT rates are cached";
}

// Case and trailing blanks do not matter ("NIE  " still gives 0), but " NIE" is not recognised and
// leaves option 65 at its default of 1. A word does not map to the same number everywhere: "TAK"
// gives 0 for option 68, and "Nie" gives 1 for option 20.
TEST_F(OptionsTest, StoredWordsSetTheirGlobals)
{
    // The reader is a function because the value has to be fetched after the load of its own pass,
    // not when the table is built.
    struct Case { long option; const char *value; std::function<int()> read; int expected; };
    shell::MainFrame frame;
    const Case cases[] = {
        {65, "nie", [] { return int(GGG::AUTOUZUPELNIANIE_KONTRAHENTA.get()); }, 0},
        {66, "NIE  ", [] { return int(GGG::AUTOUZUPELNIANIE_OPISU.get()); }, 0},
        {70, "Tak", [] { return int(GGG::OPISY_DLA_FIRMY.get()); }, 1},
        {71, "TAK", [] { return int(GGG::SLOWNIK_PALIW_DLA_FIRMY.get()); }, 1},
        {72, "numeru analityki", [] { return int(GGG::KOLEJNY_WG_NAZWY.get()); }, 0},
        {67, "NIE", [] { return int(GGG::PARAMETR_UZ_TOOLBAR.get()); }, 0},
        {68, "TAK", [] { return int(GGG::PARAMETR_UZ_GRAFIKA.get()); }, 0},
        {50, "tak ", [] { return int(GGG::AUTOUZUPELNIANIE_KONTA.get()); }, 1},
        {20, "Nie", [] { return int(DANE_WYLACZ_SZAROSC.get()); }, 1},
        {61, "styl klasyczny", [] { return int(rt::GlobalTheme().ISTHEMEACTIVE()); }, 0},
        {62, "KV-Zordi", [] { return int(GGG::MAKSYMALIZACJA_ZORDI.get()); }, 1},
        {75, "wstążka   ", [&frame] { return int(frame.RibbonChosen); }, 1},
        {65, " NIE", [] { return int(GGG::AUTOUZUPELNIANIE_KONTRAHENTA.get()); }, 1},   // a leading blank counts
        {75, "pasek ikon", [&frame] { return int(frame.RibbonChosen); }, 0},
    };
    for (const Case &c : cases) {
        // Emptying the table returns the other options to their defaults, so a case cannot pass on
        // a row left by an earlier one.
        sql(QStringLiteral("delete from OPCJE_UZYTKOWNIKA"));
        setting(c.option, QString::fromUtf8(c.value));
        shell::Wczytaj_opcje(frame);
        EXPECT_EQ(c.read(), c.expected) << c.option << " \"" << c.value << "\"";
    }
}

// Read together, each option is still the user's own in the company
// worked in, and a change between two readings is taken.
TEST_F(OptionsTest, AllStoredWordsAtOnceAreTheUsersInTheCompanyAndReadAnew)
{
    shell::MainFrame frame;
    setting(65, QStringLiteral("NIE"));
    setting(75, QStringLiteral("Wstążka"));
    setting(62, QStringLiteral("KV-Zordi"));
    setting(70, QStringLiteral("TAK"), 2);   // another company's
    sql(QStringLiteral("insert into OPCJE_UZYTKOWNIKA (id_firmy, id_uzyt, id_opcje, nazwa_wartosci) values (1, 'EWA', 71, 'TAK')"));
    shell::Wczytaj_opcje(frame);
    EXPECT_EQ(GGG::AUTOUZUPELNIANIE_KONTRAHENTA.get(), 0);
    EXPECT_EQ(frame.RibbonChosen, 1);
    EXPECT_EQ(GGG::MAKSYMALIZACJA_ZORDI.get(), 1);
    EXPECT_EQ(GGG::OPISY_DLA_FIRMY.get(), 0) << "another company's option";
    EXPECT_EQ(GGG::SLOWNIK_PALIW_DLA_FIRMY.get(), 0) << "another user's option";

    // Option 75 changes its word while 65 loses its row altogether, so the second load must both
    // take a new value and go back from 0 to the default 1.
    setting(75, QStringLiteral("pasek ikon"));
    sql(QStringLiteral("delete from OPCJE_UZYTKOWNIKA where id_opcje = 65"));
    shell::Wczytaj_opcje(frame);
    EXPECT_EQ(frame.RibbonChosen, 0);
    EXPECT_EQ(GGG::AUTOUZUPELNIANIE_KONTRAHENTA.get(), 1);
}

// For option 63 company 1 holds "abc" and company 2 holds "12": the text that is no number is
// passed over and the width becomes 12, although company 1 is the one worked in. The empty text of
// option 64 gives a height of 0.
TEST_F(OptionsTest, MarginsComeFromAnyCompanyWithANumber)
{
    setting(62, QStringLiteral("KV-ZORDI"), 1);
    setting(63, QStringLiteral("abc"), 1);
    setting(63, QStringLiteral("12"), 2);
    setting(64, QStringLiteral(""), 1);
    shell::Wczytaj_opcje();
    EXPECT_EQ(GGG::MAKSYMALIZACJA_MARG_SZER.get(), 12);
    EXPECT_EQ(GGG::MAKSYMALIZACJA_MARG_WYS.get(), 0);
    // the view maximizes child windows with them
    EXPECT_EQ(rt::maximizeMargins(), (rt::MaximizeMargins{true, 12, 0}));

    sql(QStringLiteral("delete from OPCJE_UZYTKOWNIKA where id_opcje = 62"));
    shell::Wczytaj_opcje();
    EXPECT_FALSE(rt::maximizeMargins().own) << "without the option the system's maximizing is used";
}

// Parameter 185 chooses between mode 1 and the manual modes, and 190 matters only within the
// latter: "ręcznie" gives 2 when 190 is absent or "tak", and 3 when it is "nie". The capital Ę in
// "RĘCZNIE" has to compare equal as well.
TEST_F(OptionsTest, VatRecordingModeAndCompanySwitches)
{
    struct { const char *p185; const char *p190; int mode; } cases[] = {
        {"", nullptr, 1}, {"automatycznie", nullptr, 1}, {"ręcznie", nullptr, 2}, {"RĘCZNIE", "nie", 3}, {"Ręcznie", "tak", 2},
    };
    for (auto &c : cases) {
        sql(QStringLiteral("delete from OPCJE_SYSTEMOWE"));
        parameter(185, QString::fromUtf8(c.p185));
        if (c.p190)
            parameter(190, QString::fromUtf8(c.p190));
        shell::Wczytaj_opcje();
        EXPECT_EQ(DANE_SPOSOB_ZAPISU_VAT.get(), c.mode) << c.p185;
    }
    parameter(232, QStringLiteral("tak"));
    parameter(194, QStringLiteral("NIE"));
    shell::Wczytaj_opcje();
    EXPECT_EQ(GGG::WYROZNIKI_ZALEZNE.get(), 1);
    EXPECT_EQ(GGG::OPIS_ROZRACH_JAKO_KLASYFIKACJA.get(), 0);

    // without a fiscal year the company switches keep their values
    sql(QStringLiteral("delete from OPCJE_SYSTEMOWE"));
    // The rows that gave the 1 are already deleted, so the 1 expected after this load cannot have
    // been read from the table.
    DANE_LATA_OBROTOWE = 0;
    shell::Wczytaj_opcje();
    EXPECT_EQ(GGG::WYROZNIKI_ZALEZNE.get(), 1);
}

// The picture follows the screen width downwards: 1366 takes the 1280 file and 1024 its own. At
// 1023 no picture is narrow enough, and the 1600 one is tiled instead. The user's own picture is
// tiled too, yet leaves the on flag at 0, as "NIE" does.
TEST_F(OptionsTest, WallpaperByScreenWidth)
{
    struct { const char *choice; int width; const char *file; bool tiled; int on; } cases[] = {
        {"Tak", 1600, "~1600_bg_belvo.jpg", false, 1},
        {"tak", 1366, "~1280_bg_belvo.jpg", false, 1},
        {"tak", 1024, "~1024_bg_belvo.jpg", false, 1},
        {"tak", 1023, "~1600_bg_belvo.jpg", true, 1},
        {"NIE", 1600, "", false, 0},
        {"własna", 1600, "/obrazy/tlo.png", true, 0},
    };
    // Stored for all the cases, though only "własna" may use it; the others must ignore the path.
    setting(60, QStringLiteral("/obrazy/tlo.png"));
    shell::MainFrame frame;
    for (auto &c : cases) {
        setting(59, QString::fromUtf8(c.choice));
        shell::setScreenWidth(c.width);
        shell::Ustaw_tapete(frame);
        EXPECT_EQ(frame.Tapeta.file, QString::fromUtf8(c.file)) << c.choice << " " << c.width;
        EXPECT_EQ(frame.Tapeta.tiled, c.tiled) << c.choice << " " << c.width;
        EXPECT_EQ(frame.Tapeta.on, c.on);
    }
    // The width is not part of the frame, so it would otherwise stay at the last case's 1600 after
    // this test.
    shell::setScreenWidth(1280);
}

// The filter's placeholder is replaced by the id of the rate named "--", or by 0 when there is no
// such rate. P2 is inserted before P1, yet P1 is expected first, so insertion order is not enough.
TEST_F(OptionsTest, DeclarationFiltersGetTheDashRate)
{
    sql(QStringLiteral("insert into DEKLARACJE_FORMULY (ID_DEKLARACJE_WZORZEC, POZYCJA_ID, POZYCJA_NAZWA, FILTR) values (1, 2, 'P2', 'id_stawki in (id_stawki_2_kreski)')"));
    sql(QStringLiteral("insert into DEKLARACJE_FORMULY (ID_DEKLARACJE_WZORZEC, POZYCJA_ID, POZYCJA_NAZWA, FILTR) values (1, 1, 'P1', 'x')"));
    const QString dashes = one(QStringLiteral("select id_stawki from VAT_STAWKI where nazwa = '--'")).toString();
    shell::Wczytaj_opcje();
    const auto rows = GGG::DEKLARACJA_FORMULA.get();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].POZYCJA_NAZWA, "P1");
    EXPECT_EQ(rows[1].FILTR, "id_stawki in (" + (dashes.isEmpty() ? QStringLiteral("0") : dashes) + ")");
}

// The five digits stand for registers S, Z, D, N and U in that order. Rate 1 has S and Z in
// company 1, hence 11000; if company 2's D row were counted too, it would read 11100. Rate 3 has
// no status row and must still be in the list, since a missing one would give an empty text, not
// 00000.
TEST_F(OptionsTest, VatRatesKnowTheRegistersTheyAreActiveInForTheCompany)
{
    sql(QStringLiteral("insert into VAT_STAWKI_STATUS (id_firmy, id_stawki, typ_rejestru) values "
                       "(1, 1, 'S'), (1, 1, 'Z'), (1, 2, 'U'), (2, 1, 'D'), (2, 2, 'N')"));
    shell::Wczytaj_stawki_VAT();
    std::map<long, QString> registers;
    for (const auto &r : GGG::STAWKI_VAT.get())
        registers[r.ID_STAWKI] = QStringLiteral("%1%2%3%4%5").arg(r.REJESTR_S).arg(r.REJESTR_Z).arg(r.REJESTR_D).arg(r.REJESTR_N).arg(r.REJESTR_U);
    EXPECT_EQ(registers[1], "11000");
    EXPECT_EQ(registers[2], "00001");
    EXPECT_EQ(registers[3], "00000");
}
