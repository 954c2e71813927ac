// The fiscal-year form's last day: a text that is no date is told as a date
// that does not exist, where it is typed and again at "Zapisz", never as a
// wrong range of dates; the field is selected for mending and nothing is saved.
#include "lata_fixture.h"

namespace {

class RokObrotowyDataTest : public LataFixture {};

TEST_F(RokObrotowyDataTest, ADateThatDoesNotExistIsToldAsSuch)
{
    const char *typed[] = {"31-13-2027", "30-02-2017", "3l-12-2O17"};
    const int thread = d.start("Lata_Obrotowe", "0", "0");
    auto w = d.waitWindow("Lata_Obrotowe");
    d.choose(w, "?LIST", "2016");
    d.press(w, "?CHANGE");
    auto f = d.waitWindow("Up_Lata_Obrotowe");
    ASSERT_FALSE(d.disabled(f, "?LAT:KONIEC_ROKU"));
    for (const char *text : typed) {
        const QString told = QStringLiteral("\"%1\" nie jest poprawną datą. Podaj istniejącą datę w postaci dd-mm-rrrr.").arg(text);
        d.type(f, "?LAT:KONIEC_ROKU", QString::fromLatin1(text));
        d.expectMessage(told);
        d.settle(f);
        EXPECT_EQ(f->focus(), f->ctl("?LAT:KONIEC_ROKU")) << text << ": the field is there to mend";
        d.press(f, "?OK");
        auto box = d.waitMessage();
        EXPECT_EQ(box.request.text, told) << text << " at \"Zapisz\"";
        d.answer(box, 1);
        d.settle(f);
        EXPECT_TRUE(f->isOpen()) << text;
        EXPECT_EQ(f->focus(), f->ctl("?LAT:KONIEC_ROKU")) << text;
    }
    EXPECT_EQ(count("LATA_OBROTOWE", "id_lata_obrot = ? and koniec_roku = ?",
                    {qlonglong(r2016), qlonglong(coredata::toDayNumber(QDate(2016, 12, 31)))}),
              1) << "the year keeps its last day";
    d.press(f, "?CANCEL");
    d.waitClosed(f);
    d.press(w, "?CLOSE");
    d.waitThreadEnded(thread);
}

} // namespace
