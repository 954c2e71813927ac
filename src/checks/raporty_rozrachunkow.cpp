// The seven settlement reports share one layout: a page shape (landscape or
// portrait), the company block or a section head, and a table of columns
// each with its header, width and alignment, whose cells come from the rows
// of the window's list. The reports only read the list.

#include "raporty_rozrachunkow.h"

#include "listy_bledow.h"

#include <libs/printlib1/prn_raport.h>
#include <libs/coredata/coredata.h>

#include <functional>

namespace checks {
namespace {

using rt::Align;

// Only widths are stored; positions come from adding them up from the left, so a wider column
// pushes all later ones to the right.
struct Kolumna {
    QString naglowek;
    int szerokosc;
    Align wyrownanie;
    bool liczba = false;   // an amount, a number or an id: '#' marks when too wide, where a text is cut
    int luz = 40;          // how far its texts keep clear of the rules on either side
};

// The currency's column is too narrow to keep the others' clearance and hold
// every three-letter code whole: it keeps half of it.
constexpr int kLuzWaluty = 20;

// The shifted portrait page differs from the plain one only in its left edge (604 instead of 600)
// and the place of its footer (10896 instead of 10900).
enum class Strona { Pozioma, Pionowa, PionowaPrzesunieta };

/** What distinguishes one member of the family. */
struct Uklad {
    QString procedura;
    Strona strona;
    // Width of the detail area only; the bands and rules take theirs from the sum of the columns
    // in W().
    int szerokoscTabeli;
    std::vector<Kolumna> kolumny;
    // Puts the running counter in front of the cells, so the first column must then be "Lp".
    bool lp = false;
    // Starts a new section head whenever the section title changes; this needs the `sekcja`
    // function in the constructor.
    bool sekcje = false;
};

// "-1 234,50" for an amount of the markable list, "1,234" for a number
QString kwota(const db::Decimal &d) { return admin::saldoText(d.toString()); }
// Separators go in from the right, before the sign is added, so a minus never counts as a digit:
// -1234567 becomes "-1,234,567" with a comma.
QString grupowana(long n, QChar separator)
{
    QString t = QString::number(n < 0 ? -n : n);
    for (int i = t.size() - 3; i > 0; i -= 3)
        t.insert(i, separator);
    return n < 0 ? QLatin1Char('-') + t : t;
}

// Knows nothing of where its rows come from: the functions passed in give the number of rows, the
// cells of a row and its section title. Layout and cells are matched by position alone, so the
// order of the columns and of the texts must be changed together.
class RaportRozrachunkow : public admin::Prn_Raport {
public:
    // The settings are taken from `uklad` before it is moved into the member, because a base class
    // is always initialised first.
    RaportRozrachunkow(Uklad uklad, std::function<QStringList(int row)> komorki, std::function<int()> wiersze,
                       std::function<QString(int row)> sekcja = {})
        : Prn_Raport(ustawienia(uklad)), m_uklad(std::move(uklad)), m_komorki(std::move(komorki)),
          m_wiersze(std::move(wiersze)), m_sekcja(std::move(sekcja))
    {
    }

protected:
    // the rules run across the columns as they stand
    int W() const
    {
        // For the BO report 3090 + 700 + 1200 + 1200 + 970 gives 7160, and the headers, footers
        // and rules follow from that sum.
        int w = 0;
        for (const Kolumna &k : m_uklad.kolumny)
            w += k.szerokosc;
        return w;
    }

    rt::Band pageHeader() override { return standardPageHeader(W() - 300, W()); }
    rt::Band pageFooter() override { return standardPageFooter(125, W() - 1500, W() - 1077, W() - 712, W() - 452, W() - 400); }

    rt::Band NAGLOWEK() override
    {
        // With sections, the head of the first one takes the place of the company block. An empty
        // list has no row 1 to ask for a title, so the head is printed with an empty one.
        if (m_uklad.sekcje)
            return glowaSekcji(m_wiersze() > 0 ? m_sekcja(1) : QString());
        rt::Band b(1292);
        const int prawa = 3500;
        // The left-hand texts stop 100 units before the right-hand block: with a width of 7160
        // they get 3560 and the block starts at 3660.
        b.text(0, 83, W() - prawa - 100, DANE_NAZWA_FIRMY.get().left(100));
        b.text(W() - prawa, 83, prawa, rokText(), Align::Right);
        b.text(0, 281, W() - prawa - 100, DANE_ADRES1_FIRMY.get().left(51));
        b.text(W() - prawa, 281, prawa, dataText(), Align::Right);
        b.text(0, 479, W() - prawa - 100, DANE_ADRES2_FIRMY.get().left(51));
        b.text(0, 688, W() - prawa - 100, DANE_NIP_FIRMY.get().left(20));
        b.text(0, 1010, W(), title100(), Align::Center, rt::ReportFont::arial(10, true));
        return b;
    }

