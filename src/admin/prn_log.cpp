// The activity-log report: the rows the browse lists under its filter, by the
// moment of the operation, landscape, with the company, fiscal year, user,
// module and kind of each row spelled out. Query-driven: the count first,
// then every row in the first tick of the frame.

#include "admin.h"
#include "prn_raport.h"
#include "uzytkownik_fk_log.h"

#include <libs/commonfuncs/commonfuncs.h>
#include <libs/coredata/coredata.h>

namespace admin {
namespace {

constexpr int kOffset = 104;   // the column bands start this far right of the detail area's edge

struct Kolumna {
    int box, width;
    const char *top;
    const char *bottom;
};
const Kolumna kKolumny[] = {
    {0, 313, "Lp", nullptr},           {302, 1200, "Firma", nullptr},        {1490, 700, "Rok", "obrotowy"},
    {2177, 1500, "Użytkownik", nullptr}, {3667, 1500, "Data i czas", "operacji"}, {5156, 1458, "Rodzaj operacji", nullptr},
    {6604, 1458, "Moduł operacji", nullptr}, {8052, 2780, "Szczegóły operacji", nullptr},
};

class ThisReport : public Prn_Raport {
public:
    ThisReport(filtr::Filter filter, bool rosnaco) : Prn_Raport(settings()), m_filter(std::move(filter)), m_rosnaco(rosnaco) {}

protected:
    rt::Band pageHeader() override
    {
        rt::Band b(344);
        b.text(156, 52, 7250, DANE_NAGLOWEK_STRONY.get().left(150), rt::Align::Left, arial(6));
        b.rule(10, 208, 10935);
        return b;
    }

    rt::Band pageFooter() override
    {
        rt::Band b(188);
        b.text(115, 10, 6250, title150(), rt::Align::Left, arial(6, false, true));
        b.text(9500, 10, 350, QStringLiteral("Strona"));
        b.pageNumber(9865, 10, 250);
        b.text(10125, 10, 52, QStringLiteral("/"));
        b.text(10177, 10, 375, QStringLiteral("?PP?"));
        return b;
    }

    rt::Band NAGLOWEK() override
    {
        rt::Band b(354);
        b.text(7604, 42, 2813, dataText(), rt::Align::Right);
        b.text(2229, 146, 6135, title100(), rt::Align::Center, arial(10, true));
        return b;
    }

    rt::Band OPIS(const QString &line) override
    {
        rt::Band b(167);
        b.text(635, 0, 6729, line);
        return b;
    }

    rt::Band NAGLOWEKSTRONY() override
    {
        rt::Band b(417, kOffset);
        for (const Kolumna &k : kKolumny) {
            b.box(k.box, 0, k.width, 417, rt::kReportGrey);
            if (k.bottom) {
                b.text(k.box, 73, k.width, QString::fromUtf8(k.top), rt::Align::Center);
                b.text(k.box, 229, k.width, QString::fromUtf8(k.bottom), rt::Align::Center);
            } else {
                b.text(k.box, 151, k.width, QString::fromUtf8(k.top), rt::Align::Center);
            }
        }
        return b;
    }

    long countRows() override
    {
        QString error;
        const long n = log::policz(m_filter, error);
        return n < 0 ? 0 : n;
    }

    QString runRows(const RowPrinter &print) override
    {
        QString error;
        log::czytajWszystkie(m_filter, m_rosnaco, [&](const log::Wiersz &w) { print(POZYCJE(w)); }, error);
        return error;
    }

    rt::Band PODSUMOWANIE_STRONY() override { return rt::Band(10, kOffset); }

    rt::Band LINIA() override
    {
        rt::Band b(10, kOffset);
        b.rule(10, 0, 10810);
        return b;
    }

    rt::Band KONIEC_WYDRUKU() override
    {
        rt::Band b(156);
        b.text(5083, 21, 0, QStringLiteral("Koniec wydruku"));
        return b;
    }

private:
    rt::Band POZYCJE(const log::Wiersz &w)
    {
        // a row without a company has neither a company nor a year, whatever its year id
        const QString firma = w.idFirmy == 0 ? QString() : w.nazwaFirmy.left(50);
        const QString rok = w.idFirmy == 0 ? QString() : w.rokObrotowy.left(50);
        const QString uzytkownik = (w.identyfikator + QLatin1Char(' ') + w.nazwisko).trimmed().left(50);
        rt::Band b(156, kOffset);
        b.text(10, 0, 281, QString::number(LP()).left(5), rt::Align::Center);
        b.text(333, 0, 1150, firma);
        b.text(1510, 0, 650, rok);
        b.text(2208, 0, 1450, uzytkownik);
        b.text(3698, 0, 1406, (w.data() + QLatin1Char(' ') + w.godzina()).left(30), rt::Align::Right);
        b.text(5198, 0, 1400, LOG_DISPLAY(QStringLiteral("R"), w.rodzaj).left(50));
        b.text(6646, 0, 1400, LOG_DISPLAY(QStringLiteral("M"), w.modul).left(50));
        b.text(8104, 0, 2650, w.szczegoly.left(150));
        b.rule(0, 0, 10815);
        for (int x : {0, 302, 1490, 2177, 3667, 5156, 6604, 8052, 10815})
            b.verticalRule(x, 0, 156);
        return b;
    }

    static Settings settings()
    {
        Settings s;
        s.procedure = QStringLiteral("Prn_log");
        s.shape = Shape::Query;
        s.orientation = rt::Orientation::Landscape;
        s.detail = QRect(417, 802, 11688, 7698);
        s.pageHeaderAt = QPoint(396, 313);
        s.pageFooterAt = QPoint(396, 7760);
        s.fit = FitCheck::AfterRow;
        s.reserve = 1000 + 16 * 10;   // 16 times the band that ends a page
        return s;
    }

    const filtr::Filter m_filter;
    const bool m_rosnaco;
};

} // namespace

void Prn_log(const QString &title, const filtr::Filter &filter, std::uint8_t, std::uint8_t sortChoice, std::uint8_t ascending)
{
    // by the moment: descending only for "Data" with the descending direction
    const bool rosnaco = !(sortChoice == 1 && ascending != 1);
    ThisReport report(filter, rosnaco);
    report.Run(title);
}

} // namespace admin
