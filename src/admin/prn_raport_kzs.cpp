// The zero-balance report: the accounts with a debit balance and those with a
// credit balance side by side, printed from the rows the zero-balance check
// leaves in RAPORT_KZS.

#include "admin.h"

#include <libs/coredata/coredata.h>

namespace admin {
namespace {

// Prints one band for each row of a copy of RAPORT_KZS taken when the report is created, so later
// changes to that queue do not reach the paper. The base class gets the bands through the
// overrides, and the paper, the positions and the page break rule from settings.
class ThisReport : public Prn_Raport {
public:
    ThisReport() : Prn_Raport(settings()), m_rows(RAPORT_KZS) {}

protected:
    rt::Band pageHeader() override { return standardPageHeader(6813, 7150); }
    rt::Band pageFooter() override { return standardPageFooter(125, 5781, 6073, 6438, 6698, 6750); }

    rt::Band NAGLOWEK() override { return companyBand(4042, QPoint(3417, 281), QPoint(813, 1010), 5458); }

    rt::Band OPIS(const QString &line) override
    {
        rt::Band b(167);
        b.text(542, 0, 6510, line);
        return b;
    }

    // Neighbouring boxes overlap by a few units, which leaves no gap between the columns: the
    // first ends at 0 + 2600 = 2600 and the second starts at 2594.
    rt::Band NAGLOWEKSTRONY() override
    {
        rt::Band b(250);
        b.box(0, 0, 2600, 250, rt::kReportGrey);
        b.box(2594, 0, 970, 250, rt::kReportGrey);
        b.box(3552, 0, 2600, 250, rt::kReportGrey);
        b.box(6146, 0, 970, 250, rt::kReportGrey);
        b.text(1146, 52, 0, QStringLiteral("Konto Dt"));
        b.text(2875, 52, 0, QStringLiteral("Saldo Dt"));
        b.text(4667, 52, 0, QStringLiteral("Konto Ct"));
        b.text(6427, 52, 0, QStringLiteral("Saldo Ct"));
        return b;
    }

    int rowCount() override { return int(m_rows.size()); }

    // Rows are counted from 1, so row 1 reads m_rows[0]; row has to lie between 1 and rowCount().
    rt::Band POZYCJE(int row) override
    {
        const RaportKzsRow &r = m_rows[size_t(row - 1)];
        rt::Band b(156);
        b.text(73, 0, 2500, r.TEKST1.left(100));
        b.number(2625, 0, 885, saldoText(r.TEKST2));
        b.text(3625, 0, 2500, r.TEKST3.left(100));
        b.number(6167, 0, 885, saldoText(r.TEKST4));
        // The rules stand at the left edges of the heading boxes, the last one beside the right
        // edge of the last box (6146 + 970 = 7116). Moving a column means changing both bands.
        for (int x : {0, 2594, 3552, 6146, 7115})
            b.verticalRule(x, 0, 156);
        return b;
    }

    rt::Band PODSUMOWANIE_STRONY() override
    {
        rt::Band b(10);
        b.rule(0, 0, 7120);
        return b;
    }

    rt::Band LINIA() override { return PODSUMOWANIE_STRONY(); }

    rt::Band KONIEC_WYDRUKU() override { return koniecWydruku(3135, 10); }

private:
    // Static, because it supplies the argument of the base constructor, which runs before m_rows
    // exists.
    static Settings settings()
    {
        return {.procedure = QStringLiteral("Prn_Raport_KZS"),
                .shape = Shape::Queue,
                .orientation = rt::Orientation::Portrait,
                .detail = QRect(600, 802, 7150, 11000),
                .pageHeaderAt = QPoint(600, 313),
                .pageFooterAt = QPoint(600, 10900),
                .fit = FitCheck::BeforeRow,
                .reserve = 1500 + 10};   // and the height of PODSUMOWANIE_STRONY
    }

    // the report reads the caller's rows and leaves them as they are
    const std::vector<RaportKzsRow> m_rows;
};

} // namespace

void Prn_Raport_KZS(const QString &title)
{
    ThisReport report;
    report.Run(title);
}

} // namespace admin
