#pragma once

#include "view.h"

namespace rt {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

/** Shows a message box and returns the chosen button's number (1-based).
 *  `buttons` is written the program's way: "&Tak|&Nie". */
int Message(const QString &text, const QString &caption, Icon icon, const QString &buttons,
            int defaultButton = 1);
/** The same with a standard button set in the locale's captions ("&Tak", "&Nie"...). */
int Message(const QString &text, const QString &caption, Icon icon, Buttons buttons,
            int defaultButton = 1);
/** A plain box: the text alone and one OK. */
void Message(const QString &text);

/** The standard button sets written as button texts. */
QString buttonTexts(Buttons buttons);

} // namespace rt
