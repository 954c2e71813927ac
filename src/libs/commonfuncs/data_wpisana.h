#pragma once

#include <QString>

// A date as the user typed it into an entry. An entry that holds something
// that is no date (31-02-2024, 12-13-2024, text) is refused where it was
// typed; it must never become an empty date, today or a bound's date.

/** Empty, a real date, or a text that is no date. */
struct DataWpisana {
    bool pusta = true;
    long dzien = 0;   // the day number of a real date, 0 otherwise
    bool poprawna() const { return pusta || dzien != 0; }
};

/** Reads a date typed as day-month-year with dashes (dd-mm-yyyy, d-m-yyyy). */
DataWpisana dataWpisana(const QString &text);

/** What the user reads when `text` is not a date; the focus stays where it was typed. */
QString komunikatBlednejDaty(const QString &text);
