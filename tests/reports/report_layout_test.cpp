/*
 * Checks that printed reports keep their texts in place and that the report engine stores pages
 * faithfully. The first test runs each listed report on its own thread through print(), which
 * feeds it rows of extreme length, and overruns() then turns the finished document into a list of
 * faults, empty on success. The other tests need no report thread: they measure and cut texts with
 * rt::textWidth and rt::fitText, or build rt::Band objects by hand, print them through an
 * rt::ReportEngine and compare layout() and lines() with expected output. Their page counts follow
 * from bands being stacked down the detail rectangle until the next one no longer fits.
 */
#include "report_fixture.h"

#include <admin/uzytkownik_fk_log.h>
#include <checks/listy_bledow.h>
#include <checks/raporty_kontroli.h>
#include <checks/raporty_rozrachunkow.h>
#include <years/years.h>

#include <QRegularExpression>

// Every report printed with the longest names a user can give: on every page
// each text stays inside its place, inside the columns' rules and on the
// paper, and no two texts of a line run into each other.

namespace {

// The horizontal span actually covered by the letters, which can differ from the item's rectangle.
// The right and bottom edges lie one past the end (left + width, top + height), so two texts that
// merely touch share an edge value without overlapping.
struct Extent {
    rt::PageItem item;
    QString text;
    int left, right, top, bottom;
};

/** Where a text is drawn, by the widths of the report typeface. */
Extent extent(const rt::ReportPage &page, const rt::PageItem &i)
{
    // A rectangle of width 0 means the text has no fixed place: it starts at x whatever its
    // alignment, and no width limit applies to it.
    const QRect &r = i.rect;
    const QString text = page.textOf(i).toString();
    const int w = rt::textWidth(text, i.font);
    int left = r.x();
    // A text wider than its place spills out on the side away from its alignment. With x 100,
    // place 50 and text 70, right alignment gives left 80, and centring gives 90, so neighbours on
    // the left are checked as well.
    if (r.width() > 0 && i.align == rt::Align::Right)
        left = r.x() + r.width() - w;
    else if (r.width() > 0 && i.align == rt::Align::Center)
        left = r.x() + (r.width() - w) / 2;
    return {i, text, left, left + w, r.y(), r.y() + r.height()};
}

// Quotes the corner of the item's rectangle, not the computed left edge, so that a fault can be
// matched with the coordinates the report code used.
QString name(const Extent &e) { return QStringLiteral("\"%1\" at %2,%3").arg(e.text).arg(e.item.rect.x()).arg(e.item.rect.y()); }

/** What runs over on the pages of `doc`, one fault a line; empty when nothing does. */
QStringList overruns(const rt::ReportDocument &doc)
{
    // Faults are collected instead of stopping at the first one, so a single failing run shows
    // everything that is out of place in a report.
    QStringList out;
    const QRect paper(QPoint(0, 0), doc.paper());
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        const QString page = QStringLiteral("page %1: ").arg(p + 1);
        std::vector<Extent> texts;
        std::vector<QRect> rules;
        doc.pages[p].forEach([&](const rt::PageItem &i) {
            // Blank texts leave no mark on the paper, so they are dropped before the comparisons.
            // Without this an empty column would be reported as crossing a rule or a neighbour.
            if (i.kind == rt::PageItem::Text && !doc.pages[p].textOf(i).trimmed().isEmpty())
                texts.push_back(extent(doc.pages[p], i));
            else if (i.kind == rt::PageItem::Line && i.rect.width() == 0)
                rules.push_back(i.rect);
        });
        // These checks wait until the whole page has been gathered, because a rule may be placed
        // after the text it cuts through. Only rules of width 0, the vertical ones, were
        // collected; horizontal lines are not compared with texts.
        for (const Extent &e : texts) {
            const QRect &r = e.item.rect;
            if (r.width() > 0 && e.right - e.left > r.width())
                out << page + name(e) + QStringLiteral(" is wider than its place of %1").arg(r.width());
            if (e.left < paper.left() || e.right > paper.right() || e.top < paper.top() || e.bottom > paper.bottom())
                out << page + name(e) + QStringLiteral(" leaves the paper");
            // The comparisons are strict: a rule exactly on the left or right edge of a text is
            // accepted, and so is one that ends where the text's line begins. A text from 100 to
            // 150 is crossed by a rule at 149 but not by one at 150.
            for (const QRect &v : rules)
                if (v.x() > e.left && v.x() < e.right && v.y() < e.bottom && v.y() + v.height() > e.top)
                    out << page + name(e) + QStringLiteral(" crosses the rule at %1").arg(v.x());
        }
        // Starting b after a compares each pair once and no text with itself. Both the horizontal
        // and the vertical spans have to overlap, so texts in the same column on adjacent lines
        // pass.
        for (size_t a = 0; a < texts.size(); ++a)
            for (size_t b = a + 1; b < texts.size(); ++b) {
                const Extent &x = texts[a], &y = texts[b];
                if (x.left < y.right && y.left < x.right && x.top < y.bottom && y.top < x.bottom)
                    out << page + name(x) + QStringLiteral(" runs into ") + name(y);
            }
    }
    return out;
}

// Longer than some fields it is used for, so callers shorten it with left(50) or left(60). It
// mixes Polish letters with typographic quotes, so measuring it takes more than plain ASCII
// widths.
const QString kFirma = QStringLiteral("Przedsiębiorstwo Wielobranżowe „Źródło” Żółkiewski, Węgłowski i Wspólnicy Spółka Komandytowa");
const QString kNazwisko = QStringLiteral("Grzegorzewska-Śmiałowska-Żółtowska");
const QString kSzczegoly =
    QStringLiteral("Poprawienie danych kontrahenta WIELKOPOLSKIE ZAKŁADY PRZETWÓRSTWA OWOCÓW I WARZYW ŻYWIEC SPÓŁKA AKCYJNA, "
                   "zmiana adresu, rachunku bankowego i osoby do kontaktu");
