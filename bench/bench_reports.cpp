// The report frame's timings: 100 000 activity-log rows through the
// query-driven shape into the page model (the row statement, every row's band,
// the page-fit rule and the page-count filler), and the same number of bands
// straight into the page engine.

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

constexpr int kRows = 100000;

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
        EXECVAX(QStringLiteral("select id_firmy, id_lata_obrot, id_uzytkownika, modul_operacji, rodzaj_operacji, "
                               "szczegoly_operacji, dataczas from UZYTKOWNIK_FK_LOG order by dataczas"));
        if (ERRORCODE() != 0)
            return FILEERROR();
        while (NEXT(VAX_FK)) {
            rt::Band b(156, 104);
            b.text(10, 0, 281, QString::number(LP()), rt::Align::Center);
            b.text(333, 0, 1150, VAX_FK.col(1));
            b.text(1510, 0, 650, VAX_FK.col(2));
            b.text(2208, 0, 1450, VAX_FK.col(3));
            b.text(3698, 0, 1406, VAX_FK.col(7).left(30), rt::Align::Right);
            b.text(5198, 0, 1400, LOG_DISPLAY(QStringLiteral("R"), VAX_FK.col(5)));
            b.text(6646, 0, 1400, LOG_DISPLAY(QStringLiteral("M"), VAX_FK.col(4)));
            b.text(8104, 0, 2650, VAX_FK.col(6).left(150));
            b.rule(0, 0, 10815);
            for (int x : {0, 302, 1490, 2177, 3667, 5156, 6604, 8052, 10815})
                b.verticalRule(x, 0, 156);
            print(b);
        }
        return QString();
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

    {
        std::vector<db::Params> rows;
        rows.reserve(kRows);
        const char *modules[] = {"SYS", "DOK", "KSI", "PLA", "XYZ"};
        const char *kinds[] = {"I", "D", "P", "U", "Z"};
        for (int i = 0; i < kRows; ++i)
            rows.push_back({1 + i % 5, i % 3, i % 3, QLatin1String(modules[i % 5]), QLatin1String(kinds[i % 5]),
                            QStringLiteral("Zmiana dokumentu nr %1 w dzienniku ogólnym").arg(i),
                            QStringLiteral("2026-%1-%2 %3:%4:%5").arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                                .arg(1 + i % 28, 2, 10, QLatin1Char('0')).arg(i % 24, 2, 10, QLatin1Char('0'))
                                .arg(i % 60, 2, 10, QLatin1Char('0')).arg(i / 60 % 60, 2, 10, QLatin1Char('0'))});
        db::Transaction tx;
        const db::Result r = db::executeMany(
            QStringLiteral("insert into UZYTKOWNIK_FK_LOG (id_uzytkownika, id_firmy, id_lata_obrot, modul_operacji, "
                           "rodzaj_operacji, szczegoly_operacji, dataczas) values (?, ?, ?, ?, ?, ?, ?)"),
            rows);
        tx.commit();
        if (!r.ok) {
            std::printf("insert failed: %s\n", qPrintable(r.error));
            return 1;
        }
    }

    DANE_ID_FIRMY = 0;   // the system row: the company read finds it
    DANE_DRUKARKA_EKRAN = 1;
    QElapsedTimer t;
    t.start();
    LogList report;
    report.Run(QStringLiteral("Aktywność użytkowników   "));
    const double frame = t.nsecsElapsed() / 1e9;
    std::printf("query-driven report of %d rows into the page model: %.2f s, %zu pages (target: under 2 s)\n", kRows,
                frame, report.pages().pages.size());

    {
        QElapsedTimer q;
        q.start();
        EXECVAX(QStringLiteral("select id_firmy, id_lata_obrot, id_uzytkownika, modul_operacji, rodzaj_operacji, "
                               "szczegoly_operacji, dataczas from UZYTKOWNIK_FK_LOG order by dataczas"));
        std::printf("of which the row statement alone: %.2f s\n", q.nsecsElapsed() / 1e9);
        q.restart();
        int n = 0;
        while (NEXT(VAX_FK))
            n += LOG_DISPLAY(QStringLiteral("R"), VAX_FK.col(5)).size();
        std::printf("and reading its rows with the look-ups: %.2f s\n", q.nsecsElapsed() / 1e9);
    }

    rt::ReportEngine::Layout layout;
    layout.detail = QRect(417, 802, 11688, 7698);
    layout.pageFooter = rt::Band(188).text(10177, 10, 375, QStringLiteral("?PP?"));
    rt::ReportEngine engine(layout);
    rt::Band row = rt::Band(156, 104).text(10, 0, 281, QStringLiteral("1")).rule(0, 0, 10815);
    t.restart();
    for (int i = 0; i < kRows; ++i)
        engine.print(row);
    engine.document().fillPageCount();
    std::printf("%d bands straight into the page engine: %.3f s, %d pages\n", kRows, t.nsecsElapsed() / 1e9, engine.pageCount());
    return report.pages().pages.empty() ? 1 : 0;
}