    rt::Band OPIS(const QString &line) override
    {
        rt::Band b(167);
        b.text(0, 0, W(), line.left(149));
        return b;
    }

    rt::Band NAGLOWEKSTRONY() override
    {
        rt::Band b(250);
        int x = 0;
        // Adds up the same widths as POZYCJE(), so headings and cells stay in line.
        for (const Kolumna &k : m_uklad.kolumny) {
            b.box(x, 0, k.szerokosc, 250, rt::kReportGrey);
            b.text(x + 40, 52, k.szerokosc - 80, k.naglowek, Align::Center);
            x += k.szerokosc;
        }
        return b;
    }

    int rowCount() override { return m_wiersze(); }

    void beforeRow(int row) override
    {
        if (!m_uklad.sekcje)
            return;
        const QString tytul = m_sekcja(row);
        // The first row only records its title, since NAGLOWEK() has already printed that head.
        // Titles A, A, B start one section, at the third row. Rows of one section must therefore
        // stand together in the list, or its head is printed again each time the title returns.
        if (tytul != m_poprzedniaSekcja && !m_poprzedniaSekcja.isEmpty())
            startSection(glowaSekcji(tytul));
        m_poprzedniaSekcja = tytul;
    }

    rt::Band POZYCJE(int row) override
    {
        // The cells come without the counter; adding it in front shifts them all one column to the
        // right.
        QStringList cells = m_komorki(row);
        if (m_uklad.lp)
            cells.prepend(grupowana(LP(), QLatin1Char(' ')).left(5));
        rt::Band b(156);
        int x = 0;
        for (std::size_t i = 0; i < m_uklad.kolumny.size(); ++i) {
            const Kolumna &k = m_uklad.kolumny[i];
            // A column without a matching cell prints empty, because value() returns an empty text
            // past the end of the list, and surplus cells are not drawn. The clearance is taken
            // off on both sides: the 300 wide currency column keeps 260 for its text, where the
            // usual 40 would leave 220.
            b.cell(x + k.luz, 0, k.szerokosc - 2 * k.luz, cells.value(int(i)), k.wyrownanie, k.liczba);
            b.verticalRule(x, 0, 156);
            x += k.szerokosc;
        }
        // After the loop x stands at the right edge of the last column, which closes the table.
        b.verticalRule(x, 0, 156);
        return b;
    }

    rt::Band PODSUMOWANIE_STRONY() override
    {
        // This height is the 10 added to the reserve in ustawienia(); the two must be changed
        // together.
        rt::Band b(10);
        b.rule(0, 0, W());
        return b;
    }
    rt::Band LINIA() override { return PODSUMOWANIE_STRONY(); }
    rt::Band KONIEC_WYDRUKU() override { return koniecWydruku(W() / 2 - 400, 10); }

private:
    // Serves both as the top of a report with sections and as the head of each later section, so
    // both look alike.
    rt::Band glowaSekcji(const QString &tytul)
    {
        rt::Band b(698);
        b.text(0, 83, W() - 3600, tytul.left(60), Align::Left, rt::ReportFont::arial(8, true));
        b.text(W() - 3500, 83, 3500, dataText(), Align::Right);
        b.text(0, 400, W(), title100(), Align::Center, rt::ReportFont::arial(10, true));
        return b;
    }

    // Static because it is needed for constructing the base class, when the members of this class
    // do not exist yet.
    static Settings ustawienia(const Uklad &u)
    {
        const bool pozioma = u.strona == Strona::Pozioma;
        const int lewa = u.strona == Strona::PionowaPrzesunieta ? 604 : 600;
        const int wysokosc = pozioma ? 7802 : 11000;
        // Room kept free below the rows: with the summary line added, the reserve is 1510 on a
        // landscape page and 2010 on a portrait one.
        const int margines = pozioma ? 1500 : 2000;
        const int stopka = pozioma ? 7500 : u.strona == Strona::PionowaPrzesunieta ? 10896 : 10900;
        return {.procedure = u.procedura,
                .shape = Shape::Queue,
                .orientation = pozioma ? rt::Orientation::Landscape : rt::Orientation::Portrait,
                .detail = QRect(lewa, 802, u.szerokoscTabeli, wysokosc),
                .pageHeaderAt = QPoint(lewa, 313),
                .pageFooterAt = QPoint(lewa, stopka),
                .fit = FitCheck::BeforeRow,
                .reserve = margines + 10};   // and the height of PODSUMOWANIE_STRONY
    }