const QString kTytul = QStringLiteral("Zestawienie wszystkich zmian wprowadzonych w księgach rachunkowych przedsiębiorstwa "
                                      "przez użytkowników w bieżącym roku obrotowym");
const QString kOpis = QStringLiteral(
    "Okres obrotowy: Październik 2026, konta zespołu 4 i 5 z kontrolą zerowego salda, dokumenty zatwierdzone i bufor, "
    "wszystkie rejestry VAT");

QString wide(int n) { return QString(n, QChar(0x0174)); }   // as wide a letter as a name can hold

// The row number is ignored: rows are identical, since just the length of the texts matters here.
// The parameter keeps the call alike to longDocument().
checks::BledneZapisy longRow(int)
{
    checks::BledneZapisy z;
    for (QString *f : {&z.POLE1, &z.POLE2, &z.POLE3, &z.POLE4, &z.POLE5, &z.POLE7, &z.POLE8, &z.POLE9, &z.POLE10})
        *f = wide(50);
    // These two replace the names the loop has just stored: the columns are tested with long
    // amounts, one negative, instead of letters. They have to stay after the loop.
    z.POLE4 = QStringLiteral("-123456789012.50");
    z.POLE5 = QStringLiteral("987654321098.99");
    z.POLE6 = wide(100);
    z.POLE11 = kFirma.left(60);
    return z;
}

checks::BledneDokumenty longDocument(int i)
{
    checks::BledneDokumenty d;
    d.TEKST1 = wide(30);
    // Ten digits, close to the largest 32-bit signed value of 2147483647. It leaves room for i up
    // to 647, and print() passes 1 to 3.
    d.TEKST2 = 2147483000 + i;
    d.TEKST3 = QStringLiteral("WN");
    d.TEKST4 = db::Decimal::fromString(QStringLiteral("-999999999999.99"));
    d.TEKST5 = db::Decimal::fromString(QStringLiteral("999999999999.99"));
    d.TEKST6 = QStringLiteral("PLN");
    d.TEKST7 = wide(60);
    d.TEKST8 = wide(60);
    d.ID = i;
    return d;
}

// Adds the oversized company data, users and log rows to the base fixture. SetUp() runs before
// each test of this class, including those that only build bands by hand.
class ReportLayoutTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // The DANE_ globals are filled with long values before any report is started, as print()
        // sets just the title and the description on top of them.
        DANE_NAZWA_FIRMY = kFirma;
        DANE_ADRES1_FIRMY = QStringLiteral("ul. Księcia Józefa Poniatowskiego Wódz Naczelny 1234/5678 lok. 90");
        DANE_ADRES2_FIRMY = QStringLiteral("00-950 Grodzisk Mazowiecki-Żółwin Wielkopolski Górny");
        DANE_NIP_FIRMY = QStringLiteral("PL 525-000-11-22-33");
        DANE_LATA_OBROT_NAZWA = wide(70);
        DANE_NAGLOWEK_STRONY = kOpis + kOpis;
        // The id has to be read before the update below, which replaces the 'ADAM' identifier this
        // query looks for.
        const long adam = long(value("select id_uzytkownika from UZYTKOWNIK_FK where identyfikator = 'ADAM'").toLongLong());
        sql("update UZYTKOWNIK_FK set identyfikator = 'WWWWWWWW', nazwisko = ? where id_uzytkownika = ?", {kNazwisko, qlonglong(adam)});
        // The company and the year are created before the log rows because both inserts below
        // refer to their ids, along with the user's. The year runs over the whole of 2026, so the
        // log dates on its last day still fall inside it.
        const long firma = company(kFirma.left(50));
        const long rok = year(firma, wide(50), QDate(2026, 1, 1), QDate(2026, 12, 31));
        sql("insert into UZYTKOWNIK_FK_LOG (ID_UZYTKOWNIKA, ID_FIRMY, ID_LATA_OBROT, MODUL_OPERACJI, RODZAJ_OPERACJI, "
            "SZCZEGOLY_OPERACJI, DATACZAS) values (?, ?, ?, 'RAC', 'Z', ?, '2026-12-31 23:59:59')",
            {qlonglong(adam), qlonglong(firma), qlonglong(rok), kSzczegoly});
        // The option must be there under id 9990 for the change logged below to have a name; the
        // long description serves as that name, so the option column is tested with it too.
        sql("insert into OPCJE (id_opcje, nazwa_opcji) values (9990, ?)", {kSzczegoly});
        sql("insert into OPCJE_LOG (id_opcje, id_firmy, id_lata_obrot, id_uzytkownika, data_zmiany, zmiana_z, zmiana_na) "
            "values (9990, ?, ?, ?, ?, ?, ?)",
            {qlonglong(firma), qlonglong(rok), qlonglong(adam), qlonglong(coredata::toDayNumber(QDate(2026, 12, 31))), wide(50),
             kFirma.left(50)});
    }

    /** The previewed pages of `report`, run as a window's thread runs it. */
    rt::ReportDocument print(std::function<void()> report)
    {
        // Reports are counted from 1, so the new one will be the present count plus one. The count
        // is taken before the thread starts; taken afterwards it might already include the new
        // report, and the wait would be for one that does not come.
        const int next = int(d.reports().size()) + 1;
        // The test data is built inside the function handed to startReport(), so listy lives on
        // the report's own thread and stays alive until report() has returned.
        const int t = startReport([report] {
            checks::ListyBledow listy;
            for (int i = 1; i <= 3; ++i) {
                listy.BLEDNE_ZAPISY.push_back(longRow(i));
                listy.BLEDNE_DOKUMENTY.push_back(longDocument(i));
            }
            // Called once the rows are in and before report() runs, so the report starts with the
            // filled lists.
            listy.ustawBiezace();
            // Emptied first so that a run starts with exactly three rows. The first test calls
            // print() once per report, and rows left from earlier calls would otherwise pile up.
            RAPORT_KZS.clear();
            for (int i = 0; i < 3; ++i)
                RAPORT_KZS.push_back({wide(100), QStringLiteral("-999999999999.99"), wide(100), QStringLiteral("999999999999.99")});
            DANE_NAGLOWEK_WYDRUKU = kTytul;
            DANE_OPIS_PRN = QStringList{kOpis + kOpis};
            report();
        });
        // Waits for the report and then for its thread to end before returning, so one report's
        // thread is not still running when the caller starts the next.
        const ui::ReportRecord r = d.waitReport(next);
        // EXPECT instead of ASSERT, because the fatal form of a GoogleTest assertion cannot be
        // used in a function that returns a value.
        EXPECT_TRUE(d.waitThreadEnded(t));
        return r.document;
    }
};

} // namespace

