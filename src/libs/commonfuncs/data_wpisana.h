#pragma once

// A date as the user typed it into a date entry (dd-mm-yyyy): checked where
// it is typed, so that a text that is no date is refused there in words and
// never silently becomes another date or none.

#include <QString>

namespace rt {
class WindowManager;
}

/** What a typed date came to. */
enum class DataWpisana {
    Pusta,     // nothing typed
    Data,      // a real date; its day number in `dzien`
    NieData,   // text that is no date ("31-02-2024", "12-13-2024", letters)
};

/** Reads a typed date; `dzien` is set only for a real date. */
DataWpisana sprawdzDate(const QString &tekst, long &dzien);

/** The refusal of a typed text that is no date; a long text is repeated
 *  only by its first characters. */
QString bladDaty(const QString &tekst);

/** A date entry of a window checked as it is accepted or saved: true for a
 *  real date or none; for text that is no date the refusal is shown, the
 *  entry is selected for mending (its text stays) and the answer is false. */
bool dataWPolu(rt::WindowManager &okno, int pole);
