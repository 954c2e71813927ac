/*
 * Tests the window that changes the page header of printouts. The header is split into a part that
 * is shown but kept and a part offered for editing; confirming joins them again into the global
 * header and logs the use, while cancelling does neither. The tests set the global first, then
 * open the window, and read the global back after the window has closed.
 */
#include "admin/workplace_fixture.h"

namespace {

const QString kNaglowek = QStringLiteral("Belvo Sp. z o.o.,  Program finansowo-księgowy KV-Zordi, wersja 20.81");
// The kept part ends with the comma, at character 55; the earlier comma, at character 17, comes
// too soon to split the header.
const QString kStaly = QStringLiteral("Belvo Sp. z o.o.,  Program finansowo-księgowy KV-Zordi,");

class ZmianaNaglowkaTest : public WorkplaceTest {
protected:
    void SetUp() override
    {
        WorkplaceTest::SetUp();
        user("ADAM");
        DANE_ID_FIRMY = company("Alfa");
        DANE_ADMINISTRATOR = 1;
    }
    rt::WindowPtr open()
    {
        thread = d.start("Zmiana_naglowka_wydruku");
        return d.waitWindow("Zmiana_naglowka_wydruku");
    }
    // Counts over the whole test, so a test that opens the window several times sees the number
    // grow.
    long logRows() { return count("UZYTKOWNIK_FK_LOG", "szczegoly_operacji = ?", {kLog}); }

    const QString kLog = QStringLiteral("Uruchomienie funkcji ukrytej: zamiana nagłówka wydruku.");
    int thread = 0;
};

TEST_F(ZmianaNaglowkaTest, TheTextAfterTheProgramsNameIsReplaced)
{
    // In order: the header before, the part shown as fixed, the text the entry starts with, the
    // text typed, and the header expected afterwards.
    struct Przypadek {
        QString naglowek, staly, wpis, wpisany, wynik;
    };
    const QString dlugi = QString(120, QLatin1Char('A')) + QStringLiteral(", reszta");
    // 83 characters with no comma: nothing is kept, the entry offers the first 50, and what is
    // typed replaces the whole header, including the 33 that were not shown.
    const QString bezPrzecinka = QStringLiteral("Nagłówek bez przecinka ") + QString(60, 'x');
    const Przypadek przypadki[] = {
        {kNaglowek, kStaly, QStringLiteral(" wersja 20.81"), QStringLiteral("X"), kStaly + QStringLiteral("X")},
        {kNaglowek, kStaly, QStringLiteral(" wersja 20.81"), QString(), kStaly},
        // the comma before the 40th character does not count
        {QStringLiteral("A, B") + QString(40, 'c'), QString(), (QStringLiteral("A, B") + QString(40, 'c')).left(50),
         QStringLiteral("Nowy"), QStringLiteral("Nowy")},
        {bezPrzecinka, QString(), bezPrzecinka.left(50), QStringLiteral("Inny"), QStringLiteral("Inny")},
        // a long kept part and a full entry are cut at 150 characters
        {dlugi, dlugi.left(121), QStringLiteral(" reszta"), QString(50, 'Z'), (dlugi.left(121) + QString(50, 'Z')).left(150)},
    };
    long wpisy = 0;
    for (const Przypadek &p : przypadki) {
        DANE_NAGLOWEK_STRONY = p.naglowek;
        auto w = open();
        EXPECT_EQ(w->title(), "Zmiana nagłówka wydruku");
        EXPECT_EQ(d.text(w, "?STRING1"), p.staly) << p.naglowek.toStdString();
        EXPECT_EQ(d.value(w, "?ZMIENNA_NAGLOWEK_STRONY"), p.wpis) << p.naglowek.toStdString();
        d.type(w, "?ZMIENNA_NAGLOWEK_STRONY", p.wpisany);
        d.press(w, "?BUTTON1");
        EXPECT_TRUE(d.waitThreadEnded(thread));
        EXPECT_EQ(DANE_NAGLOWEK_STRONY.get(), p.wynik) << p.naglowek.toStdString();
        // One more log entry per confirmed use, including the one that leaves the entry empty.
        EXPECT_EQ(logRows(), ++wpisy);
    }
}

TEST_F(ZmianaNaglowkaTest, EachUseStartsFromTheHeaderAsChangedAndCancelKeepsIt)
{
    DANE_NAGLOWEK_STRONY = kNaglowek;
    auto w = open();
    d.type(w, "?ZMIENNA_NAGLOWEK_STRONY", QStringLiteral(" wydanie specjalne"));
    d.press(w, "?BUTTON1");
    EXPECT_TRUE(d.waitThreadEnded(thread));

    w = open();
    // The space after the comma belongs to the entry, not to the kept part, so it has to be typed
    // along with the new text.
    EXPECT_EQ(d.value(w, "?ZMIENNA_NAGLOWEK_STRONY"), " wydanie specjalne");
    d.type(w, "?ZMIENNA_NAGLOWEK_STRONY", QStringLiteral("porzucone"));
    d.press(w, "?BUTTON2");
    EXPECT_TRUE(d.waitThreadEnded(thread));
    EXPECT_EQ(DANE_NAGLOWEK_STRONY.get(), kStaly + " wydanie specjalne");
    // Two openings but one entry: the log is written on confirming, not on opening or cancelling.
    EXPECT_EQ(logRows(), 1);
}

TEST_F(ZmianaNaglowkaTest, TheFiscalYearListOpensItForAnAdministrator)
{
    DANE_NAGLOWEK_STRONY = kNaglowek;
    const int lista = d.start("Lata_Obrotowe", "0", "0");
    auto l = d.waitWindow("Lata_Obrotowe");
    // The window is reached here through the list's shortcut and not through the fixture's open,
    // so the test waits for the window itself to close and ends the list's thread separately.
    d.key(l, rt::Key::letter('W', rt::Key::Ctrl | rt::Key::Shift));
    auto w = d.waitWindow("Zmiana_naglowka_wydruku");
    d.press(w, "?BUTTON2");
    d.waitClosed(w);
    d.press(l, "?CLOSE");
    EXPECT_TRUE(d.waitThreadEnded(lista));
    EXPECT_EQ(DANE_NAGLOWEK_STRONY.get(), kNaglowek);
}

} // namespace
