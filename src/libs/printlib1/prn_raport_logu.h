#pragma once

// The landscape layout both log reports print on (the activity log and the
// change log of company parameters): the page header and footer, the heading
// with the print date and the title, the description lines, the grey boxes
// of the column headings, and the rules that end a page and the report.
// Query-driven; a report gives its columns, its count and its rows.

#include "prn_raport.h"

#include <vector>

namespace admin {

class Prn_Raport_Logu : public Prn_Raport {
public:
    /** One column heading: its box and one or two lines of text. */
    struct Kolumna {
        int box, width;
        const char *top;
        const char *bottom;   // null: one line
    };
    /** Where the heading lines stand in the box: one line, or the two. */
    struct Wiersze {
        int one, top, bottom;
    };

    Prn_Raport_Logu(const QString &procedure, std::vector<Kolumna> columns, Wiersze lines);

protected:
    /** The column bands start this far right of the detail area's edge. */
    static constexpr int kOffset = 104;

    rt::Band pageHeader() override;
    rt::Band pageFooter() override;
    rt::Band NAGLOWEK() override;
    rt::Band OPIS(const QString &line) override;
    rt::Band NAGLOWEKSTRONY() override;
    rt::Band PODSUMOWANIE_STRONY() override;
    rt::Band LINIA() override;
    rt::Band KONIEC_WYDRUKU() override;

private:
    static Settings settings(const QString &procedure);

    const std::vector<Kolumna> m_columns;
    const Wiersze m_lines;
    rt::Band m_naglowekStrony;   // the same on every page: made once
};

} // namespace admin
