#include <shell/shell.h>

#include <gtest/gtest.h>

// The windows that write the working context into the status bar write
// their labels with or without a blank; the bar shows one form either way.
TEST(PasekStanuTest, EveryLabelReadsOneWayWhoeverWroteIt)
{
    shell::FrameRef pasek;
    struct Case { int zone; const char *written, *shown; } cases[] = {
        {3, "Firma:Alfa", "Firma: Alfa"},
        {3, "Firma: Alfa", "Firma: Alfa"},
        {4, "Rok obrotowy:2024", "Rok obrotowy: 2024"},
        {5, "Okres obrotowy:Maj 2024", "Okres obrotowy: Maj 2024"},
        {6, "Data księgowania:10-05-2024", "Data księgowania: 10-05-2024"},
        {2, "Użytkownik: ADAM", "Użytkownik: ADAM"},
        {7, "BD: zordi, Serwer: (lokalna baza danych)", "BD: zordi, Serwer: (lokalna baza danych)"},
        {8, "Inny tekst", "Inny tekst"},
    };
    for (const Case &c : cases) {
        pasek.setStatus(c.zone, QString::fromUtf8(c.written));
        EXPECT_EQ(pasek.status(c.zone), QString::fromUtf8(c.shown)) << c.written;
    }
}