TEST_F(ReportLayoutTest, NoTextOfAnyReportRunsOverItsPlace)
{
    using Report = void (*)(const QString &);
    // These reports are wrapped in lambdas because two of them take more arguments than the title;
    // those in the second table share one signature and can be listed as plain function pointers.
    const std::pair<const char *, std::function<void()>> reports[] = {
        {"Prn_log", [] { admin::Prn_log(kTytul, admin::log::bezUkrytych(), 0, 1, 1); }},
        {"Prn_zmiany_opcji", [] { years::Prn_zmiany_opcji(kTytul, {}, 0, 1, 1); }},
        {"Prn_Raport_KZS", [] { admin::Prn_Raport_KZS(kTytul); }},
    };
    const std::pair<const char *, Report> lists[] = {
        {"Prn_Raport_Bledne_Dok_1", checks::Prn_Raport_Bledne_Dok_1},
        {"Prn_Raport_Przenum_Dok", checks::Prn_Raport_Przenum_Dok},
        {"Prn_Raport_Luki_Dok", checks::Prn_Raport_Luki_Dok},
        {"Prn_Raport_Bledne_Obroty", checks::Prn_Raport_Bledne_Obroty},
        {"Prn_Raport_Bledne_MPK", checks::Prn_Raport_Bledne_MPK},
        {"Prn_Raport_Bledne_BT", checks::Prn_Raport_Bledne_BT},
        {"Prn_Raport_Bledne_Rozrach_1", checks::Prn_Raport_Bledne_Rozrach_1},
        {"Prn_Raport_Bledne_Rozrach_1_BO", checks::Prn_Raport_Bledne_Rozrach_1_BO},
        {"Prn_Raport_Bledne_Rozrach_2", checks::Prn_Raport_Bledne_Rozrach_2},
        {"Prn_Raport_Bledne_Rozrach_3", checks::Prn_Raport_Bledne_Rozrach_3},
        {"Prn_Raport_Bledne_Rozrach_4", checks::Prn_Raport_Bledne_Rozrach_4},
        {"Prn_Raport_Bledne_Rozrach_6", checks::Prn_Raport_Bledne_Rozrach_6},
        {"Prn_Raport_Bledne_Rozrach_66", checks::Prn_Raport_Bledne_Rozrach_66},
    };
    // Both tables are brought to one shape, a job name and a call without arguments, so that a
    // single loop can check them. The name doubles as the job name the document is expected to
    // carry.
    std::vector<std::pair<QString, std::function<void()>>> all;
    for (const auto &[job, run] : reports)
        all.emplace_back(QLatin1String(job), run);
    // The init-capture copies the function pointer into the lambda. It is spelled out because
    // C++17 does not allow a structured binding to be captured by its name alone.
    for (const auto &[job, report] : lists)
        all.emplace_back(QLatin1String(job), [report = report] { report(kTytul); });
    for (const auto &[job, run] : all) {
        SCOPED_TRACE(job.toStdString());
        const rt::ReportDocument doc = print(run);
        EXPECT_EQ(doc.job, job);
        // Fatal on purpose: without pages the checks below would say nothing useful, and
        // overruns() would report no fault for an empty document.
        ASSERT_FALSE(doc.pages.empty());
        // The closing words show that the report ran to its end. A report that stopped halfway
        // could have perfectly placed texts and still be incomplete.
        EXPECT_TRUE(doc.layout().contains(QLatin1String("Koniec wydruku")));
        const QStringList faults = overruns(doc);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(ReportLayoutTest, ALetterWithADiacriticIsAsWideAsItsBaseLetter)
{
    // every Latin letter, in the faces the reports print in
    for (const rt::ReportFont &font : {rt::ReportFont(), rt::ReportFont::arial(6), rt::ReportFont::arial(10, true)}) {
        SCOPED_TRACE(font.size);
        // Covers U+00C0 to U+02FF. The expected width comes from the first character of the
        // decomposition: U+00C0 gives 'A' plus a grave accent, so it must be as wide as 'A'.
        for (char16_t u = 0xC0; u < 0x0300; ++u) {
            const QChar c(u);
            const QString d = c.decomposition();
            QChar base = d.isEmpty() ? c : d.at(0);
            // The barred L has no Unicode decomposition, so its base letter is given by hand.
            // Without this both cases would fall to the width of an unknown sign.
            if (u == 0x0141 || u == 0x0142)
                base = QLatin1Char(u == 0x0141 ? 'L' : 'l');
            // A base outside printable ASCII gets the common fallback width, measured here with
            // the snowman. U+00C6, for one, has no decomposition, stays its own base and is
            // expected to be that wide.
            const int expected = base.unicode() >= 0x20 && base.unicode() <= 0x7E
                ? rt::textWidth(QString(base), font)
                : rt::textWidth(QStringLiteral("\u2603"), font);   // as wide as any other sign
            EXPECT_EQ(rt::textWidth(QString(c), font), expected) << "U+" << std::hex << int(u);
        }
        EXPECT_EQ(rt::textWidth(QStringLiteral("Zażółć gęślą jaźń"), font), rt::textWidth(QStringLiteral("Zazolc gesla jazn"), font));
    }
}

TEST_F(ReportLayoutTest, ATextIsAsWideAsItsCharactersWhateverItsLengthAndLetters)
{
    // at 72 points a thousandth of the size is a thousandth of an inch: the
    // width of a text is the sum of its characters' widths, nothing rounded
    const rt::ReportFont exact = rt::ReportFont::arial(72);
    const QString letters[] = {
        QStringLiteral("Operacja numer 12345 na dokumencie"),   // plain ASCII
        QStringLiteral("Zażółć gęślą jaźń ŁÓDŹ"),               // Polish letters
        QStringLiteral("ȀȁȂȃ ɐɑɒ ǅǆ"),                          // Latin letters near the end of the table and past it
        QStringLiteral("a☃b✓c𝄞d𝄞"),                              // signs and pairs of units
    };
    for (const QString &all : letters)
        for (qsizetype from = 0; from < 4; ++from)
            for (qsizetype n = 0; from + n <= all.size(); ++n) {
                const QString text = all.mid(from, n);
                int sum = 0;
                // Goes through UTF-16 units, not whole characters, so each half of a pair is
                // measured alone. The test therefore requires the halves to add up to what the
                // pair measures within a text.
                for (const QChar c : text)
                    sum += rt::textWidth(QString(c), exact);
                EXPECT_EQ(rt::textWidth(text, exact), sum) << text.toStdString();
            }
}

TEST_F(ReportLayoutTest, ATextIsCutAtEveryWidthAfterItsLongestBeginningThatFits)
{
    const QString texts[] = {QStringLiteral("Źdźbło Łąki – żółty ✓ 𝄞 koniec"), QStringLiteral("   -1 234,50"), QString(),
                             QStringLiteral("WWWWWWWWWW")};
    for (const rt::ReportFont &font : {rt::ReportFont(), rt::ReportFont::arial(10, true), rt::ReportFont::arial(6, false, true)})
        for (const QString &text : texts) {
            SCOPED_TRACE(text.toStdString());
            const int whole = rt::textWidth(text, font);
            // Goes two units past the full width, so the exact fit and the loose fit are both
            // tried. The empty text has width 0 and is still checked with widths 0, 1 and 2.
            for (int width = 0; width <= whole + 2; ++width) {
                // The slow but obvious way to find the answer: drop one unit at a time until the
                // rest fits. It ends at n = 0 when nothing fits, so an empty result is expected
                // there and not an error.
                qsizetype n = text.size();
                while (n > 0 && rt::textWidth(text.left(n), font) > width)
                    --n;
                EXPECT_EQ(rt::fitText(text, font, width), text.left(n)) << "in " << width;
            }
        }
}

TEST_F(ReportLayoutTest, ACopyOfTheDocumentKeepsItsPagesWhateverHappensToTheOther)
{
    rt::ReportEngine::Layout layout;
    layout.detail = QRect(417, 802, 11688, 1000);
    layout.pageFooter = rt::Band(188).text(10177, 10, 375, QStringLiteral("?PP?"));
    rt::ReportEngine engine(layout);
    for (int i = 0; i < 20; ++i)
        engine.print(rt::Band(156).text(10, 0, 2000, QStringLiteral("Wiersz %1").arg(i)));
    const rt::ReportDocument kept = engine.document();
    const QString before = kept.layout();
    // Six bands fit a page, since 6 × 156 = 936 and a seventh would need 1092 of the 1000
    // available. Twenty rows thus take pages of 6, 6, 6 and 2.
    ASSERT_EQ(kept.pages.size(), 4u);

    // Three changes follow, to the copy's placeholders, to one of its pages and to the engine's
    // own document. If pages were shared without being separated on write, one of them would show
    // up in kept.
    rt::ReportDocument changed = kept;
    changed.fillPageCount();
    changed.pages[0] = rt::ReportPage();
    engine.print(rt::Band(156).text(10, 0, 2000, QStringLiteral("Dalej")));
    EXPECT_EQ(kept.layout(), before);
    EXPECT_TRUE(changed.pages[0].empty());
    EXPECT_TRUE(changed.layout().contains(QLatin1String("\"4\"")));
    EXPECT_FALSE(changed.layout().contains(QLatin1String("?PP?")));
    // The fourth page held two rows, so the added one goes there as the third and the count stays
    // at four.
    EXPECT_EQ(engine.document().pages.size(), 4u);
    EXPECT_TRUE(engine.document().layout().contains(QLatin1String("Dalej")));
    // Discarding the engine's document must leave the earlier copy readable, which would fail if
    // the copy pointed into storage owned by the engine.
    engine.discard();
    EXPECT_EQ(kept.layout(), before);
}

TEST_F(ReportLayoutTest, APageListsAndDrawsItsRulesAmongItsTextsAndBoxesInTheOrderTheyWerePlaced)
{
    rt::ReportEngine::Layout layout;
    layout.detail = QRect(417, 802, 11688, 1000);
    layout.pageHeader = rt::Band(100).rule(0, 90, 500);
    layout.pageFooter = rt::Band(188).verticalRule(5, 0, 100).text(10, 10, 375, QStringLiteral("?PP?"));
    rt::ReportEngine engine(layout);
    // The second argument shifts the band to the right: its items start at 417 + 7 = 424. The band
    // printed after it has no shift and starts at 417, so the rule at 320 lands at 744 in the
    // first and at 737 in the second.
    rt::Band band(156, 7);
    band.rule(0, 0, 800).verticalRule(0, 0, 156).text(10, 0, 300, QStringLiteral("A")).verticalRule(320, 0, 156);
    band.box(330, 0, 100, 156, rt::kReportGrey).rule(0, 155, 800).rule(0, 156, 800);
    engine.print(band);
    engine.print(rt::Band(156).text(10, 0, 300, QStringLiteral("B")).verticalRule(320, 0, 156));
    // document() gives access to the engine's own document, so the placeholder is replaced in
    // place and later calls see "1".
    engine.document().fillPageCount();

    // the header's rule, the footer's rule before its text, then each band's items as it built them
    const QStringList expected = {
        QStringLiteral("job \"\" portrait, 1 page(s)"),
        QStringLiteral("page 1"),
        QStringLiteral("  line 0,90 w500"),
        QStringLiteral("  line 5,0 h100"),
        QStringLiteral("  text 10,10 w375 Arial 8 left \"1\""),
        QStringLiteral("  line 424,802 w800"),
        QStringLiteral("  line 424,802 h156"),
        QStringLiteral("  text 434,802 w300 Arial 8 left \"A\""),
        QStringLiteral("  line 744,802 h156"),
        QStringLiteral("  box 754,802 w100 h156 fill DEDEDE"),
        QStringLiteral("  line 424,957 w800"),
        QStringLiteral("  line 424,958 w800"),
        QStringLiteral("  text 427,958 w300 Arial 8 left \"B\""),
        QStringLiteral("  line 737,958 h156"),
        QString(),
    };
    // Items are expected in the order of placing, not by position: the rule at y 957 comes after
    // the box that starts at 802. The second band begins at 802 + 156 = 958, and the closing empty
    // string comes from the final line break.
    EXPECT_EQ(engine.document().layout().split(QLatin1Char('\n')), expected);
    // lines() goes by height instead: the footer's number at y 10 comes before the header's rule
    // at 90. Horizontal rules read as "---", while vertical rules and boxes do not appear.
    EXPECT_EQ(engine.document().lines(1), (QStringList{QStringLiteral("1"), QStringLiteral("---"), QStringLiteral("---"), QStringLiteral("A"),
                                                       QStringLiteral("---"), QStringLiteral("---"), QStringLiteral("B")}));

    std::vector<std::pair<int, QRect>> drawn;
    engine.document().pages[0].forEach([&drawn](const rt::PageItem &i) { drawn.push_back({i.kind, i.rect}); });
    ASSERT_EQ(drawn.size(), 12u);
    // The height of a text is set by the band and not by the caller, so it is taken from a
    // throwaway band instead of being written as a number.
    EXPECT_EQ(drawn[5], std::make_pair(int(rt::PageItem::Text), QRect(434, 802, 300, rt::Band().text(0, 0, 1, {}).items[0].rect.height())));
    EXPECT_EQ(drawn[7], std::make_pair(int(rt::PageItem::Box), QRect(754, 802, 100, 156)));
    EXPECT_EQ(drawn[11], std::make_pair(int(rt::PageItem::Line), QRect(737, 958, 0, 156)));
}

TEST_F(ReportLayoutTest, BandsOfOneLookKeepEachTheirOwnTextsAndPageNumbers)
{
    rt::ReportEngine::Layout layout;
    // Room for exactly three bands. The six rows and the odd one make seven, so the pages hold 3,
    // 3 and 1, and a look has to carry over page breaks.
    layout.detail = QRect(417, 802, 11688, 3 * 156);
    layout.pageFooter = rt::Band(188).pageNumber(9865, 10, 250).text(10177, 10, 375, QStringLiteral("?PP?"));
    rt::ReportEngine engine(layout);
    auto row = [](const QString &a, const QString &b) {
        return rt::Band(156).text(10, 0, 2000, a).text(2100, 0, 2000, b).verticalRule(0, 0, 156);
    };
    // the same look with texts kept, changed, emptied and longer; another look between; pages across
    const std::vector<std::pair<QString, QString>> rows = {
        {QStringLiteral("Alfa"), QStringLiteral("1")}, {QStringLiteral("Alfa"), QStringLiteral("2")},
        {QStringLiteral("Beta"), QStringLiteral("2")}, {QString(), QStringLiteral("2")},
        {QStringLiteral("Alfa"), QStringLiteral("22")}, {QStringLiteral("Alfa"), QStringLiteral("22")},
    };
    QStringList expected;
    for (size_t i = 0; i < rows.size(); ++i) {
        // A band of another look is put between the second and the third row, so the next row
        // cannot simply continue from the band printed just before it.
        if (i == 2) {
            engine.print(rt::Band(156).text(10, 0, 3000, QStringLiteral("Inny")));
            expected << QStringLiteral("Inny");
        }
        engine.print(row(rows[i].first, rows[i].second));
        expected << (rows[i].first.isEmpty() ? rows[i].second : rows[i].first + QStringLiteral(" | ") + rows[i].second);
    }
    rt::ReportDocument doc = engine.document();
    doc.fillPageCount();
    ASSERT_EQ(doc.pages.size(), 3u);
    QStringList printed;
    for (int p = 1; p <= 3; ++p) {
        QStringList lines = doc.lines(p);
        // The footer is taken off the front because it was given no position of its own and is
        // printed at the top of the page, above the detail area.
        EXPECT_EQ(lines.takeFirst(), QStringLiteral("%1 | 3").arg(p)) << "the page number and the page count of page " << p;
        printed << lines;
    }
    EXPECT_EQ(printed, expected);
    // Six rows bring one vertical rule each; the odd band has none. Fewer would mean that a
    // repeated look lost its rule, more that it was drawn twice.
    EXPECT_EQ(doc.layout().count(QLatin1String(" h156")), 6) << "every band of the look draws its own rule";

    // a band made once takes each row's texts, cut to their places; one not given is empty
    rt::Band again = row(QStringLiteral("Alfa"), QStringLiteral("1"));
    again.setTexts({kFirma});
    EXPECT_EQ(again.textOf(again.items[0]), rt::fitText(kFirma, {}, 2000));
    EXPECT_TRUE(again.textOf(again.items[1]).isEmpty());
    EXPECT_EQ(again.items.size(), 3u);
}

TEST_F(ReportLayoutTest, ATextIsCutAfterItsLastWholeCharacterThatFits)
{
    const rt::ReportFont font;
    struct Case { QString text; int width; QString kept; } cases[] = {
        {QStringLiteral("Żółw"), 0, QString()},
        {QStringLiteral("Żółw"), rt::textWidth(QStringLiteral("Żółw"), font), QStringLiteral("Żółw")},
        {QStringLiteral("Żółw"), rt::textWidth(QStringLiteral("Żół"), font), QStringLiteral("Żół")},
        {QStringLiteral("Żółw"), rt::textWidth(QStringLiteral("Żół"), font) + 1, QStringLiteral("Żół")},
        {QStringLiteral("Łódź"), rt::textWidth(QStringLiteral("Lodz"), font), QStringLiteral("Łódź")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rt::fitText(c.text, font, c.width), c.kept) << c.text.toStdString() << " in " << c.width;
    EXPECT_GT(rt::textWidth(QStringLiteral("Żółw"), rt::ReportFont::arial(8, true)), rt::textWidth(QStringLiteral("Żółw"), font));
    EXPECT_EQ(rt::textWidth(QStringLiteral("WW"), rt::ReportFont::arial(16)), 2 * rt::textWidth(QStringLiteral("WW"), font));

    // the band keeps what fits of a text in its place, whole texts where it has none
    rt::Band b(156);
    b.text(0, 0, rt::textWidth(QStringLiteral("Żół"), font), QStringLiteral("Żółw"));
    b.text(0, 0, 0, kFirma);
    // One unit too narrow for the number, so the item must turn entirely into marks; the next line
    // gives the exact width and must show it whole.
    b.number(0, 0, rt::textWidth(QStringLiteral("-1 234,50"), font) - 1, QStringLiteral("-1 234,50"));
    b.number(0, 0, rt::textWidth(QStringLiteral("-1 234,50"), font), QStringLiteral("-1 234,50"));
    EXPECT_EQ(b.textOf(b.items[0]), QStringLiteral("Żół"));
    EXPECT_EQ(b.textOf(b.items[1]), kFirma);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^#+$")).match(b.textOf(b.items[2]).toString()).hasMatch())
        << "a number cut short would read as another: " << b.textOf(b.items[2]).toString().toStdString();
    EXPECT_EQ(b.textOf(b.items[3]), QStringLiteral("-1 234,50"));
    b.number(0, 0, rt::textWidth(QStringLiteral("-1 234,50"), font), QStringLiteral("     -1 234,50"));
    EXPECT_EQ(b.textOf(b.items[4]), QStringLiteral("-1 234,50")) << "the blanks of a picture go first";

    // a text of digits, dashes, dots and blanks (an account, a tax number, a date) is a text: it is cut, never marked
    const struct { QString text; QString kept; } texts[] = {
        {QStringLiteral("201-999-99-99"), QStringLiteral("201-999")},
        {QStringLiteral("525-000-11-22"), QStringLiteral("525-000")},
        {QStringLiteral("31.12.2026 23.59"), QStringLiteral("31.12.2")},
        {QStringLiteral("  1 234,50"), QStringLiteral("1 234,5")},
    };
    // A text too wide for its place loses its leading blanks before it is cut: "  1 234,50" in the
    // width of "1 234,5" gives "1 234,5". The cut falls at the end even with right alignment, and
    // setting the text later through setTexts() must give the same result.
    for (const auto &c : texts) {
        rt::Band t(156);
        t.text(0, 0, rt::textWidth(c.kept, font), c.text, rt::Align::Right);
        EXPECT_EQ(t.textOf(t.items[0]), c.kept) << c.text.toStdString();
        rt::Band again(156);
        again.text(0, 0, rt::textWidth(c.kept, font), {});
        again.setTexts({c.text});
        EXPECT_EQ(again.textOf(again.items[0]), c.kept) << c.text.toStdString() << " given row after row";
    }

    // a number too wide shows as many marks as fit its place, in every font and width
    for (const rt::ReportFont &f : {font, rt::ReportFont::arial(10, true), rt::ReportFont::arial(6, false, true)}) {
        const QString number = QStringLiteral("  12345");
        for (int width = 1; width <= rt::textWidth(number, f) + 2; ++width) {
            rt::Band row(156);
            row.number(0, 0, width, {}, rt::Align::Left, f);
            row.setTexts({number});
            const QString bare = number.trimmed();
            // Three outcomes in order of preference: the number with its blanks, the number
            // without them, then marks. There are at most five marks, one per character of
            // "12345", and a place narrower than one mark stays empty.
            const QString expected = rt::textWidth(number, f) <= width ? number
                : rt::textWidth(bare, f) <= width                      ? bare
                                                                        : rt::fitText(QString(bare.size(), QLatin1Char('#')), f, width);
            EXPECT_EQ(row.textOf(row.items[0]), expected) << "in " << width << " at " << f.size;
        }
    }
}

TEST_F(ReportLayoutTest, ABandChangedBetweenPrintsPrintsItsNewLook)
{
    rt::ReportEngine::Layout layout;
    layout.detail = QRect(417, 802, 11688, 7000);
    rt::ReportEngine engine(layout);
    rt::Band row(156);
    row.text(10, 0, 2000, QStringLiteral("A")).verticalRule(0, 0, 156);
    engine.print(row);
    row.setTexts({QStringLiteral("B")});
    engine.print(row);
    // the same band given another item, a copy changed, a fill changed
    row.rule(0, 0, 800);
    // The added rule takes no entry in this list, which fills the text items in their order.
    row.setTexts({QStringLiteral("C")});
    engine.print(row);
    rt::Band copy = row;
    copy.box(900, 0, 100, 156, rt::kReportGrey);
    engine.print(copy);
    copy.refill(rt::kReportWhite);
    engine.print(copy);
    engine.print(row);
    const QString pages = engine.document().layout();
    // The rule was added before the third print, so it belongs to the last four of the six. The
    // box was added to the copy alone, which is why the final print of row shows no fill.
    EXPECT_EQ(pages.count(QLatin1String(" w800")), 4) << pages.toStdString();
    EXPECT_EQ(pages.count(QLatin1String("fill DEDEDE")), 1) << pages.toStdString();
    EXPECT_EQ(pages.count(QLatin1String("fill FFFFFF")), 1) << pages.toStdString();
    EXPECT_EQ(engine.document().lines(1),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("---"), QStringLiteral("C"), QStringLiteral("---"),
                           QStringLiteral("C"), QStringLiteral("---"), QStringLiteral("C"), QStringLiteral("---"), QStringLiteral("C")}));
}

TEST_F(ReportLayoutTest, ATextGivenAgainIsCutAsItWasAndAnotherIsMeasuredAnew)
{
    const QString longText = kFirma;
    rt::Band row(156);
    row.text(10, 0, 1500, {}).number(1600, 0, 300, {});
    // The order matters: the same long text twice, a short one, the long one again and finally its
    // own beginning. A remembered cut that is reused for the wrong text would differ from a fresh
    // rt::fitText.
    for (const QString &t : {longText, longText, QStringLiteral("Krótki"), longText, longText.left(10)}) {
        row.setTexts({t, QStringLiteral("123456789")});
        EXPECT_EQ(row.textOf(row.items[0]), rt::fitText(t, {}, 1500)) << t.toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^#+$")).match(row.textOf(row.items[1]).toString()).hasMatch());
    }
}

TEST_F(ReportLayoutTest, ATextOfTheLengthOfTheOneBeforeIsMeasuredUnlessItIsAsWide)
{
    // the place holds "1111" whole and no more; each row's text after the one before
    const rt::ReportFont font;
    const int width = rt::textWidth(QStringLiteral("1111"), font);
    struct Case { QString text; QString kept; } rows[] = {
        {QStringLiteral("1111"), QStringLiteral("1111")},
        {QStringLiteral("9087"), QStringLiteral("9087")},    // digits as wide as digits
        {QStringLiteral("WWWW"), rt::fitText(QStringLiteral("WWWW"), font, width)},   // as long, wider
        {QStringLiteral("2222"), QStringLiteral("2222")},
        {QStringLiteral("22W2"), rt::fitText(QStringLiteral("22W2"), font, width)},   // one letter wider
        {QStringLiteral("3333"), QStringLiteral("3333")},
        {QStringLiteral("33\u0141" "3"), rt::fitText(QStringLiteral("33\u0141" "3"), font, width)},
        {QStringLiteral("4444"), QStringLiteral("4444")},
        {QStringLiteral("44\u4E004"), rt::fitText(QStringLiteral("44\u4E004"), font, width)},   // past the table
        {QStringLiteral("5555"), QStringLiteral("5555")},
        {QStringLiteral("5 55"), QStringLiteral("5 55")},    // narrower fits too
    };
    rt::Band row(156);
    row.text(0, 0, width, {}).text(0, 200, 2 * width, {});
    // The same band is reused, so each text is judged after the one before it had been measured.
    // Texts other than digits are followed by four digits again, which must come back whole. The
    // second place, twice as wide, gets the text doubled.
    for (const Case &c : rows) {
        row.setTexts({c.text, c.text + c.text});
        EXPECT_EQ(row.textOf(row.items[0]).toString().toStdString(), c.kept.toStdString());
        EXPECT_EQ(row.textOf(row.items[1]).toString().toStdString(), rt::fitText(c.text + c.text, font, 2 * width).toStdString());
    }
    // Confirms that the wide letters really do get cut at this width; otherwise the comparisons
    // above could pass without a cut ever happening.
    EXPECT_NE(rt::fitText(QStringLiteral("WWWW"), font, width), QStringLiteral("WWWW"));

    // a number shown as marks takes digits as wide as its marks whole, and fewer no more
    const int marks = rt::textWidth(QStringLiteral("###"), font);
    rt::Band number(156);
    number.number(0, 0, marks, {});
    // The place holds three marks. "12345" fills it with marks, "123" is as wide as they are and
    // fits, and "1@3" is as long but wider and must turn into marks again. "1@" shows that the
    // width decides, not the character.
    const struct { QString text; QString kept; } numbers[] = {
        {QStringLiteral("12345"), QStringLiteral("###")}, {QStringLiteral("123"), QStringLiteral("123")},
        {QStringLiteral("1@3"), QStringLiteral("###")},   {QStringLiteral("456"), QStringLiteral("456")},
        {QStringLiteral("12"), QStringLiteral("12")},     {QStringLiteral("1@"), QStringLiteral("1@")},
    };
    for (const auto &c : numbers) {
        number.setTexts({c.text});
        EXPECT_EQ(number.textOf(number.items[0]).toString().toStdString(), c.kept.toStdString()) << c.text.toStdString();
    }
}

TEST_F(ReportLayoutTest, APageKeepsEachPrintsTextsWhereverTheyRepeatOrChange)
{
    rt::ReportEngine::Layout layout;
    layout.detail = QRect(417, 802, 11688, 7000);
    layout.pageFooter = rt::Band(188).text(100, 10, 800, QStringLiteral("Strona")).pageNumber(1000, 10, 300).text(1400, 10, 375,
                                                                                                             QStringLiteral("?PP?"));
    // The detail area ends at 802 + 7000 = 7802, so this puts the footer below it, and lines()
    // gives it last on the page.
    layout.pageFooterAt = QPoint(0, 7900);
    rt::ReportEngine engine(layout);
    // a column that repeats between two that change, an empty one, and a cut one
    QStringList expected;
    // At 44 bands a page, the 120 rows take pages of 44, 44 and 32. The columns repeat in
    // different rhythms, so the set of texts that change varies from row to row.
    for (int r = 0; r < 120; ++r) {
        rt::Band b(156);
        const QString first = QStringLiteral("Wiersz %1").arg(r);
        const QString middle = r % 7 < 4 ? QStringLiteral("Firma A") : QStringLiteral("Firma B%1").arg(r % 2);
        const QString last = QStringLiteral("%1,00").arg(r * 13);
        b.text(0, 0, 2000, first).text(2100, 0, 2000, middle).text(4200, 0, 2000, r % 3 ? QString() : QStringLiteral("x"));
        b.rule(0, 0, 8000).text(6300, 0, 2000, last, rt::Align::Right);
        b.text(8400, 0, rt::textWidth(QStringLiteral("Długi"), {}), QStringLiteral("Długi tekst"));
        engine.print(b);
        // Empty texts leave no gap in a line. Row 0 reads "Wiersz 0 | Firma A | x | 0,00 | Długi",
        // and row 4 reads "Wiersz 4 | Firma B0 | 52,00 | Długi".
        expected << QStringLiteral("---") << (QStringList{first, middle} + (r % 3 ? QStringList() : QStringList{QStringLiteral("x")})
                                              + QStringList{last, QStringLiteral("Długi")})
                                                 .join(QStringLiteral(" | "));
    }
    rt::ReportDocument doc = engine.document();
    doc.fillPageCount();
    ASSERT_GT(doc.pages.size(), 1u);
    QStringList printed;
    for (int p = 1; p <= int(doc.pages.size()); ++p) {
        QStringList lines = doc.lines(p);
        EXPECT_EQ(lines.takeLast().toStdString(), QStringLiteral("Strona | %1 | %2").arg(p).arg(doc.pages.size()).toStdString());
        printed << lines;
    }
    EXPECT_EQ(printed.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

TEST_F(ReportLayoutTest, ABandMadeAfterAnotherHoldsOnlyItsOwnItemsAndTexts)
{
    for (int round = 0; round < 3; ++round) {
        {
            // Filled with 60 items and destroyed before the next band is made, so its memory may
            // be handed to that band. The rounds differ in which of the two bands reserves room
            // first.
            rt::Band before(156);
            if (round == 1)
                before.reserve(40);
            for (int k = 0; k < 30; ++k)
                before.text(k * 10, 0, 0, kFirma).rule(0, 0, 100);
        }
        rt::Band band(100);
        if (round == 2)
            band.reserve(4);
        band.text(0, 0, 0, QStringLiteral("x")).verticalRule(5, 0, 100);
        ASSERT_EQ(band.items.size(), 2u) << "round " << round;
        EXPECT_EQ(band.texts.size(), 1u) << "round " << round;
        EXPECT_EQ(band.textOf(band.items[0]), QStringLiteral("x"));
        EXPECT_EQ(band.items[1].kind, rt::PageItem::Line);

        // a copy and a band moved keep their texts when the band they came from goes
        rt::Band copy(1);
        {
            rt::Band from = band;
            // The copy is taken before from is moved away, and both from and moved are gone when
            // it is read below. Its height of 1 must also be replaced by 100.
            copy = from;
            rt::Band moved = std::move(from);
            EXPECT_EQ(moved.textOf(moved.items[0]), QStringLiteral("x"));
        }
        EXPECT_EQ(copy.textOf(copy.items[0]), QStringLiteral("x"));
        EXPECT_EQ(copy.height, 100);
    }

    // a document's copy changed keeps the pages it came from as they were
    rt::ReportEngine::Layout layout;
    layout.detail = QRect(417, 802, 11688, 7000);
    layout.pageFooter = rt::Band(188).text(100, 10, 375, QStringLiteral("?PP?"));
    layout.pageFooterAt = QPoint(0, 7900);
    rt::ReportEngine engine(layout);
    for (int r = 0; r < 3; ++r)
        engine.print(rt::Band(156).text(0, 0, 2000, QStringLiteral("Wiersz %1").arg(r)));
    // A reference to the engine's own document, not a copy, so the placeholder expected in it
    // below shows that filling in the copy did not reach the original.
    const rt::ReportDocument &original = engine.document();
    rt::ReportDocument copy = original;
    copy.fillPageCount();
    EXPECT_EQ(copy.lines(1), (QStringList{QStringLiteral("Wiersz 0"), QStringLiteral("Wiersz 1"), QStringLiteral("Wiersz 2"),
                                          QStringLiteral("1")}));
    EXPECT_EQ(original.lines(1).last(), QStringLiteral("?PP?"));
    EXPECT_EQ(original.pages[0].texts, rt::ReportDocument(original).pages[0].texts);
}

TEST_F(ReportLayoutTest, ADocumentMadeInTheMemoryOfOnesGoneHoldsOnlyItsOwnPages)
{
    // long enough for its pages to take several pieces of memory, the largest among them
    auto build = [](QChar mark, int rows) {
        rt::ReportEngine::Layout layout;
        layout.detail = QRect(417, 802, 11688, 7000);
        layout.pageFooter = rt::Band(188).text(100, 10, 375, QStringLiteral("?PP?"));
        rt::ReportEngine engine(layout);
        for (int r = 0; r < rows; ++r)
            engine.print(rt::Band(156)
                             .text(0, 0, 2000, QStringLiteral("%1 wiersz %2").arg(mark).arg(r))
                             .text(2100, 0, 4000, QStringLiteral("%1 szczegóły operacji numer %2").arg(mark).arg(r * 7)));
        engine.document().fillPageCount();
        return engine.document();
    };
    // The reference is taken before the larger document exists. Later builds with the same mark
    // and row count must reproduce it exactly, whatever memory they are given.
    const QString fresh = build(u'B', 20000).layout();
    {
        const rt::ReportDocument a = build(u'A', 30000);
        const QString aLayout = a.layout();
        // made while the other one still holds its memory, and after it is gone
        EXPECT_EQ(build(u'B', 20000).layout(), fresh);
        EXPECT_EQ(a.layout(), aLayout);
    }
    // Built after the larger document has been destroyed at the end of its block, when its memory
    // can be reused.
    const rt::ReportDocument b = build(u'B', 20000);
    EXPECT_EQ(b.layout(), fresh);
    // Built and dropped at once while b is alive; if its pages were written into memory still held
    // by b, the comparison below would fail.
    build(u'C', 20000);
    EXPECT_EQ(b.layout(), fresh);
}
