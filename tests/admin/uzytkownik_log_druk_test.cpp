#include "log_fixture.h"

#include <admin/uzytkownik_fk_log.h>

namespace {

class DrukLoguTest : public LogTest {
protected:
    void SetUp() override
    {
        LogTest::SetUp();
        GGG::EMAILPDFSAVEAS = 0;
        DANE_DRUKARKA_EKRAN = 1;
        for (int i = 1; i <= 6; ++i)
            wpis(i % 2 ? adam : ewa, alfa, alfa2026, i == 6 ? "HID" : "SYS", "I", QStringLiteral("wpis %1").arg(i),
                 QStringLiteral("2026-03-0%1 08:00:00").arg(i).toLatin1().constData());
    }
    /** "Drukuj" and the print options' "Drukuj": the previewed report's details column. */
    QStringList drukuj(const rt::WindowPtr &w)
    {
        const int next = int(d.reports().size()) + 1;
        d.press(w, "?B_AKTYWNOSC");
        auto opcje = d.waitWindow("PARAM_PRN_BRO");
        d.press(opcje, "?OK");
        const ui::ReportRecord r = d.waitReport(next);
        QStringList details;
        for (int p = 1; p <= int(r.document.pages.size()); ++p)
            for (const QString &l : r.document.lines(p))
                if (l.contains(QLatin1String("wpis ")))
                    details << l.section(QStringLiteral(" | "), -1);
        d.settle(w);
        return details;
    }
};

} // namespace

TEST_F(DrukLoguTest, PrintsTheRowsTheBrowseListsUnderItsTitle)
{
    auto w = otworz();
    szybkiFiltrBezEwy(w);
    const QStringList listed = szczegoly(w);
    EXPECT_EQ(listed, (QStringList{"wpis 5", "wpis 3", "wpis 1"}));
    EXPECT_EQ(drukuj(w), listed);
    EXPECT_EQ(DANE_NAGLOWEK_WYDRUKU.get(), "Aktywność użytkowników   ");

    // the text order prints by the moment, ascending, whatever the direction
    d.choose(w, "?S:NAZWA", QStringLiteral("Identyfikacja operacji"));
    EXPECT_EQ(drukuj(w), (QStringList{"wpis 1", "wpis 3", "wpis 5"}));
}

TEST_F(DrukLoguTest, CancelledPrintOptionsPrintNothing)
{
    auto w = otworz();
    d.press(w, "?B_AKTYWNOSC");
    auto opcje = d.waitWindow("PARAM_PRN_BRO");
    d.press(opcje, "?CANCEL");
    d.waitClosed(opcje);
    d.settle(w);
    EXPECT_TRUE(d.reports().empty());
}

TEST_F(DrukLoguTest, TheCountOfTheReportIsTheNumberOfRowsItPrints)
{
    // rows of a user, a company and a year that are gone, and of no company at all
    wpis(9999, alfa, alfa2026, "DOK", "D", QStringLiteral("bez użytkownika"), "2026-04-01 08:00:00");
    wpis(adam, 8888, 7777, "DOK", "D", QStringLiteral("bez firmy i roku"), "2026-04-02 08:00:00");
    wpis(ewa, 0, 0, "SYS", "I", QStringLiteral("poza firmą"), "2026-04-03 08:00:00");
    auto filtr = [](std::initializer_list<filtr::Comparison> terms) {
        filtr::Filter f = admin::log::bezUkrytych();
        for (const filtr::Comparison &c : terms)
            f.add(c);
        return f;
    };
    const std::pair<const char *, filtr::Filter> cases[] = {
        {"hidden left out", filtr({})},
        {"a column of the log", filtr({{QStringLiteral("UFL:MODUL_OPERACJI"), filtr::Op::Equal, QStringLiteral("DOK")}})},
        {"a joined column", filtr({{QStringLiteral("UZY:IDENTYFIKATOR"), filtr::Op::NotEqual, QStringLiteral("EWA")}})},
        {"the company's name", filtr({{QStringLiteral("bro_firma_nazwa"), filtr::Op::Equal, QString()}})},
        {"nothing", filtr::Filter()},
    };
    for (const auto &[name, f] : cases) {
        SCOPED_TRACE(name);
        QString error;
        long rows = 0;
        ASSERT_TRUE(admin::log::czytajWszystkie(f, true, [&rows](const admin::log::Wiersz &) { ++rows; }, error))
            << error.toStdString();
        EXPECT_GT(rows, 0);
        EXPECT_EQ(admin::log::policz(f, error), rows);
    }
}
