#include "workplace_fixture.h"

// Where the keyboard is in the company list once a company's form, opened
// by its key, has been saved or cancelled.

namespace {

class FirmaPoFormularzuTest : public WorkplaceTest {
protected:
    void SetUp() override
    {
        WorkplaceTest::SetUp();
        user("ADAM");
        DANE_ID_FIRMY = company("Alfa");
        company("Beta");
    }
};

TEST_F(FirmaPoFormularzuTest, TheListHasTheKeyboardBackOnTheRowTheFormLeft)
{
    struct Przypadek {
        const char *what;
        const char *chosen;  // the row the user is on
        int key;             // opens the form
        const char *typed;   // the name typed into it (none: left as it is)
        const char *button;  // closes it
        const char *row;     // the row selected afterwards
    };
    const Przypadek przypadki[] = {
        {"Dodaj, saved", "Beta", rt::Key::Insert, "Delta", "?OK", "Delta"},
        {"Dodaj, cancelled", "Beta", rt::Key::Insert, nullptr, "?CANCEL", "Beta"},
        {"Popraw, saved", "Beta", rt::Key::F2, "Beta 2", "?OK", "Beta 2"},
        {"Popraw, cancelled", "Beta 2", rt::Key::F2, nullptr, "?CANCEL", "Beta 2"},
    };
    auto w = firmy();
    const int lista = w->ctl("?LIST");
    for (const Przypadek &p : przypadki) {
        SCOPED_TRACE(p.what);
        d.choose(w, "?LIST", int(d.column(w, "?LIST", 1).indexOf(QString::fromUtf8(p.chosen))) + 1);
        d.focus(w, "?LIST");
        d.key(w, p.key);
        auto form = d.waitWindow("Up_Firma");
        if (p.typed)
            d.type(form, "?FIR:NAZWA", QString::fromUtf8(p.typed));
        d.press(form, QString::fromLatin1(p.button));
        d.waitClosed(form);
        d.settle(w);
        EXPECT_EQ(w->idOf(w->focus()).toStdString(), "?LIST");
        const int row = w->selected(lista);
        ASSERT_GE(row, 1);
        EXPECT_EQ(d.rows(w, "?LIST")[size_t(row - 1)].cells.value(1), QString::fromUtf8(p.row));
    }
}

} // namespace
