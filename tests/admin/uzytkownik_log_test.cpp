/*
 * Drives the activity-log window through the headless driver and checks which entries its list
 * shows, in what order and with which texts, and how it is paged, searched and laid out. Tests of
 * the contents store their entries before otworz opens the window, then press, choose or type and
 * read the list back. Sort order and direction are kept by the window from one step to the next,
 * so the steps within a test cannot be rearranged. The list starts by date, newest first.
 */
#include "log_fixture.h"

#include <libs/commonfuncs/drzewo_filtrow.h>
#include <libs/commonfuncs/drzewo.h>

#include "runtime/input.h"

namespace {

class UzytkownikLogTest : public LogTest {};

} // namespace

TEST_F(UzytkownikLogTest, ListsTheNewestFirstWithTheirTextsAndNeverTheHiddenModule)
{
    wpis(adam, alfa, alfa2026, "SYS", "I", QStringLiteral("Utworzenie firmy"), "2026-03-01 08:00:00");
    wpis(ewa, 0, alfa2026, "KSI", "P", QStringLiteral("Bez firmy"), "2026-03-02 09:15:30");
    wpis(adam, alfa, alfa2026, "HID", "I", QStringLiteral("Ukryty"), "2026-03-03 10:00:00");
    wpis(ewa, beta, beta2026, "sys", "X", QStringLiteral("Małe litery"), "2026-03-04 11:00:00");
    // No user, company or year has these numbers; the entry must still be listed, with its first
    // three cells blank.
    wpis(999, 777, 555, "POZ", "", QStringLiteral("Nikogo nie ma"), "2026-03-05 12:00:00");

    auto w = otworz();
    const auto rows = d.rows(w, "?LIST1");
    ASSERT_EQ(rows.size(), 4u);
    // Codes are matched with their case: SYS reads as System, while sys falls to Pozostałe. An
    // empty kind gets the same text as I, and company 0 leaves the name blank.
    const QStringList expected[] = {
        {"", "", "", "05-03-2026", "12:00:00", "Inne operacje", "Pozostałe", "Nikogo nie ma"},
        {"Beta", "B2026", "EWA", "04-03-2026", "11:00:00", "Usunięcie logu", "Pozostałe", "Małe litery"},
        {"", "2026", "EWA", "02-03-2026", "09:15:30", "Poprawianie", "Księga główna", "Bez firmy"},
        {"Alfa", "2026", "ADAM", "01-03-2026", "08:00:00", "Inne operacje", "System", "Utworzenie firmy"},
    };
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].cells, expected[i]) << i;
    EXPECT_EQ(d.value(w, "?S:NAZWA"), "Data");
    EXPECT_TRUE(d.hidden(w, "?SZUKAJ"));
    EXPECT_EQ(d.value(w, "?SZYBKI_FILTR").toInt(), 0);
    // The window's thread is registered while the window is open and must be gone from the
    // register once it is closed.
    EXPECT_TRUE(rt::DANE_WATKI().hasThread(w->thread()));
    zamknij(w);
    EXPECT_FALSE(rt::DANE_WATKI().hasThread(w->thread()));
}

TEST_F(UzytkownikLogTest, ClosesSilentlyWithoutAYearAndOpensOnlyOnce)
{
    DANE_LATA_OBROTOWE = 0;
    const int t = d.start(QStringLiteral("Uzytkownik_log"));
    // The wait comes first: only after the thread has ended does a window that is not found mean
    // that none was opened, and not that it is still on its way.
    EXPECT_TRUE(d.waitThreadEnded(t));
    EXPECT_FALSE(d.findWindow("Uzytkownik_log"));
    EXPECT_TRUE(d.messages().empty());

    DANE_LATA_OBROTOWE = alfa2026;
    auto w = otworz();
    const int second = d.start(QStringLiteral("Uzytkownik_log"));
    EXPECT_TRUE(d.waitThreadEnded(second));
    EXPECT_TRUE(w->isOpen());
}

