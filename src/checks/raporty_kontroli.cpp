/*
 * Prints the rows of BLEDNE_ZAPISY through a single report class whose look comes from a table of
 * layouts. Each public function passes its own name to drukuj(), which builds a ThisReport; the
 * name selects the layout in uklad() and also goes into the report's settings. The report copies
 * the current rows of the calling thread when it is constructed, so it has to be built on the
 * thread of the check window. For each row, pole() fetches the value of a column, sformatuj()
 * prepares it, and zawin() breaks it into lines where the column allows that.
 */
#include "raporty_kontroli.h"

#include "listy_bledow.h"

#include <libs/printlib1/prn_raport.h>
#include <libs/coredata/coredata.h>

#include <QStringList>

#include <algorithm>
#include <vector>

namespace checks {
namespace {

// LP stands for the report's own running counter, the others for fields of the finding. Some
// layouts fill their "Lp" column from POLE1 instead, where the check has already written the
// number.
enum class Pole { LP, POLE1, POLE2, POLE3, POLE4, POLE5, POLE6, POLE7 };
// The format decides two things: how sformatuj() prepares the text and, through liczba(), what
// happens when it is too wide. Tekst50 and Liczba50 are prepared alike and differ only in the
// second.
enum class Format {
    Tekst50,     // a text of up to 50 characters
    Tekst100,
    Numer,       // the line counter: at most five characters, digits grouped by three
    Kwota,       // a decimal text as -1 000,50
    Liczba50,    // a number the check wrote as text, up to 50 characters
    Liczba100,
};

// a number too wide for its place shows as '#' marks; a text is cut
bool liczba(Format f) { return f == Format::Numer || f == Format::Kwota || f == Format::Liczba50 || f == Format::Liczba100; }

// No width is stored: a column reaches to the x of the next one, so the columns of a layout must
// stand in ascending order of x.
struct Kolumna {
    int x;
    QString naglowek;
    Pole pole;
    rt::Align align;
    Format format;
    bool zawijana = false;   // a text longer than its place goes on over further lines
};

struct Uklad {
    // Several names can share one entry, as the MPK and BT reports do.
    QStringList procedures;    // the report procedures printed with this layout
    int prawaKrawedz;          // the right edge of the last column
    std::vector<Kolumna> kolumny;
    int linia;                 // length of the closing line
    int liniaWysokosc;
};

using A = rt::Align;

// An unknown name gets the first layout and no error, so the names in the table must match those
// passed by the public functions letter for letter. The table is static, which keeps the returned
// reference valid as long as a report holds it.
const Uklad &uklad(const QString &procedure)
{
    // Moving a column means changing its x, which also changes the width of the column before it.
    // In the first layout "Lp" runs from 0 to 292 and "Opis błędu" from 4740 to the right edge at
    // 7338.
    static const std::vector<Uklad> uklady = {
        {{QStringLiteral("Prn_Raport_Bledne_Dok_1")}, 7338,
         {{0, QStringLiteral("Lp"), Pole::LP, A::Right, Format::Numer},
          {292, QStringLiteral("Nr ewidencyjny"), Pole::POLE1, A::Left, Format::Tekst50},
          {1479, QStringLiteral("Data księg."), Pole::POLE2, A::Right, Format::Tekst50},
          {2167, QStringLiteral("Okres"), Pole::POLE3, A::Right, Format::Tekst50},
          {2760, QStringLiteral("Nr dokumentu"), Pole::POLE4, A::Left, Format::Tekst50},
          {4052, QStringLiteral("Data dok."), Pole::POLE5, A::Right, Format::Tekst50},
          {4740, QStringLiteral("Opis błędu"), Pole::POLE6, A::Left, Format::Tekst100, true}},
         7350, 0},
        {{QStringLiteral("Prn_Raport_Przenum_Dok")}, 3281,
         {{0, QStringLiteral("Lp"), Pole::POLE1, A::Right, Format::Liczba50},
          {292, QStringLiteral("Nr ewidencyjny (było)"), Pole::POLE2, A::Left, Format::Tekst50},
          {1781, QStringLiteral("Nr ewidencyjny (jest)"), Pole::POLE3, A::Left, Format::Tekst50}},
         3280, 10},
        {{QStringLiteral("Prn_Raport_Luki_Dok")}, 1781,
         {{0, QStringLiteral("Lp"), Pole::POLE1, A::Right, Format::Liczba50},
          {292, QStringLiteral("Brakujące nr ewidencyjne"), Pole::POLE2, A::Left, Format::Tekst50}},
         1800, 10},
        {{QStringLiteral("Prn_Raport_Bledne_Obroty")}, 5729,
         {{0, QStringLiteral("Lp"), Pole::POLE1, A::Right, Format::Liczba50},
          {292, QStringLiteral("Konto"), Pole::POLE2, A::Left, Format::Tekst50},
          {1479, QStringLiteral("Okres"), Pole::POLE3, A::Right, Format::Tekst50},
          {2167, QStringLiteral("Kwota (dokumenty)"), Pole::POLE4, A::Right, Format::Kwota},
          {3208, QStringLiteral("Kwota (obroty)"), Pole::POLE5, A::Right, Format::Kwota},
          {4250, QStringLiteral("Strona"), Pole::POLE6, A::Left, Format::Tekst100},
          {4740, QStringLiteral("Status"), Pole::POLE7, A::Left, Format::Tekst50}},
         5730, 10},
        {{QStringLiteral("Prn_Raport_Bledne_MPK"), QStringLiteral("Prn_Raport_Bledne_BT")}, 7338,
         {{0, QStringLiteral("Lp"), Pole::LP, A::Right, Format::Numer},
          {292, QStringLiteral("Nr ewidencyjny"), Pole::POLE1, A::Left, Format::Tekst50},
          {1479, QStringLiteral("Data księg."), Pole::POLE2, A::Right, Format::Tekst50},
          {2167, QStringLiteral("Nr"), Pole::POLE3, A::Right, Format::Tekst50},
          {2458, QStringLiteral("Konto"), Pole::POLE4, A::Left, Format::Tekst50},
          {3563, QStringLiteral("Strona"), Pole::POLE5, A::Left, Format::Tekst50},
          {3948, QStringLiteral("Kwota poz."), Pole::POLE6, A::Right, Format::Liczba100},
          {4740, QStringLiteral("Opis błędu"), Pole::POLE7, A::Left, Format::Tekst50}},
         7350, 0},
    };
    for (const Uklad &u : uklady)
        if (u.procedures.contains(procedure))
            return u;
    return uklady.front();
}

// `lp` matters only for Pole::LP; the fields are returned as the check wrote them, without cutting
// or grouping.
QString pole(const BledneZapisy &z, Pole p, long lp)
{
    switch (p) {
    case Pole::LP: return QString::number(lp);
    case Pole::POLE1: return z.POLE1;
    case Pole::POLE2: return z.POLE2;
    case Pole::POLE3: return z.POLE3;
    case Pole::POLE4: return z.POLE4;
    case Pole::POLE5: return z.POLE5;
    case Pole::POLE6: return z.POLE6;
    case Pole::POLE7: return z.POLE7;
    }
    return QString();
}

QString sformatuj(const QString &text, Format f)
{
    switch (f) {
    case Format::Tekst50:
    case Format::Liczba50: return text.left(50);
    case Format::Tekst100:
    case Format::Liczba100: return text.left(100);
    case Format::Numer: {
        QString n = text;
        // Blanks are inserted from the right, so 1234 becomes "1 234", which just fills the five
        // characters.
        for (qsizetype i = n.size() - 3; i > 0; i -= 3)
            n.insert(i, QLatin1Char(' '));
        return n.right(5);
    }
    // Padding is removed because the cell does the aligning.
    case Format::Kwota: return admin::saldoText(text).trimmed();
    }
    return text;
}

/** The text in lines that each fit `width`, broken at blanks where it can:
 *  a finding's description is read whole, not cut at its column's edge. */
QStringList zawin(QString text, int width)
{
    const rt::ReportFont font;
    QStringList linie;
    text = text.trimmed();
    while (!text.isEmpty()) {
        // At least one character is taken each time, even if none fits the width; otherwise the
        // text would never get shorter and the loop would not end.
        qsizetype n = std::max<qsizetype>(1, rt::fitLength(text, font, width));
        // A break inside a word moves back to the last blank before it; a word longer than the
        // line has none and is broken where the width ends. In "brak konta kosztów" with 12
        // characters fitting, position 12 lies inside "kosztów", so the break moves to the blank
        // at 10 and the first line is "brak konta".
        if (n < text.size() && !text.at(n).isSpace())
            if (const qsizetype blank = text.lastIndexOf(QLatin1Char(' '), n - 1); blank > 0)
                n = blank;
        linie << text.left(n).trimmed();
        text = text.mid(n).trimmed();
    }
    if (linie.isEmpty())
        linie << QString();   // an empty field still stands in its column
    return linie;
}

class ThisReport : public admin::Prn_Raport {
public:
    // The base class gets its settings first, then the layout is looked up and the rows are copied
    // from the list that is current at this moment.
    explicit ThisReport(const QString &procedure)
        : Prn_Raport(settings(procedure)), m_uklad(uklad(procedure)), m_rows(BLEDNE_ZAPISY())
    {
    }

protected:
    rt::Band pageHeader() override { return standardPageHeader(6813, 7600); }
    rt::Band pageFooter() override { return standardPageFooter(115, 5729, 6365, 6729, 7000, 7042); }

