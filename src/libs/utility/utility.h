#pragma once

// UtilityLib, the news library and ExtrasLib, as far as the frame calls them.

#include <QString>

/** The logo the frame's theme shows (1 = the program's own). */
QString QRZ_LoadLogo(int which);

/** Prepares the news service for the user of this log-in. */
void NuveloInit(quint64 frame, long a, long b, const QString &ticket, long c);
/** The ticket the news service was last prepared with ("" before any log-in). */
QString nuveloTicket();

/** Loads the additional operations of the sibling libraries. */
void LADUJOPERACJEDODATKOWE();