TEST_F(UzytkownikLogTest, BothKeyOrdersInBothDirections)
{
    wpis(adam, alfa, alfa2026, "SYS", "I", QStringLiteral("Beta"), "2026-03-01 08:00:00");
    wpis(adam, alfa, alfa2026, "SYS", "I", QStringLiteral("Ćma"), "2026-03-02 08:00:00");
    wpis(adam, alfa, alfa2026, "SYS", "I", QStringLiteral("Alfa"), "2026-03-03 08:00:00");
    wpis(adam, alfa, alfa2026, "SYS", "I", QStringLiteral("Cyrk"), "2026-03-04 08:00:00");
    auto w = otworz();
    EXPECT_EQ(szczegoly(w), (QStringList{"Cyrk", "Alfa", "Ćma", "Beta"}));
    d.press(w, "?B_ROS_MAL");
    EXPECT_EQ(szczegoly(w), (QStringList{"Beta", "Ćma", "Alfa", "Cyrk"}));
    // The direction outlasts the change of order, so ascending by date becomes ascending by text.
    // An order that dropped the accent would put Ćma before Cyrk.
    d.choose(w, "?S:NAZWA", QStringLiteral("Identyfikacja operacji"));
    EXPECT_FALSE(d.hidden(w, "?SZUKAJ"));
    EXPECT_EQ(szczegoly(w), (QStringList{"Alfa", "Beta", "Cyrk", "Ćma"})) << "Polish order: Ć after C";
    d.press(w, "?B_ROS_MAL");
    EXPECT_EQ(szczegoly(w), (QStringList{"Ćma", "Cyrk", "Beta", "Alfa"}));
    // Ćma is left out as well, since Ć does not count as C.
    d.type(w, "?SZUKAJ", "C");
    EXPECT_EQ(szczegoly(w), (QStringList{"Cyrk"})) << "the locator narrows to the details that begin with the text";
    d.choose(w, "?S:NAZWA", QStringLiteral("Data"));
    EXPECT_TRUE(d.hidden(w, "?SZUKAJ"));
    EXPECT_EQ(szczegoly(w).size(), 4);
}

TEST_F(UzytkownikLogTest, ReadsAPageAtATimeAndTheNextOneNearItsEnd)
{
    std::vector<db::Params> rows;
    // i / 2 * 60 puts each pair of rows on one minute: 248 and 249 both fall at 02:04. Of such a
    // pair the later row is listed first, so the list runs from 249 down to 000.
    for (int i = 0; i < 250; ++i)
        rows.push_back({qlonglong(adam), qlonglong(alfa), qlonglong(alfa2026), QStringLiteral("SYS"), QStringLiteral("I"),
                        QStringLiteral("Wpis %1").arg(i, 3, 10, QLatin1Char('0')),
                        QDateTime(QDate(2026, 1, 1), QTime(0, 0)).addSecs(i / 2 * 60).toString("yyyy-MM-dd HH:mm:ss")});
    ASSERT_TRUE(db::executeMany(QStringLiteral("insert into UZYTKOWNIK_FK_LOG (ID_UZYTKOWNIKA, ID_FIRMY, ID_LATA_OBROT, "
                                               "MODUL_OPERACJI, RODZAJ_OPERACJI, SZCZEGOLY_OPERACJI, DATACZAS) values (?, ?, ?, ?, ?, ?, ?)"),
                                rows)
                    .ok);
    auto w = otworz();
    EXPECT_EQ(d.rows(w, "?LIST1").size(), 100u);
    // Row 97 of 100 is close enough to the end to bring the second hundred, and row 199 of 200
    // brings the last fifty.
    d.choose(w, "?LIST1", 97);
    ASSERT_EQ(d.rows(w, "?LIST1").size(), 200u);
    d.choose(w, "?LIST1", 199);
    const QStringList all = szczegoly(w);
    ASSERT_EQ(all.size(), 250);
    // two rows share each minute: the pages join on the moment and the row id without a gap or a repeat
    for (int i = 0; i < 250; ++i)
        EXPECT_EQ(all[i], QStringLiteral("Wpis %1").arg(249 - i, 3, 10, QLatin1Char('0'))) << i;
    EXPECT_EQ(w->selected(w->ctl("?LIST1")), 199);

    // The new entry goes on top and shifts the others, so the selection is checked by its text and
    // not by its number. Selections count from 1 and lists from 0: row 199 is all[198], "Wpis
    // 051".
    wpis(adam, alfa, alfa2026, "SYS", "I", QStringLiteral("Nowy"), "2026-06-01 00:00:00");
    d.press(w, "?B_ODSWIEZ");
    EXPECT_EQ(szczegoly(w).value(0), "Nowy");
    EXPECT_EQ(szczegoly(w).value(w->selected(w->ctl("?LIST1")) - 1), all[198]) << "the refresh stays on the row";
}

