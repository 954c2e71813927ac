// The report frame's timings: 100 000 activity-log rows (and a tenth of
// them; the argument) through the query-driven shape into the page model (the
// count, the row statement stepped typed into every row's band, the page-fit
// rule and the page-count filler), and the frame's row statement stepped
// alone with every column's text read, both against the floor of the same
// statement stepped on SQLite itself with every column's text read; then the
// same row statement with every column made a text as VAX_FK would hold it,
// the texts a band takes. Median of 5 runs (of 11 for the frame, taken by
// turns with its floor). Then 100 000 bands straight into the page engine.

#include "bench_fixture.h"

#include <admin/admin.h>
#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

#include <db/connection.h>
#include <db/statement.h>
#include <db/transaction.h>

#include "runtime/threads.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr int kRuns = 5;
constexpr int kFrameRuns = 11;

const QString kRowStatement = QStringLiteral("select id_firmy, id_lata_obrot, id_uzytkownika, modul_operacji, rodzaj_operacji, "
                                             "szczegoly_operacji, dataczas from UZYTKOWNIK_FK_LOG order by dataczas");

bool fill(long count)
{
    std::vector<db::Params> rows;
    rows.reserve(count);
    const char *modules[] = {"SYS", "DOK", "KSI", "PLA", "XYZ"};
    const char *kinds[] = {"I", "D", "P", "U", "Z"};
    for (long i = 0; i < count; ++i)
        rows.push_back({qlonglong(1 + i % 5), qlonglong(i % 3), qlonglong(i % 3), QLatin1String(modules[i % 5]), QLatin1String(kinds[i % 5]),
                        QStringLiteral("Zmiana dokumentu nr %1 w dzienniku ogólnym").arg(i),
                        QStringLiteral("2026-%1-%2 %3:%4:%5").arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                            .arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(i % 24, 2, 10, QLatin1Char('0'))
                            .arg(i % 60, 2, 10, QLatin1Char('0')).arg(i / 60 % 60, 2, 10, QLatin1Char('0'))});
    const db::Result r = db::inTransaction([&]() -> db::Result {
        db::execute(QStringLiteral("delete from UZYTKOWNIK_FK_LOG"));
        return db::executeMany(
            QStringLiteral("insert into UZYTKOWNIK_FK_LOG (id_uzytkownika, id_firmy, id_lata_obrot, modul_operacji, "
                           "rodzaj_operacji, szczegoly_operacji, dataczas) values (?, ?, ?, ?, ?, ?, ?)"),
            rows);
    });
    if (!r.ok)
        std::printf("insert failed: %s\n", qPrintable(r.error));
    return r.ok;
}

/** The row statement stepped on SQLite itself, every column's text read. */
size_t floorRows(const bench::Raw &raw)
{
    const QByteArray text = kRowStatement.toUtf8();
    bench::Raw::Statement st(raw, text.constData());
    size_t bytes = 0;
    while (st.step())
        for (int c = 0; c < 7; ++c)
            bytes += st.text(c).size();
    return bytes;
}

