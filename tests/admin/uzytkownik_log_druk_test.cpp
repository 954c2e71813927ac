/*
 * Checks that the activity log is printed, counted and read with the rows and the order its filter
 * and direction ask for. The window tests print through drukuj and compare the captured report
 * with the list on the screen or with known texts. The others call the readers in admin::log
 * directly and hold them against a row count, a plain select or the values just stored. SetUp
 * stores six entries; tests that need exact contents clear the table first. MomentLoguTest works
 * on a bare record, without the fixture.
 */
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
        // Odd entries are adam's and even ones ewa's, one a day from 1 to 6 March, so the order by
        // moment is also the order by number. Entry 6 has the module HID, which the browse leaves
        // out: it lists 1 to 5, and only 1, 3 and 5 once ewa is filtered out.
        for (int i = 1; i <= 6; ++i)
            wpis(i % 2 ? adam : ewa, alfa, alfa2026, i == 6 ? "HID" : "SYS", "I", QStringLiteral("wpis %1").arg(i),
                 QStringLiteral("2026-03-0%1 08:00:00").arg(i).toLatin1().constData());
    }
    /** "Drukuj" and the print options' "Drukuj": the previewed report's details column. */
    QStringList drukuj(const rt::WindowPtr &w)
    {
        // The number of the coming report is taken before the button is pressed, so a second call
        // in one test waits for report 2 and does not take report 1 again.
        const int next = int(d.reports().size()) + 1;
        d.press(w, "?B_AKTYWNOSC");
        auto opcje = d.waitWindow("PARAM_PRN_BRO");
        d.press(opcje, "?OK");
        const ui::ReportRecord r = d.waitReport(next);
        QStringList details;
        // Pages count from 1. Only lines containing "wpis " with its blank are taken, and the
        // details are what follows the last " | ".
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

// policz and czytajWszystkie must agree on one filter. An inner join on a user or company that is
// gone, used in one of them alone, would make the count differ from the rows.
TEST_F(DrukLoguTest, TheCountOfTheReportIsTheNumberOfRowsItPrints)
{
    // rows of a user, a company and a year that are gone, and of no company at all
    wpis(9999, alfa, alfa2026, "DOK", "D", QStringLiteral("bez użytkownika"), "2026-04-01 08:00:00");
    wpis(adam, 8888, 7777, "DOK", "D", QStringLiteral("bez firmy i roku"), "2026-04-02 08:00:00");
    wpis(ewa, 0, 0, "SYS", "I", QStringLiteral("poza firmą"), "2026-04-03 08:00:00");
    // Starts from bezUkrytych, so the four cases built with it leave the HID entry out, while the
    // plain filtr::Filter() of the last case sets no condition. Of the nine rows added here and in
    // SetUp, the first case keeps eight and the last all nine; the DOK case keeps two.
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
    for (const auto &[name, f] : cases)
        for (const bool rosnaco : {true, false}) {
            SCOPED_TRACE(name);
            SCOPED_TRACE(rosnaco);
            QString error;
            long rows = 0;
            ASSERT_TRUE(admin::log::czytajWszystkie(f, rosnaco, [&rows](const admin::log::Wiersz &) { ++rows; }, error))
                << error.toStdString();
            // Zero rows would agree with a zero count and prove nothing.
            EXPECT_GT(rows, 0);
            EXPECT_EQ(admin::log::policz(f, error), rows);
        }
}

TEST_F(DrukLoguTest, ALongLogReadsEveryRowOnceByTheMomentAndThenItsNumberEitherWay)
{
    // longer than the newest first reads at a time, with many rows of one
    // moment and moments that do not follow the rows' numbers, of other forms
    sql(QStringLiteral("delete from UZYTKOWNIK_FK_LOG"));
    std::vector<db::Params> rows;
    for (int i = 0; i < 3000; ++i) {
        // 7919 shares no factor with 3000, so the product modulo 3000 gives each i a minute of its
        // own: 1 gets 1919 and 2 gets 838, and moments run in another order than the ids. Rows 700
        // to 1699 take minute 700 instead, 19:40 on 1 March, where only ID_LOG can order them.
        const int minute = i >= 700 && i < 1700 ? 700 : (i * 7919) % 3000;
        // Six rows store a number, the first 20260003, and six a text such as 2026-03-01T4. The
        // reader has to place these where the database sorts them and carry on after them.
        const QVariant kiedy = i % 500 == 3 ? QVariant(qlonglong(20260000 + i))
                               : i % 500 == 4 ? QVariant(QStringLiteral("2026-03-01T%1").arg(i))
                                              : QVariant(QDateTime(QDate(2026, 3, 1), QTime(8, 0)).addSecs(60 * minute)
                                                             .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        // One row in three is ewa's, one in four beta's and one in ten hidden. The Beta filter
        // therefore keeps 750 less 150, that is 600 rows, spread over the whole table.
        rows.push_back({qlonglong(i % 3 ? adam : ewa), qlonglong(i % 4 ? alfa : beta), qlonglong(alfa2026),
                        QString::fromLatin1(i % 10 ? "SYS" : "HID"), QStringLiteral("I"), QStringLiteral("wpis %1").arg(i), kiedy});
    }
    ASSERT_TRUE(db::executeMany(QStringLiteral("insert into UZYTKOWNIK_FK_LOG (ID_UZYTKOWNIKA, ID_FIRMY, ID_LATA_OBROT, "
                                               "MODUL_OPERACJI, RODZAJ_OPERACJI, SZCZEGOLY_OPERACJI, DATACZAS) "
                                               "values (?, ?, ?, ?, ?, ?, ?)"),
                                rows).ok);
    filtr::Filter firma = admin::log::bezUkrytych();
    firma.add(filtr::Comparison{QStringLiteral("bro_firma_nazwa"), filtr::Op::Equal, QStringLiteral("Beta")});
    filtr::Filter tekst;
    tekst.add(filtr::Comparison{QStringLiteral("UFL:SZCZEGOLY_OPERACJI"), filtr::Op::Contains, QStringLiteral("1")});
    // 20:00 is minute 720, so this bound lies just past the large group of equal moments at 19:40
    // and cuts it off whole.
    filtr::Filter od = admin::log::bezUkrytych();
    od.add(filtr::Comparison{QStringLiteral("UFL:DATACZAS"), filtr::Op::GreaterEqual, QStringLiteral("2026-03-01 20:00:00")});
    const std::pair<const char *, filtr::Filter> cases[] = {
        {"nothing", filtr::Filter()}, {"hidden left out", admin::log::bezUkrytych()}, {"a joined column", firma},
        {"a text of the log", tekst}, {"from a moment on", od},
    };
    for (const auto &[name, f] : cases)
        for (const bool rosnaco : {true, false}) {
            SCOPED_TRACE(name);
            SCOPED_TRACE(rosnaco);
            filtr::Sql where;
            ASSERT_TRUE(admin::log::kolumny().toSql(f, where));
            QStringList expected;
            // The expected order comes from a single select with the same condition, so a bad join
            // between the reader's portions shows as a missing, repeated or misplaced row. ID_LOG
            // follows the direction of DATACZAS, which leaves no two rows with an open order.
            const db::Result all = sql(QStringLiteral("select l.SZCZEGOLY_OPERACJI from UZYTKOWNIK_FK_LOG l "
                                                      "left join UZYTKOWNIK_FK u on u.id_uzytkownika = l.ID_UZYTKOWNIKA "
                                                      "left join LATA_OBROTOWE r on r.id_lata_obrot = l.ID_LATA_OBROT "
                                                      "left join FIRMA f on f.id_firmy = l.ID_FIRMY")
                                           + (where.where.isEmpty() ? QString() : QStringLiteral(" where ") + where.where)
                                           + (rosnaco ? QStringLiteral(" order by l.DATACZAS, l.ID_LOG")
                                                      : QStringLiteral(" order by l.DATACZAS desc, l.ID_LOG desc")),
                                       where.params);
            for (const db::ResultRow &r : all.rows)
                expected << r.value(0).toString();
            QStringList read;
            QString error;
            ASSERT_TRUE(admin::log::czytajWszystkie(f, rosnaco, [&read](const admin::log::Wiersz &w) { read << w.szczegoly; }, error))
                << error.toStdString();
            EXPECT_GT(read.size(), 0);
            EXPECT_EQ(read, expected);
        }
}

TEST_F(DrukLoguTest, EveryCodeReadsAsWrittenHoweverOftenItComes)
{
    sql(QStringLiteral("delete from UZYTKOWNIK_FK_LOG"));
    // codes of the known and of no known text, of other letters and cases,
    // with a blank, empty, of more bytes than a few letters, and a number
    struct Row { QVariant modul, rodzaj, zrodlo; } rows[] = {
        {QStringLiteral("DOK"), QStringLiteral("D"), QStringLiteral("A")},
        {QStringLiteral("dok"), QStringLiteral("d"), QStringLiteral("a")},
        {QStringLiteral("ŁÓD"), QStringLiteral("Ł"), QStringLiteral("Ź")},
        {QStringLiteral("DO "), QStringLiteral(" "), QStringLiteral(" ")},
        {QStringLiteral(""), QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("𝄞𝄞𝄞"), QStringLiteral("𝄞"), QStringLiteral("𝄞")},
        {qlonglong(12), qlonglong(1), qlonglong(7)},
        {QStringLiteral("DO"), QStringLiteral("X"), QStringLiteral("B")},
    };
    QStringList moduly, rodzaje, zrodla;
    // The second round stores the same eight sets of codes again, so a code is checked both when
    // first met and when it comes back.
    for (int round = 0; round < 2; ++round)
        for (const Row &r : rows) {
            // moduly.size() is the number of rows stored so far and becomes the minute, padded to
            // two digits: 08:00 to 08:15. Moments thus follow the order of insertion, and the
            // lists compare without sorting.
            sql(QStringLiteral("insert into UZYTKOWNIK_FK_LOG (ID_UZYTKOWNIKA, ID_FIRMY, ID_LATA_OBROT, MODUL_OPERACJI, "
                               "RODZAJ_OPERACJI, SZCZEGOLY_OPERACJI, ZRODLO, DATACZAS) values (?, ?, ?, ?, ?, 'wpis', ?, ?)"),
                {qlonglong(adam), qlonglong(alfa), qlonglong(alfa2026), r.modul, r.rodzaj, r.zrodlo,
                 QStringLiteral("2026-05-01 08:%1:00").arg(moduly.size(), 2, 10, QLatin1Char('0'))});
            moduly << r.modul.toString();
            rodzaje << r.rodzaj.toString();
            zrodla << r.zrodlo.toString();
        }
    QStringList readModuly, readRodzaje, readZrodla;
    QString error;
    ASSERT_TRUE(admin::log::czytajWszystkie(filtr::Filter(), true, [&](const admin::log::Wiersz &w) {
        readModuly << w.modul;
        readRodzaje << w.rodzaj;
        readZrodla << w.zrodlo;
    }, error)) << error.toStdString();
    // Joined into one std::string, the lists print as readable text when they differ, and a lost
    // empty code still shows as a lost bar.
    const QString sep = QStringLiteral("|");
    EXPECT_EQ(readModuly.join(sep).toStdString(), moduly.join(sep).toStdString());
    EXPECT_EQ(readRodzaje.join(sep).toStdString(), rodzaje.join(sep).toStdString());
    EXPECT_EQ(readZrodla.join(sep).toStdString(), zrodla.join(sep).toStdString());
    const admin::log::Strona strona = admin::log::czytajStrone(filtr::Filter(), admin::log::Porzadek::DataRosnaco, {}, 100);
    QStringList pageModuly;
    for (const admin::log::Wiersz &w : strona.wiersze)
        pageModuly << w.modul;
    EXPECT_EQ(pageModuly.join(sep).toStdString(), moduly.join(sep).toStdString());

    // the report, newest first as the browse lists it, spells every code out as the log's codes are spelled
    auto w = otworz();
    const int next = int(d.reports().size()) + 1;
    d.press(w, "?B_AKTYWNOSC");
    d.press(d.waitWindow("PARAM_PRN_BRO"), "?OK");
    const rt::ReportDocument doc = d.waitReport(next).document;
    // Counted from the end, parts -3 to -2 are the kind and the module, whatever stands before
    // them. An entry with D and DOK gives "Dodawanie | Dokumenty księgowe".
    QStringList spelled;
    for (int p = 1; p <= int(doc.pages.size()); ++p)
        for (const QString &l : doc.lines(p))
            if (l.endsWith(QLatin1String(" | wpis")))
                spelled << l.section(QStringLiteral(" | "), -3, -2);
    QStringList bySpelling;
    // Runs backwards because the report begins with the newest entry, index 15 at 08:15.
    for (int i = int(moduly.size()) - 1; i >= 0; --i)
        bySpelling << LOG_DISPLAY(QStringLiteral("R"), rodzaje[i]) + QStringLiteral(" | ") + LOG_DISPLAY(QStringLiteral("M"), moduly[i]);
    EXPECT_EQ(spelled.join(sep).toStdString(), bySpelling.join(sep).toStdString());
    // LOG_DISPLAY made the expected texts too, so one spelling is also checked against a literal.
    EXPECT_TRUE(spelled.contains(QStringLiteral("Dodawanie | Dokumenty księgowe")));
    d.settle(w);
}

namespace {

TEST(MomentLoguTest, TheMomentInOneTextIsTheDateABlankAndTheTime)
{
    // Short, empty and misshapen moments count as well: the joined text has to equal the two parts
    // with a blank between them, whatever the parts turn out to be.
    for (const char *dataczas : {"2026-03-01 08:09:10", "2026-03-01", "2026-03-01 08:09", "", "abc", "2026/03/01 08:09:10",
                                 "2026-03-01 08:09:10.123"}) {
        admin::log::Wiersz w;
        w.dataczas = QString::fromLatin1(dataczas);
        EXPECT_EQ(w.dataIGodzina(), w.data() + QLatin1Char(' ') + w.godzina()) << dataczas;
    }
    admin::log::Wiersz w;
    // The loop would also pass if both sides were wrong alike; this fixes the form, day first.
    w.dataczas = QStringLiteral("2026-03-01 08:09:10");
    EXPECT_EQ(w.dataIGodzina(), QStringLiteral("01-03-2026 08:09:10"));
}

} // namespace
