#include "years.h"
#include "opcje_log.h"

#include <libs/printlib1/prn_raport_logu.h>

#include <libs/coredata/coredata.h>

#include "runtime/text.h"

// The report of the company-parameter changes: the rows the change-log browse
// lists under its filter and in its order, landscape, with the company,
// fiscal year, user and parameter of each row spelled out. Query-driven: the
// count first, then every row in the first tick of the frame.

namespace years {
namespace {

const std::vector<admin::Prn_Raport_Logu::Kolumna> kKolumny = {
    {0, 313, "Lp", nullptr},          {302, 1200, "Firma", nullptr},  {1490, 700, "Rok", "obrotowy"},
    {2177, 1500, "Użytkownik", nullptr}, {3667, 720, "Data", "zmiany"}, {4375, 3562, "Parametr", nullptr},
    {7927, 1458, "Było...", nullptr},  {9375, 1458, "Zmieniono na...", nullptr},
};

class ThisReport : public admin::Prn_Raport_Logu {
public:
    ThisReport(filtr::Filter filter, bool rosnaco, bool tylkoData)
        : Prn_Raport_Logu(QStringLiteral("Prn_zmiany_opcji"), kKolumny, {115, 52, 208}), m_filter(std::move(filter)),
          m_rosnaco(rosnaco), m_tylkoData(tylkoData)
    {
    }

protected:
    long countRows() override
    {
        QString error;
        const long n = opcjelog::policz(m_filter, error);
        return n < 0 ? 0 : n;
    }

    QString runRows(const RowPrinter &print) override
    {
        QString error;
        opcjelog::czytaj(m_filter, m_rosnaco, m_tylkoData, [&](const opcjelog::Wiersz &w) { print(POZYCJE(w)); }, error);
        return error;
    }

private:
    rt::Band POZYCJE(const opcjelog::Wiersz &w)
    {
        const QString uzytkownik = w.identyfikator.isEmpty() && w.nazwisko.isEmpty()
            ? QString()
            : (w.identyfikator + QLatin1Char(' ') + w.nazwisko).left(50);
        rt::Band b(156, kOffset);
        b.number(10, 0, 281, QString::number(LP()).left(5), rt::Align::Center);
        b.text(333, 0, 1150, w.firma.left(50));
        b.text(1510, 0, 650, w.rok.left(50));
        b.text(2208, 0, 1450, uzytkownik);
        b.text(3708, 0, 646, coredata::dayText(w.dataZmiany), rt::Align::Right);
        b.text(4406, 0, 3500, w.opcja.left(100));
        b.text(7969, 0, 1400, w.zmianaZ.left(50));
        b.text(9406, 0, 1400, w.zmianaNa.left(50));
        b.rule(0, 0, 10815);
        for (int x : {0, 302, 1490, 2177, 3667, 4375, 7927, 9375, 10815})
            b.verticalRule(x, 0, 156);
        return b;
    }

    const filtr::Filter m_filter;
    const bool m_rosnaco;
    const bool m_tylkoData;
};

} // namespace

void Prn_zmiany_opcji(const QString &title, const filtr::Filter &filter, std::uint8_t, std::uint8_t sortChoice, std::uint8_t ascending)
{
    ThisReport report(filter, sortChoice != 1 || ascending == 1, sortChoice != 1);
    report.Run(rt::withoutTrailingBlanks(title));
}

} // namespace years