TEST_F(UzytkownikLogTest, ColumnLayoutIsKeptForTheUser)
{
    auto w = otworz();
    d.focus(w, "?LIST1");
    d.key(w, admin::kPrawyPrzyciskMyszy);
    wybierzZMenu(w, 1);
    auto dlg = d.waitWindow("Konfiguracja kolumn");
    // Only the first width is changed. The eighth reads 400 here and must be 400 again in the
    // stored text, so saving one column keeps the rest.
    EXPECT_EQ(d.value(dlg, "?SZER8"), "400");
    d.type(dlg, "?SZER1", "99");
    d.press(dlg, "?OK");
    d.waitClosed(dlg);
    zamknij(w);
    const QString stored = value(QStringLiteral("select szerokosci from BROWSER_UZYTKOWNIK_OKNO where id_uzytkownika = ?"),
                                 {qlonglong(adam)})
                               .toString();
    EXPECT_TRUE(stored.startsWith(";99;50;45;44;32;53;50;400;0;")) << stored.toStdString();
    EXPECT_EQ(stored.count(';'), 30);
    EXPECT_EQ(KONFIGURACJA_OKNA(2, 35, QString()), stored);
}

// Keys typed on the list reach its locator: the date orders step to the
// first entry whose date begins with the digit, the text order types into
// the search entry and narrows the list.
TEST_F(UzytkownikLogTest, KeysTypedOnTheListReachItsLocator)
{
    wpis(adam, alfa, alfa2026, "SYS", "I", QStringLiteral("Beta"), "2026-03-01 08:00:00");
    wpis(adam, alfa, alfa2026, "SYS", "I", QStringLiteral("Ćma"), "2026-03-14 08:00:00");
    wpis(adam, alfa, alfa2026, "SYS", "I", QStringLiteral("Alfa"), "2026-03-25 08:00:00");
    wpis(adam, alfa, alfa2026, "SYS", "I", QStringLiteral("Cyrk"), "2026-03-09 08:00:00");
    auto w = otworz();
    const int list = w->ctl("?LIST1");
    ASSERT_EQ(d.column(w, "?LIST1", 3), (QStringList{"25-03-2026", "14-03-2026", "09-03-2026", "01-03-2026"}));
    struct Step {
        char key;
        int selected;
    };
    d.choose(w, "?LIST1", 4);
    // The days in the list are 25, 14, 09 and 01. Key 1 goes to 14 in row 2; key 0 goes to 09 in
    // row 3, the first match from the top, and not to 01 in row 4; key 2 goes to 25 in row 1. No
    // date begins with 7, so the selection stays.
    for (const Step &s : {Step{'1', 2}, Step{'0', 3}, Step{'2', 1}, Step{'7', 1}}) {
        SCOPED_TRACE(s.key);
        d.key(w, s.key);
        EXPECT_EQ(w->selected(list), s.selected);
    }

    d.choose(w, "?S:NAZWA", QStringLiteral("Identyfikacja operacji"));
    d.focus(w, "?LIST1");
    struct Typed {
        int key;
        const char *search;
        QStringList rows;
    };
    // Each key works on the search text left by the one before. "Cyx" empties the list, yet
    // Backspace must still reach the search from there. With the text gone all four rows are back,
    // still descending as the date order was.
    const Typed typed[] = {
        {rt::input::keyOfCharacter(QLatin1Char('C')), "C", {"Cyrk"}},
        {rt::input::keyOfCharacter(QLatin1Char('y')), "Cy", {"Cyrk"}},
        {rt::input::keyOfCharacter(QLatin1Char('x')), "Cyx", {}},
        {rt::Key::Backspace, "Cy", {"Cyrk"}},
        {rt::Key::Backspace, "C", {"Cyrk"}},
        {rt::Key::Backspace, "", {"Ćma", "Cyrk", "Beta", "Alfa"}},
    };
    for (const Typed &t : typed) {
        SCOPED_TRACE(t.search);
        d.key(w, t.key);
        EXPECT_EQ(d.value(w, "?SZUKAJ"), t.search);
        EXPECT_EQ(szczegoly(w), t.rows);
    }
    // the search entry gives the focus back to the list, where the typing goes on
    d.focus(w, "?SZUKAJ");
    EXPECT_EQ(w->focus(), list);
    zamknij(w);
}