    Uklad m_uklad;
    std::function<QStringList(int)> m_komorki;
    std::function<int()> m_wiersze;
    // Empty for lists without titles; it may be called only when `sekcje` is set, since calling an
    // empty std::function throws.
    std::function<QString(int)> m_sekcja;
    // Title of the row before, carried from one beforeRow() call to the next; empty until the
    // first row has passed.
    QString m_poprzedniaSekcja;
};

// --- the markable list ------------------------------------------------------------

void drukujDokumenty(const Uklad &uklad, const QString &title, bool bilansOtwarcia)
{
    // The report reads the list of the current window directly, without a copy. The functions
    // below hold references to it, which is enough because Run() finishes before this function
    // returns.
    const auto &lista = BLEDNE_DOKUMENTY();
    RaportRozrachunkow r(
        uklad,
        [&](int row) {
            const BledneDokumenty &d = lista[std::size_t(row - 1)];
            // The number and order of the texts must match the columns of the calling report: five
            // for the BO report, which leaves out the position number and both accounts, and eight
            // for the other.
            if (bilansOtwarcia)
                return QStringList{d.TEKST1.left(30), d.TEKST3.left(2), kwota(d.TEKST4), kwota(d.TEKST5), d.TEKST6.left(3)};
            return QStringList{d.TEKST1.left(30), grupowana(d.TEKST2, QLatin1Char(',')), d.TEKST3.left(2), kwota(d.TEKST4),
                               kwota(d.TEKST5), d.TEKST6.left(3), d.TEKST7.left(60), d.TEKST8.left(60)};
        },
        [&] { return int(lista.size()); });
    r.Run(title);
}

// --- the list of display texts ------------------------------------------------------

void drukujZapisy(const Uklad &uklad, const QString &title)
{
    const auto &lista = BLEDNE_ZAPISY();
    // The return type is written out so that a reference comes back; without it the lambda would
    // copy the whole finding for each cell row and each title.
    auto wiersz = [&](int row) -> const BledneZapisy & { return lista[std::size_t(row - 1)]; };
    RaportRozrachunkow r(
        uklad,
        [&](int row) {
            const BledneZapisy &z = wiersz(row);
            QStringList cells{z.POLE1, z.POLE2, z.POLE3, z.POLE4, z.POLE5, z.POLE6, z.POLE7, z.POLE8, z.POLE9, z.POLE10};
            for (QString &c : cells)
                c = c.left(50);
            return cells;
        },
        [&] { return int(lista.size()); }, [&](int row) { return wiersz(row).POLE11; });
    r.Run(title);
}

// The parameters are numbered after the fields, not the columns: "Lp" comes first, so `h7` heads
// the eighth column, which shows POLE7. The column without a heading shows POLE8.
std::vector<Kolumna> kolumny23(const char *h7, const char *h9, const char *h10)
{
    return {{QStringLiteral("Lp"), 300, Align::Right, true},
            {QStringLiteral("Nr ewidencyjny"), 1420, Align::Left},
            {QStringLiteral("Data księg."), 700, Align::Right},
            {QStringLiteral("Nr dokumentu"), 1700, Align::Left},
            {QStringLiteral("Data dok."), 700, Align::Right},
            {QStringLiteral("Symbol"), 1700, Align::Right},
            {QStringLiteral("Kwota"), 900, Align::Right, true},
            {QString::fromUtf8(h7), 900, Align::Right, true},
            {QString(), 300, Align::Left, false, kLuzWaluty},
            {QString::fromUtf8(h9), 900, Align::Right, true},
            {QString::fromUtf8(h10), 900, Align::Right, true}};
}

// Meant for rows with the counter in front: "Symbol" shows POLE1 and the last column POLE10. Both
// reports that use it must therefore set `lp`.
std::vector<Kolumna> kolumny6()
{
    return {{QStringLiteral("Lp"), 300, Align::Right, true},
            {QStringLiteral("Symbol"), 1420, Align::Left},
            {QStringLiteral("Nr dokumentu"), 1700, Align::Left},
            {QStringLiteral("Data dok."), 700, Align::Right},
            {QStringLiteral("Nr konta"), 1900, Align::Left},
            {QStringLiteral("Strona"), 500, Align::Center},
            {QStringLiteral("Kwota"), 900, Align::Right, true},
            {QStringLiteral("Pozostało"), 900, Align::Right, true},
            {QString(), 300, Align::Left, false, kLuzWaluty},
            {QStringLiteral("Kwota /wal./"), 900, Align::Right, true},
            {QStringLiteral("Pozostało /wal./"), 900, Align::Right, true}};
}

} // namespace

void Prn_Raport_Bledne_Rozrach_1(const QString &title)
{
    // The final false selects the eight-cell rows, which fit these eight columns one to one.
    drukujDokumenty({QStringLiteral("Prn_Raport_Bledne_Rozrach_1"), Strona::Pionowa, 7230,
                     {{QStringLiteral("Nr ewidencyjny"), 1300, Align::Left},
                      {QStringLiteral("Nr pozycji"), 600, Align::Right, true},
                      {QStringLiteral("Strona"), 450, Align::Left},
                      {QStringLiteral("Kwota pozycji"), 1000, Align::Right, true},
                      {QStringLiteral("Kwota rozrachunku"), 1050, Align::Right, true},
                      {QStringLiteral("Waluta"), 500, Align::Left},
                      {QStringLiteral("Konto pozycji"), 1200, Align::Left},
                      {QStringLiteral("Konto rozrachunku"), 1200, Align::Left}}},
                    title, false);
}

void Prn_Raport_Bledne_Rozrach_1_BO(const QString &title)
{
    // The final true selects the five-cell rows; here TEKST1 holds an account, so its column is
    // much wider than the record number's in the report above.
    drukujDokumenty({QStringLiteral("Prn_Raport_Bledne_Rozrach_1_BO"), Strona::Pionowa, 7120,
                     {{QStringLiteral("Nr konta"), 3090, Align::Left},
                      {QStringLiteral("Strona"), 700, Align::Left},
                      {QStringLiteral("Kwota pozycji BO"), 1200, Align::Right, true},
                      {QStringLiteral("Kwota rozrachunków"), 1200, Align::Right, true},
                      {QStringLiteral("Waluta"), 970, Align::Left}}},
                    title, true);
}

void Prn_Raport_Bledne_Rozrach_2(const QString &title)
{
    // The true after the columns switches on the counter that their "Lp" column expects; sections
    // stay off by default.
    drukujZapisy({QStringLiteral("Prn_Raport_Bledne_Rozrach_2"), Strona::Pozioma, 10300,
                  kolumny23("Pozostało", "Kwota /wal./", "Pozostało /wal./"), true},
                 title);
}

void Prn_Raport_Bledne_Rozrach_3(const QString &title)
{
    // Same fields and widths as the report before; the headings alone tell that POLE9 and POLE10
    // carry ids here instead of amounts.
    drukujZapisy({QStringLiteral("Prn_Raport_Bledne_Rozrach_3"), Strona::Pozioma, 10300,
                  kolumny23("Kwota /wal./", "Id rozrachunku", "Id rozrach. zw."), true},
                 title);
}

void Prn_Raport_Bledne_Rozrach_4(const QString &title)
{
    // Has no counter, so the first column shows POLE1; with seven columns, POLE8 to POLE10 are not
    // printed.
    drukujZapisy({QStringLiteral("Prn_Raport_Bledne_Rozrach_4"), Strona::PionowaPrzesunieta, 7120,
                  {{QStringLiteral("Nr dokumentu"), 1300, Align::Left},
                   {QStringLiteral("Data dok."), 970, Align::Right},
                   {QStringLiteral("Kwota"), 1000, Align::Right, true},
                   {QStringLiteral("Kwota /wal./"), 1000, Align::Right, true},
                   {QStringLiteral("Id rozliczenia"), 970, Align::Right, true},
                   {QStringLiteral("Id rozrach."), 970, Align::Right, true},
                   {QStringLiteral("Id rozrach. zw."), 970, Align::Right, true}}},
                 title);
}

void Prn_Raport_Bledne_Rozrach_6(const QString &title)
{
    drukujZapisy({QStringLiteral("Prn_Raport_Bledne_Rozrach_6"), Strona::Pozioma, 10300, kolumny6(), true}, title);
}

void Prn_Raport_Bledne_Rozrach_66(const QString &title)
{
    // The second true turns on the sections, the only difference in layout from the report above.
    // The check must leave its rows grouped by POLE11 for each head to appear once.
    drukujZapisy({QStringLiteral("Prn_Raport_Bledne_Rozrach_66"), Strona::Pozioma, 10300, kolumny6(), true, true}, title);
}

} // namespace checks
