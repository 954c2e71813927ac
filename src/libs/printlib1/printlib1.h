#pragma once

// PrintLib1: the print-options dialog that every printout asks first, and the
// PDF of a previewed report that goes out by mail.

#include "runtime/reportpages.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace printlib1 {

/** The print options: where the printout goes (preview on the screen or the
 *  printer, kept in DANE_DRUKARKA_EKRAN). Shown on the caller's thread;
 *  1 when the user chose to print, 0 when the dialog was cancelled. */
std::uint8_t PARAM_PRN_BRO(int mode);

/** A PDF of the pages in the user's temporary folder (GLO:CUTEMP), handed to
 *  the mail step; `mode` is the mail flag that asked for it (1 or 2). The
 *  user is told where the file lies. False, after a warning, when the file
 *  could not be written. */
bool MAKEPDFANDSEND(const rt::ReportDocument &pages, int mode);

/** A message of the printing library chosen by its key; its answer is not
 *  used by the callers. The messages are the library's own: the call goes to
 *  the call log ("PrintLib1 KOMUNIKAT(key)"). */
void KOMUNIKAT(const QString &key);

/** One PDF handed to the mail step. */
struct SentPdf {
    QString file;
    QString job;
    int pages = 0;
    int mode = 0;
};
/** What the mail step was given since the program started. */
std::vector<SentPdf> sentPdfs();

} // namespace printlib1

using printlib1::MAKEPDFANDSEND;
using printlib1::PARAM_PRN_BRO;
