// The VAT months' year box and marks as the user works them: an arrow of the
// year lists that year at once, and only Space and a click on the mark turn a
// month's mark over.
#include "admin/workplace_fixture.h"

namespace {

class VatMonthsYearTest : public WorkplaceTest {
protected:
    void SetUp() override
    {
        WorkplaceTest::SetUp();
        user("ADAM");
        alfa = company("Alfa");
        DANE_ID_FIRMY = alfa;
        DANE_LATA_OBROTOWE = year(alfa, "2026", QDate(2026, 1, 1), QDate(2026, 12, 31));
        DANE_DATA_BIEZACA = coredata::toDayNumber(QDate(2026, 5, 10));
        thread = d.start("Zamykanie_okresu_VAT");
        w = d.waitWindow("Zamykanie_okresu_VAT");
    }
    void TearDown() override
    {
        if (w->isOpen()) {
            d.press(w, "?CLOSE");
            d.waitThreadEnded(thread);
        }
        WorkplaceTest::TearDown();
    }
    QString month(int row) { return d.rows(w, "?LIST1")[size_t(row - 1)].cells.value(1); }
    QString icon(int row) { return d.rows(w, "?LIST1")[size_t(row - 1)].icon; }
    long alfa = 0;
    int thread = 0;
    rt::WindowPtr w;
};

// Each way of stepping the year, and where it ends.
TEST_F(VatMonthsYearTest, AStepOfTheYearListsItsMonthsAtOnce)
{
    struct Case {
        const char *how;
        std::function<void()> step;
        const char *first;
        int value;
    };
    const Case cases[] = {
        {"the up arrow button", [&] { d.step(w, "?ROK_VAT", 1); }, "Styczeń 2027", 2027},
        {"the down arrow button", [&] { d.step(w, "?ROK_VAT", -1); }, "Styczeń 2026", 2026},
        {"the Down key", [&] { d.focus(w, "?ROK_VAT"); d.key(w, rt::Key::Down); }, "Styczeń 2025", 2025},
        {"the Up key", [&] { d.focus(w, "?ROK_VAT"); d.key(w, rt::Key::Up); }, "Styczeń 2026", 2026},
    };
    d.choose(w, "?LIST1", 3);
    d.key(w, rt::Key::Space);
    ASSERT_EQ(icon(3), "~zaznacz.ico");
    for (const Case &c : cases) {
        c.step();
        d.settle(w);
        EXPECT_EQ(month(1).toStdString(), c.first) << c.how;
        EXPECT_EQ(d.value(w, "?ROK_VAT").toInt(), c.value) << c.how;
        EXPECT_EQ(w->focus(), w->ctl("?ROK_VAT")) << c.how << ": the box stays the field the user is in";
    }
    EXPECT_EQ(icon(3), "~odznacz.ico") << "a new listing drops the marks made before";
}

// Enter and a double click on a month's name only make it current; Space and
// a click on its mark turn the mark over.
TEST_F(VatMonthsYearTest, OnlySpaceAndTheMarkColumnTurnTheMarkOver)
{
    struct Case {
        const char *what;
        std::function<void()> act;
        int row;
        const char *icon;
    };
    const Case cases[] = {
        {"a double click on the name", [&] { d.doubleClick(w, "?LIST1", 2, 2); }, 2, "~odznacz.ico"},
        {"Enter on the list", [&] { d.choose(w, "?LIST1", 4); d.key(w, rt::Key::Enter); }, 4, "~odznacz.ico"},
        {"Space on the list", [&] { d.choose(w, "?LIST1", 6); d.key(w, rt::Key::Space); }, 6, "~zaznacz.ico"},
        {"a click on the mark", [&] { d.clickMark(w, "?LIST1", 8); }, 8, "~zaznacz.ico"},
    };
    for (const Case &c : cases) {
        c.act();
        d.settle(w);
        EXPECT_EQ(icon(c.row).toStdString(), c.icon) << c.what;
        EXPECT_EQ(w->selected(w->ctl("?LIST1")), c.row) << c.what << " makes the month current";
    }
}

} // namespace
