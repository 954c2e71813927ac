/*
 * Builds the fixed bands of a landscape report from coordinates; the base class asks for them
 * during its run, and a derived report supplies the row count and the rows. The constructor hands
 * the settings to the base before this class's own members exist, which is why they come from a
 * static function. Columns and line positions are kept unchanged from then on, so the column
 * heading band can be composed at the first request and reused on later pages.
 */
#include "prn_raport_logu.h"

#include <libs/coredata/coredata.h>

namespace admin {

Prn_Raport_Logu::Prn_Raport_Logu(const QString &procedure, std::vector<Kolumna> columns, Wiersze lines)
    : Prn_Raport(settings(procedure)), m_columns(std::move(columns)), m_lines(lines)
{
}

Prn_Raport::Settings Prn_Raport_Logu::settings(const QString &procedure)
{
    Settings s;
    s.procedure = procedure;
    s.shape = Shape::Query;
    s.orientation = rt::Orientation::Landscape;
    s.detail = QRect(417, 802, 11688, 7698);
    s.pageHeaderAt = QPoint(396, 313);
    s.pageFooterAt = QPoint(396, 7760);
    s.fit = FitCheck::AfterRow;
    // Gives 1160, so with the limit of 7698 a page breaks once the used height passes 6538. The 10
    // is the height of PODSUMOWANIE_STRONY; change both together.
    s.reserve = 1000 + 16 * 10;   // 16 times the band that ends a page
    return s;
}

rt::Band Prn_Raport_Logu::pageHeader()
{
    rt::Band b(344);
    b.text(156, 52, 7250, DANE_NAGLOWEK_STRONY.get().left(150), rt::Align::Left, arial(6));
    b.rule(10, 208, 10935);
    return b;
}

rt::Band Prn_Raport_Logu::pageFooter()
{
    rt::Band b(188);
    b.text(115, 10, 6250, title150(), rt::Align::Left, arial(6, false, true));
    b.text(9500, 10, 350, QStringLiteral("Strona"));
    b.pageNumber(9865, 10, 250);
    b.text(10125, 10, 52, QStringLiteral("/"));
    b.text(10177, 10, 375, QStringLiteral("?PP?"));
    return b;
}

rt::Band Prn_Raport_Logu::NAGLOWEK()
{
    rt::Band b(354);
    b.text(7604, 42, 2813, dataText(), rt::Align::Right);
    b.text(2229, 146, 6135, title100(), rt::Align::Center, arial(10, true));
    return b;
}

rt::Band Prn_Raport_Logu::OPIS(const QString &line)
{
    rt::Band b(167);
    b.text(635, 0, 6729, line);
    return b;
}

rt::Band Prn_Raport_Logu::NAGLOWEKSTRONY()
{
    // An empty item list means the band is not made yet. The cached band cannot go stale because
    // the columns and line positions are const.
    if (!m_naglowekStrony.items.empty())
        return m_naglowekStrony;
    rt::Band &b = m_naglowekStrony;
    b = rt::Band(417, kOffset);
    for (const Kolumna &k : m_columns) {
        b.box(k.box, 0, k.width, 417, rt::kReportGrey);
        // Only a null pointer selects the single line; an empty but non-null text still places
        // `top` at the upper of two lines.
        if (k.bottom) {
            b.text(k.box, m_lines.top, k.width, QString::fromUtf8(k.top), rt::Align::Center);
            b.text(k.box, m_lines.bottom, k.width, QString::fromUtf8(k.bottom), rt::Align::Center);
        } else {
            b.text(k.box, m_lines.one, k.width, QString::fromUtf8(k.top), rt::Align::Center);
        }
    }
    return b;
}

// Takes up height but draws nothing.
rt::Band Prn_Raport_Logu::PODSUMOWANIE_STRONY() { return rt::Band(10, kOffset); }

rt::Band Prn_Raport_Logu::LINIA()
{
    rt::Band b(10, kOffset);
    b.rule(10, 0, 10810);
    return b;
}

rt::Band Prn_Raport_Logu::KONIEC_WYDRUKU() { return koniecWydruku(5083, 21); }

} // namespace admin