class LogList : public admin::Prn_Raport {
public:
    LogList()
        : Prn_Raport({.procedure = QStringLiteral("Prn_bench"), .shape = Shape::Query,
                      .orientation = rt::Orientation::Landscape, .detail = QRect(417, 802, 11688, 7698),
                      .pageHeaderAt = QPoint(396, 313), .pageFooterAt = QPoint(396, 7760),
                      .fit = FitCheck::AfterRow, .reserve = 1160})
    {
    }

protected:
    rt::Band pageHeader() override { return standardPageHeader(7250, 10935); }
    rt::Band pageFooter() override { return standardPageFooter(115, 6250, 9500, 9865, 10125, 10177); }
    rt::Band NAGLOWEK() override
    {
        rt::Band b(354);
        b.text(7604, 42, 2813, dataText(), rt::Align::Right);
        b.text(2229, 146, 6135, title100(), rt::Align::Center, rt::ReportFont::arial(10, true));
        return b;
    }
    rt::Band OPIS(const QString &line) override { return rt::Band(167).text(635, 0, 6729, line); }
    rt::Band NAGLOWEKSTRONY() override
    {
        rt::Band b(417, 104);
        const int x[] = {0, 302, 1490, 2177, 3667, 5156, 6604, 8052};
        const int w[] = {313, 1200, 700, 1500, 1500, 1458, 1458, 2780};
        const char *h[] = {"Lp", "Firma", "Rok", "Użytkownik", "Data i czas", "Rodzaj operacji", "Moduł operacji", "Szczegóły operacji"};
        for (int i = 0; i < 8; ++i)
            b.box(x[i], 0, w[i], 417, rt::kReportGrey).text(x[i], 135, w[i], QString::fromUtf8(h[i]), rt::Align::Center);
        return b;
    }
    long countRows() override { return FUNCVAY(QStringLiteral("select count(*) from UZYTKOWNIK_FK_LOG")).toLong(); }
    QString runRows(const RowPrinter &print) override
    {
        const db::Result r = db::stream(kRowStatement, {}, [&](const db::Row &row) {
            using coredata::cellText;
            rt::Band b(156, 104);
            b.reserve(18);
            b.text(10, 0, 281, QString::number(LP()), rt::Align::Center);
            b.text(333, 0, 1150, cellText(row, 0));
            b.text(1510, 0, 650, cellText(row, 1));
            b.text(2208, 0, 1450, cellText(row, 2));
            b.text(3698, 0, 1406, cellText(row, 6).left(30), rt::Align::Right);
            b.text(5198, 0, 1400, LOG_DISPLAY(QStringLiteral("R"), cellText(row, 4)));
            b.text(6646, 0, 1400, LOG_DISPLAY(QStringLiteral("M"), cellText(row, 3)));
            b.text(8104, 0, 2650, cellText(row, 5).left(150));
            b.rule(0, 0, 10815);
            for (int x : {0, 302, 1490, 2177, 3667, 5156, 6604, 8052, 10815})
                b.verticalRule(x, 0, 156);
            print(b);
            return true;
        });
        return r.ok ? QString() : r.error;
    }
    rt::Band PODSUMOWANIE_STRONY() override { return rt::Band(10, 104); }
    rt::Band LINIA() override { return rt::Band(10, 104).rule(10, 0, 10810); }
    rt::Band KONIEC_WYDRUKU() override { return koniecWydruku(5083, 21); }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    rt::adoptCurrentThread();
    bench::Database base;
    const bench::Raw raw;
    if (!raw.ok()) {
        std::printf("no SQLite of its own here: no floor to measure against\n");
        return 1;
    }
    std::printf("(the machine may be shared with other work: the ratios count, the times move)\n");

    DANE_ID_FIRMY = 0;   // the system row: the company read finds it
    DANE_DRUKARKA_EKRAN = 1;
    size_t pages = 0;
    for (const long count : bench::sizes(argc, argv, 100000)) {
        if (!fill(count))
            return 1;
        // one read before the clock: the file just written settles (its log folded in) the same for all
        size_t floorBytes = floorRows(raw);
        // by turns: a machine whose speed moves from second to second moves both alike
        const auto [frame, floor] = bench::alternatingMedians(
            kFrameRuns,
            [&] {
                bench::profile(true);
                LogList report;
                report.Run(QStringLiteral("Aktywność użytkowników   "));
                pages = report.pages().pages.size();
                bench::profile(false);
            },
            [&] { floorBytes = floorRows(raw); });
        size_t bytes = 0;
        const double rows = bench::medianSeconds(kRuns, [&] {
            bytes = 0;
            db::stream(kRowStatement, {}, [&bytes](const db::Row &row) {
                for (int c = 0; c < 7; ++c)
                    bytes += size_t(row.utf8(c).size());
                return true;
            });
        });
        size_t units = 0;
        const double texts = bench::medianSeconds(kRuns, [&] {
            units = 0;
            db::stream(kRowStatement, {}, [&units](const db::Row &row) {
                for (int c = 0; c < 7; ++c)
                    units += size_t(coredata::cellText(row, c).size());
                return true;
            });
        });
        if (bytes != floorBytes || units == 0)
            std::printf("the row statement and its floor read different rows\n");
        bench::figure("report frame into the page model, rows", count, frame, floor, "all of it, within 2");
        bench::figure("report frame's row statement, rows", count, rows, floor, "within 1.5");
        bench::figure("row statement, every column as text, rows", count, texts, floor, "texts as VAX_FK holds them");
        std::printf("%57s %zu pages\n", "", pages);
    }

    const int bands = 100000;
    rt::ReportEngine::Layout layout;
    layout.detail = QRect(417, 802, 11688, 7698);
    layout.pageFooter = rt::Band(188).text(10177, 10, 375, QStringLiteral("?PP?"));
    rt::ReportEngine engine(layout);
    rt::Band row = rt::Band(156, 104).text(10, 0, 281, QStringLiteral("1")).rule(0, 0, 10815);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < bands; ++i)
        engine.print(row);
    engine.document().fillPageCount();
    std::printf("%d bands straight into the page engine: %.3f s, %d pages\n", bands, t.nsecsElapsed() / 1e9, engine.pageCount());
    return pages == 0 ? 1 : 0;
}