    rt::Band NAGLOWEK() override { return companyBand(4271, QPoint(3646, 323), QPoint(271, 1000), 7104); }

    rt::Band OPIS(const QString &line) override
    {
        rt::Band b(167);
        b.text(542, 0, 6510, line);
        return b;
    }

    rt::Band NAGLOWEKSTRONY() override
    {
        rt::Band b(250);
        const auto &k = m_uklad.kolumny;
        for (size_t i = 0; i < k.size(); ++i) {
            // The heading takes its width from prawa(), as the cells do, so the grey boxes and the
            // vertical rules below them meet.
            const int w = prawa(i) - k[i].x;
            b.box(k[i].x, 0, w, 260, rt::kReportGrey);
            b.text(k[i].x, 52, w, k[i].naglowek, rt::Align::Center);
        }
        return b;
    }

    int rowCount() override { return int(m_rows.size()); }

    // Works in two passes. The first wraps the long texts to find the tallest one, because the
    // height of the band must be known before it is created; the second draws the cells and the
    // rules over that full height. Three lines give 3 * 156 = 468.
    rt::Band POZYCJE(int row) override
    {
        constexpr int kLinia = 156;
        // Rows count from 1, the vector from 0.
        const BledneZapisy &z = m_rows[size_t(row - 1)];
        // The 40 units are 20 on each side, which matches the + 20 in the cell positions: a column
        // from 0 to 292 has its text between 20 and 272.
        const auto &k = m_uklad.kolumny;
        // a field keeps clear of the rules on both sides
        auto szerokosc = [&](size_t i) { return prawa(i) - k[i].x - 40; };
        std::vector<QStringList> zawiniete(k.size());
        int linie = 1;
        for (size_t i = 0; i < k.size(); ++i)
            if (k[i].zawijana) {
                zawiniete[i] = zawin(sformatuj(pole(z, k[i].pole, LP()), k[i].format), szerokosc(i));
                linie = std::max(linie, int(zawiniete[i].size()));
            }
        const int wysokosc = kLinia * linie;
        rt::Band b(wysokosc);
        for (size_t i = 0; i < k.size(); ++i) {
            if (k[i].zawijana) {
                // The lines already fit the column and hold text, so they are drawn without the
                // '#' treatment of numbers.
                for (int l = 0; l < int(zawiniete[i].size()); ++l)
                    b.cell(k[i].x + 20, l * kLinia, szerokosc(i), zawiniete[i][l], k[i].align, false);
            } else {
                b.cell(k[i].x + 20, 0, szerokosc(i), sformatuj(pole(z, k[i].pole, LP()), k[i].format), k[i].align,
                       liczba(k[i].format));
            }
            // Each column draws its left rule only; the right edge of the table is closed once
            // after the loop.
            b.verticalRule(k[i].x, 0, wysokosc);
        }
        b.verticalRule(m_uklad.prawaKrawedz, 0, wysokosc);
        return b;
    }

    rt::Band PODSUMOWANIE_STRONY() override
    {
        rt::Band b(0);
        b.rule(0, 0, 6050);
        return b;
    }

    rt::Band LINIA() override
    {
        // A height of 0 draws the closing line without taking up room; the other layouts give it
        // 10.
        rt::Band b(m_uklad.liniaWysokosc);
        b.rule(0, 0, m_uklad.linia);
        return b;
    }

    rt::Band KONIEC_WYDRUKU() override { return koniecWydruku(3427, 10); }

private:
    // The right edge of column i is where the next one starts, and for the last column the right
    // edge of the table. Heading and rows both depend on it.
    int prawa(size_t i) const
    {
        return i + 1 < m_uklad.kolumny.size() ? m_uklad.kolumny[i + 1].x : m_uklad.prawaKrawedz;
    }

    // Static because it runs while the base class is being constructed, before m_uklad and m_rows
    // exist.
    static Settings settings(const QString &procedure)
    {
        return {.procedure = procedure,
                .shape = Shape::Queue,
                .orientation = rt::Orientation::Portrait,
                .detail = QRect(600, 802, 7600, 10500),
                .pageHeaderAt = QPoint(600, 313),
                .pageFooterAt = QPoint(600, 10600),
                .fit = FitCheck::BeforeRow,
                .reserve = 1500};   // the page summary is 0 high
    }

    // Refers to an entry of the static table in uklad(), so it outlives the report.
    const Uklad &m_uklad;
    // the rows as the check left them; printing never changes them
    const std::vector<BledneZapisy> m_rows;
};

void drukuj(const QString &procedure, const QString &title)
{
    // The report lives only for this call, so each printing takes a fresh copy of the rows.
    ThisReport report(procedure);
    report.Run(title);
}

} // namespace

void Prn_Raport_Bledne_Dok_1(const QString &title) { drukuj(QStringLiteral("Prn_Raport_Bledne_Dok_1"), title); }
void Prn_Raport_Przenum_Dok(const QString &title) { drukuj(QStringLiteral("Prn_Raport_Przenum_Dok"), title); }
void Prn_Raport_Luki_Dok(const QString &title) { drukuj(QStringLiteral("Prn_Raport_Luki_Dok"), title); }
void Prn_Raport_Bledne_Obroty(const QString &title) { drukuj(QStringLiteral("Prn_Raport_Bledne_Obroty"), title); }
void Prn_Raport_Bledne_MPK(const QString &title) { drukuj(QStringLiteral("Prn_Raport_Bledne_MPK"), title); }
// Uses the same table entry as the MPK report; only the procedure name and the title differ.
void Prn_Raport_Bledne_BT(const QString &title) { drukuj(QStringLiteral("Prn_Raport_Bledne_BT"), title); }

} // namespace checks
